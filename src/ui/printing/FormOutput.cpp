/*
 * Chooses the printer queue for a report, prepares a QPrinter for it at full page, and prints the
 * report's pages one by one with the printer's calibration correction and a progress callback.
 * print runs printerFor, then setUp, then reads the correction and begins the painter, and each of
 * these throws a QuorvaneError before paintFeed is reached. The Printer class is the FormPrintJob
 * output: page() reports the set-up sheet size in twips, and send() hands prepared forms to print.
 */
#include "ui/printing/FormOutput.h"

#include "core/common/QuorvaneError.h"
#include "core/report/PageFeed.h"
#include "core/report/PaperSizes.h"
#include "core/report/RenderedReport.h"
#include "core/report/Report.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportPainter.h"
#include "ui/report/ReportPrinter.h"

#include <QPainter>
#include <QPrinter>

namespace FormOutput {

// A named device must be installed, else NoPrinter; with no device, ReportPrinter::printerFor
// picks the queue. The paper is checked only when it is to be set on the printer, so without the
// tick a report prints on whatever paper the printer holds.
QPrinterInfo printerFor(const Report &report, bool setPrinterPaper, const QString &device)
{
    QPrinterInfo info;
    if (device.isEmpty()) {
        info = ReportPrinter::printerFor(report);
    } else {
        info = QPrinterInfo::printerInfo(device);
        if (info.isNull())
            throw QuorvaneError(ReportErrors::NoPrinter, QStringLiteral("Printer"),
                                QStringLiteral("The printer \"%1\" is not installed.").arg(device));
    }
    if (setPrinterPaper && !ReportPrinter::supportsPaper(info, report.pageSize()))
        throw QuorvaneError(ReportErrors::PaperNotSupported, QStringLiteral("Printer"),
                            QStringLiteral("The printer \"%1\" does not take %2 paper.")
                                .arg(info.printerName(), report.pageSize().name()));
    return info;
}

void setUp(QPrinter &printer, const Report &report, bool setPrinterPaper)
{
    ReportSheet sheet;
    sheet.pageSize = PaperSizes::pageSize(report.definition().page.paper);
    sheet.orientation = report.definition().page.orientation;
    const QPageLayout pageLayout = sheet.pageLayout();
    // Full page before the layout, so positions count from the paper's corner and not from the
    // printable margin.
    printer.setFullPage(true);
    // The paper in the printer is the office's to choose: only the tick box
    // asks for the report's paper to be set as well.
    const bool laidOut = setPrinterPaper ? printer.setPageLayout(pageLayout)
                                         : printer.setPageOrientation(pageLayout.orientation());
    // Either call returns false when the printer does not take the page or the orientation, and
    // the run stops before a painter is begun.
    if (!laidOut)
        throw QuorvaneError(ReportErrors::PrintFailed, QStringLiteral("Printer"),
                            QStringLiteral("The printer \"%1\" does not take the page of the report.")
                                .arg(printer.printerName()));
}

QSizeF pageOf(const QPrinter &printer)
{
    // Points to twips at 20 twips per point: a letter sheet of 612 × 792 points gives 12240 ×
    // 15840 twips.
    return printer.pageLayout().fullRectPoints().size() * 20.0;
}

std::optional<QSizeF> Printer::page(const Report &report)
{
    // The same printer choice and set-up that print uses, so the page size reported matches the
    // page printed.
    QPrinter printer(printerFor(report, m_setPrinterPaper, m_device), QPrinter::HighResolution);
    setUp(printer, report, m_setPrinterPaper);
    return pageOf(printer);
}

void Printer::send(const PrintRun::PreparedForms &forms, const std::function<void()> &started)
{
    // A proof is one form: its first page.
    const int last = forms.decoration.isEmpty() ? 0 : 1;
    print(forms.report, m_setPrinterPaper, m_progress, 0, last, started, m_officeDir, forms.decoration, m_device);
}

void print(const Report &report, bool setPrinterPaper, const Progress &progress, int firstPage, int lastPage,
           const Started &started, const QString &officeDir, const ReportPainter::PageDecoration &decoration,
           const QString &device)
{
    // The queue and paper are checked before the pages are taken from the report, so a missing
    // printer stops the run before any page work.
    const QPrinterInfo info = printerFor(report, setPrinterPaper, device);
    ReportPages pages = report.pages();
    const auto range = ReportPainter::pageRange(pages, firstPage, lastPage);
    // Counting is cheap for forms (a page each, nothing measured).
    const qsizetype total = ReportPainter::pagesIn(pages, range);

    // Page by page rather than through ReportPrinter::print, so that a long
    // run can say how far it has come.
    QPrinter printer(info, QPrinter::HighResolution);
    // Untitled reports appear in the print queue as "Quorvane".
    printer.setDocName(report.title().isEmpty() ? QStringLiteral("Quorvane") : report.title());
    setUp(printer, report, setPrinterPaper);
    // Read after setUp, since the correction is looked up for the printer as set up, among the
    // form calibrations of officeDir.
    const QTransform correction =
        ReportPrinter::correctionFor(printer, {officeDir, ReportPrinter::Calibration::Pages::Forms});
    PageFeed feed(std::move(pages), range.first, range.second);
    QPainter painter;
    if (!painter.begin(&printer))
        throw QuorvaneError(
            ReportErrors::PrintFailed, QStringLiteral("Printer"),
            QStringLiteral("The printer \"%1\" cannot be printed on.").arg(info.printerName()));
    // started runs only once begin has succeeded, and before the first page is painted.
    if (started)
        started();
    // Paints the pages range.first to range.second from the feed; the progress counts are narrowed
    // to int, and the callback is skipped when none was given.
    ReportPainter::paintFeed(
        feed, painter, printer, total,
        [&](qsizetype done, qsizetype all) {
            if (progress)
                progress(int(done), int(all));
        },
        correction, decoration);
    painter.end();
}

} // namespace FormOutput
