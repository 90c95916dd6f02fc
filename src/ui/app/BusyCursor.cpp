#include "ui/app/BusyCursor.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

BusyCursor::BusyCursor(QWidget *screen, const QString &what)
    : m_screen(screen)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_screen) {
        m_focus = QApplication::focusWidget();
        m_wasEnabled = m_screen->isEnabled();
        m_screen->setEnabled(false);
    }
    if (m_screen && !what.isEmpty()) {
        // A child of the window, not of the disabled screen, so it is not
        // greyed with it; it stands over the middle of the screen.
        QWidget *window = m_screen->window();
        auto *notice = new QFrame(window);
        notice->setObjectName(QStringLiteral("fraBusy"));
        notice->setFrameShape(QFrame::Box);
        notice->setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(notice);
        auto *text =
            new QLabel(QApplication::translate("BusyCursor", "%1. Please wait...").arg(what), notice);
        text->setObjectName(QStringLiteral("lblBusy"));
        layout->addWidget(text);
        m_bar = new QProgressBar(notice);
        m_bar->setObjectName(QStringLiteral("prgBusy"));
        m_bar->setRange(0, 0); // moving, until the work reports its steps
        m_bar->setTextVisible(false);
        layout->addWidget(m_bar);
        notice->adjustSize();
        const QRect over(m_screen->mapTo(window, QPoint(0, 0)), m_screen->size());
        QRect place(QPoint(0, 0), notice->size());
        place.moveCenter(over.center());
        notice->move(place.topLeft());
        notice->show();
        notice->raise();
        m_notice = notice;
    }
    // Shown before the work starts, not once it is over.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BusyCursor::progress(qsizetype done, qsizetype total)
{
    if (!m_bar)
        return;
    m_bar->setRange(0, static_cast<int>(qMax<qsizetype>(total, 1)));
    m_bar->setValue(static_cast<int>(qBound<qsizetype>(0, done, total)));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyCursor::~BusyCursor()
{
    delete m_notice.data();
    if (m_screen) {
        m_screen->setEnabled(m_wasEnabled);
        if (m_focus && m_focus->isEnabled())
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    QApplication::restoreOverrideCursor();
}
