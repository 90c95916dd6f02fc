/*
 * Keeps one office's start-up state and opens its named database connections, closing them all
 * when the session is destroyed. Each session takes a process-wide number, so its connection names
 * cannot clash with another session's. The open methods record every name they open in m_opened,
 * and the destructor closes each recorded name.
 */
#include "core/app/Session.h"

#include "core/data/Database.h"

#include <QDir>

#include <atomic>

namespace {
// Starts at 1 and is taken atomically, so sessions made on different threads never share a number.
std::atomic<int> g_nextSessionId{1};
} // namespace

Session::Session(QString programDir)
    : m_programDir(std::move(programDir))
    , m_id(g_nextSessionId++)
{}

Session::~Session()
{
    for (const QString &name : std::as_const(m_opened))
        Database::close(name);
}

QString Session::programTitle(int major, int minor, int revision)
{
    // No separator goes between minor and revision: (4, 0, 2) gives "Quorvane 4.02".
    return QStringLiteral("Quorvane %1.%2%3").arg(major).arg(minor).arg(revision);
}

QString Session::pathOf(const QString &fileName) const
{
    return QDir(m_programDir).filePath(fileName);
}

void Session::setFirm(const QString &name, const QString &secondLine)
{
    m_firmName = name;
    m_firmSecondLine = secondLine;
}

// Several sessions may live in one process (tests do this), so each names its
// connections apart.
QString Session::connectionName(const char *role) const
{
    // For example, session 3's library connection is named "session3.library".
    return QStringLiteral("session%1.%2").arg(m_id).arg(QLatin1String(role));
}

QSqlDatabase Session::mainDb() const
{
    // With false the connection is looked up but not opened. A role never opened gives an invalid
    // QSqlDatabase.
    return QSqlDatabase::database(connectionName("main"), false);
}

QSqlDatabase Session::libraryDb() const
{
    return QSqlDatabase::database(connectionName("library"), false);
}

QSqlDatabase Session::secondLibraryDb() const
{
    return QSqlDatabase::database(connectionName("library2"), false);
}

void Session::openAs(const char *role, const QString &path, Database::Access access)
{
    Database::open(path, connectionName(role), access);
    // The name is recorded only after Database::open returns, so the destructor closes only
    // connections that were opened.
    m_opened << connectionName(role);
}

void Session::openMain(const QString &path)
{
    openAs("main", path, m_access);
}

void Session::openMain(const Server::Address &address)
{
    QSqlDatabase db = Server::open(address, connectionName("main"), m_access);
    m_opened << connectionName("main");
    Database::setOfficeFolder(db, m_programDir);
    // This is done only on a writable connection; a read-only session leaves the server's rows as
    // they are.
    if (m_access == Database::Access::ReadWrite)
        Server::keepWorkingRowsApart(db);
}

void Session::openLibrary(const QString &path)
{
    openAs("library", path, m_access);
}

void Session::openLibrary(const QString &path, Database::Access access)
{
    // A read-only session stays read-only whatever access the caller asks for; otherwise the
    // caller's access is used.
    openAs("library", path, m_access == Database::Access::ReadOnly ? m_access : access);
}

void Session::openSecondLibrary(const QString &path)
{
    openAs("library2", path, m_access);
}
