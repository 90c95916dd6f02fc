/*
 * Finds the test server through QUORVANE_TEST_SERVER and runs administrative SQL on its `postgres`
 * database to create and drop the offices' databases. The first `moveNewOffice` of a process moves
 * one new office onto the server. Every later office is a copy of that one, made with CREATE
 * DATABASE ... TEMPLATE. Names join the process id and a counter, so test programs running side by
 * side never choose the same database.
 */
#include "support/TestServer.h"

#include "core/app/OfficeMove.h"
#include "core/app/OfficeSetup.h"
#include "core/app/ServerSettings.h"
#include "core/data/Database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace TestServer {

namespace {

// CTest's SKIP_RETURN_CODE for the server variants.
constexpr int kSkipped = 77;
const QString kUser = QStringLiteral("quorvane");

void runAsAdmin(const QString &sql)
{
    const QString name = QStringLiteral("test-server.admin");
    {
        // Connects through the socket folder, on port 5432, to the `postgres` database as `kUser`.
        Server::Address admin{*socketFolder(), 5432, QStringLiteral("postgres"), kUser, {}};
        QSqlDatabase db = Server::open(admin, name);
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
    // The block ends first, so the query and the handle are gone before the connection is closed
    // by name.
    Database::close(name);
}

} // namespace

std::optional<QString> socketFolder()
{
    const QString folder = qEnvironmentVariable("QUORVANE_TEST_SERVER");
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

bool active()
{
    const std::optional<QString> folder = socketFolder();
    if (!folder)
        return false;
    // When the variable is set but names no folder, the process prints the reason and ends with
    // `_Exit(77)`, skipping destructors and atexit handlers. CTest then counts the test as
    // skipped.
    if (!QFileInfo(*folder).isDir()) {
        std::fprintf(stderr, "SKIP: no PostgreSQL server for the tests at %s: PostgreSQL's server programs "
                             "(initdb, pg_ctl) are not installed; scripts/install-deps.sh installs them.\n",
                     qPrintable(*folder));
        std::fflush(stderr);
        std::_Exit(kSkipped);
    }
    return true;
}

Server::Address createDatabase()
{
    static std::atomic<int> next{0};
    // Example: the second call in process 4870 gives office_4870_1.
    const QString name = QStringLiteral("office_%1_%2").arg(QCoreApplication::applicationPid()).arg(next++);
    // Built from template0 with UTF8 encoding and C collation and character type.
    runAsAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                   .arg(name));
    return {*socketFolder(), 5432, name, kUser, {}};
}

Server::Address moveNewOffice(const QString &dir)
{
    static std::optional<Server::Address> model;
    // Only the first call builds the model. Its temporary folder goes at the end of the block, but
    // the model database stays for the rest of the run.
    if (!model) {
        QTemporaryDir first;
        OfficeSetup::init(first.path());
        model = createDatabase();
        OfficeMove::toServer(first.path(), *model);
    }
    static std::atomic<int> next{0};
    const QString name =
        QStringLiteral("office_%1_copy_%2").arg(QCoreApplication::applicationPid()).arg(next++);
    runAsAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, model->database));
    const Server::Address address{*socketFolder(), 5432, name, kUser, {}};
    // Writes the copy's address into the office folder, where the session looks for its data.
    ServerSettings::write(dir, address);
    return address;
}

void drop(const Server::Address &address)
{
    // IF EXISTS lets the drop pass when the database is already gone, and FORCE ends any
    // connections still open on it.
    runAsAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(address.database));
}

} // namespace TestServer
