#pragma once

#include <QString>
#include <QStyle>

#include <functional>
#include <initializer_list>

class QToolBar;
class QToolButton;
class QWidget;

// The tool bar every screen opens with: the shared pattern, captions under
// their icons, one named button per action.
//
//     m_toolBar = ScreenToolBar::create(this, "Toolbar1", {
//         {"cmdSave", tr("&Save"), QStyle::SP_DialogSaveButton, [this] { save(); }},
//         {"cmdExit", tr("E&xit"), QStyle::SP_DialogCloseButton, [this] { ScreenWindow::close(this); }},
//     });
namespace ScreenToolBar {

struct Button
{
    const char *name; // objectName, so tests and the screen can find it
    QString caption;
    QStyle::StandardPixmap icon;
    std::function<void()> action; // none: the screen wires or disables it
};

struct Options
{
    // Whether a click takes the keyboard focus (so the box being left runs
    // its leave checks first), or only Tab reaches the button.
    Qt::FocusPolicy focus = Qt::StrongFocus;
    int minimumWidthTwips = 900;
};

QToolBar *create(QWidget *screen, const QString &objectName, std::initializer_list<Button> buttons,
                 Options options = {});

// The named button of a tool bar made by create().
QToolButton *button(QToolBar *toolBar, const char *name);

} // namespace ScreenToolBar
