#pragma once

#include <QLatin1String>

// How a field's value is laid on the paper.
enum class FieldKind {
    Text,   // the value as text
    Boxes,  // the value laid into a row of pre-printed character boxes
    Tick,   // a tick mark when the client's value is the field's option
    Date,   // a date
    Words,  // an amount in words, as stored in the record
    Number, // the applicant's age, from a birth date
};

// Where a field's value comes from.
enum class FieldSource {
    Column,      // one column of the client query `Qur_Record`
    RunDate,     // the date chosen for the print run
    Remark,      // the remark kept in Remark.ini
    CdslAccount, // the 16-digit CDSL beneficiary account, made from DPID and AccNo
};

// The depository account a field belongs to; such fields print only for a
// client whose `DPType` names that depository.
enum class Depository { Any, Nsdl, Cdsl };

// One printable field of the application form. All texts are what the user
// sees, blanks included; an empty QLatin1String means "none".
struct FieldEntry
{
    QLatin1String code;            // field code, compared case-blind everywhere
    QLatin1String designerName;    // the designer element's name; none for SrNo1
    QLatin1String designerCaption; // text on the designer element; none for SrNo1
    QLatin1String gridFieldName;   // grid editor, "Field Name" column
    QLatin1String gridDescription; // grid editor, "Description" column
    FieldKind kind;
    QLatin1String prints; // what the field prints, in words
    FieldSource source;
    QLatin1String column; // `Qur_Record` column when source is Column
    QLatin1String option; // tick fields: the value the tick stands for
    Depository account;

    bool inDesigner() const { return !designerName.isEmpty(); }
};
