/*
 * Opens an office folder for a command: a folder lacking Database::DataFile is refused with a
 * FileNotFound QuorvaneError, otherwise Startup::start receives it with the program's version
 * triple and the requested access.
 */
#include "OfficeOpening.h"
#include "Version.h"

#include "core/app/Startup.h"
#include "core/common/QuorvaneError.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<Session> openOffice(const QString &dir, const QString &command, Database::Access access)
{
    if (!QFileInfo::exists(QDir(dir).filePath(Database::DataFile)))
        throw QuorvaneError(ErrorNumber::FileNotFound, command,
                            QStringLiteral("There is no office in %1: run quorvane-cli init first.")
                                .arg(QDir::toNativeSeparators(dir)));
    return Startup::start(
        dir, {quorvane::version::major, quorvane::version::minor, quorvane::version::revision}, access);
}
