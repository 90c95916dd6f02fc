#pragma once

#include <QStringList>

// The fixed lists of the client screen. Records store the chosen item's full
// text, and the print run reads those texts to tick boxes on the form, so
// they must stay exactly as they are.
namespace ClientLists {

inline constexpr int Nsdl = 0; // "National Securities Depository Limited"
inline constexpr int Cdsl = 1; // "Central Depository Services (India) Limited"

const QStringList &statuses();
const QStringList &depositoryTypes();
const QStringList &categories();
const QStringList &occupations();

// The longest beneficiary account number of a depository type; 0 for none.
int accountNumberLength(int depositoryTypeIndex);
// Whether `dpId` (trimmed) is a DP ID of the depository type: NSDL's "IN"
// and 6 digits or CDSL's 8 digits, and the shorter forms of 6 and 5
// characters that older records and their participant lists carry. Any
// text passes for no depository type.
bool isDpId(int depositoryTypeIndex, const QString &dpId);

} // namespace ClientLists
