#pragma once

#include <QPixmap>

class QWidget;

// Every tool bar of the program is painted with one tiled pattern. The tile
// is drawn once per process; the main window keeps it in its hidden
// `picToolbar` picture, and each screen with a tool bar applies it as the
// tool bar opens.
namespace ToolBarPattern {

// The tile, the same object for every caller.
const QPixmap &tile();

// Paints `toolBar` (a QToolBar or any plain widget) with the tiled pattern.
void apply(QWidget *toolBar);

} // namespace ToolBarPattern
