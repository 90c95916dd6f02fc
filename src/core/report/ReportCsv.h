#pragma once

#include "core/report/ReportData.h"

#include <QByteArray>
#include <QString>

// The rows of a report as a comma-separated file that a spreadsheet opens
// as it is: UTF-8 with a byte order mark (without it some spreadsheets read
// the names as the local code page), a heading line of the column names,
// CRLF line ends, and RFC 4180 quoting.
namespace ReportCsv {

// Numbers print in their shortest exact form with a point, dates as
// yyyy-MM-dd, empty values as nothing. A text that a spreadsheet would take
// for a formula (starting with =, +, -, @, a tab or a carriage return) gets
// a leading apostrophe, so opening the file never runs anything.
QByteArray encode(const ReportData &data);

// Writes the file whole or not at all. Throws QuorvaneError when it cannot.
void write(const ReportData &data, const QString &path);

} // namespace ReportCsv
