/*
 * Runs the program's session and several quorvane-cli processes on one office at once, then checks
 * that everything each of them wrote arrived intact and that the session kept its file lock
 * throughout. The session starts first and takes its daily backup through DailyBackup. It then
 * saves a client, a format and payment details in a loop for as long as any started command is
 * running. Afterwards each command's ending is checked with endingProblem, and the rows are read
 * back by the names they were given. A second, data-driven test checks how DailyBackup reports its
 * outcome to its callback for a fresh day, a day already copied, and a blocked backup folder.
 */
#include "core/app/DailyBackup.h"
#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/clients/ClientStore.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Backups.h"
#include "core/data/Database.h"
#include "core/formats/FormatStore.h"
#include "core/printing/PaymentDetails.h"
#include "support/CliRun.h"
#include "support/FileLocks.h"
#include "support/LengthText.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Generous bounds for conditions on a shared, loaded machine.
constexpr int kProcessBoundMs = 180000;

// A client file for `quorvane-cli import`: `count` clients named after the
// writer, each with an account and a city of its own.
bool writeClients(const QString &path, int writer, int count)
{
    // The first line is a header. Each client line after it has 34 comma-separated fields, all
    // empty except the name, bank, account, street and city.
    QByteArrayList lines{"HEADER"};
    for (int n = 1; n <= count; ++n) {
        // The key is writer * 1000 + n, so writer 2's fifth client gets 2005. While a writer has
        // fewer than 1000 clients, no two writers share an account, street or city.
        const QByteArray key = QByteArray::number(writer * 1000 + n);
        QByteArrayList f(34);
        f[1] = "CLI " + QByteArray::number(writer) + "-" + QByteArray::number(n);
        f[14] = "HDFC BANK";
        f[16] = "ACC" + key;
        f[17] = "STREET " + key;
        f[18] = "CITY " + key;
        lines << f.join(',');
    }
    QFile file(path);
    // Succeeds only if the file opens, at least one byte is written and the flush succeeds. The
    // file closes when the QFile goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(lines.join("\n") + "\n") > 0 && file.flush();
}

// A quorvane-cli run started without waiting for it.
struct Started
{
    // Kept so that a failure message can name the command it came from.
    QStringList args;
    // Held by pointer so that a Started can be moved into a vector, since a QProcess can be
    // neither copied nor moved.
    std::unique_ptr<QProcess> process;
};

// Why a run did not end as it should, or an empty text.
QString endingProblem(const Started &run)
{
    const QString command = run.args.join(' ');
    // The checks run in order: still running, then crashed, then a nonzero exit code. The first
    // that applies is reported, and standard error is attached only to a nonzero exit.
    if (run.process->state() != QProcess::NotRunning)
        return command + ": still running";
    if (run.process->exitStatus() != QProcess::NormalExit)
        return command + ": crashed";
    if (run.process->exitCode() != 0)
        return command + ": exit status " + QString::number(run.process->exitCode()) + ": " +
               QString::fromUtf8(run.process->readAllStandardError());
    return {};
}

} // namespace

// One office, the program's session and quorvane-cli at the same time: the
// session takes its daily backup and saves through its stores while
// command-line writers and readers open and close the same database.
class TestConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void theProgramAndTheCommandLineShareOneOffice()
    {
        QTemporaryDir dir;
        QVERIFY(OfficeSetup::init(dir.path()).ready());
        auto session = Startup::start(dir.path(), {4, 0, 0});
        // The session's own connection, which the stores below and the final checks all use.
        QSqlDatabase db = session->mainDb();
        const QString data = session->pathOf(Database::DataFile);

        // The first start of the day takes the copy as the program does.
        QVERIFY(!QFile::exists(Backups::dailyPath(data, QDate::currentDate())));
        {
            // No parent and no callback are given. The block destroys the backup before the lock
            // is checked below.
            DailyBackup backup(data, QDate::currentDate(), nullptr, {});
            QTRY_VERIFY_WITH_TIMEOUT(backup.isFinished(), kProcessBoundMs);
            QCOMPARE(backup.failure(), QString());
            QCOMPARE(backup.copy(), Backups::dailyPath(data, QDate::currentDate()));
        }
        QVERIFY2(!FileLocks::heldByThisProcess(data).isEmpty(), "the daily backup dropped the session's lock");

        constexpr int writers = 3;
        constexpr int perWriter = 40;
        std::vector<Started> runs;
        // Starts a command without waiting for it. Runs keeps every Started alive until its ending
        // is checked.
        auto start = [&](const QStringList &args) {
            Started run{args, std::make_unique<QProcess>()};
            run.process->start(CliRun::program(), args);
            runs.push_back(std::move(run));
        };
        for (int w = 1; w <= writers; ++w) {
            const QString csv = dir.filePath(QStringLiteral("clients%1.csv").arg(w));
            QVERIFY(writeClients(csv, w, perWriter));
            // Three imports run at once, one per writer, each with 40 clients.
            start({"import", dir.path(), csv});
        }
        start({"check", dir.path()});
        start({"backup", dir.path()});
        start({"report", dir.path(), "PrintRecord", "--pdf", dir.filePath("record.pdf")});
        start({"check", dir.path()});
        // True while any started command has not yet finished.
        const auto running = [&] {
            return std::any_of(runs.cbegin(), runs.cend(),
                               [](const Started &run) { return run.process->state() != QProcess::NotRunning; });
        };

        // The session saves meanwhile, a client, a format and a client's
        // payment details each round, for as long as a command runs (and a
        // few rounds at least, should they all be quick).
        ClientStore clients(db);
        FormatStore formats(db);
        // The current format serves as a template, which each round copies under a new name.
        const std::optional<Format> standard = formats.loadCurrent();
        QVERIFY(standard && !standard->rows.isEmpty());
        QList<int> ours;
        QDeadlineTimer bound(kProcessBoundMs);
        int rounds = 0;
        // Loops while any command runs, for at least five rounds, and never past the shared
        // deadline. Rounds ends as the count of completed rounds, which the checks below use as
        // their bound.
        for (; (running() || rounds < 5) && !bound.hasExpired(); ++rounds) {
            try {
                ClientRecord client;
                client.applicant1Name = QStringLiteral("PROGRAM %1").arg(rounds);
                client.city = QStringLiteral("TOWN %1").arg(rounds);
                const int srNo = clients.add(client);
                ours << srNo;

                Format format = *standard;
                format.header.name = QStringLiteral("ISSUE %1").arg(rounds);
                format.header.current = false;
                // Round 3 sets the first row's left edge to 0.53 inches, which is checked again
                // after the run.
                format.rows[0].left = Length::inches(0.5 + rounds / 100.0);
                formats.create(format);

                PaymentRow payment;
                payment.srNo = srNo;
                payment.name = client.applicant1Name;
                payment.qty = QString::number(10 + rounds);
                payment.price = QStringLiteral("100");
                // The amount is qty times price: round 2 gives 12 * 100 = 1200.
                payment.amount = QString::number((10 + rounds) * 100);
                payment.type = QStringLiteral("Cheq.");
                payment.number = QString::number(500000 + rounds);
                payment.date = QStringLiteral("01/01/2026");
                payment.bank = QStringLiteral("HDFC BANK");
                payment.ticked = true;
                const PaymentDetails::Outcome paid = PaymentDetails::save(db, {payment});
                // A failed save comes back in the outcome rather than as an exception, so its
                // description is shown here.
                QVERIFY2(!paid.failure, qPrintable(paid.failure ? paid.failure->description() : QString()));
                QCOMPARE(paid.saved, qsizetype(1));
            } catch (const QuorvaneError &error) {
                // A QuorvaneError from either store ends the test with the round in which it
                // happened.
                QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(rounds).arg(error.description())));
            }
            // A clerk's pace between saves. A writer that takes the database
            // again the moment it lets go starves the other processes past
            // their busy timeout, which no office's program does.
            QTest::qWait(50);
        }
        for (Started &run : runs) {
            // Each wait gets what is left of the shared deadline. It is clamped to at least 1 ms
            // so the value can never be -1, which QProcess takes as no timeout.
            run.process->waitForFinished(int(qMax<qint64>(1, bound.remainingTime())));
            const QString problem = endingProblem(run);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }

        // Nothing lost, nothing damaged, and the session kept its lock all along.
        QCOMPARE(Database::problems(db, false), QStringList());
        QVERIFY2(!FileLocks::heldByThisProcess(data).isEmpty(), "the session lost its lock on Data.mdb");
        for (int w = 1; w <= writers; ++w) {
            QSqlQuery q(db);
            // The pattern picks one writer's clients, for example 'CLI 2-' followed by anything.
            // Ordering by SrNo lets the n-th row be checked against the n-th client written, so
            // each import must keep its file's order.
            QVERIFY(q.exec(QStringLiteral("SELECT FirstName1, City, AccNo FROM tbl_Record WHERE FirstName1 LIKE "
                                          "'CLI %1-%%' ORDER BY SrNo")
                               .arg(w)));
            int n = 0;
            while (q.next()) {
                ++n;
                const int key = w * 1000 + n;
                QCOMPARE(q.value(0).toString(), QStringLiteral("CLI %1-%2").arg(w).arg(n));
                QCOMPARE(q.value(1).toString(), QStringLiteral("CITY %1").arg(key));
                QCOMPARE(q.value(2).toString(), QStringLiteral("ACC%1").arg(key));
            }
            // Exactly perWriter rows per writer: none lost and none doubled.
            QCOMPARE(n, perWriter);
        }
        for (int r = 0; r < rounds; ++r) {
            // Ours holds each round's SrNo in round order, so index r is round r's client.
            const std::optional<ClientRecord> client = clients.load(ours.at(r));
            QVERIFY(client);
            QCOMPARE(client->applicant1Name, QStringLiteral("PROGRAM %1").arg(r));
            QCOMPARE(client->city, QStringLiteral("TOWN %1").arg(r));
            // Qty and cheque number were saved through PaymentDetails, so these two checks show
            // the payment reached the client's record.
            QCOMPARE(client->qty, std::optional<double>(10 + r));
            QCOMPARE(client->chequeNo, QString::number(500000 + r));
            const std::optional<Format> format = formats.load(QStringLiteral("ISSUE %1").arg(r));
            QVERIFY(format);
            QCOMPARE(format->rows.size(), standard->rows.size());
            QCOMPARE(format->rows[0].left, Length::inches(0.5 + r / 100.0));
        }
        QSqlQuery count(db);
        QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM tbl_Record")) && count.next());
        // 3 writers × 40 clients plus one client per round. Any extra row or missing row changes
        // this count.
        QCOMPARE(count.value(0).toInt(), writers * perWriter + rounds);
    }

    // The day's copy is taken beside the window, once a day, and what went
    // wrong reaches the window's thread.
    void theDailyBackupTellsTheWindow_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("failure");
        QTest::newRow("first start of the day") << "" << true << "";
        QTest::newRow("taken already") << "taken" << false << "";
        // A plain file where the backup folder should be makes the copy impossible.
        QTest::newRow("no folder for it") << "Backup is a file" << false << "cannot be made";
    }
    void theDailyBackupTellsTheWindow()
    {
        QFETCH(QString, before);
        QFETCH(bool, copied);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        QVERIFY(OfficeSetup::init(dir.path()).ready());
        auto session = Startup::start(dir.path(), {4, 0, 0});
        const QString data = session->pathOf(Database::DataFile);
        const QString todays = Backups::dailyPath(data, QDate::currentDate());
        // Today's copy is taken first, so DailyBackup should find it and copy nothing.
        if (before == "taken")
            QVERIFY(!Backups::takeDaily(data, QDate::currentDate()).isEmpty());
        if (before == "Backup is a file") {
            // Creating an empty file at the parent path of today's copy leaves no room for a
            // folder there.
            QFile blocker(QFileInfo(todays).absolutePath());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        bool told = false;
        QString toldFailure;
        // This object is the parent. QTRY_VERIFY below spins the event loop, which lets the
        // callback run.
        DailyBackup backup(data, QDate::currentDate(), this, [&](const QString &why) {
            told = true;
            toldFailure = why;
        });
        QTRY_VERIFY_WITH_TIMEOUT(told, kProcessBoundMs);
        QVERIFY(backup.isFinished());
        QCOMPARE(backup.copy().isEmpty(), !copied);
        // Today's file exists if it was taken beforehand or just now, and not when the folder was
        // blocked.
        QCOMPARE(QFileInfo(todays).isFile(), before == "taken" || copied);
        if (failure.isEmpty()) {
            QCOMPARE(toldFailure, QString());
        } else {
            QVERIFY2(toldFailure.contains(failure), qPrintable(toldFailure));
            // The backup object keeps the same text that the callback received.
            QCOMPARE(backup.failure(), toldFailure);
        }
        QVERIFY2(!FileLocks::heldByThisProcess(data).isEmpty(), "the daily backup dropped the session's lock");
    }
};

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
