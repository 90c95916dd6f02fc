#include "core/report/ReportData.h"

#include "core/common/QuorvaneError.h"

ReportData::ReportData(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns))
{
    m_rows.reserve(rows.size());
    for (QVariantList &row : rows)
        addRow(std::move(row));
}

void ReportData::addRow(QVariantList row)
{
    if (row.size() != m_columns.size())
        throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("Report data"),
                            QStringLiteral("A row of %1 values was given for %2 columns.")
                                .arg(row.size())
                                .arg(m_columns.size()));
    m_rows.append(std::move(row));
}

int ReportData::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
