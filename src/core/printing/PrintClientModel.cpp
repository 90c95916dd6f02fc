/*
 * A table model over the Print Form screen's PaymentRow list, with a checkbox in the name column
 * for ticking clients. setRows() replaces the list, keeps a copy as loaded and recounts the ticks.
 * From then on, setTicked() and setAllTicked() keep the tick count in step, and each emits
 * tickedCountChanged. Only the check state can be set through setData(); the payment texts change
 * through setDetails() and applyToTicked(), and hasTypedDetails() compares the rows against the
 * loaded copy.
 */
#include "core/printing/PrintClientModel.h"

#include <algorithm>

PrintClientModel::PrintClientModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

QString PrintClientModel::heading(int column)
{
    // Column 1 holds the serial number and has no heading of its own.
    static const char *const headings[ColumnCount] = {"Client Name", "",       "Qty",  "Price", "Amount",
                                                      "Chk/Draft",   "Number", "Date", "Bank"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(headings[column]) : QString();
}

void PrintClientModel::setRows(std::vector<PaymentRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_loaded = m_rows;
    m_ticked = int(std::count_if(m_rows.begin(), m_rows.end(), [](const PaymentRow &r) { return r.ticked; }));
    endResetModel();
    emit tickedCountChanged(m_ticked);
}

void PrintClientModel::setDetails(int index, const PaymentRow &details)
{
    // vector::at throws std::out_of_range for an index outside the list. The serial number, name
    // and tick are kept; only the seven payment texts are taken from details.
    PaymentRow &r = m_rows.at(size_t(index));
    r.qty = details.qty;
    r.price = details.price;
    r.amount = details.amount;
    r.type = details.type;
    r.number = details.number;
    r.date = details.date;
    r.bank = details.bank;
    // One signal covers every column from Qty through Bank.
    emit dataChanged(this->index(index, Qty), this->index(index, Bank));
}

int PrintClientModel::rowOf(int srNo) const
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [srNo](const PaymentRow &r) { return r.srNo == srNo; });
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

bool PrintClientModel::hasTypedDetails() const
{
    // The number of rows changes only in setRows, which also resets m_loaded, so the two lists can
    // be compared position by position.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        PaymentRow now = m_rows[i];
        now.ticked = m_loaded[i].ticked; // a tick is no detail
        if (!(now == m_loaded[i]))
            return true;
    }
    return false;
}

void PrintClientModel::setTicked(int index, bool ticked)
{
    PaymentRow &r = m_rows.at(size_t(index));
    if (r.ticked == ticked)
        return;
    r.ticked = ticked;
    // The early return above keeps the counter from moving twice when the same tick is set again.
    m_ticked += ticked ? 1 : -1;
    const QModelIndex cell = this->index(index, Name);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    emit tickedCountChanged(m_ticked);
}

void PrintClientModel::setAllTicked(bool ticked)
{
    for (PaymentRow &r : m_rows)
        r.ticked = ticked;
    m_ticked = ticked ? total() : 0;
    if (!m_rows.empty())
        emit dataChanged(index(0, Name), index(total() - 1, Name), {Qt::CheckStateRole});
    emit tickedCountChanged(m_ticked);
}

QList<PaymentRow> PrintClientModel::tickedRows() const
{
    QList<PaymentRow> out;
    // m_ticked is exactly the number of ticked rows, so the reserve fits the result.
    out.reserve(m_ticked);
    for (const PaymentRow &r : m_rows) {
        if (r.ticked)
            out.append(r);
    }
    return out;
}

void PrintClientModel::applyToTicked(const QString &qty, const QString &price, const QString &amount)
{
    for (int i = 0; i < total(); ++i) {
        PaymentRow &r = m_rows.at(size_t(i));
        if (!r.ticked)
            continue;
        r.qty = qty;
        r.price = price;
        r.amount = amount;
    }
    // Every row is signalled across Qty to Amount, though only the ticked rows changed.
    if (!m_rows.empty())
        emit dataChanged(index(0, Qty), index(total() - 1, Amount));
}

int PrintClientModel::findRow(const QString &text) const
{
    if (text.isEmpty())
        return -1;
    // Only the search text is upper-cased. Names are compared as stored, case-sensitively, and the
    // first row that starts with the text wins.
    const QString wanted = text.toUpper();
    for (int i = 0; i < total(); ++i) {
        if (m_rows.at(size_t(i)).name.startsWith(wanted))
            return i;
    }
    return -1;
}

int PrintClientModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : total();
}

int PrintClientModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PrintClientModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const PaymentRow &r = m_rows.at(size_t(index.row()));
    if (role == Qt::CheckStateRole && index.column() == Name)
        return r.ticked ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Name: return r.name;
    case SrNo: return r.srNo;
    case Qty: return r.qty;
    case Price: return r.price;
    case Amount: return r.amount;
    case Type: return r.type;
    case Number: return r.number;
    case Date: return r.date;
    case Bank: return r.bank;
    default: return {};
    }
}

bool PrintClientModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != Name || role != Qt::CheckStateRole)
        return false;
    // Any value but Qt::Checked, a partly checked state included, unticks the row.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags PrintClientModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Name)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant PrintClientModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return heading(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
