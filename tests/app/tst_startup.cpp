/*
 * Checks Startup::start together with OfficeSetup::init. It covers the title built from the
 * version, the settings files and defaults a first start writes, and where the library database is
 * looked for. It also covers how Printing.ini's Option becomes the print mode, how missing or
 * foreign databases are reported, that a second init leaves existing files alone, and that a
 * missing index is rebuilt only by a start allowed to write. Each test runs init on a temporary
 * folder first, because start-up relies on the files it creates. The helpers read one .ini value,
 * write raw bytes and capture a start's error text.
 */
#include "core/app/OfficeSetup.h"
#include "core/app/Settings.h"
#include "core/app/Startup.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString readIni(const QString &path, const QString &section, const QString &key)
{
    // Each call builds its own Settings on the path and returns the single value asked for.
    return Settings(path).readValue(section, key);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // WriteOnly in QFile also truncates, so the file init wrote is replaced entirely. A failed
    // open fails the test from inside this helper.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The description of the error start-up raises in `dir`, or a null string.
QString startFailure(const QString &dir)
{
    try {
        Startup::start(dir, {4, 0, 0});
    } catch (const QuorvaneError &e) {
        return e.description();
    }
    return {};
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void programTitle_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("title");
        // The revision is written straight after the minor number: 4.1.12 gives 4.112, and 4.0.0
        // gives 4.00.
        QTest::newRow("4.0.0") << 4 << 0 << 0 << "Quorvane 4.00";
        QTest::newRow("4.1.12") << 4 << 1 << 12 << "Quorvane 4.112";
    }

    void programTitle()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, title);
        QCOMPARE(Session::programTitle(major, minor, revision), title);
    }

    void firstStartCreatesSettingsWithDefaults()
    {
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        // The first start writes Location=Import.mdb, Option=0 and a Remark of one blank, and
        // opens all three databases.
        const auto session = Startup::start(dir.path(), {4, 0, 0});

        QCOMPARE(session->title(), QStringLiteral("Quorvane 4.00"));
        QCOMPARE(readIni(dir.filePath("Config.ini"), "Import Database", "Location"), QStringLiteral("Import.mdb"));
        QCOMPARE(readIni(dir.filePath("Printing.ini"), "Version2.00", "Option"), QStringLiteral("0"));
        QCOMPARE(readIni(dir.filePath("Remark.ini"), "Version2.00", "Remark"), QStringLiteral(" "));
        QCOMPARE(session->printMode(), qint16(0));
        QVERIFY(session->mainDb().isOpen());
        QVERIFY(session->libraryDb().isOpen());
        QVERIFY(session->secondLibraryDb().isOpen());
        // The bare default name resolves to Import.mdb inside the office itself.
        QCOMPARE(session->libraryDb().databaseName(), dir.filePath("Import.mdb"));
        // Without a Firm section in Config.ini, the firm name is empty.
        QVERIFY(session->firmName().isEmpty());
    }

    void emptyLocationGetsDefaultInSameStart()
    {
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        // Location is present but empty, while the Firm section gives both lines.
        writeFile(dir.filePath("Config.ini"),
                  "[Import Database]\r\nLocation=\r\n[Firm]\r\nName=SHAH & CO.\r\n"
                  "SecondLine=MUMBAI\r\n");
        const auto session = Startup::start(dir.path(), {4, 0, 0});
        // The empty Location is replaced with the default and the library is opened from it in the
        // same start, not only from the next one.
        QCOMPARE(session->libraryDb().databaseName(), dir.filePath("Import.mdb"));
        // The default is also written back, so the following starts read it from the file.
        QCOMPARE(readIni(dir.filePath("Config.ini"), "Import Database", "Location"), QStringLiteral("Import.mdb"));
        QCOMPARE(session->firmName(), QStringLiteral("SHAH & CO."));
        QCOMPARE(session->firmSecondLine(), QStringLiteral("MUMBAI"));
    }

    // A folder copied as a backup, and then the original moved away: the copy
    // must use its own library, never the original's.
    void copiedOfficeUsesItsOwnLibrary()
    {
        QTemporaryDir root;
        const QString original = root.filePath("office");
        OfficeSetup::init(original);
        Startup::start(original, {4, 0, 0}); // the first start writes Config.ini
        const QString copy = root.filePath("copy");
        QDir().mkpath(copy);
        // Copies only the files directly in the folder, which is all an office holds after init
        // and one start.
        for (const QFileInfo &file : QDir(original).entryInfoList(QDir::Files))
            QVERIFY(QFile::copy(file.filePath(), QDir(copy).filePath(file.fileName())));
        // Renaming the original leaves nothing under its old path, so a library still tied to the
        // original folder could not be opened by mistake.
        QVERIFY(QDir(root.path()).rename("office", "moved"));

        const auto session = Startup::start(copy, {4, 0, 0});
        // The bare Location in the copied Config.ini must resolve against the copy's own folder.
        QCOMPARE(session->libraryDb().databaseName(), QDir(copy).filePath("Import.mdb"));
    }

    void libraryAtConfiguredLocation()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        OfficeSetup::init(dir.path());
        OfficeSetup::init(elsewhere.path());
        // An absolute Location into a second initialized folder is written as UTF-8 bytes.
        writeFile(dir.filePath("Config.ini"),
                  "[Import Database]\r\nLocation=" + elsewhere.filePath("Import.mdb").toUtf8() + "\r\n");
        const auto session = Startup::start(dir.path(), {4, 0, 0});
        // The absolute Location must be used as written, and the office's own Import.mdb is left
        // aside.
        QCOMPARE(session->libraryDb().databaseName(), elsewhere.filePath("Import.mdb"));
    }

    void printOption_data()
    {
        QTest::addColumn<QByteArray>("printingIni");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("failure");
        // Option is rounded to the nearest integer, with a half going to even, so 2.5 gives 2 and
        // 0.6 gives 1.
        QTest::newRow("1") << QByteArray("[Version2.00]\r\nOption=1\r\n") << 1 << QString();
        QTest::newRow("0") << QByteArray("[Version2.00]\r\nOption=0\r\n") << 0 << QString();
        QTest::newRow("half rounds to even")
            << QByteArray("[Version2.00]\r\nOption=2.5\r\n") << 2 << QString();
        QTest::newRow("fraction rounds") << QByteArray("[Version2.00]\r\nOption=0.6\r\n") << 1 << QString();
        // A missing or non-numeric Option fails as a type mismatch. A value of 40000, beyond the
        // qint16 print mode, fails as an overflow.
        QTest::newRow("absent") << QByteArray("[Version2.00]\r\n") << 0 << "Type mismatch";
        QTest::newRow("not a number")
            << QByteArray("[Version2.00]\r\nOption=WIN\r\n") << 0 << "Type mismatch";
        QTest::newRow("too large") << QByteArray("[Version2.00]\r\nOption=40000\r\n") << 0 << "Overflow";
    }

    void printOption()
    {
        QFETCH(QByteArray, printingIni);
        QFETCH(int, mode);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        writeFile(dir.filePath("Printing.ini"), printingIni);
        // An empty failure column means the start must succeed with the row's mode.
        if (failure.isEmpty()) {
            const auto session = Startup::start(dir.path(), {4, 0, 0});
            QCOMPARE(session->printMode(), qint16(mode));
        } else {
            QVERIFY(startFailure(dir.path()).startsWith(failure));
        }
    }

    void missingOrForeignDatabaseFailsNamingIt_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("replacement"); // empty: the file is removed
        QTest::addColumn<QString>("says");
        // A missing Data.mdb points to the init command, while a missing library of either name
        // points to the upgrade command.
        QTest::newRow("no Data.mdb") << "Data.mdb" << QByteArray() << "quorvane-cli init";
        QTest::newRow("no Import.mdb") << "Import.mdb" << QByteArray() << "quorvane-cli upgrade";
        QTest::newRow("no Import V2.mdb") << "Import V2.mdb" << QByteArray() << "quorvane-cli upgrade";
        // A 64-byte zero-filled header with the 15-character signature at offset 4, enough for
        // start-up to recognise a foreign database format.
        QByteArray jet(64, '\0');
        jet.replace(4, 15, "Standard Jet DB");
        QTest::newRow("Access Data.mdb") << "Data.mdb" << jet << "Access";
        QTest::newRow("text Import.mdb") << "Import.mdb" << QByteArray("hello") << "not a Quorvane database";
    }

    void missingOrForeignDatabaseFailsNamingIt()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, replacement);
        QFETCH(QString, says);
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        // The file is removed first, so an empty replacement leaves it missing and any other
        // replacement writes a new file.
        QFile::remove(dir.filePath(file));
        if (!replacement.isEmpty())
            writeFile(dir.filePath(file), replacement);

        const QString failure = startFailure(dir.path());
        // Each message must name the file by its native path, so the office knows which file is
        // affected.
        QVERIFY2(failure.contains(QDir::toNativeSeparators(dir.filePath(file))), qPrintable(failure));
        QVERIFY2(failure.contains(says), qPrintable(failure));
        // A replaced file must still hold its bytes afterwards, showing start-up neither overwrote
        // nor converted it.
        if (!replacement.isEmpty()) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), replacement);
        }
    }

    void initTwiceChangesNothing()
    {
        QTemporaryDir dir;
        const OfficeSetup::Result first = OfficeSetup::init(dir.path());
        // The first init must list the three databases and the version marker among the files it
        // created, with the marker set to Updated=1.
        for (const char *name : {"Data.mdb", "Import.mdb", "Import V2.mdb", "updateVer4.00.ini"})
            QVERIFY2(first.created.contains(name), name);
        QCOMPARE(readIni(dir.filePath("updateVer4.00.ini"), "Version4.00", "Updated"), QStringLiteral("1"));

        // The marker is changed by hand so a second init that rewrote it would be seen.
        writeFile(dir.filePath("updateVer4.00.ini"), "[Version4.00]\r\nUpdated=0\r\n");
        const OfficeSetup::Result second = OfficeSetup::init(dir.path());
        // A second init creates nothing, lists the same files as kept, and leaves the edited
        // marker value at 0.
        QVERIFY(second.created.isEmpty());
        QCOMPARE(second.kept, first.created);
        QCOMPARE(readIni(dir.filePath("updateVer4.00.ini"), "Version4.00", "Updated"), QStringLiteral("0"));
    }

    void anOfficeWithoutTheClientIndexGetsItOnOpening()
    {
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        // Looks the index up by name in sqlite_master. The result is true only when the query runs
        // and returns a row.
        auto indexed = [](const QSqlDatabase &db) {
            QSqlQuery q(db);
            return q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND "
                                         "name = 'idx_Record_SrNo'")) &&
                   q.next();
        };
        {
            const auto session = Startup::start(dir.path(), {4, 0, 0});
            QVERIFY(indexed(session->mainDb()));
            // The index is dropped in a writable session to simulate an office that lacks it.
            QVERIFY(QSqlQuery(session->mainDb()).exec(QStringLiteral("DROP INDEX idx_Record_SrNo")));
            QVERIFY(!indexed(session->mainDb()));
        }
        // Reading only leaves the file as it is.
        {
            const auto session = Startup::start(dir.path(), {4, 0, 0}, Database::Access::ReadOnly);
            QVERIFY(!indexed(session->mainDb()));
        }
        const auto session = Startup::start(dir.path(), {4, 0, 0});
        // The next writable start must create the index again.
        QVERIFY(indexed(session->mainDb()));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
