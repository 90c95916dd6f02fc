#include "core/data/CopyIn.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>

#include <algorithm>
#include <limits>

namespace {

[[noreturn]] void refuse(const QString &source, const QString &why)
{
    throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                        QStringLiteral("Rows cannot be added in bulk: %1").arg(why));
}

// The server's words, as Qt's driver would have given them: the primary
// message and the SQLSTATE as the native code.
[[noreturn]] void fail(const QString &source, PGconn *conn, PGresult *result)
{
    QString message;
    QString state;
    if (result) {
        message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        state = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        PQclear(result);
    }
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    Database::fail(source, QSqlError(QString(), message, QSqlError::StatementError, state));
}

// Reads every result the last statement left, so that the connection is
// idle for Qt's driver again whatever happened; returns the first failure
// (to be cleared by the caller), or null.
PGresult *firstFailure(PGconn *conn)
{
    PGresult *failure = nullptr;
    while (PGresult *result = PQgetResult(conn)) {
        const ExecStatusType status = PQresultStatus(result);
        // Still in a COPY means a connection that failed in the middle of
        // it: libpq would answer so for ever.
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
            if (failure)
                PQclear(result);
            else
                failure = result;
            break;
        }
        if (!failure && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            failure = result;
            continue;
        }
        PQclear(result);
    }
    return failure;
}

} // namespace

CopyIn::CopyIn(const QSqlDatabase &db, const QString &source)
    : m_source(source)
{
    const QVariant handle = db.isOpen() ? db.driver()->handle() : QVariant();
    // The driver declares the type by libpq's typedef; the name Qt keeps is
    // the compiler's, of the struct (Qt 6.4), or the declared one.
    const char *const type = handle.typeName();
    if (qstrcmp(type, "pg_conn*") != 0 && qstrcmp(type, "PGconn*") != 0)
        refuse(source, QStringLiteral("the connection is not one to a PostgreSQL server."));
    m_conn = *static_cast<pg_conn *const *>(handle.constData());
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
        refuse(source, QStringLiteral("the connection to the server is lost."));
    switch (PQtransactionStatus(m_conn)) {
    case PQTRANS_INTRANS: break;
    case PQTRANS_IDLE: refuse(source, QStringLiteral("they are added only inside a transaction."));
    case PQTRANS_INERROR: refuse(source, QStringLiteral("the transaction has already failed."));
    default: refuse(source, QStringLiteral("the connection is still busy with another statement."));
    }
    // The rows are UTF-8; the server would take them for any other
    // encoding the connection were set to.
    if (qstrcmp(pg_encoding_to_char(PQclientEncoding(m_conn)), "UTF8") != 0)
        refuse(source, QStringLiteral("the connection's text is not UTF-8."));
}

void CopyIn::command(const char *sql) const
{
    PGresult *result = PQexec(m_conn, sql);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        fail(m_source, m_conn, result);
    PQclear(result);
}

void CopyIn::copy(const QByteArray &copy, QByteArrayView rows) const
{
    PGresult *start = PQexec(m_conn, copy.constData());
    if (PQresultStatus(start) != PGRES_COPY_IN) {
        // PQexec has read every result already.
        fail(m_source, m_conn, start);
    }
    PQclear(start);
    // libpq takes at most INT_MAX bytes a call.
    constexpr qsizetype kMostAtOnce = std::numeric_limits<int>::max() / 2;
    bool sent = true;
    for (qsizetype from = 0; sent && from < rows.size(); from += kMostAtOnce) {
        const QByteArrayView part = rows.sliced(from, std::min(kMostAtOnce, rows.size() - from));
        sent = PQputCopyData(m_conn, part.data(), int(part.size())) == 1;
    }
    // Ended either way, so that the connection leaves the COPY; a failed
    // send ends it as refused.
    const bool ended = PQputCopyEnd(m_conn, sent ? nullptr : "the rows could not be sent") == 1;
    if (PGresult *failure = firstFailure(m_conn))
        fail(m_source, m_conn, failure);
    if (!sent || !ended)
        fail(m_source, m_conn, nullptr);
}
