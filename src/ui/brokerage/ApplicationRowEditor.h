#pragma once

#include "core/brokerage/ApplicationRow.h"
#include "core/brokerage/ClientChoice.h"

#include <QFrame>

class ApplicationStore;
class EnterChain;
class MaskedDateBox;
class QComboBox;
class QLineEdit;

// `fraRow`, the row editor of Application Entry: one strip of boxes laid over
// the selected list row, one box over each column, moved along by Enter with
// the screen's rules. Enter in the allotted quantity checks the row and, when
// it passes, ends the edit with `committed`; Escape in any box abandons it.
class ApplicationRowEditor : public QFrame
{
    Q_OBJECT
public:
    ApplicationRowEditor(ApplicationStore &store, QWidget *parent);

    // Loads `row` and shows the editor. A new row chooses its client from
    // `clients` in the list `cmbName` laid over the name box; each item
    // carries its client's serial number, which is what is stored.
    void open(const ApplicationRow &row, bool isNew, const QList<ClientChoice> &clients,
              const QString &issueName);
    bool isNew() const { return m_isNew; }

    // Places each box over its column: `columns` are the left edges and
    // widths of the list's visible columns, in the parent's coordinates.
    void place(int top, int height, const QList<std::pair<int, int>> &columns);

    // What the editor holds, as the list shows it; the date only when it is
    // a real date.
    ApplicationRow values() const;

    QComboBox *clientList() const { return m_clients; }

signals:
    void committed(const ApplicationRow &row);
    void abandoned();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool clientChosen();
    bool quantityEntered();
    bool checkAndCommit();

    ApplicationStore &m_store;
    EnterChain *m_chain;
    ApplicationRow m_row;
    QString m_issueName;
    bool m_isNew = false;

    QLineEdit *m_name;
    QComboBox *m_clients;
    QLineEdit *m_qty;
    QLineEdit *m_rate;
    QLineEdit *m_chNo;
    MaskedDateBox *m_date;
    QLineEdit *m_bank;
    QLineEdit *m_appFormNo;
    QLineEdit *m_allotedQty;
    QLineEdit *m_amount;
};
