/*
 * Builds caption labels with one look, bold white 8.25-point text on Look::CaptionBar behind a
 * 90-twip indent, then either places a label on its frame or fixes only its height for a layout.
 */
#include "ui/app/CaptionBar.h"

#include "ui/app/Look.h"
#include "ui/app/Twips.h"

#include <QLabel>

namespace CaptionBar {

namespace {

QLabel *bar(QWidget *parent, const QString &text, const QString &objectName)
{
    auto *bar = new QLabel(text, parent);
    bar->setObjectName(objectName);
    bar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Indent and heights are converted from twips to pixels, so the bar follows the screen's dpi.
    bar->setIndent(Twips::toPixelsX(90, parent));
    QFont font = bar->font();
    font.setBold(true);
    font.setPointSizeF(8.25);
    bar->setFont(font);
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, Look::CaptionBar);
    colours.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(colours);
    // Without autofill the Window colour set above is not painted behind the text.
    bar->setAutoFillBackground(true);
    return bar;
}

} // namespace

QLabel *create(QWidget *frame, const QString &text, const QString &objectName, int heightTwips)
{
    QLabel *label = bar(frame, text, objectName);
    // Inset one pixel on each side to sit inside the frame's border; the width is taken now and
    // does not follow a later resize.
    label->setGeometry(1, 1, frame->width() - 2, Twips::toPixelsY(heightTwips, frame));
    return label;
}

QLabel *forLayout(QWidget *parent, const QString &text, const QString &objectName, int heightTwips)
{
    QLabel *label = bar(parent, text, objectName);
    label->setFixedHeight(Twips::toPixelsY(heightTwips, parent));
    return label;
}

} // namespace CaptionBar
