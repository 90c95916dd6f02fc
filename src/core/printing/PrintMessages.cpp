#include "core/printing/PrintMessages.h"

namespace PrintMessages {

QString paperNotSupported(const QString &paperName)
{
    return QStringLiteral("Printer Does Not Support %1 Paper Size")
        .arg(paperName.isEmpty() ? QStringLiteral("A3") : paperName);
}

QString mismatch(const QuorvaneError &error)
{
    return QStringLiteral("File MisMatch....\r\n%1\r\n%2").arg(error.description()).arg(error.number());
}

} // namespace PrintMessages
