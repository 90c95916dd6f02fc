/*
 * Drives UpgradeChain, UpgradeOperations and FormatConversion directly on an OldOffice's open
 * connections. It checks the notices they give, the schema, the converted field rows, the markers
 * and the backup copies. upgrade() wraps one run: it collects each notice and counts how often the
 * chain hands a batch of steps to the around callback. shapeOf, contentOf, hashOf and contentsOf
 * compare databases at different levels: the declared schema, the full stored content, the exact
 * bytes, and what a reader sees once decoded. Several tests rebuild an older state by running the
 * whole chain and then undoing parts of it or rewriting its markers.
 */
#include "OldOffice.h"

#include "core/app/Settings.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/formats/StoredFieldRow.h"
#include "core/formats/StoredTextCodec.h"
#include "core/migration/FormatConversion.h"
#include "core/migration/UpgradeChain.h"
#include "core/migration/UpgradeOperations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// The text colour given to the chain; converted rows carry it, written in decimal, in their
// fourteenth field.
constexpr quint32 kColour = 0x00332211;

// The notices of a run through every step, in the order they are reported.
const QStringList kFullRun = {
    "Table & Query Created Successfully",
    "Database Updated.",
    "Field Updated",
    "Database Updated.",
    "Query Updated",
    "Database Updated For Version 2.00",
    "Database Updated.",
    "Import Database Converted Successfully",
    "Database Converted Successfully",
};

// One run's outcome, as the tests read it.
struct Run
{
    UpgradeNotices notices;
    UpgradeChain::Result result;
    int windows = 0; // batches run under the upgrade window

    // Only the notice texts, without their kinds, for comparing with kFullRun.
    QStringList texts() const
    {
        QStringList t;
        for (const UpgradeNotice &n : notices)
            t << n.text;
        return t;
    }
};

// Runs the chain once on the office's main connection. The around callback counts each batch and
// then runs it, so the count shows how the chain grouped its steps. Exceptions thrown by
// UpgradeChain::run reach the caller.
Run upgrade(const OldOffice &office)
{
    Run run;
    UpgradeChain::Options options;
    options.programDir = office.dir();
    options.textColour = kColour;
    options.report = [&](const UpgradeNotice &n) { run.notices << n; };
    options.around = [&](const std::function<void()> &steps) {
        ++run.windows;
        steps();
    };
    QSqlDatabase db = office.db();
    run.result = UpgradeChain::run(db, options);
    return run;
}

// Name and declared type of every column of every table and view, and the
// indexes: what "the same schema" means here.
QStringList shapeOf(const QSqlDatabase &db)
{
    QStringList shape;
    QSqlQuery objects(db);
    // Internal sqlite_ objects are left out, and names are lowered so that two names differing
    // only in case compare equal. Each object's columns follow it in their declared order.
    objects.exec("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY lower(name)");
    while (objects.next()) {
        const QString name = objects.value(1).toString();
        shape << objects.value(0).toString() + ' ' + name.toLower();
        QSqlQuery columns(db);
        columns.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name));
        while (columns.next())
            shape << "  " + columns.value(1).toString().toLower() + ' ' +
                         columns.value(2).toString().toUpper();
    }
    return shape;
}

// The schema that Schema::createMain makes in an empty in-memory database, built under its own
// connection name so the office's connections are left alone.
QStringList currentShape()
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "current-shape");
    QStringList shape;
    {
        db.setDatabaseName(":memory:");
        db.open();
        Schema::createMain(db);
        shape = shapeOf(db);
        db.close();
    }
    // The local handle is reset before removeDatabase, which expects no copy of the connection to
    // remain.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("current-shape");
    return shape;
}

// SHA-256 of the whole file, for byte-for-byte checks; a file that cannot be opened hashes as
// empty.
QByteArray hashOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Everything a database holds: its schema and every row of every table, in
// stored order. The copies are written by SQLite, page by page anew, so two
// files with the same content need not match byte for byte.
QStringList contentOf(const QString &path)
{
    QStringList content;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "content");
        db.setDatabaseName(path);
        // Opened read-only, so comparing a backup copy cannot change it.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!db.open())
            return {"cannot open " + path};
        QSqlQuery schema(db);
        schema.exec("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
        QStringList tables;
        while (schema.next()) {
            content << schema.value(0).toString() + ' ' + schema.value(1).toString() + ": " +
                           schema.value(2).toString();
            if (schema.value(0).toString() == "table")
                tables << schema.value(1).toString();
        }
        for (const QString &table : tables) {
            QSqlQuery rows(db);
            // Rows are taken in rowid order, so two tables holding the same rows in a different
            // order still differ.
            rows.exec("SELECT * FROM \"" + table + "\" ORDER BY rowid");
            while (rows.next()) {
                QStringList values;
                for (int i = 0; i < rows.record().count(); ++i)
                    values << (rows.value(i).isNull() ? QStringLiteral("NULL") : rows.value(i).toString());
                content << table + ": " + values.join('|');
            }
        }
    }
    // The inner block has released the connection's last handle by this point, so it can be
    // removed.
    QSqlDatabase::removeDatabase("content");
    return content;
}

// Path of the one file in Backup whose name is the prefix followed by a space; empty when there
// are none or several.
QString backupOf(const OldOffice &office, const QString &prefix)
{
    const QStringList found = QDir(office.path("Backup")).entryList({prefix + " *"}, QDir::Files);
    return found.size() == 1 ? office.path("Backup/" + found.first()) : QString();
}

// The decoded text of each column of the stored rows of `table`, in stored order.
QList<QStringList> decodedRows(const QSqlDatabase &db, const QString &where = {})
{
    QList<QStringList> rows;
    QSqlQuery q(db);
    // where is pasted into the statement as it is, so it must be empty or a whole WHERE clause.
    q.exec("SELECT " + StoredFieldRow::columnList() + " FROM tbl_FormatDetail " + where + " ORDER BY rowid");
    while (q.next()) {
        QStringList row;
        // The sixteen stored fields, each decoded; a null shows as <null>.
        for (int i = 0; i < 16; ++i)
            row << (q.value(i).isNull() ? QStringLiteral("<null>")
                                        : StoredTextCodec::decode(q.value(i).toString()));
        rows << row;
    }
    return rows;
}

// Adds a client whose six name parts are names[0] to names[5]; entries past the end of names come
// back as null QStrings. The birth dates and the PAN are fixed, so tests can see which of them a
// step keeps.
void addClient(const OldOffice &office, double srNo, const QStringList &names)
{
    office.exec(
        "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, SecondName1, LastName1, FirstName2, "
        "SecondName2, LastName2, BirthDt1, BirthDt2, PanNo) VALUES (?, 1, 1, ?, ?, ?, ?, ?, ?, "
        "'1970-01-01', '1971-02-02', 'ABCDE1234F')",
        {srNo, names.value(0), names.value(1), names.value(2), names.value(3), names.value(4),
         names.value(5)});
}

// The folder's state as a reader sees it: the schema, the clients' names and
// the field rows of both databases, decoded.
struct Contents
{
    QStringList shape;
    QStringList names;
    QList<QStringList> rows;
    QList<QStringList> libraryRows;

    // Equal only when all four lists are equal.
    friend bool operator==(const Contents &, const Contents &) = default;
};

// Each client gives one string, FirstName1|FirstName2|BirthDt2|Pan1 in SrNo order, with nulls
// shown as <null>. For example, "R K M|  |<null>|" is a client with a blank second applicant, no
// second birth date and an empty Pan1.
Contents contentsOf(const OldOffice &office)
{
    Contents c;
    c.shape = shapeOf(office.db());
    QSqlQuery q(office.db());
    q.exec("SELECT FirstName1 || '|' || FirstName2 || '|' || coalesce(BirthDt2, '<null>') || '|' || "
           "coalesce(Pan1, '<null>') FROM tbl_Record ORDER BY SrNo");
    while (q.next())
        c.names << q.value(0).toString();
    c.rows = decodedRows(office.db());
    c.libraryRows = decodedRows(office.library());
    return c;
}

// An older program's step 3.00 stopped after renaming the field table and
// writing part of the new one.
void leaveConversionHalfDone(const OldOffice &office)
{
    // The older table is kept under another name, and a new one in the stored layout gets a single
    // row.
    office.exec("ALTER TABLE tbl_FormatDetail RENAME TO tbl_FormatDetail_Old");
    office.exec(Schema::fieldRowTableStatement("tbl_FormatDetail"));
    office.exec("INSERT INTO tbl_FormatDetail (fld3) VALUES ('1|2|3')");
}

} // namespace

class TestUpgradeChain : public QObject
{
    Q_OBJECT

private slots:
    void versionOneFolderEndsCurrent_data()
    {
        // With clients and without, so the chain must also run on an empty client table.
        QTest::addColumn<int>("clients");
        QTest::newRow("with clients") << 2;
        QTest::newRow("without clients") << 0;
    }

    // A folder of version 1 without markers runs every step, ends with the
    // current schema and one marker holding "1", and says so in order.
    void versionOneFolderEndsCurrent()
    {
        QFETCH(int, clients);
        OldOffice office;
        for (int i = 1; i <= clients; ++i)
            addClient(office, i, {"A", "B", "C"});
        // A true first argument puts the row in the library, as the 176 library rows in
        // formatTablesAreConverted show.
        office.addOlderRow(false, 1, "Name1", 1.5);
        office.addOlderRow(true, 7, "Name1", 2);

        const Run run = upgrade(office);

        QCOMPARE(run.texts(), kFullRun);
        QVERIFY(!run.result.failed);
        QCOMPARE(run.windows, 3); // steps 1 and 2.00 together, then 3.00, then 4.00
        QCOMPARE(shapeOf(office.db()), currentShape());
        QCOMPARE(office.markerFiles(), QStringList{"updateVer4.00.ini"});
        QCOMPARE(office.readMarker("updateVer4.00.ini", "Version4.00"), QStringLiteral("1"));
        // One copy each of Data and Import.
        QCOMPARE(run.result.backups.size(), 2);
        QVERIFY(!backupOf(office, "Data").isEmpty());
        QVERIFY(!backupOf(office, "Import").isEmpty());
        // Every view can be read.
        for (const QString &view : Schema::mainViews())
            QVERIFY2(office.scalar("SELECT count(*) FROM " + view).typeId() != QMetaType::QString,
                     qPrintable(view));
    }

    // A second run on a current office reports nothing, runs no batch and takes no copies. It
    // leaves the schema, the names, the copies and the marker as they were.
    void runningAgainChangesNothing()
    {
        OldOffice office;
        addClient(office, 1, {"A", "B", "C"});
        upgrade(office);
        const QStringList shape = shapeOf(office.db());
        const QVariant names = office.scalar("SELECT group_concat(FirstName1, '/') FROM tbl_Record");
        const QStringList backups = QDir(office.path("Backup")).entryList(QDir::Files);

        const Run again = upgrade(office);

        QVERIFY(again.notices.isEmpty());
        QCOMPARE(again.windows, 0);
        QVERIFY(again.result.backups.isEmpty());
        QCOMPARE(QDir(office.path("Backup")).entryList(QDir::Files), backups);
        QCOMPARE(shapeOf(office.db()), shape);
        QCOMPARE(office.scalar("SELECT group_concat(FirstName1, '/') FROM tbl_Record"), names);
        QCOMPARE(office.markerFiles(), QStringList{"updateVer4.00.ini"});
    }

    void namesAreJoined_data()
    {
        // Parts are joined by single spaces and nulls count as empty, so R, null and M become "R
        // M" with two spaces. A second applicant's BirthDt2 and Pan1 are kept only when their
        // joined name is not blank.
        QTest::addColumn<QStringList>("parts"); // first, second, last of applicants 1 and 2
        QTest::addColumn<QString>("first1");
        QTest::addColumn<QString>("first2");
        QTest::addColumn<bool>("birth2Kept");
        QTest::newRow("R K M, no second applicant") << QStringList{"R", "K", "M", "", "", ""} << "R K M"
                                                    << "  " << false;
        QTest::newRow("nulls count as empty")
            << QStringList{"R", QString(), "M", QString(), QString(), QString()} << "R  M"
            << "  " << false;
        // R, "", "" join to "R  "; " ", " ", "" join to " " + " " + " " + " " + "", which is four
        // spaces.
        QTest::newRow("blanks only") << QStringList{"R", "", "", " ", " ", ""} << "R  "
                                     << "    " << false;
        QTest::newRow("second applicant named") << QStringList{"", "", "", "S", "", "T"} << "  "
                                                << "S  T" << true;
    }

    void namesAreJoined()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, first1);
        QFETCH(QString, first2);
        QFETCH(bool, birth2Kept);
        OldOffice office;
        office.bringToStep1();
        office.exec("UPDATE tbl_Record SET Pan1 = 'P1'");
        addClient(office, 1, parts);
        // The client gets a second PAN, to see whether step 2.00 keeps it.
        office.exec("UPDATE tbl_Record SET Pan1 = 'PQRST6789Z'");

        const Run run = upgrade(office);

        // With step 1 done, the run starts at the field update of step 2.00.
        QCOMPARE(run.texts().mid(0, 4), (QStringList{"Field Updated", "Database Updated.", "Query Updated",
                                                     "Database Updated For Version 2.00"}));
        QCOMPARE(office.scalar("SELECT FirstName1 FROM tbl_Record").toString(), first1);
        QCOMPARE(office.scalar("SELECT FirstName2 FROM tbl_Record").toString(), first2);
        QCOMPARE(
            office
                .scalar("SELECT SecondName1 || '|' || LastName1 || '|' || SecondName2 || '|' || LastName2 "
                        "FROM tbl_Record")
                .toString(),
            QStringLiteral("|||"));
        // A first applicant whose joined name is only blanks loses BirthDt1 and PanNo. In the row
        // "second applicant named", first1 is two spaces, so named1 is false.
        const bool named1 = !first1.trimmed().isEmpty();
        QCOMPARE(office.scalar("SELECT BirthDt1 IS NOT NULL FROM tbl_Record").toBool(), named1);
        QCOMPARE(office.scalar("SELECT PanNo FROM tbl_Record").toString(),
                 named1 ? QStringLiteral("ABCDE1234F") : QString());
        QCOMPARE(office.scalar("SELECT BirthDt2 IS NOT NULL FROM tbl_Record").toBool(), birth2Kept);
        QCOMPARE(office.scalar("SELECT Pan1 FROM tbl_Record").toString(),
                 birth2Kept ? QStringLiteral("PQRST6789Z") : QString());
    }

    void addMissingColumns_data()
    {
        // Column names match in any case: an existing qty, Qty or QTY counts as the wanted Qty,
        // and nothing is added.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QStringList>("expectedAdded");
        QTest::addColumn<QString>("message");
        QTest::newRow("same case") << "Qty" << QStringList{} << "No Change in Database";
        QTest::newRow("lower case") << "qty" << QStringList{} << "No Change in Database";
        QTest::newRow("upper case") << "QTY" << QStringList{} << "No Change in Database";
        QTest::newRow("missing") << "Other" << QStringList{"Qty"} << "Database Updated.";
    }

    void addMissingColumns()
    {
        QFETCH(QString, existing);
        QFETCH(QStringList, expectedAdded);
        QFETCH(QString, message);
        OldOffice office;
        office.exec("CREATE TABLE t (" + existing + " TEXT)");
        QSqlDatabase db = office.db();
        // Qty, with type word number, is added to t only when t has no column of that name.
        const UpgradeOperations::NewColumn columns[] = {{"Qty", "number"}};
        UpgradeNotices notices;

        UpgradeOperations::addMissingColumns(db, "t", columns, notices);

        QCOMPARE(notices, UpgradeNotices{upgradeInformation(message)});
        // The one existing column, plus one if Qty was added.
        QCOMPARE(db.record("t").count(), 1 + expectedAdded.size());
    }

    void typeWords_data()
    {
        // Type words from the older schema map to SQLite declared types. text without a length
        // becomes VARCHAR(255), and the word's case does not matter, as Double shows.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("sqlType");
        QTest::newRow("nvarchar(50)") << "nvarchar(50)"
                                      << "VARCHAR(50)";
        QTest::newRow("text(255)") << "text(255)"
                                   << "VARCHAR(255)";
        QTest::newRow("text") << "text"
                              << "VARCHAR(255)";
        QTest::newRow("memo") << "memo"
                              << "TEXT";
        QTest::newRow("number") << "number"
                                << "DOUBLE";
        QTest::newRow("Double") << "Double"
                                << "DOUBLE";
        QTest::newRow("integer") << "integer"
                                 << "INTEGER";
        QTest::newRow("datetime") << "datetime"
                                  << "DATETIME";
        QTest::newRow("date") << "date"
                              << "DATE";
        QTest::newRow("yes/no") << "yes/no"
                                << "BOOLEAN";
    }

    void typeWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, sqlType);
        QCOMPARE(UpgradeOperations::sqlType(word), sqlType);
    }

    void unknownTypeWordIsRefused()
    {
        // A type word outside the known list throws QuorvaneError.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, UpgradeOperations::sqlType("currency"));
    }

    void changeOfTypeOfMissingColumnFails()
    {
        OldOffice office;
        QSqlDatabase db = office.db();
        UpgradeNotices notices;
        // The missing column gives one Error notice, whose text starts with "Updatetable" and a
        // CRLF and names the column. The two existing columns add no notice, and nothing is
        // thrown.
        UpgradeOperations::changeColumnTypes(db, "tbl_Record", {"FirstName1", "NoSuchName", "LastName1"},
                                             "memo", notices);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().kind, UpgradeNotice::Kind::Error);
        QVERIFY(notices.first().text.startsWith("Updatetable\r\n"));
        QVERIFY(notices.first().text.contains("NoSuchName"));
    }

    // 88 older rows of each of two formats become 96 each, the eight added
    // rows of a format before its own; the library gets no added rows.
    void formatTablesAreConverted()
    {
        OldOffice office;
        QStringList codes;
        // Each of the 88 codes gets rows for format 2 and then format 1, in both databases, which
        // makes 176 rows in each.
        for (int i = 0; i < 88; ++i)
            codes << QStringLiteral("Field%1").arg(i);
        // Stored out of order, so the conversion's ordering by format shows.
        for (int i = 0; i < 88; ++i) {
            for (int format : {2, 1}) {
                office.addOlderRow(false, format, codes[i], i / 10.0);
                office.addOlderRow(true, format, codes[i], i / 10.0);
            }
        }
        const Run run = upgrade(office);
        QVERIFY(!run.result.failed);

        // The eight rows the conversion adds ahead of each format's own rows.
        const QStringList added = {"Occupation11", "Occupation21", "Occupation31", "Occupation41",
                                   "Occupation51", "Occupation61", "Occupation71", "City3"};
        for (int format : {1, 2}) {
            const QString owner = StoredFieldRow::encodedOwner(format);
            QStringList stored;
            QStringList visible;
            // fld7 holds the encoded format number, so this picks out one format's rows; row[2] is
            // the code and row[4] the visible flag.
            for (const QStringList &row : decodedRows(office.db(), "WHERE fld7 = '" + owner + "'")) {
                stored << row[2];
                visible << row[4];
            }
            const QStringList bank{"FCode1", "RTGS1", "IFCI1"};
            // Per format: 8 added rows, 88 of its own and 3 bank codes, 99 in all. The added rows
            // are visible and the bank codes hidden.
            QCOMPARE(stored, added + codes + bank);
            QCOMPARE(visible.mid(0, 8), QStringList(8, "True"));
            QCOMPARE(visible.mid(96), QStringList(3, "False"));
        }
        // Formats follow each other, format 1 first.
        QCOMPARE(decodedRows(office.db()).first()[6], QStringLiteral("1"));
        // Row 96, right after format 1's 96 converted rows, already belongs to format 2, so format
        // 1's bank-code rows lie further on.
        QCOMPARE(decodedRows(office.db())[96][6], QStringLiteral("2"));

        // The library table is rebuilt with sixteen columns but keeps its 176 rows in stored
        // order, and gains no rows.
        QCOMPARE(office.library().record("tbl_FormatDetail").count(), 16);
        const QList<QStringList> library = decodedRows(office.library());
        QCOMPARE(library.size(), 176);
        QCOMPARE(library[0][2], codes[0]);
        QCOMPARE(library[0][6], QStringLiteral("2")); // stored order kept
        QCOMPARE(library[1][6], QStringLiteral("1"));
    }

    void convertedRowDecodesToOlderValues_data()
    {
        // The older left, can-grow, visible and spacing values end up in fld6, fld8, fld5 and
        // fld2. Numbers are kept as written (2 stays "2"), 0 and 1 become False and True, and
        // words are kept as they are.
        QTest::addColumn<QVariant>("left");
        QTest::addColumn<QVariant>("canGrow");
        QTest::addColumn<QVariant>("visible");
        QTest::addColumn<QVariant>("spacing");
        QTest::addColumn<QStringList>("expected"); // fld1 .. fld16 before encoding
        const QString colour = QString::number(kColour);
        QTest::newRow("1.5, visible")
            << QVariant(1.5) << QVariant(0) << QVariant(1) << QVariant(2)
            << QStringList{"1",     "2",     "Name1", "0.5",   "True",  "1.5",  "3",      "False",
                           "False", "False", "8.25",  "False", "False", colour, "<null>", "MS Sans Serif"};
        QTest::newRow("whole number, hidden, can grow")
            << QVariant(2) << QVariant(1) << QVariant(0) << QVariant(0.25)
            << QStringList{"1",     "0.25",  "Name1", "0.5",   "False", "2",    "3",      "True",
                           "False", "False", "8.25",  "False", "False", colour, "<null>", "MS Sans Serif"};
        QTest::newRow("booleans kept as words")
            << QVariant(0.1) << QVariant("False") << QVariant("True") << QVariant(0)
            << QStringList{"1",     "0",     "Name1", "0.5",   "True",  "0.1",  "3",      "False",
                           "False", "False", "8.25",  "False", "False", colour, "<null>", "MS Sans Serif"};
    }

    void convertedRowDecodesToOlderValues()
    {
        QFETCH(QVariant, left);
        QFETCH(QVariant, canGrow);
        QFETCH(QVariant, visible);
        QFETCH(QVariant, spacing);
        QFETCH(QStringList, expected);
        OldOffice office;
        // Format 3, code Name1, then left, 0.5 and 1, which appear in fld4 and fld1 of the
        // expected row.
        office.addOlderRow(true, 3, "Name1", left, 0.5, 1, canGrow, spacing, visible);
        QSqlDatabase library = office.library();
        UpgradeNotices notices;

        // The conversion runs inside Database::inTransaction on the library connection.
        Database::inTransaction(library, "test",
                                [&] { FormatConversion::convertLibrary(library, kColour, notices); });

        const QList<QStringList> rows{expected};
        QCOMPARE(decodedRows(library), rows);
        QCOMPARE(notices, UpgradeNotices{upgradeInformation("Import Database Converted Successfully")});
    }

    // An empty library is still rebuilt with sixteen columns and still reports success.
    void emptyLibraryStillReports()
    {
        OldOffice office;
        QSqlDatabase library = office.library();
        UpgradeNotices notices;
        Database::inTransaction(library, "test",
                                [&] { FormatConversion::convertLibrary(library, kColour, notices); });
        QCOMPARE(notices, UpgradeNotices{upgradeInformation("Import Database Converted Successfully")});
        QCOMPARE(library.record("tbl_FormatDetail").count(), 16);
        QVERIFY(decodedRows(library).isEmpty());
    }

    void bankCodeRowsOnlyForFormatsWithRows()
    {
        // Format 3 exists but has no rows. Formats 1 and 2 each get 8 added rows, 1 row of their
        // own and 3 bank codes, 12 in all, while format 3 gets none.
        OldOffice office;
        office.exec("INSERT INTO tbl_Format (SrNo, FName) VALUES (1, 'ONE'), (2, 'TWO'), (3, 'EMPTY')");
        office.addOlderRow(false, 2, "Name1", 1);
        office.addOlderRow(false, 1, "Name1", 1);
        upgrade(office);

        QSqlQuery q(office.db());
        q.exec("SELECT fld7, count(*) FROM tbl_FormatDetail GROUP BY fld7 ORDER BY fld7");
        QMap<QString, int> perFormat;
        while (q.next())
            perFormat.insert(StoredTextCodec::decode(q.value(0).toString()), q.value(1).toInt());
        const QMap<QString, int> expected{{"1", 12}, {"2", 12}};
        QCOMPARE(perFormat, expected);
        // Each bank code appears twice, once for each format with rows, and hidden.
        for (const char *code : {"FCode1", "RTGS1", "IFCI1"}) {
            QCOMPARE(office
                         .scalar("SELECT count(*) FROM tbl_FormatDetail WHERE fld3 = ? AND fld5 = ?",
                                 {StoredTextCodec::encode(QString::fromLatin1(code)),
                                  StoredTextCodec::encode(u"False")})
                         .toInt(),
                     2);
        }
    }

    // Whatever state an office arrives in (every set of markers the older
    // program leaves, markers that do not match the tables, a step half
    // done, a library already converted or kept elsewhere), the upgrade ends
    // with the current tables, names joined exactly once, every field row
    // converted exactly once, one marker, and a second run that changes nothing.
    void everyStartingStateEndsCurrent_data()
    {
        QTest::addColumn<QString>("state");
        for (const char *state :
             {"version 1, no markers", "version 1, marker 2.00 at 0", "version 1, markers say current",
              "version 1, markers 2.00 and 3.00 at 1, 4.00 at 0", "version 2, marker 2.00 at 0 (joined)",
              "version 2, no markers", "version 2, marker 3.00 lost", "version 2, step 3.00 half done",
              "version 2, library already stored", "version 2, library at Location",
              "version 3 with RTGS, marker 4.00 at 0", "current, marker 4.00 at 0",
              "current but for the table of scans, marker 4.00 at 1"})
            QTest::newRow(state) << QString::fromLatin1(state);
    }

    void everyStartingStateEndsCurrent()
    {
        QFETCH(QString, state);
        // Client 1 has a blank second applicant, and client 2 has an empty SecondName1 and a named
        // second applicant.
        OldOffice office;
        addClient(office, 1, {"R", "K", "M", "", "", ""});
        addClient(office, 2, {"S", "", "T", "U", "V", "W"});
        office.addOlderRow(false, 1, "Name1", 1.5);
        office.addOlderRow(false, 1, "Name2", 2.5);
        office.addOlderRow(true, 7, "Name1", 2);
        const QString v200 = "updateVer2.00.ini", v300 = "updateVer3.00.ini", v400 = "updateVer4.00.ini";
        QStringList libraryCodes{"Name1"};
        // Version 2 and later states begin with names already joined, then the version 2 schema. A
        // blank second applicant's BirthDt2 and Pan1 are cleared, matching what step 2.00 leaves.
        if (state.startsWith("version 2") || state.startsWith("version 3") || state.startsWith("current")) {
            office.exec("UPDATE tbl_Record SET FirstName1 = FirstName1 || ' ' || SecondName1 || ' ' || LastName1, "
                        "SecondName1 = '', LastName1 = '', FirstName2 = FirstName2 || ' ' || SecondName2 || ' ' "
                        "|| LastName2, SecondName2 = '', LastName2 = ''");
            office.bringToVersion2();
            office.exec("UPDATE tbl_Record SET BirthDt2 = NULL, Pan1 = '' WHERE trim(FirstName2) = ''");
        }
        // Later states run the whole chain, remove its copies, and set the markers so that 4.00 is
        // not done.
        if (state.startsWith("version 3") || state.startsWith("current")) {
            upgrade(office); // the whole way, then back where the state says
            QDir(office.path("Backup")).removeRecursively();
            office.writeMarker(v200, "Version2.00", "1");
            office.writeMarker(v300, "Version3.00", "1");
            office.writeMarker(v400, "Version4.00", "0");
        }
        if (state == "version 1, marker 2.00 at 0") {
            office.writeMarker(v200, "Version2.00", "0");
        } else if (state == "version 1, markers say current") {
            office.writeMarker(v400, "Version4.00", "1"); // what init used to write beside it
        } else if (state == "version 1, markers 2.00 and 3.00 at 1, 4.00 at 0") {
            office.writeMarker(v200, "Version2.00", "1");
            office.writeMarker(v300, "Version3.00", "1");
            office.writeMarker(v400, "Version4.00", "0");
        } else if (state == "version 2, marker 2.00 at 0 (joined)") {
            office.writeMarker(v200, "Version2.00", "0");
        } else if (state == "version 2, no markers") {
            QFile::remove(office.path(v200));
        } else if (state == "version 2, marker 3.00 lost") {
            // The tables of step 3.00 exist although no marker says that step ran.
            office.exec(Schema::tableStatement("tbl_Application"));
            office.exec(Schema::tableStatement("tbl_AssignClient"));
        } else if (state == "version 2, step 3.00 half done") {
            office.writeMarker(v300, "Version3.00", "0");
            office.exec(Schema::tableStatement("tbl_Application"));
            office.exec(Schema::tableStatement("tbl_AssignClient"));
            // Marker 3.00 at 0, and the field table renamed with a partial new one beside it.
            leaveConversionHalfDone(office);
        } else if (state == "version 2, library already stored") {
            // Received from a newer office: its rows are in the stored layout.
            office.execLibrary("DROP TABLE tbl_FormatDetail");
            office.execLibrary(Schema::fieldRowTableStatement("tbl_FormatDetail"));
            // One default row, encoded as stored rows are, under format 7.
            const FieldRow row = FormatConversion::defaultRow("Stored1", kColour);
            const StoredFieldRow::Columns columns = StoredFieldRow::toColumns(row, 7);
            QVariantList values(columns.begin(), columns.end());
            office.execLibrary("INSERT INTO tbl_FormatDetail (" + StoredFieldRow::columnList() +
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               values);
            // This library must come through unchanged, holding only Stored1.
            libraryCodes = QStringList{"Stored1"};
        } else if (state == "version 2, library at Location") {
            office.closeConnections(); // the rows are in the file only then
            QVERIFY(QFile::copy(office.path("Import.mdb"), office.path("Other.mdb")));
            office.openConnections();
            // Config.ini points the library's Location at Other.mdb, a copy of Import.mdb.
            office.writeMarker("Config.ini", "Import Database", "");
            Settings(office.path("Config.ini")).writeValue("Import Database", "Location", "Other.mdb");
        } else if (state == "version 3 with RTGS, marker 4.00 at 0") {
            // A version 3.00 office whose client table has the bank codes already.
            office.exec("DROP VIEW Qur_Record");
            // The version 2 view is restored, the bank-code rows are deleted, and RTGS and IFCI
            // are dropped from tbl_DeletedRecord only, so tbl_Record keeps them.
            office.exec(Schema::recordQueryVersion2Statement());
            office.exec("DELETE FROM tbl_FormatDetail WHERE fld3 IN (?, ?, ?)",
                        {StoredTextCodec::encode(u"FCode1"), StoredTextCodec::encode(u"RTGS1"),
                         StoredTextCodec::encode(u"IFCI1")});
            office.exec("ALTER TABLE tbl_DeletedRecord DROP COLUMN RTGS");
            office.exec("ALTER TABLE tbl_DeletedRecord DROP COLUMN IFCI");
        } else if (state == "current but for the table of scans, marker 4.00 at 1") {
            // The office of a program from before the designer's backdrops.
            office.exec("DROP TABLE tbl_Backdrop");
            QFile::remove(office.path(v200));
            QFile::remove(office.path(v300));
            office.writeMarker(v400, "Version4.00", "1");
        }

        const Run first = upgrade(office);
        QVERIFY(!first.result.failed);

        // Current, with one marker.
        QCOMPARE(shapeOf(office.db()), currentShape());
        QCOMPARE(office.markerFiles(), QStringList{v400});
        QCOMPARE(office.readMarker(v400, "Version4.00"), QStringLiteral("1"));
        // Names joined once; the second applicant of client 1 was blank.
        const Contents after = contentsOf(office);
        // Client 1: "R K M", a blank second applicant as two spaces, no BirthDt2 and an empty
        // Pan1. Client 2: "S  T", "U V W", its birth date kept and a null Pan1.
        QCOMPARE(after.names, (QStringList{"R K M|  |<null>|", "S  T|U V W|1971-02-02|<null>"}));
        // Each format's rows converted once: eight added, its own, three bank codes.
        QStringList codes;
        for (const QStringList &row : after.rows)
            codes << row[2];
        // 8 added rows, Name1 and Name2 of format 1, and 3 bank codes: 13 rows. The library rows
        // gain none.
        QCOMPARE(codes, (QStringList{"Occupation11", "Occupation21", "Occupation31", "Occupation41",
                                     "Occupation51", "Occupation61", "Occupation71", "City3", "Name1", "Name2",
                                     "FCode1", "RTGS1", "IFCI1"}));
        QStringList stored;
        for (const QStringList &row : after.libraryRows)
            stored << row[2];
        QCOMPARE(stored, libraryCodes);
        if (state == "version 2, library at Location") {
            office.closeConnections();
            office.openConnections();
            // Other.mdb, the library the settings point to, must hold one converted Name1 row; it
            // is opened under its own name and closed again.
            QSqlDatabase other = Database::open(office.path("Other.mdb"), "other-library");
            QCOMPARE(decodedRows(other).size(), 1);
            QCOMPARE(decodedRows(other).first()[2], QStringLiteral("Name1"));
            other = QSqlDatabase();
            Database::close("other-library");
        }

        // A second run changes nothing, not even a byte.
        office.closeConnections();
        // The files are hashed with the connections closed, then compared with the files after the
        // second run.
        const QByteArray data = hashOf(office.path("Data.mdb"));
        const QByteArray library = hashOf(office.path("Import.mdb"));
        office.openConnections();
        const Run second = upgrade(office);
        QVERIFY(second.notices.isEmpty());
        QCOMPARE(second.windows, 0);
        QVERIFY(second.result.backups.isEmpty());
        QCOMPARE(contentsOf(office), after);
        office.closeConnections();
        QCOMPARE(hashOf(office.path("Data.mdb")), data);
        QCOMPARE(hashOf(office.path("Import.mdb")), library);
        office.openConnections();
    }

    // A try that fails, and every try after it until one succeeds, share the
    // copies the first took; the failure names them.
    void failedTriesKeepTheFirstCopies()
    {
        // A null mLeft makes each of three tries throw. Each failure's description must name both
        // copies.
        OldOffice office;
        addClient(office, 1, {"A", "B", "C"});
        office.addOlderRow(false, 1, "Name1", QVariant()); // a null the conversion refuses
        QStringList messages;
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                upgrade(office);
                QFAIL("the upgrade did not fail");
            } catch (const QuorvaneError &e) {
                messages << e.description();
            }
        }
        const QStringList copies = QDir(office.path("Backup")).entryList({"Data *", "Import *"}, QDir::Files);
        // Still only two copies after three failed tries: the later tries reuse the ones the first
        // took.
        QCOMPARE(copies.size(), 2);
        for (const QString &message : messages) {
            for (const QString &copy : copies)
                QVERIFY2(message.contains(copy), qPrintable(message));
        }
        // The copies hold the office as it was before the first try.
        office.exec("DELETE FROM tbl_FormatDetail WHERE mLeft IS NULL");
        const Run done = upgrade(office);
        QCOMPARE(done.result.backups.size(), 2);
        QCOMPARE(QDir(office.path("Backup")).entryList({"Data *", "Import *"}, QDir::Files), copies);
        QSqlDatabase before = Database::open(office.path("Backup/" + copies.first()), "before");
        // The Data copy's tbl_Record still has the older table's 30 columns.
        QCOMPARE(before.record("tbl_Record").count(), 30);
        before = QSqlDatabase();
        Database::close("before");
        // The next upgrade (there is none due) takes none.
        QVERIFY(upgrade(office).result.backups.isEmpty());
    }

    void failedStepLeavesDatabaseAsBackup_data()
    {
        // One failing case for each of steps 2.00, 3.00 and 4.00.
        QTest::addColumn<QString>("step");
        QTest::newRow("2.00") << "2.00";
        QTest::newRow("3.00") << "3.00";
        QTest::newRow("4.00") << "4.00";
    }

    // A step that fails half-way leaves both databases holding exactly what the
    // copies taken before it hold, its marker at "0", and runs cleanly next time.
    void failedStepLeavesDatabaseAsBackup()
    {
        QFETCH(QString, step);
        OldOffice office;
        addClient(office, 1, {"A", "B", "C"});
        office.addOlderRow(false, 1, "Name1", 1);
        office.addOlderRow(true, 1, "Name1", 1);
        QString marker;
        QString section;
        if (step == "2.00") {
            // With step 1 done, a trigger aborts every update of tbl_Record, so step 2.00 fails.
            office.bringToStep1();
            office.exec("CREATE TRIGGER refuse BEFORE UPDATE ON tbl_Record BEGIN SELECT RAISE(ABORT, "
                        "'refused'); END");
            marker = "updateVer2.00.ini";
            section = "Version2.00";
        } else if (step == "3.00") {
            office.bringToVersion2();
            // Fails on the main database, after the library has been converted.
            office.addOlderRow(false, 2, "Name1", QVariant());
            marker = "updateVer3.00.ini";
            section = "Version3.00";
        } else {
            // A folder of version 3.00: the whole chain, then step 4.00 undone.
            upgrade(office);
            QDir(office.path("Backup")).removeRecursively();
            office.writeMarker("updateVer2.00.ini", "Version2.00", "1");
            office.writeMarker("updateVer3.00.ini", "Version3.00", "1");
            office.writeMarker("updateVer4.00.ini", "Version4.00", "0");
            office.exec("DROP VIEW Qur_Record");
            office.exec("CREATE VIEW Qur_Record AS SELECT * FROM tbl_Record");
            office.exec("ALTER TABLE tbl_Record DROP COLUMN RTGS");
            office.exec("ALTER TABLE tbl_Record DROP COLUMN IFCI");
            office.exec("ALTER TABLE tbl_DeletedRecord DROP COLUMN RTGS");
            office.exec("ALTER TABLE tbl_DeletedRecord DROP COLUMN IFCI");
            office.exec("DELETE FROM tbl_FormatDetail WHERE fld3 IN (?, ?, ?)",
                        {StoredTextCodec::encode(u"FCode1"), StoredTextCodec::encode(u"RTGS1"),
                         StoredTextCodec::encode(u"IFCI1")});
            // The trigger aborts only the insert of the IFCI1 bank-code row, so step 4.00 fails
            // part-way.
            office.exec("CREATE TRIGGER refuse BEFORE INSERT ON tbl_FormatDetail "
                        "WHEN NEW.fld3 = '" +
                        StoredTextCodec::encode(u"IFCI1") +
                        "' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
            marker = "updateVer4.00.ini";
            section = "Version4.00";
        }

        QString thrown;
        Run run;
        try {
            run = upgrade(office);
        } catch (const QuorvaneError &e) {
            thrown = e.description();
        }
        // Step 4.00 reports its failure as an Error notice and sets result.failed, while the
        // earlier steps throw. After a 4.00 failure marker 2.00 still exists; after an earlier
        // failure no 4.00 marker is written.
        if (step == "4.00") {
            QVERIFY(thrown.isEmpty());
            QVERIFY(run.result.failed);
            QCOMPARE(run.notices.last(),
                     (UpgradeNotice{UpgradeNotice::Kind::Error, "Update version 4.0  refused"}));
            QVERIFY(QFile::exists(office.path("updateVer2.00.ini")));
        } else {
            QVERIFY(!thrown.isEmpty());
            QVERIFY(!QFile::exists(office.path("updateVer4.00.ini")));
        }
        QCOMPARE(office.readMarker(marker, section), QStringLiteral("0"));

        // Both databases must hold the same content as the copies taken before the failing step.
        office.closeConnections();
        QCOMPARE(contentOf(office.path("Data.mdb")), contentOf(backupOf(office, "Data")));
        QCOMPARE(contentOf(office.path("Import.mdb")), contentOf(backupOf(office, "Import")));
        office.openConnections();

        // Once the cause is gone the step runs again from its start.
        if (step == "3.00")
            office.exec("DELETE FROM tbl_FormatDetail WHERE mLeft IS NULL");
        else
            office.exec("DROP TRIGGER refuse");
        const Run again = upgrade(office);
        QVERIFY(!again.result.failed);
        QCOMPARE(office.markerFiles(), QStringList{"updateVer4.00.ini"});
        QCOMPARE(office.readMarker("updateVer4.00.ini", "Version4.00"), QStringLiteral("1"));
        QCOMPARE(shapeOf(office.db()), currentShape());
    }

    void backupThatCannotBeWrittenStopsBeforeAnyChange()
    {
        // A plain file named Backup stands where the folder would be made. The upgrade must throw
        // saying nothing was upgraded, write no marker, and leave the schema as it was.
        OldOffice office;
        QFile blocker(office.path("Backup"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
        blocker.close();
        const QStringList shape = shapeOf(office.db());

        QString thrown;
        try {
            upgrade(office);
        } catch (const QuorvaneError &e) {
            thrown = e.description();
        }
        QVERIFY(thrown.contains("has not been upgraded"));
        QVERIFY(office.markerFiles().isEmpty());
        QCOMPARE(shapeOf(office.db()), shape);
    }
};

QTEST_GUILESS_MAIN(TestUpgradeChain)
#include "tst_upgradechain.moc"
