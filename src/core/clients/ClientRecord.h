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
    QString applicant1Name;
    QString applicant2Name;
    QString applicant3Name;
    QString secondName1;
    QString secondName2;
    QString secondName3;
    QString fatherOrHusbandName;
    QString lastName2;
    QString lastName3;
    QDate applicant1BirthDate;
    QDate applicant2BirthDate;
    QDate applicant3BirthDate;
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
    QString applicant1Pan;
    QString applicant2Pan;
    QString applicant3Pan;
    QString occupation;
    QString nomineeName;
    QString guardianName;
    QString nomineeBirthDate; // the nominee's birth date is kept as typed, "dd/MM/yyyy"
    QString nomineeAddress;
    // Written by the print run only; the client screen carries them untouched.
    std::optional<double> qty;
    QString quantityInWords;
    std::optional<double> price;
    QString priceInWords;
    std::optional<double> amount;
    QString amountInWords;
    QString paymentMode;
    QString chequeNo;
    QDate paymentDate;
    // Written by both the client screen and the print run.
    QString bankName;
    QString rtgs;
    QString ifsc;

    bool operator==(const ClientRecord &) const = default;
};
