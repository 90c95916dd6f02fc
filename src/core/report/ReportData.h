#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

// The rows a report prints, with their column names, in the order the
// report reads them: one details band per row. Column names are matched
// without regard to case, as the database matches them.
//
// Values are kept a column at a time, each distinct text once: the rows of
// an office repeat most of their texts (city, status, depository, bank), and
// a print run of thousands of forms should not hold thousands of copies. A
// column whose texts are mostly distinct (names, addresses) stops looking
// them up, as its lookup table would cost more than it saves, and keeps its
// further texts packed as UTF-8.
class ReportData
{
public:
    ReportData() = default;
    explicit ReportData(QStringList columns, QList<QVariantList> rows = {});

    const QStringList &columns() const { return m_columns; }
    qsizetype rowCount() const { return m_rowCount; }
    QVariantList row(qsizetype row) const;

    // Throws QuorvaneError when the row has another number of values than
    // there are columns.
    void addRow(QVariantList row);
    void reserve(qsizetype rows);

    // The same rows in another order: `order` holds each row's place in
    // this data, every row once.
    ReportData reordered(const QList<qsizetype> &order) const;

    // -1 when there is no such column.
    int columnIndex(const QString &name) const;
    QVariant value(qsizetype row, int column) const;

    bool operator==(const ReportData &other) const;

private:
    struct Column
    {
        QList<QVariant> values;        // each distinct text once, a null text once, other values as they come
        QList<quint32> rows;           // per row: its value's place in `values`, or in `starts` (InArena)
        QHash<QString, quint32> texts; // where each text is in `values`
        qint64 nullText = -1;          // where the null text is in `values`
        bool interning = true;         // false once texts have proved mostly distinct
        QByteArray arena;              // then: each new text in UTF-8, one after another
        QList<quint32> starts;         // where each text of the arena begins (it ends at the next)
    };
    static constexpr quint32 InArena = 0x80000000u;

    static void add(Column &column, QVariant &&value);

    QStringList m_columns;
    QList<Column> m_data;
    qsizetype m_rowCount = 0;
};
