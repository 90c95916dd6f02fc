#pragma once

#include <QPointF>
#include <QString>

#include <optional>

// Where a scan of the blank form lies under a format's fields: the sheet
// point (inches, in the format's own coordinates, the margins not added)
// of the scan's top left pixel, and how many of the scan's pixels make an
// inch across and down. A scanner's two axes differ a little, so each has
// its own scale.
struct BackdropPlacement
{
    double offsetX = 0; // inches
    double offsetY = 0;
    double pixelsPerInchX = 0;
    double pixelsPerInchY = 0;

    bool isValid() const { return pixelsPerInchX > 0 && pixelsPerInchY > 0; }
    // The sheet point (inches) under the scan's pixel `pixel`.
    QPointF sheetPoint(const QPointF &pixel) const;

    bool operator==(const BackdropPlacement &) const = default;
};

// How a placement is worked out: from the resolution the image file states,
// or from two points the clerk shows on the scan and reads off the paper.
namespace BackdropFit {

// The scales the clerk may end with: below this a scan is too coarse to
// lay fields by, above it no scanner of an office reaches.
inline constexpr double MinPixelsPerInch = 20;
inline constexpr double MaxPixelsPerInch = 2400;
// Two points closer than this on the paper, across or down, give a scale
// that a click's error spoils.
inline constexpr double MinSpanInches = 1.0;

// The image's own resolution, its top left pixel on the sheet's corner.
// Nothing for a resolution outside the range above.
std::optional<BackdropPlacement> fromResolution(double dotsPerInchX, double dotsPerInchY);

struct TwoPoints
{
    QPointF pixel1; // where the clerk clicked on the scan, in its pixels
    QPointF pixel2;
    QPointF paper1; // where those points are on the paper, in inches
    QPointF paper2;
};

struct Outcome
{
    std::optional<BackdropPlacement> placement;
    QString refusal; // empty when placed
};

// The placement that puts both clicked pixels on their paper points.
// Refuses points too close together across or down, a scan that would lie
// mirrored, and a scale outside the range above, each saying which.
Outcome fromTwoPoints(const TwoPoints &points);

} // namespace BackdropFit
