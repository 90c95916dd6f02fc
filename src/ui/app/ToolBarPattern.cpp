#include "ui/app/ToolBarPattern.h"

#include "ui/app/Look.h"

#include <QPainter>
#include <QToolBar>
#include <QWidget>

namespace ToolBarPattern {

// A soft vertical shading with a fine dot grain, in the screens' own colours,
// so it tiles without seams in either direction.
const QPixmap &tile()
{
    static const QPixmap pattern = [] {
        QPixmap p(16, 48);
        QPainter paint(&p);
        QLinearGradient shade(0, 0, 0, p.height());
        shade.setColorAt(0.0, Look::Frame.lighter(106));
        shade.setColorAt(0.5, Look::Frame);
        shade.setColorAt(1.0, Look::Background);
        paint.fillRect(p.rect(), shade);
        paint.setPen(Look::Background.darker(104));
        for (int y = 1; y < p.height(); y += 4) {
            for (int x = (y / 4) % 2 * 2; x < p.width(); x += 4)
                paint.drawPoint(x, y);
        }
        return p;
    }();
    return pattern;
}

void apply(QWidget *toolBar)
{
    QPalette palette = toolBar->palette();
    palette.setBrush(QPalette::Window, QBrush(tile()));
    palette.setBrush(QPalette::Button, QBrush(tile()));
    toolBar->setPalette(palette);
    toolBar->setAutoFillBackground(true);
    // A tool bar outside a main window would otherwise draw the style's own
    // panel over the pattern.
    if (auto *bar = qobject_cast<QToolBar *>(toolBar))
        bar->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; }"));
}

} // namespace ToolBarPattern
