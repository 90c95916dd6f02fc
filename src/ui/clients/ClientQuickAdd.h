#pragma once

#include "core/masters/QuickAdd.h"

#include <QCoreApplication>

class MainWindow;
class QComboBox;
class QDialog;
class QLineEdit;
class QWidget;

// The client screen's side of adding a sub-broker or family on the spot:
// its "..." buttons open the master with a request pending, and when the
// master closes the entry it handed over is appended to the list, chosen,
// and its code put into the hidden code box. A request still
// pending when the screen goes is withdrawn, so no later save in the master
// hands its entry to another client screen.
class ClientQuickAdd
{
    Q_DECLARE_TR_FUNCTIONS(ClientQuickAdd)
public:
    struct Target
    {
        QComboBox *list = nullptr;
        QLineEdit *code = nullptr;
    };

    ClientQuickAdd(MainWindow *main, Target subBroker, Target family);
    ~ClientQuickAdd();
    ClientQuickAdd(const ClientQuickAdd &) = delete;
    ClientQuickAdd &operator=(const ClientQuickAdd &) = delete;

    // The "..." button of that kind: the master opens as a dialog over
    // `over`, returned so the caller hears it close. A master that fails to
    // open has said why; only a master this build lacks is reported here.
    QDialog *open(QuickAdd::Kind kind, QWidget *over);
    // Takes what the masters handed over. `quiet` is raised while the list's
    // choice is changed, so the screen does not look the name up again: the
    // handed code wins over a lookup, which could find an older namesake.
    void take(bool &quiet);
    // Withdraws the requests still pending: the screen is closing.
    void withdraw();

private:
    MainWindow *m_main;
    Target m_subBroker;
    Target m_family;
    bool m_requested[2] = {false, false};
};
