#pragma once

#include <QSqlDatabase>

// Keys are allocated by the program, never by the database: the largest key
// of the table plus one, or 1 for an empty table. A deleted key therefore
// comes back only if it was the largest.
enum class SerialKey {
    Record,        // tbl_Record.SrNo
    Family,        // tbl_FamilyMaster.FCode
    SubBroker,     // tbl_SBMaster.SBCode
    SubBrokerCode, // tbl_SBCodeMaster.SrNo
    Broker,        // tbl_MBMaster.MBCode
    Format,        // tbl_Format.SrNo
    Brokerage,     // tbl_Brokerage.SrNo
    Application,   // tbl_Application.SrNo
};

namespace SerialNumbers {

inline constexpr qint64 MaxKey = 2147483647;

// The next key of the table. Throws QuorvaneError (overflow) when the table
// already holds the largest key, a type mismatch naming the value when its
// largest key is no whole number (text, say), and on a database failure.
int next(const QSqlDatabase &db, SerialKey key);

} // namespace SerialNumbers
