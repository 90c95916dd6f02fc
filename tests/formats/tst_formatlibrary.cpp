/*
 * Tests moving formats between an office database and its format libraries: export into the first
 * library (stored layout) or the second (plain layout), and import from the first library back
 * into the office. Each slot builds a fresh TestOffice, fills it through FormatStore,
 * FormatLibrary or raw SQL, then drives FormatExport or FormatImport with a ScriptedQuestions
 * object standing in for the clerk's answers. The checks cover what export replaces, how import
 * renames taken names, empties the library and keeps a backup copy, that a failure part-way leaves
 * the library as it was, and that backdrop scans travel with their formats.
 */
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/formats/BackdropStore.h"
#include "core/formats/FormatExport.h"
#include "core/formats/FormatImport.h"
#include "core/formats/FormatLibrary.h"
#include "core/formats/FormatStore.h"
#include "core/formats/LibraryQuestions.h"
#include "support/TestOffice.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QQueue>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <tuple>

namespace {

// Answers from a script and records everything asked and told. A step is
// "yes", "no", "cancel" (the input box) or "name:TEXT".
class ScriptedQuestions : public LibraryQuestions
{
public:
    // The script is queued and consumed one step per question, in the order the questions come.
    explicit ScriptedQuestions(const QStringList &script = {})
        : m_script(script)
    {}

    // Records the question and answers yes only when the next step is exactly "yes"; "no",
    // "cancel", a name step or a used-up script all count as no.
    bool confirm(const QString &question) override
    {
        asked << question;
        return take() == QLatin1String("yes");
    }
    // A step without the "name:" prefix, such as "cancel", returns nullopt as a cancelled input
    // box. Otherwise the text after the five-character prefix is returned untrimmed, so "name:  "
    // hands the import two blanks.
    std::optional<QString> askName(const QString &prompt) override
    {
        asked << prompt;
        const QString step = take();
        if (!step.startsWith(QLatin1String("name:")))
            return std::nullopt;
        return step.mid(5);
    }
    void inform(const QString &text) override { told << text; }
    void refuse(const QString &text) override { refused << text; }

    QStringList asked;
    QStringList told;
    QStringList refused;
    // Lets a test prove that every scripted answer was asked for, so no expected question was
    // skipped.
    bool scriptUsedUp() const { return m_script.isEmpty(); }

private:
    // A used-up script answers "no", so an unexpected extra question is declined rather than
    // crashing the queue.
    QString take() { return m_script.isEmpty() ? QStringLiteral("no") : m_script.dequeue(); }
    QQueue<QString> m_script;
};

// Top is twice left, so a row made with left 3 has top 6 inches; visible and bold are set off
// their defaults, so a row that lost them on a round trip compares unequal.
FieldRow fieldRow(const QString &code, double left)
{
    FieldRow r;
    r.code = code;
    r.left = Length::inches(left);
    r.top = Length::inches(left * 2);
    r.width = Length::inches(1.5);
    r.spacing = 2;
    r.canGrow = true;
    r.visible = false;
    r.bold = false;
    r.fontSize = 12;
    r.colour = FieldRow::colourOf(10, 20, 30);
    r.fontName = QStringLiteral("Courier New");
    r.height = Length::inches(0.25);
    return r;
}

// The shift moves both the left margin and the row positions, so formats differ; with shift 2 the
// left margin is 2.25, which twoExportsLeaveOnlyTheSecond reads back. Returns the serial number
// create assigned.
int addFormat(const TestOffice &office, const QString &name, double shift = 0.0)
{
    Format f;
    f.header.name = name;
    f.header.topMargin = 0.5;
    f.header.leftMargin = 0.25 + shift;
    f.header.quantity = 10;
    f.header.current = true;
    f.rows = {fieldRow("Name1", 1 + shift), fieldRow("City1", 2 + shift)};
    return FormatStore(office.db()).create(f);
}

FormatLibrary firstLibrary(const TestOffice &office)
{
    return FormatLibrary(office.session().libraryDb());
}

// Returns -1 when the query yields no row, for example on a missing table, so that case is not
// mistaken for an empty table.
int libraryCount(const QSqlDatabase &db, const char *table)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    return q.next() ? q.value(0).toInt() : -1;
}

bool exportTo(const TestOffice &office, FormatLibrary::Layout layout, const QStringList &ticked,
              ScriptedQuestions &questions)
{
    // The layout picks the target: Stored writes the first library, Plain the second.
    const QSqlDatabase library = layout == FormatLibrary::Layout::Stored ? office.session().libraryDb()
                                                                         : office.session().secondLibraryDb();
    return FormatExport::run(office.db(), FormatLibrary(library), layout, ticked, questions);
}

// Fills the first library with formats of these names, as an export from
// another office would.
void fillFirstLibrary(const TestOffice &office, const QStringList &names)
{
    QList<FormatLibrary::Entry> entries;
    // Serials are pre-incremented from 40, so the first name gets 41, the number
    // libraryWithoutBackdropsStillImports imports by; each format gets one Name1 row, encoded with
    // its own serial as owner.
    int srNo = 40;
    for (const QString &name : names) {
        FormatLibrary::Entry e;
        e.header.srNo = ++srNo;
        e.header.name = name;
        e.header.topMargin = 0.75;
        e.header.leftMargin = 0.5;
        e.rows = {StoredFieldRow::toColumns(fieldRow("Name1", 3), srNo)};
        entries.append(e);
    }
    // Replaces whatever the first library held, so each call sets its whole contents.
    firstLibrary(office).replaceContents(entries, FormatLibrary::Layout::Stored);
}

FormatImport::Outcome importByNumber(const TestOffice &office, const QList<int> &ticked,
                                     ScriptedQuestions &questions)
{
    // The run time is fixed, so the backup file name built from it can be checked exactly.
    return FormatImport(office.db(), office.session().libraryDb())
        .run(ticked, questions, QDateTime(QDate(2026, 12, 15), QTime(9, 45, 9)));
}

// Ticks by name, as a clerk reads the list: each name's serial number in the
// library (names compared exactly), or -1 for a name it does not hold.
FormatImport::Outcome importFromFirst(const TestOffice &office, const QStringList &ticked,
                                      ScriptedQuestions &questions)
{
    const QList<FormatLibrary::Listed> listed = firstLibrary(office).formats();
    QList<int> srNos;
    for (const QString &name : ticked) {
        // The first exact match wins; a name differing only in capitals does not match.
        const auto it = std::find_if(listed.begin(), listed.end(),
                                     [&name](const FormatLibrary::Listed &f) { return f.name == name; });
        srNos << (it == listed.end() ? -1 : it->srNo);
    }
    return importByNumber(office, srNos, questions);
}

// A small scan with its resolution stated, as a scanner writes it.
QByteArray scanBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(230, 240, 250));
    image.setDotsPerMeterX(3937); // 100 dots to the inch
    image.setDotsPerMeterY(3937);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Written to memory, so the bytes can be compared exactly after the round trip.
    image.save(&buffer, "PNG");
    return bytes;
}

bool libraryHasTable(const QSqlDatabase &db, const char *table)
{
    QSqlQuery q(db);
    // Reads SQLite's catalog of tables, comparing names case-blind.
    q.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)");
    q.addBindValue(QLatin1String(table));
    return q.exec() && q.next();
}

} // namespace

class TestFormatLibrary : public QObject
{
    Q_OBJECT

private slots:
    // With nothing ticked, export returns false before asking anything; the scripted "yes" is
    // never taken and the library keeps OLD.
    void exportWithNothingTickedAsksNothing()
    {
        TestOffice office;
        addFormat(office, "ALPHA");
        fillFirstLibrary(office, {"OLD"});
        ScriptedQuestions questions({"yes"});
        QVERIFY(!exportTo(office, FormatLibrary::Layout::Stored, {}, questions));
        QVERIFY(questions.asked.isEmpty());
        QVERIFY(questions.told.isEmpty());
        QCOMPARE(firstLibrary(office).names(), QStringList{"OLD"});
    }

    // Answering no to the one question returns false and leaves the library as it was.
    void exportAnsweredNoChangesNothing()
    {
        TestOffice office;
        addFormat(office, "ALPHA");
        fillFirstLibrary(office, {"OLD"});
        ScriptedQuestions questions({"no"});
        QVERIFY(!exportTo(office, FormatLibrary::Layout::Stored, {"ALPHA"}, questions));
        QCOMPARE(questions.asked, QStringList{FormatExport::Question});
        QCOMPARE(firstLibrary(office).names(), QStringList{"OLD"});
    }

    // Each export replaces the whole library, so after exporting ALPHA and BETA, then GAMMA, only
    // GAMMA remains.
    void twoExportsLeaveOnlyTheSecond()
    {
        TestOffice office;
        addFormat(office, "ALPHA");
        addFormat(office, "BETA", 1);
        const int gamma = addFormat(office, "GAMMA", 2);
        ScriptedQuestions questions({"yes", "yes"});
        QVERIFY(exportTo(office, FormatLibrary::Layout::Stored, {"ALPHA", "BETA"}, questions));
        QVERIFY(exportTo(office, FormatLibrary::Layout::Stored, {"GAMMA"}, questions));
        QCOMPARE(questions.told, QStringList(2, FormatExport::Done));

        const FormatLibrary library = firstLibrary(office);
        QCOMPARE(library.names(), QStringList{"GAMMA"});
        // Looked up in small letters, so the header lookup ignores capitals.
        const auto header = library.header("gamma");
        QVERIFY(header);
        // The serial number crosses unchanged, and GAMMA's left margin is 0.25 plus its shift of
        // 2.
        QCOMPARE(header->srNo, gamma);
        QCOMPARE(header->leftMargin, 2.25);
        // The rows go across still encoded, exactly as stored.
        QCOMPARE(library.rows(gamma, FormatLibrary::Layout::Stored),
                 FormatStore(office.db()).storedRows(gamma));
        // Two detail rows are GAMMA's own two; the four rows of ALPHA and BETA left with them.
        QCOMPARE(libraryCount(office.session().libraryDb(), "tbl_FormatDetail"), 2);
        // Neither the current mark nor the quantity travels.
        QSqlQuery q(office.session().libraryDb());
        QVERIFY(q.exec("SELECT \"Current\", IRate, Comm FROM tbl_Format") && q.next());
        QVERIFY(q.value(0).isNull() && q.value(1).isNull() && q.value(2).isNull());
    }

    // The plain layout writes decoded columns into the second library and leaves the first
    // untouched.
    void exportV2WritesPlainRowsAndLeavesTheFirstLibrary()
    {
        TestOffice office;
        const int alpha = addFormat(office, "ALPHA");
        fillFirstLibrary(office, {"OLD"});
        ScriptedQuestions questions({"yes"});
        QVERIFY(exportTo(office, FormatLibrary::Layout::Plain, {"ALPHA"}, questions));

        QCOMPARE(firstLibrary(office).names(), QStringList{"OLD"});
        const FormatLibrary second(office.session().secondLibraryDb());
        QCOMPARE(second.names(), QStringList{"ALPHA"});
        QCOMPARE(second.layout(), FormatLibrary::Layout::Plain);
        QSqlQuery q(office.session().secondLibraryDb());
        QVERIFY(q.exec("SELECT SrNo, FieldName, mLeft, mTop, mWidth, CanGrow, mChar, Visible FROM "
                       "tbl_FormatDetail ORDER BY mLeft"));
        // Ordered by mLeft, Name1 (left 1) comes before City1 (left 2); its values are fieldRow's:
        // top 2, width 1.5, can grow, spacing 2 as mChar, not visible.
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), alpha);
        QCOMPARE(q.value(1).toString(), QString("Name1"));
        QCOMPARE(q.value(2).toDouble(), 1.0);
        QCOMPARE(q.value(3).toDouble(), 2.0);
        QCOMPARE(q.value(4).toDouble(), 1.5);
        QCOMPARE(q.value(5).toBool(), true);
        QCOMPARE(q.value(6).toDouble(), 2.0);
        QCOMPARE(q.value(7).toBool(), false);
    }

    // The first export succeeds; the second fails while writing BETA and must leave the second
    // library with ALPHA's header and two rows, as the first export wrote them.
    void aFailedExportLeavesTheLibraryAsItWas()
    {
        TestOffice office;
        addFormat(office, "ALPHA");
        const int beta = addFormat(office, "BETA", 1);
        ScriptedQuestions questions({"yes", "yes"});
        QVERIFY(exportTo(office, FormatLibrary::Layout::Plain, {"ALPHA"}, questions));
        // A row of BETA that does not decode fails the second export half-way.
        office.exec("UPDATE tbl_FormatDetail SET fld1 = 'x' WHERE fld7 = ?",
                    {StoredFieldRow::encodedOwner(beta)});
        QVERIFY_THROWS_EXCEPTION(
            QuorvaneError, exportTo(office, FormatLibrary::Layout::Plain, {"ALPHA", "BETA"}, questions));
        QCOMPARE(FormatLibrary(office.session().secondLibraryDb()).names(), QStringList{"ALPHA"});
        QCOMPARE(libraryCount(office.session().secondLibraryDb(), "tbl_FormatDetail"), 2);
    }

    // The office holds "Alpha" and "BETA" and the library holds "ALPHA", so importing it always
    // meets a taken name first. Each row scripts the answers after the opening yes, the name
    // expected stored (upper-cased, empty when skipped) and the questions that follow. "beta" runs
    // into BETA, so the taken-again question names both the typed name and the library's.
    void aTakenNameIsAskedFor_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("stored"); // empty: skipped
        QTest::addColumn<QStringList>("asked");
        const QString prompt = FormatImport::takenPrompt("ALPHA");
        const QString blank = FormatImport::blankQuestion("ALPHA");
        QTest::newRow("a free name in small letters")
            << QStringList{"name:alpha two"} << "ALPHA TWO" << QStringList{prompt};
        QTest::newRow("blank, Yes, a free name")
            << QStringList{"name:  ", "yes", "name:Other"} << "OTHER" << QStringList{prompt, blank, prompt};
        QTest::newRow("Cancel, No") << QStringList{"cancel", "no"} << "" << QStringList{prompt, blank};
        QTest::newRow("taken again in other capitals, Yes, a free name")
            << QStringList{"name:beta", "yes", "name:gamma"} << "GAMMA"
            << QStringList{prompt, FormatImport::takenAgainQuestion("beta", "ALPHA"), prompt};
        QTest::newRow("taken again, No")
            << QStringList{"name:ALPHA", "no"} << ""
            << QStringList{prompt, FormatImport::takenAgainQuestion("ALPHA", "ALPHA")};
    }
    void aTakenNameIsAskedFor()
    {
        QFETCH(QStringList, script);
        QFETCH(QString, stored);
        QFETCH(QStringList, asked);
        TestOffice office;
        addFormat(office, "Alpha");
        addFormat(office, "BETA");
        fillFirstLibrary(office, {"ALPHA"});
        // The leading "yes" answers the opening FormatImport::Question, which every row expects
        // first.
        ScriptedQuestions questions(QStringList{"yes"} + script);
        const auto outcome = importFromFirst(office, {"ALPHA"}, questions);

        QCOMPARE(questions.asked, QStringList{FormatImport::Question} + asked);
        QVERIFY(questions.scriptUsedUp());
        // The run counts as completed even when the clerk skipped the format.
        QVERIFY(outcome.completed);
        const FormatStore store(office.db());
        QStringList expected{"Alpha", "BETA"};
        if (!stored.isEmpty())
            expected << stored;
        // store.names() is expected in case-blind order, so the expected list is sorted the same
        // way.
        expected.sort(Qt::CaseInsensitive);
        QCOMPARE(store.names(), expected);
        QCOMPARE(outcome.imported, stored.isEmpty() ? QStringList() : QStringList{stored});
    }

    // Library serials run E 41, D 42, C 43, B 44, A 45; ticking B and D imports just those, yet
    // the library is emptied of all five.
    void importingTwoOfFiveEmptiesTheLibraryAndKeepsACopy()
    {
        TestOffice office;
        addFormat(office, "THERE BEFORE");
        fillFirstLibrary(office, {"E", "D", "C", "B", "A"});
        ScriptedQuestions questions({"yes"});
        const auto outcome = importFromFirst(office, {"B", "D"}, questions);

        QCOMPARE(questions.told, QStringList{FormatImport::Done});
        QCOMPARE(outcome.imported, QStringList({"B", "D"}));
        QCOMPARE(libraryCount(office.session().libraryDb(), "tbl_Format"), 0);
        QCOMPARE(libraryCount(office.session().libraryDb(), "tbl_FormatDetail"), 0);

        // New serial numbers after the office's own, with their rows.
        const FormatStore store(office.db());
        const auto b = store.findByName("B");
        QVERIFY(b);
        // The office already has serial 1, so B, ticked first, becomes 2 and D becomes 3, whatever
        // their library serials were.
        QCOMPARE(b->srNo, 2);
        QCOMPARE(b->topMargin, 0.75);
        // The library header carried no current mark or quantity, so the import stores neither.
        QCOMPARE(b->current, false);
        QCOMPARE(b->quantity, 0.0);
        QCOMPARE(store.fieldRows(b->srNo), QList<FieldRow>{fieldRow("Name1", 3)});
        QCOMPARE(store.findByName("D")->srNo, 3);

        // The copy goes in a Backup folder under the office directory, named from the run time
        // passed by importByNumber.
        const QString copy = QDir(office.dir()).filePath("Backup/Import-20261215-094509.mdb");
        QCOMPARE(outcome.backup, copy);
        {
            // The handle is scoped, so no copy of it is alive when the connection is closed by
            // name.
            const QSqlDatabase backup = Database::open(copy, "backup");
            QCOMPARE(FormatLibrary(backup).names(), QStringList({"A", "B", "C", "D", "E"}));
        }
        Database::close("backup");
    }

    // B's second detail row holds a character the stored text cannot take, so the import throws on
    // B after A has gone in. A stays in the office, the library keeps both formats and no Done
    // message is given.
    void aFailedImportLeavesTheLibraryFull()
    {
        TestOffice office;
        fillFirstLibrary(office, {"A", "B"});
        // A field code the code page cannot hold fails B's rows half-way.
        QSqlDatabase library = office.session().libraryDb();
        QSqlQuery drop(library);
        // The detail table is rebuilt in the plain layout, so the bad field name can be written as
        // ordinary text.
        QVERIFY(drop.exec("DROP TABLE tbl_FormatDetail"));
        QVERIFY(
            drop.exec("CREATE TABLE tbl_FormatDetail (SrNo INTEGER, FieldName VARCHAR(255), mLeft DOUBLE, "
                      "mTop DOUBLE, mWidth DOUBLE, CanGrow BOOLEAN, mChar DOUBLE, Visible BOOLEAN)"));
        QVERIFY(drop.exec("INSERT INTO tbl_FormatDetail VALUES (41, 'Name1', 1, 1, 1, 0, 0, 1)"));
        QVERIFY(drop.exec("INSERT INTO tbl_FormatDetail VALUES (42, 'Name\u4E00', 1, 1, 1, 0, 0, 1)"));
        ScriptedQuestions questions({"yes"});
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, importFromFirst(office, {"A", "B"}, questions));
        QCOMPARE(FormatStore(office.db()).names(), QStringList{"A"});
        QCOMPARE(firstLibrary(office).names(), QStringList({"A", "B"}));
        QVERIFY(questions.told.isEmpty());
    }

    // Two formats whose names differ only in capitals are two formats: each
    // is imported once, with its own field rows.
    void formatsAreTakenBySerialNumberNotByName()
    {
        TestOffice office;
        QList<FormatLibrary::Entry> entries;
        for (const auto &[srNo, name, code] :
             {std::tuple{41, "XYZ", "Name1"}, std::tuple{42, "xyz", "City"}}) {
            FormatLibrary::Entry e;
            // The two names differ only in capitals, and each format gets a different field code,
            // so mixing their rows would show.
            e.header = FormatHeader{srNo, name, 0.5, 0.5, false, 0, 0};
            e.rows = {StoredFieldRow::toColumns(fieldRow(code, 3), srNo)};
            entries.append(e);
        }
        firstLibrary(office).replaceContents(entries, FormatLibrary::Layout::Stored);
        const auto listed = firstLibrary(office).formats();
        QCOMPARE(listed.size(), 2);
        // The second takes another name, as "XYZ" is taken by then.
        ScriptedQuestions questions({"yes", "name:xyz two"});
        // Ticked by serial, the two formats are imported as two; the second meets "XYZ", taken by
        // the first.
        const auto outcome = importByNumber(office, {listed.at(0).srNo, listed.at(1).srNo}, questions);
        QVERIFY(outcome.completed);
        const FormatStore store(office.db());
        // The typed name is stored upper-cased.
        QCOMPARE(store.names(), QStringList({"XYZ", "XYZ TWO"}));
        auto codeOf = [&store](const QString &name) {
            const auto rows = store.storedRows(store.findByName(name)->srNo);
            // Gives an empty code unless exactly one row is stored, so extra or missing rows fail
            // the comparison.
            return rows.size() == 1 ? StoredFieldRow::fromColumns(rows.first()).code : QString();
        };
        QCOMPARE(codeOf("XYZ"), QString("Name1"));
        QCOMPARE(codeOf("XYZ TWO"), QString("City"));
        QCOMPARE(firstLibrary(office).names(), QStringList());
    }

    // An empty tick list is refused before the opening question, so nothing is asked, the library
    // keeps A and no backup folder is made.
    void nothingTickedIsRefused()
    {
        TestOffice office;
        fillFirstLibrary(office, {"A"});
        ScriptedQuestions questions({"yes"});
        const auto outcome = importFromFirst(office, {}, questions);
        QCOMPARE(questions.refused, QStringList{FormatImport::NothingTicked});
        QVERIFY(questions.asked.isEmpty());
        QVERIFY(!outcome.completed);
        QCOMPARE(firstLibrary(office).names(), QStringList{"A"});
        QVERIFY(!QDir(office.dir()).exists("Backup"));
    }

    // A library whose detail table has the plain columns is read as the plain layout; the row
    // owned by serial 8 belongs to no format and is not loaded.
    void aPlainLayoutFormatLoadsWithTheDefaultFont()
    {
        TestOffice office;
        QSqlDatabase library = office.session().libraryDb();
        QSqlQuery q(library);
        QVERIFY(q.exec("DROP TABLE tbl_FormatDetail"));
        QVERIFY(q.exec("CREATE TABLE tbl_FormatDetail (SrNo INTEGER, FieldName VARCHAR(255), mLeft DOUBLE, "
                       "mTop DOUBLE, mWidth DOUBLE, CanGrow BOOLEAN, mChar DOUBLE, Visible BOOLEAN)"));
        QVERIFY(q.exec("INSERT INTO tbl_Format (SrNo, FName, mTop, mLeft) VALUES (7, 'OLD ISSUE', 1, 0.5)"));
        QVERIFY(q.exec("INSERT INTO tbl_FormatDetail VALUES (7, 'City1', 1.5, 2.25, 3, 1, 2, 0)"));
        QVERIFY(q.exec("INSERT INTO tbl_FormatDetail VALUES (8, 'Name1', 9, 9, 9, 0, 0, 1)"));
        QCOMPARE(firstLibrary(office).layout(), FormatLibrary::Layout::Plain);

        ScriptedQuestions questions({"yes"});
        importFromFirst(office, {"OLD ISSUE"}, questions);
        const auto format = FormatStore(office.db()).load("OLD ISSUE");
        QVERIFY(format);
        QCOMPARE(format->rows.size(), 1);
        FieldRow expected;
        expected.code = "City1";
        expected.left = Length::inches(1.5);
        expected.top = Length::inches(2.25);
        expected.width = Length::inches(3);
        expected.canGrow = true;
        // The plain columns give left, top, width, can-grow (1), spacing from mChar (2) and
        // visible (0); the rest are FieldRow's defaults.
        expected.spacing = 2;
        expected.visible = false;
        // Bold, 10 points, black, no height: FieldRow's defaults.
        QCOMPARE(format->rows.first(), expected);
        // The plain import leaves fld9 of the stored row null.
        QVERIFY(office.scalar("SELECT fld9 FROM tbl_FormatDetail").isNull());
    }

    // Answers: yes to export, yes to the import question, then a new name, since the office still
    // holds SHRI RAM'S ISSUE. Apostrophes must survive writing, reading and the taken-name prompt.
    void aNameWithAnApostropheTravels()
    {
        TestOffice office;
        const QString name = "SHRI RAM'S ISSUE";
        const int srNo = addFormat(office, name);
        ScriptedQuestions questions({"yes", "yes", "name:o'neil's issue"});
        QVERIFY(exportTo(office, FormatLibrary::Layout::Stored, {name}, questions));
        QCOMPARE(firstLibrary(office).names(), QStringList{name});
        importFromFirst(office, {name}, questions);
        const FormatStore store(office.db());
        // The typed name is stored upper-cased and sorts before the original.
        QCOMPARE(store.names(), QStringList({"O'NEIL'S ISSUE", name}));
        QCOMPARE(store.fieldRows(store.findByName("O'NEIL'S ISSUE")->srNo), store.fieldRows(srNo));
    }

    // The scan under a format travels with it through the first library and
    // lands in the importing office under the new format's own name.
    void backdropTravelsWithItsFormat()
    {
        TestOffice office;
        const int srNo = addFormat(office, "SCANNED");
        addFormat(office, "BARE", 1);
        const QByteArray scan = scanBytes(85, 110);
        // Placement values are arbitrary and must come back unchanged; the scan is attached not
        // shown.
        const BackdropPlacement placed{0.125, -0.25, 100, 99.5};
        BackdropStore(office.db()).attach(srNo, BackdropScan::fromBytes(scan, "scan"), placed, false);

        ScriptedQuestions exporting({"yes"});
        QVERIFY(exportTo(office, FormatLibrary::Layout::Stored, {"SCANNED", "BARE"}, exporting));
        // The library keeps the office's serial, so the scan is found under it.
        const auto carried = firstLibrary(office).backdrop(srNo);
        QVERIFY(carried);
        QCOMPARE(carried->image, scan);
        QCOMPARE(carried->placement, placed);
        QVERIFY(!carried->shown);
        // Only SCANNED had a scan, so the library holds one backdrop row.
        QCOMPARE(libraryCount(office.session().libraryDb(), "tbl_Backdrop"), 1);

        // Imported again under another name, as a second office would.
        ScriptedQuestions importing({"yes", "name:scanned copy", "name:bare copy"});
        // BARE was created right after SCANNED, so its serial is one higher.
        const FormatImport::Outcome outcome = importByNumber(office, {srNo, srNo + 1}, importing);
        QCOMPARE(outcome.imported, (QStringList{"SCANNED COPY", "BARE COPY"}));
        const FormatStore store(office.db());
        const int copy = store.findByName("SCANNED COPY")->srNo;
        const BackdropStore backdrops(office.db());
        const auto landed = backdrops.find(copy);
        QVERIFY(landed);
        // The landed image is named after the new format's serial, not the old one.
        QCOMPARE(landed->image, QStringLiteral("Format%1.png").arg(copy));
        QCOMPARE(landed->placement, placed);
        QVERIFY(!landed->shown);
        QCOMPARE(backdrops.imageBytes(*landed), scan);
        // BARE had no scan, so its copy gets none.
        QVERIFY(!backdrops.find(store.findByName("BARE COPY")->srNo));
        // The library is emptied of its scans with its formats.
        QCOMPARE(libraryCount(office.session().libraryDb(), "tbl_Backdrop"), 0);
    }

    // A library written before scans travelled, or by an export of formats
    // without one, has no table of them and imports as it always did; the
    // older program's layout carries none.
    void libraryWithoutBackdropsStillImports()
    {
        TestOffice office;
        fillFirstLibrary(office, {"OLD ISSUE"});
        QVERIFY(!libraryHasTable(office.session().libraryDb(), "tbl_Backdrop"));
        ScriptedQuestions importing({"yes"});
        // 41 is the serial fillFirstLibrary gave the only format.
        const FormatImport::Outcome outcome = importByNumber(office, {41}, importing);
        QCOMPARE(outcome.imported, QStringList{"OLD ISSUE"});
        const int srNo = FormatStore(office.db()).findByName("OLD ISSUE")->srNo;
        QVERIFY(!BackdropStore(office.db()).find(srNo));

        // Even with a scan attached, the plain-layout export writes no backdrop table.
        BackdropStore(office.db()).attach(srNo, BackdropScan::fromBytes(scanBytes(20, 20), "scan"),
                                          BackdropPlacement{0, 0, 100, 100});
        ScriptedQuestions exporting({"yes"});
        QVERIFY(exportTo(office, FormatLibrary::Layout::Plain, {"OLD ISSUE"}, exporting));
        QVERIFY(!libraryHasTable(office.session().secondLibraryDb(), "tbl_Backdrop"));
    }
};

// Builds main around a QCoreApplication, with no GUI; the following moc include is needed for the
// Q_OBJECT class in this file.
QTEST_GUILESS_MAIN(TestFormatLibrary)
#include "tst_formatlibrary.moc"
