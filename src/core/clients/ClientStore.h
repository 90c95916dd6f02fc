#pragma once

#include "core/clients/ClientListKind.h"
#include "core/clients/ClientListRow.h"
#include "core/clients/ClientRecord.h"
#include "core/clients/Participant.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>
#include <vector>

// The client records in `tbl_Record`, and the lookups into the sub-broker and
// family masters that the client screen needs. Every failure is thrown as a
// QuorvaneError; nothing is changed by a failed call.
class ClientStore
{
public:
    // The source of a failure to allocate the next `SrNo`.
    static const QString AutoCodeSource;

    explicit ClientStore(QSqlDatabase db);

    // Throws QuorvaneError, for `source`, when the database has no client
    // table, so an office without one fails as it opens rather than at the
    // first client.
    void requireTable(const QString &source) const;

    // The record with that `SrNo`, or nothing.
    std::optional<ClientRecord> load(int srNo) const;

    // Appends the record under the next free `SrNo` (the largest + 1, or 1)
    // and returns that number. Writes every column the client screen owns;
    // the print run's columns stay null, and so does an applicant's birth
    // date that is not a valid date.
    int add(const ClientRecord &record);

    // Writes every column the client screen owns, except `SrNo`, into the row
    // with the record's `SrNo`. An applicant's birth date that is not a valid
    // date is left as stored. Throws when the row no longer exists.
    void update(const ClientRecord &record);
    // The same, for a screen that read the row as `asRead` before the clerk
    // changed it: when another desk has since changed a column the screen
    // owns, nothing is written and a QuorvaneError says so (ChangedElsewhere),
    // so no desk writes over another's save with values it never saw.
    void update(const ClientRecord &record, const ClientRecord &asRead);
    static const QString ChangedElsewhere;

    // Copies the whole row into `tbl_DeletedRecord` and deletes it, in one
    // transaction. Throws, changing nothing, when the row does not exist or
    // either step fails.
    void remove(int srNo);

    // The message lines that refuse deleting the client because another
    // table names its `SrNo` (application entries, assignment to a broker),
    // or nothing when no table does. Deleting such a client would leave rows
    // that the next new client, given the same number, inherits.
    std::optional<QStringList> deleteRefusal(int srNo) const;

    // The distinct pairs of participant name and DP ID recorded for a
    // depository type, by name. Names that were never typed are left out.
    QList<Participant> participants(const QString &dpType) const;

    // Master names in the tables' stored order.
    QStringList subBrokerNames() const;
    QStringList familyNames() const;
    // Lookups between a master's name and its code; names compare case-blind.
    std::optional<int> subBrokerCode(const QString &name) const;
    std::optional<int> familyCode(const QString &name) const;
    std::optional<QString> subBrokerName(int code) const;
    std::optional<QString> familyName(int code) const;

    // The rows of one of the search panel's lists: every client, once (by
    // name, by family), or once per code row of the client's sub-broker (by
    // sub-broker); a master row that is missing shows as an empty name.
    // Sorted case-blind by the list's first column, then the applicant's
    // name parts.
    std::vector<ClientListRow> list(ClientListKind kind) const;

    // Every client's serial number, in the table's order. A stored number
    // that is no key (an old or hand-edited database) is given as stored in
    // `notKeys`, so a caller can name it rather than drop it.
    struct KeyList
    {
        QList<int> keys;
        QStringList notKeys;
    };
    KeyList serialNumbers() const;

private:
    QSqlDatabase m_db;
};
