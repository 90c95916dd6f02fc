/*
 * Implements the ruler widget. Setters store a property, redraw the scale onto a cached surface
 * image and emit propertyChanged; the ones that change layout first clear that image. Painting
 * only copies the surface inside the frame. The marker is added and removed by inverting pixels on
 * the same surface, so each clearSurface resets the marker and must come before drawScale.
 * Properties go to and from a QVariantMap under keys read in any capitals.
 */
#include "ruler/Graduon.h"

#include "ruler/RulerScale.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// Same order as saveProperties writes the keys and loadProperties reads them.
const QStringList Graduon::PropertyKeys = {QStringLiteral("Orientation"), QStringLiteral("BorderStyle"),
                                           QStringLiteral("RulerMode"), QStringLiteral("BackColor"),
                                           QStringLiteral("ForeColor")};

namespace {

// Indexed by ruler mode: menu item i sets mode i, matching RulerScale's Unit values 0 to 3.
const QStringList kUnitCaptions = {QStringLiteral("Centimeter"), QStringLiteral("Inch"),
                                   QStringLiteral("Pixel"), QStringLiteral("Twip")};

// The saved value of `key`, matched whatever its capitals.
QVariant savedValue(const QVariantMap &store, const QString &key)
{
    // A linear scan, because QVariantMap's own lookup matches capitals exactly; if two spellings
    // of a key are stored, the first in the map's key order wins.
    for (auto it = store.cbegin(); it != store.cend(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    // An invalid QVariant tells the caller the key is missing, so it uses its default.
    return {};
}

// The small font of the scale's numbers, set on the widget by the constructor and read back by
// drawScale through font().
QFont scaleFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(6.75);
    return font;
}

} // namespace

// The colours start as the palette's tooltip base and button text, the same fallbacks
// loadProperties uses for missing keys.
Graduon::Graduon(QWidget *parent)
    : QFrame(parent)
    , m_backColor(palette().color(QPalette::ToolTipBase))
    , m_foreColor(palette().color(QPalette::ButtonText))
{
    setFont(scaleFont());
    // With m_borderStyle at 0 this sets no frame; the surface stays null until a show, resize or
    // marker move builds it.
    applyBorder();
}

double Graduon::twipsPerPixel() const
{
    // Twips per screen pixel divided by zoom: at 96 dpi and zoom 1 that is 1440/96 = 15, and at
    // zoom 2 it is 7.5. A dpi of 0 or less falls back to 15.
    const int dpi = logicalDpiX();
    return (dpi > 0 ? 1440.0 / dpi : 15.0) / m_zoom;
}

void Graduon::setZoom(double zoom)
{
    // Zero and negative zooms are ignored, and an unchanged zoom skips the redraw.
    if (zoom <= 0 || zoom == m_zoom)
        return;
    m_zoom = zoom;
    clearSurface();
    drawScale();
}

double Graduon::lengthTwips() const
{
    // The contents rect excludes the frame: 600 pixels wide at 15 twips per pixel gives 9000
    // twips.
    const QRect r = contentsRect();
    return (isVertical() ? r.height() : r.width()) * twipsPerPixel();
}

double Graduon::depthTwips() const
{
    const QRect r = contentsRect();
    return (isVertical() ? r.width() : r.height()) * twipsPerPixel();
}

int Graduon::toPixels(double twips) const
{
    // Floor puts a position in the pixel it falls within: 29 twips at 15 per pixel is pixel 1.
    return int(std::floor(twips / twipsPerPixel()));
}

void Graduon::setRulerMode(int mode)
{
    m_rulerMode = mode;
    // Multiplying by the zoom undoes it, so a pixel step counts the screen's own pixels: at 96
    // dpi, 100 × 15 = 1500 twips. An unknown mode gives nothing and the old unit length stays.
    if (const auto length = RulerScale::unitLength(mode, twipsPerPixel() * m_zoom))
        m_unitLength = *length;
    clearSurface();
    drawScale();
    emit propertyChanged(QStringLiteral("RulerMode"));
}

void Graduon::setOrientation(int orientation)
{
    applyOrientation(orientation, true);
    emit propertyChanged(QStringLiteral("Orientation"));
}

// Only a change between horizontal and vertical turns the ruler: writing a
// vertical value over another vertical one must not lay it on its side.
void Graduon::applyOrientation(int orientation, bool turn)
{
    const bool wasVertical = isVertical();
    m_orientation = orientation;
    // Swapping width and height lays the ruler along the other axis.
    if (turn && wasVertical != isVertical())
        resize(height(), width());
    clearSurface();
    drawScale();
}

void Graduon::setBorderStyle(int style)
{
    m_borderStyle = style;
    // A new frame width changes the contents rect, so the clear that follows builds a surface of
    // the new size.
    applyBorder();
    clearSurface();
    drawScale();
    emit propertyChanged(QStringLiteral("BorderStyle"));
}

void Graduon::setBackColor(const QColor &colour)
{
    // No clear here: the scale is drawn over the surface as it stands, and the new back colour
    // fills it at the next clearSurface.
    m_backColor = colour;
    drawScale();
    emit propertyChanged(QStringLiteral("BackColor"));
}

void Graduon::setForeColor(const QColor &colour)
{
    m_foreColor = colour;
    drawScale();
    emit propertyChanged(QStringLiteral("ForeColor"));
}

// Qt's own frame drawing gives the edges: panels for the plain sunken and
// raised ones, the shaded box for the bump and the etched line.
void Graduon::applyBorder()
{
    switch (m_borderStyle) {
    case 1: setFrameStyle(QFrame::Panel | QFrame::Sunken), setLineWidth(2); break;
    case 2: setFrameStyle(QFrame::Panel | QFrame::Sunken), setLineWidth(1); break;
    case 3: setFrameStyle(QFrame::Panel | QFrame::Raised), setLineWidth(2); break;
    case 4: setFrameStyle(QFrame::Panel | QFrame::Raised), setLineWidth(1); break;
    case 5: setFrameStyle(QFrame::Box | QFrame::Raised), setLineWidth(1), setMidLineWidth(0); break;
    case 6: setFrameStyle(QFrame::Box | QFrame::Sunken), setLineWidth(1), setMidLineWidth(0); break;
    default: setFrameStyle(QFrame::NoFrame); break;
    }
}

// A cleared surface has no marker left on it; forgetting the old position
// keeps the next move from inverting a line back where none is.
void Graduon::clearSurface()
{
    m_marker = 0.0;
    // expandedTo keeps the image at least 1×1, so a collapsed ruler still has a surface to draw
    // on.
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    // A new image is made only when the size differs; otherwise the old one is refilled.
    if (m_surface.size() != size)
        m_surface = QImage(size, QImage::Format_RGB32);
    m_surface.fill(m_backColor);
    update();
}

void Graduon::drawScale()
{
    // Builds the surface first, so drawing before the first show or resize still works.
    if (m_surface.isNull())
        clearSurface();
    QPainter p(&m_surface);
    // A pen of width 0 draws one-pixel lines.
    p.setPen(QPen(m_foreColor, 0));
    p.setFont(font());
    const bool vertical = isVertical();
    const int depth = vertical ? m_surface.width() : m_surface.height();
    const RulerScale::Marks marks = RulerScale::marks(m_unitLength, lengthTwips());
    for (const RulerScale::Tick &tick : marks.ticks) {
        const int at = toPixels(tick.position);
        // Unit lines span the whole depth; other ticks run from the far edge: at a depth of 24 a
        // half tick starts at 24 − 12 = 12 and a short one at 24 − 3 = 21, both ending at 23.
        const int from = tick.depth >= 1.0 ? 0 : depth - int(std::lround(depth * tick.depth));
        if (vertical)
            p.drawLine(from, at, depth - 1, at);
        else
            p.drawLine(at, from, at, depth - 1);
    }
    // A box big enough that no label is wrapped or cut by it, only by the surface's edge.
    const int big = 10000;
    for (const RulerScale::Label &label : marks.labels) {
        const int at = toPixels(label.position);
        if (vertical)
            p.drawText(QRect(0, at, big, big), Qt::AlignLeft | Qt::AlignTop, QString::number(label.number));
        else
            p.drawText(QRect(at, 0, big, big), Qt::AlignLeft | Qt::AlignTop,
                       QString::number(label.number) + QLatin1Char(' '));
    }
    update();
}

void Graduon::invertAt(double position)
{
    QPainter p(&m_surface);
    // NotDestination flips every pixel under the line whatever the pen colour, so inverting the
    // same line twice restores the scale.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(QPen(Qt::black, 0));
    const int at = toPixels(position);
    if (isVertical())
        p.drawLine(0, at, m_surface.width() - 1, at);
    else
        p.drawLine(at, 0, at, m_surface.height() - 1);
}

void Graduon::mouseMoved(float position)
{
    // A move before any show or resize builds the surface and its scale first.
    if (m_surface.isNull())
        clearSurface(), drawScale();
    invertAt(position);
    // The new line is inverted and then the old one restored; at 0 there is no old line to
    // restore.
    if (m_marker > 0)
        invertAt(m_marker);
    m_marker = position;
    update();
}

void Graduon::saveProperties(QVariantMap &store) const
{
    store.insert(QStringLiteral("Orientation"), m_orientation);
    store.insert(QStringLiteral("BorderStyle"), m_borderStyle);
    store.insert(QStringLiteral("RulerMode"), m_rulerMode);
    store.insert(QStringLiteral("BackColor"), m_backColor);
    store.insert(QStringLiteral("ForeColor"), m_foreColor);
}

void Graduon::loadProperties(const QVariantMap &store)
{
    // A missing key gives the default; a stored value that is not a number reads as 0.
    auto number = [&store](const QString &key, int missing) {
        const QVariant v = savedValue(store, key);
        return v.isValid() ? v.toInt() : missing;
    };
    auto colour = [&store](const QString &key, const QColor &missing) {
        const QVariant v = savedValue(store, key);
        return v.isValid() ? v.value<QColor>() : missing;
    };
    // turn is false, so the saved orientation is taken without swapping width and height.
    applyOrientation(number(QStringLiteral("Orientation"), 0), false);
    // These two setters emit propertyChanged, so loading signals BorderStyle and RulerMode too.
    setBorderStyle(number(QStringLiteral("BorderStyle"), SavedBorderStyleDefault));
    setRulerMode(number(QStringLiteral("RulerMode"), 0));
    // The colours go straight onto the surface, as a saved ruler had them.
    m_backColor = colour(QStringLiteral("BackColor"), palette().color(QPalette::ToolTipBase));
    m_foreColor = colour(QStringLiteral("ForeColor"), palette().color(QPalette::ButtonText));
    // Cleared and drawn again so the loaded back colour fills the surface under the scale.
    clearSurface();
    drawScale();
}

QMenu *Graduon::createUnitMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("mnuUnits"));
    // The group makes the items exclusive, so only the chosen unit stays ticked.
    auto *group = new QActionGroup(menu);
    for (int mode = 0; mode < kUnitCaptions.size(); ++mode) {
        QAction *item = menu->addAction(kUnitCaptions.at(mode));
        item->setCheckable(true);
        item->setChecked(mode == m_rulerMode);
        group->addAction(item);
        // Mode is captured by value, one per item; with this as context the connection ends when
        // the ruler is deleted.
        connect(item, &QAction::triggered, this, [this, mode] { setRulerMode(mode); });
    }
    return menu;
}

void Graduon::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a right-button release opens the menu; other buttons get QFrame's handling.
    if (event->button() != Qt::RightButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    QMenu *menu = createUnitMenu(this);
    // Freed when it closes, since nothing else keeps the popup.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPosition().toPoint());
}

void Graduon::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    // The frame is drawn by QFrame first, then the surface is placed inside it at the contents
    // rect's corner.
    p.drawImage(contentsRect().topLeft(), m_surface);
}

void Graduon::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A new size needs a surface of that size with the scale drawn over it again.
    clearSurface();
    drawScale();
}

void Graduon::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    clearSurface();
    drawScale();
}
