#include "OldOffice.h"

#include "support/CliRun.h"

#include <QDir>
#include <QSqlRecord>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestMigrateCommands : public QObject
{
    Q_OBJECT

private slots:
    void upgradePrintsEveryMessageOnALine()
    {
        OldOffice office;
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (1, 'A')");
        office.closeConnections();

        const CliRun first = CliRun::of({"upgrade", office.dir()});
        CLI_ENDS(first, 0);
        QCOMPARE(first.lines().mid(0, 9),
                 QStringList({"Table & Query Created Successfully", "Database Updated.", "Field Updated",
                              "Database Updated.", "Query Updated", "Database Updated For Version 2.00",
                              "Database Updated.", "Import Database Converted Successfully",
                              "Database Converted Successfully"}));
        // The office had no second library: it gets an empty one. Then the two backup copies.
        QCOMPARE(first.lines().size(), 12);
        QVERIFY(first.lines()[9].startsWith("created") && first.lines()[9].endsWith("Import V2.mdb"));
        QVERIFY(first.lines()[10].startsWith("backup"));
        QCOMPARE(office.markerFiles(), QStringList{"updateVer4.00.ini"});

        const CliRun again = CliRun::of({"upgrade", office.dir()});
        CLI_ENDS_WITH(again, 0, "is current");
        QCOMPARE(again.lines().size(), 1);
    }

    // init beside an older Data.mdb keeps it and leaves it to the upgrade:
    // no marker calls it current, and upgrade then brings it forward.
    void initBesideAnOlderDatabaseLeavesItToTheUpgrade()
    {
        OldOffice office;
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1, SecondName1, LastName1) VALUES (1, 'R', 'K', 'M')");
        office.closeConnections();

        const CliRun init = CliRun::of({"init", office.dir()});
        CLI_ENDS(init, 0);
        QVERIFY(init.lines().contains("kept     Data.mdb (already there)"));
        QVERIFY2(init.lines().last().contains("quorvane-cli upgrade"), qPrintable(init.out));
        QVERIFY(office.markerFiles().isEmpty());

        CLI_ENDS(CliRun::of({"upgrade", office.dir()}), 0);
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
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        // Opened once for writing, as the program does every day (it then
        // keeps a write-ahead log, which marks the file's header).
        CLI_ENDS(CliRun::of({"upgrade", dir.path()}), 0);
        QVERIFY(QFile::remove(dir.filePath("updateVer4.00.ini")));
        const auto bytes = [&](const QString &name) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray data = bytes("Data.mdb");
        const QByteArray library = bytes("Import.mdb");

        const CliRun run = CliRun::of({"upgrade", dir.path()});
        CLI_ENDS(run, 0);
        QVERIFY2(run.lines().last().contains("is current"), qPrintable(run.out));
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

        const CliRun run = CliRun::of({"upgrade", office.dir()});
        CLI_ENDS_WITH(run, 1, "refused");
        QCOMPARE(office.readMarker("updateVer2.00.ini", "Version2.00"), QStringLiteral("0"));
    }

    void migrateListsEveryTable()
    {
        QTemporaryDir dir;
        const QString data = QDir(dir.path()).filePath("Data.mdb");
        QVERIFY(QFile::copy(QStringLiteral(QUORVANE_FIXTURES "/jet/DateTestDatabase.mdb"), data));
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);

        const CliRun run = CliRun::of({"migrate", dir.path()});
        CLI_ENDS(run, 0);
        QVERIFY(run.lines().contains("Data.mdb"));
        QVERIFY(run.lines().contains("  DateTest: 6 rows"));
        QVERIFY(QFile::exists(QDir(dir.path()).filePath("Data.jet")));

        const CliRun again = CliRun::of({"migrate", dir.path()});
        CLI_ENDS(again, 0);
        QVERIFY(again.lines().first().startsWith("No Access database"));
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

        const CliRun run = CliRun::of({"migrate", dir.path()});
        CLI_ENDS_WITH(run, 1, "quorvane-cli migrate: ");
        CLI_ENDS_WITH(run, 1, "\"Orders\"");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Data.mdb"});
    }
};

QTEST_GUILESS_MAIN(TestMigrateCommands)
#include "tst_migratecommands.moc"
