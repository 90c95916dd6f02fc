#include "core/clients/ClientListModel.h"

#include <algorithm>

ClientListModel::ClientListModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

QStringList ClientListModel::headers(ClientListKind kind)
{
    const QString name = QStringLiteral("Sole/First Applicant's Name");
    const QString address = QStringLiteral("Address");
    const QString srNo = QStringLiteral("SrNo");
    switch (kind) {
    case ClientListKind::ByName: return {name, QStringLiteral("Family"), address, srNo};
    case ClientListKind::ByFamily: return {QStringLiteral("Family"), name, address, srNo};
    case ClientListKind::BySubBroker: return {QStringLiteral("Sub-Broker"), name, address, srNo};
    }
    return {};
}

int ClientListModel::columnWidthTwips(ClientListKind kind, int column)
{
    static constexpr int byName[] = {3500, 2000, 4500, 800};
    static constexpr int byGroup[] = {2000, 3500, 4500, 800};
    if (column < 0 || column > 3)
        return 0;
    return kind == ClientListKind::ByName ? byName[column] : byGroup[column];
}

void ClientListModel::setRows(ClientListKind kind, std::vector<ClientListRow> rows)
{
    beginResetModel();
    m_kind = kind;
    m_rows = std::move(rows);
    m_keys.clear();
    m_keys.reserve(m_rows.size());
    m_simple = true;
    m_sorted = true;
    for (const ClientListRow &row : m_rows) {
        QString key = row.key.toUpper();
        // Upper-casing that changes a text's length (German ß) or a pair of
        // surrogates would make the cut-then-compare rule differ from a
        // prefix test on the key; such lists take the rule literally.
        if (key.size() != row.key.size() ||
            std::any_of(row.key.cbegin(), row.key.cend(), [](QChar c) { return c.isSurrogate(); }))
            m_simple = false;
        if (m_sorted && !m_keys.empty() && key < m_keys.back())
            m_sorted = false;
        m_keys.push_back(std::move(key));
    }
    endResetModel();
}

void ClientListModel::clear()
{
    setRows(m_kind, {});
}

int ClientListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ClientListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant ClientListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    const ClientListRow &row = m_rows[size_t(index.row())];
    switch (index.column()) {
    case 0: return row.key;
    case 1: return row.other;
    case 2: return row.address;
    case 3: return QString::number(row.srNo);
    }
    return {};
}

QVariant ClientListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    return headers(m_kind).value(section);
}

int ClientListModel::findRow(const QString &boxText) const
{
    const QString wanted = boxText.trimmed().toUpper();
    if (wanted.isEmpty())
        return -1;
    const int length = int(boxText.size());
    if (!m_simple)
        return scan(wanted, length);

    // Without blanks around it the text is a prefix; with them, cutting a
    // longer key to the box's length can never equal the shorter text, so only
    // an exact key matches.
    const bool prefix = wanted.size() == length;
    auto matches = [&](const QString &key) { return prefix ? key.startsWith(wanted) : key == wanted; };
    if (!m_sorted) {
        const auto it = std::find_if(m_keys.cbegin(), m_keys.cend(), matches);
        return it == m_keys.cend() ? -1 : int(it - m_keys.cbegin());
    }
    // Keys that begin with `wanted` (or equal it) sit together from its lower
    // bound on, and the list is in key order, so the bound is the first match.
    const auto it = std::lower_bound(m_keys.cbegin(), m_keys.cend(), wanted);
    return it != m_keys.cend() && matches(*it) ? int(it - m_keys.cbegin()) : -1;
}

int ClientListModel::scan(const QString &wanted, int length) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key.left(length).toUpper() == wanted)
            return int(i);
    }
    return -1;
}
