#pragma once

class QWidget;

// Screen layouts are given in twips (1440 to the inch); widgets need pixels
// at the display's logical resolution.
namespace Twips {

int toPixelsX(double twips, const QWidget *widget = nullptr);
int toPixelsY(double twips, const QWidget *widget = nullptr);
double fromPixelsX(int pixels, const QWidget *widget = nullptr);
double fromPixelsY(int pixels, const QWidget *widget = nullptr);

} // namespace Twips
