#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int status;
    QString out;
    QString err;
};

Run cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QUORVANE_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray clientLine(int n, const QByteArray &city = "PUNE")
{
    QByteArrayList f(34);
    f[1] = "CLIENT " + QByteArray::number(n);
    f[14] = "HDFC BANK";
    f[16] = "ACC" + QByteArray::number(n);
    f[17] = "\"12, MG ROAD\"";
    f[18] = city;
    return f.join(',');
}

int clientCount(const QString &office)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
        db.setDatabaseName(office + "/Data.mdb");
        db.open();
        QSqlQuery q(db);
        if (q.exec("SELECT count(*) FROM tbl_Record") && q.next())
            count = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("count");
    return count;
}

} // namespace

class TestImportCommand : public QObject
{
    Q_OBJECT

private slots:
    void aDryRunReportsAndTheImportStores()
    {
        QTemporaryDir dir;
        const QString office = dir.filePath("office");
        QCOMPARE(cli({"init", office}).status, 0);
        const QString csv = dir.filePath("clients.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArrayList{"HEADER", clientLine(1), clientLine(2, ""), clientLine(3)}.join("\n") + "\n");
        f.close();

        const Run dry = cli({"import", office, csv, "--dry-run"});
        QCOMPARE(dry.status, 0);
        QVERIFY2(dry.out.contains("would import 2 client(s), serial numbers 1 to 2"), qPrintable(dry.out));
        QVERIFY2(dry.out.contains("would skip 1 line(s)") && dry.out.contains(": 3\n"), qPrintable(dry.out));
        QCOMPARE(clientCount(office), 0);

        const Run real = cli({"import", office, csv});
        QCOMPARE(real.status, 0);
        QVERIFY2(real.out.contains("imported 2 client(s), serial numbers 1 to 2"), qPrintable(real.out));
        QCOMPARE(clientCount(office), 2);
    }

    void aRefusalExitsNonZeroAndStoresNothing_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("store") << QStringList();
        QTest::newRow("dry run") << QStringList{"--dry-run"};
    }
    void aRefusalExitsNonZeroAndStoresNothing()
    {
        QFETCH(QStringList, extra);
        QTemporaryDir dir;
        const QString office = dir.filePath("office");
        QCOMPARE(cli({"init", office}).status, 0);
        const QString csv = dir.filePath("clients.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArrayList{"HEADER", clientLine(1), clientLine(2, "PUNE, CAMP")}.join("\r\n"));
        f.close();
        const Run run = cli(QStringList{"import", office, csv} + extra);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("line 3 has 35 fields, 34 expected"), qPrintable(run.err));
        QCOMPARE(clientCount(office), 0);
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no file") << QStringList{"import", "somewhere"} << 2;
        QTest::newRow("unknown option") << QStringList{"import", "a", "b", "--fast"} << 2;
        QTest::newRow("no office") << QStringList{"import", "/nonexistent-office", "/nonexistent.csv"} << 1;
    }
    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const Run run = cli(args);
        QCOMPARE(run.status, status);
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_importcommand.moc"
