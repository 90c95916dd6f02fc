#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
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

// Name → content hash and modification time of every file in `dir`.
QMap<QString, QString> snapshot(const QString &dir)
{
    QMap<QString, QString> files;
    for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        files.insert(info.fileName(),
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex() + ' ' +
                         QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initLaysDownAnOfficeOnceAndNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString office = dir.filePath("office");
        const Run first = cli({"init", office});
        QCOMPARE(first.status, 0);
        const auto made = snapshot(office);
        for (const char *name :
             {"Data.mdb", "Import.mdb", "Import V2.mdb", "updateVer4.00.ini", "FormFormat1.rpt", "Map.rpt"})
            QVERIFY2(made.contains(name), name);

        QTest::qWait(20);
        const Run second = cli({"init", office});
        QCOMPARE(second.status, 0);
        QVERIFY(second.out.contains("kept"));
        QCOMPARE(snapshot(office), made);
    }

    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("init without folder") << QStringList{"init"};
        QTest::newRow("init into a file") << QStringList{"init", "/etc/hostname"};
    }

    void badInputIsRefused()
    {
        QFETCH(QStringList, args);
        const Run run = cli(args);
        QVERIFY(run.status != 0);
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
