#pragma once

#include "core/brokerage/BrokerageRule.h"

#include <QAbstractTableModel>
#include <QList>

// The rule list of the brokerage screen: the seven shown columns "Issue",
// "Date", "Type", "Broker", "Comm.Type", "Value", "Executed", then the hidden
// rule number, issue `SrNo` and broker `MBCode`.
class BrokerageRuleModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        IssueName,
        Date,
        Type,
        BrokerName,
        CommType,
        Value,
        Executed,
        RuleNo,
        IssueKey,
        BrokerKey,
        Count
    };
    static constexpr int ShownColumns = RuleNo;

    explicit BrokerageRuleModel(QObject *parent = nullptr);

    void setRows(QList<BrokerageRuleRow> rows);
    const BrokerageRuleRow &rowAt(int row) const { return m_rows.at(row); }
    // The row showing that rule, or -1.
    int rowOf(int ruleNo) const;
    // Shows a rule as executed once a calculation has applied it.
    void markExecuted(int ruleNo);

    // Ascending, as text, by the clicked column; "Broker" goes by the broker
    // code and "Executed" does not sort.
    static bool sorts(int column);
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The row the search boxes pick: the first whose issue name (box 0) or
    // any other shown column (box 1) begins with the text, ignoring case;
    // -1 for none.
    int findRow(int box, const QString &text) const;

    // The text of a cell, shown or hidden.
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<BrokerageRuleRow> m_rows;
};
