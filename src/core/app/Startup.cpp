#include "core/app/Startup.h"

#include "core/app/SettingsFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace Startup {

qint16 toInt16(const QString &text, const QString &what)
{
    const QString source = QStringLiteral("Startup");
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        throw QuorvaneError(
            ErrorNumber::TypeMismatch, source,
            QStringLiteral("Type mismatch: %1 is \"%2\", which is not a number.").arg(what, text));
    }
    const double rounded = std::nearbyint(value);
    if (rounded < -32768.0 || rounded > 32767.0) {
        throw QuorvaneError(ErrorNumber::Overflow, source,
                            QStringLiteral("Overflow: %1 is %2, outside -32768 to 32767.").arg(what, text));
    }
    return static_cast<qint16>(rounded);
}

std::unique_ptr<Session> start(const QString &programDir, Version version)
{
    using namespace SettingsFiles;
    auto session = std::make_unique<Session>(programDir);

    session->setTitle(Session::programTitle(version.major, version.minor, version.revision));

    // The firm's two lines live in Config.ini; a new office has none yet.
    if (QFileInfo::exists(session->pathOf(ConfigIni))) {
        const Settings config(session->pathOf(ConfigIni));
        session->setFirm(config.ReadVal(FirmSection, FirmNameKey),
                         config.ReadVal(FirmSection, FirmSecondLineKey));
    }

    session->openMain(session->pathOf(Database::DataFile));

    const QString defaultLocation = session->pathOf(Database::LibraryFile);
    const Settings config = open(programDir, ConfigIni, ImportDatabaseSection, LocationKey, defaultLocation);
    QString location = config.ReadVal(ImportDatabaseSection, LocationKey);
    if (location.isEmpty()) {
        config.WriteVal(ImportDatabaseSection, LocationKey, defaultLocation);
        location = defaultLocation;
    }
    session->openLibrary(location);
    session->openSecondLibrary(session->pathOf(Database::SecondLibraryFile));

    bool createdPrinting = false;
    const Settings printing =
        open(programDir, PrintingIni, Version200Section, OptionKey, QStringLiteral("0"), &createdPrinting);
    if (!createdPrinting) {
        session->setPrintMode(toInt16(printing.ReadVal(Version200Section, OptionKey),
                                      QStringLiteral("The print option (Option in Printing.ini)")));
    }

    open(programDir, RemarkIni, Version200Section, RemarkKey, DefaultRemark);
    return session;
}

} // namespace Startup
