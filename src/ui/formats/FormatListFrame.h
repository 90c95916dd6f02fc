#pragma once

#include <QString>

class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The small screen that Select Form Format and Import Form Format share: a
// fixed 4800 by 5400 twips on the background colour, a caption bar, what the
// screen puts between, a list of formats and, at the bottom right, its
// action (the default button) beside "E&xit", which closes the screen.
namespace FormatListFrame {

// Sets up `screen` and gives its layout, the caption bar in it, for the
// rows the screen puts above the list.
QVBoxLayout *build(QWidget *screen, const QString &objectName, const QString &caption,
                   const QString &heading);

struct Parts
{
    QListWidget *list = nullptr;
    QPushButton *action = nullptr;
};

// Adds the list, stretched, and the buttons' row under what the screen put
// in `layout`; the list takes the screen's focus.
Parts finish(QWidget *screen, QVBoxLayout *layout, const QString &listName, const QString &actionText,
             const QString &actionName);

} // namespace FormatListFrame
