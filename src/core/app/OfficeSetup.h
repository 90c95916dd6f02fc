#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Lays down the files a new office starts with in a program folder: the three
// databases in the current schema, the upgrade marker that says the schema is
// current, and the shipped files. A file that already exists is never
// touched, so running it on a working office changes nothing, with one
// exception: a shipped report file left exactly as an earlier version
// shipped it is replaced by this version's copy.
namespace OfficeSetup {

// A file that was there but cannot serve: empty, unreadable or damaged.
struct Unfit
{
    QString name;
    QString why;
};

struct Result
{
    QStringList created; // file names written now
    QStringList kept;    // file names that were already there
    QStringList updated; // shipped reports an earlier version left unchanged, now replaced
    QList<Unfit> unfit;  // there, but not usable; left untouched

    bool ready() const { return unfit.isEmpty(); }
};

// The format a new office starts with, marked current, placing every field
// where the shipped form layout places it.
inline const QString DefaultFormatName = QStringLiteral("DEFAULT");
inline const QString FormLayoutFile = QStringLiteral("FormFormat1.rpt");

// Throws QuorvaneError when the folder or a file cannot be created. The
// upgrade marker that calls the schema current is written only beside a
// main database made now.
Result init(const QString &dir);

// Builds a new database at `path` with `build`, in a passing file that takes
// the name only when whole, private to the user. Throws QuorvaneError.
void createDatabase(const QString &path, const std::function<void(QSqlDatabase &)> &build);

} // namespace OfficeSetup
