#include "OldOffice.h"

#include <QDir>
#include <QSqlRecord>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int status;
    QStringList out;
    QString err;
};

Run cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QUORVANE_CLI), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestMigrateCommands : public QObject
{
    Q_OBJECT

private slots:
    void upgradePrintsEveryMessageOnALine()
    {
        OldOffice office;
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (1, 'A')");
        office.closeConnections();

        const Run first = cli({"upgrade", office.dir()});
        QCOMPARE(first.status, 0);
        QCOMPARE(first.out.mid(0, 9),
                 QStringList({"Table & Query Created Successfully", "Database Updated.", "Field Updated",
                              "Database Updated.", "Query Updated", "Database Updated For Version 2.00",
                              "Database Updated.", "Import Database Converted Successfully",
                              "Database Converted Successfully"}));
        // The office had no second library: it gets an empty one. Then the two backup copies.
        QCOMPARE(first.out.size(), 12);
        QVERIFY(first.out[9].startsWith("created") && first.out[9].endsWith("Import V2.mdb"));
        QVERIFY(first.out[10].startsWith("backup"));
        QCOMPARE(office.markerFiles(), QStringList{"updateVer4.00.ini"});

        const Run again = cli({"upgrade", office.dir()});
        QCOMPARE(again.status, 0);
        QCOMPARE(again.out.size(), 1);
        QVERIFY(again.out.first().contains("is current"));
    }

    // init beside an older Data.mdb keeps it and leaves it to the upgrade:
    // no marker calls it current, and upgrade then brings it forward.
    void initBesideAnOlderDatabaseLeavesItToTheUpgrade()
    {
        OldOffice office;
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1, SecondName1, LastName1) VALUES (1, 'R', 'K', 'M')");
        office.closeConnections();

        const Run init = cli({"init", office.dir()});
        QCOMPARE(init.status, 0);
        QVERIFY(init.out.contains("kept     Data.mdb (already there)"));
        QVERIFY2(init.out.last().contains("quorvane-cli upgrade"), qPrintable(init.out.join('\n')));
        QVERIFY(office.markerFiles().isEmpty());

        const Run upgrade = cli({"upgrade", office.dir()});
        QCOMPARE(upgrade.status, 0);
        office.openConnections();
        QCOMPARE(office.db().record("tbl_Record").count(), 49);
        QCOMPARE(office.scalar("SELECT FirstName1 FROM tbl_Record").toString(), QStringLiteral("R K M"));
        QCOMPARE(office.markerFiles(), QStringList{"updateVer4.00.ini"});
    }

    // A current office that lost its marker is current still: upgrade says
    // so, writes the marker and leaves the databases byte for byte.
    void currentOfficeWithoutMarkerIsLeftAsItIs()
    {
        QTemporaryDir dir;
        QCOMPARE(cli({"init", dir.path()}).status, 0);
        // Opened once for writing, as the program does every day (it then
        // keeps a write-ahead log, which marks the file's header).
        QCOMPARE(cli({"upgrade", dir.path()}).status, 0);
        QVERIFY(QFile::remove(dir.filePath("updateVer4.00.ini")));
        const auto bytes = [&](const QString &name) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray data = bytes("Data.mdb");
        const QByteArray library = bytes("Import.mdb");

        const Run run = cli({"upgrade", dir.path()});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.last().contains("is current"), qPrintable(run.out.join('\n')));
        QCOMPARE(bytes("Data.mdb"), data);
        QCOMPARE(bytes("Import.mdb"), library);
        QVERIFY(QFile::exists(dir.filePath("updateVer4.00.ini")));
        QVERIFY(!QFile::exists(dir.filePath("Backup")));
    }

    void failedStepExitsNonZero()
    {
        OldOffice office;
        office.bringToStep1();
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (1, 'A')");
        office.exec(
            "CREATE TRIGGER refuse BEFORE UPDATE ON tbl_Record BEGIN SELECT RAISE(ABORT, 'refused'); END");
        office.closeConnections();

        const Run run = cli({"upgrade", office.dir()});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("refused"), qPrintable(run.err));
        QCOMPARE(office.readMarker("updateVer2.00.ini", "Version2.00"), QStringLiteral("0"));
    }

    void migrateListsEveryTable()
    {
        QTemporaryDir dir;
        const QString data = QDir(dir.path()).filePath("Data.mdb");
        QVERIFY(QFile::copy(QStringLiteral(QUORVANE_FIXTURES "/jet/DateTestDatabase.mdb"), data));
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);

        const Run run = cli({"migrate", dir.path()});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains("Data.mdb"));
        QVERIFY(run.out.contains("  DateTest: 6 rows"));
        QVERIFY(QFile::exists(QDir(dir.path()).filePath("Data.jet")));

        const Run again = cli({"migrate", dir.path()});
        QCOMPARE(again.status, 0);
        QVERIFY(again.out.first().startsWith("No Access database"));
    }

    void migrateOfADamagedFileFails()
    {
        QTemporaryDir dir;
        QFile whole(QStringLiteral(QUORVANE_FIXTURES "/jet/nwind.mdb"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(QDir(dir.path()).filePath("Data.mdb"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(1001472));
        cut.close();

        const Run run = cli({"migrate", dir.path()});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("quorvane-cli migrate: ") && run.err.contains("\"Orders\""),
                 qPrintable(run.err));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Data.mdb"});
    }
};

QTEST_GUILESS_MAIN(TestMigrateCommands)
#include "tst_migratecommands.moc"
