#pragma once

#include <QDate>
#include <QString>

#include <optional>

// One row of `tbl_Record`: a client's application set with up to three
// applicants. Members follow the table's columns in order. A null text column
// reads as the empty text; a null date as an invalid QDate.
struct ClientRecord
{
    int srNo = 0;
    std::optional<int> sbCode;
    std::optional<int> fCode;
    QDate dt;
    QString sbaCode;
    QString status;
    QString firstName1;
    QString firstName2;
    QString firstName3;
    QString secondName1;
    QString secondName2;
    QString secondName3;
    QString lastName1;
    QString lastName2;
    QString lastName3;
    QDate birthDt1;
    QDate birthDt2;
    QDate birthDt3;
    QString dpType;
    QString dpName;
    QString dpId;
    QString accNo;
    QString address;
    QString city;
    QString pinCode;
    QString category;
    QString telNo;
    QString faxNo;
    QString eMail;
    QString panNo;
    QString pan1;
    QString pan2;
    QString occu;
    QString nName;
    QString gName;
    QString nbDt; // the nominee's birth date is kept as typed, "dd/MM/yyyy"
    QString nAddress;
    // Written by the print run only; the client screen carries them untouched.
    std::optional<double> qty;
    QString qtyW;
    std::optional<double> price;
    QString priceW;
    std::optional<double> pAmt;
    QString pAmtW;
    QString pType;
    QString chNo;
    QDate pDt;
    // Written by both the client screen and the print run.
    QString bName;
    QString rtgs;
    QString ifci;

    bool operator==(const ClientRecord &) const = default;
};
