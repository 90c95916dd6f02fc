#pragma once

#include "core/common/Length.h"

#include <QString>

// The sheet a format lays its fields on: 11 by 17 inches. A field whose box
// leaves it does not print, so both editors keep boxes on it while the user
// drags and refuse to store one that is off it.
namespace PaperBounds {

inline constexpr double WidthInches = 11.0;
inline constexpr double HeightInches = 17.0;
inline constexpr Length Width = Length::inches(WidthInches);
inline constexpr Length Height = Length::inches(HeightInches);

// The paper's edge a box crosses, the first of left, right, top, bottom.
enum class Edge { None, Left, Right, Top, Bottom };

// Which edge the box of a field crosses; a width or height of 0 (none set)
// makes the box a line. A box that passes an edge by less than half a
// hundredth of an inch, which rounding to the stored hundredths makes, is on
// the paper.
Edge crossed(Length left, Length top, Length width, Length height);

// "'<caption>' Is Off The Paper." and, on a second line, the rule broken.
QString message(const QString &caption, Edge edge);

} // namespace PaperBounds
