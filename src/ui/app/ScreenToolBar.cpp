/*
 * Builds a screen's tool bar and finds its buttons again by object name. create() applies
 * ToolBarPattern, then adds one auto-raised button per entry. Each button shows its caption under
 * a standard icon from the screen's style, takes its focus policy and minimum width from the
 * options, and has clicked wired to its action when one is given.
 */
#include "ui/app/ScreenToolBar.h"

#include "ui/app/ToolBarPattern.h"
#include "ui/app/Twips.h"

#include <QToolBar>
#include <QToolButton>

namespace ScreenToolBar {

QToolBar *create(QWidget *screen, const QString &objectName, std::initializer_list<Button> buttons,
                 Options options)
{
    auto *toolBar = new QToolBar(screen);
    toolBar->setObjectName(objectName);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(20, 20));
    ToolBarPattern::apply(toolBar);
    for (const Button &b : buttons) {
        auto *button = new QToolButton(toolBar);
        button->setObjectName(QLatin1String(b.name));
        button->setText(b.caption);
        button->setIcon(screen->style()->standardIcon(b.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFocusPolicy(options.focus);
        button->setAutoRaise(true);
        // Twips are converted against the screen; the default 900 sets the narrowest button.
        button->setMinimumWidth(Twips::toPixelsX(options.minimumWidthTwips, screen));
        toolBar->addWidget(button);
        if (b.action)
            QObject::connect(button, &QToolButton::clicked, screen, b.action);
    }
    return toolBar;
}

QToolButton *button(QToolBar *toolBar, const char *name)
{
    // Searches all descendants; a name not on the bar gives nullptr.
    return toolBar->findChild<QToolButton *>(QLatin1String(name));
}

} // namespace ScreenToolBar
