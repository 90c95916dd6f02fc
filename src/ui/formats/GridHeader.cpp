/*
 * Paints a two-row horizontal header for the grid editor. Each section reads its group from
 * GroupRole and its own heading from the display text. When the two are equal, or the group is
 * empty, it paints a single full-height cell. Otherwise it paints its slice of the merged group
 * heading above and its own heading below. groupRect finds the group's neighbours in visual order,
 * so the group text is centred over the whole run while each section draws only its own part.
 */
#include "ui/formats/GridHeader.h"

#include <QPainter>

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

QString GridHeader::group(int logicalIndex) const
{
    // With no model yet set, both headings read as empty, so every section paints as a single
    // blank cell.
    return model() ? model()->headerData(logicalIndex, orientation(), GroupRole).toString() : QString();
}

QString GridHeader::heading(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

QRect GridHeader::lowerRect(int logicalIndex) const
{
    const int half = height() / 2;
    // The lower row takes the bottom half of the header. For a height of 37, half is 18, so the
    // rect runs from y 19 with height 18.
    return {sectionViewportPosition(logicalIndex), height() - half, sectionSize(logicalIndex), half};
}

QRect GridHeader::groupRect(int section, const QRect &sectionRect) const
{
    const QString text = group(section);
    int first = visualIndex(section);
    int last = first;
    // Neighbours join the run only while they share the group text and are not single-heading
    // columns. A "Visible" column whose heading equals its group therefore ends a neighbouring run
    // even if the text matched.
    while (first > 0 && group(logicalIndex(first - 1)) == text && heading(logicalIndex(first - 1)) != text)
        --first;
    while (last + 1 < count() && group(logicalIndex(last + 1)) == text &&
           heading(logicalIndex(last + 1)) != text)
        ++last;
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    // The rect keeps the section's top and the upper half of its height, matching the top cell
    // that paintSection fills.
    return {left, sectionRect.top(), right - left, sectionRect.height() / 2};
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QString upper = group(logicalIndex);
    const QString lower = heading(logicalIndex);
    const QColor line = palette().color(QPalette::Mid);
    auto cell = [&](const QRect &area, const QRect &textArea, const QString &text) {
        painter->save();
        painter->setClipRect(area);
        painter->fillRect(area, palette().button());
        painter->setPen(line);
        painter->drawLine(area.topRight(), area.bottomRight());
        painter->drawLine(area.bottomLeft(), area.bottomRight());
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(textArea.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
        painter->restore();
    };

    // Upper equal to lower, or no upper, means one cell over both rows. A column such as
    // Visible/Visible shows its text once, centred in the full height.
    if (upper.isEmpty() || upper == lower) {
        cell(rect, rect, lower);
        return;
    }
    const int half = rect.height() / 2;
    const QRect top(rect.left(), rect.top(), rect.width(), half);
    const QRect bottom(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    // Each section paints its own part of a merged heading, the text centred
    // over the whole group and cut to the section; the parts meet without a
    // line between them.
    const QRect span = groupRect(logicalIndex, rect);
    painter->save();
    painter->setClipRect(top);
    painter->fillRect(top, palette().button());
    painter->setPen(line);
    // Only the last section of a run draws its right edge, so the merged heading reads as one
    // cell. The minus one allows for the one-pixel gap between QRect::right of the two rects.
    if (top.right() >= span.right() - 1)
        painter->drawLine(top.topRight(), top.bottomRight());
    painter->drawLine(top.bottomLeft(), top.bottomRight());
    painter->setPen(palette().color(QPalette::ButtonText));
    // The text is laid out over the whole span but clipped to this section's top half. The pieces
    // painted by each section line up into one centred heading.
    painter->drawText(span, Qt::AlignCenter | Qt::TextSingleLine, upper);
    painter->restore();
    // The lower heading is always a full cell of its own, with its right line, even inside a
    // merged group.
    cell(bottom, bottom, lower);
}
