/*
 * Copies rows table by table from one connection to another and then checks the result. For each
 * table, copy takes the columns both sides share, leaving out rowid, and reads them with one
 * forward-only SELECT. It hands that cursor to copyInBulk when the target is a server, or to
 * copyByStatements otherwise. After writing, figures counts the rows and adds up every number
 * column on both sides, and a difference in either throws. Every error carries kSource and, where
 * the code builds the message, the table's name.
 */
#include "core/data/TableCopy.h"

#include "core/common/QuorvaneError.h"
#include "core/data/BulkInsert.h"
#include "core/data/Database.h"
#include "core/data/Dialect.h"

#include <QLocale>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <vector>

namespace TableCopy {

namespace {

const QString kSource = QStringLiteral("Move");
// Rows per INSERT into a file; each statement binds this many rows times the column count, so 200
// rows of 6 columns bind 1200 values.
constexpr int kRowsPerStatement = 200;

// A server is asked for its record by the lower-case name; a file is asked by the name as given.
QString nameOn(const QSqlDatabase &db, const QString &table)
{
    // The server folded the names it was given to lower case.
    return Dialect::onServer(db) ? table.toLower() : table;
}

// To a server the rows go by COPY: Qt's driver would write every value into
// the text of a statement for the server to parse again. Each value goes as
// the text the server reads for its column's type, as a literal would.
void copyInBulk(QSqlQuery &source, const QSqlDatabase &to, const QString &table, const QStringList &columns)
{
    const int count = int(columns.size());
    // The text of the row's values, kept until the row is added.
    std::vector<QByteArray> texts(static_cast<std::size_t>(count));
    // Any QuorvaneError from BulkInsert is thrown again with the table's name, so the caller
    // learns which table stopped the copy.
    try {
        BulkInsert insert(to, table, columns, kSource);
        while (source.next()) {
            for (int i = 0; i < count; ++i) {
                const QVariant value = source.value(i);
                if (value.isNull())
                    continue; // a column given nothing is null
                QByteArray &text = texts[std::size_t(i)];
                // Value i of the source row lines up with column i of `columns`, because copy
                // builds the SELECT list and the written list in the same order.
                switch (value.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                // Booleans go as integers 0 and 1. The continue skips setText, so a number never
                // goes through texts.
                case QMetaType::LongLong: insert.setInteger(i, value.toLongLong()); continue;
                case QMetaType::Double:
                    // The shortest text that reads back as the same double.
                    text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toLatin1();
                    break;
                // Bytes go exactly as read, with no text conversion.
                case QMetaType::QByteArray: text = value.toByteArray(); break;
                // Any other kind, text and dates among them, goes as its QVariant string form in
                // UTF-8.
                default: text = value.toString().toUtf8(); break;
                }
                insert.setText(i, text);
            }
            insert.add();
        }
        // Reached only when every source row has been added; a throw from any row skips it.
        insert.finish();
    } catch (const QuorvaneError &e) {
        throw QuorvaneError(
            ErrorNumber::DatabaseFailure, kSource,
            QStringLiteral("The rows of %1 cannot be copied: %2").arg(table, e.description()));
    }
}

// To a file: a batch of rows per statement, the values bound.
void copyByStatements(QSqlQuery &source, const QSqlDatabase &to, const QString &table,
                      const QStringList &written, qsizetype columnCount)
{
    // One row's group of placeholders; for 3 columns it is (?,?,?).
    const QString row = QStringLiteral("(%1)").arg(QStringList(columnCount, QStringLiteral("?")).join(u','));
    // With that group, insertFor(2) gives INSERT INTO t (a,b,c) VALUES (?,?,?),(?,?,?).
    const auto insertFor = [&](int rows) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(table, written.join(u','), QStringList(rows, row).join(u','));
    };
    // Prepared once and used again for every full batch.
    QSqlQuery full = Database::prepare(to, insertFor(kRowsPerStatement), kSource);
    QVariantList batch;
    // Binds the batch's values in the order they were read, row after row, to fill the
    // placeholders left to right. The batch is cleared only after a successful exec.
    const auto flush = [&](QSqlQuery &insert) {
        for (const QVariant &v : std::as_const(batch))
            insert.addBindValue(v);
        if (!insert.exec())
            throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                                QStringLiteral("The rows of %1 cannot be copied: %2")
                                    .arg(table, insert.lastError().databaseText().trimmed()));
        batch.clear();
    };
    // Rows now waiting in the batch.
    int pending = 0;
    while (source.next()) {
        for (qsizetype i = 0; i < columnCount; ++i)
            batch << source.value(i);
        if (++pending == kRowsPerStatement) {
            flush(full);
            pending = 0;
        }
    }
    // The last partial batch needs a statement with exactly that many rows. For example, 450 rows
    // give two full statements and one of 50.
    if (pending > 0) {
        QSqlQuery rest = Database::prepare(to, insertFor(pending), kSource);
        flush(rest);
    }
}

// The column names as the driver reports them; an empty list when the table does not exist.
QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    const QSqlRecord record = db.record(nameOn(db, table));
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

// The field kinds whose values go into a table's sum: integers, doubles and booleans. Text, dates
// and bytes do not.
bool isNumber(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

} // namespace

TableFigures figures(const QSqlDatabase &db, const QString &table)
{
    // The number columns are those the server declares so; SQLite declares
    // the same ones (INTEGER, DOUBLE, BOOLEAN), whose sum() adds what it holds.
    const QSqlRecord record = db.record(nameOn(db, table));
    QStringList sums;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        // rowid stays out of the sum, just as copy leaves it out of the columns it copies.
        if (isNumber(record.field(i)) && name.compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0)
            sums << QStringLiteral("COALESCE(sum(%1), 0)").arg(Dialect::quoted(Dialect::engineOf(db), name));
    }
    QSqlQuery query(db);
    // With number columns a and b: SELECT count(*), COALESCE(sum(a), 0), COALESCE(sum(b), 0) FROM
    // t. COALESCE turns an empty table or an all-null column into 0 instead of null.
    const QString sql = QStringLiteral("SELECT count(*)%1 FROM %2")
                            .arg(sums.isEmpty() ? QString() : QStringLiteral(", ") + sums.join(QStringLiteral(", ")),
                                 table);
    if (!query.exec(sql) || !query.next())
        Database::fail(kSource, query.lastError());
    // Column 0 is the row count; the sums that follow are added into one double.
    TableFigures f{table, query.value(0).toLongLong(), 0};
    for (int i = 1; i <= sums.size(); ++i)
        f.sum += query.value(i).toDouble();
    return f;
}

QList<TableFigures> copy(const QSqlDatabase &from, const QSqlDatabase &to, const QStringList &tables)
{
    const Dialect::Engine toEngine = Dialect::engineOf(to);
    const Dialect::Engine fromEngine = Dialect::engineOf(from);
    QList<TableFigures> result;
    for (const QString &table : tables) {
        // The target's columns, matched against the source's below.
        const QStringList target = columnsOf(to, table);
        QStringList common;
        // common keeps the source's column order but the target's spelling of each name, matched
        // without regard to case.
        for (const QString &column : columnsOf(from, table)) {
            if (column.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
                continue;
            for (const QString &t : target) {
                if (t.compare(column, Qt::CaseInsensitive) == 0)
                    common << t;
            }
        }
        // An empty list means that one side lacks the table, or that the two sides share no
        // column.
        if (common.isEmpty())
            throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                                QStringLiteral("The table %1 is missing on one side of the move.").arg(table));
        // Each side's names are quoted for its own engine.
        QStringList read, written;
        for (const QString &c : common) {
            read << Dialect::quoted(fromEngine, c);
            written << Dialect::quoted(toEngine, c);
        }
        QSqlQuery source(from);
        // Forward only, so the driver does not keep rows that have already been read.
        source.setForwardOnly(true);
        if (!source.exec(QStringLiteral("SELECT %1 FROM %2").arg(read.join(u','), table)))
            Database::fail(kSource, source.lastError());
        if (Dialect::onServer(to)) {
            copyInBulk(source, to, table, written);
        } else {
            copyByStatements(source, to, table, written, common.size());
        }
        // A read error inside next() ends the copy loops just as the end of the rows does, so it
        // is checked here.
        if (source.lastError().isValid())
            Database::fail(kSource, source.lastError());
        const TableFigures had = figures(from, table);
        const TableFigures got = figures(to, table);
        // The allowed drift is relative to the sum. A sum of 1e6 allows 1e-3, and any sum below 1
        // allows 1e-9.
        const double tolerance = 1e-9 * std::max(1.0, std::fabs(had.sum));
        if (had.rows != got.rows || std::fabs(had.sum - got.sum) > tolerance)
            throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                                QStringLiteral("The copy of %1 does not match: %2 rows summing to %3 were read, "
                                               "%4 rows summing to %5 were written.")
                                    .arg(table)
                                    .arg(had.rows)
                                    .arg(had.sum, 0, 'f', 4)
                                    .arg(got.rows)
                                    .arg(got.sum, 0, 'f', 4));
        // The returned figures are those of the target side.
        result << got;
    }
    return result;
}

} // namespace TableCopy
