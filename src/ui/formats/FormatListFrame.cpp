/*
 * Builds the shared frame of the two format-list screens in two calls on the same screen and
 * layout. build fixes the screen's size, colour and caption bar and returns its vertical layout,
 * so the caller can add its own rows under the caption. finish then appends the list and the
 * button row and returns the list and action button for the caller to connect. finish must follow
 * build, and whatever the caller adds in between sits between caption and list.
 */
#include "ui/formats/FormatListFrame.h"

#include "ui/app/CaptionBar.h"
#include "ui/app/Look.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace FormatListFrame {

namespace {

constexpr int WidthTwips = 4800;
constexpr int HeightTwips = 5400;
constexpr int MarginTwips = 120;

} // namespace

QVBoxLayout *build(QWidget *screen, const QString &objectName, const QString &caption, const QString &heading)
{
    screen->setObjectName(objectName);
    screen->setWindowTitle(caption);
    screen->setFixedSize(Twips::toPixelsX(WidthTwips, screen), Twips::toPixelsY(HeightTwips, screen));
    Look::paint(screen, Look::Background);

    auto *layout = new QVBoxLayout(screen);
    const int margin = Twips::toPixelsX(MarginTwips, screen);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(CaptionBar::forLayout(screen, heading, QStringLiteral("lblHeading")));
    return layout;
}

Parts finish(QWidget *screen, QVBoxLayout *layout, const QString &listName, const QString &actionText,
             const QString &actionName)
{
    Parts parts;
    parts.list = new QListWidget(screen);
    parts.list->setObjectName(listName);
    // Stretch factor 1 gives the list all the height the fixed-size screen has left over after the
    // other rows.
    layout->addWidget(parts.list, 1);

    parts.action = new QPushButton(actionText, screen);
    parts.action->setObjectName(actionName);
    parts.action->setDefault(true);
    auto *exit = new QPushButton(QObject::tr("E&xit"), screen);
    exit->setObjectName(QStringLiteral("cmdExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(parts.action);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    // Exit is wired here, with the screen as context, so each screen built on this frame closes
    // the same way without connecting it itself.
    QObject::connect(exit, &QPushButton::clicked, screen, [screen] { ScreenWindow::close(screen); });
    // Focus given to the screen is passed on to the list, so the list is where the keyboard starts
    // when the screen opens.
    screen->setFocusProxy(parts.list);
    return parts;
}

} // namespace FormatListFrame
