/*
 * Gives each designer element its starting place on the sheet from its index alone.
 */
#include "ui/designer/ElementLayout.h"

#include "ui/designer/DesignerElement.h"

#include <array>

namespace ElementLayout {

QRectF initialPlace(int index)
{
    static constexpr std::array<double, 6> lefts{75, 2385, 4425, 6765, 9090, 10800};
    static constexpr std::array<double, 6> widths{2190, 1920, 2220, 2205, 1590, 1800};
    // Index 20 lands in column 1, row 4: left 2385, top 1470, width 1920. Indexes past 95 all stay
    // in column 5 and run further down.
    const int column = qBound(0, index / PerColumn, int(lefts.size()) - 1);
    const int row = index - column * PerColumn;
    return {lefts[column], 150 + row * RowStep, widths[column], DesignerElement::DefaultHeight};
}

} // namespace ElementLayout
