#include "ui/app/SelectAllOnEntry.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

// The widget that holds the text: an editable combo box keeps it in its line edit.
QWidget *textHolder(QWidget *box)
{
    if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit())
        return combo->lineEdit();
    return box;
}

} // namespace

SelectAllOnEntry *SelectAllOnEntry::install(QWidget *box)
{
    return new SelectAllOnEntry(box);
}

SelectAllOnEntry::SelectAllOnEntry(QWidget *box)
    : QObject(box)
    , m_box(box)
    , m_text(textHolder(box))
{
    // An editable combo box takes the focus itself and hands the focus event
    // straight to its line edit, past any filter there; a click lands on the
    // line edit. Watch both.
    m_box->installEventFilter(this);
    if (m_text != m_box)
        m_text->installEventFilter(this);
}

bool SelectAllOnEntry::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_box || watched == m_text) && event->type() == QEvent::FocusIn) {
        // Every box kind named above has a selectAll slot.
        QMetaObject::invokeMethod(m_text, "selectAll");
        // A mouse click places the cursor after the focus arrives, which
        // drops the selection: select again once the click is handled.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(m_text, "selectAll", Qt::QueuedConnection);
    }
    return false;
}
