#pragma once

#include "core/report/Report.h"

#include <QString>
#include <QStringList>

// The office's own reports (the brokerage reports, the log of printed
// forms): a file beside the program, headed with the firm's name as its
// title and the firm's second line in its formula `reset`, and filled with
// the rows the caller read.
namespace OfficeReport {

inline const QString FileNotFoundText = QStringLiteral("File Not Found");
// Shown on the report screens while a report is built.
inline const QString PleaseWaitText = QStringLiteral("Printing Please Wait  . . . . . . . . . . . ");
inline const QString SecondLineFormula = QStringLiteral("reset");

// "File Not Found" with the missing file's path on a second line, so the
// clerk knows which file to lay down again.
QString fileNotFound(const QString &programDir, const QString &fileName);

// Whether the report file lies in the program's folder.
bool exists(const QString &programDir, const QString &fileName);
// Throws QuorvaneError (ErrorNumber::FileNotFound, "File Not Found") unless
// it does.
void require(const QString &programDir, const QString &fileName);

// A fresh copy of the file, given the firm's lines and the rows, with its
// records read. Throws QuorvaneError (ErrorNumber::FileNotFound, "File Not
// Found") when the file is missing, and the engine's failure when it does
// not load, lacks `reset` or reads a column the rows do not have.
Report prepare(const QString &programDir, const QString &fileName, const QString &firmName,
               const QString &secondLine, ReportData rows);

// The name a saved copy of a report is offered under: the screen's caption
// without its last word "Report", then the names it was narrowed to
// ("Issue Wise Brokerage - NARMADA INFRA"). Characters a file name cannot
// hold become "-"; a long list of names is cut.
QString documentName(const QString &caption, const QStringList &filter);

} // namespace OfficeReport
