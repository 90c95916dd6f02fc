#include "ScreenCatalog.h"
#include "Version.h"

#include "core/app/DailyBackup.h"
#include "core/app/OfficeLocation.h"
#include "core/app/OfficeLock.h"
#include "core/app/OfficeSetup.h"
#include "core/app/ServerSettings.h"
#include "core/app/Startup.h"
#include "core/common/Allocator.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Backups.h"
#include "core/data/Database.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/OfficeUpgrade.h"
#include "ui/app/ScreenRegistry.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace {

// A folder with no office yet is set up as `quorvane-cli init` would, once
// the user agrees. False when the user would rather not; a setup that fails
// throws.
bool setUpIfNew(const QString &office)
{
    if (OfficeLocation::holdsOffice(office))
        return true;
    const QString shown = QDir::toNativeSeparators(office);
    if (!messages().ask(QStringLiteral("There is no office in %1 yet. Set up a new office there?\r\n"
                                       "It will hold the office's clients, formats and settings.")
                            .arg(shown)))
        return false;
    const OfficeSetup::Result result = OfficeSetup::init(office);
    if (result.ready())
        return true;
    QStringList unfit;
    for (const OfficeSetup::Unfit &file : result.unfit)
        unfit << file.name + QStringLiteral(": ") + file.why;
    throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("Office setup"),
                        QStringLiteral("The office in %1 could not be set up.\r\n%2")
                            .arg(shown, unfit.join(QStringLiteral("\r\n"))));
}

} // namespace

int main(int argc, char *argv[])
{
    // The office's files hold clients' PAN, bank and address details: what
    // the program creates is for its user alone.
    ::umask(S_IRWXG | S_IRWXO);
    Allocator::keepLargeBlocks();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(quorvane::version::major)
                                            .arg(quorvane::version::minor)
                                            .arg(quorvane::version::revision));

    const Startup::Version version{quorvane::version::major, quorvane::version::minor,
                                   quorvane::version::revision};
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/quorvane.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    MessageService::setDefaultTitle(Session::programTitle(version.major, version.minor, version.revision));

    ScreenRegistry screens;
    registerScreens(screens);

    // A start-up failure is shown with its description alone and ends the
    // program; nothing of a half-built session is kept.
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
    const QString office =
        OfficeLocation::choose(QCoreApplication::applicationDirPath(), QCoreApplication::arguments().mid(1),
                               OfficeLocation::remembered(), QDir::homePath());
    std::unique_ptr<OfficeLock> lock;
    try {
        if (!setUpIfNew(office))
            return 0;
        // Before anything is read, upgraded or converted: a second window
        // must not work on the office beside the first.
        lock = std::make_unique<OfficeLock>(office);
        if (!lock->acquire()) {
            std::fprintf(stderr, "%s\n", qPrintable(lock->refusal()));
            std::fflush(stderr);
            messages().error(lock->refusal());
            return 1;
        }
        if (!OfficeUpgrade::offerJetConversion(office))
            return 1;
        session = Startup::start(office, version);
        window = std::make_unique<MainWindow>(*session, screens);
        window->load(OfficeUpgrade::chain(*session));
    } catch (const QuorvaneError &error) {
        window.reset();
        messages().error(error.description());
        return 1;
    }

    OfficeLocation::remember(office);
    for (const QString &warning : session->warnings())
        messages().warning(warning);
    // Once a day the office's book is copied aside, while the window shows
    // (a server's database is dumped by pg_dump); silent unless it fails.
    const auto tell = [](const QString &failure) {
        if (!failure.isEmpty())
            messages().error(QStringLiteral("Today's backup of the database could not be taken.\r\n") + failure);
    };
    std::unique_ptr<DailyBackup> backup;
    if (const auto server = ServerSettings::read(office)) {
        try {
            Backups::dumpServer(session->mainDb(), office, QDate::currentDate(), false, server->sslmode);
        } catch (const QuorvaneError &error) {
            tell(error.description());
        }
    } else {
        backup = std::make_unique<DailyBackup>(session->pathOf(Database::DataFile), QDate::currentDate(), &app, tell);
    }

    window->showAsLastTime();
    const int status = QApplication::exec();
    window.reset();
    return status;
}
