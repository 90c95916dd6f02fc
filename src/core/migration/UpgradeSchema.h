#pragma once

#include "core/migration/UpgradeOperations.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What an office's tables say about its upgrade: which steps still have
// work to do. The marker files beside the program only record this; an
// office arrives after failed tries, crashes and copied folders, so its
// markers may say anything. Every check reads the catalogue of the main
// database and of the format libraries attached to the same connection.
namespace UpgradeSchema {

// The work each step has left, as the tables show it.
struct Due
{
    bool step1 = false;   // the map table or query, or a PAN or nominee column, is missing
    bool step200 = false; // a payment column is missing (names not yet joined when all are)
    bool step300 = false; // a brokerage table, an issue column, an index, or a field table in the older layout
    bool step400 = false; // a bank-code column is missing
    bool views = false;   // a stored query is missing or not in its current form
    bool backdrops = false; // the table of the designer's scanned forms is missing

    bool any() const { return step1 || step200 || step300 || step400 || views || backdrops; }
    // Steps 1 to 3.00 done: only the bank codes or the queries are left.
    bool upTo300Done() const { return !step1 && !step200 && !step300; }
};

// How a database keeps the field rows of its formats.
enum class FieldRows {
    Missing,     // no tbl_FormatDetail
    Older,       // SrNo, FieldName, mLeft, ... (before version 3.00)
    Stored,      // fld1 .. fld16
    Interrupted, // an older program renamed the table to tbl_FormatDetail_Old and stopped
    Unknown,     // neither layout
};

// `schema` is "main" or the name a library is attached under.
bool hasTable(const QSqlDatabase &db, const QString &schema, const QString &table);
bool hasView(const QSqlDatabase &db, const QString &schema, const QString &view);
QStringList columnsOf(const QSqlDatabase &db, const QString &schema, const QString &table);
bool hasColumn(const QSqlDatabase &db, const QString &schema, const QString &table, const QString &column);
FieldRows fieldRows(const QSqlDatabase &db, const QString &schema);

// The client rows keep each applicant's whole name in FirstName once step
// 2.00 has run; that step adds the payment columns in the same transaction,
// so their presence is what says the names were joined.
bool namesJoined(const QSqlDatabase &db);

// Whether the stored query `view` exists exactly as `createStatement` makes it.
bool viewIsCurrent(const QSqlDatabase &db, const QString &view, const QString &createStatement);

// The statements that make the stored queries in their current form.
QStringList currentViewStatements();

// The columns steps 1 and 2.00 give tbl_Record, and those 3.00 gives tbl_Format.
std::span<const UpgradeOperations::NewColumn> version1Columns();
std::span<const UpgradeOperations::NewColumn> paymentColumns();
std::span<const UpgradeOperations::NewColumn> issueValueColumns();
// The tables step 3.00 makes, in the order it makes them.
QStringList version3Tables();

// The work left, with the format libraries attached under `libraries`.
Due due(const QSqlDatabase &db, const QStringList &libraries);

} // namespace UpgradeSchema
