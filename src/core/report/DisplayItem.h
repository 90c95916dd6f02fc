#pragma once

#include "core/report/ReportFont.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

// One thing to paint on a page, in twips from the paper's top left edge.
struct DisplayItem
{
    enum class Kind { Text, Line, Box };

    Kind kind = Kind::Text;
    QString objectName; // the report object it comes from
    // Text: one line's box (left edge of the object's box, line's top);
    // Line: from topLeft to bottomRight; Box: the frame.
    QRectF rect;
    QPointF baseline; // Text: where the line's first glyph sits
    QString text;
    ReportFont font;
    QColor color = QColor(Qt::black);
    double lineWidth = 20;
};
