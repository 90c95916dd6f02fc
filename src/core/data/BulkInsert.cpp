/*
 * Adds rows in one of two ways. On SQLite, a single prepared INSERT is bound and stepped once per
 * row. On a PostgreSQL server, each row's cells are collected, written as COPY text into m_batch
 * and sent through CopyIn in batches of ServerBatch rows, each under a savepoint. Callers set the
 * cells of a row, call add, repeat, and call finish once at the end. The constructor checks the
 * connection and the open transaction before anything is added.
 */
#include "core/data/BulkInsert.h"

#include "core/common/QuorvaneError.h"
#include "core/data/CopyText.h"
#include "core/data/Database.h"
#include "core/data/Dialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <utility>

namespace {

QString quoted(const QString &name)
{
    return QStringLiteral("\"%1\"").arg(name);
}

// The driver's handle is only ours to use when the driver runs the very
// SQLite we were built against; a Qt that carries its own copy would hand us
// a connection of another library. The source id names one build exactly.
bool driverRunsOurSqlite(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // A failed query counts as a foreign library, the same as a source id that differs from the
    // one compiled in.
    return query.exec(QStringLiteral("SELECT sqlite_source_id()")) && query.next() &&
           query.value(0).toString() == QLatin1String(sqlite3_sourceid());
}

} // namespace

BulkInsert::BulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                       const QString &source)
    : m_columns(int(columns.size()))
    , m_source(source)
{
    // On a server nothing is prepared. The COPY statement is built once, and m_cells is sized to
    // the column count so the setters can index it directly.
    if (Dialect::onServer(db)) {
        m_server.emplace(db, source);
        m_copy =
            QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QStringLiteral(", "))).toUtf8();
        m_cells.resize(std::size_t(m_columns));
        return;
    }
    const QVariant handle = db.isOpen() ? db.driver()->handle() : QVariant();
    // A closed connection gives an invalid QVariant, whose type name never matches "sqlite3*".
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !driverRunsOurSqlite(db)) {
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                            QStringLiteral("Rows cannot be added in bulk: the connection is not one to the "
                                           "SQLite library Quorvane was built with (%1).")
                                .arg(QLatin1String(sqlite3_libversion())));
    }
    // The QVariant holds a sqlite3 pointer, so its data is read as a pointer to that pointer.
    m_db = *static_cast<sqlite3 *const *>(handle.constData());
    // A nonzero autocommit flag means no transaction is open.
    if (!m_db || sqlite3_get_autocommit(m_db)) {
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                            QStringLiteral("Rows are added in bulk only inside a transaction."));
    }

    QStringList names;
    for (const QString &c : columns)
        names << quoted(c);
    // For table Items with columns a and b, this builds INSERT INTO "Items" ("a", "b") VALUES
    // (?,?).
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted(table), names.join(QStringLiteral(", ")),
                                    QStringList(columns.size(), QStringLiteral("?")).join(u','))
                               .toUtf8();
    check(sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_statement,
                             nullptr));
}

BulkInsert::~BulkInsert()
{
    // Only the SQLite path ever prepares a statement, so on a server m_statement stays null.
    if (m_statement)
        sqlite3_finalize(m_statement);
}

void BulkInsert::setText(int column, QByteArrayView utf8)
{
    if (m_server) {
        checkColumn(column);
        m_cells[std::size_t(column)] = {Cell::Kind::Text, utf8, 0};
        return;
    }
    // A null pointer would bind null; an empty field is empty text.
    check(sqlite3_bind_text64(m_statement, column + 1, utf8.isNull() ? "" : utf8.data(),
                              sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8));
}

void BulkInsert::setInteger(int column, qint64 value)
{
    if (m_server) {
        checkColumn(column);
        m_cells[std::size_t(column)] = {Cell::Kind::Integer, {}, value};
        return;
    }
    check(sqlite3_bind_int64(m_statement, column + 1, value));
}

void BulkInsert::setNull(int column)
{
    if (m_server) {
        checkColumn(column);
        m_cells[std::size_t(column)] = {};
        return;
    }
    check(sqlite3_bind_null(m_statement, column + 1));
}

void BulkInsert::add(qsizetype tag)
{
    // The tag is set before anything can throw, so a refusal of this very row carries it. On a
    // server, sendBatch overwrites it with the tag of the row that was actually refused.
    m_refusedTag = tag;
    if (m_server) {
        // Cells are separated by tabs. Each cell is reset to null once written, so the next row
        // starts empty.
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            if (i > 0)
                m_batch.append('\t');
            Cell &cell = m_cells[i];
            switch (cell.kind) {
            case Cell::Kind::Null: CopyText::appendNull(m_batch); break;
            case Cell::Kind::Text: CopyText::appendText(m_batch, cell.text); break;
            case Cell::Kind::Integer: CopyText::appendInteger(m_batch, cell.integer); break;
            }
            cell = {};
        }
        m_batch.append('\n');
        // Rows of 10 and 7 bytes give ends 10 and 17, which sendBatch uses to cut out each row
        // again.
        m_rowEnds.append(m_batch.size());
        m_batchTags.append(tag);
        if (m_rowEnds.size() == ServerBatch)
            sendBatch();
        return;
    }
    // Any result other than SQLITE_DONE is a refusal. The statement is reset and unbound before
    // Database::fail reports it, so it can be used again.
    const int result = sqlite3_step(m_statement);
    if (result != SQLITE_DONE) {
        const QSqlError error(QString(), QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                              QString::number(sqlite3_extended_errcode(m_db)));
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        Database::fail(m_source, error);
    }
    // Clearing the bindings makes every column null for the next row.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void BulkInsert::finish()
{
    if (m_server)
        sendBatch();
}

void BulkInsert::sendBatch()
{
    // With no rows waiting, no savepoint is opened.
    if (m_rowEnds.isEmpty())
        return;
    // A refused batch is taken back to the savepoint and its rows sent one
    // by one, so that the refusal names its own row, as on SQLite: a COPY
    // that fails stores nothing and does not say which row it stopped at in
    // words a program can rely on.
    m_server->command("SAVEPOINT bulk_insert");
    try {
        m_server->copy(m_copy, m_batch);
    } catch (const QuorvaneError &) {
        // After the rollback, each row is copied on its own. The first row that fails throws out
        // of the loop with m_refusedTag naming it, and the rows before it stay stored in the
        // transaction. If every row goes through alone, the batch's own error is rethrown.
        m_server->command("ROLLBACK TO SAVEPOINT bulk_insert");
        qsizetype from = 0;
        for (qsizetype r = 0; r < m_rowEnds.size(); ++r) {
            m_refusedTag = m_batchTags.at(r);
            const qsizetype end = m_rowEnds.at(r);
            // With ends 10 and 17, the slices are bytes 0..10 and 10..17.
            m_server->copy(m_copy, QByteArrayView(m_batch).sliced(from, end - from));
            from = end;
        }
        throw;
    }
    m_server->command("RELEASE SAVEPOINT bulk_insert");
    // Emptied, not freed: the next batch is as large.
    m_batch.resize(0);
    m_rowEnds.resize(0);
    m_batchTags.resize(0);
}

void BulkInsert::checkColumn(int column) const
{
    // Only the server path checks indexes here, because on SQLite the bind call reports a bad
    // index itself. The message counts columns from 1.
    if (column < 0 || column >= m_columns) {
        throw QuorvaneError(ErrorNumber::DatabaseFailure, m_source,
                            QStringLiteral("column index %1 out of range").arg(column + 1));
    }
}

void BulkInsert::check(int result) const
{
    if (result == SQLITE_OK)
        return;
    // SQLite's result code is passed on as the error's native code.
    Database::fail(m_source, QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(m_db)),
                                       QSqlError::StatementError, QString::number(result)));
}
