#include "core/app/SettingsFiles.h"

#include "core/common/QuorvaneError.h"

#include <QDir>
#include <QFile>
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
    if (missing) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("Settings"),
                                QStringLiteral("The settings file \"%1\" cannot be created: %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
        }
    }
    Settings settings(path);
    if (missing && !settings.WriteVal(section, key, defaultValue)) {
        throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("Settings"),
                            QStringLiteral("The settings file \"%1\" cannot be written.")
                                .arg(QDir::toNativeSeparators(path)));
    }
    if (created)
        *created = missing;
    return settings;
}

} // namespace SettingsFiles
