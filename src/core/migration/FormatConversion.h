#pragma once

#include "core/formats/FieldRow.h"
#include "core/migration/UpgradeNotice.h"

#include <QSqlDatabase>

// Field rows of formats written before version 3.00 are kept in a typed
// layout of tbl_FormatDetail (SrNo, FieldName, mLeft, mTop, mWidth, CanGrow,
// mChar, Visible). These turn it into the sixteen encoded columns, always
// through StoredFieldRow, and add the rows of field codes older formats lack.
// The caller holds the transaction: a failure throws QuorvaneError and the
// caller rolls everything back.
namespace FormatConversion {

// A row as the conversion makes it: the given code with the default text
// attributes (not bold, 8.25 points, "MS Sans Serif", `textColour`).
FieldRow defaultRow(const QString &code, quint32 textColour);

// Each converts only a table in the older layout (or one an older program
// left half converted); a table already in the current layout is left as it
// is and a missing one is made empty, both without a message.

// The format library attached to `db` as `schema`: one new row per older
// row, in stored order. "Import Database Converted Successfully".
void convertLibrary(QSqlDatabase &db, quint32 textColour, UpgradeNotices &notices,
                    const QString &schema = QStringLiteral("main"));

// The main database: per format (by SrNo), the eight rows of Occupation11 to
// Occupation71 and City3 first, then its converted rows.
// "Database Converted Successfully".
void convertMain(QSqlDatabase &db, quint32 textColour, UpgradeNotices &notices);

// FCode1, RTGS1 and IFCI1, not visible, for every format that has field rows
// and lacks them.
void addBankCodeRows(QSqlDatabase &db, quint32 textColour);

} // namespace FormatConversion
