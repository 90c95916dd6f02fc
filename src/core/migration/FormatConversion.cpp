/*
 * Turns the older typed field table into the sixteen encoded columns, for the main database and
 * for an attached format library, through one shared convert routine. convert classifies the
 * table's layout, moves the older table aside under another name, creates the new table, copies
 * each older row through defaultRow and StoredFieldRow, then drops the older table. The readers
 * for text, numbers and flags throw QuorvaneError TypeMismatch on a null or unreadable value. Main
 * differs from Library in reading grouped by SrNo, in adding eight rows before each format and in
 * building the index. addBankCodeRows separately adds three hidden code rows for each owner that
 * lacks them.
 */
#include "core/migration/FormatConversion.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/formats/FieldValues.h"
#include "core/formats/StoredFieldRow.h"
#include "core/formats/StoredTextCodec.h"
#include "core/migration/UpgradeOperations.h"
#include "core/migration/UpgradeSchema.h"

#include <QSqlQuery>

#include <array>
#include <cmath>

namespace {

const QString kSource = QStringLiteral("Format conversion");
const QString kTable = QStringLiteral("tbl_FormatDetail");

// The older rows wait under this name while they are copied; when the layout is Interrupted, this
// table still exists from the stop.
const QString kOldTable = QStringLiteral("tbl_FormatDetail_Old");

enum class Kind { Library, Main };

// The sixteen placeholders match the sixteen columns of StoredFieldRow::columnList; the default is
// the unqualified table, as addBankCodeRows uses it.
QString insertStatement(const QString &table = kTable)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .arg(table, StoredFieldRow::columnList());
}

// Binds by position, so the columns must come in columnList order; one prepared query serves every
// row, each bind replacing the previous value.
void insert(QSqlQuery &query, const StoredFieldRow::Columns &columns)
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        query.bindValue(static_cast<int>(i), columns[i]);
    Database::run(query, kSource);
}

// The older value of `column` in its text form; a null cannot be converted.
QString textOf(const QVariant &value, const char *column, const QVariant &srNo)
{
    // The message names the column and the row's SrNo, so the format holding the bad row can be
    // found.
    if (value.isNull()) {
        throw QuorvaneError(ErrorNumber::TypeMismatch, kSource,
                            QStringLiteral("Invalid use of Null: %1 of a field row of format %2 is empty.")
                                .arg(QLatin1String(column), srNo.toString()));
    }
    return value.toString();
}

double numberOf(const QVariant &value, const char *column, const QVariant &srNo)
{
    const QString text = textOf(value, column, srNo);
    // Text that toNumber cannot read, such as "abc" in mLeft, is refused here rather than stored
    // as zero.
    const auto number = FieldValues::toNumber(text);
    if (!number) {
        throw QuorvaneError(ErrorNumber::TypeMismatch, kSource,
                            QStringLiteral("Type mismatch: %1 of a field row of format %2 is \"%3\".")
                                .arg(QLatin1String(column), srNo.toString(), text));
    }
    return *number;
}

bool flagOf(const QVariant &value, const char *column, const QVariant &srNo)
{
    const QString text = textOf(value, column, srNo);
    const auto flag = FieldValues::toBool(text);
    if (!flag) {
        throw QuorvaneError(ErrorNumber::TypeMismatch, kSource,
                            QStringLiteral("Type mismatch: %1 of a field row of format %2 is \"%3\".")
                                .arg(QLatin1String(column), srNo.toString(), text));
    }
    return *flag;
}

// SrNo must be a whole number within int range: 12 gives 12, while 12.5 and 3000000000 throw.
int formatOf(const QVariant &srNo)
{
    const double value = numberOf(srNo, "SrNo", srNo);
    if (value != std::floor(value) || std::abs(value) > 2147483647.0) {
        throw QuorvaneError(ErrorNumber::TypeMismatch, kSource,
                            QStringLiteral("Type mismatch: the format number %1 is not a whole number.")
                                .arg(srNo.toString()));
    }
    return static_cast<int>(value);
}

// Each part is quoted separately, so the statement names the table inside the given schema and not
// one in main.
QString qualified(const QString &schema, const QString &table)
{
    return UpgradeOperations::quoted(schema) + QLatin1Char('.') + UpgradeOperations::quoted(table);
}

// Converts the field table of `schema` when it is in the older layout, or
// finishes a conversion an older program left half done (the older table
// renamed, the new one perhaps partly filled). A missing table is made
// empty. Returns whether older rows were converted.
bool convert(QSqlDatabase &db, const QString &schema, Kind kind, quint32 textColour)
{
    // Only Older and Interrupted reach the copy below; Stored returns at once, Missing creates an
    // empty table and Unknown throws.
    const UpgradeSchema::FieldRows layout = UpgradeSchema::fieldRows(db, schema);
    switch (layout) {
    case UpgradeSchema::FieldRows::Stored: return false;
    case UpgradeSchema::FieldRows::Missing:
        // A missing table gets the current layout with no rows, and returns false so no notice is
        // added; only main gets the index.
        Database::exec(db, Schema::fieldRowTableStatement(qualified(schema, kTable)), kSource);
        if (kind == Kind::Main)
            Database::exec(db, Schema::formatDetailIndexStatement(), kSource);
        return false;
    case UpgradeSchema::FieldRows::Unknown:
        // The table is left untouched; the throw lets the caller roll the transaction back.
        throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                            QStringLiteral("The table tbl_FormatDetail of %1 has columns of neither the older "
                                           "layout nor the current one; it has been left as it is.")
                                .arg(kind == Kind::Main ? QStringLiteral("the main database")
                                                        : QStringLiteral("the format library")));
    case UpgradeSchema::FieldRows::Interrupted:
        // The older rows are all in the renamed table; whatever the new
        // table got before the stop is made again from them.
        Database::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(qualified(schema, kTable)), kSource);
        break;
    case UpgradeSchema::FieldRows::Older:
        // The current name must be freed before the new table can take it; the older rows move
        // with the rename.
        Database::exec(db,
                       QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                           .arg(qualified(schema, kTable), UpgradeOperations::quoted(kOldTable)),
                       kSource);
        break;
    }
    // From here on, the older rows are always under kOldTable, whether they were just renamed or
    // left there by an interrupted run.
    const QString older = qualified(schema, kOldTable);
    Database::exec(db, Schema::fieldRowTableStatement(qualified(schema, kTable)), kSource);

    // Main reads in SrNo order, rowid breaking ties, so each format's rows arrive together and its
    // eight added rows are written once before them; the library keeps its pure stored order.
    QSqlQuery read = Database::prepare(
        db,
        QStringLiteral(
            "SELECT SrNo, FieldName, mLeft, mTop, mWidth, CanGrow, mChar, Visible FROM %1 ORDER BY %2")
            .arg(older, kind == Kind::Main ? QStringLiteral("SrNo, rowid") : QStringLiteral("rowid")),
        kSource);
    Database::run(read, kSource);
    QSqlQuery write = Database::prepare(db, insertStatement(qualified(schema, kTable)), kSource);

    // Older formats lack these codes; each gets them, visible, before its own rows.
    static const char *const added[] = {"Occupation11", "Occupation21", "Occupation31", "Occupation41",
                                        "Occupation51", "Occupation61", "Occupation71", "City3"};
    // Starts empty so that the first row always counts as a new format.
    std::optional<int> previous;
    while (read.next()) {
        const QVariant srNo = read.value(0);
        const int format = formatOf(srNo);
        // Example: older rows of formats 1, 1, 2 give eight added rows for 1, its two rows, eight
        // added rows for 2, then its one row.
        if (kind == Kind::Main && previous != format) {
            previous = format;
            for (const char *code : added)
                insert(write, StoredFieldRow::toColumns(
                                  FormatConversion::defaultRow(QLatin1String(code), textColour), format));
        }
        // Starting from defaultRow gives the attributes the older layout lacks (font, size,
        // colour, bold); only the eight older columns are overwritten.
        FieldRow row = FormatConversion::defaultRow(textOf(read.value(1), "FieldName", srNo), textColour);
        // The older positions and width are read as inches.
        row.left = Length::inches(numberOf(read.value(2), "mLeft", srNo));
        row.top = Length::inches(numberOf(read.value(3), "mTop", srNo));
        row.width = Length::inches(numberOf(read.value(4), "mWidth", srNo));
        row.canGrow = flagOf(read.value(5), "CanGrow", srNo);
        row.spacing = numberOf(read.value(6), "mChar", srNo);
        row.visible = flagOf(read.value(7), "Visible", srNo);
        insert(write, StoredFieldRow::toColumns(row, format));
    }
    // Both statements are finished first, so no active statement still refers to the older table
    // when it is dropped.
    read.finish();
    write.finish();
    Database::exec(db, QStringLiteral("DROP TABLE %1").arg(older), kSource);
    // The index is built only after all rows are in.
    if (kind == Kind::Main)
        Database::exec(db, Schema::formatDetailIndexStatement(), kSource);
    return true;
}

} // namespace

namespace FormatConversion {

// Fields not set here, such as position, width and spacing, keep what FieldRow itself gives them.
FieldRow defaultRow(const QString &code, quint32 textColour)
{
    FieldRow row;
    row.code = code;
    row.visible = true;
    row.canGrow = false;
    row.bold = false;
    row.italic = false;
    row.fontSize = 8.25;
    row.strikethrough = false;
    row.underline = false;
    row.colour = textColour;
    row.fontName = QStringLiteral("MS Sans Serif");
    return row;
}

void convertLibrary(QSqlDatabase &db, quint32 textColour, UpgradeNotices &notices, const QString &schema)
{
    // A notice is added only when older rows were actually converted; Stored and Missing tables
    // give none.
    if (convert(db, schema, Kind::Library, textColour))
        notices << upgradeInformation(QStringLiteral("Import Database Converted Successfully"));
}

void convertMain(QSqlDatabase &db, quint32 textColour, UpgradeNotices &notices)
{
    if (convert(db, QStringLiteral("main"), Kind::Main, textColour))
        notices << upgradeInformation(QStringLiteral("Database Converted Successfully"));
}

void addBankCodeRows(QSqlDatabase &db, quint32 textColour)
{
    // The owners exactly as stored (already encoded), in the order the
    // formats' rows were first written; rows without an owner belong to none.
    // A format that has a code's row already (written before an interruption,
    // or by a newer office) keeps it and gets no second one.
    static const char *const codes[] = {"FCode1", "RTGS1", "IFCI1"};
    // The codes are compared in their stored encoded form, because fld3 holds encoded text.
    QStringList encodedCodes;
    for (const char *code : codes)
        encodedCodes << StoredTextCodec::encode(QString::fromLatin1(code));
    // One result row per owner: each max(fld3 = ?) is 1 when any of that owner's rows has the
    // code. Example: an owner with only an FCode1 row gives (owner, 1, 0, 0), so RTGS1 and IFCI1
    // are added for it.
    QSqlQuery owners = Database::prepare(
        db,
        QStringLiteral("SELECT fld7, max(fld3 = ?), max(fld3 = ?), max(fld3 = ?) FROM tbl_FormatDetail "
                       "WHERE fld7 IS NOT NULL GROUP BY fld7 ORDER BY min(rowid)"),
        kSource);
    for (int i = 0; i < 3; ++i)
        owners.bindValue(i, encodedCodes.at(i));
    Database::run(owners, kSource);
    // All owners are collected and the query finished before any insert, so the new rows never
    // change the grouping being read.
    QList<std::pair<QVariant, std::array<bool, 3>>> stored;
    while (owners.next())
        stored.append({owners.value(0),
                       {owners.value(1).toBool(), owners.value(2).toBool(), owners.value(3).toBool()}});
    owners.finish();

    // Three template rows, hidden, built with format 0; only the owner column changes per owner.
    std::vector<StoredFieldRow::Columns> rows;
    for (const char *code : codes) {
        FieldRow row = defaultRow(QLatin1String(code), textColour);
        row.visible = false;
        rows.push_back(StoredFieldRow::toColumns(row, 0));
    }
    QSqlQuery write = Database::prepare(db, insertStatement(), kSource);
    for (const auto &[owner, has] : stored) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (has[i])
                continue;
            // The owner column is overwritten on each use; every other column stays as the
            // template made it.
            rows[i][6] = owner; // fld7
            insert(write, rows[i]);
        }
    }
}

} // namespace FormatConversion
