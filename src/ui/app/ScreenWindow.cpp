#include "ui/app/ScreenWindow.h"

#include "ui/app/Twips.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace ScreenWindow {

QPoint centredAbove(const QSize &area, const QSize &box, int aboveTwips, const QWidget *ref)
{
    const int left = (area.width() - box.width()) / 2;
    const int top = (area.height() - box.height()) / 2 - Twips::toPixelsY(aboveTwips, ref);
    return {qMax(0, left), qMax(0, top)};
}

void close(QWidget *screen)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

} // namespace ScreenWindow
