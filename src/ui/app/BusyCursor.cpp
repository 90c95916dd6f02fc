#include "ui/app/BusyCursor.h"

#include <QApplication>
#include <QWidget>

BusyCursor::BusyCursor(QWidget *screen)
    : m_screen(screen)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_screen) {
        m_focus = QApplication::focusWidget();
        m_wasEnabled = m_screen->isEnabled();
        m_screen->setEnabled(false);
    }
    // Shown before the work starts, not once it is over.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyCursor::~BusyCursor()
{
    if (m_screen) {
        m_screen->setEnabled(m_wasEnabled);
        if (m_focus && m_focus->isEnabled())
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    QApplication::restoreOverrideCursor();
}
