#pragma once

#include <QColor>
#include <QPixmap>

// The small triangle that points at the current row beside a grid.
namespace RowPointer {

QPixmap picture(const QColor &colour);

} // namespace RowPointer
