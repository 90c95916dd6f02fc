/*
 * Checks that the command-line program's outputs never overwrite the office's own files, never
 * report a failed write as written, and never write through a link they should not. snapshot
 * records every entry under a folder with a content hash, and each test compares snapshots around
 * one command run to prove nothing changed. makeOffice builds an office with one client through
 * `init` and SQL. SmallDisk gives a small mountable disk that can be filled; tests skip when it
 * cannot be mounted. Planting another user's link needs root, so that test skips otherwise.
 */
#include "support/CliRun.h"
#include "support/SmallDisk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every file and folder under `dir` (links not followed) with its content's
// hash, so that any change, a new folder or a journal shows.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    // Keys are paths relative to `dir`. Values are "folder", "link " plus the link's target, a
    // SHA-1 of the file's bytes, or "unreadable".
    QMap<QString, QByteArray> found;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray value = "folder";
        if (it.fileInfo().isSymLink()) {
            value = "link " + it.fileInfo().symLinkTarget().toUtf8();
        } else if (it.fileInfo().isFile()) {
            QFile f(path);
            value = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                                : QByteArray("unreadable");
        }
        found.insert(QDir(dir).relativeFilePath(path), value);
    }
    return found;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Each statement gets its own QSqlQuery on one shared "setup" connection. The connection is
// removed after its block ends, so the next call can reuse the name.
void sql(const QString &database, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
        db.setDatabaseName(database);
        QVERIFY(db.open());
        for (const QString &s : statements) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase("setup");
}

// An office with one client to print, as `init` lays it down.
void makeOffice(const QString &dir)
{
    // A failed `init` fails the test here before any SQL runs against a missing database.
    const CliRun init = CliRun::of({"init", dir});
    QVERIFY2(init.status == 0, qPrintable(init.err));
    sql(QDir(dir).filePath("Data.mdb"),
        {"INSERT INTO tbl_FamilyMaster VALUES (1, 'F')", "INSERT INTO tbl_SBMaster VALUES (1, 'S')",
         "INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'D', 'B77')",
         "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES (1, 1, 1, 'ASHA')"});
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// What quorvane-cli writes is never a file of the office, never left empty
// and called written, and never lands behind someone else's link.
class TestOutputSafety : public QObject
{
    Q_OBJECT

private slots:
    // Placeholders OFFICE and OUT are replaced in the test body with real paths; `refused` is the
    // output path as the error message must quote it.
    void anOfficeFileIsNoOutput_data()
    {
        // OFFICE is the office folder, OUT a folder beside it.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("refused"); // the output named in the refusal
        QTest::newRow("print over Data.mdb") << QStringList{"print", "OFFICE", "--pdf", "OFFICE/Data.mdb"}
                                             << "OFFICE/Data.mdb";
        QTest::newRow("report CSV over Data.mdb")
            << QStringList{"report", "OFFICE", "IssueWiseComm", "--pdf", "OUT/r.pdf", "--csv", "OFFICE/Data.mdb"}
            << "OFFICE/Data.mdb";
        QTest::newRow("report over a library")
            << QStringList{"report", "OFFICE", "IssueWiseComm", "--pdf", "OFFICE/Import V2.mdb"}
            << "OFFICE/Import V2.mdb";
        QTest::newRow("print over the journal")
            << QStringList{"print", "OFFICE", "--pdf", "OFFICE/Data.mdb-journal"} << "OFFICE/Data.mdb-journal";
        QTest::newRow("print over a settings file")
            << QStringList{"print", "OFFICE", "--pdf", "OFFICE/updateVer4.00.ini"} << "OFFICE/updateVer4.00.ini";
        QTest::newRow("report over a report file")
            << QStringList{"report", "OFFICE", "IssueWiseComm", "--pdf", "OFFICE/FormFormat1.rpt"}
            << "OFFICE/FormFormat1.rpt";
        // The path climbs out of OUT into the office folder, so the check must resolve ".." before
        // deciding; the message still quotes the path as given.
        QTest::newRow("print through ..")
            << QStringList{"print", "OFFICE", "--pdf", "OUT/../office/Data.mdb"} << "OUT/../office/Data.mdb";
        // alias.pdf is a link to the office's Data.mdb, made in the test body.
        QTest::newRow("print through a link") << QStringList{"print", "OFFICE", "--pdf", "OUT/alias.pdf"}
                                              << "OUT/alias.pdf";
        // The Backup folder is created in the test body, so this output would land inside an
        // existing office folder.
        QTest::newRow("report into the backups")
            << QStringList{"report", "OFFICE", "IssueWiseComm", "--pdf", "OUT/r.pdf", "--csv", "OFFICE/Backup/r.csv"}
            << "OFFICE/Backup/r.csv";
        QTest::newRow("calibration sheet over Data.mdb")
            << QStringList{"calibrate", "OFFICE", "--printer", "Front", "--sheet", "OFFICE/Data.mdb"}
            << "OFFICE/Data.mdb";
    }

    void anOfficeFileIsNoOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, refused);
        QTemporaryDir root;
        const QString office = root.filePath("office");
        makeOffice(office);
        QVERIFY(QDir(office).mkdir("Backup"));
        QVERIFY(QDir(root.path()).mkdir("out"));
        // The link is made before the snapshot, so the link itself is part of what must stay
        // unchanged.
        QVERIFY(QFile::link(QDir(office).filePath("Data.mdb"), root.filePath("out/alias.pdf")));
        const auto before = snapshot(root.path());

        for (QString &a : args)
            a.replace("OFFICE", office).replace("OUT", root.filePath("out"));
        refused.replace("OFFICE", office).replace("OUT", root.filePath("out"));
        const CliRun run = CliRun::of(args);
        QCOMPARE(run.status, 1);
        // Both paths appear in native form, the refused output first and the office folder second.
        QVERIFY2(run.err.contains(QStringLiteral("The file %1 belongs to the office in %2; choose another name.")
                                      .arg(native(refused), native(office))),
                 qPrintable(run.err));
        // Nothing changed: no settings file made, no output begun.
        QCOMPARE(snapshot(root.path()), before);
    }

    // A command that refuses its arguments has changed nothing: no settings
    // file made, no journal mode switched, no folder made.
    void aRefusedCommandChangesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("report of no such name")
            << QStringList{"report", "OFFICE", "NoSuchReport", "--pdf", "OUT/r.pdf", "--csv", "OUT/r.csv"};
        QTest::newRow("report of an issue not listed")
            << QStringList{"report", "OFFICE", "IssueWiseComm", "--pdf", "OUT/r.pdf", "--issues", "NONE"};
        QTest::newRow("print of no such client")
            << QStringList{"print", "OFFICE", "--pdf", "OUT/f.pdf", "--clients", "77"};
        QTest::newRow("print on no paper") << QStringList{"print", "OFFICE", "--pdf", "OUT/f.pdf", "--paper", "A9"};
        // "offcie" is a folder that does not exist, so backup must refuse without creating it.
        QTest::newRow("backup of a mistyped folder") << QStringList{"backup", "OUT/offcie"};
    }

    void aRefusedCommandChangesNothing()
    {
        QFETCH(QStringList, args);
        QTemporaryDir root;
        const QString office = root.filePath("office");
        makeOffice(office);
        QVERIFY(QDir(root.path()).mkdir("out"));
        const auto before = snapshot(root.path());
        for (QString &a : args)
            a.replace("OFFICE", office).replace("OUT", root.filePath("out"));
        const CliRun run = CliRun::of(args);
        // Refused by the program itself, not ended by a crash.
        QVERIFY2(run.ending == CliRun::Ending::Exited && run.status != 0, qPrintable(run.endingText() + run.out));
        // The refusal must also say why, on stderr.
        QVERIFY(!run.err.isEmpty());
        QCOMPARE(snapshot(root.path()), before);
    }

    // A full disk: the command fails, names the disk, and leaves the earlier
    // file as it was or no file at all.
    void aFullDiskIsNeverCalledWritten_data()
    {
        QTest::addColumn<QString>("output"); // csv or pdf
        QTest::addColumn<bool>("earlier");
        QTest::newRow("new CSV") << "csv" << false;
        QTest::newRow("CSV over an earlier one") << "csv" << true;
        QTest::newRow("new PDF") << "pdf" << false;
        QTest::newRow("PDF over an earlier one") << "pdf" << true;
    }

    void aFullDiskIsNeverCalledWritten()
    {
        QFETCH(QString, output);
        QFETCH(bool, earlier);
        // SmallDisk's mounting and filling are its own; when it cannot mount, the test skips with
        // the reason it gives.
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        QTemporaryDir office;
        makeOffice(office.path());
        const QString target = disk.filePath("out." + output);
        if (earlier) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        // For a CSV run the PDF goes to the office folder, so only the CSV is aimed at the full
        // disk.
        const QString pdf = output == "pdf" ? target : office.filePath("r.pdf");
        QStringList args{"report", office.path(), "PrintRecord", "--pdf", pdf};
        if (output == "csv")
            args << "--csv" << target;
        // The earlier file is written before the disk is filled, and the snapshot is taken after,
        // so any leftover partial or temporary file would show as a difference.
        QVERIFY(disk.fill());
        const auto onDisk = snapshot(disk.path());

        const CliRun run = CliRun::of(args);
        QCOMPARE(run.status, 1);
        // The same message is expected whether or not an earlier file existed.
        QVERIFY2(run.err.contains(QStringLiteral("The disk holding %1 is full: %2 was not written; the earlier file "
                                                 "is kept.")
                                      .arg(native(disk.path()), native(target))),
                 qPrintable(run.err));
        QVERIFY2(!run.out.contains("written"), qPrintable(run.out));
        QCOMPARE(snapshot(disk.path()), onDisk);
        // The target keeps its "earlier" bytes, or stays missing (contentOf's marker) when there
        // was none.
        QCOMPARE(contentOf(target), earlier ? QByteArray("earlier") : QByteArray("<missing>"));
    }

    // What /dev/full showed: a device took no bytes and was called written.
    // A pipe of the test's own stands for it, so no real device is at risk.
    void printToADeviceIsRefused()
    {
        QTemporaryDir office;
        makeOffice(office.path());
        const QString pipe = office.filePath("device");
        // A plain open of a FIFO for writing waits for a reader that never comes, so the command
        // has to refuse it from its file type.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const CliRun run = CliRun::of({"print", office.path(), "--pdf", pipe});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(native(pipe) + " is not a regular file"), qPrintable(run.err));
        QVERIFY(!run.out.contains("written"));
        // The pipe is still a pipe: it was not replaced by a regular file.
        QVERIFY(!QFileInfo(pipe).isFile());
    }

    void initOnAFullDiskIsNotReady()
    {
        SmallDisk disk(1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        QVERIFY(disk.fill());
        const CliRun run = CliRun::of({"init", disk.filePath("office")});
        QVERIFY2(run.ending == CliRun::Ending::Exited && run.status != 0, qPrintable(run.endingText()));
        // Output may mention "ready" only in the form "not ready".
        QVERIFY2(!run.out.contains("ready") || run.out.contains("not ready"), qPrintable(run.out));
        // Whatever `init` managed to create in the office folder, hidden files included, must not
        // be left empty; if the folder was never made, there is nothing to check.
        QDirIterator it(disk.filePath("office"), QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            QVERIFY2(it.fileInfo().size() > 0, qPrintable(it.fileName()));
        }
    }

    // A link planted in a shared folder by another user: its target (a file
    // of ours) is never written through it.
    void aPlantedLinkIsNotFollowed_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("PDF") << "pdf";
        QTest::newRow("CSV") << "csv";
    }

    void aPlantedLinkIsNotFollowed()
    {
        QFETCH(QString, output);
        if (::geteuid() != 0)
            QSKIP("a link of another user can only be planted by root");
        QTemporaryDir shared;
        // Mode 01777 makes the folder writable by everyone, with the sticky bit set, as a shared
        // folder like /tmp is.
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        QTemporaryDir office;
        makeOffice(office.path());
        const QString victim = office.filePath("precious.txt");
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the user's own");
        }
        const QString planted = shared.filePath("report." + output);
        QVERIFY(QFile::link(victim, planted));
        // lchown changes the owner of the link itself, not of its target, to a user and group
        // other than root, the test's own.
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);

        QStringList args{"report", office.path(), "PrintRecord", "--pdf"};
        args << (output == "pdf" ? planted : office.filePath("r.pdf"));
        if (output == "csv")
            args << "--csv" << planted;
        const CliRun run = CliRun::of(args);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("The file %1 is a link owned by another user; choose another name.")
                                      .arg(native(planted))),
                 qPrintable(run.err));
        QCOMPARE(contentOf(victim), QByteArray("the user's own"));
        // The link is left in place, neither removed nor replaced.
        QVERIFY(QFileInfo(planted).isSymLink());
        QVERIFY(!QFile::exists(office.filePath("r.pdf")));
    }
};

QTEST_GUILESS_MAIN(TestOutputSafety)
#include "tst_outputsafety.moc"
