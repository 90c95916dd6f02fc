#include "core/migration/UpgradeSteps.h"

#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/migration/FormatConversion.h"
#include "core/migration/UpgradeOperations.h"

#include <array>

namespace {

using UpgradeOperations::NewColumn;

const QString kSource = QStringLiteral("Upgrade");
const QString kRecord = QStringLiteral("tbl_Record");

constexpr std::array<NewColumn, 7> kVersion1Columns = {{
    {"Pan1", "nvarchar(50)"},
    {"Pan2", "nvarchar(50)"},
    {"Occu", "nvarchar(50)"},
    {"NName", "nvarchar(250)"},
    {"GName", "nvarchar(250)"},
    {"NBDt", "nvarchar(50)"},
    {"NAddress", "memo"},
}};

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

constexpr std::array<NewColumn, 2> kIssueValueColumns = {{
    {"IRate", "Double"},
    {"Comm", "Double"},
}};

// The client rows of an older version kept each applicant's name in three
// parts; now FirstName holds the whole name, the parts joined by single
// spaces (a missing part counts as empty, so the spaces are always there).
// Where no name is left, the applicant has no birth date and no PAN.
void joinNames(QSqlDatabase &db)
{
    QStringList joins;
    for (int n = 1; n <= 3; ++n) {
        joins << QStringLiteral(
                     "FirstName%1 = coalesce(FirstName%1, '') || ' ' || coalesce(SecondName%1, '') "
                     "|| ' ' || coalesce(LastName%1, '')")
                     .arg(n);
    }
    for (int n = 1; n <= 3; ++n)
        joins << QStringLiteral("SecondName%1 = ''").arg(n) << QStringLiteral("LastName%1 = ''").arg(n);
    Database::exec(db, QStringLiteral("UPDATE tbl_Record SET ") + joins.join(QStringLiteral(", ")), kSource);

    const char *const pans[] = {"PanNo", "Pan1", "Pan2"};
    for (int n = 1; n <= 3; ++n) {
        Database::exec(
            db,
            QStringLiteral("UPDATE tbl_Record SET BirthDt%1 = NULL, %2 = '' WHERE trim(FirstName%1) = ''")
                .arg(n)
                .arg(QLatin1String(pans[n - 1])),
            kSource);
    }
}

} // namespace

namespace UpgradeSteps {

void step1(QSqlDatabase &db, UpgradeNotices &notices)
{
    UpgradeOperations::createMapTableAndQuery(db, notices);
    UpgradeOperations::addMissingColumns(db, kRecord, kVersion1Columns, notices);
}

void step200(QSqlDatabase &db, UpgradeNotices &notices)
{
    UpgradeOperations::changeColumnTypes(db, kRecord,
                                         {QStringLiteral("FirstName1"), QStringLiteral("FirstName2"),
                                          QStringLiteral("FirstName3"), QStringLiteral("LastName1"),
                                          QStringLiteral("LastName2"), QStringLiteral("LastName3")},
                                         QStringLiteral("memo"), notices);
    // An empty client table has no names to join, but still needs the
    // payment columns and the query: the step does everything else and is
    // marked done, so it does not come back at every start.
    joinNames(db);
    UpgradeOperations::addMissingColumns(db, kRecord, kPaymentColumns, notices);
    UpgradeOperations::rebuildRecordQuery(db, notices);
    notices << upgradeInformation(QStringLiteral("Database Updated For Version 2.00"));
}

void step300(QSqlDatabase &db, QSqlDatabase &library, quint32 textColour, UpgradeNotices &notices)
{
    for (const char *table : {"tbl_Application", "tbl_AssignClient", "tbl_Brokerage", "tbl_MBMaster",
                              "tbl_Print", "tbl_TempFormat"})
        Database::exec(db, Schema::tableStatement(QLatin1String(table)), kSource);
    Database::exec(db, Schema::applicationIndexStatement(), kSource);
    Database::exec(db, Schema::recordIndexStatement(), kSource);
    // Its bank codes come with version 4.00, as in tbl_Record.
    Database::exec(
        db,
        Schema::createTableStatement(QStringLiteral("tbl_DeletedRecord"), Schema::recordColumns().first(47)),
        kSource);
    UpgradeOperations::addMissingColumns(db, QStringLiteral("tbl_Format"), kIssueValueColumns, notices);
    FormatConversion::convertLibrary(library, textColour, notices);
    FormatConversion::convertMain(db, textColour, notices);
    for (const QString &view :
         {Schema::issueWiseQueryStatement(), Schema::payableQueryStatement(), Schema::printQueryStatement()})
        Database::exec(db, view, kSource);
}

void step400(QSqlDatabase &db, quint32 textColour)
{
    const QString text = UpgradeOperations::sqlType(QStringLiteral("text"));
    for (const char *table : {"tbl_Record", "tbl_DeletedRecord"}) {
        for (const char *column : {"RTGS", "IFCI"}) {
            Database::exec(db,
                           QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                               .arg(QLatin1String(table), QLatin1String(column), text),
                           kSource);
        }
    }
    Database::exec(db, QStringLiteral("DROP VIEW IF EXISTS Qur_Record"), kSource);
    Database::exec(db, Schema::recordQueryStatement(), kSource);
    FormatConversion::addBankCodeRows(db, textColour);
}

} // namespace UpgradeSteps
