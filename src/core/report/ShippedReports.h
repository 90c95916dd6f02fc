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

// True when `bytes` are a copy of the file as an earlier version of the
// program shipped it: an office that never edited its copy.
bool isEarlierShippedCopy(const QString &name, const QByteArray &bytes);
// Replaces the file at `path` with this version's copy when it is an
// earlier shipped copy left as it was; an office's own edits are kept.
// True when it was replaced. Throws QuorvaneError when it cannot write.
bool refresh(const QString &name, const QString &path);
// refresh() for every shipped report in the program folder `dir`; the names
// replaced. A file that cannot be replaced stays as it is: the office's copy
// still prints.
QStringList refreshAll(const QString &dir);

} // namespace ShippedReports
