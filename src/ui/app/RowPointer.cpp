/*
 * Draws a right-pointing triangle, antialiased and filled in the given colour, on a transparent 10
 * by 12 pixmap.
 */
#include "ui/app/RowPointer.h"

#include <QPainter>
#include <QPolygon>

namespace RowPointer {

QPixmap picture(const QColor &colour)
{
    QPixmap picture(10, 12);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygon({QPoint(1, 0), QPoint(9, 6), QPoint(1, 12)}));
    return picture;
}

} // namespace RowPointer
