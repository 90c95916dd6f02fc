#pragma once

#include "core/clients/ClientListKind.h"
#include "core/clients/ClientListRow.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The search panel's grid: one of the three client lists, read once, with
// the search box's matching rule. Four columns: the matched column, the other
// name, the address and the record's `SrNo`.
class ClientListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ClientListModel(QObject *parent = nullptr);

    static QStringList headers(ClientListKind kind);
    static int columnWidthTwips(ClientListKind kind, int column);

    void setRows(ClientListKind kind, std::vector<ClientListRow> rows);
    void clear();
    ClientListKind kind() const { return m_kind; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int srNoAt(int row) const { return m_rows.at(size_t(row)).srNo; }

    // The first row that the search box's text picks, or -1. A row is picked
    // when its first column, cut to the untrimmed length of the box's text,
    // equals the trimmed text, both upper-cased; so a trailing blank asks for
    // the whole text. A box that is blank picks nothing.
    int findRow(const QString &boxText) const;

private:
    int scan(const QString &wanted, int length) const;

    ClientListKind m_kind = ClientListKind::ByName;
    std::vector<ClientListRow> m_rows;
    // The first column upper-cased; whether upper-casing kept every length,
    // so that a prefix test on the keys is the matching rule; and whether the
    // keys never decrease down the list, so that a binary search finds the
    // first match.
    std::vector<QString> m_keys;
    bool m_simple = true;
    bool m_sorted = true;
};
