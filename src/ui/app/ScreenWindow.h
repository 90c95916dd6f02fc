#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <utility>

class QBoxLayout;
class QDialog;
class QMdiSubWindow;
class QPushButton;
class QWidget;

// Where a screen's window goes in the workspace, and how it closes.
namespace ScreenWindow {

// Where a box of `box` size goes in an `area`: centred across, and
// `aboveTwips` above the middle down the area (500 for fixed-size screens,
// less for panels that are centred inside a screen). Never past the top-left
// corner, where the box could not be reached. `ref` gives the display
// resolution for twips.
QPoint centredAbove(const QSize &area, const QSize &box, int aboveTwips, const QWidget *ref);

// Closes a screen: its child window in the workspace, the dialog it was
// opened in, or the screen itself when it stands alone (as in tests).
void close(QWidget *screen);

// Shows `screen` in a window-modal dialog of its own over `over`'s window,
// with a title bar and its caption, at the screen's own size; `over` stays
// as it is beneath. Escape, Ctrl+F4, the close box and the screen's Exit
// close the dialog as they close a child window: the screen's close event
// may keep it open. The dialog deletes itself, screen and all, once closed.
QDialog *openAsDialog(QWidget *screen, QWidget *over);

// Escape or Ctrl+F4 that no control of the screen took (a list's popup, a
// panel of the screen, an edit in a grid) closes the screen's window, as its
// Exit does; a screen holding unsaved entry asks first, in its close event.
void closeOnEscape(QMdiSubWindow *window);

// Whether the focus is where a screen that has just opened should have it: on
// one of its fields, never on a tool bar's button.
bool focusOnAField(const QWidget *screen);
// Gives the focus to the first field of the screen's Tab order, unless one
// of its fields has it already (the screen chose).
void focusFirstField(QWidget *screen);

// A small screen's row of buttons, centred under its fields in `layout`:
// `buttons` (object name, caption) in order, then "E&xit", which closes the
// screen. Gives the buttons made, Exit last, for the screen to connect its own.
QList<QPushButton *> addCentredButtons(QWidget *screen, QBoxLayout *layout,
                                       std::initializer_list<std::pair<const char *, QString>> buttons);

} // namespace ScreenWindow
