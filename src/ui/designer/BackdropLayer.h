#pragma once

#include "core/formats/BackdropPlacement.h"

#include <QGraphicsPixmapItem>
#include <QImage>

// The scan of the blank form on the designer's sheet: under the fields and
// the guide lines, faded, at the scale of its placement. The mouse goes
// through it to the sheet, so it is never picked up, selected or dragged by
// accident; it moves only when placed.
class BackdropLayer : public QGraphicsPixmapItem
{
public:
    // Above the paper's own painting, below the marker, guides and fields.
    static constexpr qreal Stacking = -20;
    static constexpr qreal Fading = 0.35;

    explicit BackdropLayer(QGraphicsItem *sheet);

    void setScan(const QImage &scan, const BackdropPlacement &placement);
    void setPlacement(const BackdropPlacement &placement);
    const BackdropPlacement &placement() const { return m_placement; }
    void clear();
    bool hasScan() const { return !pixmap().isNull(); }

    // The scan's pixel under the sheet point `scenePos` (twips).
    QPointF pixelAt(const QPointF &scenePos) const { return mapFromScene(scenePos); }

private:
    BackdropPlacement m_placement;
};
