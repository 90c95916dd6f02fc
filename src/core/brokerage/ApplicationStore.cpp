/*
 * Turns the Application Entry screen's texts into tbl_Application rows and back. Reads go through
 * select, which joins tbl_Record for the client's name and formats the date as dd/MM/yyyy. Writes
 * bind their values through bindColumns and then add the date, the allotment and the key, in the
 * order of the SQL placeholders. add allocates its serial number inside the same transaction as
 * its insert. The guarded update re-reads the row inside a transaction and writes only after
 * RowGuard::holdUnchanged has returned. Name lookups compare through Database::caseBlind and take
 * the match with the lowest serial number or code.
 */
#include "core/brokerage/ApplicationStore.h"

#include "core/brokerage/ApplicationChecks.h"
#include "core/data/Database.h"
#include "core/data/RowGuard.h"
#include "core/data/SerialNumbers.h"
#include "core/data/SqlValues.h"

#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Application entry");
const QString kListDate = QStringLiteral("dd/MM/yyyy");

// SQL null becomes a null QString, so the list shows an empty cell.
QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QStringList firstColumn(QSqlQuery &query)
{
    QStringList values;
    while (query.next())
        values << text(query.value(0));
    return values;
}

// Gives none when nothing is found or the value is null. A value that is not a number would come
// back as 0 from toInt.
std::optional<int> firstInt(QSqlQuery &query)
{
    if (!query.next() || query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toInt();
}

// A box left empty is stored as the empty text, as typed, never as null.
QString typedText(const QString &text)
{
    // A QString that was never set becomes the non-null empty text, so the value bound is '' and
    // not NULL.
    return text.isNull() ? QStringLiteral("") : text;
}

// The columns every write of the screen sets, in the order they are bound.
void bindColumns(QSqlQuery &query, int issue, int broker, const ApplicationRow &row)
{
    using ApplicationChecks::numericValue;
    // These nine must match the first nine placeholders of both the INSERT and the UPDATE, in
    // order: ISrNo, MBCode, CSrNo, Rate, Qty, Amount, ChNo, Bank, AppFormNo.
    query.addBindValue(issue);
    query.addBindValue(broker);
    // A serial number that is not a whole number is bound as 0.
    query.addBindValue(row.cSrNo.trimmed().toInt());
    // The leading number is read, so "12ABC" is stored as 12 and an empty box as 0.
    query.addBindValue(numericValue(row.rate));
    query.addBindValue(numericValue(row.qty));
    query.addBindValue(numericValue(row.amount));
    query.addBindValue(typedText(row.chequeNo));
    query.addBindValue(typedText(row.bank));
    query.addBindValue(typedText(row.appFormNo));
}

// The allotted quantity when its cell is a number, else null.
QVariant allotment(const ApplicationRow &row)
{
    // isNumber requires the whole text to be a number, so "5 units" is stored as null even though
    // numericValue would read it as 5. The null carries the Int type.
    return ApplicationChecks::isNumber(row.allotedQty)
               ? QVariant(ApplicationChecks::numericValue(row.allotedQty))
               : QVariant(QMetaType(QMetaType::Int));
}

QDate listDate(const QString &cell)
{
    // An empty cell, or a date that does not exist such as "31/02/2024", gives an invalid QDate.
    return QDate::fromString(cell.trimmed(), kListDate);
}

} // namespace

ApplicationStore::ApplicationStore(QSqlDatabase db)
    : m_db(std::move(db))
{}

QStringList ApplicationStore::issueNames() const
{
    QSqlQuery query = Database::prepare(
        m_db, QStringLiteral("SELECT FName FROM tbl_Format WHERE FName IS NOT NULL ORDER BY SrNo"), kSource);
    Database::run(query, kSource);
    return firstColumn(query);
}

QStringList ApplicationStore::mainBrokerNames() const
{
    return brokerNames(QStringLiteral("Main"));
}

QStringList ApplicationStore::brokerNames(const QString &type) const
{
    QSqlQuery query =
        Database::prepare(m_db,
                          QStringLiteral("SELECT MBName FROM tbl_MBMaster WHERE %1 = ? ORDER BY MBCode")
                              .arg(Database::caseBlind(QStringLiteral("Type"))),
                          kSource);
    query.addBindValue(type);
    Database::run(query, kSource);
    return firstColumn(query);
}

std::optional<int> ApplicationStore::issueNumber(const QString &issueName) const
{
    // When several formats share one name, the lowest SrNo is taken.
    return firstIntFor(QStringLiteral("SELECT SrNo FROM tbl_Format WHERE %1 = ? ORDER BY SrNo")
                           .arg(Database::caseBlind(QStringLiteral("FName"))),
                       issueName);
}

std::optional<int> ApplicationStore::brokerCode(const QString &brokerName) const
{
    return firstIntFor(QStringLiteral("SELECT MBCode FROM tbl_MBMaster WHERE %1 = ? ORDER BY MBCode")
                           .arg(Database::caseBlind(QStringLiteral("MBName"))),
                       brokerName);
}

std::optional<int> ApplicationStore::firstIntFor(const QString &sql, const QString &name) const
{
    QSqlQuery query = Database::prepare(m_db, sql, kSource);
    query.addBindValue(name);
    Database::run(query, kSource);
    return firstInt(query);
}

std::optional<double> ApplicationStore::issueRate(const QString &issueName) const
{
    QSqlQuery query =
        Database::prepare(m_db,
                          QStringLiteral("SELECT IRate FROM tbl_Format WHERE %1 = ? ORDER BY SrNo")
                              .arg(Database::caseBlind(QStringLiteral("FName"))),
                          kSource);
    query.addBindValue(issueName);
    Database::run(query, kSource);
    // Only the first row's rate is read. No such format, or a null IRate, gives none.
    if (!query.next() || query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toDouble();
}

std::vector<ApplicationRow> ApplicationStore::rows(int issue, int broker) const
{
    return select(issue, broker, std::nullopt);
}

// One query serves both the whole list and a single row: a key adds one more condition, whose
// placeholder is bound after the issue and the broker.
std::vector<ApplicationRow> ApplicationStore::select(int issue, int broker, std::optional<int> key) const
{
    QSqlQuery query = Database::prepare(
        m_db,
        QStringLiteral(
            "SELECT a.SrNo, r.FirstName1, a.CSrNo, a.Qty, a.Rate, a.ChNo, a.PDt, a.Bank, a.AppFormNo, "
            "a.AllotedQty, a.Amount FROM tbl_Application a INNER JOIN tbl_Record r ON a.CSrNo = r.SrNo "
            "WHERE a.ISrNo = ? AND a.MBCode = ?%1 ORDER BY a.SrNo")
            .arg(key ? QStringLiteral(" AND a.SrNo = ?") : QString()),
        kSource);
    query.addBindValue(issue);
    query.addBindValue(broker);
    if (key)
        query.addBindValue(*key);
    Database::run(query, kSource);
    std::vector<ApplicationRow> rows;
    while (query.next()) {
        ApplicationRow row;
        row.key = query.value(0).toInt();
        row.name = text(query.value(1));
        row.cSrNo = text(query.value(2));
        row.qty = text(query.value(3));
        row.rate = text(query.value(4));
        row.chequeNo = text(query.value(5));
        const QDate date = SqlValues::toDate(query.value(6));
        // A stored date that SqlValues::toDate cannot read shows as an empty cell.
        row.date = date.isValid() ? date.toString(kListDate) : QString();
        row.bank = text(query.value(7));
        row.appFormNo = text(query.value(8));
        row.allotedQty = text(query.value(9));
        row.amount = text(query.value(10));
        rows.push_back(row);
    }
    return rows;
}

QList<ClientChoice> ApplicationStore::clientsToOffer(int issue) const
{
    // The LEFT JOIN keeps clients that have no family record; their family name comes back as
    // empty text.
    QSqlQuery query = Database::prepare(
        m_db,
        QStringLiteral("SELECT r.SrNo, r.FirstName1, f.FName, r.PanNo FROM tbl_Record r "
                       "LEFT JOIN tbl_FamilyMaster f ON f.FCode = r.FCode WHERE NOT EXISTS "
                       "(SELECT 1 FROM tbl_Application a WHERE a.ISrNo = ? AND a.CSrNo = r.SrNo) "
                       "ORDER BY %1, r.SrNo")
            .arg(Database::caseBlind(QStringLiteral("r.FirstName1"))),
        kSource);
    query.addBindValue(issue);
    Database::run(query, kSource);
    QList<ClientChoice> choices;
    while (query.next()) {
        // A record whose serial is no key could never be stored as the client.
        const std::optional<int> srNo = SqlValues::toKey(query.value(0));
        if (!srNo)
            continue;
        // The fifth member is left default-constructed here and is filled when labelAll is run
        // over the whole list.
        choices.append({*srNo, text(query.value(1)), text(query.value(2)), text(query.value(3)), {}});
    }
    ClientChoice::labelAll(choices);
    return choices;
}

int ApplicationStore::add(int issue, int broker, const ApplicationRow &row)
{
    int key = 0;
    // The key is assigned inside the transaction's lambda. If the insert throws, add never returns
    // that key.
    Database::inTransaction(m_db, kSource, [&] {
        key = SerialNumbers::next(m_db, SerialKey::Application);
        QSqlQuery insert = Database::prepare(
            m_db,
            QStringLiteral(
                "INSERT INTO tbl_Application (ISrNo, MBCode, CSrNo, Rate, Qty, Amount, ChNo, Bank, "
                "AppFormNo, PDt, AllotedQty, SrNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            kSource);
        bindColumns(insert, issue, broker, row);
        // After the nine shared columns, the last three placeholders are PDt, AllotedQty and SrNo,
        // in that order.
        insert.addBindValue(SqlValues::fromDate(listDate(row.date)));
        insert.addBindValue(allotment(row));
        insert.addBindValue(key);
        Database::run(insert, kSource);
    });
    return key;
}

bool ApplicationStore::update(int key, int issue, int broker, const ApplicationRow &row)
{
    // The row is stored as the list shows it: a date or an allotment that
    // was cleared in the editor is cleared here too, or the calculation
    // would go on using an allotment the screen no longer shows.
    QSqlQuery query = Database::prepare(
        m_db,
        QStringLiteral(
            "UPDATE tbl_Application SET ISrNo = ?, MBCode = ?, CSrNo = ?, Rate = ?, Qty = ?, "
            "Amount = ?, ChNo = ?, Bank = ?, AppFormNo = ?, PDt = ?, AllotedQty = ? WHERE SrNo = ?"),
        kSource);
    bindColumns(query, issue, broker, row);
    query.addBindValue(SqlValues::fromDate(listDate(row.date)));
    query.addBindValue(allotment(row));
    // The key is bound last, for WHERE SrNo = ?.
    query.addBindValue(key);
    Database::run(query, kSource);
    return query.numRowsAffected() > 0;
}

std::optional<ApplicationRow> ApplicationStore::row(int key, int issue, int broker) const
{
    // The issue and the broker are part of the condition, so a row moved to another issue or
    // broker gives none, just as a deleted one does.
    const std::vector<ApplicationRow> found = select(issue, broker, key);
    if (found.size() != 1)
        return std::nullopt;
    return found.front();
}

bool ApplicationStore::update(int key, int issue, int broker, const ApplicationRow &row,
                              const ApplicationRow &asRead)
{
    bool updated = false;
    Database::inTransaction(m_db, kSource, [&] {
        RowGuard::holdUnchanged(
            m_db, QStringLiteral("tbl_Application"), QStringLiteral("SrNo"), key, kSource, [&] {
                // this-> is needed because the parameter named row hides the member function row
                // inside this method.
                const std::optional<ApplicationRow> stored = this->row(key, issue, broker);
                // The client's name is the client's, not this entry's: a name
                // changed on the client screen meanwhile is no change here.
                return stored && stored->withoutName() == asRead.withoutName();
            });
        // The write runs only after holdUnchanged has returned, and within the same transaction as
        // its check.
        updated = update(key, issue, broker, row);
    });
    return updated;
}

void ApplicationStore::remove(int key)
{
    // The delete goes by key alone, with no issue or broker condition, and the number of rows
    // removed is not checked.
    QSqlQuery query =
        Database::prepare(m_db, QStringLiteral("DELETE FROM tbl_Application WHERE SrNo = ?"), kSource);
    query.addBindValue(key);
    Database::run(query, kSource);
}
