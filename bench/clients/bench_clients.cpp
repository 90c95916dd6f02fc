// Times the client search panel on a large office: reading each list into
// its model, opening the panel on the client screen, and search keystrokes;
// then the program's start on that office to its main window, on an
// ordinary start and on the first start of a day, whose backup is due.
// Prints figures; asserts nothing. Usage: bench_clients [clients]
#include "ClientGenerator.h"

#include "core/app/DailyBackup.h"
#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/clients/ClientListModel.h"
#include "core/clients/ClientStore.h"
#include "core/data/Backups.h"
#include "ui/app/MainWindow.h"
#include "ui/app/OfficeUpgrade.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/clients/ClientFindPanel.h"
#include "ui/clients/ClientScreen.h"
#include "PeakMemory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Thread CPU time: on a shared machine the wall clock also counts the time
// other programs held the processor.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double currentRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs without a display unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int clients = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;

    QTemporaryDir dir;
    OfficeSetup::init(dir.path());
    auto session = Startup::start(dir.path(), {4, 0, 0});
    QSqlDatabase db = session->mainDb();

    QElapsedTimer t;
    t.start();
    ClientGenerator::fill(db, clients);
    std::printf("clients: %d (generated in %.0f ms)  RSS now %.1f MB\n", clients, double(t.elapsed()),
                currentRssMb());

    ClientStore store(db);
    ClientListModel model;
    const struct
    {
        ClientListKind kind;
        const char *name;
    } lists[] = {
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
        std::printf("fill %-14s rows %7d  wall median %6.1f ms (first %6.1f)  cpu median %6.1f ms\n",
                    list.name, model.rowCount(), median(wall), wall.front(), median(cpu));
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
    std::printf("RSS with one list of %d rows in a model: %.1f MB\n", model.rowCount(), currentRssMb());
    model.clear();

    // The panel on the client screen: Find reads the list by name, fills the
    // grid and shows it; then keystrokes in its search box move the grid.
    {
        ClientScreen screen(db);
        screen.resize(1366, 700);
        screen.show();
        QApplication::processEvents();
        auto *find = screen.findChild<QToolButton *>(QStringLiteral("tbrFind"));
        std::vector<double> opens;
        for (int run = 0; run < 5; ++run) {
            screen.findPanel()->close();
            QApplication::processEvents();
            t.restart();
            find->click();
            QApplication::processEvents(); // the first paint of the grid
            opens.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("open panel (Find, by name, painted): median %.1f ms  first %.1f ms  RSS now %.1f MB\n",
                    median(opens), opens.front(), currentRssMb());

        auto *search = screen.findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        std::vector<double> strokes;
        for (int round = 0; round < 20; ++round) {
            search->clear();
            for (const char *key : {"R", "A", "J", "E", "S", "H"}) {
                t.restart();
                const QString text = QString::fromLatin1(key);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (text.at(0).unicode() - 'A'), Qt::NoModifier,
                                text);
                QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, text);
                QApplication::sendEvent(search, &press);
                QApplication::sendEvent(search, &release);
                QApplication::processEvents();
                strokes.push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        std::printf("keystroke in the panel (match, scroll, repaint): median %.3f ms  max %.3f ms  row %d\n",
                    median(strokes), *std::max_element(strokes.begin(), strokes.end()),
                    screen.findPanel()->currentRow());
    }

    // The program's start, as main() runs it, to its main window painted.
    // The daily backup runs on its own thread: the window does not wait.
    session.reset();
    const QString data = QDir(dir.path()).filePath(QStringLiteral("Data.mdb"));
    const QString todays = Backups::dailyPath(data, QDate::currentDate());
    for (const bool due : {false, true}) {
        std::vector<double> starts;
        for (int run = 0; run < 5; ++run) {
            if (due)
                QFile::remove(todays);
            else if (!QFile::exists(todays))
                Backups::takeDaily(data, QDate::currentDate());
            t.restart();
            auto started = Startup::start(dir.path(), {4, 0, 0});
            ScreenRegistry screens;
            MainWindow window(*started, screens);
            window.load(OfficeUpgrade::chain(*started));
            DailyBackup backup(data, QDate::currentDate(), nullptr, {});
            window.showAsLastTime();
            QApplication::processEvents(); // the first paint
            starts.push_back(double(t.nsecsElapsed()) / 1e6);
            while (!backup.isFinished())
                QThread::msleep(5);
            if (due && backup.copy().isEmpty())
                std::printf("the backup was not taken: %s\n", qPrintable(backup.failure()));
        }
        std::printf("start to the main window (%s): median %.0f ms  first %.0f ms\n",
                    due ? "first start of the day, backup due" : "backup taken already", median(starts),
                    starts.front());
    }
    std::printf("peak RSS: %.1f MB\n", peakRssMb());
    return 0;
}
