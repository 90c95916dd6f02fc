#include "core/app/OfficeLocation.h"

#include "core/data/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kLastOfficeKey = QStringLiteral("Office/Last");

QSettings userSettings()
{
    // ~/.config/Quorvane/quorvane.ini: the user's, whichever office is open.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
                     QStringLiteral("quorvane"));
}

} // namespace

namespace OfficeLocation {

bool holdsOffice(const QString &dir)
{
    const QDir folder(dir);
    // An office half way through its conversion from the older program has
    // its database under another name for a moment; it is still an office,
    // and the start-up's own checks take it from there.
    for (const QString &name : {Database::DataFile, QStringLiteral("Data.jet"),
                                Database::DataFile + QStringLiteral(".converting")}) {
        if (QFileInfo::exists(folder.filePath(name)))
            return true;
    }
    return false;
}

QString choose(const QString &programDir, const QStringList &arguments, const QString &remembered,
               const QString &homeDir)
{
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-')))
            return QDir::cleanPath(QDir(argument).absolutePath());
    }
    if (holdsOffice(programDir))
        return QDir::cleanPath(programDir);
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return QDir::cleanPath(remembered);
    return QDir::cleanPath(QDir(homeDir).filePath(DefaultFolderName));
}

QString remembered()
{
    return userSettings().value(kLastOfficeKey).toString();
}

void remember(const QString &dir)
{
    QSettings settings = userSettings();
    settings.setValue(kLastOfficeKey, QDir::cleanPath(QDir(dir).absolutePath()));
    settings.sync();
}

} // namespace OfficeLocation
