#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

// The waiting pointer over the whole program for as long as the object
// lives, with the screen that runs the action disabled, so a long action is
// seen to run and no key or click reaches the screen meanwhile. Given what
// runs, a notice over the screen says so, with a bar that moves as the work
// reports its steps. All of it goes when the object does, also when the work
// throws.
class BusyCursor
{
public:
    explicit BusyCursor(QWidget *screen = nullptr, const QString &what = {});
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // `done` of `total` steps are through: the bar shows it at once.
    void progress(qsizetype done, qsizetype total);

    // The notice, while there is one (for tests).
    QWidget *notice() const { return m_notice; }

private:
    QWidget *m_screen;
    bool m_wasEnabled = false;
    QPointer<QWidget> m_focus; // the keyboard goes back where it was
    QPointer<QWidget> m_notice;
    QProgressBar *m_bar = nullptr;
};
