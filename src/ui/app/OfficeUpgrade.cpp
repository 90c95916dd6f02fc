/*
 * Brings an older office forward in two stages. Before the databases open, offerJetConversion
 * first finishes an interrupted conversion. It then offers to convert the Access files that are
 * left. Later, chain builds the callable that MainWindow::load runs: it refreshes the shipped
 * reports and then runs the upgrade chain on the session's main database. The chain's notices go
 * to message boxes, and each batch of steps runs through the window's runUpgradeStep.
 */
#include "ui/app/OfficeUpgrade.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/formats/FieldRow.h"
#include "core/migration/JetMigration.h"
#include "core/migration/UpgradeChain.h"
#include "core/report/ShippedReports.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>

namespace OfficeUpgrade {

bool offerJetConversion(const QString &programDir)
{
    // A conversion cut short between its renames is finished (or undone)
    // first, so the office's Data.mdb is back in its place.
    try {
        const QStringList mended = JetMigration::recoverInterrupted(programDir);
        // Every recovered file's message is joined into a single information box.
        if (!mended.isEmpty())
            messages().information(mended.join(QLatin1Char('\n')));
    } catch (const QuorvaneError &error) {
        messages().error(error.description());
        // A failed recovery ends the start before any file is offered.
        return false;
    }
    const QStringList files = JetMigration::jetFilesIn(programDir);
    if (files.isEmpty())
        return true;
    QStringList shown;
    for (const QString &path : files)
        shown << QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
    const QString question =
        (files.size() == 1
             ? QStringLiteral("The file %1 is a Microsoft Access (Jet) database, which this program "
                              "cannot open as it is.")
             : QStringLiteral("The files %1 are Microsoft Access (Jet) databases, which this program "
                              "cannot open as they are."))
            .arg(shown.join(QStringLiteral(", "))) +
        QStringLiteral("\n\nConvert it now?");
    // Declining is not a failure: true lets the start go on.
    if (!messages().ask(question))
        return true;

    // The wait cursor covers every conversion and is restored before any error box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Files are converted in order, and the first failure ends the loop without trying the
        // rest.
        for (const QString &path : files)
            JetMigration::migrate(path);
    } catch (const QuorvaneError &error) {
        QApplication::restoreOverrideCursor();
        messages().error(error.description());
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

std::function<void(MainWindow &)> chain(Session &session)
{
    // The session is captured by reference, so it must outlive the returned function.
    return [&session](MainWindow &window) {
        const QColor text = window.palette().color(QPalette::ButtonText);
        UpgradeChain::Options options;
        options.programDir = session.programDir();
        // The colour is read from the window's palette when the chain runs, not when it is built.
        options.textColour = FieldRow::colourOf(text.red(), text.green(), text.blue());
        options.report = [](const UpgradeNotice &notice) {
            // Information notices show as information; every other kind shows as an error.
            if (notice.kind == UpgradeNotice::Kind::Information)
                messages().information(notice.text);
            else
                messages().error(notice.text);
        };
        // Hands each batch to runUpgradeStep, which disables the window and shows the upgrade
        // window.
        options.around = [&window](const std::function<void()> &steps) { window.runUpgradeStep(steps); };
        // Report files the office never edited follow the program's own.
        ShippedReports::refreshAll(session.programDir());
        QSqlDatabase db = session.mainDb();
        // Runs after the report refresh; a failing step throws out through load().
        UpgradeChain::run(db, options);
    };
}

} // namespace OfficeUpgrade
