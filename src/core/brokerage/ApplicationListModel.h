#pragma once

#include "core/brokerage/ApplicationRow.h"

#include <QAbstractTableModel>

#include <vector>

// The Application Entry screen's list: one row per application of the chosen
// issue and main broker, in ten columns ("Client Name", the hidden client
// serial number, "Qty", "Rate", "ChequeNo", "Date", "Bank", "App.No",
// "AlloedQty", "Amount"). Each row keeps its tbl_Application key.
class ApplicationListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, CSrNo, Qty, Rate, ChequeNo, Date, Bank, AppNo, AllotedQty, Amount, ColumnCount };

    explicit ApplicationListModel(QObject *parent = nullptr);

    static QString heading(int column);

    void setRows(std::vector<ApplicationRow> rows);
    const ApplicationRow &row(int index) const { return m_rows.at(size_t(index)); }
    int total() const { return int(m_rows.size()); }
    void setRow(int index, const ApplicationRow &row);
    // Appends a row and returns its index.
    int appendRow(const ApplicationRow &row);
    void removeAt(int index);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<ApplicationRow> m_rows;
};
