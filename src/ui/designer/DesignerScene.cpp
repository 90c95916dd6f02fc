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
    explicit Sheet(DesignerScene *scene)
        : QGraphicsRectItem(0, 0, DesignerScene::SheetWidth, DesignerScene::SheetHeight)
        , m_scene(scene)
    {
        setAcceptHoverEvents(true);
        setPen(Qt::NoPen);
        setBrush(Qt::white);
        setZValue(-10);
        // The lines are drawn once per zoom; a drag only blits them back.
        setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override
    {
        const QRectF shown = option->exposedRect.intersected(rect());
        painter->fillRect(shown, Qt::white);
        const QPen grey(QColor(192, 192, 192), 0);
        const QPen black(Qt::black, 0);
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
        m_scene->sheetHovered(event->scenePos());
    }
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        m_scene->sheetHovered(event->scenePos());
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        m_scene->sheetReleased(event->scenePos());
    }

private:
    DesignerScene *m_scene;
};

} // namespace

DesignerScene::DesignerScene(QObject *parent)
    : QGraphicsScene(parent)
{
    // The view shows a window onto the scene that scrolls past the paper's
    // edges; no index is needed for a hundred items that are mostly still.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    setBackgroundBrush(QColor(128, 128, 128));
    m_sheet = new Sheet(this);
    addItem(m_sheet);

    m_marker = addRect(0, 0, MarkerSize, MarkerSize, Qt::NoPen, Qt::red);
    m_marker->setZValue(-5);
    m_marker->setParentItem(m_sheet);

    const QPen guide(QColor(128, 128, 128), 0);
    m_horizontalGuide = addLine(0, 0, SheetWidth, 0, guide);
    m_verticalGuide = addLine(0, 0, 0, SheetHeight, guide);
    for (QGraphicsLineItem *line : {m_horizontalGuide, m_verticalGuide}) {
        line->setZValue(-5);
        line->setParentItem(m_sheet);
        line->setAcceptedMouseButtons(Qt::NoButton);
    }
}

void DesignerScene::addElement(DesignerElement *element)
{
    if (element->scene() != this)
        addItem(element);
    m_elements.append(element);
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
    const bool changed = element != m_focused;
    m_focused = element;
    followFocused();
    if (changed)
        emit focusedElementChanged(element);
}

void DesignerScene::followFocused()
{
    if (!m_focused)
        return;
    const QRectF g = m_focused->geometry();
    m_horizontalGuide->setPos(0, g.top());
    m_verticalGuide->setPos(g.left(), 0);
}

void DesignerScene::sheetReleased(const QPointF &at)
{
    m_marker->setPos(at);
}
