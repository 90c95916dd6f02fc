#pragma once

#include <QRect>

class QWidget;

// Screen layouts are given in twips (1440 to the inch); widgets need pixels
// at the display's logical resolution.
namespace Twips {

int toPixelsX(double twips, const QWidget *widget = nullptr);
int toPixelsY(double twips, const QWidget *widget = nullptr);
double fromPixelsX(int pixels, const QWidget *widget = nullptr);
double fromPixelsY(int pixels, const QWidget *widget = nullptr);
// A widget's geometry given in twips.
QRect rect(const QWidget *widget, double left, double top, double width, double height);

} // namespace Twips
