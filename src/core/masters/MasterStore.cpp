/*
 * Runs one master's SQL against its database. Every statement is built from the table, key and
 * column names of its MasterDescription, and every value is bound as a parameter. grid and names
 * fill lists, and find reads one entry back as MasterValues. add, update and remove write, and the
 * refusal methods test guards and duplicate names. The checked update puts a re-read comparison
 * and the write in one transaction.
 */
#include "core/masters/MasterStore.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Dialect.h"
#include "core/data/RowGuard.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace {

// A NULL column reads as an empty text.
QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

MasterStore::MasterStore(const MasterDescription &description, QSqlDatabase db)
    : m_description(description)
    , m_db(std::move(db))
{}

int MasterStore::proposeKey() const
{
    return SerialNumbers::next(m_db, m_description.serialKey);
}

MasterStore::Grid MasterStore::grid() const
{
    QSqlQuery query = Database::prepare(m_db, m_description.gridQuery, m_description.table);
    query.setForwardOnly(true);
    Database::run(query, m_description.table);
    Grid grid;
    const QSqlRecord record = query.record();
    // Column names come from the record and the query text through Dialect, not straight from the
    // record.
    grid.columns = Dialect::columnNames(record, m_description.gridQuery);
    while (query.next()) {
        QStringList row;
        for (int c = 0; c < record.count(); ++c)
            row << text(query.value(c));
        grid.rows << row;
    }
    return grid;
}

std::optional<MasterValues> MasterStore::find(int key) const
{
    const QStringList columns = m_description.storedColumns();
    // Selects the stored columns in storedColumns order, so result column c belongs to columns[c]
    // below.
    QSqlQuery query = Database::prepare(
        m_db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(columns.join(QStringLiteral(", ")), m_description.table, m_description.keyColumn),
        m_description.table);
    query.addBindValue(key);
    Database::run(query, m_description.table);
    if (!query.next())
        return std::nullopt;
    MasterValues values;
    for (int c = 0; c < columns.size(); ++c)
        values.insert(columns[c], query.value(c));
    return values;
}

QVariant MasterStore::stored(const QString &column, const MasterValues &values) const
{
    const QVariant value = values.value(column);
    const MasterDescription::Field *field = m_description.fieldForColumn(column);
    // A number field keeps only a whole number: " 42 " stores 42, while "", "4.5" or "12a" store
    // NULL.
    if (field && field->isNumber) {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    // Other fields never store NULL; a missing or null value is written as an empty text.
    return value.isNull() ? QVariant(QString()) : QVariant(value.toString());
}

int MasterStore::add(const MasterValues &values)
{
    const QString source = m_description.table;
    // The key is allocated again inside the transaction that stores it.
    int key = 0;
    Database::inTransaction(m_db, source, [&] {
        // The key held in values is ignored. The key column gets this freshly allocated number,
        // which add also returns and which can differ from what proposeKey offered.
        key = SerialNumbers::next(m_db, m_description.serialKey);
        const QStringList columns = m_description.storedColumns();
        const QStringList marks(columns.size(), QStringLiteral("?"));
        QSqlQuery insert = Database::prepare(m_db,
                                             QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(m_description.table, columns.join(QStringLiteral(", ")),
                                                      marks.join(QStringLiteral(", "))),
                                             source);
        for (const QString &column : columns)
            insert.addBindValue(column == m_description.keyColumn ? QVariant(key) : stored(column, values));
        Database::run(insert, source);
    });
    return key;
}

void MasterStore::update(int key, const MasterValues &values)
{
    QStringList columns = m_description.storedColumns();
    // The key is not among the SET columns; it is bound last, for the WHERE clause.
    columns.removeAll(m_description.keyColumn);
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral(" = ?");
    QSqlQuery query = Database::prepare(
        m_db,
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(m_description.table, sets.join(QStringLiteral(", ")), m_description.keyColumn),
        m_description.table);
    for (const QString &column : columns)
        query.addBindValue(stored(column, values));
    query.addBindValue(key);
    Database::run(query, m_description.table);
}

void MasterStore::update(int key, const MasterValues &values, const MasterValues &asRead)
{
    Database::inTransaction(m_db, m_description.table, [&] {
        // The test handed to RowGuard reads the row again and compares it with asRead as a whole.
        // A changed column, or a row that is gone, fails to match, and the write follows in the
        // same transaction.
        RowGuard::holdUnchanged(m_db, m_description.table, m_description.keyColumn, key, m_description.table,
                                [&] { return find(key) == asRead; });
        update(key, values);
    });
}

void MasterStore::remove(int key)
{
    QSqlQuery query = Database::prepare(
        m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_description.table, m_description.keyColumn),
        m_description.table);
    query.addBindValue(key);
    Database::run(query, m_description.table);
}

std::optional<QStringList> MasterStore::firstInUse(const QList<MasterDescription::Guard> &guards,
                                                   int key) const
{
    // Guards are tested in order, one EXISTS query each. The first table that names the key
    // returns its message, and the later guards are not queried.
    for (const MasterDescription::Guard &guard : guards) {
        QSqlQuery query = Database::prepare(
            m_db,
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)").arg(guard.table, guard.column),
            guard.table);
        query.addBindValue(key);
        Database::run(query, guard.table);
        if (query.next() && query.value(0).toBool())
            return guard.lines;
    }
    return std::nullopt;
}

std::optional<QStringList> MasterStore::deleteRefusal(int key) const
{
    return firstInUse(m_description.deleteGuards, key);
}

std::optional<QStringList> MasterStore::typeChangeRefusal(int key, const QString &newType) const
{
    if (m_description.typeChangeGuards.isEmpty())
        return std::nullopt;
    const std::optional<MasterValues> entry = find(key);
    if (!entry)
        return std::nullopt;
    const QString storedType = text(entry->value(QStringLiteral("Type")));
    // An entry with no stored type, or one that keeps its type, is never refused. The comparison
    // is exact, so "main" against "Main" counts as a change.
    if (storedType.isEmpty() || storedType == newType)
        return std::nullopt;
    return firstInUse(m_description.typeChangeGuards, key);
}

QStringList MasterStore::names() const
{
    QSqlQuery query =
        Database::prepare(m_db,
                          QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                              .arg(m_description.nameColumn, m_description.table, m_description.keyColumn),
                          m_description.table);
    query.setForwardOnly(true);
    Database::run(query, m_description.table);
    QStringList names;
    while (query.next())
        names << text(query.value(0));
    return names;
}

std::optional<int> MasterStore::keyForName(const QString &name) const
{
    // When several rows share the name, ORDER BY puts the lowest key first, and only that key is
    // returned.
    QSqlQuery query = Database::prepare(
        m_db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
            .arg(m_description.keyColumn, m_description.table, Database::caseBlind(m_description.nameColumn)),
        m_description.table);
    query.addBindValue(name);
    Database::run(query, m_description.table);
    if (!query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

std::optional<QString> MasterStore::nameRefusal(const MasterValues &values,
                                                std::optional<int> editedKey) const
{
    const QString name = text(values.value(m_description.nameColumn)).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    QSqlQuery query = Database::prepare(
        m_db,
        QStringLiteral("SELECT %1, %3 FROM %2 WHERE %4 = ? AND %1 <> ? ORDER BY %1")
            .arg(m_description.keyColumn, m_description.table, m_description.nameColumn,
                 Database::caseBlind(QStringLiteral("TRIM(%1)").arg(m_description.nameColumn))),
        m_description.table);
    query.addBindValue(name);
    // Keeps the entry being edited out of its own duplicate test; a new entry binds the smallest
    // int in its place.
    query.addBindValue(editedKey.value_or(std::numeric_limits<int>::min()));
    Database::run(query, m_description.table);
    if (!query.next())
        return std::nullopt;
    // Named as it is stored, so the clerk finds it in the grid.
    return QStringLiteral("%1 already exists (Sr. No %2).")
        .arg(text(query.value(1)).trimmed(), text(query.value(0)));
}
