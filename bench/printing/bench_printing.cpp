// The print run's figures, on an office of 10,000 clients (more with a
// second argument) and its DEFAULT format of all 96 fields:
// - `quorvane-cli print` of 1, 1,000 and 10,000 forms into a PDF, the whole
//   process timed and its peak memory read. Targets: 1,000 forms ≤ 0.7 s,
//   10,000 forms ≤ 7 s and ≤ 80 MB, and ≤ 1.3 × the peak of 1,000 forms.
// - the run of 10,000 forms to a printer (Qt's PDF printer here): time from
//   the press to the first page painted. Target ≤ 0.3 s.
// - the Print Form list of all clients read and put into its model.
//   Target 300 ms.
#include "FormClients.h"

#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/common/Allocator.h"
#include "core/formats/FormatStore.h"
#include "core/printing/PrintClientModel.h"
#include "core/printing/PrintRun.h"
#include "core/printing/PrintSelection.h"
#include "core/report/ReportPainter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

struct ChildRun
{
    double seconds = 0;
    double peakMb = 0;
    int status = -1;
};

// Runs the program as an office would, and reads its own peak memory.
ChildRun runCli(const QStringList &arguments)
{
    QList<QByteArray> bytes{QByteArrayLiteral(QUORVANE_CLI)};
    for (const QString &a : arguments)
        bytes << a.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    // Its report of each run would only clutter the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, QUORVANE_CLI, &quiet, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", QUORVANE_CLI);
    posix_spawn_file_actions_destroy(&quiet);
    ChildRun run;
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

QString firstClients(int count)
{
    QStringList numbers;
    for (int i = 1; i <= count; ++i)
        numbers << QString::number(i);
    return numbers.join(QLatin1Char(','));
}

} // namespace

int main(int argc, char *argv[])
{
    Allocator::keepLargeBlocks();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    OfficeSetup::init(dir.path()); // DEFAULT, current: a row for each of the 96 fields
    // bench_printing [REPEATS] [CLIENTS]
    const int repeats = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 3;
    const int clients = argc > 2 ? qMax(10000, QByteArray(argv[2]).toInt()) : 10000;
    {
        const auto session = Startup::start(dir.path(), {4, 0, 0});
        addFormClients(session->mainDb(), clients);
        std::printf("office: %d clients, format rows: %lld\n", clients,
                    static_cast<long long>(FormatStore(session->mainDb()).loadCurrent()->rows.size()));
    }

    // The whole process, as an office runs it; the best of a few runs, as
    // other work on the machine only ever adds time.
    const QString pdf = dir.filePath(QStringLiteral("forms.pdf"));
    double peakAtThousand = 0;
    for (const int forms : {1, 1000, 10000}) {
        const QString chosen = forms == clients ? QStringLiteral("all") : firstClients(forms);
        ChildRun best;
        for (int r = 0; r < repeats; ++r) {
            const ChildRun run = runCli({QStringLiteral("print"), dir.path(), QStringLiteral("--pdf"), pdf,
                                         QStringLiteral("--clients"), chosen, QStringLiteral("--paper"),
                                         QStringLiteral("Tabloid"), QStringLiteral("--date"),
                                         QStringLiteral("01/01/2025")});
            if (run.status != 0)
                qFatal("quorvane-cli print failed (%d)", run.status);
            if (r == 0 || run.seconds < best.seconds)
                best = run;
            best.peakMb = qMax(best.peakMb, run.peakMb);
        }
        if (forms == 1000)
            peakAtThousand = best.peakMb;
        std::printf("quorvane-cli print, %5d forms into a PDF: %7.3f s wall, peak RSS %6.1f MB, PDF %.1f MB\n",
                    forms, best.seconds, best.peakMb, double(QFileInfo(pdf).size()) / (1024.0 * 1024.0));
        if (forms == 10000)
            std::printf("  10,000 forms' peak is %.2f x the peak of 1,000 (target 1.3)\n",
                        best.peakMb / qMax(1.0, peakAtThousand));
    }
    std::printf("targets: 1,000 forms <= 0.7 s; 10,000 forms <= 7 s and <= 80 MB\n");

    const auto session = Startup::start(dir.path(), {4, 0, 0});
    const QSqlDatabase db = session->mainDb();
    // The printer's run: the press prepares the run, counts the forms for
    // the progress bar and paints page after page.
    {
        FormRun run;
        for (int i = 1; i <= 10000; ++i)
            run.srNos.append(i);
        run.date = QDate(2025, 1, 1);
        run.paperName = QStringLiteral("Tabloid");
        run.printMode = 1;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setFullPage(true);
        QElapsedTimer timer;
        timer.start();
        qint64 firstStep = -1;
        const Report report = PrintRun::prepareForms(dir.path(), db, run);
        ReportPainter::paint(report.pages(), printer, 0, 0, [&](qsizetype done, qsizetype) {
            if (done == 1)
                firstStep = timer.elapsed();
        });
        std::printf("10,000 forms to a printer: first progress step after %lld ms (target 300), all %lld ms\n",
                    static_cast<long long>(firstStep), static_cast<long long>(timer.elapsed()));
    }

    PrintSelection selection(db);
    PrintClientModel model;
    QElapsedTimer timer;
    timer.start();
    const auto defaults = selection.defaults(QStringLiteral("DEFAULT"));
    model.setRows(selection.allClients(defaults));
    const qint64 listed = timer.elapsed();
    std::printf("Print Form list, %d clients: %lld ms\n", model.total(), static_cast<long long>(listed));
    timer.restart();
    model.setAllTicked(true);
    const QList<PaymentRow> ticked = model.tickedRows();
    std::printf("Select All and read the ticked rows: %lld ms (%lld rows)\n",
                static_cast<long long>(timer.elapsed()), static_cast<long long>(ticked.size()));
    std::printf("this process's peak RSS: %.1f MB\n", peakRssMb());
    return 0;
}
