#pragma once

#include <QPointF>
#include <QString>
#include <QTransform>

#include <optional>

// How one printer misplaces what it prints, measured from the calibration
// sheet: a point meant for (x, y) inches from the paper's top-left corner
// lands at (scaleX·x + offsetX, scaleY·y + offsetY). Printing through the
// profile paints everything where the inverse sends it, so that it lands
// where the format says; the format's own positions never change.
struct PrinterProfile
{
    QString printer; // the CUPS queue's name, or "PDF" for files
    double offsetX = 0; // inches
    double offsetY = 0;
    double scaleX = 1;
    double scaleY = 1;
    // Reports are painted through the profile too, when the office asks.
    bool reports = false;

    bool isIdentity() const;
    // The correction in device units of `dotsPerInch`, to be combined with
    // a painter's transform before a page is painted.
    QTransform correction(double dotsPerInch) const;
};

namespace PrinterCalibration {

// Where the calibration sheet's two crosses are centred, in inches from the
// paper's top-left corner.
inline constexpr QPointF FirstCross{1.0, 1.0};
inline constexpr QPointF SecondCross{7.0, 10.0};

// A printer that stretches or shrinks by more than this is out of order, or
// the crosses were read off wrongly.
inline constexpr double LeastScale = 0.9;
inline constexpr double GreatestScale = 1.1;

// The profile from where the two crosses landed (inches). Throws
// QuorvaneError naming what is wrong: crosses on one line, or a scale
// outside 0.9–1.1.
PrinterProfile fromCrosses(const QString &printer, QPointF landed1, QPointF landed2);

// "Prints 1.05 mm to the right and 0.43 mm down, at 100.20 % across and
// 100.26 % down.": what the profile says of its printer, for the clerk.
QString describe(const PrinterProfile &profile);

// A length as typed by the clerk: inches, or millimetres when it ends in
// "mm" ("25.4mm"). A decimal point, whatever the locale. Nothing for text
// that is not a length.
std::optional<double> parseInches(const QString &text);
// "X,Y" of two such lengths.
std::optional<QPointF> parsePoint(const QString &text);

} // namespace PrinterCalibration
