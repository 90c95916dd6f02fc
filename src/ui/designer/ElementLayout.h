#pragma once

#include <QRectF>

// Where the elements stand before any format is loaded: six columns over the
// upper part of the sheet, one under another, in catalog order.
namespace ElementLayout {

inline constexpr int PerColumn = 16;
inline constexpr double RowStep = 330;

// The place of the element at `index` among the designer's elements, in
// twips on the sheet.
QRectF initialPlace(int index);

} // namespace ElementLayout
