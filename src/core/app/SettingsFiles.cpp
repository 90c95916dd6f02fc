#include "core/app/SettingsFiles.h"

#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/common/Windows1252.h"

#include <QDir>
#include <QFileInfo>

namespace SettingsFiles {

QString pathIn(const QString &programDir, const QString &fileName)
{
    return QDir(programDir).filePath(fileName);
}

Settings open(const QString &programDir, const QString &fileName, const QString &section, const QString &key,
              const QString &defaultValue, bool *created)
{
    const QString path = pathIn(programDir, fileName);
    const bool missing = !QFileInfo::exists(path);
    // The new file is written whole, through a temporary file and a rename,
    // so a start or a setup killed half-way never leaves an empty one.
    if (missing) {
        const QByteArray content = Windows1252::encode(
            QStringLiteral("[%1]\r\n%2=%3\r\n").arg(section, key, defaultValue), QStringLiteral("Settings"));
        const QString why = OfficeFiles::writeWhole(path, content, false);
        if (!why.isEmpty())
            throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("Settings"), why);
    }
    Settings settings(path);
    if (created)
        *created = missing;
    return settings;
}

} // namespace SettingsFiles
