/*
 * Converts between the client screen's box texts and the stored record, in both directions.
 * toRecord parses codes and dates through the helpers below, which throw QuorvaneError naming the
 * field, so the first bad box stops the conversion in this order: sub-broker, family, entry date,
 * then the three birth dates. fromRecord turns stored values back into box texts and list indices,
 * using ClientLists to find where a depository type or category sits and whether an occupation is
 * one of the list's items.
 */
#include "core/clients/ClientEntry.h"

#include "core/clients/ClientLists.h"
#include "core/common/QuorvaneError.h"

namespace {

// The source that every error raised in this file carries.
const QString kSource = QStringLiteral("Client entry");

// Reads a code box with the blanks around it ignored, so "  4 " gives 4 and a blank box gives no
// code rather than 0; `what` only names the code in the error text.
std::optional<int> code(const QString &text, const QString &what)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok)
        throw QuorvaneError(ErrorNumber::TypeMismatch, kSource,
                            QStringLiteral("The %1 code \"%2\" is not a number.").arg(what, t));
    return value;
}

// An empty mask gives an invalid date, which the record keeps as the missing value; any other text
// that MaskedDate::toDate cannot make a valid date from throws rather than being stored.
QDate date(const QString &text, const QString &what)
{
    if (MaskedDate::isEmpty(text))
        return {};
    const QDate d = MaskedDate::toDate(text);
    if (!d.isValid())
        throw QuorvaneError(ErrorNumber::TypeMismatch, kSource,
                            QStringLiteral("The %1 \"%2\" is not a valid date.").arg(what, text));
    return d;
}

// Older records may hold the nominee's date as "1/2/1990" rather than the
// box's "01/02/1990".
QDate storedNomineeDate(const QString &text)
{
    const QString t = text.trimmed();
    // The box's own format is tried first; the looser pattern takes one-digit day and month, so
    // "1/2/1990" reads as 1 February 1990. Text that neither pattern reads gives an invalid date.
    QDate d = QDate::fromString(t, MaskedDate::Format);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

} // namespace

ClientRecord ClientEntry::toRecord() const
{
    ClientRecord r;
    r.srNo = srNo.trimmed().toInt();
    // Codes are read before any date, so with a bad code and a bad date the error names the code.
    r.sbCode = code(sbCode, QStringLiteral("sub-broker"));
    r.fCode = code(fCode, QStringLiteral("family"));
    r.dt = date(dt, QStringLiteral("entry date"));
    r.sbaCode = sbaCode;
    r.status = status;
    r.applicant1Name = applicant1Name;
    r.applicant2Name = applicant2Name;
    r.applicant3Name = applicant3Name;
    r.secondName1 = secondName1;
    r.secondName2 = secondName2;
    r.secondName3 = secondName3;
    r.fatherOrHusbandName = fatherOrHusbandName;
    r.lastName2 = lastName2;
    r.lastName3 = lastName3;
    r.applicant1BirthDate = date(applicant1BirthDate, QStringLiteral("birth date of the first applicant"));
    r.applicant2BirthDate = date(applicant2BirthDate, QStringLiteral("birth date of the second applicant"));
    r.applicant3BirthDate = date(applicant3BirthDate, QStringLiteral("birth date of the third applicant"));
    r.dpType = dpType;
    r.dpName = dpName;
    r.dpId = dpId;
    r.accNo = accNo;
    r.address = address;
    r.city = city;
    r.pinCode = pinCode;
    r.category = category;
    r.telNo = telNo;
    r.faxNo = faxNo;
    // Lower-casing happens only on the way in; fromRecord shows the stored text as it is.
    r.eMail = eMail.toLower();
    r.applicant1Pan = applicant1Pan;
    r.applicant2Pan = applicant2Pan;
    r.applicant3Pan = applicant3Pan;
    r.occupation = occupation;
    r.nomineeName = nomineeName;
    r.guardianName = guardianName;
    // The nominee's date stays text and is not checked here; only the empty mask is turned into an
    // empty string.
    r.nomineeBirthDate = MaskedDate::isEmpty(nomineeBirthDate) ? QString() : nomineeBirthDate;
    r.nomineeAddress = nomineeAddress;
    r.bankName = bankName;
    r.rtgs = rtgs;
    r.ifsc = ifsc;
    return r;
}

ClientEntry ClientEntry::fromRecord(const ClientRecord &r)
{
    ClientEntry e;
    e.srNo = QString::number(r.srNo);
    e.sbCode = r.sbCode ? QString::number(*r.sbCode) : QString();
    e.fCode = r.fCode ? QString::number(*r.fCode) : QString();
    e.dt = MaskedDate::fromDate(r.dt);
    e.sbaCode = r.sbaCode;
    e.status = r.status;
    e.applicant1Name = r.applicant1Name;
    e.applicant2Name = r.applicant2Name;
    e.applicant3Name = r.applicant3Name;
    e.secondName1 = r.secondName1;
    e.secondName2 = r.secondName2;
    e.secondName3 = r.secondName3;
    e.fatherOrHusbandName = r.fatherOrHusbandName;
    e.lastName2 = r.lastName2;
    e.lastName3 = r.lastName3;
    e.applicant1Pan = r.applicant1Pan;
    e.applicant2Pan = r.applicant2Pan;
    e.applicant3Pan = r.applicant3Pan;
    e.applicant1BirthDate = MaskedDate::fromDate(r.applicant1BirthDate);
    e.applicant2BirthDate = MaskedDate::fromDate(r.applicant2BirthDate);
    e.applicant3BirthDate = MaskedDate::fromDate(r.applicant3BirthDate);
    // indexOf gives -1 when the stored type is not one of the list's items, the same index a new
    // entry starts with.
    e.dpTypeIndex = int(ClientLists::depositoryTypes().indexOf(r.dpType));
    e.dpType = r.dpType;
    e.dpName = r.dpName;
    e.dpId = r.dpId;
    e.accNo = r.accNo;
    e.address = r.address;
    e.city = r.city;
    e.pinCode = r.pinCode;
    e.categoryIndex = int(ClientLists::categories().indexOf(r.category));
    e.category = r.category;
    // An occupation outside the fixed list is dropped from the screen, so saving this entry again
    // stores the occupation empty.
    e.occupation = ClientLists::occupations().contains(r.occupation) ? r.occupation : QString();
    e.telNo = r.telNo;
    e.faxNo = r.faxNo;
    e.eMail = r.eMail;
    e.nomineeName = r.nomineeName;
    e.guardianName = r.guardianName;
    // Stored text in either accepted format comes back in the box's format, so "1/2/1990" shows as
    // "01/02/1990".
    e.nomineeBirthDate = MaskedDate::fromDate(storedNomineeDate(r.nomineeBirthDate));
    e.nomineeAddress = r.nomineeAddress;
    e.bankName = r.bankName;
    e.rtgs = r.rtgs;
    e.ifsc = r.ifsc;
    return e;
}
