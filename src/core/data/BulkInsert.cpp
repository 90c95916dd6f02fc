#include "core/data/BulkInsert.h"

#include "core/common/QuorvaneError.h"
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
    return query.exec(QStringLiteral("SELECT sqlite_source_id()")) && query.next() &&
           query.value(0).toString() == QLatin1String(sqlite3_sourceid());
}

} // namespace

BulkInsert::BulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                       const QString &source)
    : m_columns(int(columns.size()))
    , m_source(source)
{
    if (Dialect::onServer(db)) {
        // On a server each statement is a round trip: rows are kept and
        // sent ServerBatch at a time, as one INSERT of many rows, prepared
        // once for a full batch.
        m_serverDb = db;
        m_insertHead =
            QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
        m_server.emplace(Database::prepare(db, serverInsert(ServerBatch), source));
        m_values.resize(m_columns);
        m_batch.reserve(qsizetype(m_columns) * ServerBatch);
        return;
    }
    const QVariant handle = db.isOpen() ? db.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !driverRunsOurSqlite(db)) {
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                            QStringLiteral("Rows cannot be added in bulk: the connection is not one to the "
                                           "SQLite library Quorvane was built with (%1).")
                                .arg(QLatin1String(sqlite3_libversion())));
    }
    m_db = *static_cast<sqlite3 *const *>(handle.constData());
    if (!m_db || sqlite3_get_autocommit(m_db)) {
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                            QStringLiteral("Rows are added in bulk only inside a transaction."));
    }

    QStringList names;
    for (const QString &c : columns)
        names << quoted(c);
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted(table), names.join(QStringLiteral(", ")),
                                    QStringList(columns.size(), QStringLiteral("?")).join(u','))
                               .toUtf8();
    check(sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_statement,
                             nullptr));
}

BulkInsert::~BulkInsert()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
}

void BulkInsert::setText(int column, QByteArrayView utf8)
{
    if (m_server) {
        m_values[column] = QString::fromUtf8(utf8.isNull() ? "" : utf8.data(), utf8.size());
        return;
    }
    // A null pointer would bind null; an empty field is empty text.
    check(sqlite3_bind_text64(m_statement, column + 1, utf8.isNull() ? "" : utf8.data(),
                              sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8));
}

void BulkInsert::setInteger(int column, qint64 value)
{
    if (m_server) {
        m_values[column] = value;
        return;
    }
    check(sqlite3_bind_int64(m_statement, column + 1, value));
}

void BulkInsert::setNull(int column)
{
    if (m_server) {
        m_values[column] = QVariant();
        return;
    }
    check(sqlite3_bind_null(m_statement, column + 1));
}

void BulkInsert::add(qsizetype tag)
{
    m_refusedTag = tag;
    if (m_server) {
        m_batchTags.append(tag);
        for (int i = 0; i < m_columns; ++i) {
            m_batch.append(m_values.at(i));
            m_values[i] = QVariant();
        }
        if (++m_batchRows == ServerBatch)
            sendBatch();
        return;
    }
    const int result = sqlite3_step(m_statement);
    if (result != SQLITE_DONE) {
        const QSqlError error(QString(), QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                              QString::number(sqlite3_extended_errcode(m_db)));
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        Database::fail(m_source, error);
    }
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void BulkInsert::finish()
{
    if (m_server)
        sendBatch();
}

QString BulkInsert::serverInsert(int rows) const
{
    const QString row =
        QLatin1Char('(') + QStringList(m_columns, QStringLiteral("?")).join(u',') + QLatin1Char(')');
    return m_insertHead + QStringList(rows, row).join(u',');
}

void BulkInsert::sendBatch()
{
    if (m_batchRows == 0)
        return;
    const int rows = m_batchRows;
    const QVariantList values = std::exchange(m_batch, {});
    const QList<qsizetype> tags = std::exchange(m_batchTags, {});
    m_batchRows = 0;
    std::optional<QSqlQuery> last;
    if (rows != ServerBatch)
        last.emplace(Database::prepare(m_serverDb, serverInsert(rows), m_source));
    QSqlQuery &query = last ? *last : *m_server;
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    // A refused batch is taken back to the savepoint and its rows sent one
    // by one, so that the refusal names its own row, as on SQLite.
    const auto run = [&](const QString &sql) {
        QSqlQuery step(m_serverDb);
        if (!step.exec(sql))
            Database::fail(m_source, step.lastError());
    };
    run(QStringLiteral("SAVEPOINT bulk_insert"));
    try {
        Database::run(query, m_source);
    } catch (const QuorvaneError &) {
        run(QStringLiteral("ROLLBACK TO SAVEPOINT bulk_insert"));
        QSqlQuery one = Database::prepare(m_serverDb, serverInsert(1), m_source);
        for (int r = 0; r < rows; ++r) {
            m_refusedTag = tags.at(r);
            for (int c = 0; c < m_columns; ++c)
                one.bindValue(c, values.at(qsizetype(r) * m_columns + c));
            Database::run(one, m_source);
        }
        throw;
    }
    run(QStringLiteral("RELEASE SAVEPOINT bulk_insert"));
}

void BulkInsert::check(int result) const
{
    if (result == SQLITE_OK)
        return;
    Database::fail(m_source, QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(m_db)),
                                       QSqlError::StatementError, QString::number(result)));
}
