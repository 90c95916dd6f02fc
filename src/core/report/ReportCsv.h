#pragma once

#include "core/report/ReportData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Report;
struct ReportDefinition;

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

// The report's rows as the reader of the report knows them: the columns the
// report prints, in the rows' order, each headed by the report's own caption
// of it (the heading over its details field, or the caption beside it in a
// group's header) rather than the database's name. Columns the report does
// not print are left out.
QByteArray encode(const Report &report);
void write(const Report &report, const QString &path);
// The caption the report gives a column: empty when it does not print it,
// the column's name when it prints it under no caption.
QString caption(const ReportDefinition &definition, const QString &column);

} // namespace ReportCsv
