/*
 * Keeps an ordered list of links, each a field with an optional check, route and leave-forward
 * flag, and filters events on every field and on an editable combo's line edit. indexOf maps
 * either one back to its link, so Enter in either runs advance on that field, and a Tab, Backtab
 * or mouse exit from a leave-forward field jumps to next.
 */
#include "ui/app/EnterChain.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

EnterChain::EnterChain(QObject *parent)
    : QObject(parent)
{}

EnterChain &EnterChain::add(QWidget *field, Check check)
{
    m_links.append({field, std::move(check), {}});
    field->installEventFilter(this);
    // An editable combo box types into its own line edit, which sees Enter first.
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
    return *this;
}

void EnterChain::setRoute(QWidget *field, Route route)
{
    const int i = indexOf(field);
    Q_ASSERT(i >= 0);
    if (i >= 0)
        m_links[i].route = std::move(route);
}

void EnterChain::setLeaveForward(QWidget *field)
{
    const int i = indexOf(field);
    Q_ASSERT(i >= 0);
    if (i >= 0)
        m_links[i].leaveForward = true;
}

int EnterChain::indexOf(const QObject *fieldOrEditor) const
{
    // The first matching link wins, so a field added twice uses its first link.
    for (int i = 0; i < m_links.size(); ++i) {
        const QWidget *field = m_links[i].field;
        if (field == fieldOrEditor)
            return i;
        if (auto *combo = qobject_cast<const QComboBox *>(field); combo && combo->lineEdit() == fieldOrEditor)
            return i;
    }
    return -1;
}

QWidget *EnterChain::next(QWidget *field) const
{
    const int i = indexOf(field);
    if (i < 0)
        return nullptr;
    if (m_links[i].route)
        return m_links[i].route();
    // With no route, the last link leads nowhere and Enter leaves the focus where it is.
    return i + 1 < m_links.size() ? m_links[i + 1].field : nullptr;
}

bool EnterChain::advance(QWidget *field)
{
    const int i = indexOf(field);
    if (i < 0)
        return false;
    if (auto *button = qobject_cast<QAbstractButton *>(m_links[i].field)) {
        button->click();
        // Neither the check nor the next link applies to a button.
        return false;
    }
    if (m_links[i].check && !m_links[i].check())
        return false;
    QWidget *target = next(m_links[i].field);
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

bool EnterChain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int i = indexOf(watched);
            if (i >= 0) {
                advance(m_links[i].field);
                // Swallowed even when advance moved nothing, so a failed check or the chain's end
                // still gives no new line.
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        const int i = indexOf(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Moves made by this chain use OtherFocusReason, so they never trigger a second
        // leave-forward jump.
        if (i >= 0 && m_links[i].leaveForward &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::MouseFocusReason)) {
            if (QWidget *target = next(m_links[i].field))
                target->setFocus(Qt::OtherFocusReason);
        }
    }
    return false;
}
