#include "ui/app/CaptionBar.h"

#include "ui/app/Look.h"
#include "ui/app/Twips.h"

#include <QLabel>

namespace CaptionBar {

QLabel *create(QWidget *frame, const QString &text, const QString &objectName, int heightTwips)
{
    auto *bar = new QLabel(text, frame);
    bar->setObjectName(objectName);
    bar->setGeometry(1, 1, frame->width() - 2, Twips::toPixelsY(heightTwips, frame));
    bar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar->setIndent(Twips::toPixelsX(90, frame));
    QFont font = bar->font();
    font.setBold(true);
    font.setPointSizeF(8.25);
    bar->setFont(font);
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, Look::CaptionBar);
    colours.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(colours);
    bar->setAutoFillBackground(true);
    return bar;
}

} // namespace CaptionBar
