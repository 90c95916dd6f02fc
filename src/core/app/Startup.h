#pragma once

#include "core/app/Session.h"

#include <QString>

#include <memory>

// Builds the session from the program folder: title, firm lines, the three
// connections, the settings files with their defaults and the print mode.
// Any failure throws QuorvaneError; nothing of a half-built session is kept.
namespace Startup {

struct Version
{
    int major;
    int minor;
    int revision;
};

// `access` ReadOnly opens the databases for reading only (the command line's
// print) and skips the checks that only matter to a program that writes.
std::unique_ptr<Session> start(const QString &programDir, Version version,
                               Database::Access access = Database::Access::ReadWrite);

// The warning for an office whose Data.mdb other users of the computer can
// read, with the commands that make it private; empty when it is private.
QString privacyWarning(const QString &programDir);

// The library file named by Config.ini's Location: a relative name lies in
// the program folder, an absolute one is taken as it stands. A Windows path
// (which older offices carry) or a file that is not there gives Import.mdb
// beside the program instead, with `warning` saying so.
struct Library
{
    QString path;
    QString warning;
    bool outsideOffice = false; // only read, unless exported to
};
Library library(const QString &programDir, const QString &location);
QString libraryPath(const QString &programDir, const QString &location);

// SQLite's quick check of the main database at `path`, as at start: a
// damaged file is named, with the copy to restore, before anything is
// written into it. Throws QuorvaneError when the check finds damage.
void quickCheck(const QSqlDatabase &db, const QString &path);

// A settings text as a 16-bit whole number, a fraction rounded to the nearest
// (halves to even). Throws a type mismatch for text that is not a number and
// an overflow outside -32768..32767; `what` names the value in the message.
qint16 toInt16(const QString &text, const QString &what);

} // namespace Startup
