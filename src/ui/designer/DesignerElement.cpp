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
// reaches it: boxes moved together keep their sizes and places among
// themselves, and stop as one block at the paper's edges. A block already
// past an edge (a format stored so) comes back onto the paper.
QPointF keptOnSheet(const QRectF &block, QPointF delta)
{
    auto along = [](double start, double size, double paper, double d) {
        const double low = -start;
        const double high = paper - (start + size);
        return low > high ? low : qBound(low, d, high);
    };
    return {along(block.left(), block.width(), kSheet.width(), delta.x()),
            along(block.top(), block.height(), kSheet.height(), delta.y())};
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
    setFlags(ItemIsFocusable | ItemIsSelectable | ItemSendsGeometryChanges);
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

DesignerElement::Shown DesignerElement::shown() const
{
    return {geometry(), m_font, m_textColour, m_lookBack, m_hidden, m_zeroWidth};
}

void DesignerElement::show(const Shown &shown)
{
    m_font = shown.font;
    m_textColour = shown.text;
    m_lookBack = shown.lookBack;
    m_hidden = shown.hidden;
    m_zeroWidth = shown.zeroWidth;
    // Last, so that the status line reads the look it now has.
    setGeometry(shown.geometry);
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
    if (isSelected()) {
        // A second frame just inside: a selection shows at any zoom.
        painter->setPen(QPen(QColor(0, 0, 200), 0, Qt::DashLine));
        painter->drawRect(r.adjusted(15, 15, -15, -15));
    }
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
    DesignerScene *s = designerScene();
    if (s)
        s->setFocusedElement(this);
    setFocus(Qt::MouseFocusReason);
    event->accept();
    // Ctrl+click adds the element to the selection or takes it out.
    if (event->modifiers() & Qt::ControlModifier) {
        setSelected(!isSelected());
        return;
    }
    // A press on one of several selected elements keeps them all, to be
    // moved together; elsewhere it selects this one alone.
    if (!isSelected() && s) {
        s->clearSelection();
        setSelected(true);
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_edge = EdgeResizer::edgeFor(cursor().shape(), event->pos());
    m_drag = m_edge == EdgeResizer::Edge::None ? Drag::Move : Drag::Resize;
    m_startGeometry = geometry();
    m_startScene = event->scenePos();
    m_group = m_drag == Drag::Move ? moving() : QList<DesignerElement *>{this};
    m_groupStarts.clear();
    for (const DesignerElement *e : std::as_const(m_group))
        m_groupStarts.append(e->geometry());
}

QList<DesignerElement *> DesignerElement::moving() const
{
    const DesignerScene *s = designerScene();
    if (!s || !isSelected())
        return {const_cast<DesignerElement *>(this)};
    QList<DesignerElement *> out = s->selectedElements();
    if (!out.contains(this))
        out.append(const_cast<DesignerElement *>(this));
    return out;
}

QList<DesignerElement::Move> DesignerElement::moveBy(const QList<DesignerElement *> &elements,
                                                     const QList<QRectF> &starts, QPointF delta)
{
    QRectF block;
    for (const QRectF &r : starts)
        block = block.isNull() ? r : block.united(r);
    const QPointF d = keptOnSheet(block, delta);
    QList<Move> moves;
    for (int i = 0; i < elements.size(); ++i) {
        const QRectF to = starts[i].translated(d);
        elements[i]->setLeftTop(to.left(), to.top());
        moves.append({elements[i], starts[i], to});
    }
    return moves;
}

void DesignerElement::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF delta = event->scenePos() - m_startScene;
    if (m_drag == Drag::Move) {
        moveBy(m_group, m_groupStarts, delta);
    } else if (m_drag == Drag::Resize) {
        const QRect r = EdgeResizer::dragged(whole(m_startGeometry), m_edge, delta.toPoint(), kMinimum);
        setGeometry(sizedOnSheet(QRectF(r)));
    }
    if (m_drag != Drag::None) {
        if (DesignerScene *s = designerScene())
            s->elementDragged(event->scenePos());
    }
}

void DesignerElement::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QList<Move> moves;
    if (m_drag != Drag::None) {
        for (int i = 0; i < m_group.size(); ++i) {
            if (m_group[i]->geometry() != m_groupStarts[i])
                moves.append({m_group[i], m_groupStarts[i], m_group[i]->geometry()});
        }
    }
    const bool wasDragging = m_drag != Drag::None;
    m_drag = Drag::None;
    m_edge = EdgeResizer::Edge::None;
    m_group.clear();
    m_groupStarts.clear();
    event->accept();
    DesignerScene *s = designerScene();
    if (s && wasDragging)
        s->elementDragEnded();
    if (s && !moves.isEmpty())
        s->elementsMoved(moves, false);
}

void DesignerElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (DesignerScene *s = designerScene())
        s->elementDoubleClicked(this);
}

// The arrow keys nudge the element (and the others selected with it) by a
// hundredth of an inch, with Shift by a tenth, so a place read off the
// paper form can be met exactly.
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
    const QList<DesignerElement *> group = moving();
    QList<QRectF> starts;
    for (const DesignerElement *e : group)
        starts.append(e->geometry());
    const QList<Move> moves = moveBy(group, starts, by);
    if (DesignerScene *s = designerScene())
        s->elementsMoved(moves, true);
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
