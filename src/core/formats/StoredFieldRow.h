#pragma once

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

// The decoded owner (`fld7`) of a stored row; 0 when it is blank.
int ownerOf(const Columns &columns);

} // namespace StoredFieldRow
