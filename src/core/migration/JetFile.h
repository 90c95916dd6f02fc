#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// One Access (Jet 3 or Jet 4) database file of the older program, read
// through libmdb. The only place that knows that library: everything else
// sees table names, columns with SQLite types, and rows of Qt values
// (text in Unicode, dates as ISO text, booleans 0/1, numbers as doubles or
// whole numbers, long text in full, binary objects as bytes).
class JetFile
{
public:
    struct Column
    {
        QString name;
        QString sqlType; // declared type for the SQLite copy
    };

    // Opens `path` for reading; throws QuorvaneError when it is no Jet file
    // or cannot be read.
    explicit JetFile(const QString &path);
    ~JetFile();
    JetFile(const JetFile &) = delete;
    JetFile &operator=(const JetFile &) = delete;

    // The user tables, in catalogue order (system tables left out).
    QStringList tableNames() const;

    QList<Column> columns(const QString &table) const;

    // How many rows the table says it holds.
    qint64 rowCount(const QString &table) const;

    // Calls `row` with the values of every row, in stored order, and returns
    // how many there were. Throws QuorvaneError naming the table when a row
    // cannot be read or fewer rows come back than the table says it holds.
    qint64 readRows(const QString &table, const std::function<void(const QVariantList &)> &row) const;

    // How a Jet date and time (days since 30 December 1899, the fraction the
    // time of day) is kept: "yyyy-MM-dd" for a date alone, "HH:mm:ss" for a
    // time of day alone (day zero, midnight included), "yyyy-MM-dd HH:mm:ss"
    // for both. Nothing for a value outside the years Jet keeps (100 to 9999).
    static std::optional<QString> dateText(double value);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QString m_path;
};
