#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The transfer of a print run into application entries: the payment details
// typed on the Print Form screen become rows of tbl_Application for the
// run's issue and one main broker, so they need not be typed twice.
namespace PrintTransfer {

// One row of the Print Form list, as its cells read.
struct Row
{
    int cSrNo = 0;
    QString qty;
    QString amount;
    QString number; // cheque or draft number
    QString date;   // dd/MM/yyyy
    QString bank;
};

struct Outcome
{
    int transferred = 0;
    // Rows with a cheque number or date typed that were not transferred: a
    // number, date or bank missing, a date that does not read, or a quantity
    // that cannot give a rate (0 or not a number).
    int leftOut = 0;
    // Clients who already applied in the issue through another main broker,
    // as "NAME (Sr. No N)": a second application would earn the office its
    // brokerage twice, so their rows are not transferred.
    QStringList refused = {};
};

inline const QString DoneText = QStringLiteral("Data Transfered To Application Entry Successfully");
inline const QString NothingText = QStringLiteral("No Data To Transfer");

// Writes every complete row into the application row of the issue named
// `issueName`, the broker and the client, adding it when there is none.
// A row already there takes only what the run knows (quantity, rate,
// cheque number, date, bank); its form number, allotment and brokerage stay,
// and its amount follows the new rate. A client with an application of the
// issue under another main broker is refused. One transaction.
Outcome run(QSqlDatabase db, const QString &issueName, int broker, const QList<Row> &rows);

// The closing message: done or nothing to transfer, with the counts when
// any row was left out and the clients refused.
QString message(const Outcome &outcome);

} // namespace PrintTransfer
