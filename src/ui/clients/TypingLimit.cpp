#include "ui/clients/TypingLimit.h"

#include <QLineEdit>

TypingLimit *TypingLimit::install(QLineEdit *box, int limit)
{
    if (TypingLimit *existing = of(box)) {
        existing->setLimit(limit);
        return existing;
    }
    return new TypingLimit(box, limit);
}

TypingLimit *TypingLimit::of(const QLineEdit *box)
{
    return box->findChild<TypingLimit *>(QString(), Qt::FindDirectChildrenOnly);
}

TypingLimit::TypingLimit(QLineEdit *box, int limit)
    : QObject(box)
    , m_box(box)
    , m_limit(limit)
    , m_current(box->text())
{
    // The line edit's own maximum would cut what the screen shows.
    box->setMaxLength(32767);
    connect(box, &QLineEdit::textChanged, this, &TypingLimit::changed);
    connect(box, &QLineEdit::textEdited, this, &TypingLimit::edited);
}

void TypingLimit::changed()
{
    // The box, not the signal's text: an edit undone while its own change
    // is still being announced reports the text that was undone.
    m_before = m_current;
    m_current = m_box->text();
}

void TypingLimit::edited(const QString &text)
{
    // Whichever of the two signals comes first, the text before this edit
    // is the one that differs from the edited text.
    const QString previous = m_current == text ? m_before : m_current;
    if (text.size() <= m_limit || text.size() <= previous.size())
        return;
    const int cursor = m_box->cursorPosition() - int(text.size() - previous.size());
    m_box->setText(previous);
    m_box->setCursorPosition(qMax(0, cursor));
}
