#pragma once

#include "ruler/GraduonExport.h"
#include "ruler/RulerScale.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QVariantMap>

class QMenu;

// A graduated ruler in centimetres, inches, pixels or twips, with a position
// marker that the host moves as the mouse travels over what the ruler
// measures. The host sets its properties, moves it to scroll it, and calls
// mouseMoved with positions in twips along the scale.
//
// The scale is drawn onto a surface that keeps its drawing: it is redrawn
// only when a property changes, when the ruler is shown or resized. The
// marker is drawn by inverting the pixels under it, so drawing it again in
// the same place takes it away.
class GRADUON_EXPORT Graduon : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int RulerMode READ rulerMode WRITE setRulerMode)
    Q_PROPERTY(int Orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(int BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor)

public:
    // The saved keys, in the order they are saved and read back.
    static const QStringList PropertyKeys;
    // What a missing key reads as; the border style of a saved ruler
    // without one is the thin sunken edge.
    static constexpr int SavedBorderStyleDefault = 2;

    explicit Graduon(QWidget *parent = nullptr);

    // 0 centimetre, 1 inch, 2 pixel, 3 twip; another value is kept but
    // leaves the unit as it was.
    int rulerMode() const { return m_rulerMode; }
    void setRulerMode(int mode);
    // 0 horizontal; any other value vertical. Turning the ruler swaps its
    // width and height.
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation);
    bool isVertical() const { return m_orientation != 0; }
    // 0 none, 1 sunken, 2 thin sunken, 3 raised, 4 thin raised, 5 bump,
    // 6 etched; any other value draws no edge.
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &colour);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &colour);

    // Moves the marker to `position` twips along the scale. A marker at 0
    // counts as none, so it is never taken away.
    void mouseMoved(float position);
    // The name the control's interface has always had, which its tests use.
    void MouseMoved(float position) { mouseMoved(position); }

    // How many times larger than life the ruler draws, for a host that
    // zooms what it measures; positions stay in that object's twips. Not a
    // saved property.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Twips of one numbered step of the scale.
    double unitLength() const { return m_unitLength; }
    double markerPosition() const { return m_marker; }
    double twipsPerPixel() const;
    // Length and depth of the drawing surface in twips.
    double lengthTwips() const;
    double depthTwips() const;
    // The drawing surface as it stands, scale, marker and all.
    QImage surface() const { return m_surface; }

    // Writes the five properties under their keys.
    void saveProperties(QVariantMap &store) const;
    // Reads them back, keys in any capitals, missing ones at their saved
    // defaults. A saved vertical orientation does not turn the ruler: the
    // host has already given it the size it wants.
    void loadProperties(const QVariantMap &store);

    // The unit menu with the current unit ticked; choosing an item sets the
    // unit. The caller owns it.
    QMenu *createUnitMenu(QWidget *parent = nullptr);

signals:
    // A property was written: the host's saved data are out of date.
    void propertyChanged(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyOrientation(int orientation, bool turn);
    void applyBorder();
    void clearSurface();
    void drawScale();
    // The pixel column (or row) of a position in twips along the scale.
    int toPixels(double twips) const;
    void invertAt(double position);

    int m_rulerMode = 0;
    int m_orientation = 0;
    int m_borderStyle = 0;
    double m_unitLength = RulerScale::CentimetreTwips;
    double m_marker = 0.0;
    double m_zoom = 1.0;
    QColor m_backColor;
    QColor m_foreColor;
    QImage m_surface;
};
