#pragma once

#include <QPageSize>
#include <QPrinterInfo>
#include <QTransform>

class QPrinter;
class Report;

// Printing a report on a real printer or one the caller set up. Pages go
// out at full page: positions from the paper's edge, no printer margins,
// no scaling.
namespace ReportPrinter {

// The printer selected for the report, or the system's default. Throws
// QuorvaneError (ReportErrors::NoPrinter) when there is none.
QPrinterInfo printerFor(const Report &report);

// Whose printer calibrations a print goes through, and what it prints:
// forms always follow a calibrated printer's profile, reports only when the
// profile says "Correct reports on this printer too". No office, no
// correction.
struct Calibration
{
    enum class Pages { Report, Forms };
    QString officeDir;
    Pages pages = Pages::Report;
};

// What every page printed on `printer` is painted through: its profile in
// the office, as `calibration` asks; none for a PDF file, a printer never
// calibrated, or a report on a printer whose profile leaves reports alone.
// Throws QuorvaneError for a damaged profile.
QTransform correctionFor(const QPrinter &printer, const Calibration &calibration);

// Whether the printer offers the paper, in either orientation.
bool supportsPaper(const QPrinterInfo &printer, const QPageSize &paper);

// Prints pages `firstPage` to `lastPage` (from 1; 0 for all) on the
// report's printer without a dialog. With `checkPrinterPaper` a paper the
// printer does not offer is refused (ReportErrors::PaperNotSupported)
// before anything is printed.
void printOut(const Report &report, int firstPage = 0, int lastPage = 0, bool checkPrinterPaper = false,
              const Calibration &calibration = {});

// Paints the pages on a printer the caller has chosen (a print dialog, a
// PDF file), through correctionFor(). Throws QuorvaneError when the printer
// refuses.
void print(const Report &report, QPrinter &printer, int firstPage = 0, int lastPage = 0,
           const Calibration &calibration = {});

} // namespace ReportPrinter
