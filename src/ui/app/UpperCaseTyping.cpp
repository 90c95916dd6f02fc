#include "ui/app/UpperCaseTyping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

UpperCaseTyping *UpperCaseTyping::install(QWidget *screen)
{
    return new UpperCaseTyping(screen);
}

// Key events go to the focused widget, not to the screen, so the filter sits
// on the application and picks out the screen's own widgets. It goes away
// with the screen.
UpperCaseTyping::UpperCaseTyping(QWidget *screen)
    : QObject(screen)
    , m_screen(screen)
{
    qApp->installEventFilter(this);
}

bool UpperCaseTyping::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    const QString upper = text.toUpper();
    // Shortcuts (Ctrl, Alt) are not typing.
    if (text == upper || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (target != m_screen && !m_screen->isAncestorOf(target))
        return false;
    // The replacement passes this filter again unchanged: its text is upper case.
    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                    static_cast<ushort>(key->count()));
    QCoreApplication::sendEvent(target, &typed);
    return true;
}
