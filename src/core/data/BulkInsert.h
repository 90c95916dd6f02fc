#pragma once

#include "core/data/CopyIn.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Adds many rows to one table of an SQLite connection opened by `Database`
// (or of a PostgreSQL server's, by COPY: see CopyIn) through SQLite's own
// statement interface: one INSERT prepared once, its parameters bound
// straight from bytes and the statement reused for every row. Qt SQL's
// binding builds a placeholder name and a QVariant for every value, which
// costs more than SQLite's work for a file of many thousand lines.
//
// Rows are only ever added inside a transaction the caller holds
// (`Database::inTransaction`), so a failure half-way is rolled back with
// everything else; the constructor refuses a connection that is not inside
// one. Every value is a bound parameter; the table and column names come from
// the caller's constants.
class BulkInsert
{
public:
    // Prepares `INSERT INTO table (columns) VALUES (?, ...)`. Throws
    // QuorvaneError for `source` when the connection is not SQLite, not in a
    // transaction, or the statement cannot be prepared.
    BulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QString &source);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    int columnCount() const { return m_columns; }

    // The value of `column` (from 0) in the row being made. Text is UTF-8 and
    // is not copied: its bytes must stay as they are until `add` returns. A
    // column given no value is null.
    void setText(int column, QByteArrayView utf8);
    void setInteger(int column, qint64 value);
    void setNull(int column);

    // Stores the row made so far, then starts the next one with every column
    // null. Throws QuorvaneError with SQLite's words when the row is refused.
    // On a server the row may wait for the next ones (ServerBatch rows go in
    // one COPY), so a refusal may come at a later `add` or at `finish`:
    // `refusedTag` then says which row it was, by the `tag` it was added with.
    void add(qsizetype tag = 0);
    // Sends the rows still waiting to the server; call it after the last
    // `add`, inside the transaction. Nothing to do on SQLite.
    void finish();
    // The tag of the row whose refusal the last exception reported.
    qsizetype refusedTag() const { return m_refusedTag; }

    // Each batch goes under a savepoint of its own, which the server counts
    // as a subtransaction; past 64 in one transaction every other desk's
    // reading slows down, so the batches are large.
    static constexpr int ServerBatch = 2000;

private:
    void check(int result) const;
    void checkColumn(int column) const;
    void sendBatch();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    int m_columns = 0;
    QString m_source;
    // On a PostgreSQL server: the values of the row being made, as given,
    // and the rows waiting, in COPY's text.
    struct Cell
    {
        enum class Kind : quint8 { Null, Text, Integer };
        Kind kind = Kind::Null;
        QByteArrayView text;
        qint64 integer = 0;
    };
    std::optional<CopyIn> m_server;
    QByteArray m_copy; // COPY table (columns) FROM STDIN
    std::vector<Cell> m_cells;
    QByteArray m_batch;
    QList<qsizetype> m_rowEnds; // where each waiting row ends in m_batch
    QList<qsizetype> m_batchTags;
    qsizetype m_refusedTag = 0;
};
