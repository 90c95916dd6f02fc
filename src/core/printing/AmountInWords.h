#pragma once

#include <QString>

// Amounts, quantities and prices in upper-case English words in the Indian
// numbering system (hundreds, thousands, lacs, crores), with rupees and
// paise, for the "in words" boxes of the application forms.
namespace AmountInWords {

// The words of `value`, the text of a number as typed (surrounding blanks
// are ignored). The blanks inside and at the end of the result are part of
// it: they come from the word tables, and stored words are compared and
// printed as they are. Above 999999999.99 the result is the limit message,
// unchanged in mixed case. Throws QuorvaneError for a text that is not
// digits with at most one decimal point (a sign, separators, an exponent),
// so that no garbled words reach a printed form.
QString of(const QString &value);

// The result for values above the largest that can be put into words.
extern const QString LimitMessage;

} // namespace AmountInWords
