/*
 * Converts between twips (1440 to the inch) and pixels by way of inches, at the logical resolution
 * of the given widget, else of the primary screen, else 96 dpi. At 96 dpi, 1440 twips give 96
 * pixels.
 */
#include "ui/app/Twips.h"

#include "core/common/Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

double dpiX(const QWidget *widget)
{
    if (widget)
        return widget->logicalDpiX();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double dpiY(const QWidget *widget)
{
    if (widget)
        return widget->logicalDpiY();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

namespace Twips {

int toPixelsX(double twips, const QWidget *widget)
{
    // lround rounds halves away from zero, so pixel results are whole; fromPixels keeps the
    // fraction.
    return static_cast<int>(std::lround(Units::twipsToInches(twips) * dpiX(widget)));
}

int toPixelsY(double twips, const QWidget *widget)
{
    return static_cast<int>(std::lround(Units::twipsToInches(twips) * dpiY(widget)));
}

double fromPixelsX(int pixels, const QWidget *widget)
{
    return Units::inchesToTwips(pixels / dpiX(widget));
}

double fromPixelsY(int pixels, const QWidget *widget)
{
    return Units::inchesToTwips(pixels / dpiY(widget));
}

QRect rect(const QWidget *widget, double left, double top, double width, double height)
{
    // Each value is rounded on its own, so the right edge can be one pixel off the rounded sum of
    // left and width.
    return {toPixelsX(left, widget), toPixelsY(top, widget), toPixelsX(width, widget),
            toPixelsY(height, widget)};
}

} // namespace Twips
