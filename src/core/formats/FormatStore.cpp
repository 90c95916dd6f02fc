/*
 * Keeps formats in the main database: headers in tbl_Format and encoded field rows in
 * tbl_FormatDetail, linked through an encoded owner column, plus a working copy of one format's
 * rows in tbl_TempFormat that the designer edits before saving. Each write runs inside
 * inTransaction, with the rows encoded beforehand where encoding can fail, and with the taken-name
 * check and the unchanged-since-read guard made inside the transaction. Lookups by name match
 * case-blind and take the lowest serial number. The working copy is filled by loadWorkingRows or
 * fillWorkingRows, edited by replaceWorkingRow and turned into a saved format by saveWorkingRows,
 * which re-owns the rows and copies them across.
 */
#include "core/formats/FormatStore.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/RowGuard.h"
#include "core/data/SerialNumbers.h"
#include "core/data/SqlValues.h"
#include "core/formats/BackdropStore.h"
#include "core/formats/FieldValues.h"
#include "core/formats/StoredFieldRow.h"
#include "core/formats/StoredTextCodec.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Format store");

// The seven header columns, in the positions readHeader reads and insertHeader binds; Current is
// quoted because CURRENT is an SQL keyword.
const QString kHeaderColumns = QStringLiteral("SrNo, FName, mTop, mLeft, \"Current\", IRate, Comm");

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql)
{
    return Database::prepare(db, sql, kSource);
}

void run(QSqlQuery &query)
{
    Database::run(query, kSource);
}

// Each value is added with addBindValue, so the n-th ? of sql takes the n-th value.
void run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = prepare(db, sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    run(query);
}

double numberOrZero(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// Reads by position from a query selecting kHeaderColumns; a NULL margin, quantity or amount reads
// as 0.
FormatHeader readHeader(const QSqlQuery &query)
{
    FormatHeader h;
    h.srNo = query.value(0).toInt();
    h.name = query.value(1).toString();
    h.topMargin = numberOrZero(query.value(2));
    h.leftMargin = numberOrZero(query.value(3));
    h.current = SqlValues::toBool(query.value(4));
    h.quantity = numberOrZero(query.value(5));
    h.amount = numberOrZero(query.value(6));
    return h;
}

// where may end in an ORDER BY; only the first row is read, so that ordering decides which of
// several matches comes back.
std::optional<FormatHeader> firstHeader(const QSqlDatabase &db, const QString &where,
                                        const QVariantList &values)
{
    QSqlQuery query =
        prepare(db, QStringLiteral("SELECT %1 FROM tbl_Format WHERE %2").arg(kHeaderColumns, where));
    for (const QVariant &v : values)
        query.addBindValue(v);
    run(query);
    if (!query.next())
        return std::nullopt;
    return readHeader(query);
}

// Lookups go by name and take the lowest serial number, so a second format
// of a name could never be loaded, deleted or made current. Checked inside
// the writing transaction, so two screens saving one name cannot both pass.
void refuseTakenName(const QSqlDatabase &db, const FormatHeader &h)
{
    // The format's own serial number is left out, so saving a format again under its own name
    // passes.
    QSqlQuery query = prepare(db, QStringLiteral("SELECT FName FROM tbl_Format WHERE %1 = ? AND SrNo <> ?")
                                      .arg(Database::caseBlind(QStringLiteral("FName"))));
    query.addBindValue(h.name.trimmed());
    query.addBindValue(h.srNo);
    run(query);
    // Example: saving "Invoice" as SrNo 5 while SrNo 2 holds "INVOICE" throws, naming "INVOICE".
    if (query.next()) {
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                            QStringLiteral("A format named \"%1\" already exists.").arg(query.value(0).toString()));
    }
}

void insertHeader(const QSqlDatabase &db, const FormatHeader &h, FormatStore::IssueValues issueValues)
{
    refuseTakenName(db, h);
    const bool write = issueValues == FormatStore::IssueValues::Write;
    // A null QVariant of double type, so Omit stores NULL for quantity and amount rather than 0.
    const QVariant none(QMetaType::fromType<double>());
    // The name is stored trimmed, matching the trimmed form refuseTakenName checks.
    run(db, QStringLiteral("INSERT INTO tbl_Format (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kHeaderColumns),
        {h.srNo, h.name.trimmed(), h.topMargin, h.leftMargin, SqlValues::fromBool(h.current),
         write ? QVariant(h.quantity) : none, write ? QVariant(h.amount) : none});
}

void deleteFormat(const QSqlDatabase &db, int srNo)
{
    run(db, QStringLiteral("DELETE FROM tbl_Format WHERE SrNo = ?"), {srNo});
    // Field rows are found by the encoded owner, not by a plain serial number.
    run(db, QStringLiteral("DELETE FROM tbl_FormatDetail WHERE %1 = ?").arg(StoredFieldRow::OwnerColumn),
        {StoredFieldRow::encodedOwner(srNo)});
}

// Encoding can throw for text the code page cannot hold, which is why replace and fillWorkingRows
// encode before opening a transaction.
QList<StoredFieldRow::Columns> encodeRows(const QList<FieldRow> &rows, int srNo)
{
    QList<StoredFieldRow::Columns> out;
    out.reserve(rows.size());
    for (const FieldRow &row : rows)
        out.append(StoredFieldRow::toColumns(row, srNo));
    return out;
}

void insertRows(const QSqlDatabase &db, const QString &table, const QList<StoredFieldRow::Columns> &rows)
{
    if (rows.isEmpty())
        return;
    // Sixteen placeholders, one per stored column; the statement is prepared once per call and
    // rebound for each row, and nothing runs for an empty list.
    QSqlQuery query =
        prepare(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?)")
                        .arg(table, StoredFieldRow::columnList()));
    for (const StoredFieldRow::Columns &row : rows) {
        for (int i = 0; i < StoredFieldRow::ColumnCount; ++i)
            query.bindValue(i, row[static_cast<std::size_t>(i)]);
        run(query);
    }
}

QList<FieldRow> readRows(QSqlQuery &query)
{
    QList<FieldRow> rows;
    // One buffer is reused for every row; each slot is overwritten before the row is decoded.
    StoredFieldRow::Columns columns;
    while (query.next()) {
        for (int i = 0; i < StoredFieldRow::ColumnCount; ++i)
            columns[static_cast<std::size_t>(i)] = query.value(i);
        rows.append(StoredFieldRow::fromColumns(columns));
    }
    return rows;
}

// The field rows of format `srNo`, selected and ready to read.
QSqlQuery selectFieldRows(const QSqlDatabase &db, int srNo)
{
    QSqlQuery query = prepare(db, QStringLiteral("SELECT %1 FROM tbl_FormatDetail WHERE %2 = ?")
                                      .arg(StoredFieldRow::columnList(), StoredFieldRow::OwnerColumn));
    query.addBindValue(StoredFieldRow::encodedOwner(srNo));
    run(query);
    return query;
}

// The stored (encoded) codes of the working rows by their decoded code in
// capitals, so that codes match case-blind. A code that does not decode
// matches nothing.
QHash<QString, QStringList> workingCodes(const QSqlDatabase &db)
{
    // DISTINCT lists each stored code once, so a repeated code is deleted or updated once per
    // call.
    QSqlQuery query =
        prepare(db, QStringLiteral("SELECT DISTINCT %1 FROM tbl_TempFormat").arg(StoredFieldRow::CodeColumn));
    run(query);
    QHash<QString, QStringList> byCode;
    while (query.next()) {
        const QString stored = query.value(0).toString();
        try {
            // Example: stored codes decoding to "amt" and "AMT" both go under "AMT", so either
            // spelling finds both rows.
            byCode[StoredTextCodec::decode(stored).toUpper()].append(stored);
        } catch (const QuorvaneError &) {
        }
    }
    return byCode;
}

int countOf(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query = prepare(db, sql);
    run(query);
    // Reads the first column of the first row, or 0 when the query returns no row.
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

FormatStore::FormatStore(QSqlDatabase db)
    : m_db(std::move(db))
{}

template <typename Work> void FormatStore::inTransaction(Work &&work)
{
    // A throw from work rolls back everything it wrote on m_db.
    Database::inTransaction(m_db, kSource, std::forward<Work>(work));
}

int FormatStore::nextSerialNumber() const
{
    // Drawn under the Format key; the writers call it inside their transaction, so a failed write
    // rolls the draw back with the rest.
    return SerialNumbers::next(m_db, SerialKey::Format);
}

QList<FormatHeader> FormatStore::headers() const
{
    // Every header, in no set order.
    QSqlQuery query = prepare(m_db, QStringLiteral("SELECT %1 FROM tbl_Format").arg(kHeaderColumns));
    run(query);
    QList<FormatHeader> out;
    while (query.next())
        out.append(readHeader(query));
    return out;
}

QStringList FormatStore::names() const
{
    QSqlQuery query = prepare(m_db, QStringLiteral("SELECT FName FROM tbl_Format WHERE FName IS NOT NULL "
                                                   "ORDER BY %1, SrNo")
                                        .arg(Database::caseBlind(QStringLiteral("FName"))));
    run(query);
    QStringList out;
    while (query.next())
        out.append(query.value(0).toString());
    return out;
}

std::optional<FormatHeader> FormatStore::findByName(const QString &name) const
{
    // The name is trimmed before comparing; of several case-blind matches, the lowest serial
    // number wins.
    return firstHeader(
        m_db, QStringLiteral("%1 = ? ORDER BY SrNo").arg(Database::caseBlind(QStringLiteral("FName"))),
        {name.trimmed()});
}

std::optional<FormatHeader> FormatStore::header(int srNo) const
{
    return firstHeader(m_db, QStringLiteral("SrNo = ?"), {srNo});
}

std::optional<FormatHeader> FormatStore::current() const
{
    // Ordered, so that an office with several marks prints with the same
    // format every time.
    return firstHeader(m_db, QStringLiteral("\"Current\" <> 0 ORDER BY SrNo"), {});
}

std::optional<bool> FormatStore::storedMark(int srNo) const
{
    const std::optional<FormatHeader> stored = header(srNo);
    // Nothing when no header has srNo, so callers fall back to the mark they were given.
    return stored ? std::optional<bool>(stored->current) : std::nullopt;
}

int FormatStore::currentCount() const
{
    return countOf(m_db, QStringLiteral("SELECT count(*) FROM tbl_Format WHERE \"Current\" <> 0"));
}

QList<FieldRow> FormatStore::fieldRows(int srNo) const
{
    // Rows come back decoded into FieldRow; the working table is not involved.
    QSqlQuery query = selectFieldRows(m_db, srNo);
    return readRows(query);
}

// The encoded columns exactly as stored, with no decoding, ready to copy into a library.
QList<StoredFieldRow::Columns> FormatStore::storedRows(int srNo) const
{
    QSqlQuery query = selectFieldRows(m_db, srNo);
    QList<StoredFieldRow::Columns> rows;
    while (query.next()) {
        StoredFieldRow::Columns columns;
        for (int i = 0; i < StoredFieldRow::ColumnCount; ++i)
            columns[static_cast<std::size_t>(i)] = query.value(i);
        rows.append(columns);
    }
    return rows;
}

std::optional<Format> FormatStore::load(const QString &name) const
{
    const auto h = findByName(name);
    if (!h)
        return std::nullopt;
    return Format{*h, fieldRows(h->srNo)};
}

std::optional<Format> FormatStore::loadCurrent() const
{
    const auto h = current();
    if (!h)
        return std::nullopt;
    return Format{*h, fieldRows(h->srNo)};
}

FormatStore::Version FormatStore::version(int srNo) const
{
    // The current mark is cleared, so a change of the mark alone does not count as a change to the
    // format.
    Version v{header(srNo), fieldRows(srNo)};
    if (v.header)
        v.header->current = false;
    return v;
}

void FormatStore::holdUnchanged(int srNo, const std::optional<Version> &asRead)
{
    // Without a version as read there is nothing to compare, and no guard is taken.
    if (asRead)
        RowGuard::holdUnchanged(m_db, QStringLiteral("tbl_Format"), QStringLiteral("SrNo"), srNo, kSource,
                                [&] { return version(srNo) == *asRead; });
}

void FormatStore::replace(const Format &format, const Version &asRead)
{
    replace(format, std::optional(asRead));
}

void FormatStore::replace(const Format &format)
{
    replace(format, std::nullopt);
}

void FormatStore::replace(const Format &format, const std::optional<Version> &asRead)
{
    const int srNo = format.header.srNo;
    // Encode before touching anything: a text the code page cannot hold
    // fails the save with nothing deleted.
    const QList<StoredFieldRow::Columns> rows = encodeRows(format.rows, srNo);
    inTransaction([&] {
        // Runs first in the transaction; the guard's check compares the format as stored now with
        // asRead before anything is deleted.
        holdUnchanged(srNo, asRead);
        FormatHeader h = format.header;
        // The mark already stored wins over the one passed in; only when no header has srNo is the
        // passed mark written.
        h.current = storedMark(srNo).value_or(h.current);
        // Delete then insert: the header and every field row are replaced whole, and the
        // taken-name check in insertHeader runs with the old header already gone.
        deleteFormat(m_db, srNo);
        insertHeader(m_db, h, IssueValues::Write);
        insertRows(m_db, QStringLiteral("tbl_FormatDetail"), rows);
    });
}

int FormatStore::create(const Format &format, IssueValues issueValues)
{
    int srNo = 0;
    inTransaction([&] {
        // The serial number is drawn inside the transaction, and the rows are encoded inside it
        // too, so an encoding failure rolls back the header and the draw.
        srNo = nextSerialNumber();
        FormatHeader h = format.header;
        h.srNo = srNo;
        insertHeader(m_db, h, issueValues);
        insertRows(m_db, QStringLiteral("tbl_FormatDetail"), encodeRows(format.rows, srNo));
    });
    return srNo;
}

int FormatStore::createFromStored(const FormatHeader &header, QList<StoredFieldRow::Columns> rows)
{
    int srNo = 0;
    inTransaction([&] {
        srNo = nextSerialNumber();
        // Only the name and margins are copied: current stays false, and Omit stores quantity and
        // amount as NULL.
        FormatHeader h;
        h.srNo = srNo;
        h.name = header.name;
        h.topMargin = header.topMargin;
        h.leftMargin = header.leftMargin;
        insertHeader(m_db, h, IssueValues::Omit);
        // rows is taken by value because each row is re-owned here by the new serial number.
        for (StoredFieldRow::Columns &row : rows)
            StoredFieldRow::setOwner(row, srNo);
        insertRows(m_db, QStringLiteral("tbl_FormatDetail"), rows);
    });
    return srNo;
}

// Opens no transaction of its own; FormatLibrary::replaceContents calls it on the library
// connection inside its own.
void FormatStore::appendStoredRows(const QSqlDatabase &db, const QList<StoredFieldRow::Columns> &rows)
{
    insertRows(db, QStringLiteral("tbl_FormatDetail"), rows);
}

void FormatStore::remove(int srNo)
{
    inTransaction([&] {
        deleteFormat(m_db, srNo);
        // The format's scan is forgotten in the same transaction, so a failure keeps both.
        BackdropStore::forget(m_db, srNo);
    });
}

void FormatStore::markCurrent(const QString &name)
{
    inTransaction([&] {
        // Looked up inside the transaction, so the name cannot vanish between the check and the
        // update.
        const auto h = findByName(name);
        if (!h) {
            throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                                QStringLiteral("There is no format named \"%1\".").arg(name.trimmed()));
        }
        // Every mark is cleared before one is set, so afterwards exactly one header is marked: the
        // lowest serial number with that name.
        run(m_db, QStringLiteral("UPDATE tbl_Format SET \"Current\" = ?"), {SqlValues::fromBool(false)});
        run(m_db, QStringLiteral("UPDATE tbl_Format SET \"Current\" = ? WHERE SrNo = ?"),
            {SqlValues::fromBool(true), h->srNo});
    });
}

void FormatStore::clearWorkingRows()
{
    // A single delete, so no transaction is opened.
    run(m_db, QStringLiteral("DELETE FROM tbl_TempFormat"));
}

int FormatStore::loadWorkingRows(int srNo)
{
    int copied = 0;
    inTransaction([&] {
        run(m_db, QStringLiteral("DELETE FROM tbl_TempFormat"));
        // Copies the encoded columns from table to table with no decoding; the rows keep their
        // owner.
        QSqlQuery query = prepare(m_db, QStringLiteral("INSERT INTO tbl_TempFormat (%1) SELECT %1 "
                                                       "FROM tbl_FormatDetail WHERE %2 = ?")
                                            .arg(StoredFieldRow::columnList(), StoredFieldRow::OwnerColumn));
        query.addBindValue(StoredFieldRow::encodedOwner(srNo));
        run(query);
        // numRowsAffected of the INSERT, the number of rows copied; 0 when the format has none.
        copied = query.numRowsAffected();
    });
    return copied;
}

void FormatStore::fillWorkingRows(const QList<FieldRow> &rows, int srNo)
{
    // Encoded before the transaction, so a failed encoding leaves the working rows as they were.
    const QList<StoredFieldRow::Columns> encoded = encodeRows(rows, srNo);
    inTransaction([&] {
        run(m_db, QStringLiteral("DELETE FROM tbl_TempFormat"));
        insertRows(m_db, QStringLiteral("tbl_TempFormat"), encoded);
    });
}

void FormatStore::replaceWorkingRow(const FieldRow &row, int srNo)
{
    const QList<StoredFieldRow::Columns> encoded = encodeRows({row}, srNo);
    inTransaction([&] {
        // Every stored spelling of the row's code, matched case-blind, is deleted before the new
        // row goes in; a code not yet present simply adds a row.
        for (const QString &stored : workingCodes(m_db).value(row.code.toUpper()))
            run(m_db,
                QStringLiteral("DELETE FROM tbl_TempFormat WHERE %1 = ?").arg(StoredFieldRow::CodeColumn),
                {stored});
        insertRows(m_db, QStringLiteral("tbl_TempFormat"), encoded);
    });
}

QList<FieldRow> FormatStore::workingRows() const
{
    QSqlQuery query =
        prepare(m_db, QStringLiteral("SELECT %1 FROM tbl_TempFormat").arg(StoredFieldRow::columnList()));
    run(query);
    return readRows(query);
}

int FormatStore::workingRowCount() const
{
    return countOf(m_db, QStringLiteral("SELECT count(*) FROM tbl_TempFormat"));
}

std::optional<int> FormatStore::saveWorkingRows(FormatHeader header,
                                                const QList<ElementPlacement> &placements, bool asNew,
                                                const std::optional<Version> &asRead)
{
    // Encode every placement first, so that nothing is written when one fails.
    QList<std::pair<QString, StoredFieldRow::PlacementUpdate>> updates;
    updates.reserve(placements.size());
    // Every update is built before the transaction, so one that fails to encode leaves the working
    // rows and formats untouched.
    for (const ElementPlacement &p : placements)
        updates.append({p.code, StoredFieldRow::placementUpdate(p)});

    std::optional<int> savedAs;
    inTransaction([&] {
        // Read once: the updates change placements, not codes, so the map stays true through the
        // loop.
        const QHash<QString, QStringList> codes = workingCodes(m_db);
        for (const auto &[code, update] : updates) {
            const QString sql = QStringLiteral("UPDATE tbl_TempFormat SET %1 WHERE %2 = ?")
                                    .arg(update.assignments, StoredFieldRow::CodeColumn);
            for (const QString &stored : codes.value(code.toUpper()))
                run(m_db, sql, QVariantList(update.values) << stored);
        }
        // With no working rows nothing is saved and nullopt comes back, though the placement
        // updates above are still committed.
        if (workingRowCount() == 0)
            return;

        // A new format takes a fresh serial number and keeps the header's own mark; a replaced one
        // is guarded, keeps its stored mark and is deleted before it is written again.
        if (asNew) {
            header.srNo = nextSerialNumber();
        } else {
            holdUnchanged(header.srNo, asRead);
            header.current = storedMark(header.srNo).value_or(header.current);
            deleteFormat(m_db, header.srNo);
        }
        insertHeader(m_db, header, IssueValues::Write);
        const QString owner = StoredFieldRow::encodedOwner(header.srNo);
        // The working rows now belong to the format they were saved under.
        run(m_db, QStringLiteral("UPDATE tbl_TempFormat SET %1 = ?").arg(StoredFieldRow::OwnerColumn),
            {owner});
        // Copied, not moved: tbl_TempFormat keeps the rows, now owned by the saved serial number,
        // so saving again works from the same copy.
        run(m_db, QStringLiteral("INSERT INTO tbl_FormatDetail (%1) SELECT %1 FROM tbl_TempFormat")
                      .arg(StoredFieldRow::columnList()));
        savedAs = header.srNo;
    });
    return savedAs;
}
