/*
 * Runs the command-line tool through CliRun against scratch office folders, then checks its
 * printed lines, its exit status and the files it leaves behind. OldOffice builds an office in an
 * older layout. Each test closes the office's connections before the tool runs and reopens them
 * before reading the databases again. The commands used are upgrade, init, migrate and check.
 * Several tests run a command twice, to show that the second run finds nothing left to do.
 */
#include "OldOffice.h"

#include "support/CliRun.h"

#include <QDir>
#include <QSqlRecord>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestMigrateCommands : public QObject
{
    Q_OBJECT

private slots:
    // A first upgrade of an older office prints the nine step messages in order, then the created
    // library, then the backup lines, twelve lines in all. A second run prints a single line.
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
        // After a full run the 4.00 marker is the only marker left.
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
        // The folder gets mode 0755: the owner may write, and group and others may read and enter.
        QFile::setPermissions(office.dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                QFile::ExeOther);

        const CliRun init = CliRun::of({"init", office.dir()});
        CLI_ENDS(init, 0);
        // init must keep the Data.mdb that is already there, not lay down a fresh one, and its
        // last line points the user to the upgrade command.
        QVERIFY(init.lines().contains("kept     Data.mdb (already there)"));
        QVERIFY2(init.lines().last().contains("quorvane-cli upgrade"), qPrintable(init.out));
        // No marker is written, so nothing claims that the older file is current.
        QVERIFY(office.markerFiles().isEmpty());

        CLI_ENDS(CliRun::of({"upgrade", office.dir()}), 0);
        office.openConnections();
        // After the upgrade, tbl_Record has 49 columns and the three name parts R, K and M are
        // joined by single spaces into FirstName1.
        QCOMPARE(office.db().record("tbl_Record").count(), 49);
        QCOMPARE(office.scalar("SELECT FirstName1 FROM tbl_Record").toString(), QStringLiteral("R K M"));
        QCOMPARE(office.markerFiles(), QStringList{"updateVer4.00.ini"});
    }

    // A current office that lost its marker is current still: upgrade says
    // so, writes the marker and leaves the databases byte for byte.
    void currentOfficeWithoutMarkerIsLeftAsItIs()
    {
        QTemporaryDir dir;
        // init and then one upgrade give a current office; removing the marker leaves only the
        // tables to show that it is current.
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        // Opened once for writing, as the program does every day (it then
        // keeps a write-ahead log, which marks the file's header).
        CLI_ENDS(CliRun::of({"upgrade", dir.path()}), 0);
        QVERIFY(QFile::remove(dir.filePath("updateVer4.00.ini")));
        // Reads a whole file; a file that cannot be opened reads as an empty array.
        const auto bytes = [&](const QString &name) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The bytes are taken after the marker is removed and before the run, so any write by
        // upgrade shows up, even one that keeps the content alike.
        const QByteArray data = bytes("Data.mdb");
        const QByteArray library = bytes("Import.mdb");

        const CliRun run = CliRun::of({"upgrade", dir.path()});
        CLI_ENDS(run, 0);
        QVERIFY2(run.lines().last().contains("is current"), qPrintable(run.out));
        QCOMPARE(bytes("Data.mdb"), data);
        QCOMPARE(bytes("Import.mdb"), library);
        QVERIFY(QFile::exists(dir.filePath("updateVer4.00.ini")));
        // No Backup folder means no copies were taken, so no step was run.
        QVERIFY(!QFile::exists(dir.filePath("Backup")));
    }

    // With step 1 done, a trigger aborts every update of tbl_Record, so step 2.00 fails. The run
    // must exit with status 1 and the trigger's message, and the 2.00 marker must stay at 0.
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

    // migrate converts the older Data.mdb and lists each table with its row count, keeping the
    // older file as Data.jet. A second run finds no older database left to convert.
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

    // A conversion killed between its two renames leaves the converted file
    // under its passing name and the Access file as Data.jet. The next
    // migrate (or init, which would otherwise lay down an empty office)
    // finishes it when the converted file is whole, else converts again.
    void interruptedRenameIsRecovered_data()
    {
        QTest::addColumn<QString>("command");
        // The three leftovers are a whole converted file, one cut to half its size, and none at
        // all. Only the whole one may be finished by renaming; the other two must be converted
        // again from Data.jet.
        QTest::addColumn<QString>("left"); // what lies under the passing name
        QTest::addColumn<QString>("says");
        for (const char *command : {"migrate", "init"}) {
            QTest::addRow("%s, converted whole", command) << command << "whole" << "finished an interrupted";
            QTest::addRow("%s, converted file cut short", command) << command << "cut" << "converted again";
            QTest::addRow("%s, converted file gone", command) << command << "none" << "converted again";
        }
    }

    void interruptedRenameIsRecovered()
    {
        QFETCH(QString, command);
        QFETCH(QString, left);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString data = QDir(dir.path()).filePath("Data.mdb");
        // The passing name the converted file has between the two renames.
        const QString passing = data + ".converting";
        QVERIFY(QFile::copy(QStringLiteral(QUORVANE_FIXTURES "/jet/DateTestDatabase.mdb"), data));
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
        // A full migrate leaves a converted Data.mdb and Data.jet; moving Data.mdb to the passing
        // name recreates the state between the two renames.
        QCOMPARE(CliRun::of({"migrate", dir.path()}).status, 0);
        QVERIFY(QFile::rename(data, passing));
        // Halving the size leaves the file short of whole: a converted file of 8192 bytes, for
        // example, would keep 4096.
        if (left == "cut")
            QVERIFY(QFile::resize(passing, QFileInfo(passing).size() / 2));
        else if (left == "none")
            QVERIFY(QFile::remove(passing));

        const CliRun run = CliRun::of({command, dir.path()});
        // Each command must say on standard output what it did with the leftover; the message on
        // failure shows both output streams.
        QVERIFY2(run.out.contains(says), qPrintable(run.out + run.err));
        if (command == "init") // init converts nothing: the Access file is back for migrate
            QCOMPARE(CliRun::of({"migrate", dir.path()}).status, 0);
        else
            QCOMPARE(run.status, 0);
        // Whichever path was taken, the passing name is gone, Data.jet remains, and Data.mdb holds
        // the fixture's six DateTest rows.
        QVERIFY(!QFile::exists(passing));
        QVERIFY(QFile::exists(QDir(dir.path()).filePath("Data.jet")));
        OldOffice::Rows rows = OldOffice::rowsOf(data, "SELECT count(*) FROM DateTest");
        QCOMPARE(rows, OldOffice::Rows{{"6"}});
    }

    // What migrate and upgrade write in an office made readable by others is
    // private to the user all the same.
    void writtenFilesArePrivate()
    {
        OldOffice office;
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (1, 'A')");
        office.closeConnections();
        QVERIFY(QFile::copy(QStringLiteral(QUORVANE_FIXTURES "/jet/DateTestDatabase.mdb"),
                            office.path("Import V2.mdb")));
        // Owner read and write, group and others read: mode 0644.
        const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        for (const char *file : {"Data.mdb", "Import.mdb", "Import V2.mdb"})
            QFile::setPermissions(office.path(file), shared);

        // The command line warns as the program does.
        QVERIFY(CliRun::of({"check", office.dir()}).err.contains("can be read by other users"));

        QCOMPARE(CliRun::of({"migrate", office.dir()}).status, 0);
        QCOMPARE(CliRun::of({"upgrade", office.dir()}).status, 0);
        QVERIFY(!CliRun::of({"check", office.dir()}).err.contains("can be read by other users"));
        office.openConnections(); // the logs beside the databases
        // Files must have owner read and write only, and folders owner execute as well. The User
        // flags are the same bits as seen by the current user, and permissions() reports them
        // alongside the Owner flags.
        const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        // Hidden is included so that entries starting with a dot are checked as well;
        // Subdirectories reaches the contents of Backup.
        QDirIterator it(office.dir(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        QStringList seen;
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const auto expected = info.isDir() ? owner | QFile::ExeOwner | QFile::ExeUser : owner;
            QVERIFY2(info.permissions() == expected,
                     qPrintable(info.filePath() + " " + QString::number(int(info.permissions()), 16)));
            seen << info.fileName();
        }
        // The write-ahead log, the converted library, the kept older library and the Backup folder
        // must all be among the entries checked.
        for (const char *file : {"Data.mdb", "Data.mdb-wal", "Import.mdb", "Import V2.mdb", "Import V2.jet", "Backup"})
            QVERIFY2(seen.contains(file), file);
    }

    // Data.mdb is the first 1001472 bytes of a fixture, so the file ends part-way. migrate must
    // fail with status 1 and a message that names the "Orders" table.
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
        // Only Data.mdb remains: no Data.jet and no output file are left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Data.mdb"});
    }
};

QTEST_GUILESS_MAIN(TestMigrateCommands)
#include "tst_migratecommands.moc"
