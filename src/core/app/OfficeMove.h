#pragma once

#include "core/data/Server.h"
#include "core/data/TableCopy.h"

#include <QList>
#include <QString>

// Moves an office's data between its Data.mdb and a PostgreSQL server that
// several desks share, and back.
namespace OfficeMove {

struct Result
{
    QList<TableCopy::TableFigures> tables; // as found on the target after the copy
    QString keptFile;                      // move back: where the former Data.mdb was put
};

// Copies every table of the office in `dir` into the empty database at
// `address`, as one transaction, proves the copy by row counts and sums per
// table, then names the server in Config.ini. The office's files stay as
// they are. Throws QuorvaneError (nothing written on the server, Config.ini
// unchanged) when the office is on a server already, the database holds
// tables, or the copy fails.
Result toServer(const QString &dir, const Server::Address &address);

// Copies the data of the server named in the office's Config.ini into a new
// Data.mdb, proves the copy the same way, keeps the former Data.mdb in the
// Backup folder, and sets Config.ini back to the file (Engine=SQLite). Throws
// QuorvaneError, the office still on its server, when anything fails.
Result toFile(const QString &dir);

} // namespace OfficeMove
