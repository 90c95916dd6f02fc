// The preview of a long form run: 10,000 forms (or the number given) of the
// DEFAULT format. Times the press of Preview to the first page on screen
// (target 0.5 s) and the move to the last page (target 0.2 s), and reads the
// peak memory (target 150 MB).
#include "FormClients.h"

#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/common/Allocator.h"
#include "core/printing/PaymentDetails.h"
#include "core/printing/PrintRun.h"
#include "ui/report/ReportViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    Allocator::keepLargeBlocks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int forms = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 10000;
    QTemporaryDir dir;
    OfficeSetup::init(dir.path());
    const auto session = Startup::start(dir.path(), {4, 0, 0});
    addFormClients(session->mainDb(), forms);
    const double setupMb = peakRssMb();

    QWidget frame;
    frame.resize(1200, 900);
    frame.show();
    ReportViewer viewer(&frame);
    viewer.enableDisplayOptions();
    QApplication::processEvents();

    FormRun run;
    for (int i = 1; i <= forms; ++i)
        run.srNos.append(i);
    run.date = QDate(2025, 1, 1);
    run.paperName = QStringLiteral("Tabloid");
    run.printMode = 1;

    QList<PaymentRow> ticked;
    for (int i = 1; i <= forms; ++i) {
        PaymentRow row;
        row.srNo = i;
        row.qty = QStringLiteral("150");
        row.price = QStringLiteral("100");
        row.amount = QStringLiteral("15000");
        row.type = QStringLiteral("Cheq.");
        row.number = QStringLiteral("123456");
        row.date = QStringLiteral("05/03/2025");
        row.bank = QStringLiteral("STATE BANK");
        ticked.append(row);
    }

    // As the Print Form screen does on Preview: the ticked rows' payment
    // details stored, the run prepared, the viewer shown.
    QElapsedTimer timer;
    timer.start();
    const PaymentDetails::Outcome saved = PaymentDetails::save(session->mainDb(), ticked);
    if (saved.failure)
        qFatal("%s", qPrintable(saved.failure->description()));
    const qint64 stored = timer.elapsed();
    viewer.setSource(PrintRun::prepareForms(dir.path(), session->mainDb(), run));
    const qint64 prepared = timer.elapsed();
    viewer.refresh();
    viewer.showReport();
    QWidget *pages = viewer.findChild<QWidget *>(QStringLiteral("preview"));
    QApplication::processEvents();
    pages->repaint();
    const qint64 firstPage = timer.elapsed();
    std::printf("Preview of %d forms: first page on screen after %lld ms (payment details stored %lld ms, "
                "run prepared %lld ms; target 500), %d pages\n",
                forms, static_cast<long long>(firstPage), static_cast<long long>(stored),
                static_cast<long long>(prepared - stored), viewer.pageCount());

    timer.restart();
    viewer.setCurrentPage(viewer.pageCount());
    pages->repaint();
    std::printf("to the last page: %lld ms (target 200), now on page %d\n",
                static_cast<long long>(timer.elapsed()), viewer.currentPage());
    timer.restart();
    viewer.setCurrentPage(viewer.pageCount() / 2);
    pages->repaint();
    std::printf("to the middle page: %lld ms\n", static_cast<long long>(timer.elapsed()));
    std::printf("peak RSS: %.1f MB (target 150; %.1f MB before the preview)\n", peakRssMb(), setupMb);
    return 0;
}
