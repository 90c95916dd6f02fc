#pragma once

#include "core/brokerage/BrokerageCalculation.h"

#include <QFrame>

class QCheckBox;
class QPushButton;
class QTreeWidget;

// `fraComm`, "Calculate Brokerage :": the rules of every issue with a tick box
// each and their brokers (`LstView1`), "Select &All" (`chkAll`), "&OK" (`cmdOK`) and "&Cancel"
// (`cmdCancelComm`). Escape is Cancel. The panel only chooses; the screen
// runs the calculation on `accepted`.
class CalculationPanel : public QFrame
{
    Q_OBJECT
public:
    explicit CalculationPanel(QWidget *parent);

    // Lists the rows, none ticked.
    void setRows(const QList<BrokerageCalculation::Row> &rows);
    // The ticked rows, in list order.
    QList<BrokerageCalculation::Row> tickedRows() const;
    void focusList();

signals:
    void accepted();
    void cancelled();

private:
    void tickAll(bool on);

    QList<BrokerageCalculation::Row> m_rows;
    QTreeWidget *m_list;
    QCheckBox *m_all;
};
