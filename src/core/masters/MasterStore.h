#pragma once

#include "core/masters/MasterDescription.h"

#include <QSqlDatabase>

#include <optional>

// Reads and writes one master table as its description says. Every key and
// name reaches SQL as a bound parameter; table and column names come only
// from the fixed descriptions. Failures throw QuorvaneError.
//
// The client screen uses it for its two lists:
//     MasterStore families(MasterDescription::of(MasterKind::Family), session.mainDb());
//     list->addItems(families.names());
//     if (auto code = families.keyForName(list->currentText())) ...
class MasterStore
{
public:
    // What the grid shows: the grid query's column names and its rows as text.
    struct Grid
    {
        QStringList columns;
        QList<QStringList> rows;
    };

    MasterStore(const MasterDescription &description, QSqlDatabase db);

    const MasterDescription &description() const { return m_description; }

    // The key a new entry would get now (largest + 1, 1 on an empty table).
    int proposeKey() const;
    Grid grid() const;

    // The stored entry with that key, by column; none when there is none.
    std::optional<MasterValues> find(int key) const;

    // Stores a new entry under a key allocated now, in the same transaction,
    // so that the stored key is the one current at the save. Returns the key.
    int add(const MasterValues &values);
    // Writes the fields of the entry with that key (the key stays).
    void update(int key, const MasterValues &values);
    // The same, for a screen that read the entry as `asRead` (by `find`):
    // when it no longer reads so (another desk saved or deleted it since),
    // nothing is written and a QuorvaneError says RowGuard::ChangedElsewhere.
    void update(int key, const MasterValues &values, const MasterValues &asRead);
    void remove(int key);

    // The message lines of the first delete guard that finds the key in use.
    std::optional<QStringList> deleteRefusal(int key) const;
    // Broker master: the message lines of the first type-change guard that
    // finds the key in use, when `newType` differs from a stored type. A
    // broker without a stored type may change freely.
    std::optional<QStringList> typeChangeRefusal(int key, const QString &newType) const;

    // The refusal of a name another entry already has, compared case-blind
    // and without the blanks around it: "RAMESH SHAH already exists (Sr. No
    // 3)." None when the name is free. `editedKey` is the entry being edited,
    // which may keep its own name. A second entry of one name could never be
    // chosen where the name is looked up (the client screen's lists).
    std::optional<QString> nameRefusal(const MasterValues &values, std::optional<int> editedKey) const;

    // The names of every entry, in the table's stored order.
    QStringList names() const;
    // The key of the first entry with that name (compared without regard to case).
    std::optional<int> keyForName(const QString &name) const;

private:
    std::optional<QStringList> firstInUse(const QList<MasterDescription::Guard> &guards, int key) const;
    QVariant stored(const QString &column, const MasterValues &values) const;

    const MasterDescription &m_description;
    QSqlDatabase m_db;
};
