#pragma once

#include <QString>

#include <optional>

// What the export and import of format libraries ask and tell the user. The
// screens answer through their message boxes and input box; tests answer
// from a script.
class LibraryQuestions
{
public:
    virtual ~LibraryQuestions() = default;

    // A question with Yes and No; true for Yes.
    virtual bool confirm(const QString &question) = 0;
    // An input box; nothing when the user cancels it.
    virtual std::optional<QString> askName(const QString &prompt) = 0;
    // A completed action (information icon).
    virtual void inform(const QString &text) = 0;
    // A refusal (error icon).
    virtual void refuse(const QString &text) = 0;
};
