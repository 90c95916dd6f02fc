/*
 * Reads what the print-form selection chooses from out of the database held in m_db: format names
 * and the current format, an issue's default quantity and amount, sub-brokers, families, broker
 * codes and client rows. Every query goes through runQuery, which prepares the SQL, binds the
 * values by position and executes, passing any error to Database::fail. The three client modes
 * differ only in the WHERE clause and values they hand to clients. That method fills every row
 * with the same formatted defaults.
 */
#include "core/printing/PrintSelection.h"

#include "core/data/Database.h"
#include "core/formats/FieldValues.h"
#include "core/formats/FormatStore.h"
#include "core/printing/PaymentDetails.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Print selection");

// Values bind in list order to the ? marks. The query is forward-only because every caller reads
// its rows once, from first to last.
QSqlQuery runQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        Database::fail(kSource, query.lastError());
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        Database::fail(kSource, query.lastError());
    return query;
}

// An absent default becomes an empty string, so that column of each row is left blank.
QString textOf(const std::optional<double> &value)
{
    return value ? FieldValues::number(*value) : QString();
}

} // namespace

PrintSelection::PrintSelection(QSqlDatabase db)
    : m_db(std::move(db))
{}

QStringList PrintSelection::formatNames() const
{
    QStringList names;
    QSqlQuery query = runQuery(m_db, QStringLiteral("SELECT FName FROM tbl_Format ORDER BY FName"));
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

std::optional<QString> PrintSelection::currentFormat() const
{
    const auto h = FormatStore(m_db).current();
    return h ? std::optional<QString>(h->name) : std::nullopt;
}

PrintSelection::IssueDefaults PrintSelection::defaults(const QString &formatName) const
{
    IssueDefaults d;
    // The name is trimmed before it is bound. If several formats match, only the first by SrNo is
    // read.
    QSqlQuery query = runQuery(m_db,
                               QStringLiteral("SELECT IRate, Comm FROM tbl_Format WHERE %1 = ? ORDER BY SrNo")
                                   .arg(Database::caseBlind(QStringLiteral("FName"))),
                               {formatName.trimmed()});
    // When no format matches, both defaults stay empty.
    if (!query.next())
        return d;
    // A NULL and a stored 0 both become nullopt. For example, IRate 0 with Comm 250 gives no
    // quantity and an amount of 250.
    auto value = [&](int column) -> std::optional<double> {
        const QVariant v = query.value(column);
        if (v.isNull() || v.toDouble() == 0.0)
            return std::nullopt;
        return v.toDouble();
    };
    d.quantity = value(0);
    d.amount = value(1);
    return d;
}

// The SQL must select the code first and the name second. A code that is not a number reads as 0
// through toInt.
QList<PrintSelection::Master> PrintSelection::masters(const QString &sql) const
{
    QList<Master> out;
    QSqlQuery query = runQuery(m_db, sql);
    while (query.next())
        out.append({query.value(0).toInt(), query.value(1).toString()});
    return out;
}

QList<PrintSelection::Master> PrintSelection::subBrokers() const
{
    return masters(QStringLiteral("SELECT SBCode, SBName FROM tbl_SBMaster ORDER BY SBName, SBCode"));
}

QList<PrintSelection::Master> PrintSelection::families() const
{
    return masters(QStringLiteral("SELECT FCode, FName FROM tbl_FamilyMaster ORDER BY FName, FCode"));
}

QStringList PrintSelection::brokerCodes(int sbCode) const
{
    QStringList codes;
    QSqlQuery query = runQuery(
        m_db, QStringLiteral("SELECT BCode FROM tbl_SBCodeMaster WHERE SBCode = ? ORDER BY SrNo"), {sbCode});
    while (query.next())
        codes.append(query.value(0).toString());
    return codes;
}

// The where text is spliced into the SQL at %1, so it must be empty or begin with a space; only
// values are bound. The defaults are formatted once, before the loop, and every row gets the same
// quantity, amount and PaymentDetails::CutOffPrice.
std::vector<PaymentRow> PrintSelection::clients(const QString &where, const QVariantList &values,
                                                const IssueDefaults &defaults) const
{
    QSqlQuery query =
        runQuery(m_db,
                 QStringLiteral("SELECT SrNo, FirstName1, BName FROM tbl_Record%1 ORDER BY FirstName1, SrNo")
                     .arg(where),
                 values);
    const QString qty = textOf(defaults.quantity);
    const QString amount = textOf(defaults.amount);
    const QString price = PaymentDetails::CutOffPrice;
    std::vector<PaymentRow> rows;
    while (query.next()) {
        PaymentRow row;
        row.srNo = query.value(0).toInt();
        row.name = query.value(1).toString();
        row.bank = query.value(2).toString();
        row.qty = qty;
        row.price = price;
        row.amount = amount;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<PaymentRow> PrintSelection::allClients(const IssueDefaults &defaults) const
{
    // An empty clause lists every record.
    return clients(QString(), {}, defaults);
}

std::vector<PaymentRow> PrintSelection::subBrokerClients(int sbCode, int fCode,
                                                         const IssueDefaults &defaults) const
{
    // Both codes must match, so only one sub-broker's clients within one family are listed.
    return clients(QStringLiteral(" WHERE SBCode = ? AND FCode = ?"), {sbCode, fCode}, defaults);
}

std::vector<PaymentRow> PrintSelection::familyClients(int fCode, const IssueDefaults &defaults) const
{
    return clients(QStringLiteral(" WHERE FCode = ?"), {fCode}, defaults);
}
