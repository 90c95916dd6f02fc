/*
 * Loads and saves the remark line. Both functions open the settings file through openRemark, which
 * passes the same file, section, key and default remark every time.
 */
#include "core/printing/RemarkFile.h"

#include "core/app/SettingsFiles.h"
#include "core/common/QuorvaneError.h"

#include <QDir>

namespace {

Settings openRemark(const QString &programDir, bool *created = nullptr)
{
    return SettingsFiles::open(programDir, SettingsFiles::RemarkIni, SettingsFiles::Version200Section,
                               SettingsFiles::RemarkKey, SettingsFiles::DefaultRemark, created);
}

} // namespace

namespace RemarkFile {

QString load(const QString &programDir)
{
    bool created = false;
    const Settings file = openRemark(programDir, &created);
    // If openRemark had to create the file, the result is an empty string rather than the stored
    // default, so the screen starts empty.
    return created ? QString() : file.readValue(SettingsFiles::Version200Section, SettingsFiles::RemarkKey);
}

void save(const QString &programDir, const QString &text)
{
    const Settings file = openRemark(programDir);
    // A failed write becomes a QuorvaneError that names the file with the platform's separators.
    if (!file.writeValue(SettingsFiles::Version200Section, SettingsFiles::RemarkKey, text))
        throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("Remark"),
                            QStringLiteral("The settings file \"%1\" cannot be written.")
                                .arg(QDir::toNativeSeparators(file.iniFile())));
}

} // namespace RemarkFile
