// The office on a PostgreSQL server beside the office in its Data.mdb, on one
// machine: the brokerage calculation over 100,000 applications and the
// issue-wise report over 100,000 entries (bench_brokerage and
// bench_brokeragereport, run once per engine), then 4 desks saving clients at
// once, each its own process and connection: saves per second and the slowest
// save; and the bulk client import of 20,000 clients. Goal so far: the server
// within 3x of SQLite on one desk.
//
// bench_server [SAVES_PER_DESK]; bench_server --import [ROUNDS] times only the
// import, ROUNDS times on each engine, and compares the medians. The server is the one whose socket folder
// QUORVANE_BENCH_SERVER names (superuser `quorvane`); without it the program
// starts a private one as the tests do and stops it at the end.
#include "BenchServer.h"

#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/clients/ClientCsvImport.h"
#include "core/clients/ClientStore.h"
#include "core/common/QuorvaneError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kDesks = 4;

// One desk: its own session, saving `count` clients one after another;
// prints how many it saved, the time of them all and of the slowest.
int writer(const QString &dir, const QString &tag, int count)
{
    try {
        const std::unique_ptr<Session> session = Startup::start(dir, {4, 0, 0});
        ClientStore clients(session->mainDb());
        qint64 slowest = 0;
        QElapsedTimer all;
        all.start();
        for (int i = 1; i <= count; ++i) {
            ClientRecord client;
            client.applicant1Name = QStringLiteral("%1 CLIENT %2").arg(tag).arg(i);
            client.applicant2Pan = QStringLiteral("ABCDE%1F").arg(i % 10000, 4, 10, QLatin1Char('0'));
            client.city = QStringLiteral("MUMBAI");
            QElapsedTimer one;
            one.start();
            clients.add(client);
            slowest = std::max(slowest, one.nsecsElapsed());
        }
        std::printf("saved %d in %lld us, slowest %lld us\n", count,
                    static_cast<long long>(all.nsecsElapsed() / 1000),
                    static_cast<long long>(slowest / 1000));
        return 0;
    } catch (const QuorvaneError &error) {
        std::fprintf(stderr, "desk %s: %s\n", qPrintable(tag), qPrintable(error.description()));
        return 1;
    }
}

// Runs another benchmark program, on the server when `socket` is set; its
// figures are passed on and the one that `figure` captures is returned.
double runBench(const char *program, const QString &socket, const QRegularExpression &figure)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (socket.isEmpty())
        env.remove(QStringLiteral("QUORVANE_BENCH_SERVER"));
    else
        env.insert(QStringLiteral("QUORVANE_BENCH_SERVER"), socket);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromLocal8Bit(program), {});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::printf("  %s failed\n", program);
        return -1;
    }
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        std::printf("  %s\n", qPrintable(line));
    const QRegularExpressionMatch match = figure.match(out);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

struct WriterFigures
{
    double savesPerSecond = 0;
    double slowestMs = 0;
    double meanMs = 0;
};

WriterFigures runWriters(const QString &socket, int saves)
{
    QTemporaryDir dir;
    OfficeSetup::init(dir.path());
    qputenv("QUORVANE_BENCH_SERVER", socket.toLocal8Bit());
    const QString database = BenchServer::moveToServer(dir.path());
    // Opened once before, as an office the desks share has been: a new
    // folder's first start writes its settings files.
    Startup::start(dir.path(), {4, 0, 0}).reset();

    QProcess desks[kDesks];
    QElapsedTimer wall;
    wall.start();
    for (int d = 0; d < kDesks; ++d) {
        desks[d].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        desks[d].start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--writer"), dir.path(), QStringLiteral("D%1").arg(d), QString::number(saves)});
    }
    static const QRegularExpression line(QStringLiteral("saved (\\d+) in (\\d+) us, slowest (\\d+) us"));
    WriterFigures figures;
    qint64 savedAll = 0;
    double busyUs = 0;
    for (QProcess &desk : desks) {
        desk.waitForFinished(-1);
        const QRegularExpressionMatch match =
            line.match(QString::fromLocal8Bit(desk.readAllStandardOutput()));
        if (desk.exitCode() != 0 || !match.hasMatch()) {
            std::printf("  a desk failed\n");
            continue;
        }
        savedAll += match.captured(1).toLongLong();
        busyUs += match.captured(2).toDouble();
        figures.slowestMs = std::max(figures.slowestMs, match.captured(3).toDouble() / 1000.0);
    }
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    figures.savesPerSecond = double(savedAll) / seconds;
    figures.meanMs = savedAll > 0 ? busyUs / 1000.0 / double(savedAll) : 0;

    {
        const std::unique_ptr<Session> session = Startup::start(dir.path(), {4, 0, 0});
        QSqlQuery q(session->mainDb());
        q.exec(QStringLiteral("SELECT count(*), count(DISTINCT SrNo), max(SrNo) FROM tbl_Record"));
        q.next();
        std::printf(
            "  %lld saves by %d desks in %.2f s (office start included): %.0f saves/s, mean save %.2f ms, "
            "slowest save %.1f ms; %d clients stored, %d numbers, largest %d\n",
            static_cast<long long>(savedAll), kDesks, seconds, figures.savesPerSecond, figures.meanMs,
            figures.slowestMs, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt());
    }
    BenchServer::drop(database);
    qunsetenv("QUORVANE_BENCH_SERVER");
    return figures;
}

// The bulk client import of a file of `lines` clients into a new office:
// the whole import's time in ms.
double runImport(const QString &socket, int lines)
{
    QTemporaryDir dir;
    OfficeSetup::init(dir.path());
    qputenv("QUORVANE_BENCH_SERVER", socket.toLocal8Bit());
    const QString database = BenchServer::moveToServer(dir.path());
    QFile csv(dir.filePath(QStringLiteral("clients.csv")));
    if (!csv.open(QIODevice::WriteOnly))
        return -1;
    QStringList header;
    for (int i = 0; i < ClientCsvImport::FieldCount; ++i)
        header << ClientCsvImport::fieldColumn(i);
    csv.write(header.join(u',').toUtf8() + "\n");
    for (int n = 1; n <= lines; ++n) {
        QStringList f(ClientCsvImport::FieldCount);
        f[1] = QStringLiteral("CLIENT %1").arg(n);
        f[7] = QStringLiteral("SHAH");
        f[14] = QStringLiteral("HDFC BANK");
        f[15] = QStringLiteral("IN%1").arg(300000 + n);
        f[16] = QString::number(10000000 + n);
        f[17] = QStringLiteral("\"%1 MG ROAD, FORT\"").arg(n);
        f[18] = QStringLiteral("MUMBAI");
        f[24] = QStringLiteral("ABCDE%1F").arg(n % 10000, 4, 10, QLatin1Char('0'));
        csv.write(f.join(u',').toUtf8() + "\n");
    }
    csv.close();
    double ms = -1;
    {
        const std::unique_ptr<Session> session = Startup::start(dir.path(), {4, 0, 0});
        QElapsedTimer timer;
        timer.start();
        const ClientCsvImport::Summary summary = ClientCsvImport(session->mainDb()).run(csv.fileName());
        ms = double(timer.nsecsElapsed()) / 1e6;
        std::printf("  %lld clients imported in %.0f ms\n", static_cast<long long>(summary.imported), ms);
    }
    BenchServer::drop(database);
    qunsetenv("QUORVANE_BENCH_SERVER");
    return ms;
}

void ratio(const char *what, double sqlite, double server)
{
    if (sqlite > 0 && server > 0)
        std::printf("%s: SQLite %.0f, PostgreSQL %.0f: %.2fx\n", what, sqlite, server, server / sqlite);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr int kImported = 20000;

// The engines' turns alternate, so that a load that comes and goes on a
// shared machine falls on both.
void importsOnly(const QString &socket, int rounds)
{
    QList<double> sqlite;
    QList<double> server;
    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d, import of %d clients, SQLite:\n", round, kImported);
        sqlite << runImport({}, kImported);
        std::printf("round %d, import of %d clients, PostgreSQL:\n", round, kImported);
        server << runImport(socket, kImported);
    }
    std::printf("\nmedians of %d rounds, PostgreSQL against SQLite (goal: within 3x):\n", rounds);
    ratio("client import, ms", median(sqlite), median(server));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 5 && std::strcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        return writer(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    QCoreApplication app(argc, argv);
    const bool importOnly = argc > 1 && std::strcmp(argv[1], "--import") == 0;
    const int saves = argc > 1 && !importOnly ? std::atoi(argv[1]) : 250;

    QString socket = qEnvironmentVariable("QUORVANE_BENCH_SERVER");
    QTemporaryDir linkDir;
    const QString link = linkDir.filePath(QStringLiteral("server"));
    const bool own = socket.isEmpty();
    if (own) {
        QProcess::execute(QStringLiteral(BENCH_SERVER_SCRIPT), {QStringLiteral("start"), link});
        if (!QFileInfo::exists(link)) {
            std::printf("no PostgreSQL server: nothing to compare\n");
            return 1;
        }
        socket = link;
    }
    qunsetenv("QUORVANE_BENCH_SERVER");

    if (importOnly) {
        importsOnly(socket, std::max(1, argc > 2 ? std::atoi(argv[2]) : 3));
        if (own)
            QProcess::execute(QStringLiteral(BENCH_SERVER_SCRIPT), {QStringLiteral("stop"), link});
        return 0;
    }

    static const QRegularExpression calculation(QStringLiteral("whole calculation: (\\d+) ms"));
    static const QRegularExpression report(QStringLiteral("into a PDF: (\\d+) ms"));
    std::printf("brokerage calculation, SQLite:\n");
    const double calcSqlite = runBench(BENCH_BROKERAGE, {}, calculation);
    std::printf("brokerage calculation, PostgreSQL:\n");
    const double calcServer = runBench(BENCH_BROKERAGE, socket, calculation);
    std::printf("issue-wise report, SQLite:\n");
    const double reportSqlite = runBench(BENCH_BROKERAGE_REPORT, {}, report);
    std::printf("issue-wise report, PostgreSQL:\n");
    const double reportServer = runBench(BENCH_BROKERAGE_REPORT, socket, report);
    std::printf("import of %d clients, SQLite:\n", kImported);
    const double importSqlite = runImport({}, kImported);
    std::printf("import of %d clients, PostgreSQL:\n", kImported);
    const double importServer = runImport(socket, kImported);
    std::printf("%d desks saving %d clients each, SQLite:\n", kDesks, saves);
    const WriterFigures writersSqlite = runWriters({}, saves);
    std::printf("%d desks saving %d clients each, PostgreSQL:\n", kDesks, saves);
    const WriterFigures writersServer = runWriters(socket, saves);

    std::printf("\nPostgreSQL against SQLite (goal: within 3x):\n");
    ratio("brokerage calculation, ms", calcSqlite, calcServer);
    ratio("issue-wise report, ms", reportSqlite, reportServer);
    ratio("client import, ms", importSqlite, importServer);
    ratio("mean save with 4 desks, us", writersSqlite.meanMs * 1000, writersServer.meanMs * 1000);
    ratio("slowest save with 4 desks, us", writersSqlite.slowestMs * 1000, writersServer.slowestMs * 1000);
    if (writersServer.savesPerSecond > 0)
        std::printf("saves per second with 4 desks: SQLite %.0f, PostgreSQL %.0f\n",
                    writersSqlite.savesPerSecond, writersServer.savesPerSecond);

    if (own)
        QProcess::execute(QStringLiteral(BENCH_SERVER_SCRIPT), {QStringLiteral("stop"), link});
    return 0;
}
