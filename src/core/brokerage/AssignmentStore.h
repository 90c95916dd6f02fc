#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

// Which broker of type "Sub" brought each client (tbl_AssignClient). A client
// is assigned to one broker at most: it is added only while it has no row,
// and taking it back deletes every row it has. Failures throw QuorvaneError.
class AssignmentStore
{
public:
    // One row of either list: the client, its first applicant and family.
    struct Client
    {
        int srNo = 0;
        QString name;   // FirstName1; empty when the client is gone
        QString family; // FName; empty when the family is gone

        bool operator==(const Client &) const = default;
    };

    explicit AssignmentStore(QSqlDatabase db);

    QStringList subBrokerNames() const; // in stored order; the screen's list sorts them
    std::optional<int> brokerCode(const QString &brokerName) const;
    QStringList familyNames() const;

    // Clients assigned to nobody, by first-applicant name.
    QList<Client> unassigned() const;
    // The unassigned clients of the family of that name, in stored order.
    QList<Client> unassignedOfFamily(const QString &familyName) const;
    // Every assignment of the broker by client name, also one whose client
    // or family has since gone.
    QList<Client> assignedTo(int broker) const;

    // Assigns each client that has no assignment yet to the broker, all in
    // one transaction. Returns how many were assigned.
    int assign(int broker, const QList<int> &clients);
    // Deletes every assignment of each client, in one transaction.
    void takeBack(const QList<int> &clients);

private:
    QList<Client> clients(const QString &sql, const QVariantList &values) const;

    QSqlDatabase m_db;
};
