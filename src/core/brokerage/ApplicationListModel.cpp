/*
 * Keeps the list's rows in one vector and shows them to views as a flat ten-column table. Every
 * change goes through a reset, an insert, a remove or dataChanged, so that attached views stay in
 * step with the vector. Only DisplayRole is served, and each cell is the row's stored text
 * returned unchanged. heading is static, so the screen can use the column titles without a model.
 */
#include "core/brokerage/ApplicationListModel.h"

ApplicationListModel::ApplicationListModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

QString ApplicationListModel::heading(int column)
{
    switch (column) {
    case Name: return QStringLiteral("Client Name");
    // The client serial column has an empty title.
    case CSrNo: return QString();
    case Qty: return QStringLiteral("Qty");
    case Rate: return QStringLiteral("Rate");
    case ChequeNo: return QStringLiteral("ChequeNo");
    case Date: return QStringLiteral("Date");
    case Bank: return QStringLiteral("Bank");
    case AppNo: return QStringLiteral("App.No");
    case AllotedQty: return QStringLiteral("AlloedQty");
    case Amount: return QStringLiteral("Amount");
    default: return QString();
    }
}

void ApplicationListModel::setRows(std::vector<ApplicationRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ApplicationListModel::setRow(int index, const ApplicationRow &row)
{
    // An index out of range is ignored here, whereas row() goes through vector::at and throws
    // std::out_of_range.
    if (index < 0 || index >= total())
        return;
    m_rows[size_t(index)] = row;
    // The whole row, columns 0 to ColumnCount - 1, is reported as changed, because any of its
    // texts may differ.
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

int ApplicationListModel::appendRow(const ApplicationRow &row)
{
    // The new index is the count before the push: with 3 rows the new row gets index 3.
    const int index = total();
    beginInsertRows({}, index, index);
    m_rows.push_back(row);
    endInsertRows();
    return index;
}

void ApplicationListModel::removeAt(int index)
{
    if (index < 0 || index >= total())
        return;
    beginRemoveRows({}, index, index);
    m_rows.erase(m_rows.begin() + index);
    endRemoveRows();
}

int ApplicationListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, which keeps the model a flat table.
    return parent.isValid() ? 0 : total();
}

int ApplicationListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ApplicationListModel::data(const QModelIndex &index, int role) const
{
    // The row bound guards against an index that is still held after the rows were replaced.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= total())
        return {};
    const ApplicationRow &r = m_rows[size_t(index.row())];
    switch (index.column()) {
    case Name: return r.name;
    case CSrNo: return r.cSrNo;
    case Qty: return r.qty;
    case Rate: return r.rate;
    case ChequeNo: return r.chequeNo;
    case Date: return r.date;
    case Bank: return r.bank;
    case AppNo: return r.appFormNo;
    case AllotedQty: return r.allotedQty;
    case Amount: return r.amount;
    default: return {};
    }
}

QVariant ApplicationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return heading(section);
    // Vertical headers and roles other than display are left to the base class's default.
    return QAbstractTableModel::headerData(section, orientation, role);
}
