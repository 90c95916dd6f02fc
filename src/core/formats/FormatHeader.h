#pragma once

#include <QString>

// The header of a format (`tbl_Format`). The name is also the name,
// and the serial number the issue reference of applications and brokerage.
struct FormatHeader
{
    int srNo = 0;            // SrNo
    QString name;            // FName, unique case-blind
    double topMargin = 0.0;  // mTop, inches
    double leftMargin = 0.0; // mLeft, inches
    bool current = false;    // Current: the format the print run uses
    double quantity = 0.0;   // IRate, entered as "Qty :"; empty reads as 0
    double amount = 0.0;     // Comm, entered as "Amount:"; empty reads as 0

    friend bool operator==(const FormatHeader &, const FormatHeader &) = default;
};
