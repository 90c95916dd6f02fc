#pragma once

#include <QString>

class QLabel;
class QWidget;

// The caption bar across the top of an inner frame: white bold 8.25-point
// text on the caption colour, `heightTwips` high.
namespace CaptionBar {

QLabel *create(QWidget *frame, const QString &text, const QString &objectName, int heightTwips = 285);

} // namespace CaptionBar
