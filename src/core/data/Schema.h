#pragma once

#include "core/data/Dialect.h"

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
// The statements createMain runs on `engine`, for a caller that makes the
// schema inside a transaction of its own.
QStringList mainStatements(Dialect::Engine engine);
// `Import.mdb`: formats with field rows in the stored (encoded) layout.
void createLibrary(QSqlDatabase &db);
// `Import V2.mdb`: formats with field rows in the plain layout.
void createPlainLibrary(QSqlDatabase &db);

// Single statements of the schema, for the upgrade of older databases.
QString createTableStatement(const QString &table, std::span<const Column> columns);
QString fieldRowTableStatement(const QString &table); // fld1..fld16, all long text
// The statement of one table of `Data.mdb` whose creation needs no column
// list from the caller (any table but the two client tables), by name in any case.
QString tableStatement(const QString &table);
QString formatDetailIndexStatement();
// A format library's table of scans, made when a library first carries one.
QString libraryBackdropStatement();
QString recordIndexStatement();
QString applicationIndexStatement();
QString recordQueryStatement(); // Qur_Record as it is now
// Qur_Record as version 2.00 defined it: the first 47 client columns, from
// tbl_Record alone.
QString recordQueryVersion2Statement();
QString issueWiseQueryStatement();
QString payableQueryStatement();
QString printQueryStatement();
QString mapQueryStatement();

QStringList mainTables();
QStringList mainViews();

} // namespace Schema
