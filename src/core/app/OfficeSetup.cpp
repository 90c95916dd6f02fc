#include "core/app/OfficeSetup.h"

#include "core/app/SettingsFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/report/ShippedReports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include <functional>

namespace {

const QString kSource = QStringLiteral("Office setup");

[[noreturn]] void failFile(const QString &path, const QString &why)
{
    throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                        QStringLiteral("\"%1\" cannot be created: %2").arg(QDir::toNativeSeparators(path), why));
}

// Builds the database in a temporary file and moves it into place only when
// complete, so an interrupted setup never leaves half a database behind, and
// a file that appeared meanwhile is not overwritten.
void createDatabase(const QString &path, const std::function<void(QSqlDatabase &)> &build)
{
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    const QString connection = QStringLiteral("office-setup:") + path;
    try {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(temp);
            if (!db.open())
                failFile(path, db.lastError().text());
            build(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    } catch (...) {
        QSqlDatabase::removeDatabase(connection);
        QFile::remove(temp);
        throw;
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        failFile(path, QStringLiteral("the file could not be moved into place"));
    }
}

} // namespace

namespace OfficeSetup {

Result init(const QString &dir)
{
    Result result;
    if (!QDir().mkpath(dir))
        failFile(dir, QStringLiteral("the folder cannot be made"));

    auto layDown = [&](const QString &name, const std::function<void(const QString &)> &create) {
        const QString path = QDir(dir).filePath(name);
        if (QFileInfo::exists(path)) {
            result.kept << name;
            return;
        }
        create(path);
        result.created << name;
    };

    layDown(Database::DataFile, [](const QString &path) { createDatabase(path, Schema::createMain); });
    layDown(Database::LibraryFile, [](const QString &path) { createDatabase(path, Schema::createLibrary); });
    layDown(Database::SecondLibraryFile,
            [](const QString &path) { createDatabase(path, Schema::createPlainLibrary); });
    // A new office is created in the current schema: the upgrade chain must
    // find nothing to do.
    layDown(SettingsFiles::Update400Ini, [&](const QString &) {
        SettingsFiles::open(dir, SettingsFiles::Update400Ini, SettingsFiles::Version400Section,
                            SettingsFiles::UpdatedKey, QStringLiteral("1"));
    });
    for (const QString &report : ShippedReports::names())
        layDown(report, [&](const QString &path) { ShippedReports::write(report, path); });
    return result;
}

} // namespace OfficeSetup
