#include "ui/printing/FormOutput.h"

#include "core/common/QuorvaneError.h"
#include "core/report/PageFeed.h"
#include "core/report/Report.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportPainter.h"
#include "ui/report/ReportPrinter.h"

#include <QPainter>
#include <QPrinter>

namespace FormOutput {

QPrinterInfo printerFor(const Report &report, bool setPrinterPaper)
{
    const QPrinterInfo info = ReportPrinter::printerFor(report);
    if (setPrinterPaper && !ReportPrinter::supportsPaper(info, report.pageSize()))
        throw QuorvaneError(ReportErrors::PaperNotSupported, QStringLiteral("Printer"),
                            QStringLiteral("The printer \"%1\" does not take %2 paper.")
                                .arg(info.printerName(), report.pageSize().name()));
    return info;
}

void print(const Report &report, bool setPrinterPaper, const Progress &progress, int firstPage, int lastPage,
           const Started &started)
{
    const QPrinterInfo info = printerFor(report, setPrinterPaper);
    ReportPages pages = report.pages();
    const auto range = ReportPainter::pageRange(pages, firstPage, lastPage);
    // Counting is cheap for forms (a page each, nothing measured).
    const qsizetype total = ReportPainter::pagesIn(pages, range);
    const QPageLayout pageLayout = pages.sheet().pageLayout();

    // Page by page rather than through ReportPrinter::print, so that a long
    // run can say how far it has come.
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(report.title().isEmpty() ? QStringLiteral("Quorvane") : report.title());
    printer.setFullPage(true);
    // The paper in the printer is the office's to choose: only the tick box
    // asks for the report's paper to be set as well.
    const bool laidOut = setPrinterPaper ? printer.setPageLayout(pageLayout)
                                         : printer.setPageOrientation(pageLayout.orientation());
    if (!laidOut)
        throw QuorvaneError(ReportErrors::PrintFailed, QStringLiteral("Printer"),
                            QStringLiteral("The printer \"%1\" does not take the page of the report.")
                                .arg(info.printerName()));
    PageFeed feed(std::move(pages), range.first, range.second);
    QPainter painter;
    if (!painter.begin(&printer))
        throw QuorvaneError(
            ReportErrors::PrintFailed, QStringLiteral("Printer"),
            QStringLiteral("The printer \"%1\" cannot be printed on.").arg(info.printerName()));
    if (started)
        started();
    ReportPainter::paintFeed(feed, painter, printer, total, [&](qsizetype done, qsizetype all) {
        if (progress)
            progress(int(done), int(all));
    });
    painter.end();
}

} // namespace FormOutput
