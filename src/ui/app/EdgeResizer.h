#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSizeF>

class QWidget;

// Lets the user resize a control by its edges and corners with the mouse, as
// the designer does with its elements. Over a band of 50 twips along every
// edge the pointer shows which edge or corner a press would drag; the drag
// then follows the mouse until the button is released.
//
//     auto *resizer = new EdgeResizer(element);
//     connect(resizer, &EdgeResizer::resizeFinished, this, [](const QRect &g) { ... });
//
// The static functions hold the rules, in twips from the control's top-left.
class EdgeResizer : public QObject
{
    Q_OBJECT
public:
    enum class Edge { None, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

    static constexpr double BandTwips = 50;

    // The pointer for a mouse at `pos` over a control of `size`; the first
    // rule that holds wins: the four corners, the left and right edges, the
    // top and bottom edges, else the arrow.
    static Qt::CursorShape pointerFor(const QSizeF &size, const QPointF &pos);
    // What a press at `pos` drags, given the pointer the control shows.
    static Edge edgeFor(Qt::CursorShape pointer, const QPointF &pos);
    // `start` with `edge` moved by `delta`, the opposite edges staying put
    // and the size kept at least `minimum`.
    static QRect dragged(const QRect &start, Edge edge, const QPoint &delta, const QSize &minimum);

    // Watches `control` (and belongs to it); turns on its mouse tracking.
    explicit EdgeResizer(QWidget *control);

    bool isResizing() const { return m_edge != Edge::None; }

signals:
    void resized(const QRect &geometry);
    void resizeFinished(const QRect &geometry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointF twipsAt(const QPoint &pixels) const;

    QWidget *m_control;
    Edge m_edge = Edge::None;
    QRect m_startGeometry;
    QPoint m_startGlobal;
};
