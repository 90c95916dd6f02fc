#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Copies the rows of an office's tables from one connection to another, of
// either engine, and proves the copy: the same number of rows and the same
// sum of every number column in each table on both sides.
namespace TableCopy {

struct TableFigures
{
    QString table;
    qint64 rows = 0;
    double sum = 0; // of every number column together
};

// Adds every row of each of `tables` in `from` to the same table in `to`
// (the columns the two have in common, by name in any case), by COPY to a
// server and a batch of rows per statement to a file, then compares the
// figures of both sides. Runs inside the
// caller's transaction on `to`. Throws QuorvaneError naming the table when a
// row is refused or the figures differ. Returns the figures of `to`.
QList<TableFigures> copy(const QSqlDatabase &from, const QSqlDatabase &to, const QStringList &tables);

// The figures of one table.
TableFigures figures(const QSqlDatabase &db, const QString &table);

} // namespace TableCopy
