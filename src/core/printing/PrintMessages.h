#pragma once

#include "core/common/QuorvaneError.h"

#include <QString>

// The texts the print screen shows for the failures of a run.
namespace PrintMessages {

inline const QString NoClientSelected = QStringLiteral("No Client Selected");
inline const QString PleaseWait = QStringLiteral("Printing Please Wait  . . . . . . . . . . . ");
inline const QString NothingToPrint =
    QStringLiteral("None of the chosen clients is in the client records any more; nothing was printed.");

inline const QString OffPaperQuestion = QStringLiteral("Print Anyway ?");

// Asked before a run when `count` ticked rows have no quantity.
QString withoutQuantity(int count);

// The off-paper question: which fields the paper cannot hold, then
// "Print Anyway ?".
QString offPaper(const QStringList &captions);

// How a failure of a run is told: its text, whether it is a plain box
// without an icon (a paper the printer refuses) rather than an error, and
// the step that failed, for the box's details, when it names one.
struct Notice
{
    QString text;
    bool plain = false;
    QString step;
};
// One sorting for every run of the print screen (forms, preview,
// measurement sheet): a missing layout or nothing to print as they are, a
// refused paper as "Printer Does Not Support ..." for `paperName`, a missing
// printer under "cmdbtn_click", anything else as a mismatch.
Notice forFailure(const QuorvaneError &error, const QString &paperName);

// Where "&Save File" wrote the details of `count` clients.
QString detailsWritten(int count, const QString &path);

// Which format printed, when an older office has several marked current.
QString severalCurrent(const QString &formatName);

// "Printer Does Not Support " + the paper's name (A3 when none is chosen)
// + " Paper Size".
QString paperNotSupported(const QString &paperName);

// "File MisMatch....", the description and the number, on three lines.
QString mismatch(const QuorvaneError &error);

} // namespace PrintMessages
