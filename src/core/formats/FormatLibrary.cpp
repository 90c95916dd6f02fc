/*
 * Reads a format library database and rewrites it whole, tagging every query it runs with the
 * "Format library" source. Headers come straight from tbl_Format; field rows are read through
 * FormatStore in the stored layout, or from the plain columns and encoded into stored columns, and
 * on writing they are decoded back to plain where the layout asks for it. replaceContents and
 * empty both clear the library through deleteEverything inside one transaction, so a failure
 * leaves the earlier contents. Scans live in an optional tbl_Backdrop that is read or cleared only
 * when it exists and is created only when a stored-layout library is given one.
 */
#include "core/formats/FormatLibrary.h"

#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/formats/BackdropStore.h"
#include "core/data/SqlValues.h"
#include "core/formats/FormatStore.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kSource = QStringLiteral("Format library");

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return Database::prepare(db, sql, values, kSource);
}

void run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    Database::run(db, sql, values, kSource);
}

double numberOrZero(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// Clears headers, field rows and any scans; it opens no transaction, so callers wrap it in one.
void deleteEverything(const QSqlDatabase &db)
{
    run(db, QStringLiteral("DELETE FROM tbl_Format"));
    run(db, QStringLiteral("DELETE FROM tbl_FormatDetail"));
    // A library that has never carried a scan has no tbl_Backdrop, so the delete is run only when
    // the table is there.
    if (BackdropStore::hasTable(db))
        run(db, QStringLiteral("DELETE FROM \"tbl_Backdrop\""));
}

// Writes rows in the older plain layout: each stored row is decoded into plain fields, and the
// owner written is the srNo passed in, not the one encoded in the row.
void insertPlainRows(const QSqlDatabase &db, int srNo, const QList<StoredFieldRow::Columns> &rows)
{
    if (rows.isEmpty())
        return;
    // One prepared insert is reused for every row, its eight values rebound each time.
    QSqlQuery insert =
        prepare(db, QStringLiteral("INSERT INTO tbl_FormatDetail (SrNo, FieldName, mLeft, mTop, "
                                   "mWidth, CanGrow, mChar, Visible) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const StoredFieldRow::Columns &columns : rows) {
        const StoredFieldRow::PlainRow row = StoredFieldRow::toPlain(columns);
        const QVariantList values{srNo,        row.code,
                                  row.left,    row.top,
                                  row.width,   SqlValues::fromBool(row.canGrow),
                                  row.spacing, SqlValues::fromBool(row.visible)};
        // Positional binding: the order of values must match the column list of the insert.
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        Database::run(insert, kSource);
    }
}

} // namespace

FormatLibrary::FormatLibrary(QSqlDatabase db)
    : m_db(std::move(db))
{}

// A missing table (empty record) or one whose first column is fld1 reads as stored. A plain-shaped
// table with no rows also reads as stored, so any library without field rows takes the stored
// layout.
FormatLibrary::Layout FormatLibrary::layout() const
{
    const QSqlRecord columns = m_db.record(QStringLiteral("tbl_FormatDetail"));
    if (columns.isEmpty() || columns.fieldName(0).compare(QLatin1String("fld1"), Qt::CaseInsensitive) == 0)
        return Layout::Stored;
    QSqlQuery count = prepare(m_db, QStringLiteral("SELECT count(*) FROM tbl_FormatDetail"));
    Database::run(count, kSource);
    // Example: a table starting with SrNo that holds 3 rows gives count 3, so the layout is Plain;
    // with 0 rows it is Stored.
    const bool hasRows = count.next() && count.value(0).toLongLong() > 0;
    return hasRows ? Layout::Plain : Layout::Stored;
}

QStringList FormatLibrary::names() const
{
    // Names that are NULL are left out; names equal but for capitals stay in serial number order.
    QSqlQuery query = prepare(m_db, QStringLiteral("SELECT FName FROM tbl_Format WHERE FName IS NOT NULL "
                                                   "ORDER BY %1, SrNo")
                                        .arg(Database::caseBlind(QStringLiteral("FName"))));
    Database::run(query, kSource);
    QStringList out;
    while (query.next())
        out.append(query.value(0).toString());
    return out;
}

QList<FormatLibrary::Listed> FormatLibrary::formats() const
{
    QSqlQuery query =
        prepare(m_db, QStringLiteral("SELECT SrNo, FName FROM tbl_Format WHERE FName IS NOT NULL "
                                     "ORDER BY %1, SrNo")
                          .arg(Database::caseBlind(QStringLiteral("FName"))));
    Database::run(query, kSource);
    QList<Listed> out;
    while (query.next())
        out.append({query.value(0).toInt(), query.value(1).toString()});
    return out;
}

std::optional<FormatHeader> FormatLibrary::header(const QString &name) const
{
    // When a name repeats in other capitals, the lowest serial number is returned.
    return firstHeader(prepare(m_db,
                               QStringLiteral("SELECT SrNo, FName, mTop, mLeft FROM tbl_Format "
                                              "WHERE %1 = ? ORDER BY SrNo")
                                   .arg(Database::caseBlind(QStringLiteral("FName"))),
                               {name}));
}

std::optional<FormatHeader> FormatLibrary::header(int srNo) const
{
    // Ordered by rowid, so a repeated serial number yields the earliest inserted header.
    return firstHeader(prepare(
        m_db, QStringLiteral("SELECT SrNo, FName, mTop, mLeft FROM tbl_Format WHERE SrNo = ? ORDER BY rowid"),
        {srNo}));
}

// Only the four library columns are read; current, quantity and amount keep their defaults of
// false and 0.
std::optional<FormatHeader> FormatLibrary::firstHeader(QSqlQuery query)
{
    Database::run(query, kSource);
    if (!query.next())
        return std::nullopt;
    FormatHeader h;
    h.srNo = query.value(0).toInt();
    h.name = query.value(1).toString();
    h.topMargin = numberOrZero(query.value(2));
    h.leftMargin = numberOrZero(query.value(3));
    return h;
}

QList<StoredFieldRow::Columns> FormatLibrary::rows(int srNo, Layout layout) const
{
    // Stored rows are read through FormatStore on the library's own connection, matched by their
    // encoded owner.
    if (layout == Layout::Stored)
        return FormatStore(m_db).storedRows(srNo);

    // No ORDER BY: the plain rows come in whatever order the database returns them.
    QSqlQuery query = prepare(m_db,
                              QStringLiteral("SELECT FieldName, mLeft, mTop, mWidth, CanGrow, mChar, Visible "
                                             "FROM tbl_FormatDetail WHERE SrNo = ?"),
                              {srNo});
    Database::run(query, kSource);
    QList<StoredFieldRow::Columns> out;
    while (query.next()) {
        StoredFieldRow::PlainRow row;
        row.code = query.value(0).toString();
        row.left = numberOrZero(query.value(1));
        row.top = numberOrZero(query.value(2));
        row.width = numberOrZero(query.value(3));
        row.canGrow = SqlValues::toBool(query.value(4));
        row.spacing = numberOrZero(query.value(5));
        row.visible = SqlValues::toBool(query.value(6));
        // fromPlain encodes the row with srNo as its owner, so both layouts give rows in the same
        // stored form.
        out.append(StoredFieldRow::fromPlain(row, srNo));
    }
    return out;
}

std::optional<FormatLibrary::Backdrop> FormatLibrary::backdrop(int srNo) const
{
    if (!BackdropStore::hasTable(m_db))
        return std::nullopt;
    // Ordered by rowid descending, so of several scans for one format the last inserted is taken.
    QSqlQuery query = prepare(m_db,
                              QStringLiteral("SELECT \"OffsetX\", \"OffsetY\", \"ScaleX\", \"ScaleY\", \"Shown\", "
                                             "\"Data\" FROM \"tbl_Backdrop\" WHERE \"FormatSrNo\" = ? "
                                             "ORDER BY rowid DESC"),
                              {srNo});
    Database::run(query, kSource);
    if (!query.next())
        return std::nullopt;
    Backdrop b;
    b.placement = {query.value(0).toDouble(), query.value(1).toDouble(), query.value(2).toDouble(),
                   query.value(3).toDouble()};
    b.shown = SqlValues::toBool(query.value(4));
    b.image = query.value(5).toByteArray();
    // A placement that fails isValid, or a scan with no bytes, is treated as no scan at all.
    if (!b.placement.isValid() || b.image.isEmpty())
        return std::nullopt;
    return b;
}

void FormatLibrary::replaceContents(const QList<Entry> &entries, Layout layout, const QHash<int, Backdrop> &backdrops)
{
    // Everything in the lambda runs in one transaction; a throw anywhere, even after the delete,
    // rolls the library back.
    Database::inTransaction(m_db, kSource, [&] {
        deleteEverything(m_db);
        // The backdrop table is made only for a stored-layout library given at least one scan; a
        // plain-layout library never receives scans.
        const bool carryBackdrops = layout == Layout::Stored && !backdrops.isEmpty();
        if (carryBackdrops)
            run(m_db, Schema::libraryBackdropStatement());
        for (const Entry &e : entries) {
            run(m_db, QStringLiteral("INSERT INTO tbl_Format (SrNo, FName, mTop, mLeft) VALUES (?, ?, ?, ?)"),
                {e.header.srNo, e.header.name, e.header.topMargin, e.header.leftMargin});
            if (layout == Layout::Stored) {
                // The rows are copied because setOwner changes them in place. Each row is re-owned
                // by the entry's serial number, so it lands under the header written above
                // whatever owner it was read with.
                QList<StoredFieldRow::Columns> rows = e.rows;
                for (StoredFieldRow::Columns &row : rows)
                    StoredFieldRow::setOwner(row, e.header.srNo);
                FormatStore::appendStoredRows(m_db, rows);
            } else {
                insertPlainRows(m_db, e.header.srNo, e.rows);
            }
            const auto b = backdrops.constFind(e.header.srNo);
            // A scan whose key matches no entry's serial number is never written.
            if (carryBackdrops && b != backdrops.cend()) {
                QSqlQuery insert = prepare(
                    m_db, QStringLiteral("INSERT INTO \"tbl_Backdrop\" (\"FormatSrNo\", \"Kind\", \"OffsetX\", "
                                         "\"OffsetY\", \"ScaleX\", \"ScaleY\", \"Shown\", \"Data\") "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
                // scan.suffix fills the Kind column; the bytes themselves are stored unchanged in
                // Data.
                const BackdropScan scan = BackdropScan::fromBytes(b->image, e.header.name);
                // ScaleX and ScaleY hold the placement's pixels per inch.
                const QVariantList values{e.header.srNo,           scan.suffix,
                                          b->placement.offsetX,    b->placement.offsetY,
                                          b->placement.pixelsPerInchX, b->placement.pixelsPerInchY,
                                          SqlValues::fromBool(b->shown), b->image};
                for (int i = 0; i < values.size(); ++i)
                    insert.bindValue(i, values.at(i));
                Database::run(insert, kSource);
            }
        }
    });
}

void FormatLibrary::empty()
{
    // Unlike replaceContents, this writes nothing back and creates no backdrop table.
    Database::inTransaction(m_db, kSource, [&] { deleteEverything(m_db); });
}
