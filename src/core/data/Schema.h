#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <span>

// The tables and stored queries of the office's databases, in the current
// version of the schema. The stored queries are views.
namespace Schema {

struct Column
{
    const char *name;
    const char *type; // SQL type as declared
};

// The 49 columns of `tbl_Record`, in order. `tbl_DeletedRecord` has the same.
std::span<const Column> recordColumns();
QStringList recordColumnNames();

// Every table and view of `Data.mdb`, on an empty database, as one transaction.
void createMain(QSqlDatabase &db);
// `Import.mdb`: formats with field rows in the stored (encoded) layout.
void createLibrary(QSqlDatabase &db);
// `Import V2.mdb`: formats with field rows in the plain layout.
void createPlainLibrary(QSqlDatabase &db);

QStringList mainTables();
QStringList mainViews();

} // namespace Schema
