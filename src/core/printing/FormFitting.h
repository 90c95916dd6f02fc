#pragma once

#include "core/formats/Format.h"

class Report;

// Fits the form layout to a format: the margins, and for every field row
// each details object of the layout that bears its code's name (with
// `PINCODE21` read as `PINCODE12` and `PINCODE31` as `PINCODE13`) is moved,
// sized, shown or suppressed, and its box spacing handed over. Fonts, sizes
// and colours are applied only in print mode 1, and a font name this machine
// does not have leaves the layout's own face for that field. Objects that match no row
// keep what the layout gives them; a format without rows changes nothing,
// not even the margins.
namespace FormFitting {

// The print modes of Printing.ini: the layout's fonts, or the format's.
inline constexpr int LayoutFonts = 0;
inline constexpr int FormatFonts = 1;

// The formula that receives the character spacing of the object named
// `objectName` (`mSpace1` for `PINCODE21`); empty for other objects.
QString spacingFormula(const QString &objectName);

// Whether a layout object named `objectName` stands for the field `code`.
bool matches(const QString &objectName, const QString &code);

// Throws QuorvaneError when the layout lacks a spacing formula it needs.
void apply(Report &report, const Format &format, int printMode);

} // namespace FormFitting
