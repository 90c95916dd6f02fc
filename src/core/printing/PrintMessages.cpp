/*
 * Builds the texts that the print screen shows. Most are fixed patterns filled with a count, a
 * name or a path. forFailure sorts a run's QuorvaneError by its number into a Notice.
 */
#include "core/printing/PrintMessages.h"

#include "core/printing/FieldsOffPaper.h"
#include "core/printing/PrintErrors.h"
#include "core/report/ReportErrors.h"

#include <QDir>

namespace PrintMessages {

QString paperNotSupported(const QString &paperName)
{
    // An empty paper name falls back to A3, which gives "Printer Does Not Support A3 Paper Size".
    return QStringLiteral("Printer Does Not Support %1 Paper Size")
        .arg(paperName.isEmpty() ? QStringLiteral("A3") : paperName);
}

QString withoutQuantity(int count)
{
    return QStringLiteral("%1 of the ticked clients have no quantity: their forms print without quantity, "
                          "amount and payment details. Print them anyway?")
        .arg(count);
}

QString offPaper(const QStringList &captions)
{
    return FieldsOffPaper::describe(captions) + QStringLiteral(".\r\n") + OffPaperQuestion;
}

Notice forFailure(const QuorvaneError &error, const QString &paperName)
{
    // Only the layout, nothing-to-print, refused-paper and no-printer numbers get their own
    // wording. Every other number, whether from the database or the report engine, falls to the
    // mismatch text.
    switch (error.number()) {
    case PrintErrors::LayoutMissing:
    case PrintErrors::NothingToPrint: return {error.description(), false, {}};
    case ReportErrors::PaperNotSupported: return {paperNotSupported(paperName), true, {}};
    // Of all the cases, only the missing printer names a step, which is shown in the box's
    // details.
    case ReportErrors::NoPrinter: return {error.description(), false, QStringLiteral("cmdbtn_click")};
    default: return {mismatch(error), false, {}};
    }
}

QString detailsWritten(int count, const QString &path)
{
    // The path is shown with the platform's own separators.
    return QStringLiteral("The details of %1 client(s) were written to %2").arg(count).arg(QDir::toNativeSeparators(path));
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
