#pragma once

#include <QString>

class QuorvaneError;

// Every message box of the program goes through here, so each carries the
// program title and the right icon, and tests can record and answer them.
class MessageService
{
public:
    enum class Icon { None, Information, Warning, Error, Question };

    virtual ~MessageService() = default;

    // The process-wide service; screens call it, tests replace it.
    static MessageService &instance();
    // Installs `service` (not owned); nullptr restores the message boxes.
    static void setInstance(MessageService *service);
    // The caption of every box that names none: the program title.
    static void setDefaultTitle(const QString &title);
    static QString defaultTitle();

    virtual void show(Icon icon, const QString &text, const QString &title = {}) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool ask(const QString &text, const QString &title = {}) = 0;

    // A question with Yes, No and Cancel, as before changes would be lost.
    enum class Answer { Yes, No, Cancel };
    virtual Answer choose(const QString &text, const QString &title = {}) = 0;

    // A plain box without an icon.
    void plain(const QString &text) { show(Icon::None, text); }
    void information(const QString &text) { show(Icon::Information, text); }
    void warning(const QString &text) { show(Icon::Warning, text); }
    void error(const QString &text) { show(Icon::Error, text); }
    // A failure of an action: its short label, a line break, the description.
    void failure(const QString &label, const QString &description);
    void failure(const QString &label, const QuorvaneError &error);

protected:
    // Shows a failure; by default as one error text, label first.
    virtual void showFailure(const QString &label, const QString &description);
};

// The real boxes.
class BoxMessageService : public MessageService
{
public:
    void show(Icon icon, const QString &text, const QString &title = {}) override;
    bool ask(const QString &text, const QString &title = {}) override;
    Answer choose(const QString &text, const QString &title = {}) override;

protected:
    // The clerk reads what went wrong; the action's label, which names a
    // step of the program, is kept for whoever looks into it, under Details.
    void showFailure(const QString &label, const QString &description) override;
};

// Short name used across the screens.
inline MessageService &messages()
{
    return MessageService::instance();
}
