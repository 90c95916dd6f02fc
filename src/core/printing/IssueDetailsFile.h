#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// `IssueDetails.txt` in the program's folder: one line "Details of Record"
// for each record of the chosen clients.
namespace IssueDetailsFile {

inline const QString FileName = QStringLiteral("IssueDetails.txt");
inline const QString Line = QStringLiteral("Details of Record");

// Reads the records of `srNos`; when there are any, writes the file anew
// (replacing an older one only once the new one is complete) and returns
// how many lines it holds; with none, writes nothing and returns 0. Throws
// QuorvaneError when the records cannot be read or the file written.
int write(const QSqlDatabase &db, const QString &programDir, const QList<int> &srNos);

} // namespace IssueDetailsFile
