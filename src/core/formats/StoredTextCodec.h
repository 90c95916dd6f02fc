#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// The reversible encoding of every value of a field row (the sixteen `fld`
// columns of `tbl_FormatDetail`, `tbl_TempFormat` and the format libraries).
// Each character becomes its Windows-1252 code times `Multiplier` plus
// `Addend`, in decimal; the numbers are joined with "|". "True" is stored as
// "607|817|838|726".
//
// Stored data can only be read back with the pair that wrote it: never change
// these two numbers in a program that has offices' data behind it.
namespace StoredTextCodec {

inline constexpr int Multiplier = 7;
inline constexpr int Addend = 19;
static_assert(255 * Multiplier + Addend <= 32767, "every stored number must fit in 16 bits");

// The stored form of `text`; the empty text stays empty. A character that
// Windows-1252 cannot hold throws QuorvaneError naming it: storing something
// else in its place would silently change the format.
QString encode(QStringView text);

// The text that `stored` encodes. Every part must be a decimal number (the
// encoder writes whole numbers; a fraction is rounded, an exact half to the
// even neighbour) that comes back to a code from 0 to 255. Anything else, an
// empty part after a trailing "|" included, throws QuorvaneError naming the
// bad part. Never crashes, whatever the input.
QString decode(QStringView stored);
// The same into `out` (emptied first), without allocating for short texts:
// for readers that only look at the text.
void decode(QStringView stored, QVarLengthArray<QChar, 64> &out);

// The code that one stored number stands for, or -1 when it stands for none.
int codeOf(QStringView part);

} // namespace StoredTextCodec
