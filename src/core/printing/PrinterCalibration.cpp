/*
 * Builds a PrinterProfile from where the calibration sheet's two crosses landed, describes it for
 * the clerk and parses the lengths the clerk types. fromCrosses solves each axis separately with
 * solveAxis, which throws through refuse when the crosses coincide on that axis or give a scale
 * outside LeastScale to GreatestScale. correction then inverts the solved mapping so that painting
 * lands where the format intends.
 */
#include "core/printing/PrinterCalibration.h"

#include "core/common/QuorvaneError.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString kSource = QStringLiteral("Printer calibration");

[[noreturn]] void refuse(const QString &why)
{
    throw QuorvaneError(ErrorNumber::InvalidArgument, kSource, why);
}

// One axis: the scale from the span between the crosses, the offset from
// the first cross.
void solveAxis(double meant1, double meant2, double landed1, double landed2, const QString &axis, double &scale,
               double &offset)
{
    // Example: crosses meant at 1 and 7 inches that land at 1.04 and 7.1 give a span of 6.06, a
    // scale of 6.06 / 6 = 1.01 and an offset of 1.04 − 1.01 × 1 = 0.03 inches.
    const double span = landed2 - landed1;
    // A near-zero span would give a scale of about 0, so it gets its own message before the range
    // check.
    if (std::abs(span) < 1e-6)
        refuse(QStringLiteral("The two crosses cannot have landed at the same %1 position: "
                              "measure each cross from the paper's top-left corner.")
                   .arg(axis));
    scale = span / (meant2 - meant1);
    if (scale < PrinterCalibration::LeastScale || scale > PrinterCalibration::GreatestScale)
        refuse(QStringLiteral("The crosses give a %1 scale of %2, outside 0.9 to 1.1: check that each "
                              "cross was measured from the paper's top-left corner, in the unit given.")
                   .arg(axis)
                   .arg(scale, 0, 'f', 4));
    offset = landed1 - scale * meant1;
}

} // namespace

bool PrinterProfile::isIdentity() const
{
    // The comparisons are exact, so only a profile whose values are exactly the defaults counts as
    // identity.
    return offsetX == 0 && offsetY == 0 && scaleX == 1 && scaleY == 1;
}

// Offsets are in inches and are multiplied by dotsPerInch to give device units. At 600 dpi, an
// offset of 0.03 inches with a scale of 1.01 gives a translation of −0.03 × 600 / 1.01 ≈ −17.8.
QTransform PrinterProfile::correction(double dotsPerInch) const
{
    // The printer sends x to s·x + o; painting at (x − o) / s lands at x.
    return QTransform(1 / scaleX, 0, 0, 1 / scaleY, -offsetX * dotsPerInch / scaleX,
                      -offsetY * dotsPerInch / scaleY);
}

namespace PrinterCalibration {

PrinterProfile fromCrosses(const QString &printer, QPointF landed1, QPointF landed2)
{
    PrinterProfile profile;
    profile.printer = printer;
    // The x axis is solved first, so an x failure throws before y is checked.
    solveAxis(FirstCross.x(), SecondCross.x(), landed1.x(), landed2.x(), QStringLiteral("left-to-right"),
              profile.scaleX, profile.offsetX);
    solveAxis(FirstCross.y(), SecondCross.y(), landed1.y(), landed2.y(), QStringLiteral("top-to-bottom"),
              profile.scaleY, profile.offsetY);
    return profile;
}

QString describe(const PrinterProfile &profile)
{
    // Two decimals, and never "-0.00" for a measurement that rounds to none.
    auto figure = [](double value) {
        const QString text = QString::number(value, 'f', 2);
        return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
    };
    // Offsets are shown in millimetres (inches × 25.4) and scales as percentages, so a scale of
    // 1.002 reads as 100.20 %.
    return QStringLiteral("Prints %1 mm to the right and %2 mm down, at %3 % across and %4 % down.")
        .arg(figure(profile.offsetX * 25.4), figure(profile.offsetY * 25.4), figure(profile.scaleX * 100),
             figure(profile.scaleY * 100));
}

std::optional<double> parseInches(const QString &text)
{
    // Accepts an optional sign, digits with an optional point or a leading point, and an optional
    // mm or in unit in any case, with blanks allowed around the parts. So "1.5 IN", "-.5mm" and
    // "3." match, but "1,5" does not.
    static const QRegularExpression length(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))\\s*(mm|in)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = length.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok); // QString::toDouble is locale-free
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // With no unit the value is taken as inches: "25.4mm" gives 1.0, while "25.4" gives 25.4.
    return match.captured(2).compare(QStringLiteral("mm"), Qt::CaseInsensitive) == 0 ? value / 25.4 : value;
}

std::optional<QPointF> parsePoint(const QString &text)
{
    // Exactly one comma is required, so a comma can never serve as a decimal mark.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<double> x = parseInches(parts[0]);
    const std::optional<double> y = parseInches(parts[1]);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

} // namespace PrinterCalibration
