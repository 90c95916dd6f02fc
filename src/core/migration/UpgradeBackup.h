#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The copy of an office's databases taken before its schema is upgraded.
namespace UpgradeBackup {

// Copies Data.mdb (through `mainDb`, its open connection) and, when it is a
// SQLite file, Import.mdb of `programDir` into `programDir`/Backup, each
// named with `when` ("Data 2026-12-15 093000.mdb"). SQLite writes each copy
// from what a connection reads, its write-ahead log included, so the copy is
// whole while other connections go on. Returns the paths written. Throws QuorvaneError, before
// anything of the office has changed, when a copy cannot be written.
QStringList write(const QString &programDir, QSqlDatabase &mainDb,
                  const QDateTime &when = QDateTime::currentDateTime());

} // namespace UpgradeBackup
