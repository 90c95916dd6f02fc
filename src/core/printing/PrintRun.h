#pragma once

#include "core/formats/FormatHeader.h"
#include "core/printing/FormRun.h"
#include "core/report/Report.h"
#include "core/report/ReportPainter.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The two print runs, made ready for a printer, the viewer or a PDF: the
// form run on `FormFormat1.rpt` fitted to the current format, and the
// measurement sheet on `Map.rpt`. Both open a fresh copy of their layout
// from the program's folder, so nothing of one run carries into the next.
//
// A missing layout throws PrintErrors::LayoutMissing with "File Not Found"
// and the file's path on a second line;
// any other failure (a layout that does not load or lacks a formula, no
// current format, a field row that does not read, a failing query) throws
// the QuorvaneError that caused it. Nothing is written to the database.
namespace PrintRun {

// A form run made ready: the report, the names of the clients it prints
// (one per form, in print order: what the log of printed forms records),
// and the format it was fitted to.
struct PreparedForms
{
    Report report;
    QStringList names;
    FormatHeader format;
    // How many formats carry the current mark; more than one is an older
    // office's leftover, and the run then prints with the lowest serial.
    int currentMarks = 1;
    // What a proof paints beside the forms (FormProof); empty for forms.
    ReportPainter::PageDecoration decoration;
};

inline const QString FormLayout = QStringLiteral("FormFormat1.rpt");
inline const QString MeasurementLayout = QStringLiteral("Map.rpt");
inline const QString FileNotFoundText = QStringLiteral("File Not Found");

// "File Not Found" with the missing file's path on a second line.
QString fileNotFound(const QString &path);

// The formulas the form layout must have.
const QStringList &formFormulas();

// The remark printed on every form: key `Remark` of Remark.ini, which is
// created holding a single blank when it is missing.
QString remark(const QString &programDir);

// Throws PrintErrors::NothingToPrint, rather than sending an empty sheet
// onto a pre-printed form, when none of the chosen clients is on record.
// `formatSrNo` names the format to fit; the current one when unset (a proof
// from the designer is of the format open there).
PreparedForms prepare(const QString &programDir, const QSqlDatabase &db, const FormRun &run,
                      std::optional<int> formatSrNo = std::nullopt);
Report prepareForms(const QString &programDir, const QSqlDatabase &db, const FormRun &run);

// What to tell the user about the format a run printed with: empty when it
// was the only one marked current.
QString formatNotice(const PreparedForms &forms);

// The measurement sheet: one page from the rows of `Qur_Map`. The caller
// prints page 1 only, on the system's default printer.
Report prepareMeasurement(const QString &programDir, const QSqlDatabase &db, const QString &paperName);

// A formula text that yields `text` unchanged: between single quotes.
QString literal(const QString &text);

} // namespace PrintRun
