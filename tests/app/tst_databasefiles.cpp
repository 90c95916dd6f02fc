/*
 * Checks how Database and the backup helpers treat an office's database files. One test checks
 * what kind a file is judged to be when no connection holds it. Another checks that each operation
 * run on a connected office leaves this process's locks on Data.mdb and Import.mdb exactly as they
 * were. A third puts a fake pg_dump first on PATH and checks that Backups::dumpServer passes the
 * server, database and user only through the environment, and that it writes the dump's output to
 * a dated file in the office's Backup folder.
 */
#include "core/app/OfficeSetup.h"
#include "core/data/Backups.h"
#include "core/data/Database.h"
#include "core/formats/LibraryBackup.h"
#include "core/migration/UpgradeBackup.h"
#include "support/FileLocks.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Touch = std::function<void(const QString &office, QSqlDatabase &main)>;

} // namespace

// Registers the callback type so that QTest data rows can carry it to QFETCH.
Q_DECLARE_METATYPE(Touch)

// While this process holds a connection to a database, no code of ours may
// open another descriptor on the file: closing it would drop SQLite's locks,
// and another process would take the office for unused. Each case below
// works on a connected office and must leave the connection's lock in place.
class TestDatabaseFiles : public QObject
{
    Q_OBJECT

private slots:
    void kindsOfFilesNoConnectionHolds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        // An empty file is a kind of its own, distinct from Other.
        QTest::newRow("empty") << QByteArray() << int(Database::FileKind::Empty);
        QTest::newRow("text") << QByteArray("Name,City\r\n") << int(Database::FileKind::Other);
        QTest::newRow("Jet 3") << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x00\x00\x00", 23)
                               << int(Database::FileKind::Jet);
        QTest::newRow("Jet 4 (ACE)") << QByteArray("\x00\x01\x00\x00Standard ACE DB\x00\x01\x00\x00", 23)
                                     << int(Database::FileKind::Jet);
        QTest::newRow("SQLite header")
            << QByteArray("SQLite format 3\0\x10\x00\x01\x01", 20) << int(Database::FileKind::Sqlite);
    }

    void kindsOfFilesNoConnectionHolds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.mdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The whole row must reach the disk, including its zero bytes.
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        // The file has been written and closed, so no connection here holds it, and kindOf has to
        // read it from disk.
        QVERIFY(!Database::openInThisProcess(path));
        QCOMPARE(int(Database::kindOf(path)), kind);
        // A path with no file at all reports Missing rather than Empty.
        QCOMPARE(int(Database::kindOf(dir.filePath("Missing.mdb"))), int(Database::FileKind::Missing));
    }

    void aConnectedDatabaseKeepsItsLock_data()
    {
        // Each row is a step run on the connected office. The step may verify things as it goes,
        // and the caller compares the locks afterwards.
        QTest::addColumn<Touch>("touch");
        QTest::newRow("kind of it") << Touch([](const QString &office, QSqlDatabase &) {
            QCOMPARE(Database::kindOf(QDir(office).filePath("Data.mdb")), Database::FileKind::Sqlite);
        });
        QTest::newRow("kind of it through a link") << Touch([](const QString &office, QSqlDatabase &) {
            const QString link = QDir(office).filePath("Linked.mdb");
            // OpenInThisProcess has to see through the link to the file that is already open here.
            QVERIFY(QFile::link(QDir(office).filePath("Data.mdb"), link));
            QVERIFY(Database::openInThisProcess(link));
            QCOMPARE(Database::kindOf(link), Database::FileKind::Sqlite);
        });
        QTest::newRow("a second connection opened and closed")
            << Touch([](const QString &office, QSqlDatabase &) {
                   {
                       // The handle goes out of scope before Database::close is called with the
                       // same name.
                       const QSqlDatabase other = Database::open(QDir(office).filePath("Data.mdb"), "other");
                       QVERIFY(Database::problems(other, true).isEmpty());
                   }
                   Database::close("other");
               });
        QTest::newRow("daily backup by path") << Touch([](const QString &office, QSqlDatabase &) {
            QVERIFY(!Backups::takeDaily(QDir(office).filePath("Data.mdb"), QDate(2026, 12, 15)).isEmpty());
        });
        QTest::newRow("daily backup on the connection") << Touch([](const QString &, QSqlDatabase &main) {
            QVERIFY(!Backups::takeDaily(main, QDate(2026, 12, 15)).isEmpty());
        });
        QTest::newRow("copies before an upgrade") << Touch([](const QString &office, QSqlDatabase &main) {
            // Two copies are expected from this office.
            QCOMPARE(UpgradeBackup::write(office, main).size(), 2);
        });
        QTest::newRow("copy of the library before an import")
            << Touch([](const QString &office, QSqlDatabase &) {
                   const QString name = "library";
                   {
                       // The same pattern as above: the handle ends before Database::close
                       // releases the connection's name.
                       const QSqlDatabase library = Database::open(QDir(office).filePath("Import.mdb"), name);
                       QVERIFY(!LibraryBackup::copy(library).isEmpty());
                   }
                   Database::close(name);
               });
    }

    void aConnectedDatabaseKeepsItsLock()
    {
        QFETCH(Touch, touch);
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        const QString data = dir.filePath("Data.mdb");
        const QString library = dir.filePath("Import.mdb");
        {
            QSqlDatabase main = Database::open(data, "main");
            QSqlDatabase lib = Database::open(library, "lib");
            QSqlQuery read(main);
            QVERIFY(read.exec("SELECT count(*) FROM tbl_FormatDetail") && read.next());
            read.finish(); // VACUUM INTO, on this connection, waits for no statement
            QVERIFY(QSqlQuery(lib).exec("SELECT count(*) FROM sqlite_master"));
            // Snapshots of the locks before the step. Afterwards they must compare equal, not
            // merely be non-empty.
            const QStringList before = FileLocks::heldByThisProcess(data);
            const QStringList libraryBefore = FileLocks::heldByThisProcess(library);
            QVERIFY2(!before.isEmpty(), "an open connection in write-ahead-log mode holds a lock");
            QVERIFY(!libraryBefore.isEmpty());
            QVERIFY(Database::openInThisProcess(data));

            touch(dir.path(), main);
            // A failed check inside the step returns only from the lambda, so the test stops here
            // rather than compare locks.
            if (QTest::currentTestFailed())
                return;

            QCOMPARE(FileLocks::heldByThisProcess(data), before);
            QCOMPARE(FileLocks::heldByThisProcess(library), libraryBefore);
            // And the connection still works on the file as before.
            QVERIFY(QSqlQuery(main).exec("INSERT INTO tbl_FamilyMaster (FCode, FName) VALUES (1, 'F')"));
        }
        // Closed only after the scope that held the handles has ended.
        Database::close("lib");
        Database::close("main");
    }

    // pg_dump learns which server and database to copy from libpq's
    // environment only: nothing of them on its command line, where any user
    // can read them, where a value starting with '-' would be an option and a
    // database name holding '=' a connection string.
    void serverBackupNamesTheServerOnlyInTheEnvironment_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::newRow("plain") << "db.example"
                               << "office"
                               << "clerk";
        QTest::newRow("connection string as database") << "db.example"
                                                       << "office password=secret"
                                                       << "clerk";
        QTest::newRow("values like options") << "-h"
                                             << "--file=/tmp/evil"
                                             << "-Uroot";
    }

    void serverBackupNamesTheServerOnlyInTheEnvironment()
    {
        QFETCH(QString, host);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QTemporaryDir bin;
        QTemporaryDir office;
        const QString record = bin.filePath("record");
        QFile fake(bin.filePath("pg_dump"));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        // The fake writes its arguments to record.args and the libpq variables to record.env, one
        // per line, and prints a fixed text as the dump.
        fake.write(QStringLiteral(
                       "#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.args'\n"
                       "printf '%s\\n' \"$PGHOST\" \"$PGPORT\" \"$PGDATABASE\" \"$PGUSER\" \"$PGSSLMODE\" > "
                       "'%1.env'\nprintf 'the copy'\n")
                       .arg(record)
                       .toLocal8Bit());
        fake.close();
        // Owner-only permissions with execute, so a PATH lookup can run the fake.
        QVERIFY(fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        // Put first on PATH so the fake is found before any real pg_dump. The original PATH is
        // restored afterwards.
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        QString written;
        {
            // This connection is never opened here; dumpServer is given only its settings.
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "unopened");
            db.setHostName(host);
            db.setPort(5433);
            db.setDatabaseName(database);
            db.setUserName(user);
            // The last argument arrives as PGSSLMODE, as the check on the environment below shows.
            written = Backups::dumpServer(db, office.path(), QDate(2026, 12, 15), true, "require");
        }
        // Removed only after the block has dropped the handle.
        QSqlDatabase::removeDatabase("unopened");
        qputenv("PATH", path);

        // A missing record file reads as "(not run)", so a fake that never ran fails with a
        // readable difference.
        auto lines = [](const QString &file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly)
                       ? QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts)
                       : QStringList{"(not run)"};
        };
        // Only these two options, so no value from the data rows reaches the command line.
        QCOMPARE(lines(record + ".args"), QStringList({"--format=custom", "--no-password"}));
        // Each value reaches the environment exactly as given, even one that looks like an option
        // or holds '='.
        QCOMPARE(lines(record + ".env"), QStringList({host, "5433", database, user, "require"}));
        // The dump lands in the office's Backup folder, named after the data file and the date.
        QCOMPARE(written, office.filePath("Backup/Data-2026-12-15.dump"));
        QFile copy(written);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("the copy"));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFiles)
#include "tst_databasefiles.moc"
