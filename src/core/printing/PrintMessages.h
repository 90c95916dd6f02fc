#pragma once

#include "core/common/QuorvaneError.h"

#include <QString>

// The texts the print screen shows for the failures of a run.
namespace PrintMessages {

inline const QString NoClientSelected = QStringLiteral("No Client Selected");
inline const QString PleaseWait = QStringLiteral("Printing Please Wait  . . . . . . . . . . . ");
inline const QString NothingToPrint =
    QStringLiteral("None of the chosen clients is in the client records any more; nothing was printed.");

// Which format printed, when an older office has several marked current.
QString severalCurrent(const QString &formatName);

// "Printer Does Not Support " + the paper's name (A3 when none is chosen)
// + " Paper Size".
QString paperNotSupported(const QString &paperName);

// "File MisMatch....", the description and the number, on three lines.
QString mismatch(const QuorvaneError &error);

} // namespace PrintMessages
