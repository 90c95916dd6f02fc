#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The text forms of the values of a field row and of a format header, as they
// are stored (before encoding) and as the editors show them, and the rounding
// rules the editors apply.
namespace FieldValues {

// Plain decimal form with a point, no exponent, no trailing zeros: 1.5 is
// "1.5", 2 is "2", 1/3 is "0.333333333333".
QString number(double value);
// "True" or "False".
QString boolean(bool value);

// A number written in plain form or with an exponent, blanks around allowed
// ("1.5", " 2 ", "-0.25", "1e2"). Nothing for blank or anything else.
std::optional<double> toNumber(QStringView text);
// "True"/"False" in any case, or a whole number (0 false, any other true, as
// the older databases kept booleans). Nothing for blank or anything else.
std::optional<bool> toBool(QStringView text);

// `value` rounded to `decimals` places, an exact half to the even neighbour.
double roundHalfEven(double value, int decimals = 0);

// A position or size on the designer's sheet, given in twips, as the inches
// that are stored: rounded to two decimals, a half to the even neighbour.
double storedInches(double twips);

} // namespace FieldValues
