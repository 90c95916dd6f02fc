/*
 * Converts between field rows and designer elements in both directions. show() writes a row onto
 * an element, and placements() reads every element back for saving. formattingValues() and
 * fromFormatting() carry one element's row into the formatting box and back again. Stored colours
 * are packed integers with red in the lowest byte.
 */
#include "ui/designer/ElementRows.h"

#include "core/common/Length.h"
#include "ui/designer/DesignerElement.h"

#include <cmath>

namespace ElementRows {

// Red is the lowest byte, then green, then blue: 0x00FF80 gives red 128, green 255, blue 0.
QColor colourOf(quint32 stored)
{
    return QColor(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
}

quint32 storedColour(const QColor &c)
{
    return FieldRow::colourOf(c.red(), c.green(), c.blue());
}

void show(DesignerElement *e, const FieldRow &row, const QColor &face)
{
    // The mark first: moving the element tells the status line, which
    // must read the new format's width, not the last one's.
    e->setZeroWidth(!row.hasWidth());
    // A row without a height keeps the element's current height. A row without a width keeps the
    // element's current width while marking it zero-width.
    QRectF g(row.left.inTwips(), row.top.inTwips(), e->geometry().width(),
             row.hasHeight() ? row.height->inTwips() : e->geometry().height());
    if (row.hasWidth())
        g.setWidth(row.width.inTwips());
    e->setGeometry(g);
    QFont font = e->font();
    if (!row.fontName.isEmpty())
        font.setFamily(row.fontName);
    font.setBold(row.bold);
    font.setItalic(row.italic);
    // A stored size of zero or less falls back to 10 points, and an empty font name keeps the
    // element's current family.
    font.setPointSizeF(row.fontSize > 0 ? row.fontSize : 10);
    font.setStrikeOut(row.strikethrough);
    font.setUnderline(row.underline);
    e->setFont(font);
    if (row.visible)
        e->showNormal(colourOf(row.colour), face);
    else
        e->showHidden();
}

QList<ElementPlacement> placements(const QList<DesignerElement *> &elements)
{
    QList<ElementPlacement> out;
    out.reserve(elements.size());
    for (const DesignerElement *e : elements) {
        const QRectF g = e->geometry();
        ElementPlacement p{e->code(), Length::twips(g.left()), Length::twips(g.top()),
                           Length::twips(g.height()), std::nullopt};
        // A zero-width element saves no width, so the width it is drawn with on the sheet is never
        // written back.
        if (!e->zeroWidth())
            p.width = Length::twips(g.width());
        out.append(p);
    }
    return out;
}

FormattingBox::Values formattingValues(const DesignerElement *element, const FieldRow &row)
{
    const QRectF g = element->geometry();
    FormattingBox::Values v;
    // What the box would give back: the places rounded as the store keeps them.
    auto asStored = [](double twips) { return Length::inches(Length::twips(twips).inchesAsStored()); };
    v.top = asStored(g.top());
    v.left = asStored(g.left());
    v.height = asStored(g.height());
    // Width, spacing, visibility and size come from the row rather than the element, so a
    // zero-width element shows the row's own width.
    v.width = row.width;
    v.spacing = row.spacing;
    v.canGrow = row.canGrow;
    v.visible = row.visible;
    v.font = element->font();
    v.font.setPointSizeF(row.fontSize);
    v.colour = colourOf(row.colour);
    return v;
}

FieldRow fromFormatting(const QString &code, const FormattingBox::Values &v)
{
    FieldRow row;
    row.code = code;
    row.left = v.left;
    row.top = v.top;
    row.width = v.width;
    row.height = v.height;
    row.spacing = v.spacing;
    row.visible = v.visible;
    row.canGrow = v.canGrow;
    row.bold = v.font.bold();
    row.italic = v.font.italic();
    // Sizes are rounded to whole points, so 10.5 is stored as 11.
    row.fontSize = std::round(v.font.pointSizeF());
    row.strikethrough = v.font.strikeOut();
    row.underline = v.font.underline();
    // Only exact white is swapped; a near-white colour is stored as chosen.
    const QColor ink = v.colour == QColor(Qt::white) ? QColor(Qt::black) : v.colour;
    row.colour = storedColour(ink);
    row.fontName = v.font.family();
    return row;
}

} // namespace ElementRows
