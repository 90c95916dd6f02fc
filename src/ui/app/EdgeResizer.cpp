/*
 * Turns mouse events on one control into edge and corner resizing, with all hit tests in twips
 * from the control's top-left. With no button held, each move converts the control's size and the
 * pointer to twips and lets pointerFor set the cursor. A left press asks edgeFor which edge that
 * shown cursor means, so it depends on a move having set the cursor first; it records the edge,
 * the start geometry and the global mouse position. Each later move rebuilds the geometry from
 * that start with dragged, and the left release clears the edge, ending the drag.
 */
#include "ui/app/EdgeResizer.h"

#include "ui/app/Twips.h"

#include <QMouseEvent>
#include <QWidget>

Qt::CursorShape EdgeResizer::pointerFor(const QSizeF &size, const QPointF &pos)
{
    const double w = size.width();
    const double h = size.height();
    const double x = pos.x();
    const double y = pos.y();
    const double b = BandTwips;
    // Example: size 1000 by 600, band 50; (20, 300) misses all four corner rules and meets the
    // left-edge rule, giving the horizontal arrow.
    if (x < b && y < b)
        return Qt::SizeFDiagCursor;
    if (x > w - b && y < b)
        return Qt::SizeBDiagCursor;
    if (x > w - b && y > h - b)
        return Qt::SizeFDiagCursor;
    if (x < b && y > h - b)
        return Qt::SizeBDiagCursor;
    if (x > 0 && x < b && y > b && y < h - b)
        return Qt::SizeHorCursor;
    if (x > w - b && x < w && y > b && y < h - b)
        return Qt::SizeHorCursor;
    if (x > b && x < w - b && (y > h - b || y < b))
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

EdgeResizer::Edge EdgeResizer::edgeFor(Qt::CursorShape pointer, const QPointF &pos)
{
    // The left and top halves of the band only tell apart the two ends of each cursor: a diagonal
    // at (20, 20) is TopLeft, at (980, 580) BottomRight.
    const bool nearLeft = pos.x() <= BandTwips;
    const bool nearTop = pos.y() <= BandTwips;
    switch (pointer) {
    case Qt::SizeFDiagCursor: return nearLeft ? Edge::TopLeft : Edge::BottomRight;
    case Qt::SizeBDiagCursor: return nearLeft ? Edge::BottomLeft : Edge::TopRight;
    case Qt::SizeVerCursor: return nearTop ? Edge::Top : Edge::Bottom;
    case Qt::SizeHorCursor: return nearLeft ? Edge::Left : Edge::Right;
    default: return Edge::None;
    }
}

QRect EdgeResizer::dragged(const QRect &start, Edge edge, const QPoint &delta, const QSize &minimum)
{
    const bool left = edge == Edge::Left || edge == Edge::TopLeft || edge == Edge::BottomLeft;
    const bool right = edge == Edge::Right || edge == Edge::TopRight || edge == Edge::BottomRight;
    const bool top = edge == Edge::Top || edge == Edge::TopLeft || edge == Edge::TopRight;
    const bool bottom = edge == Edge::Bottom || edge == Edge::BottomLeft || edge == Edge::BottomRight;
    // A minimum of zero still keeps one pixel, so a moved edge never crosses the opposite one.
    const int minW = qMax(1, minimum.width());
    const int minH = qMax(1, minimum.height());
    QRect r = start;
    if (left)
        r.setLeft(qMin(start.left() + delta.x(), start.right() - minW + 1));
    if (right)
        r.setRight(qMax(start.right() + delta.x(), start.left() + minW - 1));
    if (top)
        r.setTop(qMin(start.top() + delta.y(), start.bottom() - minH + 1));
    if (bottom)
        r.setBottom(qMax(start.bottom() + delta.y(), start.top() + minH - 1));
    return r;
}

EdgeResizer::EdgeResizer(QWidget *control)
    : QObject(control)
    , m_control(control)
{
    // Tracking delivers moves with no button held, which is when the cursor is updated.
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

QPointF EdgeResizer::twipsAt(const QPoint &pixels) const
{
    return {Twips::fromPixelsX(pixels.x(), m_control), Twips::fromPixelsY(pixels.y(), m_control)};
}

// Linux has no system sizing loop to hand the drag to, so the drag is
// followed here: the control keeps the mouse from the press to the release.
bool EdgeResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (isResizing()) {
            // Measured in global coordinates from the press, because the control itself moves
            // under the mouse while its left or top edge is dragged.
            const QPoint delta = mouse->globalPosition().toPoint() - m_startGlobal;
            const QRect geometry = dragged(m_startGeometry, m_edge, delta, m_control->minimumSize());
            if (geometry != m_control->geometry()) {
                m_control->setGeometry(geometry);
                emit resized(geometry);
            }
            return true;
        }
        if (mouse->buttons() == Qt::NoButton) {
            const QSizeF size(Twips::fromPixelsX(m_control->width(), m_control),
                              Twips::fromPixelsY(m_control->height(), m_control));
            const Qt::CursorShape shape = pointerFor(size, twipsAt(mouse->position().toPoint()));
            if (m_control->cursor().shape() != shape)
                m_control->setCursor(shape);
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const Edge edge = edgeFor(m_control->cursor().shape(), twipsAt(mouse->position().toPoint()));
        if (edge == Edge::None)
            return false;
        m_edge = edge;
        m_startGeometry = m_control->geometry();
        m_startGlobal = mouse->globalPosition().toPoint();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (isResizing() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_edge = Edge::None;
            emit resizeFinished(m_control->geometry());
            return true;
        }
        return false;
    default: return false;
    }
}
