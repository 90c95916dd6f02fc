/*
 * Finds an office report file in the program's folder and refuses a missing one with a message
 * giving its full path. It also readies a fresh copy for one run: the firm's title, the
 * second-line formula, the caller's rows in place of any saved ones, and fields bound to columns.
 * documentName builds the file name a saved copy is offered under from a screen caption and the
 * filter's names.
 */
#include "core/report/OfficeReport.h"

#include "core/common/QuorvaneError.h"

#include <QDir>
#include <QFileInfo>

namespace OfficeReport {

bool exists(const QString &programDir, const QString &fileName)
{
    return QFileInfo(QDir(programDir).filePath(fileName)).isFile();
}

QString fileNotFound(const QString &programDir, const QString &fileName)
{
    // The path is made absolute and given native separators so the message shows the file where
    // the clerk would look for it.
    return FileNotFoundText + QStringLiteral("\r\n") +
           QDir::toNativeSeparators(QFileInfo(QDir(programDir).filePath(fileName)).absoluteFilePath());
}

void require(const QString &programDir, const QString &fileName)
{
    if (!exists(programDir, fileName))
        throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("Report"),
                            fileNotFound(programDir, fileName));
}

Report prepare(const QString &programDir, const QString &fileName, const QString &firmName,
               const QString &secondLine, ReportData rows)
{
    // Checked before opening, so a missing file raises FileNotFound rather than the loader's own
    // failure.
    require(programDir, fileName);
    Report report = Report::open(QDir(programDir).filePath(fileName));
    report.setTitle(firmName);
    // Between single quotes the formula yields the text whole, apostrophes
    // and all.
    report.setFormulaText(SecondLineFormula, QLatin1Char('\'') + secondLine + QLatin1Char('\''));
    // The saved rows go first, then the caller's rows are given; readRecords then binds the fields
    // against those rows and throws on a missing column.
    report.discardSavedData();
    report.setDataSource(std::move(rows));
    report.readRecords();
    return report;
}

QString documentName(const QString &caption, const QStringList &filter)
{
    // Long enough for a few names; file systems allow 255 bytes in all.
    constexpr qsizetype kLongest = 120;
    QString name = caption.trimmed();
    // Seven characters is exactly " Report"; "Issue Wise Brokerage Report" becomes "Issue Wise
    // Brokerage".
    if (name.endsWith(QStringLiteral(" Report"), Qt::CaseInsensitive))
        name.chop(7);
    QStringList names;
    // Blank names are skipped, so an empty filter adds no " - ".
    for (const QString &n : filter)
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    if (!names.isEmpty())
        name += QStringLiteral(" - ") + names.join(QStringLiteral(", "));
    for (QChar &c : name) {
        // Control characters and the characters Windows file names forbid are each replaced by
        // "-".
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    }
    // Cutting can leave a trailing space, hence the trim after it.
    if (name.size() > kLongest)
        name = name.left(kLongest).trimmed();
    return name.trimmed();
}

} // namespace OfficeReport
