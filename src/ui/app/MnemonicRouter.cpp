#include "ui/app/MnemonicRouter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace {

bool carries(const QString &caption, const QKeySequence &wanted)
{
    return !caption.isEmpty() && QKeySequence::mnemonic(caption) == wanted;
}

bool reachable(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled();
}

} // namespace

MnemonicRouter::MnemonicRouter(QMainWindow *main, QMdiArea *workspace, QWidget *backdrop)
    : QObject(main)
    , m_main(main)
    , m_workspace(workspace)
    , m_backdrop(backdrop)
{
    // The shortcut map is asked before any widget sees the key, so the
    // choice has to be made application-wide, on the override event.
    qApp->installEventFilter(this);
}

QWidget *MnemonicRouter::activeScreen() const
{
    QMdiSubWindow *active = m_workspace->activeSubWindow();
    if (active && active->widget() && active->widget() != m_backdrop)
        return active->widget();
    return m_backdrop;
}

QObject *MnemonicRouter::target(int key) const
{
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    if (QWidget *screen = activeScreen(); reachable(screen)) {
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            if (!reachable(w))
                continue;
            if (auto *button = qobject_cast<QAbstractButton *>(w); button && carries(button->text(), wanted))
                return button;
            if (auto *label = qobject_cast<QLabel *>(w);
                label && reachable(label->buddy()) && carries(label->text(), wanted))
                return label;
        }
    }
    for (QAction *entry : m_main->menuBar()->actions()) {
        if (entry->isVisible() && entry->isEnabled() && carries(entry->text(), wanted))
            return entry;
    }
    return nullptr;
}

void MnemonicRouter::act(QObject *target) const
{
    if (auto *label = qobject_cast<QLabel *>(target))
        target = label->buddy();
    if (auto *entry = qobject_cast<QAction *>(target)) {
        if (entry->menu())
            m_main->menuBar()->setActiveAction(entry);
        else
            entry->trigger();
        return;
    }
    auto *w = qobject_cast<QWidget *>(target);
    if (!w)
        return;
    auto *button = qobject_cast<QAbstractButton *>(w);
    // As Qt does for a letter that only one control carries; but a button
    // that a click leaves the focus beside is pressed as a click presses it:
    // taking the focus would run the leave check of the box the clerk is in,
    // and the button's action would then check it a second time.
    const bool takesFocus = button ? (w->focusPolicy() & Qt::ClickFocus) : w->focusPolicy() != Qt::NoFocus;
    if (takesFocus)
        w->setFocus(Qt::ShortcutFocusReason);
    if (button)
        button->animateClick();
}

bool MnemonicRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool letter = (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) ||
                        (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9);
    if (key->modifiers() != Qt::AltModifier || !letter)
        return false;
    // Only keys meant for the main window itself: an open menu, a message
    // box or another window keeps its own letters.
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver || receiver->window() != m_main || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget())
        return false;
    QObject *chosen = target(key->key());
    if (!chosen)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taking the override keeps the shortcut map out; the key press
        // that follows is where the letter acts.
        event->accept();
        return true;
    }
    act(chosen);
    return true;
}
