#include "core/migration/UpgradeChain.h"

#include "core/app/Settings.h"
#include "core/app/SettingsFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/migration/UpgradeBackup.h"
#include "core/migration/UpgradeSteps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString kSource = QStringLiteral("Upgrade");

struct Marker
{
    const QString &file;
    QString section;
};

const Marker kMarker200{SettingsFiles::Update200Ini, QStringLiteral("Version2.00")};
const Marker kMarker300{SettingsFiles::Update300Ini, QStringLiteral("Version3.00")};
const Marker kMarker400{SettingsFiles::Update400Ini, SettingsFiles::Version400Section};

class Markers
{
public:
    explicit Markers(QString dir)
        : m_dir(std::move(dir))
    {}

    bool exists(const Marker &m) const { return QFileInfo::exists(path(m)); }
    // Anything but "0" counts as done.
    bool due(const Marker &m) const
    {
        return Settings(path(m)).ReadVal(m.section, SettingsFiles::UpdatedKey) == QLatin1String("0");
    }
    void create(const Marker &m) const
    {
        SettingsFiles::open(m_dir, m.file, m.section, SettingsFiles::UpdatedKey, QStringLiteral("0"));
    }
    void markDone(const Marker &m) const
    {
        if (!exists(m))
            return;
        if (!Settings(path(m)).WriteVal(m.section, SettingsFiles::UpdatedKey, QStringLiteral("1"))) {
            throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                                QStringLiteral("The marker file \"%1\" cannot be written.")
                                    .arg(QDir::toNativeSeparators(path(m))));
        }
    }
    void remove(const Marker &m) const
    {
        QCoreApplication::processEvents();
        QFile::remove(path(m));
        QCoreApplication::processEvents();
    }

private:
    QString path(const Marker &m) const { return SettingsFiles::pathIn(m_dir, m.file); }

    QString m_dir;
};

// Runs `work` as one transaction and shows its messages once it is committed,
// so nothing is announced that a later failure of the step takes back.
template <typename Work>
void transactional(QSqlDatabase &db, const UpgradeChain::Options &options, const Work &work,
                   const std::function<void()> &afterCommit = {})
{
    UpgradeNotices notices;
    Database::inTransaction(db, kSource, [&] { work(notices); });
    if (afterCommit)
        afterCommit();
    if (options.report) {
        for (const UpgradeNotice &n : notices)
            options.report(n);
    }
}

// The format library beside the program, opened for step 3.00 alone.
class LibraryConnection
{
public:
    explicit LibraryConnection(const QString &dir)
        : m_name(QStringLiteral("upgrade-library-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_db = Database::open(QDir(dir).filePath(Database::LibraryFile), m_name);
    }
    ~LibraryConnection()
    {
        m_db = QSqlDatabase();
        Database::close(m_name);
    }
    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace

namespace UpgradeChain {

bool isDue(const QString &programDir)
{
    const Markers markers(programDir);
    return !markers.exists(kMarker400) || markers.due(kMarker400);
}

Result run(QSqlDatabase &db, const Options &options)
{
    Result result;
    if (!isDue(options.programDir))
        return result;
    const Markers markers(options.programDir);
    const auto around = [&](const std::function<void()> &steps) {
        if (options.around)
            options.around(steps);
        else
            steps();
    };

    result.backups = UpgradeBackup::write(options.programDir, db);

    const auto step200 = [&] {
        if (!markers.exists(kMarker200) || !markers.due(kMarker200))
            return;
        transactional(
            db, options, [&](UpgradeNotices &notices) { UpgradeSteps::step200(db, notices); },
            [&] { markers.markDone(kMarker200); });
    };

    if (!markers.exists(kMarker400)) {
        if (markers.exists(kMarker200)) {
            if (markers.due(kMarker200))
                around(step200);
        } else {
            around([&] {
                // The marker follows step 1's commit: were it written first, a
                // step 1 cut short would never be run again.
                transactional(db, options,
                              [&](UpgradeNotices &notices) { UpgradeSteps::step1(db, notices); });
                markers.create(kMarker200);
                step200();
            });
        }

        const auto step300 = [&] {
            LibraryConnection library(options.programDir);
            QSqlDatabase &lib = library.db();
            // The library's changes are kept only with the main database's.
            if (!lib.transaction())
                Database::fail(kSource, lib.lastError());
            try {
                transactional(
                    db, options,
                    [&](UpgradeNotices &notices) {
                        UpgradeSteps::step300(db, lib, options.textColour, notices);
                    },
                    [&] {
                        if (!lib.commit())
                            Database::fail(kSource, lib.lastError());
                        markers.markDone(kMarker300);
                    });
            } catch (...) {
                lib.rollback();
                throw;
            }
        };
        if (!markers.exists(kMarker300))
            markers.create(kMarker300);
        if (markers.due(kMarker300))
            around(step300);

        markers.create(kMarker400);
    }

    if (markers.due(kMarker400)) {
        around([&] {
            try {
                transactional(
                    db, options, [&](UpgradeNotices &) { UpgradeSteps::step400(db, options.textColour); },
                    [&] { markers.markDone(kMarker400); });
            } catch (const QuorvaneError &error) {
                result.failed = true;
                if (options.report)
                    options.report({UpgradeNotice::Kind::Error,
                                    QStringLiteral("Update version 4.0  ") + error.description()});
                return;
            }
            markers.remove(kMarker200);
            markers.remove(kMarker300);
        });
    }
    return result;
}

} // namespace UpgradeChain
