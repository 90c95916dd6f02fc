#pragma once

#include <QByteArray>
#include <QString>

// The office's files hold clients' PAN, bank and address data: what the
// program creates is kept private to the user, and whole files are written
// through a temporary file and a rename, so a kill never leaves half a file.
namespace OfficeFiles {

// Owner may read and write (0600); for a folder, also enter (0700).
void makePrivate(const QString &path);

// True when users other than the owner may read the file.
bool readableByOthers(const QString &path);

// Writes `bytes` as the whole new content of `path`, atomically, private to
// the user. Fails when the file exists and `overwrite` is false. Returns an
// error text, empty on success.
QString writeWhole(const QString &path, const QByteArray &bytes, bool overwrite);

} // namespace OfficeFiles
