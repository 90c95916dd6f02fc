#include "core/printing/PrintRecords.h"

#include "core/data/Database.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

const QString kSource = QStringLiteral("Print records");

// Well below SQLite's limit of bound values in one statement.
constexpr qsizetype kChunk = 500;

// The select list of the run's query: the client's own columns, the
// family's name under the old column name `Fcode`, and one broker code. The
// lookups are subqueries rather than joins so that no master row can add or
// remove a form.
QString selectList(const QStringList &columns)
{
    QStringList out;
    out.reserve(columns.size());
    for (const QString &c : columns) {
        if (c == QLatin1String("Fcode"))
            out << QStringLiteral("(SELECT MIN(f.FName) FROM tbl_FamilyMaster f WHERE f.FCode = r.FCode)");
        else if (c == QLatin1String("BCode"))
            out << QStringLiteral("COALESCE(?, (SELECT c.BCode FROM tbl_SBCodeMaster c "
                                  "WHERE c.SBCode = r.SBCode ORDER BY c.SrNo LIMIT 1))");
        else
            out << QStringLiteral("r.") + c;
    }
    return out.join(QStringLiteral(", "));
}

// The stored words keep the blanks their joining rules leave ("FIFTY  THOUSAND
// "); on paper a run of blanks is one, and none trails.
bool isWords(const QString &column)
{
    return column == QLatin1String("QtyW") || column == QLatin1String("PriceW") ||
           column == QLatin1String("PAmtW");
}

QVariant printedWords(const QVariant &stored)
{
    if (stored.isNull())
        return stored;
    return stored.toString().simplified();
}

} // namespace

namespace PrintRecords {

const QStringList &columns()
{
    static const QStringList names = {
        "City",       "TelNo",      "FaxNo", "EMail",  "PanNo",   "FirstName1", "LastName1",
        "FirstName2", "FirstName3", "SrNo",  "Status", "PinCode", "BirthDt1",   "BirthDt2",
        "BirthDt3",   "Category",   "DPID",  "AccNo",  "DPType",  "DPName",     "Pan1",
        "Pan2",       "NName",      "GName", "NBDt",   "Qty",     "QtyW",       "Price",
        "PriceW",     "PAmt",       "PAmtW", "ChNo",   "PDt",     "BName",      "PType",
        "Address",    "NAddress",   "Occu",  "Fcode",  "RTGS",    "IFCI",       "BCode"};
    return names;
}

ReportData read(const QSqlDatabase &db, const QList<int> &srNos, const QString &brokerCode)
{
    const QStringList &cols = columns();
    ReportData data(cols);
    QList<int> wanted = QSet<int>(srNos.begin(), srNos.end()).values();
    std::sort(wanted.begin(), wanted.end());

    data.reserve(wanted.size());
    QList<bool> words;
    for (const QString &c : cols)
        words << isWords(c);
    QVariantList row;
    for (qsizetype from = 0; from < wanted.size(); from += kChunk) {
        const qsizetype count = std::min(kChunk, wanted.size() - from);
        QStringList marks(count, QStringLiteral("?"));
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT %1 FROM tbl_Record r WHERE r.SrNo IN (%2)")
                               .arg(selectList(cols), marks.join(QLatin1Char(',')))))
            Database::fail(kSource, query.lastError());
        query.addBindValue(brokerCode.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : brokerCode);
        for (qsizetype i = 0; i < count; ++i)
            query.addBindValue(wanted.at(from + i));
        if (!query.exec())
            Database::fail(kSource, query.lastError());
        while (query.next()) {
            row.clear();
            for (int c = 0; c < cols.size(); ++c)
                row.append(words.at(c) ? printedWords(query.value(c)) : query.value(c));
            data.addRow(row);
        }
    }

    // The order the database gives for ORDER BY FirstName1, SrNo: no name
    // first, then names compared character by character, then the number.
    const int name = int(cols.indexOf(QStringLiteral("FirstName1")));
    const int srNo = int(cols.indexOf(QStringLiteral("SrNo")));
    // Only the keys are sorted: the rows stay where they were read.
    struct Key
    {
        QVariant name;
        double srNo;
        qsizetype row;
    };
    QList<Key> keys;
    keys.reserve(data.rowCount());
    for (qsizetype r = 0; r < data.rowCount(); ++r)
        keys.append({data.value(r, name), data.value(r, srNo).toDouble(), r});
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.name.isNull() != b.name.isNull())
            return a.name.isNull();
        const int byName = a.name.toString().compare(b.name.toString());
        if (byName != 0)
            return byName < 0;
        return a.srNo < b.srNo;
    });
    QList<qsizetype> order;
    order.reserve(keys.size());
    for (const Key &k : keys)
        order.append(k.row);
    return data.reordered(order);
}

} // namespace PrintRecords
