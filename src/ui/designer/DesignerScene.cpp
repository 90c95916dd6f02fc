/*
 * Draws the designer's paper in twips and turns mouse actions on it into signals for the screen
 * around it. The private Sheet item paints the paper and its lines, and reports hover, click and
 * rubber-band drags back to the scene through sheetHovered, sheetReleased, sheetBand and
 * sheetBandDone. The scene parents the red marker and the two guide lines to the sheet, so they
 * use its coordinates and are hidden with it. Elements are registered through addElement into a
 * list kept in added order and a hash keyed by upper-case code. The focused element is raised
 * above the others, and the guide lines follow it.
 */
#include "ui/designer/DesignerScene.h"

#include "ui/designer/DesignerElement.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// The paper: white, with thin black lines at every whole inch and grey ones
// halfway between. One item draws them all, so a repaint is one call.
class Sheet : public QGraphicsRectItem
{
public:
    // Keeps the scene so that mouse events on the bare paper can be passed back to it.
    explicit Sheet(DesignerScene *scene)
        : QGraphicsRectItem(0, 0, DesignerScene::SheetWidth, DesignerScene::SheetHeight)
        , m_scene(scene)
    {
        // Without hover events, sheetHovered would only be reached while a button is held.
        setAcceptHoverEvents(true);
        setPen(Qt::NoPen);
        setBrush(Qt::white);
        // Puts the paper under any other top-level item in the scene.
        setZValue(-10);
        // The lines are drawn once per zoom; a drag only blits them back.
        setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override
    {
        // Only the exposed part of the paper is repainted, and it is clipped to the paper so no
        // line is drawn on the grey around it.
        const QRectF shown = option->exposedRect.intersected(rect());
        painter->fillRect(shown, Qt::white);
        const QPen grey(QColor(192, 192, 192), 0);
        const QPen black(Qt::black, 0);
        // 720 twips is half an inch, so even steps fall on whole inches (black) and odd ones on
        // half inches (grey). For example, with the exposed area running from 1000 to 3000, i runs
        // from 1 to 4, giving lines at 720 (grey), 1440 (black), 2160 (grey) and 2880 (black). The
        // loop stops at 5 because 3600 is past 3000.
        const double half = 720;
        for (int i = int(shown.left() / half); i * half <= shown.right(); ++i) {
            painter->setPen(i % 2 ? grey : black);
            painter->drawLine(QPointF(i * half, shown.top()), QPointF(i * half, shown.bottom()));
        }
        for (int i = int(shown.top() / half); i * half <= shown.bottom(); ++i) {
            painter->setPen(i % 2 ? grey : black);
            painter->drawLine(QPointF(shown.left(), i * half), QPointF(shown.right(), i * half));
        }
    }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override
    {
        // Lets the rulers follow the mouse over bare paper.
        m_scene->sheetHovered(event->scenePos());
    }
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // Accepting the press makes this item the mouse grabber, so it receives the move and
        // release events that follow.
        event->accept();
        m_pressed = event->scenePos();
        m_banding = false;
        // Ctrl is read once, at the press, and applies to the whole drag.
        m_adding = event->modifiers() & Qt::ControlModifier;
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        m_scene->sheetHovered(event->scenePos());
        // A few pixels of travel make a press a rubber band, not a click.
        const QPoint travel = event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton);
        // Once a band has started it stays a band even if the mouse comes back near the start. For
        // example, a travel of (3, 1) has a Manhattan length of 4, which is enough to begin one.
        if ((event->buttons() & Qt::LeftButton) && (m_banding || travel.manhattanLength() >= 4)) {
            m_banding = true;
            m_scene->sheetBand(m_pressed, event->scenePos(), m_adding);
        }
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        // A release that ends a band neither clears the selection nor moves the marker.
        if (m_banding) {
            m_banding = false;
            m_scene->sheetBandDone(m_adding);
            return;
        }
        m_scene->sheetReleased(event->scenePos());
    }

private:
    DesignerScene *m_scene;
    QPointF m_pressed;
    bool m_banding = false;
    bool m_adding = false;
};

} // namespace

DesignerScene::DesignerScene(QObject *parent)
    : QGraphicsScene(parent)
{
    // The view shows a window onto the scene that scrolls past the paper's
    // edges; no index is needed for a hundred items that are mostly still.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    // The grey shows around the paper when the view scrolls past its edges.
    setBackgroundBrush(QColor(128, 128, 128));
    m_sheet = new Sheet(this);
    addItem(m_sheet);

    // addRect puts the marker at top level first; reparenting it to the sheet keeps it in paper
    // coordinates.
    m_marker = addRect(0, 0, MarkerSize, MarkerSize, Qt::NoPen, Qt::red);
    m_marker->setZValue(GuideLayer);
    m_marker->setParentItem(m_sheet);

    // A zero-width pen is cosmetic, so the guides stay one pixel wide at any zoom.
    const QPen guide(QColor(128, 128, 128), 0);
    m_horizontalGuide = addLine(0, 0, SheetWidth, 0, guide);
    m_verticalGuide = addLine(0, 0, 0, SheetHeight, guide);
    for (QGraphicsLineItem *line : {m_horizontalGuide, m_verticalGuide}) {
        line->setZValue(GuideLayer);
        line->setParentItem(m_sheet);
        // Presses on a guide fall through to the sheet beneath it.
        line->setAcceptedMouseButtons(Qt::NoButton);
    }
}

void DesignerScene::addElement(DesignerElement *element)
{
    // An element already parented to the sheet is already in this scene, and is not added a second
    // time.
    if (element->scene() != this)
        addItem(element);
    m_elements.append(element);
    // A second element with the same code replaces the first in the hash, but both stay in the
    // list.
    m_byCode.insert(element->code().toUpper(), element);
}

DesignerElement *DesignerScene::element(const QString &code) const
{
    return m_byCode.value(code.toUpper());
}

void DesignerScene::setFocusedElement(DesignerElement *element)
{
    // The element worked on comes to the front, so a drag over its
    // neighbours never hides it.
    if (element && element != m_focused)
        element->setZValue(++m_topZ);
    // This is worked out before m_focused is updated. Each newly focused element gets the next Z
    // value: 1, then 2, and so on.
    const bool changed = element != m_focused;
    m_focused = element;
    // The guides are placed again even when the focused element is the same one.
    followFocused();
    if (changed)
        emit focusedElementChanged(element);
}

void DesignerScene::followFocused()
{
    if (!m_focused)
        return;
    const QRectF g = m_focused->geometry();
    // Each guide is drawn from its own origin, so moving it puts the horizontal line at the
    // element's top and the vertical line at its left.
    m_horizontalGuide->setPos(0, g.top());
    m_verticalGuide->setPos(g.left(), 0);
}

void DesignerScene::sheetReleased(const QPointF &at)
{
    clearSelection();
    m_marker->setPos(at);
}

QList<DesignerElement *> DesignerScene::selectedElements() const
{
    QList<DesignerElement *> out;
    // Walking m_elements keeps the order in which elements were added.
    for (DesignerElement *e : m_elements) {
        if (e->isSelected())
            out.append(e);
    }
    return out;
}

void DesignerScene::elementsMoved(const QList<DesignerElement::Move> &moves, bool nudged)
{
    // The geometry signal names the focused element, whether or not it was among the moved ones.
    emit elementsPlaced(moves, nudged);
    if (m_focused)
        emit elementGeometryFinished(m_focused);
}

void DesignerScene::sheetBand(const QPointF &from, const QPointF &to, bool adding)
{
    // Only the first call of a drag builds the band. With Ctrl, the selection is remembered at
    // that point so those elements stay selected while the band grows and shrinks.
    if (!m_band) {
        m_selectedBeforeBand = adding ? selectedElements() : QList<DesignerElement *>();
        m_band = new QGraphicsRectItem(m_sheet);
        m_band->setZValue(BandLayer);
        m_band->setPen(QPen(QColor(0, 0, 200), 0, Qt::DashLine));
        m_band->setBrush(QColor(0, 0, 200, 30));
        m_band->setAcceptedMouseButtons(Qt::NoButton);
    }
    // Normalising gives a positive size when the drag goes up or to the left.
    const QRectF band = QRectF(from, to).normalized();
    m_band->setRect(band);
    // Every element is checked again on each move. Hidden elements are never picked up by the
    // band, only kept if they were in the earlier selection.
    for (DesignerElement *e : std::as_const(m_elements))
        e->setSelected(m_selectedBeforeBand.contains(e) || (e->isVisible() && band.intersects(e->geometry())));
}

void DesignerScene::sheetBandDone(bool)
{
    // The selection stays as the band left it; the next drag creates a new band.
    delete m_band;
    m_band = nullptr;
    m_selectedBeforeBand.clear();
}
