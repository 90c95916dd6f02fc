// The brokerage calculation's figures: every rule of 20 issues (2 receivable
// and 3 payable rules each) over 100,000 application rows, with 5,000 clients
// assigned to the sub-brokers. Targets: 1 s for the whole run, 100 MB.
#include "BenchServer.h"
#include "PeakMemory.h"
#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/brokerage/BrokerageCalculation.h"
#include "core/brokerage/BrokerageRuleStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// User and system time of the process so far, in ms: on a busy machine the
// wall clock also counts the time spent waiting for a core.
double cpuMs()
{
    // ru_utime and ru_stime are seconds plus microseconds; 1 s and 250,000 µs give 1,250 ms, and
    // both are summed so kernel time counts too.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Application rows reference client serials 1 to Clients.
constexpr int Clients = 20000;
// Assigned client c goes to SubBrokers[c % 3]: client 1 to 11, client 2 to 12, client 3 to 10.
constexpr int SubBrokers[] = {10, 11, 12};

void fill(const QSqlDatabase &db, int issues, int applications, int assigned)
{
    // A copy, because transaction and commit are not const; it shares the office's connection.
    QSqlDatabase conn = db;
    conn.transaction();
    QSqlQuery q(conn);
    // The new office's DEFAULT format would be one more issue.
    q.exec("DELETE FROM tbl_FormatDetail");
    q.exec("DELETE FROM tbl_Format");
    q.exec("INSERT INTO tbl_MBMaster VALUES (1, 'MAIN BROKER', 'Main'), (10, 'SUB A', 'Sub'), "
           "(11, 'SUB B', 'Sub'), (12, 'SUB C', 'Sub')");
    q.prepare("INSERT INTO tbl_Format (SrNo, FName) VALUES (?, ?)");
    for (int i = 1; i <= issues; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("ISSUE %1").arg(i, 2, 10, QLatin1Char('0')));
        q.exec();
    }
    q.prepare("INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, Rate, Qty, AllotedQty) "
              "VALUES (?, ?, 1, ?, ?, 150, ?)");
    // With the defaults, 100,000 applications over 20 issues make 5,000 rows per issue, and row n
    // belongs to issue n / 5000 + 1.
    const int perIssue = applications / issues;
    for (int n = 0; n < applications; ++n) {
        const int issue = n / perIssue + 1;
        q.addBindValue(n + 1);
        q.addBindValue(issue);
        // Spread over every client, so that each issue has assigned clients.
        q.addBindValue(((n % perIssue) * 4 + issue % 4) % Clients + 1);
        // Rate rises by 1 per issue: issue 1 is at 91, issue 20 at 110.
        q.addBindValue(90.0 + issue);
        q.addBindValue(n % 4 == 0 ? 0 : 150); // a quarter not allotted
        q.exec();
    }
    q.prepare("INSERT INTO tbl_AssignClient (Broker, CSrNo) VALUES (?, ?)");
    for (int c = 1; c <= assigned; ++c) {
        q.addBindValue(SubBrokers[c % 3]);
        q.addBindValue(c);
        q.exec();
    }
    conn.commit();

    BrokerageRuleStore store(db);
    for (int i = 1; i <= issues; ++i) {
        // Five rules per issue: broker 1 receives by percent and per application, and sub-brokers
        // 10, 11 and 12 are paid by percent, per application and sharing; 20 issues give 100
        // rules.
        const struct
        {
            int broker;
            const QString &type;
            const QString &commType;
            double val;
        } rules[] = {
            {1, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5},
            {1, BrokerageRule::Receivable, BrokerageRule::PerApplication, 25},
            {10, BrokerageRule::Payable, BrokerageRule::Percent, 0.5},
            {11, BrokerageRule::Payable, BrokerageRule::PerApplication, 5},
            {12, BrokerageRule::Payable, BrokerageRule::Sharing, 40},
        };
        for (const auto &r : rules) {
            BrokerageRule rule;
            rule.dt = QDate(2025, 1, 1);
            rule.issue = i;
            rule.broker = r.broker;
            rule.type = r.type;
            rule.commType = r.commType;
            rule.val = r.val;
            store.add(rule);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    OfficeSetup::init(dir.path());
    // The move comes before Startup::start, so the session opens the office where it now lives; on
    // SQLite it returns an empty name and changes nothing.
    const QString serverDatabase = BenchServer::moveToServer(dir.path());
    auto session = Startup::start(dir.path(), {4, 0, 0});
    QSqlDatabase db = session->mainDb();
    // bench_brokerage [APPLICATIONS] [ISSUES] [ASSIGNED]: other sizes for a profiler.
    const int applications = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int issues = argc > 2 ? QByteArray(argv[2]).toInt() : 20;
    const int assigned = argc > 3 ? QByteArray(argv[3]).toInt() : 5000;
    fill(db, issues, applications, assigned);

    QElapsedTimer timer;
    const double cpuBefore = cpuMs();
    timer.start();
    // The panel's list is timed apart from applying the rules.
    const QList<BrokerageCalculation::Row> rows = BrokerageCalculation::rows(db);
    const qint64 listed = timer.elapsed();
    const QList<BrokerageCalculation::Message> said = BrokerageCalculation::apply(db, rows);
    const qint64 total = timer.elapsed();
    const double cpu = cpuMs() - cpuBefore;
    int calculated = 0;
    // Only messages of kind Calculated are counted.
    for (const auto &m : said)
        calculated += m.kind == BrokerageCalculation::Message::Kind::Calculated ? 1 : 0;

    QSqlQuery check(db);
    // count(SubBroker) counts only the rows whose SubBroker is not NULL.
    check.exec("SELECT count(*), sum(AmtR), sum(AmtP), count(SubBroker) FROM tbl_Application");
    check.next();
    std::printf("engine: %s\n", BenchServer::engine());
    std::printf("applications: %d over %d issues, %d assigned clients, %lld rules (%d calculated)\n",
                applications, issues, assigned, static_cast<long long>(rows.size()), calculated);
    std::printf("whole calculation: %lld ms (panel list %lld ms, apply %lld ms), %.2f ms a rule\n",
                static_cast<long long>(total), static_cast<long long>(listed),
                static_cast<long long>(total - listed),
                rows.isEmpty() ? 0.0 : double(total - listed) / rows.size());
    std::printf("processor time of the calculation: %.0f ms\n", cpu);
    std::printf("sum AmtR %.2f, sum AmtP %.2f, rows with a sub-broker %d\n", check.value(1).toDouble(),
                check.value(2).toDouble(), check.value(3).toInt());
    std::printf("peak RSS: %.1f MB\n", peakRssMb());
    // The handles are let go before the session, and the session before drop, so this process
    // holds no connection when the server database is dropped.
    check = QSqlQuery();
    db = QSqlDatabase();
    session.reset();
    BenchServer::drop(serverDatabase);
    return 0;
}
