#pragma once

#include "core/report/ReportFont.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

// A line of text as the layout shaped it to measure it: the glyphs of the
// item's font and where each sits from the start of its baseline, in twips.
// Shaping is the dearest part of painting text; painting these glyphs
// spares doing it twice.
struct GlyphLine
{
    QList<quint32> indexes;
    QList<QPointF> positions;
};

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
    // Text: the shaped line, shared by every item of the same text; null
    // when the text needs shaping as it is painted (a ligature, a script
    // written right to left or in joined letters, a character of another
    // font, a tab).
    std::shared_ptr<const GlyphLine> glyphs;
    ReportFont font;
    QColor color = QColor(Qt::black);
    double lineWidth = 20;
    // Text: a figure too wide for its column even in the smallest font and
    // the free room beside it, printed as "###" rather than cut.
    bool tooWide = false;
};
