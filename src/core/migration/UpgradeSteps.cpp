#include "core/migration/UpgradeSteps.h"

#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/migration/FormatConversion.h"
#include "core/migration/UpgradeOperations.h"
#include "core/migration/UpgradeSchema.h"


namespace {

const QString kSource = QStringLiteral("Upgrade");
const QString kRecord = QStringLiteral("tbl_Record");
const QString kMain = QStringLiteral("main");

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

QString ifNotExists(const QString &createIndex)
{
    QString sql = createIndex;
    if (!sql.contains(QLatin1String("IF NOT EXISTS")))
        sql.replace(QLatin1String("CREATE INDEX "), QLatin1String("CREATE INDEX IF NOT EXISTS "));
    return sql;
}

} // namespace

namespace UpgradeSteps {

void step1(QSqlDatabase &db, UpgradeNotices &notices)
{
    UpgradeOperations::createMapTableAndQuery(db, notices);
    UpgradeOperations::addMissingColumns(db, kRecord, UpgradeSchema::version1Columns(), notices);
}

void step200(QSqlDatabase &db, UpgradeNotices &notices)
{
    UpgradeOperations::changeColumnTypes(db, kRecord,
                                         {QStringLiteral("FirstName1"), QStringLiteral("FirstName2"),
                                          QStringLiteral("FirstName3"), QStringLiteral("LastName1"),
                                          QStringLiteral("LastName2"), QStringLiteral("LastName3")},
                                         QStringLiteral("memo"), notices);
    // Joined names would get two more blanks, and a blank applicant would
    // lose birth date and PAN, were they joined again: only names still in
    // parts are joined, and the payment columns that come with them say so.
    // An empty client table has no names to join, but still needs the
    // payment columns and the query.
    if (!UpgradeSchema::namesJoined(db))
        joinNames(db);
    UpgradeOperations::addMissingColumns(db, kRecord, UpgradeSchema::paymentColumns(), notices);
    UpgradeOperations::rebuildRecordQuery(db, notices);
    notices << upgradeInformation(QStringLiteral("Database Updated For Version 2.00"));
}

void step300(QSqlDatabase &db, const QStringList &libraries, quint32 textColour, UpgradeNotices &notices)
{
    const QStringList tables = UpgradeSchema::version3Tables();
    for (const QString &table : tables) {
        if (UpgradeSchema::hasTable(db, kMain, table))
            continue;
        // Its bank codes come with version 4.00, as in tbl_Record.
        Database::exec(db,
                       table == QLatin1String("tbl_DeletedRecord")
                           ? Schema::createTableStatement(table, Schema::recordColumns().first(47))
                           : Schema::tableStatement(table),
                       kSource);
    }
    Database::exec(db, Schema::applicationIndexStatement(), kSource);
    Database::exec(db, Schema::recordIndexStatement(), kSource);
    UpgradeOperations::addMissingColumns(db, QStringLiteral("tbl_Format"), UpgradeSchema::issueValueColumns(),
                                         notices);
    for (const QString &library : libraries)
        FormatConversion::convertLibrary(db, textColour, notices, library);
    FormatConversion::convertMain(db, textColour, notices);
    Database::exec(db, ifNotExists(Schema::formatDetailIndexStatement()), kSource);
}

void step400(QSqlDatabase &db, quint32 textColour)
{
    const QString text = UpgradeOperations::sqlType(QStringLiteral("text"));
    for (const char *table : {"tbl_Record", "tbl_DeletedRecord"}) {
        for (const char *column : {"RTGS", "IFCI"}) {
            if (UpgradeSchema::hasColumn(db, kMain, QLatin1String(table), QLatin1String(column)))
                continue;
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

void addBackdropTable(QSqlDatabase &db)
{
    if (!UpgradeSchema::hasTable(db, kMain, QStringLiteral("tbl_Backdrop")))
        Database::exec(db, Schema::tableStatement(QStringLiteral("tbl_Backdrop")), kSource);
}

void refreshViews(QSqlDatabase &db)
{
    for (const QString &sql : UpgradeSchema::currentViewStatements()) {
        const QString view = sql.section(QLatin1Char(' '), 2, 2);
        if (UpgradeSchema::viewIsCurrent(db, view, sql))
            continue;
        Database::exec(db, QStringLiteral("DROP VIEW IF EXISTS %1").arg(view), kSource);
        Database::exec(db, sql, kSource);
    }
}

} // namespace UpgradeSteps
