/*
 * Builds the statements that create the office database's tables, indexes and views, and runs
 * them. Most statements are fixed strings; the two client tables and Qur_Record are built from
 * kRecordColumns. mainStatements puts the engine's prelude first, passes each statement through
 * Dialect::schemaStatement for the target engine, and adds the engine's case-blind indexes last.
 * createMain, createLibrary and createPlainLibrary each run their list inside a single
 * Database::inTransaction call. The single-statement accessors hand out the same strings one at a
 * time, so an upgrade builds exactly what a new database gets.
 */
#include "core/data/Schema.h"

#include "core/data/Database.h"
#include "core/data/Dialect.h"

#include <QHash>
#include <QSqlQuery>

#include <array>
#include <functional>

namespace {

// Declared types are chosen so that Qt reads them back as the right kind:
// INTEGER and DOUBLE as numbers, BOOLEAN as bool, everything else as text.
// Dates are ISO text (see SqlValues).
constexpr std::array<Schema::Column, 49> kRecordColumns = {{
    {"SrNo", "DOUBLE"},
    {"SBCode", "INTEGER"},
    {"FCode", "INTEGER"},
    {"Dt", "DATE"},
    {"SBACode", "VARCHAR(255)"},
    {"Status", "VARCHAR(255)"},
    {"FirstName1", "TEXT"},
    {"FirstName2", "TEXT"},
    {"FirstName3", "TEXT"},
    {"SecondName1", "VARCHAR(255)"},
    {"SecondName2", "VARCHAR(255)"},
    {"SecondName3", "VARCHAR(255)"},
    {"LastName1", "TEXT"},
    {"LastName2", "TEXT"},
    {"LastName3", "TEXT"},
    {"BirthDt1", "DATE"},
    {"BirthDt2", "DATE"},
    {"BirthDt3", "DATE"},
    {"DPType", "VARCHAR(255)"},
    {"DPName", "VARCHAR(255)"},
    {"DPID", "VARCHAR(255)"},
    {"AccNo", "VARCHAR(255)"},
    {"Address", "TEXT"},
    {"City", "VARCHAR(255)"},
    {"PinCode", "VARCHAR(255)"},
    {"Category", "VARCHAR(255)"},
    {"TelNo", "VARCHAR(255)"},
    {"FaxNo", "VARCHAR(255)"},
    {"EMail", "VARCHAR(255)"},
    {"PanNo", "VARCHAR(255)"},
    {"Pan1", "VARCHAR(50)"},
    {"Pan2", "VARCHAR(50)"},
    {"Occu", "VARCHAR(50)"},
    {"NName", "VARCHAR(250)"},
    {"GName", "VARCHAR(250)"},
    {"NBDt", "VARCHAR(50)"},
    {"NAddress", "TEXT"},
    {"Qty", "DOUBLE"},
    {"QtyW", "TEXT"},
    {"Price", "DOUBLE"},
    {"PriceW", "TEXT"},
    {"PAmt", "DOUBLE"},
    {"PAmtW", "TEXT"},
    {"PType", "VARCHAR(50)"},
    {"ChNo", "VARCHAR(50)"},
    {"PDt", "DATETIME"},
    {"BName", "VARCHAR(250)"},
    {"RTGS", "VARCHAR(255)"},
    {"IFCI", "VARCHAR(255)"},
}};

// Short forms for the list in mainStatements; the quoting and column order come from the Schema
// functions they call.
QString createTable(const QString &table, std::span<const Schema::Column> columns)
{
    return Schema::createTableStatement(table, columns);
}

QString fieldRowTable(const QString &table)
{
    return Schema::fieldRowTableStatement(table);
}

// Qur_Record: every client column, the family's name in place of its code
// (under the old column name `Fcode`), then the broker code. The inner joins
// are intended: a client without a family or a broker code is not printable.
QString recordQuery()
{
    QStringList cols;
    // Keeps the order of kRecordColumns, so the view's columns line up with tbl_Record's.
    for (const auto &c : kRecordColumns) {
        const QString name = QLatin1String(c.name);
        // Only FCode is replaced. For example, {"SrNo", "DOUBLE"} gives r.SrNo and {"FCode",
        // "INTEGER"} gives f.FName AS Fcode, so the 49 entries give 49 columns.
        cols << (name == QLatin1String("FCode") ? QStringLiteral("f.FName AS Fcode")
                                                : QStringLiteral("r.") + name);
    }
    // Adding the broker code makes 50 columns in all.
    cols << QStringLiteral("c.BCode");
    // A client appears once for each matching row of tbl_FamilyMaster and of tbl_SBCodeMaster, so
    // a code held twice in either master lists that client twice.
    return QStringLiteral("CREATE VIEW Qur_Record AS SELECT %1 FROM (tbl_Record r "
                          "INNER JOIN tbl_FamilyMaster f ON r.FCode = f.FCode) "
                          "INNER JOIN tbl_SBCodeMaster c ON r.SBCode = c.SBCode")
        .arg(cols.join(QStringLiteral(", ")));
}

// `brokerColumn` picks the tbl_Application column matched to tbl_MBMaster.MBCode. `where`, with
// its own leading space, is appended as it is after the last join, and an empty one adds nothing.
QString applicationQuery(const QString &view, const QString &brokerColumn, const QString &where)
{
    return QStringLiteral("CREATE VIEW %1 AS SELECT fm.FName, r.FirstName1, m.MBName, m.Type, a.Rate, a.Qty, "
                          "a.ChNo, a.PDt, a.Bank, a.AppFormNo, a.AllotedQty, a.AmtR, a.AmtP "
                          "FROM ((tbl_Application a INNER JOIN tbl_MBMaster m ON a.%2 = m.MBCode) "
                          "INNER JOIN tbl_Format fm ON a.ISrNo = fm.SrNo) "
                          "INNER JOIN tbl_Record r ON a.CSrNo = r.SrNo%3")
        .arg(view, brokerColumn, where);
}

// Used by the main database and by both format libraries, so a format row has the same columns in
// each.
const char *const kFormatTable =
    "CREATE TABLE tbl_Format (SrNo INTEGER, FName VARCHAR(255), mTop DOUBLE, mLeft DOUBLE, "
    "\"Current\" BOOLEAN, IRate DOUBLE, Comm DOUBLE)";

// The scan of a blank form laid under a format's fields in the designer:
// the image file under Backdrops/ and where it lies, in inches and pixels
// to the inch. One row per format at most.
const char *const kBackdropTable =
    "CREATE TABLE \"tbl_Backdrop\" (\"FormatSrNo\" INTEGER, \"Image\" VARCHAR(255), \"OffsetX\" DOUBLE, "
    "\"OffsetY\" DOUBLE, \"ScaleX\" DOUBLE, \"ScaleY\" DOUBLE, \"Shown\" BOOLEAN)";
// A format library carries the scan itself, since it travels alone.
const char *const kLibraryBackdropTable =
    "CREATE TABLE IF NOT EXISTS \"tbl_Backdrop\" (\"FormatSrNo\" INTEGER, \"Kind\" VARCHAR(10), "
    "\"OffsetX\" DOUBLE, \"OffsetY\" DOUBLE, \"ScaleX\" DOUBLE, \"ScaleY\" DOUBLE, \"Shown\" BOOLEAN, "
    "\"Data\" BLOB)";

// fld7 is the column through which a format's field rows are found (its encoded owner, as
// mainStatements notes).
const char *const kFormatDetailIndex = "CREATE INDEX idx_FormatDetail_fld7 ON tbl_FormatDetail (fld7)";
// Clients are read, saved and printed by serial number, one row at a time:
// without it each lookup reads the whole table.
const char *const kRecordIndex = "CREATE INDEX IF NOT EXISTS idx_Record_SrNo ON tbl_Record (SrNo)";
// The brokerage calculation and the lists work on one issue's applications.
const char *const kApplicationIndex = "CREATE INDEX IF NOT EXISTS idx_Application_ISrNo ON tbl_Application (ISrNo)";

// Unlike mainStatements, this adds no prelude or case-blind indexes. It only translates each
// statement for the connection's engine and runs them all in one transaction.
void runAll(QSqlDatabase &db, const QStringList &statements)
{
    const QString source = QStringLiteral("Schema");
    // Read once, before the transaction, so every statement is translated for the same engine.
    const Dialect::Engine engine = Dialect::engineOf(db);
    Database::inTransaction(db, source, [&] {
        for (const QString &sql : statements)
            Database::exec(db, Dialect::schemaStatement(engine, sql), source);
    });
}

} // namespace

namespace Schema {

// Each column name is double-quoted and its type copied as declared, so {"SrNo", "DOUBLE"} becomes
// "SrNo" DOUBLE. The table name goes in as given, unquoted.
QString createTableStatement(const QString &table, std::span<const Column> columns)
{
    QStringList defs;
    for (const auto &c : columns)
        defs << QStringLiteral("\"%1\" %2").arg(QLatin1String(c.name), QLatin1String(c.type));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QStringLiteral(", ")));
}

QString fieldRowTableStatement(const QString &table)
{
    QStringList defs;
    // Runs from 1 to 16 inclusive, giving fld1 to fld16, which includes the fld7 that
    // kFormatDetailIndex needs.
    for (int i = 1; i <= 16; ++i)
        defs << QStringLiteral("fld%1 TEXT").arg(i);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QStringLiteral(", ")));
}

QString tableStatement(const QString &table)
{
    // Keyed by lower-case name, so "TBL_FORMAT" and "tbl_Format" both find kFormatTable. The
    // static hash is built once, on the first call. tbl_Record and tbl_DeletedRecord are absent
    // because createTable builds them from kRecordColumns.
    static const QHash<QString, QString> statements = {
        {QStringLiteral("tbl_familymaster"),
         QStringLiteral("CREATE TABLE tbl_FamilyMaster (FCode INTEGER, FName VARCHAR(255))")},
        {QStringLiteral("tbl_sbmaster"),
         QStringLiteral("CREATE TABLE tbl_SBMaster (SBCode INTEGER, SBName VARCHAR(255))")},
        {QStringLiteral("tbl_sbcodemaster"),
         QStringLiteral("CREATE TABLE tbl_SBCodeMaster (SrNo INTEGER, SBCode INTEGER, DesName VARCHAR(255), "
                        "BCode VARCHAR(255))")},
        {QStringLiteral("tbl_mbmaster"),
         QStringLiteral("CREATE TABLE tbl_MBMaster (MBCode INTEGER, MBName VARCHAR(255), Type VARCHAR(50))")},
        {QStringLiteral("tbl_format"), QLatin1String(kFormatTable)},
        {QStringLiteral("tbl_formatdetail"), fieldRowTable(QStringLiteral("tbl_FormatDetail"))},
        {QStringLiteral("tbl_tempformat"), fieldRowTable(QStringLiteral("tbl_TempFormat"))},
        {QStringLiteral("tbl_application"),
         QStringLiteral("CREATE TABLE tbl_Application (SrNo DOUBLE, ISrNo INTEGER, MBCode INTEGER, "
                        "CSrNo INTEGER, Rate DOUBLE, Qty INTEGER, Amount DOUBLE, ChNo VARCHAR(50), PDt DATE, "
                        "Bank VARCHAR(255), AppFormNo VARCHAR(255), AllotedQty INTEGER, AmtR DOUBLE, "
                        "AmtP DOUBLE, SubBroker INTEGER)")},
        {QStringLiteral("tbl_brokerage"),
         QStringLiteral("CREATE TABLE tbl_Brokerage (SrNo INTEGER, Dt DATE, Issue INTEGER, Broker INTEGER, "
                        "Type VARCHAR(50), CommType VARCHAR(50), Val DOUBLE, Executed VARCHAR(50))")},
        {QStringLiteral("tbl_assignclient"),
         QStringLiteral("CREATE TABLE tbl_AssignClient (Broker INTEGER, CSrNo INTEGER)")},
        {QStringLiteral("tbl_print"),
         QStringLiteral("CREATE TABLE tbl_Print (Name VARCHAR(255), Dt DATE, Tm TIME, Issue VARCHAR(255))")},
        {QStringLiteral("tbl_map"), QStringLiteral("CREATE TABLE tbl_Map (mTOp VARCHAR(50))")},
        {QStringLiteral("tbl_backdrop"), QLatin1String(kBackdropTable)},
    };
    // An unknown name gets an empty string from value(). The assertion stops on it only in debug
    // builds; a release build returns the empty string.
    const QString sql = statements.value(table.toLower());
    Q_ASSERT_X(!sql.isEmpty(), "Schema::tableStatement", "not a table of the schema");
    return sql;
}

QString libraryBackdropStatement()
{
    return QLatin1String(kLibraryBackdropTable);
}

QString formatDetailIndexStatement()
{
    return QLatin1String(kFormatDetailIndex);
}

// IF NOT EXISTS lets an upgrade run this on a database that already has the index.
QString recordIndexStatement()
{
    return QLatin1String(kRecordIndex);
}

QString applicationIndexStatement()
{
    return QLatin1String(kApplicationIndex);
}

QString recordQueryStatement()
{
    return recordQuery();
}

QString recordQueryVersion2Statement()
{
    QStringList cols;
    // first(47) stops at BName and leaves out RTGS and IFCI. No join is made, so the names carry
    // no prefix and FCode stays the code.
    for (const auto &c : recordColumns().first(47))
        cols << QLatin1String(c.name);
    return QStringLiteral("CREATE VIEW Qur_Record AS SELECT %1 FROM tbl_Record")
        .arg(cols.join(QStringLiteral(", ")));
}

QString issueWiseQueryStatement()
{
    // The issue list matches the application's own broker, MBCode, and keeps every row.
    return applicationQuery(QStringLiteral("Qur_IssueWise"), QStringLiteral("MBCode"), QString());
}

QString payableQueryStatement()
{
    // The payable list matches SubBroker instead and keeps only applications with AmtP above zero.
    return applicationQuery(QStringLiteral("Qur_Payable"), QStringLiteral("SubBroker"),
                            QStringLiteral(" WHERE a.AmtP > 0"));
}

QString printQueryStatement()
{
    // Identical rows of tbl_Print collapse into one. For example, two rows with the same name,
    // date, time and issue show once with NoOfTimes 2.
    return QStringLiteral("CREATE VIEW Qur_Print AS SELECT Name, Dt, Tm, Issue, count(Name) AS NoOfTimes "
                          "FROM tbl_Print GROUP BY Name, Dt, Tm, Issue");
}

QString mapQueryStatement()
{
    return QStringLiteral("CREATE VIEW Qur_Map AS SELECT * FROM tbl_Map");
}

// The span views the static array, so it stays valid for the whole run of the program.
std::span<const Column> recordColumns()
{
    return kRecordColumns;
}

QStringList recordColumnNames()
{
    QStringList names;
    for (const auto &c : kRecordColumns)
        names << QLatin1String(c.name);
    return names;
}

QStringList mainTables()
{
    // Fifteen tables, listed in the order mainStatements creates them.
    return {QStringLiteral("tbl_Record"),       QStringLiteral("tbl_DeletedRecord"),
            QStringLiteral("tbl_FamilyMaster"), QStringLiteral("tbl_SBMaster"),
            QStringLiteral("tbl_SBCodeMaster"), QStringLiteral("tbl_MBMaster"),
            QStringLiteral("tbl_Format"),       QStringLiteral("tbl_FormatDetail"),
            QStringLiteral("tbl_TempFormat"),   QStringLiteral("tbl_Application"),
            QStringLiteral("tbl_Brokerage"),    QStringLiteral("tbl_AssignClient"),
            QStringLiteral("tbl_Print"),        QStringLiteral("tbl_Map"),
            QStringLiteral("tbl_Backdrop")};
}

QStringList mainViews()
{
    // The five views, listed in the order mainStatements creates them.
    return {QStringLiteral("Qur_Record"), QStringLiteral("Qur_IssueWise"), QStringLiteral("Qur_Payable"),
            QStringLiteral("Qur_Print"), QStringLiteral("Qur_Map")};
}

QStringList mainStatements(Dialect::Engine engine)
{
    // Each index comes straight after its table, so the table exists when the index is made. The
    // views come last because they read tables made above them.
    const QStringList sqlite = {
        createTable(QStringLiteral("tbl_Record"), kRecordColumns),
        QLatin1String(kRecordIndex),
        // The same types as tbl_Record, so a deleted client always copies across.
        createTable(QStringLiteral("tbl_DeletedRecord"), kRecordColumns),
        tableStatement(QStringLiteral("tbl_FamilyMaster")),
        tableStatement(QStringLiteral("tbl_SBMaster")),
        tableStatement(QStringLiteral("tbl_SBCodeMaster")),
        tableStatement(QStringLiteral("tbl_MBMaster")),
        QLatin1String(kFormatTable),
        fieldRowTable(QStringLiteral("tbl_FormatDetail")),
        // A format's rows are found by their encoded owner.
        QLatin1String(kFormatDetailIndex),
        tableStatement(QStringLiteral("tbl_TempFormat")),
        tableStatement(QStringLiteral("tbl_Application")),
        QLatin1String(kApplicationIndex),
        tableStatement(QStringLiteral("tbl_Brokerage")),
        tableStatement(QStringLiteral("tbl_AssignClient")),
        tableStatement(QStringLiteral("tbl_Print")),
        tableStatement(QStringLiteral("tbl_Map")),
        QLatin1String(kBackdropTable),
        recordQuery(),
        issueWiseQueryStatement(),
        payableQueryStatement(),
        printQueryStatement(),
        mapQueryStatement(),
    };
    // The engine's prelude runs before any table is made.
    QStringList statements = Dialect::preludeStatements(engine);
    for (const QString &sql : sqlite)
        statements << Dialect::schemaStatement(engine, sql);
    // The case-blind indexes come after every table and view.
    return statements + Dialect::caseBlindIndexStatements(engine);
}

void createMain(QSqlDatabase &db)
{
    const QString source = QStringLiteral("Schema");
    // The list is built before the transaction opens; it is the same list mainStatements gives any
    // caller.
    const QStringList statements = mainStatements(Dialect::engineOf(db));
    Database::inTransaction(db, source, [&] {
        // No further translation is needed here, because mainStatements has already passed each
        // statement through schemaStatement.
        for (const QString &sql : statements)
            Database::exec(db, sql, source);
    });
}

void createLibrary(QSqlDatabase &db)
{
    // Holds only formats and their field rows in the fld1..fld16 layout. The backdrop table is
    // added later, through libraryBackdropStatement.
    runAll(db, {QLatin1String(kFormatTable), fieldRowTable(QStringLiteral("tbl_FormatDetail"))});
}

void createPlainLibrary(QSqlDatabase &db)
{
    // In the plain layout, each field row has named, typed columns in place of fld1..fld16.
    runAll(db, {QLatin1String(kFormatTable),
                QStringLiteral("CREATE TABLE tbl_FormatDetail (SrNo INTEGER, FieldName VARCHAR(255), "
                               "mLeft DOUBLE, mTop DOUBLE, mWidth DOUBLE, CanGrow BOOLEAN, mChar DOUBLE, "
                               "Visible BOOLEAN)")});
}

} // namespace Schema
