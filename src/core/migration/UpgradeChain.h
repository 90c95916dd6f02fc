#pragma once

#include "core/migration/UpgradeNotice.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Brings an office's main database forward to the current schema, step by
// step, as the marker files beside it decide (updateVer2.00.ini,
// updateVer3.00.ini, updateVer4.00.ini; "0" means due, anything else done).
// The screen and the command line run the same chain.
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
    QStringList backups; // the copies taken before the first step
    bool failed = false; // a step reported a failure and was rolled back
};

// Whether a run would change anything: no marker says the database is current.
bool isDue(const QString &programDir);

// Runs the due steps in order. Before the first one, Data.mdb and Import.mdb
// are copied into Backup/. Each step is one transaction: a step that fails
// leaves the databases as they were before it and its marker at "0", so the
// next start runs it again. Messages reach `report` once their step has been
// committed. A failed version 4.00 step is reported and the run ends
// normally (Result::failed); any other failure throws QuorvaneError.
Result run(QSqlDatabase &mainDb, const Options &options);

} // namespace UpgradeChain
