#pragma once

#include <QString>
#include <QStringList>

// Which folder the program opens as its office. A program copied into an
// office folder (the way `run.sh` installs it) keeps that folder; a program
// installed for the whole machine opens the user's own office: the folder
// named on the command line, else the one opened last, else ~/Quorvane.
namespace OfficeLocation {

inline const QString DefaultFolderName = QStringLiteral("Quorvane");

// True when `dir` shows an office of its own: its database, or what an
// older office or an interrupted conversion leaves in its place. Looks at
// names only, never opens a file.
bool holdsOffice(const QString &dir);

// `arguments` are the program's own, without its name; the first that is
// not an option names the folder. `remembered` may be empty, or name a
// folder that has gone since: the default then serves.
QString choose(const QString &programDir, const QStringList &arguments, const QString &remembered,
               const QString &homeDir);

// The office opened last, from the user's own settings (not the office's).
QString remembered();
void remember(const QString &dir);

} // namespace OfficeLocation
