#pragma once

#include <QSizeF>
#include <QString>

class QPainter;

// The calibration sheet: two crosses centred at PrinterCalibration's
// FirstCross and SecondCross, a millimetre ruler along the top and left
// edges and an inch ruler along the bottom and right, and how to read it.
// Printed untransformed, it shows how the printer misplaces things; the
// clerk reads where each cross landed and types it in.
namespace CalibrationSheet {

// Paints on `painter`, whose units are `dotsPerInch` to the inch from the
// paper's top-left corner, for paper of `paperInches`. `printer` is named
// on the sheet, so that sheets of several printers are not mixed up.
void paint(QPainter &painter, double dotsPerInch, QSizeF paperInches, const QString &printer);

// The sheet as a one-page PDF of that paper. Throws QuorvaneError when the
// file cannot be written.
void writePdf(const QString &path, QSizeF paperInches, const QString &printer);

} // namespace CalibrationSheet
