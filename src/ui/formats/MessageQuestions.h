#pragma once

#include "core/formats/LibraryQuestions.h"

#include <functional>

class QWidget;

// The library export and import asking through the program's message boxes
// and an input box over `parent`.
class MessageQuestions : public LibraryQuestions
{
public:
    using NameAsker = std::function<std::optional<QString>(const QString &prompt)>;

    explicit MessageQuestions(QWidget *parent);

    bool confirm(const QString &question) override;
    std::optional<QString> askName(const QString &prompt) override;
    void inform(const QString &text) override;
    void refuse(const QString &text) override;

    // Stands in for the input box (tests); an empty function restores it.
    static void setNameAsker(NameAsker asker);

private:
    QWidget *m_parent;
};
