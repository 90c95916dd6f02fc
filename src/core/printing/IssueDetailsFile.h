#pragma once

#include "core/printing/PaymentRow.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// `IssueDetails.txt` in the program's folder: the details that print on the
// forms of the chosen clients, one tab-separated line each under a heading
// line, for the office to take into a spreadsheet or a letter.
namespace IssueDetailsFile {

inline const QString FileName = QStringLiteral("IssueDetails.txt");

// "Client Name", "Qty", "Price", "Amount", "Chk/Draft", "Number", "Date",
// "Bank": the client list's own headings.
QStringList heading();

// Writes the file anew (UTF-8, lines ended CR LF), a line per row of `rows`
// in their order whose client is still on record, and returns how many
// lines of clients it holds; with none on record, writes nothing and
// returns 0. The older file is replaced only by a whole new one. Throws
// QuorvaneError when the records cannot be read or the file written.
int write(const QSqlDatabase &db, const QString &programDir, const QList<PaymentRow> &rows);

} // namespace IssueDetailsFile
