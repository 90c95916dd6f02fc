/*
 * Keeps the firm's two heading lines in the office's Config.ini. load returns empty lines when the
 * file is missing and does not create it. save opens the file, or makes it, writes both keys, and
 * throws when a write fails.
 */
#include "core/app/FirmDetails.h"

#include "core/app/Session.h"
#include "core/app/SettingsFiles.h"
#include "core/common/QuorvaneError.h"

#include <QDir>
#include <QFileInfo>

namespace FirmDetails {

Lines load(const QString &programDir)
{
    using namespace SettingsFiles;
    const QString path = pathIn(programDir, ConfigIni);
    if (!QFileInfo::exists(path))
        return {};
    const Settings config(path);
    return {config.readValue(FirmSection, FirmNameKey), config.readValue(FirmSection, FirmSecondLineKey)};
}

void save(Session &session, const Lines &lines)
{
    using namespace SettingsFiles;
    const Settings config = open(session.programDir(), ConfigIni, FirmSection, FirmNameKey, QString());
    // The || stops at the first false, so when the name cannot be written the second line is not
    // tried.
    if (!config.writeValue(FirmSection, FirmNameKey, lines.name) ||
        !config.writeValue(FirmSection, FirmSecondLineKey, lines.secondLine))
        throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("Firm Details"),
                            QStringLiteral("The settings file \"%1\" cannot be written.")
                                .arg(QDir::toNativeSeparators(config.iniFile())));
    // The session takes the lines only after both writes succeeded.
    session.setFirm(lines.name, lines.secondLine);
}

} // namespace FirmDetails
