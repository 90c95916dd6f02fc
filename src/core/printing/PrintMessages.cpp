#include "core/printing/PrintMessages.h"

namespace PrintMessages {

QString paperNotSupported(const QString &paperName)
{
    return QStringLiteral("Printer Does Not Support %1 Paper Size")
        .arg(paperName.isEmpty() ? QStringLiteral("A3") : paperName);
}

QString severalCurrent(const QString &formatName)
{
    return QStringLiteral("More than one format is marked current. The forms were printed with \"%1\", "
                          "the first of them; choose the format on the Print Form screen to leave it "
                          "the only one.")
        .arg(formatName);
}

QString mismatch(const QuorvaneError &error)
{
    // One multi-argument call: a "%1" inside the description (an object's
    // name, say) must not be taken for a place holder of the second value.
    return QStringLiteral("File MisMatch....\r\n%1\r\n%2").arg(error.description(), QString::number(error.number()));
}

} // namespace PrintMessages
