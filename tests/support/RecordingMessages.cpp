/*
 * Records every message with the default title wherever none is given. Questions take the next
 * answer from their own queue, and get false or No once that queue is empty.
 */
#include "support/RecordingMessages.h"

void RecordingMessages::show(Icon icon, const QString &text, const QString &title)
{
    shown.append({icon, text, title.isEmpty() ? defaultTitle() : title});
}

bool RecordingMessages::ask(const QString &text, const QString &title)
{
    shown.append({Icon::Question, text, title.isEmpty() ? defaultTitle() : title});
    // Answers are used in the order they were queued, one for each question.
    return m_answers.isEmpty() ? false : m_answers.dequeue();
}

MessageService::Answer RecordingMessages::choose(const QString &text, const QString &title)
{
    shown.append({Icon::Question, text, title.isEmpty() ? defaultTitle() : title});
    return m_choices.isEmpty() ? Answer::No : m_choices.dequeue();
}

QStringList RecordingMessages::texts() const
{
    QStringList all;
    for (const Shown &s : shown)
        all << s.text;
    return all;
}
