/*
 * Builds an older office in a temporary folder as two SQLite files, the main database and the
 * format library, and opens both through Database under connection names that belong to this
 * instance alone. The constructor writes each file through a short-lived connection of its own and
 * removes it before the program's connections are opened. exec, execLibrary, addOlderRow and the
 * bring-to helpers fail the running test through QVERIFY on any SQL error. scalar and rowsOf
 * instead return a "<failed: ...>" text, so a comparison prints the error. bringToVersion2 runs
 * bringToStep1 first, and each records its progress in an ini marker file that readMarker reads
 * back.
 */
#include "OldOffice.h"

#include "core/app/Settings.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>

namespace {

// Values bind by position, so the i-th value fills the i-th "?". A failed check records the SQL
// text and returns only from run, not from its caller.
void run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text() + " in " + sql));
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text() + " in " + sql));
}

// The older column order of tbl_FormatDetail, which is the order addOlderRow binds its values in.
const char *const kOlderFormatDetail =
    "CREATE TABLE tbl_FormatDetail (SrNo INTEGER, FieldName VARCHAR(255), mLeft DOUBLE, mTop DOUBLE, "
    "mWidth DOUBLE, CanGrow BOOLEAN, mChar DOUBLE, Visible BOOLEAN)";
// Current is quoted so that SQLite reads it as a column name.
const char *const kOlderFormat = "CREATE TABLE tbl_Format (SrNo INTEGER, FName VARCHAR(255), mTop DOUBLE, "
                                 "mLeft DOUBLE, \"Current\" BOOLEAN)";

// A UUID connection name cannot collide with any other connection. The inner scope ends the
// QSqlDatabase handle before removeDatabase, which Qt needs in order to drop the connection. If
// the open fails, the check returns before any statement runs.
void createFile(const QString &path, const QStringList &statements)
{
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &sql : statements)
            run(db, sql, {});
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

OldOffice::OldOffice()
{
    // Both connection names share one id, so two OldOffice objects can live side by side.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_main = QStringLiteral("old-main-") + id;
    m_lib = QStringLiteral("old-lib-") + id;
    // The main file holds the first 30 record columns, the master tables, both older format tables
    // and the view Qur_Record. bringToVersion2 drops and recreates that view.
    createFile(path(Database::DataFile),
               {Schema::createTableStatement(QStringLiteral("tbl_Record"), Schema::recordColumns().first(30)),
                Schema::tableStatement(QStringLiteral("tbl_FamilyMaster")),
                Schema::tableStatement(QStringLiteral("tbl_SBMaster")),
                Schema::tableStatement(QStringLiteral("tbl_SBCodeMaster")), QLatin1String(kOlderFormat),
                QLatin1String(kOlderFormatDetail),
                QStringLiteral("CREATE VIEW Qur_Record AS SELECT * FROM tbl_Record")});
    // The library holds only the two older format tables.
    createFile(path(Database::LibraryFile), {QLatin1String(kOlderFormat), QLatin1String(kOlderFormatDetail)});
    // This runs only after both createFile connections have been removed.
    openConnections();
}

OldOffice::~OldOffice()
{
    // The destructor body runs before m_dir is destroyed, so the connections close before the
    // folder and its files are deleted.
    closeConnections();
}

QString OldOffice::path(const QString &file) const
{
    return QDir(m_dir.path()).filePath(file);
}

QSqlDatabase OldOffice::db() const
{
    // Passing false returns the existing connection without trying to open it again.
    return QSqlDatabase::database(m_main, false);
}

QSqlDatabase OldOffice::library() const
{
    return QSqlDatabase::database(m_lib, false);
}

void OldOffice::openConnections()
{
    Database::open(path(Database::DataFile), m_main);
    Database::open(path(Database::LibraryFile), m_lib);
}

void OldOffice::closeConnections()
{
    Database::close(m_main);
    Database::close(m_lib);
}

void OldOffice::exec(const QString &sql, const QVariantList &values) const
{
    run(db(), sql, values);
}

void OldOffice::execLibrary(const QString &sql, const QVariantList &values) const
{
    run(library(), sql, values);
}

QVariant OldOffice::scalar(const QString &sql, const QVariantList &values) const
{
    // Unlike exec, a failed prepare is not checked here; it surfaces when exec fails. Only the
    // first column of the first row is returned, and a query with no row also gives the failed
    // text.
    QSqlQuery q(db());
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec() || !q.next())
        return QStringLiteral("<failed: %1>").arg(q.lastError().text());
    return q.value(0);
}

OldOffice::Rows OldOffice::rowsOf(const QString &path, const QString &sql)
{
    Rows rows;
    const QString name = QUuid::createUuid().toString();
    {
        // The static function reads through a read-only connection of its own, so it needs no
        // instance and can read any path.
        QSqlDatabase db = Database::open(path, name, Database::Access::ReadOnly);
        QSqlQuery q(db);
        // A failed query adds a single row holding the error text, and the loop below then finds
        // no rows.
        if (!q.exec(sql))
            rows << QStringList{QStringLiteral("<failed: %1>").arg(q.lastError().text())};
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            rows << row;
        }
    }
    // The scope above has ended the query and the handle before the connection is closed.
    Database::close(name);
    return rows;
}

void OldOffice::addOlderRow(bool inLibrary, int srNo, const QString &code, const QVariant &left,
                            const QVariant &top, const QVariant &width, const QVariant &canGrow,
                            const QVariant &spacing, const QVariant &visible) const
{
    // The values bind in the INSERT's column order. The defaults for the trailing values are in
    // the header.
    run(inLibrary ? library() : db(),
        QStringLiteral(
            "INSERT INTO tbl_FormatDetail (SrNo, FieldName, mLeft, mTop, mWidth, CanGrow, mChar, Visible) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {srNo, code, left, top, width, canGrow, spacing, visible});
}

void OldOffice::bringToStep1() const
{
    for (const char *column :
         {"Pan1 VARCHAR(50)", "Pan2 VARCHAR(50)", "Occu VARCHAR(50)", "NName VARCHAR(250)",
          "GName VARCHAR(250)", "NBDt VARCHAR(50)", "NAddress TEXT"})
        exec(QStringLiteral("ALTER TABLE tbl_Record ADD COLUMN ") + QLatin1String(column));
    // After the seven client columns come the map table and its query, then marker 2.00 at "0".
    exec(Schema::tableStatement(QStringLiteral("tbl_Map")));
    exec(Schema::mapQueryStatement());
    writeMarker(QStringLiteral("updateVer2.00.ini"), QStringLiteral("Version2.00"), QStringLiteral("0"));
}

void OldOffice::bringToVersion2() const
{
    bringToStep1();
    for (const char *column : {"Qty DOUBLE", "QtyW TEXT", "Price DOUBLE", "PriceW TEXT", "PAmt DOUBLE", "PAmtW TEXT",
                               "PType VARCHAR(50)", "ChNo VARCHAR(50)", "PDt DATETIME", "BName VARCHAR(250)"})
        exec(QStringLiteral("ALTER TABLE tbl_Record ADD COLUMN ") + QLatin1String(column));
    // The old view must be dropped, because creating the version-2 view under the same name would
    // fail while it exists.
    exec(QStringLiteral("DROP VIEW Qur_Record"));
    exec(Schema::recordQueryVersion2Statement());
    writeMarker(QStringLiteral("updateVer2.00.ini"), QStringLiteral("Version2.00"), QStringLiteral("1"));
}

void OldOffice::writeMarker(const QString &file, const QString &section, const QString &value) const
{
    QFile f(path(file));
    // An absent marker file is first created empty, so Settings always writes into an existing
    // file.
    if (!f.exists())
        QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(Settings(path(file)).writeValue(section, QStringLiteral("Updated"), value));
}

QString OldOffice::readMarker(const QString &file, const QString &section) const
{
    if (!QFile::exists(path(file)))
        return QStringLiteral("<none>");
    return Settings(path(file)).readValue(section, QStringLiteral("Updated"));
}

QStringList OldOffice::markerFiles() const
{
    // Only updateVer*.ini files are listed, sorted by name, so tests can check exactly which
    // markers exist.
    return QDir(m_dir.path()).entryList({QStringLiteral("updateVer*.ini")}, QDir::Files, QDir::Name);
}
