#pragma once

#include <QPointer>
#include <QWidget>

// The waiting pointer over the whole program for as long as the object
// lives, with the screen that runs the action disabled, so a long action is
// seen to run and no key or click reaches the screen meanwhile.
class BusyCursor
{
public:
    explicit BusyCursor(QWidget *screen = nullptr);
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    QWidget *m_screen;
    bool m_wasEnabled = false;
    QPointer<QWidget> m_focus; // the keyboard goes back where it was
};
