#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The colours every screen shares.
namespace Look {
inline const QColor Background{201, 209, 233};
inline const QColor Frame{222, 227, 241};
inline const QColor CaptionBar{141, 158, 209};

// Fills `widget`'s background with `colour`.
inline void paint(QWidget *widget, const QColor &colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}
} // namespace Look
