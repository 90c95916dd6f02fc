#pragma once

#include "core/formats/ElementPlacement.h"
#include "core/formats/FieldRow.h"

#include <QVariant>

#include <array>

// A field row as it lies in `tbl_FormatDetail`, `tbl_TempFormat` and the
// first format library: sixteen encoded texts `fld1` to `fld16`. Every reader
// and writer of those tables converts here.
namespace StoredFieldRow {

inline constexpr int ColumnCount = 16;
using Columns = std::array<QVariant, ColumnCount>; // [0] is fld1

// "fld1, fld2, ..., fld16", for statements.
QString columnList();

// The columns that name a row's format and its field code, for statements
// that find rows by them (compared with encodedOwner and the encoded code).
inline const QString OwnerColumn = QStringLiteral("fld7");
inline const QString CodeColumn = QStringLiteral("fld3");

// What a placement on the designer's sheet changes in a stored row: the
// assignments of an UPDATE ("fld6 = ?, ...") and their encoded values in
// order. Positions are stored in inches, rounded as the stored form is; a
// placement without width leaves the stored width as it is.
struct PlacementUpdate
{
    QString assignments;
    QVariantList values;
};
PlacementUpdate placementUpdate(const ElementPlacement &placement);

// The stored form of `row` under the format `formatSrNo`. Numbers are written
// in plain decimal form, booleans "True"/"False"; a row without height leaves
// `fld15` null. Throws QuorvaneError for a text Windows-1252 cannot hold.
Columns toColumns(const FieldRow &row, int formatSrNo);

// The encoded `fld7` of the rows of format `srNo`: how a format's rows are found.
QString encodedOwner(int srNo);

// Reads a stored row. Font columns that are null or blank take the defaults
// of FieldRow; a blank position, size or spacing reads 0, a blank visible
// true, a blank can-grow false. A column that does not decode, or holds text
// where a number or "True"/"False" belongs, throws QuorvaneError naming the
// field and the column.
FieldRow fromColumns(const Columns &columns);

// Gives a stored row to format `srNo`, its other columns untouched.
void setOwner(Columns &columns, int srNo);

// The decoded owner (`fld7`) of a stored row; 0 when it is blank.
int ownerOf(const Columns &columns);

// A row of the plain layout of `tbl_FormatDetail` (the older databases and
// the second format library): one field, unencoded, without font or height.
struct PlainRow
{
    QString code;         // FieldName
    double left = 0.0;    // mLeft
    double top = 0.0;     // mTop
    double width = 0.0;   // mWidth
    bool canGrow = false; // CanGrow
    double spacing = 0.0; // mChar
    bool visible = true;  // Visible

    friend bool operator==(const PlainRow &, const PlainRow &) = default;
};

// The stored form of a plain row under the format `formatSrNo`: the seven
// values and the owner encoded in their text forms; the font columns and
// the height stay null, so the row reads with the defaults of FieldRow.
Columns fromPlain(const PlainRow &row, int formatSrNo);
// The plain values of a stored row (its font and height are dropped), the
// numbers exactly as its columns hold them. Throws as fromColumns does.
PlainRow toPlain(const Columns &columns);

} // namespace StoredFieldRow
