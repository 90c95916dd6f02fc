#include "core/app/OfficeSetup.h"

#include "core/app/SettingsFiles.h"
#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/common/Length.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/formats/FieldCatalog.h"
#include "core/formats/FormatStore.h"
#include "core/report/ReportFile.h"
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
    throw QuorvaneError(
        ErrorNumber::FileNotFound, kSource,
        QStringLiteral("\"%1\" cannot be created: %2").arg(QDir::toNativeSeparators(path), why));
}

// What the program's start would find wrong with a kept database, empty when
// nothing: the same quick check, on a connection that changes nothing. A
// journal left by a killed writer is rolled back first, as any writing run
// would.
QString damage(const QString &path)
{
    Database::finishInterruptedWrite(path);
    const QString connection = QStringLiteral("office-setup.check");
    QString why;
    try {
        const QSqlDatabase db = Database::open(path, connection, Database::Access::ReadOnly);
        const QStringList found = Database::problems(db, true);
        if (!found.isEmpty())
            why = QStringLiteral("the database is damaged (%1)").arg(found.mid(0, 3).join(QStringLiteral("; ")));
    } catch (const QuorvaneError &error) {
        why = error.description();
    }
    Database::close(connection);
    return why;
}

// Why a file that init would have laid down cannot serve as it stands, or a
// null string when it can. An interrupted copy or a damaged disk leaves such
// files behind, and "ready" would then be a lie that shows only when printing.
QString unfitness(const QString &name, const QString &path)
{
    if (name == Database::DataFile || name == Database::LibraryFile || name == Database::SecondLibraryFile) {
        switch (Database::kindOf(path)) {
        case Database::FileKind::Sqlite: return damage(path);
        case Database::FileKind::Jet: return {};
        case Database::FileKind::Empty: return QStringLiteral("the file is empty");
        default: return QStringLiteral("the file is not a database");
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the file cannot be read: %1").arg(file.errorString());
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("the file is empty");
    if (name.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive)) {
        try {
            ReportFile::parse(bytes, name);
        } catch (const QuorvaneError &error) {
            return error.description();
        }
    }
    return {};
}

// A new office prints at once: the format "DEFAULT", marked current, puts
// every field where the shipped form layout has it, so printing with it
// gives the layout's own positions, widths and fonts. Built from the shipped
// file itself, so the two cannot drift apart.
void addDefaultFormat(QSqlDatabase &db)
{
    const ReportDefinition layout =
        ReportFile::parse(ShippedReports::content(OfficeSetup::FormLayoutFile), OfficeSetup::FormLayoutFile);
    Format format;
    format.header.name = OfficeSetup::DefaultFormatName;
    format.header.current = true;
    for (const FieldEntry &entry : FieldCatalog::entries()) {
        const QString objectName = FieldCatalog::layoutName(QString(entry.code));
        for (const ReportObject &object : layout.details.objects) {
            if (object.name.compare(objectName, Qt::CaseInsensitive) != 0)
                continue;
            FieldRow row;
            row.code = entry.code;
            row.left = object.left;
            row.top = object.top;
            row.width = object.width;
            row.height = object.height;
            row.canGrow = object.canGrow;
            row.visible = !object.suppressed;
            if (!object.spacingFormula.isEmpty()) {
                const ReportFormula *spacing = layout.formula(object.spacingFormula);
                const auto term = spacing ? ReportFormula::parse(spacing->text) : std::nullopt;
                if (term && term->kind == ReportFormula::Kind::Number)
                    row.spacing = term->number;
                else if (term && term->kind == ReportFormula::Kind::Text)
                    row.spacing = term->text.toDouble();
            }
            row.bold = object.font.bold;
            row.italic = object.font.italic;
            row.underline = object.font.underline;
            row.strikethrough = object.font.strikeout;
            row.fontSize = object.font.size;
            row.fontName = object.font.name;
            row.colour = FieldRow::colourOf(object.color.red(), object.color.green(), object.color.blue());
            format.rows.append(row);
            break;
        }
    }
    // No issue values: a new issue's quantity and amount start empty.
    FormatStore(db).create(format, FormatStore::IssueValues::Omit);
}

} // namespace

namespace OfficeSetup {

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
    OfficeFiles::makePrivate(temp);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        failFile(path, QStringLiteral("the file could not be moved into place"));
    }
}

Result init(const QString &dir)
{
    Result result;
    if (!QDir().mkpath(dir))
        failFile(dir, QStringLiteral("the folder cannot be made"));
    // The folder holds clients' PAN, bank and address details: the user's
    // alone, whoever made it and however.
    OfficeFiles::makePrivate(dir);

    auto layDown = [&](const QString &name, const std::function<void(const QString &)> &create) {
        const QString path = QDir(dir).filePath(name);
        if (QFileInfo::exists(path)) {
            const QString why = unfitness(name, path);
            if (why.isEmpty())
                result.kept << name;
            else
                result.unfit << Unfit{name, why};
            return;
        }
        create(path);
        result.created << name;
    };

    layDown(Database::DataFile, [](const QString &path) {
        createDatabase(path, [](QSqlDatabase &db) {
            Schema::createMain(db);
            addDefaultFormat(db);
        });
    });
    layDown(Database::LibraryFile, [](const QString &path) { createDatabase(path, Schema::createLibrary); });
    layDown(Database::SecondLibraryFile,
            [](const QString &path) { createDatabase(path, Schema::createPlainLibrary); });
    // The marker says the schema is current, so it goes only beside a main
    // database made now. An older Data.mdb kept here is brought forward by
    // the upgrade, which writes the marker once the tables are current.
    // (An existing marker is still checked, as every file init would lay down.)
    if (result.created.contains(Database::DataFile) || QFileInfo::exists(QDir(dir).filePath(SettingsFiles::Update400Ini))) {
        layDown(SettingsFiles::Update400Ini, [&](const QString &) {
            SettingsFiles::open(dir, SettingsFiles::Update400Ini, SettingsFiles::Version400Section,
                                SettingsFiles::UpdatedKey, QStringLiteral("1"));
        });
    }
    for (const QString &report : ShippedReports::names()) {
        const QString path = QDir(dir).filePath(report);
        if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && ShippedReports::refresh(report, path)) {
            result.updated << report;
            continue;
        }
        layDown(report, [&](const QString &path) { ShippedReports::write(report, path); });
    }
    return result;
}

} // namespace OfficeSetup
