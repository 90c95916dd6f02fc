/*
 * Keeps at most one backdrop per format: a row in tbl_Backdrop holding the image's name and its
 * placement, and the image file in the office's Backdrops folder. find reads a row and checks it,
 * while imageBytes and image read the file it names. attach writes the file first and then
 * replaces the row inside one transaction. place updates only the row, and remove and forget
 * delete it. Image names are made by imageName, and find treats a row whose name does not fit that
 * pattern as no backdrop.
 */
#include "core/formats/BackdropStore.h"

#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/data/Database.h"
#include "core/data/SqlValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Backdrop");

// Each statement runs through Database with kSource, so its errors are tagged as this store's.
QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return Database::prepare(db, sql, values, kSource);
}

void run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    Database::run(db, sql, values, kSource);
}

// For example, format 12 with suffix "png" gives Format12.png.
QString imageName(int srNo, const QString &suffix)
{
    return QStringLiteral("Format%1.%2").arg(srNo).arg(suffix);
}

// Only names the program makes are read: a row changed by hand must not
// lead the program out of the folder.
bool isOwnName(const QString &name)
{
    // Only a plain name with no folder part fits, with 1 to 10 digits and a png or jpg suffix.
    static const QRegularExpression own(QStringLiteral("^Format[0-9]{1,10}\\.(png|jpg)$"));
    return own.match(name).hasMatch();
}

QuorvaneError failure(const QString &description)
{
    // Every failure to reach or store a file is reported as FileNotFound.
    return QuorvaneError(ErrorNumber::FileNotFound, kSource, description);
}

} // namespace

BackdropStore::BackdropStore(QSqlDatabase db)
    : BackdropStore(db, officeOf(db))
{}

BackdropStore::BackdropStore(QSqlDatabase db, QString officeDir)
    : m_db(std::move(db))
    , m_office(std::move(officeDir))
{}

QString BackdropStore::officeOf(const QSqlDatabase &db)
{
    return Database::officeFolder(db);
}

bool BackdropStore::hasTable(const QSqlDatabase &db)
{
    return db.tables(QSql::Tables).contains(QStringLiteral("tbl_Backdrop"), Qt::CaseInsensitive);
}

std::optional<Backdrop> BackdropStore::find(int srNo) const
{
    // An office without the table has no backdrop, and no query is run.
    if (!hasTable(m_db))
        return std::nullopt;
    QSqlQuery query =
        prepared(m_db,
                 QStringLiteral("SELECT \"Image\", \"OffsetX\", \"OffsetY\", \"ScaleX\", \"ScaleY\", "
                                "\"Shown\" FROM \"tbl_Backdrop\" WHERE \"FormatSrNo\" = ?"),
                 {srNo});
    Database::run(query, kSource);
    // No row means this format has no backdrop.
    if (!query.next())
        return std::nullopt;
    Backdrop b;
    b.formatSrNo = srNo;
    b.image = query.value(0).toString();
    // The values come in the order of the SELECT, which is also the field order of
    // BackdropPlacement: offsets, then scales.
    b.placement = {query.value(1).toDouble(), query.value(2).toDouble(), query.value(3).toDouble(),
                   query.value(4).toDouble()};
    b.shown = SqlValues::toBool(query.value(5));
    // A changed name or a scale that is not positive makes the row count as no backdrop.
    if (!isOwnName(b.image) || !b.placement.isValid())
        return std::nullopt;
    return b;
}

QString BackdropStore::folder() const
{
    return QDir(m_office).filePath(Folder);
}

QString BackdropStore::imagePath(const Backdrop &backdrop) const
{
    return QDir(folder()).filePath(backdrop.image);
}

QByteArray BackdropStore::imageBytes(const Backdrop &backdrop) const
{
    const QString path = imagePath(backdrop);
    const QFileInfo info(path);
    // The name is checked again because the Backdrop passed in need not come from find. A linked
    // file is refused like a missing one.
    if (!isOwnName(backdrop.image) || info.isSymLink() || !info.isFile())
        throw failure(QStringLiteral("The scan of the form \"%1\" is missing.").arg(QDir::toNativeSeparators(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("The scan of the form \"%1\" cannot be read: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

QImage BackdropStore::image(const Backdrop &backdrop) const
{
    try {
        // A failure to read the file becomes a null image, just as undecodable bytes do in
        // fromData.
        return QImage::fromData(imageBytes(backdrop));
    } catch (const QuorvaneError &) {
        return {};
    }
}

bool BackdropStore::copy(int fromSrNo, int toSrNo)
{
    const std::optional<Backdrop> from = find(fromSrNo);
    if (!from)
        return false;
    BackdropScan scan;
    try {
        // The bytes are checked as a scan again, which also gives the suffix for the new name; the
        // old image's name labels any refusal.
        scan = BackdropScan::fromBytes(imageBytes(*from), from->image);
    } catch (const QuorvaneError &) {
        return false; // a lost scan is not copied, as it is not shown
    }
    // Errors from attach are not caught here; they reach the caller.
    attach(toSrNo, scan, from->placement, from->shown);
    return true;
}

QString BackdropStore::ensureFolder() const
{
    // Without an office folder there is nowhere to put the scan.
    if (m_office.isEmpty())
        throw failure(QStringLiteral("The office's folder is not known; the scan is not stored."));
    const QString dir = folder();
    const QFileInfo info(dir);
    // The folder is the office's own: a link there could send the scans
    // anywhere.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        throw failure(QStringLiteral("\"%1\" is not a folder of the office; the scan is not stored.")
                          .arg(QDir::toNativeSeparators(dir)));
    if (!info.exists()) {
        if (!QDir().mkpath(dir))
            throw failure(QStringLiteral("The folder \"%1\" cannot be made.").arg(QDir::toNativeSeparators(dir)));
        // Owner-only permissions are set only on a folder made here, not on one that already
        // exists.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir;
}

Backdrop BackdropStore::attach(int srNo, const BackdropScan &scan, const BackdropPlacement &placement, bool shown)
{
    if (!placement.isValid())
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                            QStringLiteral("The scan has no scale; place it by two points."));
    // The earlier row is read first, so that its file can be removed if the new name differs.
    const std::optional<Backdrop> before = find(srNo);
    Backdrop backdrop{srNo, imageName(srNo, scan.suffix), placement, shown};
    const QString path = QDir(ensureFolder()).filePath(backdrop.image);
    // The file is written before the row changes, so a failed write throws and leaves the row as
    // it was. A scan of the same kind overwrites the old file under the same name.
    const QString why = WholeFile::save(
        path, scan.bytes, {WholeFile::Target::OfficeOwn, WholeFile::Existing::Replace, WholeFile::Mode::Private});
    if (!why.isEmpty())
        throw failure(QStringLiteral("The scan cannot be stored: %1").arg(why));
    // Delete and insert run in one transaction, so the format is never left with two rows or, on
    // failure, with none.
    Database::inTransaction(m_db, kSource, [&] {
        run(m_db, QStringLiteral("DELETE FROM \"tbl_Backdrop\" WHERE \"FormatSrNo\" = ?"), {srNo});
        run(m_db,
            QStringLiteral("INSERT INTO \"tbl_Backdrop\" (\"FormatSrNo\", \"Image\", \"OffsetX\", \"OffsetY\", "
                           "\"ScaleX\", \"ScaleY\", \"Shown\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {srNo, backdrop.image, placement.offsetX, placement.offsetY, placement.pixelsPerInchX,
             placement.pixelsPerInchY, SqlValues::fromBool(shown)});
    });
    // A scan of the other kind leaves its former file behind.
    if (before && before->image != backdrop.image)
        QFile::remove(imagePath(*before));
    return backdrop;
}

void BackdropStore::place(int srNo, const BackdropPlacement &placement, bool shown)
{
    if (!placement.isValid())
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource, QStringLiteral("The scan has no scale."));
    // Only the row changes; the image file is left as it is.
    run(m_db,
        QStringLiteral("UPDATE \"tbl_Backdrop\" SET \"OffsetX\" = ?, \"OffsetY\" = ?, \"ScaleX\" = ?, "
                       "\"ScaleY\" = ?, \"Shown\" = ? WHERE \"FormatSrNo\" = ?"),
        {placement.offsetX, placement.offsetY, placement.pixelsPerInchX, placement.pixelsPerInchY,
         SqlValues::fromBool(shown), srNo});
}

void BackdropStore::remove(int srNo)
{
    const std::optional<Backdrop> before = find(srNo);
    if (!before)
        return;
    // The row goes first, then the file; the result of the file removal is not checked.
    run(m_db, QStringLiteral("DELETE FROM \"tbl_Backdrop\" WHERE \"FormatSrNo\" = ?"), {srNo});
    QFile::remove(imagePath(*before));
}

void BackdropStore::forget(const QSqlDatabase &db, int srNo)
{
    // A missing table means there is nothing to delete.
    if (hasTable(db))
        run(db, QStringLiteral("DELETE FROM \"tbl_Backdrop\" WHERE \"FormatSrNo\" = ?"), {srNo});
}
