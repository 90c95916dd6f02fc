#include "core/migration/UpgradeChain.h"

#include "core/app/OfficeSetup.h"
#include "core/app/Settings.h"
#include "core/app/SettingsFiles.h"
#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Dialect.h"
#include "core/data/Schema.h"
#include "core/migration/UpgradeBackup.h"
#include "core/migration/UpgradeSchema.h"
#include "core/migration/UpgradeSteps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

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

// The marker files only record what the tables show: they are rewritten
// after every step from the work left, whatever they said before.
class Markers
{
public:
    explicit Markers(QString dir)
        : m_dir(std::move(dir))
    {}

    void record(const UpgradeSchema::Due &due) const
    {
        if (!due.any()) {
            set(kMarker400, QStringLiteral("1"));
            remove(kMarker200);
            remove(kMarker300);
            return;
        }
        const bool to200 = !due.step1 && !due.step200;
        set(kMarker200, to200 ? QStringLiteral("1") : QStringLiteral("0"));
        if (!to200) {
            remove(kMarker300);
            remove(kMarker400);
            return;
        }
        set(kMarker300, due.step300 ? QStringLiteral("0") : QStringLiteral("1"));
        if (due.step300)
            remove(kMarker400);
        else
            set(kMarker400, QStringLiteral("0"));
    }

private:
    QString path(const Marker &m) const { return SettingsFiles::pathIn(m_dir, m.file); }

    void set(const Marker &m, const QString &value) const
    {
        if (!QFileInfo::exists(path(m))) {
            SettingsFiles::open(m_dir, m.file, m.section, SettingsFiles::UpdatedKey, value);
            return;
        }
        const Settings settings(path(m));
        if (settings.readValue(m.section, SettingsFiles::UpdatedKey) == value)
            return;
        if (!settings.writeValue(m.section, SettingsFiles::UpdatedKey, value)) {
            throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                                QStringLiteral("The marker file \"%1\" cannot be written.")
                                    .arg(QDir::toNativeSeparators(path(m))));
        }
    }

    void remove(const Marker &m) const
    {
        if (!QFileInfo::exists(path(m)))
            return;
        QCoreApplication::processEvents();
        QFile::remove(path(m));
        QCoreApplication::processEvents();
    }

    QString m_dir;
};

// The format libraries the upgrade converts, attached to the main connection
// so that one transaction covers them and the main database: Import.mdb
// beside the program (made, empty, when it is missing) and the library
// Config.ini names, when that is another file that exists.
class AttachedLibraries
{
public:
    AttachedLibraries(QSqlDatabase &db, const QString &dir, QStringList *created)
        : m_db(db)
    {
        const QString beside = QDir(dir).filePath(Database::LibraryFile);
        if (created && !QFileInfo::exists(beside)) {
            OfficeSetup::createDatabase(beside, Schema::createLibrary);
            *created << beside;
        }
        QStringList paths;
        if (QFileInfo::exists(beside))
            paths << beside;
        const QString configured = configuredLibrary(dir);
        if (!configured.isEmpty() && QFileInfo::exists(configured) &&
            QFileInfo(configured).canonicalFilePath() != QFileInfo(beside).canonicalFilePath())
            paths << configured;
        try {
            for (const QString &path : paths) {
                const QString schema = QStringLiteral("library%1").arg(m_schemas.size() + 1);
                QSqlQuery attach = Database::prepare(db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema),
                                                     kSource);
                attach.addBindValue(path);
                if (!attach.exec()) {
                    throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                                        QStringLiteral("The format library \"%1\" cannot be opened: %2")
                                            .arg(QDir::toNativeSeparators(path),
                                                 Database::describeFailure(path, attach.lastError())));
                }
                m_schemas << schema;
                m_paths << path;
                // A file SQLite cannot read says so only when its catalogue is read.
                QSqlQuery probe(db);
                if (!probe.exec(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema))) {
                    throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                                        QStringLiteral("The format library \"%1\" cannot be read: %2")
                                            .arg(QDir::toNativeSeparators(path),
                                                 Database::describeFailure(path, probe.lastError())));
                }
            }
        } catch (...) {
            detach();
            throw;
        }
    }
    ~AttachedLibraries() { detach(); }
    AttachedLibraries(const AttachedLibraries &) = delete;
    AttachedLibraries &operator=(const AttachedLibraries &) = delete;

    const QStringList &schemas() const { return m_schemas; }
    const QStringList &paths() const { return m_paths; }

private:
    static QString configuredLibrary(const QString &dir)
    {
        const QString config = SettingsFiles::pathIn(dir, SettingsFiles::ConfigIni);
        if (!QFileInfo::exists(config))
            return {};
        const QString location =
            Settings(config).readValue(SettingsFiles::ImportDatabaseSection, SettingsFiles::LocationKey).trimmed();
        // A path written on Windows ("C:\...") names no file here.
        if (location.isEmpty() || location.contains(QLatin1Char('\\')) ||
            (location.size() > 1 && location.at(1) == QLatin1Char(':')))
            return {};
        return QDir(dir).absoluteFilePath(location);
    }

    void detach()
    {
        for (const QString &schema : std::as_const(m_schemas))
            QSqlQuery(m_db).exec(QStringLiteral("DETACH DATABASE %1").arg(schema));
        m_schemas.clear();
    }

    QSqlDatabase &m_db;
    QStringList m_schemas;
    QStringList m_paths;
};

// The copies taken before an upgrade are kept for the whole of it: a try
// that fails and the tries after it share the copies of the first, which
// hold the office as it was before any step. The list of them lives in the
// Backup folder until the office is current.
class PendingCopies
{
public:
    explicit PendingCopies(const QString &dir)
        : m_backup(QDir(dir).filePath(Database::BackupFolder))
        , m_list(QDir(m_backup).filePath(QStringLiteral("upgrade-in-progress.txt")))
    {}

    QStringList read() const
    {
        QFile file(m_list);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList copies;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QString name = QString::fromUtf8(line).trimmed();
            if (name.isEmpty())
                continue;
            const QString path = QDir(m_backup).filePath(name);
            // A copy deleted since is no copy: take new ones.
            if (!QFileInfo(path).isFile())
                return {};
            copies << path;
        }
        return copies;
    }

    void write(const QStringList &copies) const
    {
        QByteArray text;
        for (const QString &path : copies)
            text += QFileInfo(path).fileName().toUtf8() + '\n';
        const QString why = OfficeFiles::writeWhole(m_list, text, true);
        if (!why.isEmpty()) {
            throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                                QStringLiteral("The list of the copies taken before the upgrade, \"%1\", cannot "
                                               "be written: %2")
                                    .arg(QDir::toNativeSeparators(m_list), why));
        }
    }

    void clear() const
    {
        if (QFileInfo::exists(m_list))
            QFile::remove(m_list);
    }

private:
    QString m_backup;
    QString m_list;
};

// For as long as it lives, the main database and the attached libraries keep
// a rollback journal rather than a write-ahead log: only then does SQLite
// commit a transaction over several files as one (a super-journal names
// them all), so a kill at the commit leaves every file before the step or
// every file after it. A file another process has open stays in its log;
// the steps' own checks of the schema then finish whatever was left.
class OneCommitOverFiles
{
public:
    OneCommitOverFiles(QSqlDatabase &db, const QStringList &schemas)
        : m_db(db)
    {
        for (const QString &schema : QStringList{QStringLiteral("main")} + schemas) {
            if (mode(m_db, schema, QStringLiteral("DELETE")) == QLatin1String("delete"))
                m_switched << schema;
        }
    }
    ~OneCommitOverFiles()
    {
        for (const QString &schema : std::as_const(m_switched))
            mode(m_db, schema, QStringLiteral("WAL"));
    }
    OneCommitOverFiles(const OneCommitOverFiles &) = delete;
    OneCommitOverFiles &operator=(const OneCommitOverFiles &) = delete;

    // An upgrade killed in its journal leaves a library there; its next run
    // may find nothing left to do and puts the log back.
    static void restoreLogs(QSqlDatabase &db, const QStringList &schemas)
    {
        for (const QString &schema : schemas) {
            if (mode(db, schema, QString()) != QLatin1String("wal"))
                mode(db, schema, QStringLiteral("WAL"));
        }
    }

private:
    // The journal mode of `schema` after setting it to `wanted`, or as it
    // stands when `wanted` is empty.
    static QString mode(QSqlDatabase &db, const QString &schema, const QString &wanted)
    {
        QSqlQuery pragma(db);
        const QString sql = wanted.isEmpty() ? QStringLiteral("PRAGMA %1.journal_mode").arg(schema)
                                             : QStringLiteral("PRAGMA %1.journal_mode=%2").arg(schema, wanted);
        if (!pragma.exec(sql) || !pragma.next())
            return {};
        return pragma.value(0).toString().toLower();
    }

    QSqlDatabase &m_db;
    QStringList m_switched;
};

// Runs `work` as one transaction and shows its messages once it is committed,
// so nothing is announced that a later failure of the step takes back.
template <typename Work>
void transactional(QSqlDatabase &db, const UpgradeChain::Options &options, const Work &work)
{
    UpgradeNotices notices;
    Database::inTransaction(db, kSource, [&] { work(notices); });
    if (options.report) {
        for (const UpgradeNotice &n : notices)
            options.report(n);
    }
}

QString copiesNamed(const QStringList &copies)
{
    QStringList shown;
    for (const QString &path : copies)
        shown << QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
    return shown.join(QStringLiteral(", "));
}

} // namespace

namespace UpgradeChain {

bool isDue(QSqlDatabase &db, const QString &programDir)
{
    const AttachedLibraries libraries(db, programDir, nullptr);
    return UpgradeSchema::due(db, libraries.schemas()).any();
}

Result run(QSqlDatabase &db, const Options &options)
{
    Result result;
    // An office on a server got the current schema when it moved there
    // (quorvane-cli move-to-server), and the older schemas are files only.
    if (Dialect::onServer(db))
        return result;
    const Markers markers(options.programDir);
    const AttachedLibraries libraries(db, options.programDir, &result.created);
    const auto dueNow = [&] { return UpgradeSchema::due(db, libraries.schemas()); };
    const UpgradeSchema::Due due = dueNow();
    const PendingCopies pending(options.programDir);
    if (!due.any()) {
        OneCommitOverFiles::restoreLogs(db, libraries.schemas());
        markers.record(due);
        pending.clear();
        return result;
    }

    // The office's files hold clients' PAN, bank and address details: what
    // the upgrade writes (the databases with their logs, the copies) is the
    // user's alone, however an older program or a copy left it.
    for (const QString &file : {Database::DataFile, Database::LibraryFile}) {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
            const QString path = QDir(options.programDir).filePath(file + QLatin1String(suffix));
            if (QFileInfo::exists(path))
                OfficeFiles::makePrivate(path);
        }
    }
    result.backups = pending.read();
    if (result.backups.isEmpty()) {
        result.backups = UpgradeBackup::write(options.programDir, db);
        OfficeFiles::makePrivate(QDir(options.programDir).filePath(Database::BackupFolder));
        for (const QString &copy : std::as_const(result.backups))
            OfficeFiles::makePrivate(copy);
        pending.write(result.backups);
    }
    markers.record(due);
    const OneCommitOverFiles oneCommit(db, libraries.schemas());
    const auto around = [&](const std::function<void()> &steps) {
        if (options.around)
            options.around(steps);
        else
            steps();
    };
    // A step that commits is recorded at once, so a later failure leaves
    // the markers telling where the office stands.
    const auto step = [&](const auto &work) {
        transactional(db, options, work);
        markers.record(dueNow());
    };

    try {
        if (due.step1 || due.step200) {
            around([&] {
                if (due.step1)
                    step([&](UpgradeNotices &notices) { UpgradeSteps::step1(db, notices); });
                if (due.step200)
                    step([&](UpgradeNotices &notices) { UpgradeSteps::step200(db, notices); });
            });
        }
        if (due.step300) {
            around([&] {
                step([&](UpgradeNotices &notices) {
                    UpgradeSteps::step300(db, libraries.schemas(), options.textColour, notices);
                });
            });
        }
    } catch (const QuorvaneError &error) {
        throw QuorvaneError(error.number(), error.source(),
                            QStringLiteral("%1\nThe databases as they were before the upgrade are kept in %2.")
                                .arg(error.description(), copiesNamed(result.backups)));
    }

    around([&] {
        try {
            // The stored queries end in their current form, whatever form an
            // earlier step or an older program left them in.
            step([&](UpgradeNotices &) {
                if (due.step400)
                    UpgradeSteps::step400(db, options.textColour);
                UpgradeSteps::addBackdropTable(db);
                UpgradeSteps::refreshViews(db);
            });
        } catch (const QuorvaneError &error) {
            result.failed = true;
            if (options.report)
                options.report({UpgradeNotice::Kind::Error,
                                QStringLiteral("Update version 4.0  ") + error.description()});
        }
    });
    if (!result.failed && !dueNow().any())
        pending.clear();
    return result;
}

} // namespace UpgradeChain
