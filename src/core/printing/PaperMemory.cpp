/*
 * Reads and writes the remembered paper names in the Paper section of Printing.ini in the program
 * folder, both per format and as the last choice. It also extracts that section's raw lines from
 * the file's text so they can be carried over.
 */
#include "core/printing/PaperMemory.h"

#include "core/app/Settings.h"
#include "core/app/SettingsFiles.h"
#include "core/common/QuorvaneError.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString iniPath(const QString &programDir)
{
    return QDir(programDir).filePath(SettingsFiles::PrintingIni);
}

} // namespace

namespace PaperMemory {

QString keyOf(const QString &format)
{
    // toPercentEncoding leaves letters, digits and "-._~" as they are, so the format "A/B" gives
    // the key "Format A%2FB".
    return QStringLiteral("Format ") + QString::fromLatin1(QUrl::toPercentEncoding(format));
}

QString recall(const QString &programDir, const QString &format)
{
    const QString path = iniPath(programDir);
    if (!QFileInfo::exists(path))
        return {};
    const Settings file(path);
    if (!format.isEmpty()) {
        if (QString paper = file.readValue(Section, keyOf(format)).trimmed(); !paper.isEmpty())
            return paper;
    }
    return file.readValue(Section, LastKey).trimmed();
}

bool remember(const QString &programDir, const QString &format, const QString &paper)
{
    const QString path = iniPath(programDir);
    if (!QFileInfo::exists(path))
        return false;
    const Settings file(path);
    // Evaluation stops early: an empty format skips its own key, and a failed per-format write
    // leaves Last unwritten before the throw.
    const bool written =
        (format.isEmpty() || file.writeValue(Section, keyOf(format), paper)) && file.writeValue(Section, LastKey, paper);
    if (!written)
        throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("Paper"),
                            QStringLiteral("The settings file \"%1\" cannot be written.")
                                .arg(QDir::toNativeSeparators(path)));
    return true;
}

QByteArray sectionOf(const QByteArray &ini)
{
    QByteArray out;
    bool inside = false;
    qsizetype from = 0;
    while (from < ini.size()) {
        qsizetype end = ini.indexOf('\n', from);
        end = end < 0 ? ini.size() : end + 1;
        const QByteArray line = ini.mid(from, end - from);
        const QByteArray bare = line.trimmed();
        // Each header line decides whether the lines after it belong, by a case-insensitive match
        // on "[Paper]". Lines before any header are never taken, and a second Paper section is
        // gathered as well.
        if (bare.startsWith('['))
            inside = bare.toLower() == "[" + Section.toLatin1().toLower() + "]";
        if (inside)
            out += line.endsWith('\n') ? line : line + "\r\n";
        from = end;
    }
    return out;
}

} // namespace PaperMemory
