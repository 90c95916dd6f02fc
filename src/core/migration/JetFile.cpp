/*
 * Reads an Access (Jet) file through mdbtools: the constructor checks that the file opens,
 * consists of whole pages and has a readable table catalog, and throws QuorvaneError otherwise.
 * tableNames lists the user tables, columns maps each column to an SQL type, rowCount gives the
 * row count the table declares, and readRows passes each row to a callback as a QVariantList. Each
 * call opens the table definition afresh through openTable and frees it on return. readRows takes
 * text from bound buffers but takes nulls, numbers and dates from the row's own bytes, and fails
 * when it reads fewer rows than declared.
 */
#include "core/migration/JetFile.h"

#include "core/common/QuorvaneError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <mdbtools.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

const QString kSource = QStringLiteral("Jet file");

// Every bound value gets a buffer this large; a longer value (a memo beyond
// a megabyte) would be cut, which is refused rather than kept short.
constexpr std::size_t kBindSize = 1u << 20;

// Lets unique_ptr free a table definition with mdb_free_tabledef on every return and every throw.
struct TableDeleter
{
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDeleter>;

QString nameOf(const char *name)
{
    return QString::fromUtf8(name);
}

// Unlisted Jet types become TEXT. Example: a Jet 4 text column of 100 bytes gives VARCHAR(50); a
// size of 0 gives VARCHAR(1) through qMax.
QString sqlTypeOf(MdbHandle *mdb, const MdbColumn *col)
{
    switch (col->col_type) {
    case MDB_BOOL: return QStringLiteral("BOOLEAN");
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return QStringLiteral("INTEGER");
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: return QStringLiteral("DOUBLE");
    case MDB_DATETIME: return QStringLiteral("DATETIME");
    case MDB_TEXT: {
        // Jet 4 keeps text as two bytes a character.
        const int chars = IS_JET3(mdb) ? col->col_size : col->col_size / 2;
        return QStringLiteral("VARCHAR(%1)").arg(qMax(chars, 1));
    }
    case MDB_MEMO: return QStringLiteral("TEXT");
    case MDB_OLE:
    case MDB_BINARY: return QStringLiteral("BLOB");
    default: return QStringLiteral("TEXT");
    }
}

// A fixed-width value of the row at `start` of the page in `page`, read
// from its little-endian bytes. The C library's own text of a number is
// printed in the user's locale (a decimal comma under de_DE, which then
// reads as nothing or as a thousand times the value), so numbers are taken
// from the page itself.
template <typename T> std::optional<T> fixed(const unsigned char *page, int pageSize, int start, int size)
{
    // Gives nothing when the field has no position (start -1), its width differs from T, or it
    // runs past the page; e.g. a four-byte long at 4094 of a 4096-byte page.
    if (start < 0 || size != int(sizeof(T)) || start + size > pageSize)
        return std::nullopt;
    // memcpy reads bytes at any alignment; qFromLittleEndian also reorders them on a big-endian
    // host.
    T value;
    std::memcpy(&value, page + start, sizeof(T));
    return qFromLittleEndian(value);
}

// A single as the shortest text that reads back as the same single (0.05,
// not 0.0500000007), then as the double of that text, which is what the
// older program showed and what a comparison with 0.05 expects.
std::optional<double> singleAsDouble(float value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    char text[32];
    // to_chars without a precision writes the shortest text that reads back as the same float,
    // e.g. "0.05" for 0.05f.
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    if (written.ec != std::errc())
        return std::nullopt;
    double result = 0;
    const auto read = std::from_chars(std::begin(text), written.ptr, result);
    // The whole text must be consumed, or the value is refused.
    if (read.ec != std::errc() || read.ptr != written.ptr)
        return std::nullopt;
    return result;
}

// A decimal number written by the C library with a point or, under some
// locales, a comma; anything else is refused.
std::optional<double> decimalText(QByteArray text)
{
    // Example: " 12,5 " becomes "12.5" and gives 12.5; "1,234.5" becomes "1.234.5" and is refused,
    // as are empty text and infinities.
    text = text.trimmed();
    text.replace(',', '.');
    double result = 0;
    const auto read = std::from_chars(text.constData(), text.constData() + text.size(), result);
    if (text.isEmpty() || read.ec != std::errc() || read.ptr != text.constData() + text.size() ||
        !std::isfinite(result))
        return std::nullopt;
    return result;
}

} // namespace

// The integer part counts days from 1899-12-30 and the fraction is the time of day, taken by its
// absolute value: -1.25 gives "1899-12-29 06:00:00". Values outside the bounds return nothing,
// which readRows reports as unreadable.
std::optional<QString> JetFile::dateText(double value)
{
    // Jet keeps the years 100 to 9999; beyond them the value is damage, and
    // converting it to a day count would overflow.
    constexpr double kFirstDay = -657434.0, kLastDay = 2958465.0;
    if (!std::isfinite(value) || value < kFirstDay || value >= kLastDay + 1.0)
        return std::nullopt;
    double day = std::trunc(value);
    // Rounding to whole seconds can reach a full day; it then carries into the next day away from
    // zero, so 1.9999999 gives day 2 and time zero, printed as "1900-01-01".
    qint64 seconds = std::llround(std::abs(value - day) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        day += value < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(day));
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(seconds));
    // Day zero holds the times of day alone, midnight among them.
    if (day == 0)
        return time.toString(QStringLiteral("HH:mm:ss"));
    // A whole day prints as a date alone, e.g. 2.0 gives "1900-01-01".
    if (seconds == 0)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("HH:mm:ss"));
}

// Handle owns the MdbHandle and closes it in its destructor; because m_handle is already built
// when the constructor body runs, a throw after mdb_open still closes the file.
struct JetFile::Handle
{
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

JetFile::JetFile(const QString &path)
    : m_handle(std::make_unique<Handle>())
    , m_path(path)
{
    // The native absolute path is used only in messages.
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // QFile::encodeName passes the path in the file system's encoding.
    m_handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!m_handle->mdb) {
        throw QuorvaneError(
            ErrorNumber::DatabaseFailure, kSource,
            QStringLiteral("The file \"%1\" cannot be read as an Access database.").arg(shown));
    }
    // Example: with 4096-byte pages, a file of 8192 bytes passes and one of 8000 bytes is refused;
    // a page size of zero or less is refused before the modulo could divide by it.
    MdbHandle *mdb = m_handle->mdb;
    // A Jet file is whole pages; anything else was cut short in a copy.
    if (mdb->fmt->pg_size <= 0 || QFileInfo(path).size() % mdb->fmt->pg_size != 0) {
        throw QuorvaneError(
            ErrorNumber::DatabaseFailure, kSource,
            QStringLiteral("The file \"%1\" is not whole: it ends in the middle of a page.").arg(shown));
    }
    // This must match the kBindSize buffers that readRows binds, or mdbtools could write past
    // them.
    mdb_set_bind_size(mdb, kBindSize);
    // Booleans then come out as number text, which readRows compares against "1".
    mdb_set_boolean_fmt_numbers(mdb);
    // The catalog must be read here before tableNames or any lookup by name can find a table.
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                            QStringLiteral("The list of tables of \"%1\" cannot be read.").arg(shown));
    }
}

JetFile::~JetFile() = default;

QStringList JetFile::tableNames() const
{
    QStringList names;
    MdbHandle *mdb = m_handle->mdb;
    // Only table entries are listed, and system tables are skipped.
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names << nameOf(entry->object_name);
    }
    return names;
}

namespace {

[[noreturn]] void failTable(const QString &table, const QString &why)
{
    throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                        QStringLiteral("The table \"%1\" cannot be read whole: %2").arg(table, why));
}

// The QByteArray keeps the name alive for the call; failTable never returns, so the definition
// returned is never null.
TablePtr openTable(MdbHandle *mdb, const QString &table)
{
    QByteArray name = table.toUtf8();
    TablePtr t(mdb_read_table_by_name(mdb, name.data(), MDB_TABLE));
    if (!t)
        failTable(table, QStringLiteral("its definition cannot be read."));
    if (!mdb_read_columns(t.get()))
        failTable(table, QStringLiteral("its columns cannot be read."));
    return t;
}

} // namespace

QList<JetFile::Column> JetFile::columns(const QString &table) const
{
    MdbHandle *mdb = m_handle->mdb;
    const TablePtr t = openTable(mdb, table);
    QList<Column> result;
    for (unsigned int i = 0; i < t->num_cols; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
        result.append({nameOf(col->name), sqlTypeOf(mdb, col)});
    }
    return result;
}

// The count is the one the definition declares; readRows checks that it reads this many.
qint64 JetFile::rowCount(const QString &table) const
{
    return qint64(openTable(m_handle->mdb, table)->num_rows);
}

qint64 JetFile::readRows(const QString &table, const std::function<void(const QVariantList &)> &row) const
{
    MdbHandle *mdb = m_handle->mdb;
    const TablePtr t = openTable(mdb, table);
    const unsigned int count = t->num_cols;
    // One buffer of kBindSize per column, so a table of 20 columns holds about 20 MB during the
    // call.
    std::vector<std::vector<char>> buffers(count, std::vector<char>(kBindSize));
    std::vector<int> lengths(count, 0);
    std::vector<MdbColumn *> cols(count);
    for (unsigned int i = 0; i < count; ++i) {
        cols[i] = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
        // mdbtools numbers the bound columns from 1.
        mdb_bind_column(t.get(), int(i + 1), buffers[i].data(), &lengths[i]);
    }
    // Rewinding starts the fetch at the first row.
    mdb_rewind_table(t.get());

    // The bound text says nothing of null against empty text; the row's own
    // null marks do. Numbers and dates are read from where the row keeps them.
    std::vector<MdbField> fields(MDB_MAX_COLS);
    // These three are refilled for every row, so no mark from the previous row carries over.
    std::vector<bool> isNull(count, false);
    std::vector<int> starts(count, -1);
    std::vector<int> sizes(count, 0);
    const int pageSize = mdb->fmt->pg_size;
    QVariantList values;
    qint64 rows = 0;
    while (mdb_fetch_row(t.get())) {
        int start = 0;
        size_t size = 0;
        std::fill(isNull.begin(), isNull.end(), false);
        std::fill(starts.begin(), starts.end(), -1);
        // After a fetch, cur_row points one past the row just read. When the row cannot be found,
        // every start stays -1, so a number or date in that row fails as unreadable.
        if (t->cur_row > 0 && mdb_find_row(mdb, int(t->cur_row - 1), &start, &size) == 0) {
            const int cracked = mdb_crack_row(t.get(), start, size, fields.data());
            for (int f = 0; f < cracked; ++f) {
                const MdbField &field = fields[std::size_t(f)];
                const int c = field.colnum;
                // Fields whose column number lies outside the bound columns are ignored.
                if (c < 0 || unsigned(c) >= count)
                    continue;
                isNull[std::size_t(c)] = field.is_null;
                starts[std::size_t(c)] = field.start;
                sizes[std::size_t(c)] = field.siz;
            }
        }
        values.clear();
        for (unsigned int i = 0; i < count; ++i) {
            MdbColumn *col = cols[i];
            const std::size_t len = std::size_t(qMax(lengths[i], 0));
            // A length reaching the end of the buffer is taken as cut off; the table is refused
            // rather than returned with shortened text.
            if (len + 1 >= kBindSize)
                failTable(table, QStringLiteral("a value of %1 is longer than this program reads.")
                                     .arg(nameOf(col->name)));
            const QString text = QString::fromUtf8(buffers[i].data(), qsizetype(len));
            // Booleans are decided from the bound text before the null check, so a boolean always
            // gives 1 or 0 and never a null.
            if (col->col_type == MDB_BOOL) {
                values << QVariant(text == QLatin1String("1") ? 1 : 0);
                continue;
            }
            if (isNull[i]) {
                values << QVariant();
                continue;
            }
            const unsigned char *page = mdb->pg_buf;
            const int at = starts[i];
            const int width = sizes[i];
            // Throws through failTable, naming the column, the 1-based row and at most 40
            // characters of the bound text.
            const auto unreadable = [&] {
                failTable(table, QStringLiteral("a value of %1 (row %2) cannot be read as %3: \"%4\".")
                                     .arg(nameOf(col->name))
                                     .arg(rows + 1)
                                     .arg(col->col_type == MDB_DATETIME ? QStringLiteral("a date")
                                                                        : QStringLiteral("a number"),
                                          text.left(40)));
            };
            switch (col->col_type) {
            case MDB_BYTE: {
                const auto v = fixed<quint8>(page, pageSize, at, width);
                if (!v)
                    unreadable();
                values << QVariant(qlonglong(*v));
                break;
            }
            case MDB_INT: {
                const auto v = fixed<qint16>(page, pageSize, at, width);
                if (!v)
                    unreadable();
                values << QVariant(qlonglong(*v));
                break;
            }
            case MDB_LONGINT: {
                const auto v = fixed<qint32>(page, pageSize, at, width);
                if (!v)
                    unreadable();
                values << QVariant(qlonglong(*v));
                break;
            }
            case MDB_MONEY: {
                // Whole ten-thousandths of the currency.
                const auto v = fixed<qint64>(page, pageSize, at, width);
                if (!v)
                    unreadable();
                // Example: a stored 123450 gives 12.345.
                values << QVariant(double(*v) / 10000.0);
                break;
            }
            case MDB_FLOAT: {
                const auto raw = fixed<quint32>(page, pageSize, at, width);
                // The four raw bytes are reinterpreted as a float, then turned into the double of
                // its shortest text.
                const auto v = raw ? singleAsDouble(std::bit_cast<float>(*raw)) : std::nullopt;
                if (!v)
                    unreadable();
                values << QVariant(*v);
                break;
            }
            case MDB_DOUBLE: {
                const auto raw = fixed<quint64>(page, pageSize, at, width);
                // Non-finite doubles are refused like unreadable ones.
                const double v = raw ? std::bit_cast<double>(*raw) : 0.0;
                if (!raw || !std::isfinite(v))
                    unreadable();
                values << QVariant(v);
                break;
            }
            case MDB_NUMERIC: {
                // Numeric values are taken from the bound text, with a decimal comma accepted.
                const auto v = decimalText(text.toUtf8());
                if (!v)
                    unreadable();
                values << QVariant(*v);
                break;
            }
            case MDB_DATETIME: {
                const auto raw = fixed<quint64>(page, pageSize, at, width);
                // Dates are stored as the text dateText gives, not as a number.
                const auto v = raw ? dateText(std::bit_cast<double>(*raw)) : std::nullopt;
                if (!v)
                    unreadable();
                values << QVariant(*v);
                break;
            }
            case MDB_OLE: {
                size_t size = 0;
                // OLE data is read in full on its own; the QByteArray copies it, so the buffer is
                // released right after.
                void *data = mdb_ole_read_full(mdb, col, &size);
                values << QVariant(QByteArray(static_cast<const char *>(data), qsizetype(size)));
                g_free(data);
                break;
            }
            // Text, memo and any other type keep their bound text.
            default: values << QVariant(text); break;
            }
        }
        // The list is cleared and refilled for the next row, so the callback must copy anything it
        // keeps.
        row(values);
        ++rows;
    }
    // Example: reading 98 rows of a table that declares 100 fails the whole table.
    if (rows != qint64(t->num_rows)) {
        failTable(table, QStringLiteral("%1 of its %2 rows could be read.").arg(rows).arg(t->num_rows));
    }
    return rows;
}
