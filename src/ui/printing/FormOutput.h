#pragma once

#include "core/printing/FormPrintJob.h"
#include "core/report/ReportPainter.h"

#include <QPrinterInfo>

#include <functional>

class QPrinter;
class Report;

// Sends a prepared run to the system's default printer, without a dialog,
// at full page: every position is measured from the paper's corner.
// Failures are QuorvaneErrors: ReportErrors::NoPrinter when no printer is
// installed, ReportErrors::PaperNotSupported when the paper is to be set on
// the printer and the printer does not take it, ReportErrors::PrintFailed
// when the printer refuses the page or the job; all before anything is
// printed.
namespace FormOutput {

// Called after each page with the pages done and the total.
using Progress = std::function<void(int done, int total)>;
// Called once, when the printer has taken the job (its page accepted and
// painting begun) and before the first page: the moment a run counts as
// printed. It must not throw; a job cannot be called back once begun.
using Started = std::function<void()>;

// The printer a run goes to, checked for the report's paper when asked:
// the queue named `device`, else the report's own, else the default.
QPrinterInfo printerFor(const Report &report, bool setPrinterPaper, const QString &device = {});

// Makes `printer` ready for the report at full page: the report's paper
// only with `setPrinterPaper`, otherwise the printer's own paper turned to
// the report's orientation. Throws ReportErrors::PrintFailed when the
// printer does not take it.
void setUp(QPrinter &printer, const Report &report, bool setPrinterPaper);

// The whole sheet a printer paints on, in twips, as set up.
QSizeF pageOf(const QPrinter &printer);

// Prints pages `firstPage` to `lastPage` (from 1; 0 for all). The printer's
// paper is set to the report's only with `setPrinterPaper`; otherwise the
// printer keeps the paper it has and the pages are painted from its corner.
// With `officeDir`, the pages are corrected by the printer's calibration
// there, when it has one. `decoration` is a proof's (FormProof). `device`
// names the queue, as printerFor() takes it.
void print(const Report &report, bool setPrinterPaper, const Progress &progress = {}, int firstPage = 0,
           int lastPage = 0, const Started &started = {}, const QString &officeDir = {},
           const ReportPainter::PageDecoration &decoration = {}, const QString &device = {});

// The default printer as the output of a form run.
class Printer : public FormPrintJob::Output
{
public:
    // `officeDir`: whose printer calibrations apply. `device`: the queue,
    // or empty for the default printer.
    Printer(bool setPrinterPaper, QString officeDir, Progress progress = {}, QString device = {})
        : m_setPrinterPaper(setPrinterPaper)
        , m_officeDir(std::move(officeDir))
        , m_progress(std::move(progress))
        , m_device(std::move(device))
    {}

    Kind kind() const override { return Kind::Printer; }
    std::optional<QSizeF> page(const Report &report) override;
    void send(const PrintRun::PreparedForms &forms, const std::function<void()> &started) override;

private:
    bool m_setPrinterPaper;
    QString m_officeDir;
    Progress m_progress;
    QString m_device;
};

} // namespace FormOutput
