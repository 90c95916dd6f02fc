#pragma once

#include "core/clients/ClientRecord.h"
#include "core/clients/MaskedDate.h"

#include <QString>

// What the client screen holds, field by field, as the user sees it: codes
// as the text of their hidden boxes, dates as the text of their masked boxes,
// lists as the chosen item's text (and index where a rule needs it).
struct ClientEntry
{
    QString srNo;
    QString sbCode;
    QString fCode;
    QString dt = MaskedDate::Empty;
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
    QString applicant1Pan;
    QString applicant2Pan;
    QString applicant3Pan;
    QString applicant1BirthDate = MaskedDate::Empty;
    QString applicant2BirthDate = MaskedDate::Empty;
    QString applicant3BirthDate = MaskedDate::Empty;
    int dpTypeIndex = -1;
    QString dpType;
    QString dpName;
    QString dpId;
    QString accNo;
    QString address;
    QString city;
    QString pinCode;
    int categoryIndex = -1;
    QString category;
    QString occupation;
    QString telNo;
    QString faxNo;
    QString eMail;
    QString nomineeName;
    QString guardianName;
    QString nomineeBirthDate = MaskedDate::Empty;
    QString nomineeAddress;
    QString bankName;
    QString rtgs;
    QString ifsc;

    // The record as a save writes it: texts untrimmed, e-mail in lower case,
    // the nominee's birth date as typed (empty for the empty mask), the other
    // dates converted. An applicant birth date left empty gives an invalid
    // date, which the store does not write. Throws QuorvaneError when a code
    // is not a number or a date box holds something that is not a date.
    ClientRecord toRecord() const;

    // The fields that show a stored record. A missing date shows the empty
    // mask; the nominee's birth date only when it reads as a date; an
    // occupation that is not one of the list's items shows nothing.
    static ClientEntry fromRecord(const ClientRecord &record);

    bool operator==(const ClientEntry &) const = default;
};
