/*
 * Stores report rows a column at a time, keeping repeated texts once until a column proves mostly
 * distinct. The constructor and addRow feed each value through add, which puts it either in the
 * column's values list or in its UTF-8 arena and records in rows where it lies. value reads a cell
 * back from either place, and row, operator== and the CSV encoders all go through it. Each of
 * add's paths appends one entry to rows, so every column holds one entry per added row.
 */
#include "core/report/ReportData.h"

#include "core/common/QuorvaneError.h"

namespace {

// Past this many distinct texts, a column where more than every second
// text is new is taken to be one of names or addresses.
constexpr qsizetype kDistinctEnough = 512;

} // namespace

// m_data starts with one empty Column per name. Each given row then goes through addRow, so a row
// of the wrong width throws from the constructor.
ReportData::ReportData(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns))
    , m_data(m_columns.size())
{
    // Reserves room only in each column's per-row index list, not in values or the arena.
    reserve(rows.size());
    for (QVariantList &row : rows)
        addRow(std::move(row));
}

void ReportData::reserve(qsizetype rows)
{
    for (Column &c : m_data)
        c.rows.reserve(rows);
}

void ReportData::add(Column &c, QVariant &&v)
{
    // Values other than texts are stored as they come, one entry per row, with no sharing: a
    // column of numbers grows values by one for every row.
    if (v.typeId() != QMetaType::QString) {
        c.rows.append(quint32(c.values.size()));
        c.values.append(std::move(v));
        return;
    }
    // A null text stays null: the database tells an empty text from none.
    if (v.isNull()) {
        // The first null text takes a slot, and every later null text in the column reuses that
        // same slot.
        if (c.nullText < 0) {
            c.nullText = c.values.size();
            c.values.append(std::move(v));
        }
        c.rows.append(quint32(c.nullText));
        return;
    }
    const QString text = v.toString();
    // Once interning has stopped, each new text is appended to the arena and its row holds InArena
    // plus the text's index in starts. A text with unpaired surrogates would not survive the UTF-8
    // round trip, so it still goes through the table.
    if (!c.interning && text.isValidUtf16()) {
        c.rows.append(InArena | quint32(c.starts.size()));
        c.starts.append(quint32(c.arena.size()));
        c.arena.append(text.toUtf8());
        return;
    }
    auto it = c.texts.constFind(text);
    if (it == c.texts.cend()) {
        it = c.texts.insert(text, quint32(c.values.size()));
        c.values.append(std::move(v));
    }
    c.rows.append(*it);
    // The test runs after this row is counted. With 600 distinct texts in 1000 rows, 600 > 512 and
    // 1200 > 1000, so interning stops. Texts already interned stay in values and their rows keep
    // pointing there; only the hash table is dropped.
    if (c.interning && c.texts.size() > kDistinctEnough && c.texts.size() * 2 > c.rows.size()) {
        c.interning = false;
        c.texts = {};
    }
}

QVariant ReportData::value(qsizetype row, int column) const
{
    const Column &c = m_data.at(column);
    const quint32 at = c.rows.at(row);
    if (!(at & InArena))
        return c.values.at(at);
    const qsizetype text = at & ~InArena;
    const qsizetype begin = c.starts.at(text);
    // A text ends where the next one starts, and the last one at the arena's end. With texts ab
    // and cde, starts holds 0 and 2, and text 1 spans bytes 2 to 5.
    const qsizetype end = text + 1 < c.starts.size() ? c.starts.at(text + 1) : c.arena.size();
    return QString::fromUtf8(c.arena.constData() + begin, end - begin);
}

void ReportData::addRow(QVariantList row)
{
    // The width is checked before any column is touched, so a rejected row leaves the data as it
    // was.
    if (row.size() != m_columns.size())
        throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("Report data"),
                            QStringLiteral("A row of %1 values was given for %2 columns.")
                                .arg(row.size())
                                .arg(m_columns.size()));
    if (m_data.size() != m_columns.size())
        m_data.resize(m_columns.size());
    for (qsizetype i = 0; i < row.size(); ++i)
        add(m_data[i], std::move(row[i]));
    ++m_rowCount;
}

ReportData ReportData::reordered(const QList<qsizetype> &order) const
{
    // order[r] is the old place of new row r: with {2, 0, 1}, new row 0 is old row 2. Only the
    // per-row indexes are permuted; values, texts and the arena are copied unchanged.
    Q_ASSERT(order.size() == m_rowCount);
    ReportData out = *this;
    for (Column &c : out.m_data) {
        // was is a copy, so the writes into c.rows never feed later reads of the old order.
        const QList<quint32> was = c.rows;
        for (qsizetype r = 0; r < order.size(); ++r)
            c.rows[r] = was.at(order.at(r));
    }
    return out;
}

QVariantList ReportData::row(qsizetype row) const
{
    QVariantList values;
    values.reserve(m_data.size());
    for (int c = 0; c < m_data.size(); ++c)
        values.append(value(row, c));
    return values;
}

int ReportData::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // If two names differ only in case, the first of them is returned.
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool ReportData::operator==(const ReportData &other) const
{
    // Names compare exactly, case included. Values compare through value(), so a text held in the
    // arena equals the same text held in values.
    if (m_columns != other.m_columns || m_rowCount != other.m_rowCount)
        return false;
    for (qsizetype r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < m_columns.size(); ++c) {
            if (value(r, c) != other.value(r, c))
                return false;
        }
    }
    return true;
}
