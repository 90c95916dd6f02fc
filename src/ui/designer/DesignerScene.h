#pragma once

#include "core/formats/PaperBounds.h"
#include "ui/designer/DesignerElement.h"

#include <QGraphicsScene>
#include <QHash>
#include <QList>

class QGraphicsLineItem;
class QGraphicsRectItem;

// The designer's sheet at full scale, in twips: the 11 by 17 inch white
// paper with its inch and half-inch lines, the red square marker, the two
// guide lines and the elements of the fields. It tells the screen what the
// mouse does; the screen moves the rulers and fills the status line.
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT
public:
    static constexpr double SheetWidth = PaperBounds::Width.inTwips();
    static constexpr double SheetHeight = PaperBounds::Height.inTwips();
    static constexpr double MarkerSize = 75;

    // The stacking of the sheet's children, bottom to top. The paper
    // itself (white, inch lines) is the sheet's own painting under them
    // all; anything laid under the fields goes below GuideLayer and takes
    // no mouse buttons, so presses reach the sheet and the rubber band.
    enum Layer : int {
        GuideLayer = -5, // the red marker and the two guide lines
        FieldLayer = 0,  // elements; the one worked on is raised above the rest
        BandLayer = 1000000, // the rubber band of a selection
    };

    explicit DesignerScene(QObject *parent = nullptr);

    QGraphicsRectItem *sheet() const { return m_sheet; }
    QGraphicsRectItem *marker() const { return m_marker; }
    QGraphicsLineItem *horizontalGuide() const { return m_horizontalGuide; }
    QGraphicsLineItem *verticalGuide() const { return m_verticalGuide; }

    void addElement(DesignerElement *element);
    const QList<DesignerElement *> &elements() const { return m_elements; }
    // The element of `code`, compared case-blind; nullptr for none.
    DesignerElement *element(const QString &code) const;
    // The element last pressed.
    DesignerElement *focusedElement() const { return m_focused; }
    void setFocusedElement(DesignerElement *element);
    // The selected elements, in the order they were added.
    QList<DesignerElement *> selectedElements() const;

    // Puts the guide lines at the focused element's top and left.
    void followFocused();

    // Called by the elements.
    void elementHovered() { emit focusedElementShown(); }
    void elementMoving(DesignerElement *element) { emit elementGeometryChanged(element); }
    void elementsMoved(const QList<DesignerElement::Move> &moves, bool nudged);
    void elementDragged(const QPointF &at) { emit dragging(at); }
    void elementDragEnded() { emit draggingDone(); }
    void elementDoubleClicked(DesignerElement *element) { emit formattingRequested(element); }
    // Called by the sheet.
    void sheetHovered(const QPointF &at) { emit bareSheetHovered(at); }
    void sheetReleased(const QPointF &at);
    // A rubber band drawn over the bare sheet from `from` to `to`: the
    // elements it touches are selected (added to the selection with Ctrl).
    void sheetBand(const QPointF &from, const QPointF &to, bool adding);
    void sheetBandDone(bool adding);

signals:
    // The mouse is over an element: the rulers show the focused element.
    void focusedElementShown();
    // Another element is worked on: pressed, or brought into sight.
    void focusedElementChanged(DesignerElement *element);
    void elementGeometryChanged(DesignerElement *element);
    void elementGeometryFinished(DesignerElement *element);
    // Elements moved, sized or nudged by the user, done (a drag released).
    void elementsPlaced(const QList<DesignerElement::Move> &moves, bool nudged);
    // The mouse drags elements, at `at` on the sheet.
    void dragging(const QPointF &at);
    void draggingDone();
    void formattingRequested(DesignerElement *element);
    void bareSheetHovered(const QPointF &at);

private:
    QGraphicsRectItem *m_sheet;
    QGraphicsRectItem *m_marker;
    QGraphicsLineItem *m_horizontalGuide;
    QGraphicsLineItem *m_verticalGuide;
    QList<DesignerElement *> m_elements;
    QHash<QString, DesignerElement *> m_byCode; // upper-case code
    DesignerElement *m_focused = nullptr;
    QGraphicsRectItem *m_band = nullptr;
    QList<DesignerElement *> m_selectedBeforeBand;
    qreal m_topZ = FieldLayer;
};
