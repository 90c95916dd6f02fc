#pragma once

#include <QPrinterInfo>

#include <functional>

class Report;

// Sends a prepared run to the system's default printer, without a dialog,
// at full page. Failures are QuorvaneErrors: ReportErrors::NoPrinter when no
// printer is installed, ReportErrors::PaperNotSupported when the paper is to
// be set on the printer and the printer does not take it; both before
// anything is printed.
namespace FormOutput {

// Called after each page with the pages done and the total.
using Progress = std::function<void(int done, int total)>;

// The printer a run goes to, checked for the report's paper when asked.
QPrinterInfo printerFor(const Report &report, bool setPrinterPaper);

// Prints pages `firstPage` to `lastPage` (from 1; 0 for all).
void print(const Report &report, bool setPrinterPaper, const Progress &progress = {}, int firstPage = 0,
           int lastPage = 0);

} // namespace FormOutput
