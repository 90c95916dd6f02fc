/*
 * Reads and changes which sub-broker each client is assigned to, in tbl_AssignClient, over one
 * database connection. Broker names and codes come from ApplicationStore on that same connection.
 * The three client lists all go through the private clients helper, which binds positional values,
 * runs the query and turns each row into a client number, first-applicant name and family. Each
 * write call runs in its own transaction and reuses one prepared statement for every client.
 */
#include "core/brokerage/AssignmentStore.h"

#include "core/brokerage/ApplicationStore.h"
#include "core/data/Database.h"

#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Assign clients");

// Turns a null column, such as a LEFT JOIN with no match gives, into an empty QString.
QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// This condition refers to the alias r, so every query that appends it must name tbl_Record as r.
const QString kUnassigned =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM tbl_AssignClient a WHERE a.CSrNo = r.SrNo)");

} // namespace

AssignmentStore::AssignmentStore(QSqlDatabase db)
    : m_db(std::move(db))
{}

// The broker master is read the same way by every brokerage screen.
QStringList AssignmentStore::subBrokerNames() const
{
    return ApplicationStore(m_db).brokerNames(QStringLiteral("Sub"));
}

std::optional<int> AssignmentStore::brokerCode(const QString &brokerName) const
{
    return ApplicationStore(m_db).brokerCode(brokerName);
}

QStringList AssignmentStore::familyNames() const
{
    QSqlQuery query =
        Database::prepare(m_db, QStringLiteral("SELECT FName FROM tbl_FamilyMaster ORDER BY FCode"), kSource);
    Database::run(query, kSource);
    QStringList names;
    while (query.next())
        names << text(query.value(0));
    return names;
}

// Values bind to the ? marks in list order. Column 0 must be the client number, and columns 1 and
// 2 the name and family.
QList<AssignmentStore::Client> AssignmentStore::clients(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query = Database::prepare(m_db, sql, kSource);
    for (const QVariant &value : values)
        query.addBindValue(value);
    Database::run(query, kSource);
    QList<Client> found;
    while (query.next())
        found.append({query.value(0).toInt(), text(query.value(1)), text(query.value(2))});
    return found;
}

QList<AssignmentStore::Client> AssignmentStore::unassigned() const
{
    // A client whose family has gone is still listed, so it can be assigned.
    return clients(QStringLiteral("SELECT r.SrNo, r.FirstName1, f.FName FROM tbl_Record r "
                                  "LEFT JOIN tbl_FamilyMaster f ON r.FCode = f.FCode WHERE ") +
                       kUnassigned + QStringLiteral(" ORDER BY r.FirstName1, r.SrNo"),
                   {});
}

// The INNER JOIN, unlike the LEFT JOIN in unassigned, leaves out clients with no family row, since
// they could never match the name. The name is compared through Database::caseBlind.
QList<AssignmentStore::Client> AssignmentStore::unassignedOfFamily(const QString &familyName) const
{
    return clients(QStringLiteral("SELECT r.SrNo, r.FirstName1, f.FName FROM tbl_Record r "
                                  "INNER JOIN tbl_FamilyMaster f ON r.FCode = f.FCode "
                                  "WHERE %1 = ? AND ")
                           .arg(Database::caseBlind(QStringLiteral("f.FName"))) +
                       kUnassigned + QStringLiteral(" ORDER BY r.SrNo"),
                   {familyName});
}

// The client number is taken from a.CSrNo rather than r.SrNo, so it is still filled in when the
// LEFT JOIN finds no record for the client.
QList<AssignmentStore::Client> AssignmentStore::assignedTo(int broker) const
{
    return clients(QStringLiteral("SELECT a.CSrNo, r.FirstName1, f.FName FROM tbl_AssignClient a "
                                  "LEFT JOIN tbl_Record r ON a.CSrNo = r.SrNo "
                                  "LEFT JOIN tbl_FamilyMaster f ON r.FCode = f.FCode "
                                  "WHERE a.Broker = ? ORDER BY r.FirstName1, a.CSrNo"),
                   {broker});
}

// Because of the NOT EXISTS guard, the insert does nothing for a client that already has any
// assignment, even to this same broker. For example, with clients {5, 7, 5} and 7 already
// assigned, 5 is inserted, 7 is skipped and the second 5 is skipped, so the call returns 1.
int AssignmentStore::assign(int broker, const QList<int> &clients)
{
    int assigned = 0;
    Database::inTransaction(m_db, kSource, [&] {
        QSqlQuery insert = Database::prepare(
            m_db,
            QStringLiteral("INSERT INTO tbl_AssignClient (Broker, CSrNo) SELECT ?, ? "
                           "WHERE NOT EXISTS (SELECT 1 FROM tbl_AssignClient WHERE CSrNo = ?)"),
            kSource);
        for (const int client : clients) {
            // Three values are bound for each execution, in placeholder order: the broker, the
            // client to insert, and the client again for the NOT EXISTS check.
            insert.addBindValue(broker);
            insert.addBindValue(client);
            insert.addBindValue(client);
            Database::run(insert, kSource);
            // Only a row that was actually inserted adds to the count.
            assigned += insert.numRowsAffected() > 0 ? 1 : 0;
        }
    });
    return assigned;
}

// A client with no assignment deletes nothing, and a client with several rows loses all of them.
void AssignmentStore::takeBack(const QList<int> &clients)
{
    Database::inTransaction(m_db, kSource, [&] {
        QSqlQuery remove =
            Database::prepare(m_db, QStringLiteral("DELETE FROM tbl_AssignClient WHERE CSrNo = ?"), kSource);
        for (const int client : clients) {
            remove.addBindValue(client);
            Database::run(remove, kSource);
        }
    });
}
