#pragma once

#include "core/migration/UpgradeNotice.h"

#include <QSqlDatabase>
#include <QStringList>

// The four steps that bring a main database of an older version forward,
// named after the versions that introduced them. Each works inside the
// transaction its caller holds (UpgradeChain) and throws QuorvaneError on a
// failure that is not one of the shared operations' own. Each looks before
// it acts (a table made only when missing, a column added only when
// missing, names joined only while in parts), so a step run again on a
// database it has already changed finishes it and changes nothing else.
namespace UpgradeSteps {

// Version 1: the map table and query; PAN, occupation and nominee columns.
void step1(QSqlDatabase &db, UpgradeNotices &notices);

// Version 2.00: whole names in FirstName1..3 (first, second and last name
// joined by spaces), payment columns, Qur_Record of version 2.00.
void step200(QSqlDatabase &db, UpgradeNotices &notices);

// Version 3.00: the brokerage tables, the issue values of tbl_Format, the new
// layout of the field rows in the format libraries attached to `db` under
// the schema names `libraries` and in `db` itself.
void step300(QSqlDatabase &db, const QStringList &libraries, quint32 textColour, UpgradeNotices &notices);

// Version 4.00: bank codes in the client tables and in every format, and the
// current Qur_Record.
void step400(QSqlDatabase &db, quint32 textColour);

// The table of the designer's scanned forms, when it is missing.
void addBackdropTable(QSqlDatabase &db);

// Every stored query in its current form; those that are already are left alone.
void refreshViews(QSqlDatabase &db);

} // namespace UpgradeSteps
