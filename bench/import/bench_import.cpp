// Times the client import of a comma-separated file: a generated file of
// 34-field lines (some addresses quoted, with commas) into an office that
// already holds clients, against `sqlite3 .import` of the same file when
// sqlite3 is installed. Each round imports into a fresh copy of the same
// office; the figures compared are the medians of the rounds, wall time and
// processor time both, since another build may share the machine. Prints
// figures; asserts nothing.
// Usage: bench_import [lines] [clients already in the office] [rounds] [cp1252]
// (cp1252: every fifth surname carries an accented letter in Windows-1252,
// so the file is read as Windows-1252 and every field is converted.)
#include "ClientGenerator.h"

#include "core/app/OfficeSetup.h"
#include "core/clients/ClientCsvImport.h"
#include "core/data/Database.h"
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

namespace {

// Processor time of this whole process, all threads, in milliseconds; the difference of two calls
// is the work done between them.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// About 260 bytes a line, as an office's export from a spreadsheet.
void writeCsv(const QString &path, int lines, bool cp1252)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // A fixed seed writes the same file on every run for the same line count and flag.
    QRandomGenerator random(1919);
    const char *const first[] = {"RAJESH", "SUNITA", "ANIL", "PRIYA", "MOHAN", "KAVITA", "SURESH", "LATA"};
    const char *const last[] = {"SHARMA", "PATEL", "IYER", "DESAI", "KULKARNI", "REDDY", "GUPTA", "JOSHI"};
    const char *const cities[] = {"PUNE", "MUMBAI", "AHMEDABAD", "CHENNAI", "KOLKATA", "NAGPUR"};
    QByteArray header;
    // The header is built from the importer's own column names, so they match what it expects.
    for (int i = 0; i < ClientCsvImport::FieldCount; ++i)
        header += (i ? "," : "") + ClientCsvImport::fieldColumn(i).toLatin1();
    out.write(header + "\r\n");
    QByteArray line;
    for (int n = 1; n <= lines; ++n) {
        auto pick = [&](const char *const *list, int size) { return QByteArray(list[random.bounded(size)]); };
        const QByteArray name = pick(first, 8);
        // With the flag, every fifth line takes a fixed surname holding a byte above 127, so the
        // file cannot be read as plain ASCII.
        const QByteArray surname = cp1252 && n % 5 == 0 ? QByteArray("D\xC9SAI") : pick(last, 8);
        const QByteArray city = pick(cities, 6);
        const QByteArray number = QByteArray::number(n);
        // Every third address is quoted, with commas and doubled quotes inside; n = 3 gives "FLAT
        // 3, SHANTI ""NIVAS"", STATION RD".
        const bool quoted = n % 3 == 0;
        const QByteArray address = quoted ? "\"FLAT " + number + ", SHANTI \"\"NIVAS\"\", STATION RD\""
                                          : "FLAT " + number + " SHANTI NIVAS STATION ROAD";
        line.clear();
        line += "INDIVIDUAL," + name + ",SITA," + ",KUMAR,DEVI,," + surname + "," + surname + ",,";
        // A day/month/year birth date from n; n = 45 gives 18/10/1985.
        line += QByteArray::number(1 + n % 28) + "/" + QByteArray::number(1 + n % 12) + "/19" +
                QByteArray::number(40 + n % 60) + ",01/01/1975,,";
        line += "NSDL,HDFC BANK LTD,IN300" + number + "," + number.rightJustified(8, '0') + ",";
        // The pin code is 4110 and two digits of n mod 100; n = 7 gives 411007.
        line += address + "," + city + ",4110" + QByteArray::number(n % 100).rightJustified(2, '0') + ",";
        line += "RESIDENT INDIVIDUAL,020-2567" + number.right(4) + ",," + name.toLower() + "." +
                surname.toLower() + "@example.in,";
        // n = 7 gives the first identifier ABCDE0007F.
        line += "ABCDE" + number.right(4).rightJustified(4, '0') + "F,PQRSX1234Z,,BUSINESS,";
        line += "ANIL " + surname + ",,01/02/2010,SAME AS ABOVE," + QByteArray::number(1 + n % 5) + "," +
                QByteArray::number(1 + n % 9) + "\r\n";
        out.write(line);
    }
}

// Processor time of the finished children (sqlite3).
double childCpuMs()
{
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so the caller
    // reads it before the start and again after waitForFinished, summing user and system time.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Wall and processor time of `sqlite3 .import` of the same file into a table
// of 34 text columns.
struct Timing
{
    double wall = 0;
    double cpu = 0;
};

// The script goes to sqlite3 on standard input: it creates a table of the importer's columns, then
// imports the file skipping its header line. The wall time includes starting the process.
Timing sqliteImportMs(const QString &sqlite3, const QString &database, const QString &csv)
{
    QStringList columns;
    for (int i = 0; i < ClientCsvImport::FieldCount; ++i)
        columns << ClientCsvImport::fieldColumn(i) + QStringLiteral(" TEXT");
    const QString script = QStringLiteral("CREATE TABLE t (%1);\n.mode csv\n.import --skip 1 '%2' t\n")
                               .arg(columns.join(QStringLiteral(", ")), csv);
    QProcess p;
    const double cpu = childCpuMs();
    QElapsedTimer t;
    t.start();
    p.start(sqlite3, {database});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    // -1 waits with no time limit, so the child has ended before the second childCpuMs call.
    p.waitForFinished(-1);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // A failure is printed but its timing is still returned and counted.
    if (p.exitCode() != 0)
        std::printf("sqlite3 failed: %s\n", p.readAllStandardError().constData());
    return {ms, childCpuMs() - cpu};
}

// Averages the two middle values for an even count: {3, 1, 4, 2} sorts to 1, 2, 3, 4 and gives
// 2.5. The list must not be empty; rounds is at least 1.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Wall and processor medians are taken separately, so the pair can come from different rounds.
Timing median(const QList<Timing> &runs)
{
    QList<double> wall;
    QList<double> cpu;
    for (const Timing &t : runs) {
        wall << t.wall;
        cpu << t.cpu;
    }
    return {median(wall), median(cpu)};
}

// The first three fields of /proc/loadavg are the 1, 5 and 15 minute averages; "unknown" where the
// file cannot be opened.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2)
                                       : QStringLiteral("unknown");
}

// A ratio of 1.0 means the import may take no longer than sqlite3.
constexpr double kTargetRatio = 1.0;
constexpr double kTargetRssMb = 150;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Lines and clients are not clamped; rounds is raised to at least 1.
    const int lines = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int present = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 100000;
    const int rounds = std::max(1, argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 3);
    std::printf("load average at start: %s\n", qPrintable(loadAverage()));

    // The office is made once and copied for every round, so each import
    // meets the same `present` clients.
    QTemporaryDir dir;
    OfficeSetup::init(dir.path());
    const QString office = dir.filePath(QStringLiteral("Data.mdb"));
    QElapsedTimer t;
    t.start();
    {
        // The inner block ends before close, so no handle to the bench connection is left.
        QSqlDatabase db = Database::open(office, QStringLiteral("bench"));
        ClientGenerator::fill(db, present);
    }
    Database::close(QStringLiteral("bench"));
    const QString csv = dir.filePath(QStringLiteral("clients.csv"));
    const bool cp1252 = argc > 4 && qstrcmp(argv[4], "cp1252") == 0;
    writeCsv(csv, lines, cp1252);
    std::printf("office: %d clients; file: %d lines, %.1f MB, %s (made in %.0f ms); %d rounds\n", present, lines,
                double(QFileInfo(csv).size()) / 1e6, cp1252 ? "Windows-1252" : "UTF-8", double(t.elapsed()),
                rounds);

    // Peak so far, which already covers filling the office and writing the file.
    const double rssBefore = peakRssMb();
    QList<Timing> dryRuns;
    QList<Timing> imports;
    for (int round = 1; round <= rounds; ++round) {
        const QString copy = dir.filePath(QStringLiteral("round-%1.mdb").arg(round));
        // A fresh copy each round means every import meets the same clients, not the ones a
        // previous round stored; the copy is removed afterwards.
        QFile::copy(office, copy);
        {
            QSqlDatabase db = Database::open(copy, QStringLiteral("bench"));
            // The dry run goes first on each copy, so it meets the office before the store run
            // adds anything.
            for (const auto mode : {ClientCsvImport::Mode::DryRun, ClientCsvImport::Mode::Store}) {
                const double cpu = cpuMs();
                t.restart();
                const auto summary = ClientCsvImport(db).run(csv, mode);
                // Wall and processor time are taken around the same call.
                const Timing took{double(t.nsecsElapsed()) / 1e6, cpuMs() - cpu};
                const bool store = mode == ClientCsvImport::Mode::Store;
                (store ? imports : dryRuns) << took;
                std::printf("round %d %-8s imported %d, skipped %lld: wall %.0f ms, cpu %.0f ms\n", round,
                            store ? "import" : "dry run", summary.imported, qlonglong(summary.skipped.size()),
                            took.wall, took.cpu);
            }
        }
        Database::close(QStringLiteral("bench"));
        QFile::remove(copy);
    }
    // Peak for the whole process so far, covering the imports; sqlite3 runs later as a separate
    // process.
    const double rss = peakRssMb();

    const Timing dry = median(dryRuns);
    const Timing import = median(imports);
    std::printf("\nmedians of %d rounds\n", rounds);
    std::printf("  dry run (reading and checking only): wall %6.0f ms, cpu %6.0f ms\n", dry.wall, dry.cpu);
    // Wall time per line in microseconds: 4000 ms over 100000 lines is 40 us.
    std::printf("  import:                              wall %6.0f ms, cpu %6.0f ms, %.2f us a line\n",
                import.wall, import.cpu, import.wall * 1000.0 / lines);

    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::printf("  sqlite3 not installed: no comparison\n");
    } else {
        QList<Timing> references;
        for (int round = 1; round <= rounds; ++round)
            references << sqliteImportMs(sqlite3, dir.filePath(QStringLiteral("sqlite-%1.db").arg(round)), csv);
        const Timing reference = median(references);
        std::printf("  sqlite3 .import of the same file:    wall %6.0f ms, cpu %6.0f ms\n", reference.wall,
                    reference.cpu);
        const double wallRatio = import.wall / reference.wall;
        const double cpuRatio = import.cpu / reference.cpu;
        // Both ratios within target is met, processor alone is met on cpu, and anything else,
        // including wall met with processor missed, is NOT met.
        std::printf("import / sqlite3: wall %.2f x, cpu %.2f x (target <= %.1f x): %s\n", wallRatio, cpuRatio,
                    kTargetRatio,
                    wallRatio <= kTargetRatio && cpuRatio <= kTargetRatio ? "met"
                    : cpuRatio <= kTargetRatio                            ? "met on cpu, not on wall"
                                                                          : "NOT met");
    }
    std::printf("peak RSS %.1f MB, %.1f MB before the imports (target <= %.0f MB): %s\n", rss, rssBefore,
                kTargetRssMb, rss <= kTargetRssMb ? "met" : "NOT met");
    std::printf("load average at the end: %s\n", qPrintable(loadAverage()));
    return 0;
}
