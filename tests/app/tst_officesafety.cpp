/*
 * Checks that an office folder is set up and opened without exposing or losing its files. It
 * covers the permissions left by setup and by the first start, which report files a repeat setup
 * replaces, and how start-up words a database that others can read, that is damaged or that sits
 * in a read-only folder. It also covers where the library database is taken from for each kind of
 * Config.ini Location, and how daily backups are taken and pruned. Each test first builds its
 * office in a QTemporaryDir with OfficeSetup::init, because Startup::start expects the databases
 * that init lays down. The helpers below write raw bytes, turn a failed start into its error text,
 * and give the permission set the tests compare against.
 */
#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Backups.h"
#include "core/data/Database.h"
#include "core/data/SqlValues.h"
#include "core/report/ShippedReports.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Truncate matters because tests overwrite files that init already wrote, and shorter bytes must
// not leave a tail of the old content. A failed open makes QVERIFY return from this helper only,
// so the calling test is marked failed but its later steps still run.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Returns the description of the QuorvaneError that start-up throws for dir, or a null string when
// the start succeeds. It starts with the same version 4.0.0 as the tests' own starts, so a failure
// cannot come from a version difference. Exceptions of any other type pass through to the test.
QString startFailure(const QString &dir)
{
    try {
        Startup::start(dir, {4, 0, 0});
    } catch (const QuorvaneError &e) {
        return e.description();
    }
    return {};
}

// Read and write for owner and user, with no execute and no group or other bits. The tests expect
// this mode on the office files they check and on backup copies.
QFile::Permissions ownerOnly()
{
    return QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
}

} // namespace

class TestOfficeSafety : public QObject
{
    Q_OBJECT

private slots:
    // The folder also needs the execute bits so its owner can enter it. The files that init
    // creates must be at ownerOnly() right after setup. The three settings files are checked only
    // after a start, because they are expected to exist only once a start has run.
    void initKeepsTheOfficePrivate()
    {
        QTemporaryDir root;
        const QString office = root.filePath("office");
        OfficeSetup::init(office);
        QCOMPARE(QFileInfo(office).permissions() & 0x7777, ownerOnly() | QFile::ExeOwner | QFile::ExeUser);
        for (const char *name : {"Data.mdb", "Import.mdb", "Import V2.mdb", "updateVer4.00.ini", "FormFormat1.rpt"})
            QVERIFY2((QFileInfo(QDir(office).filePath(name)).permissions() & 0x7777) == ownerOnly(), name);
        Startup::start(office, {4, 0, 0});
        for (const char *name : {"Config.ini", "Printing.ini", "Remark.ini"})
            QVERIFY2((QFileInfo(QDir(office).filePath(name)).permissions() & 0x7777) == ownerOnly(), name);
    }

    // A report file that an earlier version laid down and the office never
    // touched follows the program; one the office edited stays its own.
    void initReplacesOnlyReportsLeftAsShipped_data()
    {
        // The fixture holds the report as an earlier version shipped it. Three rows follow:
        // unchanged from that version must be replaced, while edited by the office or already
        // current must be kept.
        QFile narrow(QStringLiteral(QUORVANE_FIXTURES "/reports/PayableComm-narrow-figures.rpt"));
        QVERIFY(narrow.open(QIODevice::ReadOnly));
        const QByteArray earlier = narrow.readAll();
        QTest::addColumn<QByteArray>("found");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("as an earlier version shipped it") << earlier << true;
        QTest::newRow("edited by the office")
            << QByteArray(earlier).replace("\"Payable\"", "\"Paid to sub-brokers\"") << false;
        QTest::newRow("as this version ships it") << ShippedReports::content("PayableComm.rpt") << false;
    }

    void initReplacesOnlyReportsLeftAsShipped()
    {
        QFETCH(QByteArray, found);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        // The first init lays down a complete office. Overwriting the report afterwards means the
        // second init meets exactly the row's bytes.
        OfficeSetup::init(dir.path());
        const QString path = QDir(dir.path()).filePath("PayableComm.rpt");
        writeFile(path, found);
        const OfficeSetup::Result result = OfficeSetup::init(dir.path());
        // updated names only a report swapped for the current shipped content. A report that is
        // already current or was edited shows up in kept instead, so the two lists never both hold
        // it here.
        QCOMPARE(result.updated, replaced ? QStringList({"PayableComm.rpt"}) : QStringList());
        QCOMPARE(result.kept.contains("PayableComm.rpt"), !replaced);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), replaced ? ShippedReports::content("PayableComm.rpt") : found);
        // ready() must hold in every row: keeping an edited report does not stop the office from
        // being usable.
        QVERIFY(result.ready());
    }

    // A clean start must give no warnings, so the single warning after the group and other read
    // bits are added can only come from those bits. It must name Data.mdb in native separators and
    // give the chmod 600 command that removes them.
    void aDatabaseReadableByOthersIsNamedOnce()
    {
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        QVERIFY(Startup::start(dir.path(), {4, 0, 0})->warnings().isEmpty());

        QFile::setPermissions(dir.filePath("Data.mdb"), ownerOnly() | QFile::ReadGroup | QFile::ReadOther);
        const auto session = Startup::start(dir.path(), {4, 0, 0});
        QCOMPARE(session->warnings().size(), 1);
        QVERIFY(session->warnings().first().contains(QDir::toNativeSeparators(dir.filePath("Data.mdb"))));
        QVERIFY(session->warnings().first().contains("chmod 600"));
    }

    // The copy is taken and the file is corrupted while no session is open. The failed start must
    // then name both the damage and the newest daily backup.
    void aDamagedDatabaseIsNamedWithItsNewestBackup()
    {
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        {
            const auto session = Startup::start(dir.path(), {4, 0, 0});
            QSqlQuery q(session->mainDb());
            QVERIFY(q.exec("CREATE TABLE filler (x TEXT)"));
            // Three thousand rows of 200 characters spread the database over many pages. Bytes
            // overwritten in the middle of the file then land in used pages rather than in free
            // space.
            QVERIFY(q.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                           "INSERT INTO filler SELECT printf('%0200d', i) FROM n"));
            // TRUNCATE moves the write-ahead log into Data.mdb and empties the log. The backup and
            // the later corruption then both act on the main file alone.
            QVERIFY(q.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
            Backups::takeDaily(dir.filePath("Data.mdb"), QDate(2026, 12, 1));
        }
        QFile data(dir.filePath("Data.mdb"));
        QVERIFY(data.open(QIODevice::ReadWrite));
        // Eight kilobytes of one repeated byte at half the file size overwrite whole pages in the
        // middle of the database.
        data.seek(data.size() / 2);
        data.write(QByteArray(8192, '\x5A'));
        data.close();

        // The message must say the file is damaged, give its native path, and name the daily copy
        // taken above as the one to go back to.
        const QString failure = startFailure(dir.path());
        QVERIFY2(failure.contains("is damaged"), qPrintable(failure));
        QVERIFY2(failure.contains(QDir::toNativeSeparators(dir.filePath("Data.mdb"))), qPrintable(failure));
        QVERIFY2(failure.contains("Data-2026-12-01.mdb"), qPrintable(failure));
    }

    // Opens Data.mdb read-only under its own connection name so that a write fails with a
    // read-only error. Both describeFailure and the QuorvaneError thrown by Database::fail must
    // word it as a read-only folder, naming the folder rather than only the file.
    void readOnlyWritesAreToldAsAReadOnlyFolder()
    {
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        {
            QSqlDatabase db =
                Database::open(dir.filePath("Data.mdb"), QStringLiteral("ro"), Database::Access::ReadOnly);
            QSqlQuery q(db);
            QVERIFY(!q.exec("DELETE FROM tbl_Format"));
            const QString said = Database::describeFailure(db.databaseName(), q.lastError());
            QVERIFY2(said.contains("is read-only, and Quorvane needs to write there"), qPrintable(said));
            QVERIFY2(said.contains(QDir::toNativeSeparators(dir.path())), qPrintable(said));
            try {
                Database::fail("test", q.lastError());
            } catch (const QuorvaneError &e) {
                QVERIFY2(e.description().contains("read-only"), qPrintable(e.description()));
            }
        }
        // The block ends first, so the query and the QSqlDatabase handle are gone before the named
        // connection is closed.
        Database::close(QStringLiteral("ro"));
    }

    // Config.ini's Location, as older offices and hand edits leave it.
    void theLibraryIsUsedOnlyWhereItIsSafe_data()
    {
        QTest::addColumn<QString>("location"); // OTHER is a folder beside the office
        QTest::addColumn<bool>("fallsBack");   // to Import.mdb beside the program, with a warning
        QTest::addColumn<bool>("onlyRead");
        // A bare name resolves inside the office. Windows and network paths, a file that does not
        // exist and a folder that does not exist all fall back to the office's own Import.mdb with
        // one warning.
        QTest::newRow("bare name") << "Import.mdb" << false << false;
        QTest::newRow("Windows path") << "C:\\Quorvane\\Import.mdb" << true << false;
        QTest::newRow("network path") << "\\\\server\\share\\Import.mdb" << true << false;
        QTest::newRow("missing file") << "Formats.mdb" << true << false;
        QTest::newRow("missing folder") << "/nonexistent-folder/Import.mdb" << true << false;
        // A library in another office is used, but only for reading, so that office's file must
        // come out byte for byte the same.
        QTest::newRow("outside the office") << "OTHER/Import.mdb" << false << true;
    }

    void theLibraryIsUsedOnlyWhereItIsSafe()
    {
        QFETCH(QString, location);
        QFETCH(bool, fallsBack);
        QFETCH(bool, onlyRead);
        QTemporaryDir root;
        const QString office = root.filePath("office");
        const QString other = root.filePath("other");
        OfficeSetup::init(office);
        OfficeSetup::init(other);
        // The placeholder becomes the absolute path of the second initialized office, so the
        // location points at a real Import.mdb outside this one.
        location.replace("OTHER", other);
        // This replaces any Config.ini with a single Location line in CRLF and Latin-1 bytes, so
        // the only setting start-up finds there is this row's Location.
        writeFile(QDir(office).filePath("Config.ini"), "[Import Database]\r\nLocation=" + location.toLatin1() + "\r\n");
        QFile outside(QDir(other).filePath("Import.mdb"));
        QVERIFY(outside.open(QIODevice::ReadOnly));
        // The other library's bytes are saved before the start so the end of the test can prove
        // start-up changed nothing in it.
        const QByteArray outsideBefore = outside.readAll();
        outside.close();
        {
            const auto session = Startup::start(office, {4, 0, 0});
            const QString library = session->libraryDb().databaseName();
            const QStringList warnings = session->warnings().filter("Config.ini");
            if (fallsBack) {
                QCOMPARE(library, QDir(office).filePath("Import.mdb"));
                QCOMPARE(warnings.size(), 1);
                // The warning must quote the Location as written in Config.ini, after the
                // placeholder was replaced, so the office can find the line to fix.
                QVERIFY2(warnings.first().contains("(Location=" + location + ")"), qPrintable(warnings.first()));
                QVERIFY(warnings.first().endsWith("Import.mdb beside the program is used instead."));
            } else {
                // Canonical paths make the check independent of how the same file's path happens
                // to be spelled.
                QCOMPARE(QFileInfo(library).canonicalFilePath(),
                         QFileInfo(QDir(onlyRead ? other : office).filePath("Import.mdb")).canonicalFilePath());
                QVERIFY(warnings.isEmpty());
            }
            // Only the library outside the office is opened read-only; the office's own library,
            // whether named or fallen back to, stays writable.
            QCOMPARE(Database::isReadOnly(session->libraryDb()), onlyRead);
        }
        // The other office's library is as it was: no journal mode switched.
        QVERIFY(outside.open(QIODevice::ReadOnly));
        QVERIFY(outside.readAll() == outsideBefore);
        // A -wal file beside the other library would show that start-up had switched it into
        // write-ahead logging.
        QVERIFY(!QFile::exists(QDir(other).filePath("Import.mdb-wal")));
    }

    // A reader (print, report) takes the settings' defaults and leaves the
    // office without a file more.
    void aReadOnlyStartWritesNoSettingsFile()
    {
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        // The file list is taken after init, so anything new afterwards can only come from the
        // read-only start.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        {
            const auto session = Startup::start(dir.path(), {4, 0, 0}, Database::Access::ReadOnly);
            // With no Printing.ini yet, a read-only start must still give print mode 0, the same
            // default a first start writes.
            QCOMPARE(session->printMode(), qint16(0));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    }

    void aBadPrintingIniNamesTheFileAndItsValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Both an empty file and one whose Option holds control bytes must fail the same way.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("control bytes") << QByteArray("[Version2.00]\r\nOption=\x01\x02\x7f\r\n");
    }

    void aBadPrintingIniNamesTheFileAndItsValues()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        writeFile(dir.filePath("Printing.ini"), content);
        // The error must begin with Type mismatch, name Printing.ini by its native path and list
        // the two accepted values, Option=0 and Option=1.
        const QString failure = startFailure(dir.path());
        QVERIFY2(failure.startsWith("Type mismatch"), qPrintable(failure));
        QVERIFY2(failure.contains(QDir::toNativeSeparators(dir.filePath("Printing.ini"))), qPrintable(failure));
        QVERIFY2(failure.contains("Option=0") && failure.contains("Option=1"), qPrintable(failure));
        // Every character must be printable or a line feed, so the control bytes read from the
        // file are not copied into the message.
        for (const QChar c : failure)
            QVERIFY2(c.unicode() >= 0x20 || c == u'\n', qPrintable(failure));
    }

    void keysAreWholeNumbersInRange_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("isKey");
        QTest::addColumn<int>("key");
        // The rows cover the int boundary: 2147483647 is accepted and one more is refused. They
        // also cover a whole and a fractional real, text padded with blanks, a real far beyond
        // int, and null.
        QTest::newRow("integer") << QVariant(qlonglong(17)) << true << 17;
        QTest::newRow("largest") << QVariant(qlonglong(2147483647)) << true << 2147483647;
        QTest::newRow("beyond") << QVariant(qlonglong(2147483648)) << false << 0;
        QTest::newRow("real whole") << QVariant(12.0) << true << 12;
        QTest::newRow("real fraction") << QVariant(-5.5) << false << 0;
        QTest::newRow("text") << QVariant(QStringLiteral(" 42 ")) << true << 42;
        QTest::newRow("huge real") << QVariant(1e300) << false << 0;
        QTest::newRow("null") << QVariant() << false << 0;
    }

    void keysAreWholeNumbersInRange()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, isKey);
        QFETCH(int, key);
        // An empty optional marks a value that is not a whole number within int range. The key
        // itself is compared only when one is present.
        const std::optional<int> read = SqlValues::toKey(stored);
        QCOMPARE(read.has_value(), isKey);
        if (isKey)
            QCOMPARE(*read, key);
    }

    // Ten newest days, and the first copy of each of the twelve newest
    // months; copies taken for another reason are never pruned.
    void backupsKeepTenDaysAndTwelveMonths()
    {
        // Creates a daily copy for every day from first to last, which spans more than twelve
        // months, plus one copy outside the daily pattern. It then prunes as of last.
        QTemporaryDir dir;
        const QString data = dir.filePath("Data.mdb");
        QDir().mkpath(dir.filePath("Backup"));
        const QDate first(2025, 10, 20), last(2026, 12, 15);
        for (QDate d = first; d <= last; d = d.addDays(1))
            writeFile(Backups::dailyPath(data, d), "copy");
        // The time part in this name marks a copy not taken daily. prune must keep it even though
        // it is older than every daily copy.
        writeFile(dir.filePath("Backup/Data-2025-01-01-101500.mdb"), "before an upgrade");

        Backups::prune(data, last);

        QStringList expected;
        // The ten newest days, counted back from last, end before the month's first day, so that
        // day's copy appears only once, in the month list below.
        for (int i = 0; i < 10; ++i)
            expected << QFileInfo(Backups::dailyPath(data, last.addDays(-i))).fileName();
        for (int m = 0; m < 12; ++m) {
            // Twelve months back from the last month covers the final year only. The
            // first-of-month copies from the earlier months, which were also written, must be
            // pruned.
            const QDate month = QDate(2026, 12, 1).addMonths(-m);
            expected << QFileInfo(Backups::dailyPath(data, month)).fileName();
        }
        expected << QStringLiteral("Data-2025-01-01-101500.mdb");
        QStringList left = QDir(dir.filePath("Backup")).entryList(QDir::Files);
        // Both lists are sorted because entryList and the order in which expected is built need
        // not agree.
        expected.sort();
        left.sort();
        QCOMPARE(left, expected);
    }

    void aDailyBackupIsAWholeCopyTakenOncePerDay()
    {
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        const auto session = Startup::start(dir.path(), {4, 0, 0});
        // Keeping this query on a row holds a read open on Data.mdb while the copy is taken.
        QSqlQuery pending(session->mainDb()); // the program's own work goes on meanwhile
        QVERIFY(pending.exec("SELECT * FROM tbl_FormatDetail"));
        QVERIFY(pending.next());
        const QDate day(2026, 12, 15);
        // The returned path must be the one dailyPath gives for that day.
        const QString copy = Backups::takeDaily(session->pathOf("Data.mdb"), day);
        QCOMPARE(copy, Backups::dailyPath(session->pathOf("Data.mdb"), day));
        // A second call on the same day must return an empty string and take no new copy.
        QVERIFY(Backups::takeDaily(session->pathOf("Data.mdb"), day).isEmpty());
        QCOMPARE(QFileInfo(copy).permissions() & 0x7777, ownerOnly());
        {
            QSqlDatabase copied = Database::open(copy, QStringLiteral("copy"), Database::Access::ReadOnly);
            QSqlQuery q(copied);
            QVERIFY(q.exec("SELECT FName FROM tbl_Format"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("DEFAULT"));
            // The copy must open alone as a database that still holds the DEFAULT format row and
            // reports no problems, showing it is whole.
            QVERIFY(Database::problems(copied, false).isEmpty());
        }
        // The copy's connection is closed only after the block has dropped its query and handle.
        Database::close(QStringLiteral("copy"));
    }
};

QTEST_GUILESS_MAIN(TestOfficeSafety)
#include "tst_officesafety.moc"
