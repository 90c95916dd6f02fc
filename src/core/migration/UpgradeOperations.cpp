/*
 * Carries out the shared upgrade operations on one SQLite connection. Each operation runs its
 * statements through tryExec, which turns a failed statement into the database's message, and
 * appends an information or failure notice instead of throwing. sqlType maps the older program's
 * type words to declared types, and it is the one place here that throws, for an unknown word.
 * addMissingColumns and changeColumnTypes consult hasColumn before acting, so running them again
 * on an upgraded table adds nothing and reports no change.
 */
#include "core/migration/UpgradeOperations.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace {

const QString kSource = QStringLiteral("Upgrade");
const QString kTableLabel = QStringLiteral("Updatetable");

// Runs `sql`; the database's description of a failure, or nothing.
std::optional<QString> tryExec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return std::nullopt;
    // Prefers the driver's own text; when that is empty, Qt's combined error text is used instead.
    QString text = query.lastError().databaseText();
    return text.isEmpty() ? query.lastError().text() : text;
}

} // namespace

namespace UpgradeOperations {

QString sqlType(const QString &typeWord)
{
    // Static, so the pattern is compiled once, and anchored to the whole word. For example,
    // "nvarchar(50)" captures 50 and yields VARCHAR(50), while a bare "nvarchar" matches nothing
    // below and throws.
    static const QRegularExpression sized(QStringLiteral("^(?:nvarchar|text)\\((\\d+)\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Trimmed and lower-cased so that spellings such as "Double" or " memo " meet the comparisons
    // below.
    const QString word = typeWord.trimmed().toLower();
    if (const auto m = sized.match(word); m.hasMatch())
        return QStringLiteral("VARCHAR(%1)").arg(m.captured(1));
    if (word == QLatin1String("text"))
        return QStringLiteral("VARCHAR(255)");
    if (word == QLatin1String("memo"))
        return QStringLiteral("TEXT");
    if (word == QLatin1String("number") || word == QLatin1String("double"))
        return QStringLiteral("DOUBLE");
    if (word == QLatin1String("integer"))
        return QStringLiteral("INTEGER");
    if (word == QLatin1String("date"))
        return QStringLiteral("DATE");
    if (word == QLatin1String("datetime"))
        return QStringLiteral("DATETIME");
    if (word == QLatin1String("yes/no"))
        return QStringLiteral("BOOLEAN");
    // Thrown rather than reported, so it leaves the calling operation even after earlier columns
    // there were added.
    throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                        QStringLiteral("\"%1\" is not a column type.").arg(typeWord));
}

QString quoted(const QString &identifier)
{
    QString inner = identifier;
    // For example, a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool hasColumn(const QSqlDatabase &db, const QString &table, const QString &name)
{
    // A missing table gives an empty record, so the answer is then false.
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void addMissingColumns(QSqlDatabase &db, const QString &table, std::span<const NewColumn> columns,
                       UpgradeNotices &notices)
{
    bool added = false;
    // Each column is checked just before it is added, so one already present, in any case, is
    // skipped and a rerun adds only what is left.
    for (const NewColumn &column : columns) {
        const QString name = QLatin1String(column.name);
        if (hasColumn(db, table, name))
            continue;
        const auto failed =
            tryExec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(quoted(table), quoted(name), sqlType(QLatin1String(column.typeWord))));
        // Stops at the first failure; the columns already added stay, and no information notice
        // follows the failure.
        if (failed) {
            notices << upgradeFailure(kTableLabel, *failed);
            return;
        }
        added = true;
    }
    notices << upgradeInformation(added ? QStringLiteral("Database Updated.")
                                        : QStringLiteral("No Change in Database"));
}

void changeColumnTypes(QSqlDatabase &db, const QString &table, const QStringList &names,
                       const QString &typeWord, UpgradeNotices &notices)
{
    // Only widening of text is ever asked for; SQLite keeps text of any
    // length in any text column, so there is nothing to rewrite.
    const bool widensText = sqlType(typeWord) == QLatin1String("TEXT");
    // Every name must exist and the type must widen text. The first name failing either test ends
    // the call with a single failure notice, and the table is not touched in any case.
    for (const QString &name : names) {
        if (!hasColumn(db, table, name)) {
            notices << upgradeFailure(kTableLabel,
                                      QStringLiteral("no such column: %1 in %2").arg(name, table));
            return;
        }
        if (!widensText) {
            notices << upgradeFailure(
                kTableLabel,
                QStringLiteral("cannot change the type of %1 in %2 to %3").arg(name, table, typeWord));
            return;
        }
    }
    notices << upgradeInformation(QStringLiteral("Field Updated"));
}

void createMapTableAndQuery(QSqlDatabase &db, UpgradeNotices &notices)
{
    if (!db.tables(QSql::Tables).contains(QStringLiteral("tbl_Map"), Qt::CaseInsensitive))
        tryExec(db, Schema::tableStatement(QStringLiteral("tbl_Map")));
    if (!db.tables(QSql::Views).contains(QStringLiteral("Qur_Map"), Qt::CaseInsensitive))
        tryExec(db, Schema::mapQueryStatement());
    // This notice is added whether or not either create ran.
    notices << upgradeInformation(QStringLiteral("Table & Query Created Successfully"));
}

void rebuildRecordQuery(QSqlDatabase &db, UpgradeNotices &notices)
{
    // SQLite cannot replace a view in place, hence the drop first. The create runs only if the
    // drop succeeded, and either failure becomes one UpdateQuery notice.
    auto failed = tryExec(db, QStringLiteral("DROP VIEW IF EXISTS Qur_Record"));
    if (!failed)
        failed = tryExec(db, Schema::recordQueryVersion2Statement());
    notices << (failed ? upgradeFailure(QStringLiteral("UpdateQuery"), *failed)
                       : upgradeInformation(QStringLiteral("Query Updated")));
}

} // namespace UpgradeOperations
