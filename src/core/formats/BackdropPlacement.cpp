/*
 * Maps a scan's pixels to sheet inches and works out that mapping, either from the resolution an
 * image states or from two clicked points and their paper positions. fromTwoPoints checks the
 * paper span first, then the direction, then each scale's range, and builds a placement only when
 * all of them pass.
 */
#include "core/formats/BackdropPlacement.h"

#include <cmath>

QPointF BackdropPlacement::sheetPoint(const QPointF &pixel) const
{
    // Example: offset 0.5 inch at 100 pixels per inch puts pixel 250 at 0.5 + 2.5 = 3.0 inches.
    return {offsetX + pixel.x() / pixelsPerInchX, offsetY + pixel.y() / pixelsPerInchY};
}

namespace BackdropFit {

namespace {

bool inRange(double pixelsPerInch)
{
    // Both bounds are included.
    return pixelsPerInch >= MinPixelsPerInch && pixelsPerInch <= MaxPixelsPerInch;
}

QString number(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

std::optional<BackdropPlacement> fromResolution(double dotsPerInchX, double dotsPerInchY)
{
    if (!inRange(dotsPerInchX) || !inRange(dotsPerInchY))
        return std::nullopt;
    // A zero offset puts pixel (0, 0) on the sheet's corner.
    return BackdropPlacement{0, 0, dotsPerInchX, dotsPerInchY};
}

Outcome fromTwoPoints(const TwoPoints &p)
{
    const QPointF paperSpan = p.paper2 - p.paper1;
    const QPointF pixelSpan = p.pixel2 - p.pixel1;
    // Checked before dividing, so a zero paper span is never divided by.
    if (std::abs(paperSpan.x()) < MinSpanInches || std::abs(paperSpan.y()) < MinSpanInches) {
        return {std::nullopt, QStringLiteral("The two points must lie at least %1 inch apart across and down "
                                             "on the paper; choose points near opposite corners of the form.")
                                  .arg(MinSpanInches)};
    }
    const double scaleX = pixelSpan.x() / paperSpan.x();
    const double scaleY = pixelSpan.y() / paperSpan.y();
    // Negative when the pixel order is the reverse of the paper order; zero when both clicks share
    // a pixel position on that axis.
    if (scaleX <= 0 || scaleY <= 0) {
        return {std::nullopt,
                QStringLiteral("The points on the paper are in the other order than on the scan %1; check "
                               "which point is which.")
                    .arg(scaleX <= 0 ? QStringLiteral("across") : QStringLiteral("down"))};
    }
    // Across is checked before down, so only the first scale out of range is named.
    for (const auto &[scale, axis] : {std::pair{scaleX, "across"}, std::pair{scaleY, "down"}}) {
        if (!inRange(scale)) {
            return {std::nullopt, QStringLiteral("The points give %1 pixels to the inch %2, outside %3 to %4; "
                                                 "check the positions typed.")
                                      .arg(number(scale), QLatin1String(axis), number(MinPixelsPerInch),
                                           number(MaxPixelsPerInch))};
        }
    }
    BackdropPlacement placement;
    placement.pixelsPerInchX = scaleX;
    placement.pixelsPerInchY = scaleY;
    // Example: paper1.x of 1 inch, pixel1.x of 150 and a scale of 100 give -0.5, and sheetPoint
    // then maps pixel 150 back to -0.5 + 1.5 = 1 inch.
    placement.offsetX = p.paper1.x() - p.pixel1.x() / scaleX;
    placement.offsetY = p.paper1.y() - p.pixel1.y() / scaleY;
    return {placement, {}};
}

} // namespace BackdropFit
