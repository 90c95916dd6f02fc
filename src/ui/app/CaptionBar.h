#pragma once

#include <QString>

class QLabel;
class QWidget;

// The caption bar of a frame or panel: white bold 8.25-point text on the
// caption colour, `heightTwips` high. Every screen's bar is made here, so
// they all look alike.
namespace CaptionBar {

// Placed across the top edge of `frame`, inside its one-pixel border.
QLabel *create(QWidget *frame, const QString &text, const QString &objectName, int heightTwips = 285);

// For a layout, which gives it its place and width; its height is fixed.
QLabel *forLayout(QWidget *parent, const QString &text, const QString &objectName = {},
                  int heightTwips = 285);

} // namespace CaptionBar
