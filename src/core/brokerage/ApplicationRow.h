#pragma once

#include <QString>

#include <optional>

// One row of the Application Entry list: an application of one client in one
// issue through one main broker, as texts the way the list shows them. The
// key is the row's `SrNo` in tbl_Application, none while it is not stored.
struct ApplicationRow
{
    std::optional<int> key;
    QString name;       // the client's FirstName1
    QString cSrNo;      // the client's SrNo
    QString qty;        // "Qty"
    QString rate;       // "Rate"
    QString chequeNo;   // "ChequeNo"
    QString date;       // "Date": dd/MM/yyyy or empty
    QString bank;       // "Bank"
    QString appFormNo;  // "App.No"
    QString allotedQty; // "AlloedQty"
    QString amount;     // "Amount"

    bool operator==(const ApplicationRow &) const = default;

    ApplicationRow withoutName() const
    {
        ApplicationRow row = *this;
        row.name.clear();
        return row;
    }
};
