/*
 * Runs the command-line program as a child process through CliRun and checks its commands from
 * outside. The init cases use fresh temporary folders and compare snapshots of hash and
 * modification time. These show that files are left alone, that damaged files are named without
 * being rewritten, and that a kill at any point leaves nothing a later init accepts. The remaining
 * cases check backup naming, damage reporting by check, error output without a desktop session,
 * the help texts, and exit status 2 or 1 for bad input.
 */
#include "support/CliRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <algorithm>

namespace {

// Name → content hash and modification time of every file in `dir`.
QMap<QString, QString> snapshot(const QString &dir)
{
    // The hash catches changed content and the time catches a rewrite with the same bytes, so
    // equal snapshots mean no file was touched.
    QMap<QString, QString> files;
    for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        files.insert(info.fileName(),
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex() + ' ' +
                         QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initLaysDownAnOfficeOnceAndNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString office = dir.filePath("office");
        const CliRun first = CliRun::of({"init", office});
        CLI_ENDS(first, 0);
        const auto made = snapshot(office);
        // These are the files a fresh init must lay down, and each missing one is named in the
        // failure.
        for (const char *name :
             {"Data.mdb", "Import.mdb", "Import V2.mdb", "updateVer4.00.ini", "FormFormat1.rpt", "Map.rpt"})
            QVERIFY2(made.contains(name), name);

        // The pause makes any rewrite by the second init carry a later modification time than the
        // snapshot.
        QTest::qWait(20);
        const CliRun second = CliRun::of({"init", office});
        CLI_ENDS_WITH(second, 0, "kept");
        // Equal hashes and times show that the second init, which reports the files kept, touched
        // none of them.
        QCOMPARE(snapshot(office), made);
    }

    // A file left empty or damaged (by a kill, a full disk, a bad copy) is
    // named with what to do, and the office is not called ready.
    void initNamesFilesThatCannotServe_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("why");
        // Each row damages one file after a sound init: left empty, cut short mid-JSON, or holding
        // text where a database belongs. The last column is the reason expected in the output.
        QTest::newRow("empty layout") << "FormFormat1.rpt" << QByteArray() << "the file is empty";
        QTest::newRow("cut layout") << "Map.rpt" << QByteArray("{\"version\": 1, \"sec") << "not valid JSON";
        QTest::newRow("empty marker") << "updateVer4.00.ini" << QByteArray() << "the file is empty";
        QTest::newRow("empty database") << "Data.mdb" << QByteArray() << "the file is empty";
        QTest::newRow("text as library") << "Import.mdb" << QByteArray("hello") << "not a database";
    }

    void initNamesFilesThatCannotServe()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QTemporaryDir dir;
        // A sound init first, so only the one damaged file differs from a good office.
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        const CliRun run = CliRun::of({"init", dir.path()});
        // The output must name the file with its reason, and end by calling the office not ready.
        CLI_ENDS_WITH(run, 1, "unusable " + file + ": ");
        CLI_ENDS_WITH(run, 1, why);
        CLI_ENDS_WITH(run, 1, "is not ready");
        QVERIFY(!run.out.contains("is ready"));
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The damaged file keeps its damaged bytes, so init neither replaced nor repaired it.
        QCOMPARE(f.readAll(), content);
    }

    // Killed at any moment, init leaves nothing that a later init would
    // take for a sound file. The kills are aimed by what init has laid down
    // so far (one more file each time), not by the clock, and the files found
    // at each kill prove that some kills landed while files were being written.
    void aKilledInitNeverLeavesAFileCalledReady()
    {
        // A complete init first shows how many files, hidden ones included, a finished office
        // holds.
        QTemporaryDir full;
        CLI_ENDS(CliRun::of({"init", full.path()}), 0);
        const QStringList whole = QDir(full.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(whole.size() > 3);

        int midWrite = 0; // kills that found the office partly laid down
        // Aim k waits until k files are in the folder, so each run is killed one file further
        // along; aim 0 kills right after the start.
        for (qsizetype aim = 0; aim < whole.size(); ++aim) {
            QTemporaryDir dir;
            QProcess p;
            p.start(CliRun::program(), {"init", dir.path()});
            QVERIFY(p.waitForStarted());
            // The wait also ends if init finishes or a minute passes, so a fast init or a hang
            // cannot stall the loop.
            QDeadlineTimer bound(60000);
            while (p.state() == QProcess::Running && !bound.hasExpired() &&
                   QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() < aim)
                QThread::yieldCurrentThread();
            p.kill();
            p.waitForFinished();
            const QStringList atKill = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            // CrashExit means the kill ended init. A normal exit means init finished first and the
            // kill found nothing to stop.
            const bool killed = p.exitStatus() == QProcess::CrashExit;
            // Something written, not all of it, or a file still under its
            // passing name.
            const bool partial = !atKill.isEmpty() &&
                                 (atKill.size() < whole.size() ||
                                  std::any_of(atKill.cbegin(), atKill.cend(),
                                              [&](const QString &name) { return !whole.contains(name); }));
            if (killed && partial)
                ++midWrite;

            // The next init on the killed folder must end normally with status 0 and leave no
            // empty layout, marker or database file.
            const CliRun again = CliRun::of({"init", dir.path()});
            const QString when = QStringLiteral("after a kill with %1 in the folder").arg(atKill.join(", "));
            QVERIFY2(again.ending == CliRun::Ending::Exited && again.status == 0,
                     qPrintable(when + ": " + again.endingText() + ": " + again.err));
            for (const QFileInfo &info : QDir(dir.path()).entryInfoList({"*.rpt", "*.ini", "*.mdb"}, QDir::Files))
                QVERIFY2(info.size() > 0, qPrintable(when + ": " + info.fileName()));
        }
        // At least one kill must have landed mid-write, or the loop has proved nothing about
        // partly written files.
        QVERIFY2(midWrite > 0, qPrintable(QStringLiteral("only %1 of %2 kills landed while init was writing")
                                              .arg(midWrite)
                                              .arg(whole.size())));
    }

    void backupAndCheck()
    {
        QTemporaryDir dir;
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        const CliRun backup = CliRun::of({"backup", dir.path()});
        // The backup is named for today's date in a Backup subfolder, and the output gives its
        // path with native separators.
        const QString copy = dir.filePath("Backup/Data-" + QDate::currentDate().toString("yyyy-MM-dd") + ".mdb");
        CLI_ENDS_WITH(backup, 0, QDir::toNativeSeparators(copy));
        QVERIFY(QFileInfo(copy).size() > 0);

        const CliRun sound = CliRun::of({"check", dir.path()});
        CLI_ENDS(sound, 0);
        // A sound office gets three ': ok' verdicts.
        QCOMPARE(sound.out.count(": ok\n"), 3);

        // A damaged Data.mdb is named, with the copy to restore; the others
        // still get their own verdict.
        {
            QFile data(dir.filePath("Data.mdb"));
            QVERIFY(data.open(QIODevice::ReadWrite));
            // Writes 12288 copies of one byte from offset 8192, which spans three 4096-byte
            // blocks.
            data.seek(2 * 4096);
            data.write(QByteArray(3 * 4096, '\x5A'));
        }
        const CliRun damaged = CliRun::of({"check", dir.path()});
        CLI_ENDS(damaged, 1);
        // The damaged file is named by its full path, and the message includes the backup copy to
        // restore.
        QVERIFY2(damaged.out.contains(QDir::toNativeSeparators(dir.filePath("Data.mdb")) + ": The database file"),
                 qPrintable(damaged.out));
        QVERIFY2(damaged.out.contains("is damaged") && damaged.out.contains(QDir::toNativeSeparators(copy)),
                 qPrintable(damaged.out));
        // The two undamaged files still report ok.
        QCOMPARE(damaged.out.count(": ok\n"), 2);
    }

    // A command run without a desktop session (no XDG_RUNTIME_DIR, as under
    // cron or ssh) writes to its error output only what it has to say.
    void errorOutputHoldsOnlyTheCommandsOwnWords()
    {
        QTemporaryDir dir;
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removes XDG_RUNTIME_DIR from the child's environment only, leaving the test's own
        // untouched.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));

        const CliRun sheet = CliRun::of(
            {"calibrate", dir.path(), "--printer", "PDF", "--sheet", dir.filePath("sheet.pdf")}, environment);
        CLI_ENDS(sheet, 0);
        // A successful run must write nothing at all to error output.
        QCOMPARE(sheet.err, QString());

        const CliRun report =
            CliRun::of({"report", dir.path(), "NoSuchReport", "--pdf", dir.filePath("r.pdf")}, environment);
        CLI_ENDS(report, 1);
        // A failing run's error output starts with the program and command name and holds nothing
        // before them.
        QVERIFY2(report.err.startsWith(QLatin1String("quorvane-cli report: ")), qPrintable(report.err));
    }

    // `help COMMAND` shows every option the command accepts and an example
    // of its use; an option missing here is one a clerk never learns of.
    void helpShowsACommandsOptions_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("options");
        // Commands with no options must show no options: heading at all.
        QTest::newRow("init") << "init" << QStringList{};
        QTest::newRow("words") << "words" << QStringList{};
        QTest::newRow("import") << "import" << QStringList{"--dry-run"};
        QTest::newRow("print") << "print"
                               << QStringList{"--pdf FILE", "--clients all|N,N,...", "--date dd/mm/yyyy",
                                              "--paper NAME", "--profile PRINTER"};
        QTest::newRow("brokerage") << "brokerage" << QStringList{"--calculate ISSUE[,ISSUE...]", "--issue ISSUE"};
        QTest::newRow("report") << "report"
                                << QStringList{"--pdf FILE", "--csv FILE", "--issues A,B,...", "--issue A",
                                               "--brokers X,Y,...", "--broker X", "--from dd/mm/yyyy",
                                               "--to dd/mm/yyyy"};
        QTest::newRow("calibrate") << "calibrate"
                                   << QStringList{"--printer NAME", "--landed1 X,Y", "--landed2 X,Y",
                                                  "--sheet FILE", "--paper A4|Letter"};
    }

    void helpShowsACommandsOptions()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, options);
        const CliRun run = CliRun::of({"help", command});
        CLI_ENDS(run, 0);
        // The usage line names the command followed by a space.
        QVERIFY2(run.out.contains("usage: quorvane-cli " + command + ' '), qPrintable(run.out));
        // Everything after the first example: line must begin with a call of the same command.
        const QString example = run.out.section("example:\n", 1);
        QVERIFY2(example.trimmed().startsWith("quorvane-cli " + command + ' '), qPrintable(run.out));
        for (const QString &option : options)
            QVERIFY2(run.out.contains("\n  " + option + "  "), qPrintable(option + " in:\n" + run.out));
        if (options.isEmpty())
            QVERIFY2(!run.out.contains("options:"), qPrintable(run.out));
    }

    void helpListsEveryCommand()
    {
        const CliRun run = CliRun::of({"help"});
        CLI_ENDS(run, 0);
        // Each command is listed followed either by a space, when arguments come after it, or by
        // the end of the line.
        for (const char *command : {"init", "words", "print", "brokerage", "backup", "check", "migrate", "upgrade",
                                    "import", "export-clients", "report", "calibrate", "help COMMAND"})
            QVERIFY2(run.out.contains(QStringLiteral("  quorvane-cli %1 ").arg(command)) ||
                         run.out.contains(QStringLiteral("  quorvane-cli %1\n").arg(command)),
                     command);
    }

    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status"); // 2: the command line is wrong, 1: the task failed
        QTest::addColumn<QString>("err");
        QTest::newRow("no command") << QStringList{} << 2 << "usage:";
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << 2 << "unknown command \"frobnicate\"";
        QTest::newRow("init without folder") << QStringList{"init"} << 2 << "usage: quorvane-cli init DIR";
        // An existing file cannot become an office folder, so the task itself fails with 1.
        QTest::newRow("init into a file")
            << QStringList{"init", "/etc/hostname"} << 1 << "quorvane-cli init: ";
        QTest::newRow("backup without folder")
            << QStringList{"backup"} << 2 << "usage: quorvane-cli backup DIR";
        QTest::newRow("backup of no office") << QStringList{"backup", "/nonexistent-office"} << 1
                                             << "There is no office in /nonexistent-office";
        QTest::newRow("check without folder") << QStringList{"check"} << 2 << "usage: quorvane-cli check DIR";
        QTest::newRow("help for no such command")
            << QStringList{"help", "frobnicate"} << 2 << "unknown command \"frobnicate\"";
        // Help takes at most one command; two give the usage text with status 2.
        QTest::newRow("help for two commands") << QStringList{"help", "init", "print"} << 2 << "usage:";
    }

    void badInputIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        // The run must end with the expected status, and its error output must hold the expected
        // words.
        CLI_ENDS_WITH(CliRun::of(args), status, err);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
