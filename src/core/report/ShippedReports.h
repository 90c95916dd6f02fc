#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The report files that come with the program (reports/*.rpt), built into
// it so that `quorvane-cli init` can lay them down in a new office.
namespace ShippedReports {

QStringList names();
// Throws QuorvaneError for a name that is not shipped.
QByteArray content(const QString &name);
// Writes the file at `path`; never replaces a file that is there. Throws
// QuorvaneError when it cannot.
void write(const QString &name, const QString &path);

} // namespace ShippedReports
