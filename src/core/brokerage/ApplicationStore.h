#pragma once

#include "core/brokerage/ApplicationRow.h"
#include "core/brokerage/ClientChoice.h"

#include <QSqlDatabase>
#include <QStringList>

#include <optional>
#include <vector>

// The application entries of tbl_Application as the Application Entry
// screen reads and writes them, with the issue, broker and client lists it
// chooses from. Values reach SQL as bound parameters; failures throw
// QuorvaneError.
//
//     ApplicationStore store(session.mainDb());
//     const int issue = *store.issueNumber("ABC LTD");
//     const int key = store.add(issue, broker, row); // the serial is allocated here
class ApplicationStore
{
public:
    explicit ApplicationStore(QSqlDatabase db);

    // Names of every format (issue) and of every broker of type "Main".
    QStringList issueNames() const;
    QStringList mainBrokerNames() const;
    // The names of the brokers of one type ("Main" or "Sub"), in stored order.
    QStringList brokerNames(const QString &type) const;
    // The SrNo of the first format of that name, the MBCode of the first
    // broker of that name; none when there is none.
    std::optional<int> issueNumber(const QString &issueName) const;
    std::optional<int> brokerCode(const QString &brokerName) const;
    // The issue's rate (`IRate`), none when it has none.
    std::optional<double> issueRate(const QString &issueName) const;

    // The rows of one issue and main broker with their clients' names, in
    // the order they were stored.
    std::vector<ApplicationRow> rows(int issue, int broker) const;

    // The clients that have no application in the issue under any broker,
    // by name (case-blind) and then serial number, labelled so that clients
    // of one name can be told apart.
    QList<ClientChoice> clientsToOffer(int issue) const;

    // Stores a new row under the next serial number, allocated in the same
    // transaction. Returns the key.
    int add(int issue, int broker, const ApplicationRow &row);
    // Writes the screen's columns of the row with that key, as the list
    // shows them: a date that is not a date and an allotted quantity that is
    // not a number are stored as null. False when no row has that key.
    bool update(int key, int issue, int broker, const ApplicationRow &row);
    // The same, for a list that read the row as `asRead`: when it no longer
    // reads so in this issue and broker (another desk saved, moved or deleted
    // it since), nothing is written and a QuorvaneError says
    // RowGuard::ChangedElsewhere.
    bool update(int key, int issue, int broker, const ApplicationRow &row, const ApplicationRow &asRead);
    // The row with that key as the list reads it, when it is in that issue
    // under that broker.
    std::optional<ApplicationRow> row(int key, int issue, int broker) const;
    void remove(int key);

private:
    std::vector<ApplicationRow> select(int issue, int broker, std::optional<int> key) const;
    // The first column of the first row that `sql` finds for one bound name.
    std::optional<int> firstIntFor(const QString &sql, const QString &name) const;

    QSqlDatabase m_db;
};
