#pragma once

#include <QByteArray>
#include <QSqlDatabase>

// Every client of `tbl_Record` as a comma-separated file in the import's own
// layout (ClientCsvImport): a header line of the column names, then one line
// of 34 fields a client in key order, so that an office can pass its clients
// through a spreadsheet and import them elsewhere. RFC 4180 quoting, UTF-8
// with a byte-order mark (which spreadsheets need to read it as UTF-8),
// lines ending in CR LF, birth dates as day/month/year.
namespace ClientCsvExport {

struct Result
{
    QByteArray text;
    int clients = 0;
};

// Throws QuorvaneError when the table cannot be read.
Result write(const QSqlDatabase &db);

} // namespace ClientCsvExport
