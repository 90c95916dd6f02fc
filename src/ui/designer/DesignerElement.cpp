#include "ui/designer/DesignerElement.h"

#include "ui/designer/DesignerScene.h"
#include "ui/designer/ElementLook.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace {

// Small enough to place a tick box, large enough to keep both edge bands.
const QSize kMinimum(2 * int(EdgeResizer::BandTwips), 2 * int(EdgeResizer::BandTwips));

QRect whole(const QRectF &r)
{
    return QRect(int(std::lround(r.left())), int(std::lround(r.top())), int(std::lround(r.width())),
                 int(std::lround(r.height())));
}

const QRectF kSheet(0, 0, DesignerScene::SheetWidth, DesignerScene::SheetHeight);

// A field off the paper does not print, and off the sheet no scroll bar
// reaches it: a moved box keeps its size and stops at the paper's edges.
QPointF keptOnSheet(const QRectF &moved)
{
    const double left = qBound(0.0, moved.left(), qMax(0.0, kSheet.width() - moved.width()));
    const double top = qBound(0.0, moved.top(), qMax(0.0, kSheet.height() - moved.height()));
    return {left, top};
}

// A sized box stops at the paper's edges; the edge that is not dragged
// stays where it was.
QRectF sizedOnSheet(const QRectF &sized)
{
    return sized.intersected(kSheet);
}

// A point in twips is a twentieth of them; fonts on the sheet are sized in
// the scene's own units so they scale with it.
QFont sheetFont(const QFont &font)
{
    QFont f = font;
    f.setPixelSize(qMax(1, int(std::lround(font.pointSizeF() * 20))));
    return f;
}

} // namespace

DesignerElement::DesignerElement(const QString &code, const QString &name, const QString &caption)
    : QGraphicsRectItem(0, 0, 1440, DefaultHeight)
    , m_code(code)
    , m_name(name)
    , m_caption(caption)
{
    setFlags(ItemIsFocusable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setCursor(Qt::ArrowCursor);
    setToolTip(caption);
    // Text is the dear part of a repaint; a moved element is only blitted.
    setCacheMode(DeviceCoordinateCache);
    m_font.setPointSizeF(8);
}

DesignerScene *DesignerElement::designerScene() const
{
    return static_cast<DesignerScene *>(scene());
}

void DesignerElement::setGeometry(const QRectF &twips)
{
    const bool resized = rect().size() != twips.size();
    if (resized)
        setRect(QRectF(QPointF(0, 0), twips.size()));
    if (pos() != twips.topLeft())
        setPos(twips.topLeft()); // itemChange tells the scene
    else if (resized)
        geometryChanged();
}

void DesignerElement::setWidth(double twips)
{
    setGeometry(QRectF(pos(), QSizeF(twips, rect().height())));
}

void DesignerElement::setHeight(double twips)
{
    setGeometry(QRectF(pos(), QSizeF(rect().width(), twips)));
}

void DesignerElement::setFont(const QFont &font)
{
    m_font = font;
    update();
}

void DesignerElement::showNormal(const QColor &text, const QColor &back)
{
    m_hidden = false;
    m_textColour = text == QColor(Qt::white) ? QColor(Qt::black) : text;
    m_lookBack = back;
    update();
}

void DesignerElement::showHidden()
{
    m_hidden = true;
    m_textColour = Qt::white;
    m_lookBack = ElementLook::Hidden;
    update();
}

void DesignerElement::setZeroWidth(bool zero)
{
    m_zeroWidth = zero;
    update();
}

QColor DesignerElement::backColour() const
{
    return m_zeroWidth ? ElementLook::ZeroWidth : m_lookBack;
}

void DesignerElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = rect();
    painter->fillRect(r, backColour());
    painter->setPen(QPen(hasFocus() ? QColor(Qt::blue) : QColor(64, 64, 64), 0));
    painter->drawRect(r);
    painter->setPen(m_textColour);
    painter->setFont(sheetFont(m_font));
    painter->drawText(r.adjusted(30, 0, -15, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      m_caption);
}

void DesignerElement::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    const Qt::CursorShape shape = EdgeResizer::pointerFor(rect().size(), event->pos());
    if (cursor().shape() != shape)
        setCursor(shape);
    if (DesignerScene *s = designerScene())
        s->elementHovered();
}

void DesignerElement::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (DesignerScene *s = designerScene())
        s->setFocusedElement(this);
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_edge = EdgeResizer::edgeFor(cursor().shape(), event->pos());
    m_drag = m_edge == EdgeResizer::Edge::None ? Drag::Move : Drag::Resize;
    m_startGeometry = geometry();
    m_startScene = event->scenePos();
    event->accept();
}

void DesignerElement::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF delta = event->scenePos() - m_startScene;
    if (m_drag == Drag::Move) {
        const QPointF to = keptOnSheet(m_startGeometry.translated(delta));
        setLeftTop(to.x(), to.y());
    } else if (m_drag == Drag::Resize) {
        const QRect r = EdgeResizer::dragged(whole(m_startGeometry), m_edge, delta.toPoint(), kMinimum);
        setGeometry(sizedOnSheet(QRectF(r)));
    }
}

void DesignerElement::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const bool dragged = m_drag != Drag::None && geometry() != m_startGeometry;
    m_drag = Drag::None;
    m_edge = EdgeResizer::Edge::None;
    event->accept();
    if (dragged) {
        if (DesignerScene *s = designerScene())
            s->elementMoved(this);
    }
}

void DesignerElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (DesignerScene *s = designerScene())
        s->elementDoubleClicked(this);
}

// The arrow keys nudge the element by a hundredth of an inch, with Shift by
// a tenth, so a place read off the paper form can be met exactly.
void DesignerElement::keyPressEvent(QKeyEvent *event)
{
    const double step = event->modifiers() & Qt::ShiftModifier ? 144.0 : 14.4;
    QPointF by;
    switch (event->key()) {
    case Qt::Key_Left: by = {-step, 0}; break;
    case Qt::Key_Right: by = {step, 0}; break;
    case Qt::Key_Up: by = {0, -step}; break;
    case Qt::Key_Down: by = {0, step}; break;
    default: event->ignore(); return;
    }
    setPos(keptOnSheet(geometry().translated(by)));
    if (DesignerScene *s = designerScene())
        s->elementMoved(this);
}

QVariant DesignerElement::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionHasChanged)
        geometryChanged();
    return QGraphicsRectItem::itemChange(change, value);
}

void DesignerElement::geometryChanged()
{
    DesignerScene *s = designerScene();
    if (!s)
        return;
    if (s->focusedElement() == this)
        s->followFocused();
    s->elementMoving(this);
}
