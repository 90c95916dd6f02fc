#include "OldOffice.h"

#include <QDir>
#include <QSqlRecord>
#include <QDirIterator>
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
        QFile::setPermissions(office.dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                QFile::ExeOther);

        const Run init = cli({"init", office.dir()});
        QCOMPARE(init.status, 0);
        QCOMPARE(QFileInfo(office.dir()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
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

    // A conversion killed between its two renames leaves the converted file
    // under its passing name and the Access file as Data.jet. The next
    // migrate (or init, which would otherwise lay down an empty office)
    // finishes it when the converted file is whole, else converts again.
    void interruptedRenameIsRecovered_data()
    {
        QTest::addColumn<QString>("command");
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
        const QString passing = data + ".converting";
        QVERIFY(QFile::copy(QStringLiteral(QUORVANE_FIXTURES "/jet/DateTestDatabase.mdb"), data));
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(cli({"migrate", dir.path()}).status, 0);
        QVERIFY(QFile::rename(data, passing));
        if (left == "cut")
            QVERIFY(QFile::resize(passing, QFileInfo(passing).size() / 2));
        else if (left == "none")
            QVERIFY(QFile::remove(passing));

        const Run run = cli({command, dir.path()});
        QVERIFY2(run.out.join('\n').contains(says), qPrintable(run.out.join('\n') + run.err));
        if (command == "init") // init converts nothing: the Access file is back for migrate
            QCOMPARE(cli({"migrate", dir.path()}).status, 0);
        else
            QCOMPARE(run.status, 0);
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
        const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        for (const char *file : {"Data.mdb", "Import.mdb", "Import V2.mdb"})
            QFile::setPermissions(office.path(file), shared);

        // The command line warns as the program does.
        QVERIFY(cli({"check", office.dir()}).err.contains("can be read by other users"));

        QCOMPARE(cli({"migrate", office.dir()}).status, 0);
        QCOMPARE(cli({"upgrade", office.dir()}).status, 0);
        QVERIFY(!cli({"check", office.dir()}).err.contains("can be read by other users"));
        office.openConnections(); // the logs beside the databases
        const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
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
        for (const char *file : {"Data.mdb", "Data.mdb-wal", "Import.mdb", "Import V2.mdb", "Import V2.jet", "Backup"})
            QVERIFY2(seen.contains(file), file);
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
