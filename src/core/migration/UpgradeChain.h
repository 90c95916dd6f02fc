#pragma once

#include "core/migration/UpgradeNotice.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Brings an office's main database and its format libraries forward to the
// current schema, step by step. The tables decide which steps have work left
// (UpgradeSchema); the marker files beside the program (updateVer2.00.ini,
// updateVer3.00.ini, updateVer4.00.ini) are rewritten to record it. The
// screen and the command line run the same chain.
namespace UpgradeChain {

// Runs one batch of steps; the screen wraps it in its upgrade window.
using Around = std::function<void(const std::function<void()> &)>;

struct Options
{
    QString programDir;
    // The colour (0x00BBGGRR) of the text of the field rows the steps make.
    quint32 textColour = 0;
    UpgradeReport report;
    Around around; // empty: the steps just run
};

struct Result
{
    QStringList backups; // the copies of the office as it was before the upgrade
    bool failed = false; // a step reported a failure and was rolled back
    QStringList created; // missing format libraries made (empty) beside the program
};

// Whether a run would change anything in the database behind `mainDb` or its
// format libraries.
bool isDue(QSqlDatabase &mainDb, const QString &programDir);

// Runs the steps that have work left, in order. Before the first one,
// Data.mdb and Import.mdb are copied into Backup/, once per upgrade: tries
// after a failed one keep the copies of the first. Each step is one
// transaction over the main database and the libraries, and looks at the
// tables before it acts, so a run cut short anywhere is finished by the
// next. Messages reach `report` once their step has been committed. A failed
// version 4.00 step is reported and the run ends normally (Result::failed);
// any other failure throws QuorvaneError, naming the copies. A database
// that is current is left as it is; only the markers are written.
Result run(QSqlDatabase &mainDb, const Options &options);

} // namespace UpgradeChain
