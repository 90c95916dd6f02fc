/*
 * Table model over a list of BrokerageRuleRow, which setRows replaces whole. Every cell is text
 * made by cell, and data, sort and findRow all read that same text. So a column displays, sorts
 * and matches a search by one string. sort reorders the rows in place and remaps persistent
 * indexes, and markExecuted updates one row without a reset.
 */
#include "core/brokerage/BrokerageRuleModel.h"

#include "core/brokerage/BrokerageRuleChecks.h"

#include <algorithm>
#include <numeric>

BrokerageRuleModel::BrokerageRuleModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void BrokerageRuleModel::setRows(QList<BrokerageRuleRow> rows)
{
    // The reset makes attached views drop their indexes and reread everything; the new list is
    // moved in.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int BrokerageRuleModel::rowOf(int ruleNo) const
{
    // Linear scan; the first row holding that rule number wins.
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].rule.srNo == ruleNo)
            return r;
    }
    return -1;
}

void BrokerageRuleModel::markExecuted(int ruleNo)
{
    const int r = rowOf(ruleNo);
    if (r < 0)
        return;
    m_rows[r].rule.executed = BrokerageRule::Executed;
    // Only the Executed cell of that row is reported as changed, so no reset is needed.
    emit dataChanged(index(r, Executed), index(r, Executed));
}

QString BrokerageRuleModel::cell(int row, int column) const
{
    const BrokerageRuleRow &r = m_rows.at(row);
    switch (column) {
    case IssueName: return r.issueName;
    case Date: return r.rule.dt.toString(BrokerageRuleChecks::DateFormat);
    case Type: return r.rule.type;
    case BrokerName: return r.brokerName;
    case CommType: return r.rule.commType;
    // Up to 15 significant digits: 12.5 shows "12.5" and 100 shows "100".
    case Value: return QString::number(r.rule.val, 'g', 15);
    case Executed: return r.rule.executed;
    case RuleNo: return QString::number(r.rule.srNo);
    case IssueKey: return QString::number(r.rule.issue);
    case BrokerKey: return QString::number(r.rule.broker);
    default: return {};
    }
}

bool BrokerageRuleModel::sorts(int column)
{
    // Columns 0 to 5 sort; Executed and the hidden columns do not.
    return column >= IssueName && column < Executed;
}

void BrokerageRuleModel::sort(int column, Qt::SortOrder order)
{
    if (!sorts(column))
        return;
    // The broker code is compared as text too, so codes 10 and 9 sort ascending as "10" before
    // "9".
    const int key = column == BrokerName ? BrokerKey : column;
    // oldRows[n] is the old row that lands at row n. stable_sort keeps rows with equal text in
    // their earlier order.
    QList<int> oldRows(m_rows.size()); // by new row
    std::iota(oldRows.begin(), oldRows.end(), 0);
    std::stable_sort(oldRows.begin(), oldRows.end(), [&](int a, int b) {
        const int c = QString::compare(cell(a, key), cell(b, key), Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<BrokerageRuleRow> sorted;
    sorted.reserve(m_rows.size());
    // This is the inverse map. Rows A, B, C sorted to C, A, B give oldRows [2, 0, 1] and newRows
    // [1, 2, 0], so an index on old row 0 (A) moves to row 1.
    QList<int> newRows(m_rows.size()); // by old row
    for (int n = 0; n < oldRows.size(); ++n) {
        sorted.append(m_rows[oldRows[n]]);
        newRows[oldRows[n]] = n;
    }
    m_rows = std::move(sorted);
    // The view's selection and current row stay on the same rules.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex &i : before)
        after << index(newRows[i.row()], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int BrokerageRuleModel::findRow(int box, const QString &text) const
{
    const QString wanted = text.toUpper();
    for (int r = 0; r < m_rows.size(); ++r) {
        // Box 0 searches only the issue name; any other box value searches Date through Executed.
        const int first = box == 0 ? IssueName : Date;
        const int last = box == 0 ? IssueName : Executed;
        for (int c = first; c <= last; ++c) {
            // An empty text matches every cell, so it picks row 0 whenever there are rows.
            if (cell(r, c).startsWith(wanted, Qt::CaseInsensitive))
                return r;
        }
    }
    return -1;
}

int BrokerageRuleModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int BrokerageRuleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Count;
}

QVariant BrokerageRuleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return cell(index.row(), index.column());
}

QVariant BrokerageRuleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList headers{QStringLiteral("Issue"),     QStringLiteral("Date"),
                                     QStringLiteral("Type"),      QStringLiteral("Broker"),
                                     QStringLiteral("Comm.Type"), QStringLiteral("Value"),
                                     QStringLiteral("Executed"),  QStringLiteral("SrNo"),
                                     QStringLiteral("ISrNo"),     QStringLiteral("MBCode")};
    // value gives an empty string for a section past the ten headers.
    return headers.value(section);
}
