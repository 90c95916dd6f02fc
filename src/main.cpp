#include "ScreenCatalog.h"
#include "Version.h"

#include "core/app/Startup.h"
#include "core/common/Allocator.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Backups.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/OfficeUpgrade.h"
#include "ui/app/ScreenRegistry.h"

#include <QApplication>

#include <memory>

#include <sys/stat.h>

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
    MessageService::setDefaultTitle(Session::programTitle(version.major, version.minor, version.revision));

    ScreenRegistry screens;
    registerScreens(screens);

    // A start-up failure is shown with its description alone and ends the
    // program; nothing of a half-built session is kept.
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
    try {
        if (!OfficeUpgrade::offerJetConversion(QCoreApplication::applicationDirPath()))
            return 1;
        session = Startup::start(QCoreApplication::applicationDirPath(), version);
        window = std::make_unique<MainWindow>(*session, screens);
        window->load(OfficeUpgrade::chain(*session));
    } catch (const QuorvaneError &error) {
        window.reset();
        messages().error(error.description());
        return 1;
    }

    for (const QString &warning : session->warnings())
        messages().warning(warning);
    // Once a day the office's book is copied aside; silent unless it fails.
    try {
        Backups::takeDaily(session->pathOf(Database::DataFile), QDate::currentDate());
    } catch (const QuorvaneError &error) {
        messages().error(QStringLiteral("Today's backup of the database could not be taken.\r\n") +
                         error.description());
    }

    window->showAsLastTime();
    const int status = QApplication::exec();
    window.reset();
    return status;
}
