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
    QString firstName1;
    QString firstName2;
    QString firstName3;
    QString secondName1;
    QString secondName2;
    QString secondName3;
    QString lastName1;
    QString lastName2;
    QString lastName3;
    QString panNo;
    QString pan1;
    QString pan2;
    QString birthDt1 = MaskedDate::Empty;
    QString birthDt2 = MaskedDate::Empty;
    QString birthDt3 = MaskedDate::Empty;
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
    QString occu;
    QString telNo;
    QString faxNo;
    QString eMail;
    QString nName;
    QString gName;
    QString nbDt = MaskedDate::Empty;
    QString nAddress;
    QString bName;
    QString rtgs;
    QString ifci;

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
