/*
 * Lays down a new office in a temporary folder, puts its data on a server database in a server
 * run, and starts a session on it. Destruction closes the session before the server database is
 * dropped. `exec` and `scalar` go through `run`, which stops the whole program on any SQL error.
 * `refuse` writes its trigger in PostgreSQL form when the office has a server, and in SQLite form
 * otherwise.
 */
#include "support/TestOffice.h"

#include "core/app/OfficeMove.h"
#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

TestOffice::TestOffice(Formats formats)
    : m_dirPath(m_dir.path())
{
    OfficeSetup::init(m_dirPath);
    // The server settings are written into the folder before the session starts on it.
    if (TestServer::active())
        m_server = TestServer::moveNewOffice(m_dirPath);
    m_session = Startup::start(m_dirPath, {4, 0, 0});
    // The format details are deleted first, then the formats themselves.
    if (formats == Formats::None) {
        exec(QStringLiteral("DELETE FROM tbl_FormatDetail"));
        exec(QStringLiteral("DELETE FROM tbl_Format"));
    }
}

TestOffice::~TestOffice()
{
    // The session goes first, so its connection is closed before its database is dropped.
    m_session.reset();
    if (m_server)
        TestServer::drop(*m_server);
}

QString TestOffice::path(const QString &fileName) const
{
    return m_session->pathOf(fileName);
}

namespace {

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    // A server prepares only statements that read or change rows; setup
    // that changes the schema runs as it stands.
    if (values.isEmpty()) {
        // Runs without prepare, so statements that change the schema run as they are written.
        if (!query.exec(sql))
            qFatal("exec failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return query;
    }
    if (!query.prepare(sql))
        qFatal("prepare failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        qFatal("exec failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query;
}

} // namespace

void TestOffice::exec(const QString &sql, const QVariantList &values) const
{
    run(db(), sql, values);
}

QVariant TestOffice::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query = run(db(), sql, values);
    // A query that returns no row gives an invalid QVariant.
    return query.next() ? query.value(0) : QVariant();
}

void TestOffice::refuse(const QString &name, const QString &event, const QString &condition,
                        const QString &message) const
{
    if (m_server) {
        // PostgreSQL needs a trigger function, and it takes the trigger's name. Example: ("no_x",
        // "BEFORE INSERT ON tbl_Record", "NEW.id = 1", "no") gives the function no_x(), then
        // "CREATE TRIGGER no_x BEFORE INSERT ON tbl_Record FOR EACH ROW WHEN (NEW.id = 1) EXECUTE
        // FUNCTION no_x()".
        exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$BEGIN RAISE EXCEPTION '%2'; END$$ "
                            "LANGUAGE plpgsql")
                 .arg(name, message));
        exec(QStringLiteral("CREATE TRIGGER %1 %2 FOR EACH ROW %3 EXECUTE FUNCTION %1()")
                 .arg(name, event, condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condition)));
        return;
    }
    // SQLite form of the same example: "CREATE TRIGGER no_x BEFORE INSERT ON tbl_Record WHEN
    // NEW.id = 1 BEGIN SELECT RAISE(ABORT, 'no'); END".
    exec(QStringLiteral("CREATE TRIGGER %1 %2 %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
             .arg(name, event, condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition, message));
}

void TestOffice::dropRefusal(const QString &name, const QString &table) const
{
    // PostgreSQL's DROP TRIGGER names the table, while SQLite's takes the name alone.
    exec(m_server ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table) : QStringLiteral("DROP TRIGGER %1").arg(name));
}
