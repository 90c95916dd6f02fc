#pragma once

#include "ui/app/MessageService.h"

#include <QList>
#include <QQueue>

// Stands in for the message boxes: records every message and answers
// questions from a queue (No when the queue is empty). Installs itself for
// its lifetime.
class RecordingMessages : public MessageService
{
public:
    struct Shown
    {
        Icon icon;
        QString text;
        QString title;
    };

    RecordingMessages() { MessageService::setInstance(this); }
    ~RecordingMessages() override { MessageService::setInstance(nullptr); }

    void show(Icon icon, const QString &text, const QString &title = {}) override;
    bool ask(const QString &text, const QString &title = {}) override;
    // Answers Yes, No and Cancel questions from their own queue (No when
    // it is empty).
    Answer choose(const QString &text, const QString &title = {}) override;

    void answer(bool yes) { m_answers.enqueue(yes); }
    void answerChoice(Answer answer) { m_choices.enqueue(answer); }

    QList<Shown> shown;
    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

private:
    QQueue<bool> m_answers;
    QQueue<Answer> m_choices;
};
