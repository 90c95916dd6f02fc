#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

// The rows a report prints, with their column names, in the order the
// report reads them: one details band per row. Column names are matched
// without regard to case, as the database matches them.
class ReportData
{
public:
    ReportData() = default;
    explicit ReportData(QStringList columns, QList<QVariantList> rows = {});

    const QStringList &columns() const { return m_columns; }
    const QList<QVariantList> &rows() const { return m_rows; }
    qsizetype rowCount() const { return m_rows.size(); }

    // Throws QuorvaneError when the row has another number of values than
    // there are columns.
    void addRow(QVariantList row);
    void reserve(qsizetype rows) { m_rows.reserve(rows); }

    // -1 when there is no such column.
    int columnIndex(const QString &name) const;
    QVariant value(qsizetype row, int column) const { return m_rows.at(row).at(column); }

    bool operator==(const ReportData &) const = default;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};
