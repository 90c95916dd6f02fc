#pragma once

#include "core/brokerage/PrintTransfer.h"

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QLineEdit;
class QPushButton;

// `frmTransfer`, "Transfer Data": copies the payment details of a print run
// into application entries of one main broker. Modal, opened from the Print
// Form screen with the run's issue and client rows.
class TransferDialog : public QDialog
{
    Q_OBJECT
public:
    static const QString Caption;
    static const QString ChooseBrokerText;
    // The second line of ChooseBrokerText when the list holds no broker.
    static const QString NoMainBrokerHint;
    // What to tell when no main broker is chosen from `list`.
    static QString chooseBrokerMessage(const QComboBox *list);

    TransferDialog(QSqlDatabase db, QString issueName, QList<PrintTransfer::Row> rows,
                   QWidget *parent = nullptr);

    QComboBox *brokerList() const { return m_broker; }

    // "&OK": transfers, tells the outcome and closes.
    void transfer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool chooseBroker();

    QSqlDatabase m_db;
    QString m_issueName;
    QList<PrintTransfer::Row> m_rows;
    QComboBox *m_broker;
    QLineEdit *m_code;
    QPushButton *m_ok;
    bool m_checking = false;
};
