#pragma once

#include <QObject>

class QMainWindow;
class QMdiArea;
class QWidget;

// One Alt+letter press does one thing. The active screen's own buttons and
// captioned boxes win; the menu bar's letter acts only when no control of
// that screen has it. Left to Qt, a letter that both a screen and the menu
// bar carry is "ambiguous" and each press only moves the focus to the next
// holder, so the clerk would have to press it again and again.
class MnemonicRouter : public QObject
{
    Q_OBJECT
public:
    // `backdrop` is the screen that counts as active when no child window
    // is (the start screen); it may be null.
    MnemonicRouter(QMainWindow *main, QMdiArea *workspace, QWidget *backdrop);

    // What Alt+`key` would act on in the main window now: a button, a
    // caption whose buddy takes the focus, or a menu bar entry (the QAction).
    QObject *target(int key) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *activeScreen() const;
    void act(QObject *target) const;

    QMainWindow *m_main;
    QMdiArea *m_workspace;
    QWidget *m_backdrop;
};
