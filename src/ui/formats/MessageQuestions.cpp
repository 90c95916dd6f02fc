/*
 * Answers the library export and import questions through the program's message service and an
 * input box parented to the given widget. For tests, a process-wide asker can take the input box's
 * place.
 */
#include "ui/formats/MessageQuestions.h"

#include "ui/app/MessageService.h"

#include <QInputDialog>

namespace {

MessageQuestions::NameAsker &nameAsker()
{
    static MessageQuestions::NameAsker asker;
    return asker;
}

} // namespace

MessageQuestions::MessageQuestions(QWidget *parent)
    : m_parent(parent)
{}

bool MessageQuestions::confirm(const QString &question)
{
    return messages().ask(question);
}

std::optional<QString> MessageQuestions::askName(const QString &prompt)
{
    // A test asker, when set, answers in place of the input box and receives the prompt unchanged.
    if (nameAsker())
        return nameAsker()(prompt);
    QString shown = prompt;
    // CRLF pairs in the prompt become single newlines before it is shown.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bool ok = false;
    const QString answer =
        QInputDialog::getText(m_parent, MessageService::defaultTitle(), shown, QLineEdit::Normal, {}, &ok);
    // Cancel gives no answer (nullopt). An accepted blank box gives an empty string, which callers
    // can tell apart from cancel.
    if (!ok)
        return std::nullopt;
    return answer;
}

void MessageQuestions::inform(const QString &text)
{
    messages().information(text);
}

void MessageQuestions::refuse(const QString &text)
{
    messages().error(text);
}

void MessageQuestions::setNameAsker(NameAsker asker)
{
    nameAsker() = std::move(asker);
}
