/*
 * Qt Test suite for WholeFile, which writes a file as a whole. A caller either uses open(),
 * write() and commit(), or the static save(). save() and refusal() return an empty string on
 * success and a user-facing message otherwise, while failure() gives the reason as an enum.
 * Options choose the kind of target, whether an existing file may be replaced, and the mode.
 * protectOffice() and protectFile() register paths that later writes refuse. The helpers write
 * fixtures directly, read results back, and list a folder so a left-over temporary file would
 * show.
 */
#include "core/common/WholeFile.h"
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes the bytes directly through QFile, bypassing WholeFile, and truncates any earlier content.
// The tests use it to lay down earlier files and to simulate another writer.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    // An unreadable or absent file reads as "<missing>", so a comparison can tell "no file" apart
    // from "empty file".
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// What a folder holds, so a left-over temporary file shows.
QStringList namesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString native(const QString &path)
{
    // The expected messages name paths with native separators.
    return QDir::toNativeSeparators(path);
}

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    // The second save replaces the first content with a longer one, and the mode set in between
    // must survive the replacement.
    void writesAndReplacesWholeKeepingTheMode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.csv");
        QCOMPARE(WholeFile::save(path, "first"), QString());
        QCOMPARE(contentOf(path), QByteArray("first"));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(WholeFile::save(path, "second, longer"), QString());
        QCOMPARE(contentOf(path), QByteArray("second, longer"));
        // The 0x0FFF mask keeps Qt's User, Group and Other flags and drops the Owner duplicates,
        // so 0640 reads as ReadUser | WriteUser | ReadGroup.
        QCOMPARE(QFile::permissions(path) & 0x0FFF, QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
        // Only the target is left in the folder, so no temporary file was left behind.
        QCOMPARE(namesIn(dir.path()), QStringList{"out.csv"});

        const QString privatePath = dir.filePath("private.ini");
        // Mode::Private must give a new file read and write for its user only, 0600.
        QCOMPARE(WholeFile::save(privatePath, "x", {WholeFile::Target::OfficeOwn, WholeFile::Existing::Replace,
                                                    WholeFile::Mode::Private}),
                 QString());
        QCOMPARE(QFile::permissions(privatePath) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
    }

    void keepsAnExistingFileWhenAsked()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Remark.ini");
        put(path, "mine");
        // With Existing::Keep, a target that is already there makes open() fail with Exists, and
        // its content is left alone.
        const WholeFile::Options keep{WholeFile::Target::OfficeOwn, WholeFile::Existing::Keep};
        WholeFile file(path, keep);
        QVERIFY(!file.open(QIODevice::WriteOnly));
        QCOMPARE(file.failure(), WholeFile::Failure::Exists);
        QCOMPARE(contentOf(path), QByteArray("mine"));

        // A file that appears while the new one is written is kept as well.
        const QString late = dir.filePath("late.rpt");
        // The target does not exist at open(), so open() succeeds. put() then creates it before
        // commit(), and commit() must refuse instead of overwriting. The folder listing shows no
        // temporary file remains.
        WholeFile racing(late, keep);
        QVERIFY(racing.open(QIODevice::WriteOnly));
        QCOMPARE(racing.write("new"), 3);
        put(late, "theirs");
        QVERIFY(!racing.commit());
        QCOMPARE(racing.failure(), WholeFile::Failure::Exists);
        QCOMPARE(contentOf(late), QByteArray("theirs"));
        QCOMPARE(namesIn(dir.path()), (QStringList{"Remark.ini", "late.rpt"}));
    }

    void aFileNotCommittedLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.pdf");
        put(path, "earlier");
        {
            // This object goes out of scope without commit(), so the 600 KiB it wrote must never
            // reach the earlier file.
            WholeFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(QByteArray(600 * 1024, 'p')), 600 * 1024);
        }
        {
            WholeFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("abandoned");
            // After cancel(), commit() returns false and the earlier content stays.
            file.cancel();
            QVERIFY(!file.commit());
        }
        QCOMPARE(contentOf(path), QByteArray("earlier"));
        QCOMPARE(namesIn(dir.path()), QStringList{"report.pdf"});
    }

    void officeFilesAreNoOutput_data()
    {
        QTest::addColumn<QString>("target"); // relative to the root; OFFICE is the office
        QTest::addColumn<bool>("refused");
        // Several of these names are never created in setup, so they are refused by name alone,
        // whether the file exists or not.
        QTest::newRow("database") << "OFFICE/Data.mdb" << true;
        QTest::newRow("library") << "OFFICE/Import V2.mdb" << true;
        QTest::newRow("write-ahead log") << "OFFICE/Data.mdb-wal" << true;
        QTest::newRow("shared memory") << "OFFICE/Import.mdb-shm" << true;
        QTest::newRow("journal") << "OFFICE/Data.mdb-journal" << true;
        QTest::newRow("settings") << "OFFICE/Config.ini" << true;
        QTest::newRow("report file") << "OFFICE/FormFormat1.rpt" << true;
        QTest::newRow("kept Access file") << "OFFICE/Data.jet" << true;
        // Name matching ignores case.
        QTest::newRow("other case") << "OFFICE/DATA.MDB" << true;
        QTest::newRow("backup") << "OFFICE/Backup/Data-20260101.mdb" << true;
        QTest::newRow("any file in Backup") << "OFFICE/Backup/notes.pdf" << true;
        // The path is resolved through "..", and through linked folders and links, before it is
        // checked.
        QTest::newRow("through ..") << "OFFICE/sub/../Data.mdb" << true;
        QTest::newRow("through a linked folder") << "alias/Data.mdb" << true;
        QTest::newRow("through the user's link") << "mylink.pdf" << true;
        // protectFile() also covers the journal beside the protected file.
        QTest::newRow("library kept elsewhere") << "elsewhere/Import.mdb" << true;
        QTest::newRow("its journal") << "elsewhere/Import.mdb-journal" << true;
        QTest::newRow("PDF in the office") << "OFFICE/forms.pdf" << false;
        QTest::newRow("CSV in the office") << "OFFICE/rows.csv" << false;
        QTest::newRow("database elsewhere") << "elsewhere/Data.mdb" << false;
        // Protection covers files directly in the office and anything in Backup, not other
        // sub-folders.
        QTest::newRow("file in a sub-folder") << "OFFICE/sub/Data.mdb" << false;
    }

    void officeFilesAreNoOutput()
    {
        QFETCH(QString, target);
        QFETCH(bool, refused);
        QTemporaryDir root;
        QDir(root.path()).mkpath("office/sub");
        QDir(root.path()).mkpath("office/Backup");
        QDir(root.path()).mkpath("elsewhere");
        const QString office = root.filePath("office");
        // alias is a link to the office folder, and mylink.pdf is a link to the office database.
        QVERIFY(QFile::link(office, root.filePath("alias")));
        QVERIFY(QFile::link(root.filePath("office/Data.mdb"), root.filePath("mylink.pdf")));
        // Only some of the office files exist; the remaining rows check refusal by name.
        for (const char *name : {"Data.mdb", "Data.mdb-wal", "Config.ini", "Backup/Data-20260101.mdb"})
            put(QDir(office).filePath(name), "office data");
        WholeFile::protectOffice(office);
        WholeFile::protectFile(root.filePath("elsewhere/Import.mdb"));

        // The rows write OFFICE, which is replaced here by the real folder name "office".
        const QString path = QDir(root.path()).filePath(QString(target).replace("OFFICE", "office"));
        const QByteArray before = contentOf(path);
        const QString why = WholeFile::save(path, "a report");
        if (!refused) {
            QCOMPARE(why, QString());
            QCOMPARE(contentOf(path), QByteArray("a report"));
            return;
        }
        // The message names the folder the protected file belongs to. For the rows under
        // elsewhere, that is the elsewhere folder, not the office.
        const QString officeShown = target.startsWith("elsewhere") ? root.filePath("elsewhere") : office;
        QCOMPARE(why, QStringLiteral("The file %1 belongs to the office in %2; choose another name.")
                          .arg(native(path), native(officeShown)));
        // refusal() gives the same message as save() without writing anything.
        QCOMPARE(WholeFile::refusal(path), why);
        QCOMPARE(contentOf(path), before);
        // The office writes its own files through the same helper, and its
        // backups into the Backup folder only.
        QCOMPARE(WholeFile::refusal(path, WholeFile::Target::OfficeOwn), QString());
        QCOMPARE(WholeFile::refusal(path, WholeFile::Target::OfficeBackup).isEmpty(),
                 target.startsWith("OFFICE/Backup/"));
    }

    void aBackupFolderLinkedIntoTheOfficeTakesNoCopy()
    {
        QTemporaryDir root;
        const QString office = root.filePath("office");
        QVERIFY(QDir(root.path()).mkdir("office"));
        // Backup is a link back to the office itself, so a "backup" copy would land among the
        // office's own files.
        QVERIFY(QFile::link(office, QDir(office).filePath("Backup")));
        WholeFile::protectOffice(office);
        const QString copy = QDir(office).filePath("Backup/Data-2026-12-15.mdb");
        QCOMPARE(WholeFile::refusal(copy, WholeFile::Target::OfficeBackup),
                 QStringLiteral("The file %1 belongs to the office in %2; choose another name.")
                     .arg(native(copy), native(office)));
    }

    void theProgramIsNoOutput()
    {
        // The running program and any file in its folder are refused. Only the start of the
        // message is checked, so the folder it names is left open.
        const QString program = QCoreApplication::applicationFilePath();
        const QString why = WholeFile::refusal(program);
        QVERIFY2(why.startsWith(QStringLiteral("The file %1 belongs to the office in ").arg(native(program))),
                 qPrintable(why));
        QVERIFY(!WholeFile::refusal(QDir(QCoreApplication::applicationDirPath()).filePath("Any.rpt")).isEmpty());
    }

    void onlyRegularFilesInExistingFolders_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<WholeFile::Failure>("failure");
        // A pipe stands for any device: a test never risks a real one.
        QTest::newRow("pipe") << "DIR/pipe" << WholeFile::Failure::NotRegularFile;
        // A folder is refused as not a regular file, with or without a trailing slash.
        QTest::newRow("folder") << "DIR" << WholeFile::Failure::NotRegularFile;
        QTest::newRow("folder with slash") << "DIR/" << WholeFile::Failure::NotRegularFile;
        QTest::newRow("missing folder") << "DIR/missing/out.pdf" << WholeFile::Failure::NoFolder;
        // The link's target lies in gone/, which is never created, so the target's folder is
        // missing.
        QTest::newRow("link to a missing folder") << "DIR/dangling.pdf" << WholeFile::Failure::NoFolder;
    }

    void onlyRegularFilesInExistingFolders()
    {
        QFETCH(QString, target);
        QFETCH(WholeFile::Failure, failure);
        QTemporaryDir dir;
        QVERIFY(QFile::link(dir.filePath("gone/x.pdf"), dir.filePath("dangling.pdf")));
        // Creates a named pipe with mode 0600 as the non-regular file.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
        const QString path = QString(target).replace("DIR", dir.path());
        WholeFile file(path);
        QVERIFY(!file.open(QIODevice::WriteOnly));
        QCOMPARE(file.failure(), failure);
        QVERIFY(!file.errorString().isEmpty());
        // refusal() must give, without opening anything, the message that open() set.
        QCOMPARE(WholeFile::refusal(path), file.errorString());
        // No file was created beside the fixtures, and the pipe is still a pipe.
        QCOMPARE(namesIn(dir.path()), (QStringList{"dangling.pdf", "pipe"}));
        QVERIFY(!QFileInfo(dir.filePath("pipe")).isFile());
    }

    void aLinkIsFollowedOnlyWhenItIsTheUsers()
    {
        // A shared folder like /tmp: sticky, writable by all.
        QTemporaryDir shared;
        // Qt's permission flags have no sticky bit, so chmod follows with 01777 to set it.
        QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777));
        ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
        QTemporaryDir home;
        const QString victim = home.filePath("precious.txt");
        put(victim, "the user's own");

        // A link the user owns is followed: save() writes through to the target, and the link is
        // left a link.
        const QString mine = shared.filePath("mine.csv");
        QVERIFY(QFile::link(victim, mine));
        QCOMPARE(WholeFile::save(mine, "rows"), QString());
        QCOMPARE(contentOf(victim), QByteArray("rows"));
        QVERIFY(QFileInfo(mine).isSymLink());
        put(victim, "the user's own");

        // lchown to another owner needs root, so the foreign-link half runs only then.
        if (::geteuid() != 0)
            QSKIP("a link of another user can only be planted by root");
        const QString planted = shared.filePath("report.pdf");
        QVERIFY(QFile::link(victim, planted));
        // Hands the link to another user and group, so it stands for one planted by someone else.
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        // UserChosen and OfficeOwn targets both refuse a foreign link with ForeignLink.
        for (const WholeFile::Target target : {WholeFile::Target::UserChosen, WholeFile::Target::OfficeOwn}) {
            WholeFile file(planted, {target});
            QVERIFY(!file.open(QIODevice::WriteOnly));
            QCOMPARE(file.failure(), WholeFile::Failure::ForeignLink);
            QCOMPARE(file.errorString(),
                     QStringLiteral("The file %1 is a link owned by another user; choose another name.")
                         .arg(native(planted)));
        }
        QCOMPARE(contentOf(victim), QByteArray("the user's own"));
        QVERIFY(QFileInfo(planted).isSymLink());
    }

    void aFullDiskKeepsTheEarlierFile_data()
    {
        // Each row says whether an earlier file exists and how many bytes are written: 10 or 200
        // bytes, or 1 MiB.
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("bytes");
        QTest::newRow("replacing, small") << true << 200;
        QTest::newRow("replacing, large") << true << 1024 * 1024;
        QTest::newRow("new, small") << false << 10;
        QTest::newRow("new, large") << false << 1024 * 1024;
    }

    void aFullDiskKeepsTheEarlierFile()
    {
        QFETCH(bool, earlier);
        QFETCH(int, bytes);
        SmallDisk disk;
        // Without a mounted small disk the test skips and reports why.
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        const QString path = disk.filePath("Config.ini");
        if (earlier)
            put(path, "[Firm]\r\nName=A FIRM\r\n");
        // fill() leaves no room, and the listing taken afterwards is the baseline the end of the
        // test compares against.
        QVERIFY(disk.fill());
        const QStringList names = namesIn(disk.path());

        const QString full = QStringLiteral("The disk holding %1 is full: %2 was not written; the earlier file is kept.")
                                 .arg(native(disk.path()), native(path));
        // Even a 10-byte save must fail with the disk-full message that names the disk's folder
        // and the target.
        QCOMPARE(WholeFile::save(path, QByteArray(bytes, 'n'), {WholeFile::Target::OfficeOwn}), full);
        // Streamed, as a PDF is written: the failure shows at the latest in commit().
        WholeFile file(path, {WholeFile::Target::OfficeOwn});
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes in 100-byte pieces and ignores each result, so a full disk is only required to
        // show in commit().
        for (int i = 0; i < bytes; i += 100)
            file.write(QByteArray(100, 's'));
        QVERIFY(!file.commit());
        QCOMPARE(file.failure(), WholeFile::Failure::DiskFull);
        QCOMPARE(file.errorString(), full);

        // The earlier file keeps its content or, if there was none, is still missing, and no new
        // entry appears.
        QCOMPARE(contentOf(path), earlier ? QByteArray("[Firm]\r\nName=A FIRM\r\n") : QByteArray("<missing>"));
        QCOMPARE(namesIn(disk.path()), names);
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
