#include "core/clients/ClientEntry.h"

#include "core/clients/ClientLists.h"
#include "core/common/QuorvaneError.h"

namespace {

const QString kSource = QStringLiteral("Client entry");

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
    r.sbCode = code(sbCode, QStringLiteral("sub-broker"));
    r.fCode = code(fCode, QStringLiteral("family"));
    r.dt = date(dt, QStringLiteral("entry date"));
    r.sbaCode = sbaCode;
    r.status = status;
    r.firstName1 = firstName1;
    r.firstName2 = firstName2;
    r.firstName3 = firstName3;
    r.secondName1 = secondName1;
    r.secondName2 = secondName2;
    r.secondName3 = secondName3;
    r.lastName1 = lastName1;
    r.lastName2 = lastName2;
    r.lastName3 = lastName3;
    r.birthDt1 = date(birthDt1, QStringLiteral("birth date of the first applicant"));
    r.birthDt2 = date(birthDt2, QStringLiteral("birth date of the second applicant"));
    r.birthDt3 = date(birthDt3, QStringLiteral("birth date of the third applicant"));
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
    r.eMail = eMail.toLower();
    r.panNo = panNo;
    r.pan1 = pan1;
    r.pan2 = pan2;
    r.occu = occu;
    r.nName = nName;
    r.gName = gName;
    r.nbDt = MaskedDate::isEmpty(nbDt) ? QString() : nbDt;
    r.nAddress = nAddress;
    r.bName = bName;
    r.rtgs = rtgs;
    r.ifci = ifci;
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
    e.firstName1 = r.firstName1;
    e.firstName2 = r.firstName2;
    e.firstName3 = r.firstName3;
    e.secondName1 = r.secondName1;
    e.secondName2 = r.secondName2;
    e.secondName3 = r.secondName3;
    e.lastName1 = r.lastName1;
    e.lastName2 = r.lastName2;
    e.lastName3 = r.lastName3;
    e.panNo = r.panNo;
    e.pan1 = r.pan1;
    e.pan2 = r.pan2;
    e.birthDt1 = MaskedDate::fromDate(r.birthDt1);
    e.birthDt2 = MaskedDate::fromDate(r.birthDt2);
    e.birthDt3 = MaskedDate::fromDate(r.birthDt3);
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
    e.occu = ClientLists::occupations().contains(r.occu) ? r.occu : QString();
    e.telNo = r.telNo;
    e.faxNo = r.faxNo;
    e.eMail = r.eMail;
    e.nName = r.nName;
    e.gName = r.gName;
    e.nbDt = MaskedDate::fromDate(storedNomineeDate(r.nbDt));
    e.nAddress = r.nAddress;
    e.bName = r.bName;
    e.rtgs = r.rtgs;
    e.ifci = r.ifci;
    return e;
}
