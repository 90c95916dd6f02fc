/*
 * Implements the `upgrade` command of quorvane-cli. runUpgrade takes one folder; when the office's
 * settings name a server, upgradeServerOffice only opens that server read-only and checks its
 * schema, and changes nothing. Otherwise runUpgrade opens the folder's data file, refreshes the
 * shipped reports, runs the upgrade chain with a callback that sends error notices to the error
 * stream, and makes a missing second library. It prints what was created and backed up. The exit
 * status is 1 after a thrown error, an error notice, or a failed chain when an upgrade was due,
 * and 0 otherwise.
 */
#include "Command.h"

#include "core/app/OfficeSetup.h"
#include "core/app/ServerSettings.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/formats/FieldRow.h"
#include "core/migration/UpgradeChain.h"
#include "core/report/ShippedReports.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QUuid>

// The name, argument and summary feed the overall help in main; the whole entry is given to
// CommandLine for parsing and for this command's own help.
const CommandSyntax upgradeSyntax{
    "upgrade",
    "DIR",
    "bring the database in DIR to the current schema, as the program does at start (an office on a server: "
    "check "
    "that its schema is current)",
    "usage: quorvane-cli upgrade DIR\n",
    {},
    "quorvane-cli upgrade ~/Quorvane",
    true,
};

namespace {

// An office on a server got the current schema on the server when it moved
// there, and no later schema exists yet: nothing on the server is upgraded,
// and the Data.mdb kept from before the move is neither read nor changed
// (upgrading it would only make it look current beside the server's data).
int upgradeServerOffice(const QString &dir, const Server::Address &server, QTextStream &out, QTextStream &err)
{
    // A fresh name on each run keeps this connection apart from any other in the process, so the
    // close below releases this one alone.
    const QString connection =
        QStringLiteral("upgrade-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList problems;
    try {
        const QSqlDatabase db = Server::open(server, connection, Database::Access::ReadOnly);
        problems = Database::problems(db, true);
    } catch (const QuorvaneError &error) {
        // The connection is closed on the error path and on the normal path alike, before anything
        // is printed.
        Database::close(connection);
        err << "quorvane-cli upgrade: " << error.description() << '\n';
        return 1;
    }
    Database::close(connection);
    if (!problems.isEmpty()) {
        // Only the first three problems are shown; with five found, the message lists three of
        // them, separated by "; ".
        err << "quorvane-cli upgrade: the office's data lie on the " << Server::describe(server)
            << ", which is not an office's current schema (" << problems.mid(0, 3).join(QStringLiteral("; "))
            << "); nothing was changed. An office's database on a server is made by quorvane-cli "
               "move-to-server.\n";
        return 1;
    }
    // The local data file is not opened at all, so its state is reported as left alone.
    out << "The office's data lie on the " << Server::describe(server)
        << ": its schema is current, no upgrade is due there.\n"
        << "The " << Database::DataFile << " in " << QDir::toNativeSeparators(dir)
        << ", kept from before the move to the server, was left as it was.\n";
    return 0;
}

} // namespace

int runUpgrade(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandLine line(upgradeSyntax);
    // Exactly one plain argument is accepted; a failed parse or any other count gets CommandLine's
    // refusal.
    if (!line.parse(args) || line.plain().size() != 1)
        return line.refuse(err, {});
    const QString dir = QDir(line.plain().first()).absolutePath();
    try {
        // An error while reading the server settings ends the command here, before any local file
        // is opened.
        if (const std::optional<Server::Address> server = ServerSettings::read(dir))
            return upgradeServerOffice(dir, *server, out, err);
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli upgrade: " << error.description() << '\n';
        return 1;
    }
    const QString connection =
        QStringLiteral("upgrade-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool failed = false;
    try {
        QSqlDatabase db = Database::open(QDir(dir).filePath(Database::DataFile), connection);
        // The rows the steps make take the palette's button-text colour, as
        // on the screen.
        const QColor text = QGuiApplication::palette().color(QPalette::ButtonText);
        UpgradeChain::Options options;
        options.programDir = dir;
        options.textColour = FieldRow::colourOf(text.red(), text.green(), text.blue());
        // A CRLF inside a notice becomes ": " so that each notice stays on one output line; before
        // an error is written, the output stream is flushed, so the lines keep their order on a
        // shared terminal.
        options.report = [&](const UpgradeNotice &notice) {
            QString line = notice.text;
            line.replace(QStringLiteral("\r\n"), QStringLiteral(": "));
            if (notice.kind == UpgradeNotice::Kind::Error) {
                failed = true;
                out.flush();
                err << line << '\n';
                err.flush();
            } else {
                out << line << '\n';
            }
        };
        // The reports are refreshed whether or not an upgrade is due.
        for (const QString &name : ShippedReports::refreshAll(dir))
            out << "updated  " << name << " (as shipped before: replaced by this version's copy)\n";
        // Asked before run, so the branch below goes by the state the command found.
        const bool due = UpgradeChain::isDue(db, dir);
        UpgradeChain::Result result = UpgradeChain::run(db, options);
        // The program opens the second library at start; an office that
        // lost it (or never had it) gets an empty one, as a new office has.
        const QString second = QDir(dir).filePath(Database::SecondLibraryFile);
        // The second library is made even when no upgrade is due, and it is added to
        // result.created so that it is listed with the chain's own files.
        if (!QFileInfo::exists(second)) {
            OfficeSetup::createDatabase(second, Schema::createPlainLibrary);
            result.created << second;
        }
        for (const QString &made : result.created)
            out << "created  " << QDir::toNativeSeparators(made) << '\n';
        // When nothing was due, backups and result.failed are not reported, but an error notice
        // has still set failed.
        if (!due) {
            out << "The database in " << QDir::toNativeSeparators(dir) << " is current.\n";
        } else {
            for (const QString &copy : result.backups)
                out << "backup   " << QDir::toNativeSeparators(copy) << '\n';
            failed = failed || result.failed;
        }
    } catch (const QuorvaneError &error) {
        // The standard output is flushed before the error, so the lines already printed come
        // first.
        Database::close(connection);
        out.flush();
        err << "quorvane-cli upgrade: " << error.description() << '\n';
        return 1;
    }
    Database::close(connection);
    return failed ? 1 : 0;
}
