/*
 * Runs the command-line program against offices whose Data.mdb was left mid-transaction by a
 * killed writer or damaged on disk, and checks each outcome. makeOffice builds a multi-page
 * database through `init` and direct SQL, then either killWriterMidway leaves a hot rollback
 * journal beside it or damage rewrites part of the file. The tests snapshot the file bytes first,
 * so they can prove a refusing command wrote nothing. Writing commands must roll the interrupted
 * write back, while `print` and damaged offices must refuse with status 1 and a message naming the
 * problem.
 */
#include "support/CliRun.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns "<missing>" rather than an empty array when the file cannot be opened, so a vanished
// file never compares equal to an empty one.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// An office whose Data.mdb spans many pages, with one client to print.
void makeOffice(const QString &dir)
{
    // The office layout and its tables come from `init` itself; the SQL below only adds rows to
    // them.
    const CliRun init = CliRun::of({"init", dir});
    QVERIFY2(init.status == 0, qPrintable(init.err));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
        db.setDatabaseName(QDir(dir).filePath("Data.mdb"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Forces a rollback journal (Data.mdb-journal) rather than a WAL, so that killWriterMidway
        // leaves a journal file to find.
        QVERIFY(q.exec("PRAGMA journal_mode=DELETE"));
        QVERIFY(db.transaction());
        for (const char *s : {"INSERT INTO tbl_SBMaster VALUES (1, 'S')",
                              "INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'D', 'B77')",
                              "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES (1, 1, 1, 'ASHA')"})
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
        QVERIFY(q.prepare("INSERT INTO tbl_FamilyMaster VALUES (?, ?)"));
        for (int i = 1; i <= 3000; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("FAMILY %1 ").arg(i).repeated(4));
            QVERIFY(q.exec());
        }
        QVERIFY(db.commit());
    }
    // Runs after `db` has left its scope, since Qt removes a connection only when no QSqlDatabase
    // still refers to it.
    QSqlDatabase::removeDatabase("setup");
}

// A writer killed in the middle of a transaction: its rollback journal
// stays beside the database, hot.
void killWriterMidway(const QString &database)
{
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child uses the SQLite C API directly and leaves through _exit without closing or
    // committing. The open transaction's journal therefore stays on disk as a crash would leave
    // it.
    if (child == 0) {
        sqlite3 *db = nullptr;
        if (sqlite3_open(QFile::encodeName(database).constData(), &db) != SQLITE_OK)
            ::_exit(2);
        // A tiny cache spills changed pages into the file before the end.
        const int rc = sqlite3_exec(db,
                                    "PRAGMA journal_mode=DELETE; PRAGMA cache_size=2; BEGIN;"
                                    "UPDATE tbl_FamilyMaster SET FName = FName || FName;",
                                    nullptr, nullptr, nullptr);
        ::_exit(rc == SQLITE_OK ? 0 : 3);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // An exit status of 0 means the UPDATE ran, so the file really holds uncommitted pages.
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFileInfo(database + "-journal").size() > 0);
}

// Ways a copy, a disk or a kill damage a database file; each keeps
// SQLite's header, so only reading the file finds it.
void damage(const QString &path, const QString &how)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // Every edit below lands within the first 24 pages or the last one, so a file over 40 pages of
    // 4096 bytes keeps them apart from the end of the file.
    QVERIFY(size > 40 * 4096);
    if (how == "cut in half") {
        QVERIFY(f.resize(size / 2));
    } else if (how == "cut by a page") {
        QVERIFY(f.resize(size - 4096));
    } else if (how == "header only") {
        // Keeps only SQLite's 100-byte header, so the file still starts like a valid database.
        QVERIFY(f.resize(100));
    } else if (how == "zeroed pages") {
        f.seek(20 * 4096);
        f.write(QByteArray(4 * 4096, '\0'));
    } else if (how == "noise in pages") {
        f.seek(10 * 4096);
        f.write(QByteArray(3 * 4096, '\x5A'));
    } else if (how == "noise in the catalogue") {
        f.seek(100);
        // Overwrites the rest of page 1 after the header, where SQLite keeps its schema table.
        f.write(QByteArray(4096 - 100, '\x5A'));
    } else if (how == "last page noise") {
        f.seek(size - 4096);
        f.write(QByteArray(4096, '\xA5'));
    } else if (how == "page size wrong") {
        f.seek(16);
        f.write(QByteArray("\x02\x00", 2)); // 512-byte pages
    } else if (how == "page count too big") {
        // Offset 28 of the header holds the database's page count; this sets it far past the
        // file's real size and also spoils page 20.
        f.seek(28);
        f.write(QByteArray("\x00\x10\x00\x00", 4));
        f.seek(20 * 4096);
        f.write(QByteArray(4096, '\x33'));
    }
}

} // namespace

// An office left damaged or half-written is named as such, never read or
// called ready.
class TestDamagedOffice : public QObject
{
    Q_OBJECT

private slots:
    void anInterruptedWriteIsNamedAndFinished_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("finishes");
        // `finishes` is true for commands that may write and so must roll the journal back and
        // exit 0; `print` must refuse instead.
        QTest::newRow("check") << "check" << true;
        QTest::newRow("backup") << "backup" << true;
        QTest::newRow("init") << "init" << true;
        QTest::newRow("print") << "print" << false;
    }

    void anInterruptedWriteIsNamedAndFinished()
    {
        QFETCH(QString, command);
        QFETCH(bool, finishes);
        QTemporaryDir dir;
        makeOffice(dir.path());
        const QString data = dir.filePath("Data.mdb");
        killWriterMidway(data);
        const QByteArray before = contentOf(data);
        QStringList args{command, dir.path()};
        if (command == "print")
            args << "--pdf" << dir.filePath("forms.pdf");
        const CliRun run = CliRun::of(args);
        const QString interrupted = "The last write to Data.mdb was interrupted; start the program or run any "
                                    "writing command once to finish it.";
        // Neither outcome may offer a read-only fallback: the office is either finished or
        // refused.
        QVERIFY2(!run.out.contains("read-only") && !run.err.contains("read-only"), qPrintable(run.out + run.err));
        if (finishes) {
            QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
            QVERIFY(!QFile::exists(data + "-journal"));
            // What the killed writer began is undone.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "look");
            db.setDatabaseName(data);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Any row over 60 characters was doubled by the killed writer (see makeOffice); zero
            // such rows means the rollback undid its UPDATE.
            QVERIFY(q.exec("SELECT count(*) FROM tbl_FamilyMaster WHERE length(FName) > 60"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        } else {
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(interrupted), qPrintable(run.err));
            QVERIFY(QFileInfo(data + "-journal").size() > 0);
            // The refusing `print` leaves both the journal and the database byte-for-byte as it
            // found them.
            QVERIFY(contentOf(data) == before);
            QVERIFY(!QFile::exists(dir.filePath("forms.pdf")));
        }
        // The "look" connection exists only on the finishing branch; the database itself has
        // already closed with the end of that block.
        QSqlDatabase::removeDatabase("look");
    }

    void aDamagedDatabaseIsNeitherReadyNorPrinted_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how : {"cut in half", "cut by a page", "header only", "zeroed pages", "noise in pages",
                                "noise in the catalogue", "last page noise", "page size wrong",
                                "page count too big"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }

    void aDamagedDatabaseIsNeitherReadyNorPrinted()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        makeOffice(dir.path());
        const QString data = dir.filePath("Data.mdb");
        damage(data, how);
        const QByteArray damaged = contentOf(data);

        const CliRun init = CliRun::of({"init", dir.path()});
        QCOMPARE(init.status, 1);
        // `init` over a damaged database must not report the office ready, for every kind of
        // damage.
        QVERIFY2(init.err.contains("unusable Data.mdb: ") && init.err.contains("is not ready"),
                 qPrintable(init.out + init.err));

        const QString pdf = dir.filePath("forms.pdf");
        const CliRun print = CliRun::of({"print", dir.path(), "--pdf", pdf});
        QCOMPARE(print.status, 1);
        // The error names the database by its native path.
        QVERIFY2(print.err.contains(QDir::toNativeSeparators(data)), qPrintable(print.err));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(contentOf(data) == damaged);
    }
};

QTEST_GUILESS_MAIN(TestDamagedOffice)
#include "tst_damagedoffice.moc"
