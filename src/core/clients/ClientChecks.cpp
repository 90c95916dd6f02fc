/*
 * Checks a client entry before it is saved and returns the first failure along with the field to
 * focus. Required boxes are checked first, then the nominee birth date, then the DP ID and account
 * number against the depository type. A blank account number is therefore reported before its
 * length is checked.
 */
#include "core/clients/ClientChecks.h"

#include "core/clients/ClientLists.h"
#include "core/clients/MaskedDate.h"

namespace ClientChecks {

namespace {

// Spaces alone count as blank, so a box holding only spaces fails a required check.
bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QString withHint(const QString &message, const QString &hint)
{
    // The two lines are joined with CR LF.
    return message + QStringLiteral("\r\n") + hint;
}

std::optional<ValidationFailure> checkValidation(const ClientEntry &e)
{
    using F = ClientField;
    if (blank(e.sbCode))
        return ValidationFailure{QStringLiteral("Select Sub-Broker Name is Required..."), F::SubBroker};
    if (blank(e.fCode))
        return ValidationFailure{QStringLiteral("Select Family is Required..."), F::Family};
    if (blank(e.status))
        return ValidationFailure{QStringLiteral("Status is Required..."), F::Status};
    if (blank(e.applicant1Name))
        return ValidationFailure{QStringLiteral("Sole/First Applicant's First Name is Required..."),
                                 F::FirstName1};
    // A negative index means no depository type was picked, so the lookups below always get an
    // index of 0 or more.
    if (e.dpTypeIndex < 0)
        return ValidationFailure{QStringLiteral("Depositery Type is Required..."), F::DepositoryType};
    if (blank(e.dpName))
        return ValidationFailure{QStringLiteral("Depository Participant Name is Required..."),
                                 F::ParticipantName};
    if (blank(e.accNo))
        return ValidationFailure{QStringLiteral("Beneficiary Account Number is Required..."),
                                 F::AccountNumber};
    if (blank(e.address))
        return ValidationFailure{QStringLiteral("Address of Sole/First Applicant is Required..."),
                                 F::Address};
    if (blank(e.city))
        return ValidationFailure{QStringLiteral("City is Required..."), F::City};
    if (e.categoryIndex < 0)
        return ValidationFailure{QStringLiteral("Category is Required..."), F::Category};
    if (!MaskedDate::isAcceptable(e.nomineeBirthDate))
        return ValidationFailure{
            withHint(QStringLiteral("Enter Correct Nomini Birth Date or Leave it Blank..."), BirthDateHint),
            F::NomineeBirthDate};

    const int accountLength = ClientLists::accountNumberLength(e.dpTypeIndex);
    if (!ClientLists::isDpId(e.dpTypeIndex, e.dpId))
        return ValidationFailure{withHint(QStringLiteral("Enter proper DP ID..."), DpIdHint), F::DpId};
    // A length of 0 or less skips this check; otherwise the trimmed number must match exactly, so
    // a length of 8 rejects a 9-character number.
    if (accountLength > 0 && e.accNo.trimmed().size() != accountLength)
        return ValidationFailure{
            withHint(QStringLiteral("Enter proper Beneficiary Account Number..."), AccountNumberHint),
            F::AccountNumber};
    return std::nullopt;
}

} // namespace ClientChecks
