#pragma once

#include "ruler/GraduonExport.h"

#include <QList>
#include <QString>
#include <optional>

// What a ruler draws along its scale, in twips, before any painting: the
// ticks and the numbers. Kept apart from the widget so that the scale can be
// checked without looking at pixels.
namespace RulerScale {

// Units of the scale, the values of `RulerMode`.
enum Unit { Centimetre = 0, Inch = 1, Pixel = 2, Twip = 3 };

// A centimetre in twips: 1440 to the inch, 2.54 cm to the inch. A ruler
// has to measure, so the 27 cm mark lies where a steel rule puts it.
inline constexpr double CentimetreTwips = 1440.0 / 2.54;

// The length in twips of one numbered step. A pixel step is a hundred
// pixels of the screen. Nothing for a value that names no unit.
GRADUON_EXPORT std::optional<double> unitLength(int rulerMode, double twipsPerPixelX);

struct Tick
{
    double position = 0.0; // twips along the scale
    double depth = 0.0;    // share of the ruler's depth: 1/8, 1/2 or 1 (a unit line)
};

struct Label
{
    double position = 0.0; // twips along the scale where the text starts
    int number = 0;
};

struct Marks
{
    QList<Tick> ticks;
    QList<Label> labels;
};

// The marks of a scale of `unitTwips` over a surface `lengthTwips` long: a
// group of ten ticks per unit (a unit line with its number, a half tick, and
// short ticks), groups started while the next tick still lies on the surface.
// The last group is laid out whole, so its end may fall past the surface and
// is cut off when painted.
GRADUON_EXPORT Marks marks(double unitTwips, double lengthTwips);

} // namespace RulerScale
