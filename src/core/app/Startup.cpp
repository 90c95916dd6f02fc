#include "core/app/Startup.h"

#include "core/app/ServerSettings.h"
#include "core/app/SettingsFiles.h"
#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>

namespace Startup {

namespace {

// A settings text as it can be shown: a damaged file may hold control bytes,
// which would garble the message box.
QString shownText(const QString &text)
{
    QString shown;
    for (const QChar c : text.left(40)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return text.size() > 40 ? shown + QStringLiteral("...") : shown;
}

} // namespace

qint16 toInt16(const QString &text, const QString &what)
{
    const QString source = QStringLiteral("Startup");
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        throw QuorvaneError(ErrorNumber::TypeMismatch, source,
                            QStringLiteral("Type mismatch: %1 is \"%2\", which is not a number.")
                                .arg(what, shownText(text)));
    }
    const double rounded = std::nearbyint(value);
    if (rounded < -32768.0 || rounded > 32767.0) {
        throw QuorvaneError(ErrorNumber::Overflow, source,
                            QStringLiteral("Overflow: %1 is %2, outside -32768 to 32767.").arg(what, shownText(text)));
    }
    return static_cast<qint16>(rounded);
}

Library library(const QString &programDir, const QString &location)
{
    Library chosen;
    const QString beside = QDir(programDir).absoluteFilePath(Database::LibraryFile);
    static const QRegularExpression windowsPath(QStringLiteral(R"(^[A-Za-z]:|\\)"));
    QString why;
    if (windowsPath.match(location).hasMatch())
        why = QStringLiteral("is a Windows path");
    else if (!QFileInfo::exists(QDir(programDir).absoluteFilePath(location)))
        why = QStringLiteral("was not found");
    if (why.isEmpty()) {
        chosen.path = QDir(programDir).absoluteFilePath(location);
    } else {
        chosen.path = beside;
        if (QDir::cleanPath(QDir(programDir).absoluteFilePath(location)) != beside)
            chosen.warning = QStringLiteral("The format library named in Config.ini (Location=%1) %2; %3 beside the "
                                            "program is used instead.")
                                 .arg(location, why, Database::LibraryFile);
    }
    const QString folder = QFileInfo(QFileInfo(chosen.path).absolutePath()).canonicalFilePath();
    chosen.outsideOffice = !folder.isEmpty() && folder != QFileInfo(programDir).canonicalFilePath();
    return chosen;
}

QString libraryPath(const QString &programDir, const QString &location)
{
    return library(programDir, location).path;
}

// A damaged main database is named at start, with the copy to restore,
// rather than failing later in the middle of a clerk's work.
void quickCheck(const QSqlDatabase &db, const QString &path)
{
    const QStringList found = Database::problems(db, true);
    if (!found.isEmpty())
        throw QuorvaneError(ErrorNumber::DatabaseFailure, QStringLiteral("Startup"),
                            Database::damaged(path, found.mid(0, 3).join(QStringLiteral("; "))));
}

QString privacyWarning(const QString &programDir)
{
    const QString dataPath = QDir(programDir).filePath(Database::DataFile);
    if (!QFileInfo::exists(dataPath) || !OfficeFiles::readableByOthers(dataPath))
        return {};
    return QStringLiteral("The database \"%1\" can be read by other users of this computer, and it "
                          "holds your clients' PAN, bank and address details. To keep it private, close "
                          "Quorvane and run:\nchmod 700 \"%2\"\nchmod 600 \"%2\"/*.mdb \"%2\"/*.ini")
        .arg(QDir::toNativeSeparators(dataPath), QDir::toNativeSeparators(programDir));
}

namespace {

// The main database as the office's Data.mdb.
void openMainFile(Session &session, const QString &dataPath, Database::Access access)
{
    const QString &programDir = session.programDir();
    if (access == Database::Access::ReadWrite && QFileInfo::exists(dataPath) &&
        (!QFileInfo(programDir).isWritable() || !QFileInfo(dataPath).isWritable()))
        throw QuorvaneError(ErrorNumber::DatabaseFailure, QStringLiteral("Startup"),
                            Database::readOnlyFolder(programDir));
    session.openMain(dataPath);
    // A reader checks too: printing from a damaged file would put whatever
    // it still yields onto the forms.
    quickCheck(session.mainDb(), dataPath);
    if (access == Database::Access::ReadWrite) {
        // An office made before clients were indexed by serial number gets
        // the index now. It only makes lookups faster: should it fail, the
        // office works as before.
        QSqlQuery(session.mainDb()).exec(Schema::recordIndexStatement());
        if (const QString warning = privacyWarning(programDir); !warning.isEmpty())
            session.addWarning(warning);
    }
}

} // namespace

std::unique_ptr<Session> start(const QString &programDir, Version version, Database::Access access)
{
    using namespace SettingsFiles;
    auto session = std::make_unique<Session>(programDir);
    session->setAccess(access);
    WholeFile::protectOffice(programDir);

    session->setTitle(Session::programTitle(version.major, version.minor, version.revision));

    // The firm's two lines live in Config.ini; a new office has none yet.
    if (QFileInfo::exists(session->pathOf(ConfigIni))) {
        const Settings config(session->pathOf(ConfigIni));
        session->setFirm(config.readValue(FirmSection, FirmNameKey),
                         config.readValue(FirmSection, FirmSecondLineKey));
    }

    if (const std::optional<Server::Address> server = ServerSettings::read(programDir)) {
        session->openMain(*server);
        // Every table and view read through: one missing or unreadable is
        // named now, not in the middle of a clerk's work.
        if (const QStringList found = Database::problems(session->mainDb(), true); !found.isEmpty())
            throw QuorvaneError(ErrorNumber::DatabaseFailure, QStringLiteral("Startup"),
                                QStringLiteral("The office's %1 cannot be used: %2")
                                    .arg(Server::describe(*server), found.mid(0, 3).join(QStringLiteral("; "))));
    } else {
        openMainFile(*session, session->pathOf(Database::DataFile), access);
    }

    // The default is written as the bare file name, so an office folder copied
    // or moved elsewhere keeps using its own library, not the original's.
    // A reader (print, report) leaves the settings files as they are, missing
    // ones included, and takes their defaults.
    const bool writes = access == Database::Access::ReadWrite;
    const QString defaultLocation = Database::LibraryFile;
    QString location;
    if (writes) {
        const Settings config = open(programDir, ConfigIni, ImportDatabaseSection, LocationKey, defaultLocation);
        location = config.readValue(ImportDatabaseSection, LocationKey);
        if (location.isEmpty())
            config.writeValue(ImportDatabaseSection, LocationKey, defaultLocation);
    } else if (QFileInfo::exists(session->pathOf(ConfigIni))) {
        location = Settings(session->pathOf(ConfigIni)).readValue(ImportDatabaseSection, LocationKey);
    }
    if (location.isEmpty())
        location = defaultLocation;
    const Library chosen = library(programDir, location);
    if (!chosen.warning.isEmpty())
        session->addWarning(chosen.warning);
    session->openLibrary(chosen.path, chosen.outsideOffice ? Database::Access::ReadOnly : access);
    session->openSecondLibrary(session->pathOf(Database::SecondLibraryFile));

    bool createdPrinting = !QFileInfo::exists(session->pathOf(PrintingIni));
    const Settings printing =
        writes ? open(programDir, PrintingIni, Version200Section, OptionKey, QStringLiteral("0"), &createdPrinting)
               : Settings();
    if (!createdPrinting) {
        const Settings read = writes ? printing : Settings(session->pathOf(PrintingIni));
        // The file keeps being refused, as a wrong print mode would misprint
        // every form, but the message says which file and what it may hold.
        try {
            session->setPrintMode(toInt16(read.readValue(Version200Section, OptionKey),
                                          QStringLiteral("The print option (Option in Printing.ini)")));
        } catch (const QuorvaneError &error) {
            throw QuorvaneError(
                error.number(), error.source(),
                QStringLiteral("%1\nThe file \"%2\" must hold, in its section [%3], the line Option=0 "
                               "(DOS-based printing) or Option=1 (Windows-based printing). Correct it, or "
                               "delete it to start with Option=0.")
                    .arg(error.description(), QDir::toNativeSeparators(session->pathOf(PrintingIni)),
                         Version200Section));
        }
    }

    if (writes)
        open(programDir, RemarkIni, Version200Section, RemarkKey, DefaultRemark);
    return session;
}

} // namespace Startup
