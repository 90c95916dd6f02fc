#pragma once

#include "core/clients/ClientEntry.h"
#include "core/clients/ValidationFailure.h"

#include <QString>

#include <optional>

// The rules a client entry must pass before it is saved. PAN numbers and the
// applicants' birth dates are not among them: their boxes are checked as the
// focus leaves them (PanCheck, MaskedDate::isAcceptable).
namespace ClientChecks {

// Said when an applicant's birth date box is left holding no date.
inline const QString BirthDateMessage = QStringLiteral("Enter Correct Birth Date or Leave it Blank...");

// The second lines of the messages, saying what is expected.
inline const QString DpIdHint =
    QStringLiteral("An NSDL DP ID is IN followed by 6 digits; a CDSL DP ID is 8 digits.");
inline const QString AccountNumberHint =
    QStringLiteral("A CDSL account number is 16 characters; an NSDL account number is 8.");
inline const QString BirthDateHint = QStringLiteral(
    "A date is typed as day, month and year, for example 31/01/1980; leave it blank if unknown.");

// A message of its first line and the line that says what is expected.
QString withHint(const QString &message, const QString &hint);

// The first failing check, in a fixed order, or nothing when the entry may
// be saved.
std::optional<ValidationFailure> checkValidation(const ClientEntry &entry);

} // namespace ClientChecks
