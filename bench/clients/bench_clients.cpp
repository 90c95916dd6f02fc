// Times the client search panel on a large office: reading a list into its
// model, and one search keystroke. Prints figures; asserts nothing.
#include "ClientGenerator.h"

#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/clients/ClientListModel.h"
#include "core/clients/ClientStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Thread CPU time: on a shared machine the wall clock also counts the time
// other programs held the processor.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int clients = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;

    QTemporaryDir dir;
    OfficeSetup::init(dir.path());
    auto session = Startup::start(dir.path(), {4, 0, 0});
    QSqlDatabase db = session->mainDb();

    QElapsedTimer t;
    t.start();
    ClientGenerator::fill(db, clients);
    std::printf("clients: %d (generated in %.0f ms)\n", clients, double(t.elapsed()));

    ClientStore store(db);
    ClientListModel model;
    const struct { ClientListKind kind; const char *name; } lists[] = {
        {ClientListKind::ByName, "by name"},
        {ClientListKind::ByFamily, "by family"},
        {ClientListKind::BySubBroker, "by sub-broker"},
    };
    for (const auto &list : lists) {
        std::vector<double> wall;
        std::vector<double> cpu;
        for (int run = 0; run < 5; ++run) {
            const double c = cpuMs();
            t.restart();
            model.setRows(list.kind, store.list(list.kind));
            wall.push_back(double(t.nsecsElapsed()) / 1e6);
            cpu.push_back(cpuMs() - c);
        }
        std::printf("fill %-14s rows %7d  wall median %6.1f ms (first %6.1f)  cpu median %6.1f ms\n", list.name,
                    model.rowCount(), median(wall), wall.front(), median(cpu));
    }

    model.setRows(ClientListKind::ByName, store.list(ClientListKind::ByName));
    const QStringList typed{"R", "RA", "RAJ", "RAJE", "RAJES", "RAJESH", "RAJESH ", "Z", "ZZZ", "M"};
    std::vector<double> keys;
    int found = 0;
    for (int round = 0; round < 100; ++round) {
        for (const QString &text : typed) {
            t.restart();
            found += model.findRow(text) >= 0;
            keys.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("keystroke (sorted list): median %.4f ms  max %.4f ms  (%d matches)\n", median(keys),
                *std::max_element(keys.begin(), keys.end()), found);

    // The worst case: a list whose first column is not in key order falls
    // back to scanning every row.
    std::vector<ClientListRow> rows = store.list(ClientListKind::ByName);
    std::reverse(rows.begin(), rows.end());
    model.setRows(ClientListKind::ByName, std::move(rows));
    keys.clear();
    for (const QString &text : typed) {
        t.restart();
        model.findRow(text);
        keys.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("keystroke (scan fallback): median %.3f ms  max %.3f ms\n", median(keys),
                *std::max_element(keys.begin(), keys.end()));
    std::printf("peak RSS: %.1f MB\n", peakRssMb());
    return 0;
}
