#include "core/migration/UpgradeSchema.h"

#include "core/data/Database.h"
#include "core/data/Schema.h"

#include <QSqlQuery>

#include <array>

namespace {

using UpgradeOperations::NewColumn;

const QString kSource = QStringLiteral("Upgrade");

// The columns step 1 adds to tbl_Record, in the order they are added. The type words keep the
// older program's spelling and are mapped by UpgradeOperations::sqlType.
constexpr std::array<NewColumn, 7> kVersion1Columns = {{
    {"Pan1", "nvarchar(50)"},
    {"Pan2", "nvarchar(50)"},
    {"Occu", "nvarchar(50)"},
    {"NName", "nvarchar(250)"},
    {"GName", "nvarchar(250)"},
    {"NBDt", "nvarchar(50)"},
    {"NAddress", "memo"},
}};

// Step 2.00's columns. Their presence also marks the names as joined, so any one of them is enough
// for namesJoined.
constexpr std::array<NewColumn, 10> kPaymentColumns = {{
    {"Qty", "number"},
    {"QtyW", "memo"},
    {"Price", "number"},
    {"PriceW", "memo"},
    {"PAmt", "number"},
    {"PAmtW", "memo"},
    {"PType", "nvarchar(50)"},
    {"ChNo", "nvarchar(50)"},
    {"PDt", "datetime"},
    {"BName", "nvarchar(250)"},
}};

// "Double" keeps the older capitalisation; sqlType lower-cases it.
constexpr std::array<NewColumn, 2> kIssueValueColumns = {{
    {"IRate", "Double"},
    {"Comm", "Double"},
}};

// One value of a catalogue query; the statement's own failure is the
// database's failure, not a missing object.
QSqlQuery catalogue(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = Database::prepare(db, sql, kSource);
    // Values bind by position, in the order of the ? marks.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    Database::run(query, kSource);
    return query;
}

bool hasObject(const QSqlDatabase &db, const QString &schema, const QString &type, const QString &name)
{
    // The schema is quoted into the text because an identifier cannot be bound. Names compare
    // through lower(), without regard to case.
    QSqlQuery q = catalogue(db,
                            QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = ? AND lower(name) = lower(?)")
                                .arg(UpgradeOperations::quoted(schema)),
                            {type, name});
    // Any row at all means the object exists.
    return q.next();
}

bool lacksAny(const QSqlDatabase &db, const QString &table, std::span<const NewColumn> columns)
{
    // Reads only main, where the step columns live.
    const QStringList have = UpgradeSchema::columnsOf(db, QStringLiteral("main"), table);
    for (const NewColumn &c : columns) {
        // True at the first absent column; for example, a missing NAddress alone makes step 1 due.
        if (!have.contains(QLatin1String(c.name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool hasIndex(const QSqlDatabase &db, const QString &createStatement)
{
    // "CREATE INDEX [IF NOT EXISTS] name ON ..."
    const QStringList words = createStatement.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qsizetype on = words.indexOf(QStringLiteral("ON"));
    return on > 0 && hasObject(db, QStringLiteral("main"), QStringLiteral("index"), words.at(on - 1));
}

} // namespace

namespace UpgradeSchema {

std::span<const NewColumn> version1Columns()
{
    return kVersion1Columns;
}

std::span<const NewColumn> paymentColumns()
{
    return kPaymentColumns;
}

std::span<const NewColumn> issueValueColumns()
{
    return kIssueValueColumns;
}

QStringList version3Tables()
{
    return {QStringLiteral("tbl_Application"), QStringLiteral("tbl_AssignClient"), QStringLiteral("tbl_Brokerage"),
            QStringLiteral("tbl_MBMaster"),    QStringLiteral("tbl_Print"),        QStringLiteral("tbl_TempFormat"),
            QStringLiteral("tbl_DeletedRecord")};
}

bool hasTable(const QSqlDatabase &db, const QString &schema, const QString &table)
{
    return hasObject(db, schema, QStringLiteral("table"), table);
}

bool hasView(const QSqlDatabase &db, const QString &schema, const QString &view)
{
    return hasObject(db, schema, QStringLiteral("view"), view);
}

QStringList columnsOf(const QSqlDatabase &db, const QString &schema, const QString &table)
{
    QSqlQuery q = catalogue(db, QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {table, schema});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool hasColumn(const QSqlDatabase &db, const QString &schema, const QString &table, const QString &column)
{
    return columnsOf(db, schema, table).contains(column, Qt::CaseInsensitive);
}

FieldRows fieldRows(const QSqlDatabase &db, const QString &schema)
{
    // Checked first, because a leftover _Old table means a conversion stopped midway, whatever
    // tbl_FormatDetail now looks like.
    if (hasTable(db, schema, QStringLiteral("tbl_FormatDetail_Old")))
        return FieldRows::Interrupted;
    const QStringList columns = columnsOf(db, schema, QStringLiteral("tbl_FormatDetail"));
    if (columns.isEmpty())
        return FieldRows::Missing;
    // Stored needs all sixteen fld columns. Having only fld1 to fld15 falls through to the
    // older-layout test, which fails unless all eight older columns are there.
    bool stored = true;
    for (int i = 1; i <= 16; ++i)
        stored = stored && columns.contains(QStringLiteral("fld%1").arg(i), Qt::CaseInsensitive);
    if (stored)
        return FieldRows::Stored;
    // Older needs every one of the eight; lacking any one makes the layout Unknown.
    for (const char *older : {"SrNo", "FieldName", "mLeft", "mTop", "mWidth", "CanGrow", "mChar", "Visible"}) {
        if (!columns.contains(QLatin1String(older), Qt::CaseInsensitive))
            return FieldRows::Unknown;
    }
    return FieldRows::Older;
}

bool namesJoined(const QSqlDatabase &db)
{
    const QStringList have = columnsOf(db, QStringLiteral("main"), QStringLiteral("tbl_Record"));
    // Any single payment column counts, since step 2.00 adds them in the same transaction as the
    // join.
    for (const NewColumn &c : kPaymentColumns) {
        if (have.contains(QLatin1String(c.name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool viewIsCurrent(const QSqlDatabase &db, const QString &view, const QString &createStatement)
{
    QSqlQuery q = catalogue(db,
                            QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'view' AND "
                                           "lower(name) = lower(?)"),
                            {view});
    // Compared after trimming only, so any other difference in the text counts as not current.
    return q.next() && q.value(0).toString().trimmed() == createStatement.trimmed();
}

QStringList currentViewStatements()
{
    return {Schema::recordQueryStatement(), Schema::issueWiseQueryStatement(), Schema::payableQueryStatement(),
            Schema::printQueryStatement(), Schema::mapQueryStatement()};
}

Due due(const QSqlDatabase &db, const QStringList &libraries)
{
    const QString main = QStringLiteral("main");
    const QString record = QStringLiteral("tbl_Record");
    Due due;
    due.step1 = !hasTable(db, main, QStringLiteral("tbl_Map")) || !hasView(db, main, QStringLiteral("Qur_Map")) ||
                lacksAny(db, record, kVersion1Columns);
    due.step200 = lacksAny(db, record, kPaymentColumns);

    // step300 accumulates with ||, so once it is true the remaining checks are skipped. The checks
    // run as tables, issue columns, main's field rows, each library's field rows, then the three
    // indexes.
    for (const QString &table : version3Tables())
        due.step300 = due.step300 || !hasTable(db, main, table);
    due.step300 = due.step300 || lacksAny(db, QStringLiteral("tbl_Format"), kIssueValueColumns) ||
                  fieldRows(db, main) != FieldRows::Stored;
    for (const QString &library : libraries)
        due.step300 = due.step300 || fieldRows(db, library) != FieldRows::Stored;
    for (const QString &index : {Schema::recordIndexStatement(), Schema::applicationIndexStatement(),
                                 Schema::formatDetailIndexStatement()})
        due.step300 = due.step300 || !hasIndex(db, index);

    // Both tables need both bank-code columns. For example, a tbl_DeletedRecord made without them
    // still makes step 4.00 due.
    for (const char *table : {"tbl_Record", "tbl_DeletedRecord"}) {
        const QStringList have = columnsOf(db, main, QLatin1String(table));
        due.step400 = due.step400 || !have.contains(QStringLiteral("RTGS"), Qt::CaseInsensitive) ||
                      !have.contains(QStringLiteral("IFCI"), Qt::CaseInsensitive);
    }

    // backdrops is a single check: due only when tbl_Backdrop is absent from main.
    due.backdrops = !hasTable(db, main, QStringLiteral("tbl_Backdrop"));

    // The view name is the statement's third space-separated word; for example, "CREATE VIEW
    // Qur_Map AS ..." gives Qur_Map.
    for (const QString &sql : currentViewStatements())
        due.views = due.views || !viewIsCurrent(db, sql.section(QLatin1Char(' '), 2, 2), sql);
    return due;
}

} // namespace UpgradeSchema
