#pragma once

#include "core/data/Server.h"

#include <QString>

#include <optional>

// The private PostgreSQL server the tests run on (tests/support/pg-test-server.sh,
// started once for the whole run by CTest). A test program registered with
// `quorvane_add_server_variant` runs a second time with QUORVANE_TEST_SERVER
// naming the server's socket folder, and every TestOffice of that run keeps
// its data on a database of its own there.
namespace TestServer {

// The folder of the server's socket when this run is on the server.
std::optional<QString> socketFolder();

// Whether this run keeps its offices on the server. When it should but no
// server runs (PostgreSQL is not installed), the program ends at once with
// CTest's code for a skipped test, saying why.
bool active();

// A new empty database on the server, dropped by `drop`.
Server::Address createDatabase();

// The office in `dir`, new from OfficeSetup::init, put on a database of its
// own: a copy of the first such office of this run, moved once (as
// `move-to-server` does) and kept as the template of the others, which is
// much quicker than moving each. Dropped by `drop`.
Server::Address moveNewOffice(const QString &dir);
void drop(const Server::Address &address);

} // namespace TestServer
