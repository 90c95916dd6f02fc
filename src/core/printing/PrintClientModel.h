#pragma once

#include "core/printing/PaymentRow.h"

#include <QAbstractTableModel>
#include <QList>

#include <vector>

// The Print Form screen's client list: one row per client with a tick box
// and the payment details typed for this run, in nine columns ("Client
// Name", the hidden serial number, "Qty", "Price", "Amount", "Chk/Draft",
// "Number", "Date", "Bank"). Counts its ticked rows as they change.
class PrintClientModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, SrNo, Qty, Price, Amount, Type, Number, Date, Bank, ColumnCount };

    explicit PrintClientModel(QObject *parent = nullptr);

    static QString heading(int column);

    void setRows(std::vector<PaymentRow> rows);
    void clear() { setRows({}); }
    const PaymentRow &row(int index) const { return m_rows.at(size_t(index)); }
    const std::vector<PaymentRow> &rows() const { return m_rows; }
    // Replaces the details of a row; its serial number, name and tick stay.
    void setDetails(int index, const PaymentRow &details);

    // The row of client `srNo`, or -1.
    int rowOf(int srNo) const;
    // Whether any row's details differ from those it was loaded with: what
    // a reload of the list would throw away.
    bool hasTypedDetails() const;

    int total() const { return int(m_rows.size()); }
    int tickedCount() const { return m_ticked; }
    void setTicked(int index, bool ticked);
    void setAllTicked(bool ticked);
    // The ticked rows, in list order.
    QList<PaymentRow> tickedRows() const;

    // Writes quantity, price and amount into every ticked row.
    void applyToTicked(const QString &qty, const QString &price, const QString &amount);

    // The first row whose name begins with `text` upper-cased; -1 for a
    // blank text or no such row.
    int findRow(const QString &text) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void tickedCountChanged(int count);

private:
    std::vector<PaymentRow> m_rows;
    std::vector<PaymentRow> m_loaded;
    int m_ticked = 0;
};
