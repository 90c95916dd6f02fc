/*
 * Resolves which printer a report goes to, checks the paper that printer offers, and prints the
 * report's pages full page through a calibration correction. printOut picks the printer with
 * printerFor, can refuse unsupported paper, builds a high-resolution QPrinter and hands it to
 * print. print is also the entry point for a printer the caller set up. correctionFor decides for
 * each print whether a stored printer profile adjusts the pages, and returns the identity
 * transform whenever none does.
 */
#include "ui/report/ReportPrinter.h"

#include "core/common/QuorvaneError.h"
#include "core/printing/CalibrationStore.h"
#include "core/report/Report.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportPainter.h"

#include <QPrinter>

namespace {

const QString kSource = QStringLiteral("Printer");

// Two sizes in points count as equal when each side differs by less than one point. So 595.28 ×
// 841.89 matches an offered 595 × 842, with differences of 0.28 and 0.11.
bool sameSize(const QSizeF &a, const QSizeF &b)
{
    return qAbs(a.width() - b.width()) < 1.0 && qAbs(a.height() - b.height()) < 1.0;
}

} // namespace

namespace ReportPrinter {

QPrinterInfo printerFor(const Report &report)
{
    const QString device = report.printer().device;
    if (!device.isEmpty()) {
        const QPrinterInfo chosen = QPrinterInfo::printerInfo(device);
        if (chosen.isNull())
            throw QuorvaneError(ReportErrors::NoPrinter, kSource,
                                QStringLiteral("The printer \"%1\" is not installed.").arg(device));
        return chosen;
    }
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (standard.isNull())
        throw QuorvaneError(
            ReportErrors::NoPrinter, kSource,
            QStringLiteral("No printer is installed. Install a printer and make it the default, "
                           "or save the report as a PDF."));
    return standard;
}

bool supportsPaper(const QPrinterInfo &printer, const QPageSize &paper)
{
    const QSizeF wanted = paper.size(QPageSize::Point);
    for (const QPageSize &offered : printer.supportedPageSizes()) {
        // Matching ids settle it except for Custom, since two custom sizes share that id without
        // sharing a size; those fall through to the size check.
        if (offered.id() == paper.id() && paper.id() != QPageSize::Custom)
            return true;
        const QSizeF size = offered.size(QPageSize::Point);
        // The transposed check accepts a size the printer lists in the other orientation, such as
        // 842 × 595 for 595 × 842.
        if (sameSize(size, wanted) || sameSize(size.transposed(), wanted))
            return true;
    }
    return false;
}

QTransform correctionFor(const QPrinter &printer, const Calibration &calibration)
{
    // A file is what the page is; only a printer misplaces it.
    if (calibration.officeDir.isEmpty() || printer.outputFormat() != QPrinter::NativeFormat ||
        !printer.outputFileName().isEmpty())
        return {};
    const std::optional<PrinterProfile> profile =
        CalibrationStore::load(calibration.officeDir, printer.printerName());
    if (!profile || (calibration.pages == Calibration::Pages::Report && !profile->reports))
        return {};
    return profile->correction(printer.resolution());
}

void print(const Report &report, QPrinter &printer, int firstPage, int lastPage,
           const Calibration &calibration)
{
    // Full page puts the painter's origin at the paper's edge rather than at the printable area,
    // so printer margins do not shift calibrated positions.
    printer.setFullPage(true);
    ReportPainter::paint(report.pages(), printer, firstPage, lastPage, {},
                         correctionFor(printer, calibration));
}

void printOut(const Report &report, int firstPage, int lastPage, bool checkPrinterPaper,
              const Calibration &calibration)
{
    const QPrinterInfo info = printerFor(report);
    if (checkPrinterPaper && !supportsPaper(info, report.pageSize()))
        throw QuorvaneError(ReportErrors::PaperNotSupported, kSource,
                            QStringLiteral("The printer \"%1\" does not take %2 paper.")
                                .arg(info.printerName(), report.pageSize().name()));
    QPrinter printer(info, QPrinter::HighResolution);
    // A report without a title still gets a job name in the print queue.
    printer.setDocName(report.title().isEmpty() ? QStringLiteral("Quorvane") : report.title());
    print(report, printer, firstPage, lastPage, calibration);
}

} // namespace ReportPrinter
