#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>

struct pg_conn;

// Rows sent to a PostgreSQL server by COPY … FROM STDIN, on the libpq
// connection under a connection of Qt's PostgreSQL driver. Qt's driver
// writes every bound value into the text of the statement, which the server
// then parses again; COPY sends the rows as they are stored, and a statement
// carries any number of them.
//
// Only inside a transaction the caller holds on the same connection: the
// statements here go round Qt, which sees only their effect on the
// transaction. (Debian's driver links the system's libpq, the library linked
// here, so the handle is a connection of ours to use.)
class CopyIn
{
public:
    // Throws QuorvaneError for `source` when `db` is no open PostgreSQL
    // connection inside a transaction, idle between statements, whose text
    // goes as UTF-8.
    CopyIn(const QSqlDatabase &db, const QString &source);

    // A statement that returns no rows (SAVEPOINT …).
    void command(const char *sql) const;
    // `copy` (COPY table (columns) FROM STDIN) with `rows` in COPY's text
    // format (see CopyText). Throws QuorvaneError with the server's words
    // when any row is refused; the server then stored none of them, and the
    // transaction takes no statement but a rollback (to a savepoint).
    void copy(const QByteArray &copy, QByteArrayView rows) const;

private:
    pg_conn *m_conn = nullptr;
    QString m_source;
};
