#pragma once

#include "ui/app/EdgeResizer.h"

#include <QColor>
#include <QFont>
#include <QGraphicsRectItem>

class DesignerScene;

// One field on the designer's sheet: a small read-only box showing the
// field's designer caption, placed and sized in twips. It is moved by
// dragging and sized from the 50-twip bands along its edges, with the
// pointer telling which edge a press would drag (EdgeResizer's rules).
class DesignerElement : public QGraphicsRectItem
{
public:
    static constexpr double DefaultHeight = 285;

    DesignerElement(const QString &code, const QString &name, const QString &caption);

    const QString &code() const { return m_code; }
    const QString &name() const { return m_name; }
    const QString &caption() const { return m_caption; }

    // Left, top, width and height on the sheet, in twips.
    QRectF geometry() const { return QRectF(pos(), rect().size()); }
    void setGeometry(const QRectF &twips);
    void setLeftTop(double left, double top) { setGeometry({QPointF(left, top), rect().size()}); }
    void setWidth(double twips);
    void setHeight(double twips);

    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor textColour() const { return m_textColour; }
    // The back colour shown: light red for an element without width, else
    // its look's.
    QColor backColour() const;

    // The looks: normal shows the text colour (black where that is white)
    // on `back`; hidden is grey with white text; either can carry the light
    // red of an element without width.
    void showNormal(const QColor &text, const QColor &back);
    void showHidden();
    bool looksHidden() const { return m_hidden; }

    // Set when the field's width is 0: the on-screen width is then not
    // stored. Setting it shows the light red back colour.
    bool zeroWidth() const { return m_zeroWidth; }
    void setZeroWidth(bool zero);

    DesignerScene *designerScene() const;

    // All an element shows, for undo to put back.
    struct Shown
    {
        QRectF geometry;
        QFont font;
        QColor text;
        QColor lookBack;
        bool hidden = false;
        bool zeroWidth = false;
    };
    Shown shown() const;
    void show(const Shown &shown);

    // One element's place before and after a move, a resize or a nudge.
    struct Move
    {
        DesignerElement *element;
        QRectF before;
        QRectF after;
    };

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void geometryChanged();
    // The elements a move takes along: the selected ones when this is one
    // of them, else this alone.
    QList<DesignerElement *> moving() const;
    // Moves `elements` from `starts` by `delta`, stopped at the paper's
    // edges as one block; returns what moved.
    static QList<Move> moveBy(const QList<DesignerElement *> &elements, const QList<QRectF> &starts,
                              QPointF delta);


    QString m_code;
    QString m_name;
    QString m_caption;
    QFont m_font;
    QColor m_textColour = Qt::black;
    QColor m_lookBack;
    bool m_hidden = false;
    bool m_zeroWidth = false;

    // A drag in progress.
    enum class Drag { None, Move, Resize };
    Drag m_drag = Drag::None;
    EdgeResizer::Edge m_edge = EdgeResizer::Edge::None;
    QRectF m_startGeometry;
    QPointF m_startScene;
    QList<DesignerElement *> m_group;
    QList<QRectF> m_groupStarts;
};
