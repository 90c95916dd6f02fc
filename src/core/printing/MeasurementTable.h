#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The rows of the measurement sheet, `tbl_Map`: top positions in inches
// from 0.3 to 16.05 in steps of 0.15, one line each on the sheet.
namespace MeasurementTable {

inline constexpr int RowCount = 106;

// The 106 values as stored: "0.3", "0.45", ... "16.05".
QStringList values();

// Empties the table and fills it with `values()`, as one transaction.
// Throws QuorvaneError, leaving the table as it was, on failure.
void refill(const QSqlDatabase &db);

} // namespace MeasurementTable
