#pragma once

#include <QString>

// One row of the Print Form screen's client list: the client and the
// payment details typed for this run, as texts, the way the list shows them.
struct PaymentRow
{
    int srNo = 0;
    QString name;   // FirstName1
    QString qty;    // "Qty"
    QString price;  // "Price"; "0" is a bid at the cut-off price
    QString amount; // "Amount"
    QString type;   // "Chk/Draft": "Cheq.", "D.D." or empty
    QString number; // "Number"
    QString date;   // "Date": dd/mm/yyyy or empty
    QString bank;   // "Bank"
    bool ticked = false;

    bool operator==(const PaymentRow &) const = default;
};
