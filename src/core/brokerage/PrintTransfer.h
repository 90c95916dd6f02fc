#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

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
};

inline const QString DoneText = QStringLiteral("Data Transfered To Application Entry Successfully");
inline const QString NothingText = QStringLiteral("No Data To Transfer");

// Writes every complete row into the application row of the issue named
// `issueName`, the broker and the client, adding it when there is none;
// a row already there keeps its allotment and brokerage. One transaction.
Outcome run(QSqlDatabase db, const QString &issueName, int broker, const QList<Row> &rows);

// The closing message: done or nothing to transfer, with the counts when
// any row was left out.
QString message(const Outcome &outcome);

} // namespace PrintTransfer
