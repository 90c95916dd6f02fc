#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

// An office folder of an older version, built as SQLite in a temporary
// folder: the main database and the format library with the tables of
// version 1 (client columns 1 to 30, the older field-row layout), and no
// marker file. `db()` is the main connection, opened as the program opens it.
class OldOffice
{
public:
    OldOffice();
    ~OldOffice();

    QString dir() const { return m_dir.path(); }
    QString path(const QString &file) const;
    QSqlDatabase db() const;
    QSqlDatabase library() const;

    void exec(const QString &sql, const QVariantList &values = {}) const;
    void execLibrary(const QString &sql, const QVariantList &values = {}) const;
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;

    // A field row of the older layout, in the main database or the library.
    void addOlderRow(bool inLibrary, int srNo, const QString &code, const QVariant &left,
                     const QVariant &top = 0.5, const QVariant &width = 1, const QVariant &canGrow = 0,
                     const QVariant &spacing = 0, const QVariant &visible = 1) const;

    // Step 1 already done: its columns and the map table, marker 2.00 at "0".
    void bringToStep1() const;
    // Steps 1 and 2.00 done (names joined as they stand), marker 2.00 at "1".
    void bringToVersion2() const;
    void writeMarker(const QString &file, const QString &section, const QString &value) const;
    QString readMarker(const QString &file, const QString &section) const;
    QStringList markerFiles() const;

    // The rows `sql` gives on the database at `path`, each value as text.
    using Rows = QList<QStringList>;
    static Rows rowsOf(const QString &path, const QString &sql);

    // Closes and reopens the connections (files then hold every commit).
    void closeConnections();
    void openConnections();

private:
    QTemporaryDir m_dir;
    QString m_main;
    QString m_lib;
};
