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
// a print run of thousands of forms should not hold thousands of copies.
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
    QVariant value(qsizetype row, int column) const
    {
        const Column &c = m_data.at(column);
        return c.values.at(c.rows.at(row));
    }

    bool operator==(const ReportData &other) const;

private:
    struct Column
    {
        QList<QVariant> values;          // distinct texts once; other values as they come
        QList<quint32> rows;             // per row: its value's place in `values`
        QHash<QString, quint32> texts;   // where each text is in `values`
    };

    QStringList m_columns;
    QList<Column> m_data;
    qsizetype m_rowCount = 0;
};
