/*
 * Builds the faded scan item on the sheet and lays a placement onto it. The offset in inches
 * becomes the item's position in twips, and pixels per inch become a scale from pixels to twips.
 * At 300 pixels per inch, with 1440 twips to the inch, each pixel spans 4.8 twips.
 */
#include "ui/designer/BackdropLayer.h"

#include "core/common/Units.h"

#include <QPixmap>

BackdropLayer::BackdropLayer(QGraphicsItem *sheet)
    : QGraphicsPixmapItem(sheet)
{
    setZValue(Stacking);
    setOpacity(Fading);
    setTransformationMode(Qt::SmoothTransformation);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsMovable, false);
    setFlag(QGraphicsItem::ItemIsFocusable, false);
    // A scan of a page is millions of pixels: scaled once per zoom, not
    // again for every element dragged over it.
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    // Starts hidden; clear hides it again.
    setVisible(false);
}

void BackdropLayer::setScan(const QImage &scan, const BackdropPlacement &placement)
{
    setPixmap(QPixmap::fromImage(scan));
    setPlacement(placement);
}

void BackdropLayer::setPlacement(const BackdropPlacement &placement)
{
    m_placement = placement;
    // An invalid placement is still kept for placement(), but position and scale stay as they
    // were.
    if (!placement.isValid())
        return;
    setPos(Units::inchesToTwips(placement.offsetX), Units::inchesToTwips(placement.offsetY));
    setTransform(QTransform::fromScale(Units::TwipsPerInch / placement.pixelsPerInchX,
                                       Units::TwipsPerInch / placement.pixelsPerInchY));
}

void BackdropLayer::clear()
{
    // A null pixmap makes hasScan false.
    setPixmap(QPixmap());
    m_placement = {};
    setVisible(false);
}
