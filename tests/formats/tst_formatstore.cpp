/*
 * Tests FormatStore and FormatEditing. FormatStore writes a format as a header in tbl_Format plus
 * one field row per code in tbl_FormatDetail, each value encoded with StoredTextCodec, and keeps
 * the designer's working rows in tbl_TempFormat. FormatEditing checks editor input and then drives
 * the store for the grid editor and the designer. The slots cover round trips, all-or-nothing
 * replace under forced trigger refusals, version checks against another desk's save, the current
 * mark, deletion rules, the order of number checks, save and save-as in both editors, unique
 * names, boxes off the paper and kept heights. Each slot builds a fresh TestOffice; helpers make a
 * 96-row format from the catalog and designer placements in twips.
 */
#include "core/common/QuorvaneError.h"
#include "core/data/RowGuard.h"
#include "core/formats/FieldCatalog.h"
#include "core/formats/FormatEditing.h"
#include "core/formats/FormatStore.h"
#include "core/formats/StoredTextCodec.h"
#include "support/LengthText.h"
#include "support/TestOffice.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// A full grid-editor format: one row per catalog code, every value varied.
QList<FieldRow> catalogRows(double shift = 0.0)
{
    // Modulo patterns of the row index vary every attribute between neighbouring rows. Row 0, for
    // instance, is invisible, can grow, bold, italic, 8 point, struck and underlined, coloured (0,
    // 0, 255), in Arial. Without a shift the largest left is 9.75 inches, the largest right edge
    // 10.75 and the largest top 14.25; the shift moves only left.
    QList<FieldRow> rows;
    int i = 0;
    for (const FieldEntry &e : FieldCatalog::entries()) {
        FieldRow r;
        r.code = QString(e.code);
        // Decimals as a user types them; the stored text keeps twelve places.
        r.left = Length::inches((25 * (i % 40)) / 100.0 + shift);
        r.top = Length::inches((15 * i) / 100.0);
        r.width = Length::inches((i % 3) * 0.5); // every box on the paper
        r.spacing = i % 4;
        r.visible = i % 5 != 0;
        r.canGrow = i % 7 == 0;
        r.bold = i % 2 == 0;
        r.italic = i % 3 == 0;
        r.fontSize = 8 + i % 5;
        r.strikethrough = i % 11 == 0;
        r.underline = i % 13 == 0;
        r.colour = FieldRow::colourOf(i, 2 * i, 255 - i);
        r.fontName = i % 2 ? QStringLiteral("Courier New") : QStringLiteral("Arial");
        rows.append(r);
        ++i;
    }
    return rows;
}

// Quantity 50 and amount 5000 are fixed; srNo stays unset so create assigns it.
FormatHeader header(const QString &name, double top = 0.5, double left = 0.25)
{
    FormatHeader h;
    h.name = name;
    h.topMargin = top;
    h.leftMargin = left;
    h.quantity = 50;
    h.amount = 5000;
    return h;
}

// The header boxes as an editor hands them over, as text: top "0.5", left "0.25", quantity "50",
// amount "5000".
HeaderInput input(const QString &name, bool current = false)
{
    return {
        name,   QStringLiteral("0.5"), QStringLiteral("0.25"), QStringLiteral("50"), QStringLiteral("5000"),
        current};
}

int count(const TestOffice &office, const QString &sql, const QVariantList &values = {})
{
    return office.scalar(sql, values).toInt();
}

int rowsOf(const TestOffice &office, int srNo)
{
    // fld7 holds the owner serial encoded, so the serial is encoded before comparing.
    return count(office, QStringLiteral("SELECT count(*) FROM tbl_FormatDetail WHERE fld7 = ?"),
                 {StoredTextCodec::encode(QString::number(srNo))});
}

// Rows in the order of their codes. A server keeps no order of rows written
// after a refused transaction (it reuses the space the refused rows took), so
// where the order is not the point rows are compared in this one.
QList<FieldRow> byCode(QList<FieldRow> rows)
{
    std::sort(rows.begin(), rows.end(), [](const FieldRow &a, const FieldRow &b) { return a.code < b.code; });
    return rows;
}

// Takes the first count designer fields in catalog order, skipping SrNo1, which is not in the
// designer. The n-th gets left 1801 + n twips, top 2880 + 10n, height 285 twips and width 2
// inches; at 1440 twips to the inch, the first sits at about 1.2507 by 2 inches.
QList<ElementPlacement> placements(int count)
{
    QList<ElementPlacement> out;
    for (const FieldEntry &e : FieldCatalog::entries()) {
        // continue rather than break: the loop runs over the whole catalog, but appends nothing
        // once count is reached.
        if (!e.inDesigner() || out.size() == count)
            continue;
        const double n = out.size();
        out.append({QString(e.designerName), Length::twips(1801 + n), Length::twips(2880 + 10 * n),
                    Length::twips(285), Length::inches(2.0)});
    }
    return out;
}

} // namespace

class TestFormatStore : public QObject
{
    Q_OBJECT

private slots:
    void createAndLoadRoundTrip()
    {
        TestOffice office;
        FormatStore store(office.db());
        // An empty office numbers its first format 1.
        QCOMPARE(store.nextSerialNumber(), 1);
        const QList<FieldRow> rows = catalogRows();
        const int srNo = store.create({header(QStringLiteral("O'BRIEN INDUSTRIES")), rows});
        QCOMPARE(srNo, 1);
        QCOMPARE(store.nextSerialNumber(), 2);

        // Found in other capitals and with blanks around, apostrophe and all.
        const auto loaded = store.load(QStringLiteral("  o'brien industries "));
        QVERIFY(loaded);
        FormatHeader expected = header(QStringLiteral("O'BRIEN INDUSTRIES"));
        expected.srNo = 1;
        QCOMPARE(loaded->header, expected);
        QCOMPARE(loaded->rows, rows);
        // A leading part of a name does not find the format.
        QVERIFY(!store.load(QStringLiteral("O'BRIEN")));
        QCOMPARE(store.names(), QStringList{QStringLiteral("O'BRIEN INDUSTRIES")});

        // Every stored value is encoded: only digits and bars in the table.
        static const QRegularExpression encoded(QStringLiteral("^[0-9|]*$"));
        QSqlQuery stored(office.db());
        // fld3 holds the field code; each of the three columns must hold only digits and bars.
        QVERIFY(stored.exec(QStringLiteral("SELECT fld3, fld11, fld16 FROM tbl_FormatDetail")));
        int values = 0;
        while (stored.next()) {
            for (int column = 0; column < 3; ++column, ++values)
                QVERIFY2(encoded.match(stored.value(column).toString()).hasMatch(),
                         qPrintable(stored.value(column).toString()));
        }
        // Three values per row over 96 rows makes 288, so no row was missed.
        QCOMPARE(values, 3 * int(rows.size()));
    }

    void replaceIsAllOrNothing_data()
    {
        // Each row installs a trigger that refuses inserts into the named table, on every row or
        // on the matching one.
        QTest::addColumn<QString>("table");     // the one whose inserts are refused
        QTest::addColumn<QString>("condition"); // on which rows; empty: every row
        QTest::newRow("first field row") << "tbl_FormatDetail"
                                         << "";
        // The server allows no count in a trigger's condition: the row of
        // the 49th field of the catalog stands for one half-way through.
        const QString halfWay = StoredTextCodec::encode(QString(FieldCatalog::entries()[48].code));
        QTest::newRow("half the field rows")
            << "tbl_FormatDetail" << QStringLiteral("NEW.fld3 = '%1'").arg(halfWay);
        QTest::newRow("header") << "tbl_Format"
                                << "";
    }

    void replaceIsAllOrNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, condition);
        TestOffice office;
        FormatStore store(office.db());
        const int other = store.create({header(QStringLiteral("OTHER")), catalogRows(3)});
        const int srNo = store.create({header(QStringLiteral("ISSUE")), catalogRows()});
        // Two formats of 96 rows each exist before the refused replace; both must come out
        // unchanged.
        const Format before = *store.load(QStringLiteral("ISSUE"));

        // The trigger named "boom" raises "forced" before each matching insert.
        office.refuse(QStringLiteral("boom"), QStringLiteral("BEFORE INSERT ON ") + table, condition,
                      QStringLiteral("forced"));
        Format changed = before;
        changed.header.topMargin = 1.5;
        changed.rows = catalogRows(1);
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, store.replace(changed));

        const auto after = store.load(QStringLiteral("ISSUE"));
        QVERIFY(after);
        QCOMPARE(after->header, before.header);
        QCOMPARE(after->rows, before.rows);
        // Neither the format being replaced nor the other lost or gained rows.
        QCOMPARE(rowsOf(office, srNo), 96);
        QCOMPARE(rowsOf(office, other), 96);

        // Once the cause is gone the same replace goes through.
        office.dropRefusal(QStringLiteral("boom"), table);
        store.replace(changed);
        // Compared by code, since row order after the refused transaction is not kept.
        QCOMPARE(byCode(store.load(QStringLiteral("ISSUE"))->rows), byCode(changed.rows));
        QCOMPARE(store.header(srNo)->topMargin, 1.5);
        QCOMPARE(rowsOf(office, srNo), 96);
    }

    // Two desks: a format read by an editor here and saved meanwhile on
    // another desk is not written over with what this editor read; the
    // current mark, which any screen may set, is no change of the format.
    void replaceOverAnotherDesksSave_data()
    {
        QTest::addColumn<int>(
            "otherDesk"); // 0 nothing, 1 margins, 2 a field row, 3 marked current, 4 deleted
        QTest::addColumn<bool>("saved");
        QTest::newRow("nothing meanwhile") << 0 << true;
        QTest::newRow("new margins") << 1 << false;
        QTest::newRow("a field moved") << 2 << false;
        QTest::newRow("marked current") << 3 << true;
        QTest::newRow("deleted") << 4 << false;
    }

    void replaceOverAnotherDesksSave()
    {
        QFETCH(int, otherDesk);
        QFETCH(bool, saved);
        TestOffice office;
        FormatStore store(office.db());
        const int srNo = store.create({header(QStringLiteral("ISSUE")), catalogRows()});
        // The version is taken before the other desk acts, as an editor's read would be.
        const FormatStore::Version asRead = store.version(srNo);
        Format theirs = *store.load(QStringLiteral("ISSUE"));
        FormatStore other(office.db());
        switch (otherDesk) {
        case 1:
            theirs.header.topMargin = 2.0;
            other.replace(theirs);
            break;
        case 2:
            theirs.rows[3].left += Length::inches(1.0);
            other.replace(theirs);
            break;
        case 3: other.markCurrent(QStringLiteral("ISSUE")); break;
        case 4: other.remove(srNo); break;
        default: break;
        }
        // Taken after the other desk, so a refused replace can be shown to change nothing.
        const FormatStore::Version before = store.version(srNo);

        Format mine = theirs;
        mine.header = header(QStringLiteral("ISSUE"), 0.75);
        mine.header.srNo = srNo;
        mine.rows = catalogRows(1);
        try {
            // Refused when the other desk changed the margins or a row, or deleted the format; a
            // new current mark alone lets the save through.
            store.replace(mine, asRead);
            QVERIFY2(saved, "a format saved on another desk was written over");
        } catch (const QuorvaneError &e) {
            QVERIFY2(!saved, qPrintable(e.description()));
            QCOMPARE(e.description(), RowGuard::ChangedElsewhere);
            QVERIFY(store.version(srNo) == before);
            return;
        }
        QCOMPARE(store.header(srNo)->topMargin, 0.75);
        QCOMPARE(store.fieldRows(srNo), catalogRows(1));
        // The save keeps the mark the other desk left rather than the one this editor read.
        QCOMPARE(store.header(srNo)->current, otherDesk == 3);
    }

    void unstorableTextChangesNothing()
    {
        TestOffice office;
        FormatStore store(office.db());
        store.create({header(QStringLiteral("ISSUE")), catalogRows()});
        Format changed = *store.load(QStringLiteral("ISSUE"));
        const Format before = changed;
        // A font name the stored text cannot hold must fail the replace with no row changed.
        changed.rows[5].fontName = QStringLiteral("Font \u20B9");
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, store.replace(changed));
        QCOMPARE(store.load(QStringLiteral("ISSUE"))->rows, before.rows);
    }

    void rowThatDoesNotDecodeFailsTheLoad()
    {
        TestOffice office;
        FormatStore store(office.db());
        const int srNo = store.create({header(QStringLiteral("ISSUE")), catalogRows()});
        // Appending a bar to City1's fld4 breaks its decoding; the error names the value as "top"
        // and the field.
        office.exec(QStringLiteral("UPDATE tbl_FormatDetail SET fld4 = fld4 || '|' WHERE fld3 = ?"),
                    {StoredTextCodec::encode(u"City1")});
        try {
            store.fieldRows(srNo);
            QFAIL("a row that does not decode was loaded");
        } catch (const QuorvaneError &e) {
            QVERIFY2(e.description().contains(QStringLiteral("top of City1")), qPrintable(e.description()));
        }
    }

    void emptyFontColumnsLoadAsBoldTenPointBlack()
    {
        TestOffice office;
        FormatStore store(office.db());
        const int srNo = store.create({header(QStringLiteral("PLAIN")), {}});
        // As a plain-layout import leaves it: positions only, font columns null or empty.
        auto e = [](const QString &t) { return QVariant(StoredTextCodec::encode(t)); };
        office.exec(
            QStringLiteral("INSERT INTO tbl_FormatDetail (fld1, fld2, fld3, fld4, fld5, fld6, fld7, fld8, "
                           "fld11, fld14) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '')"),
            {e("1.5"), e("0"), e("Name11"), e("2"), e("True"), e("3"), e(QString::number(srNo)), e("False")});
        const QList<FieldRow> rows = store.fieldRows(srNo);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].code, QStringLiteral("Name11"));
        QCOMPARE(rows[0].width, Length::inches(1.5));
        QVERIFY(rows[0].bold);
        QCOMPARE(rows[0].fontSize, 10.0);
        QCOMPARE(rows[0].colour, 0u);
        QVERIFY(!rows[0].italic && !rows[0].underline && !rows[0].strikethrough);
        QVERIFY(rows[0].fontName.isEmpty());
        QVERIFY(!rows[0].hasHeight());
    }

    void markCurrentLeavesExactlyOne()
    {
        TestOffice office;
        FormatStore store(office.db());
        // Three formats are made, then A and C are marked current directly, so two marks exist
        // before markCurrent.
        for (const char *name : {"A", "B", "C"})
            store.create({header(QLatin1String(name)), {}});
        office.exec(QStringLiteral("UPDATE tbl_Format SET \"Current\" = 1 WHERE FName IN ('A', 'C')"));

        // The name is matched case-blind, and every other mark is cleared, leaving one.
        store.markCurrent(QStringLiteral("b"));
        QCOMPARE(count(office, QStringLiteral("SELECT count(*) FROM tbl_Format WHERE \"Current\" <> 0")), 1);
        QCOMPARE(store.current()->name, QStringLiteral("B"));
        // B was created second, so its serial is 2.
        QCOMPARE(store.loadCurrent()->header.srNo, 2);

        // An unknown name changes no mark.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, store.markCurrent(QStringLiteral("D")));
        QCOMPARE(store.current()->name, QStringLiteral("B"));
        QCOMPARE(count(office, QStringLiteral("SELECT count(*) FROM tbl_Format WHERE \"Current\" <> 0")), 1);
    }

    void defaultCannotBeDeleted_data()
    {
        // The name is trimmed and compared case-blind against DEFAULT; DEFAULT2 is an ordinary
        // name.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("DEFAULT") << "DEFAULT" << true;
        QTest::newRow("Default") << "Default" << true;
        QTest::newRow("default, blanks") << " default " << true;
        QTest::newRow("DEFAULT2") << "DEFAULT2" << false;
    }

    void defaultCannotBeDeleted()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        TestOffice office;
        FormatStore store(office.db());
        FormatEditing editing(store);
        const int keep = store.create({header(QStringLiteral("KEEP")), catalogRows()});
        const int srNo = store.create({header(name), catalogRows()});

        // checkDelete is static and reads no store, so the refusal comes from the name alone.
        const auto check = FormatEditing::checkDelete(name);
        QCOMPARE(check.has_value(), refused);
        const EditOutcome outcome = editing.deleteFormat(name);
        if (refused) {
            QVERIFY(outcome.refused());
            QCOMPARE(outcome.message, QStringLiteral("You Can't Delete Default Form Field Position."));
            QCOMPARE(check->message, outcome.message);
            QVERIFY(store.header(srNo));
            QCOMPARE(rowsOf(office, srNo), 96);
        } else {
            QVERIFY(outcome.done());
            QCOMPARE(outcome.message, QStringLiteral("Form's Field Position Deleted."));
            QVERIFY(!store.header(srNo));
            QCOMPARE(rowsOf(office, srNo), 0);
        }
        QCOMPARE(rowsOf(office, keep), 96);
        // The name is put between quotes as it is, inner quotes and all.
        QCOMPARE(FormatEditing::deleteQuestion(QStringLiteral("IPO 'X'")),
                 QStringLiteral("Are You Sure You Want To Delete 'IPO 'X'' ?"));
        // With its second argument true the check refuses whatever the name is.
        QCOMPARE(FormatEditing::checkDelete(QStringLiteral("ANY"), true)->message,
                 QStringLiteral("You Are Entering Already New Record!"));
        // An unknown name throws rather than giving a refused outcome.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, editing.deleteFormat(QStringLiteral("NO SUCH")));
    }

    void numbersAreCheckedInOrder_data()
    {
        // Boxes are checked top, left, quantity, amount, and the first bad one is named and
        // focused; a comma as in "1,5" or "5,000" is refused, while blanks around, a minus sign
        // and "5e3" pass.
        QTest::addColumn<QStringList>("boxes"); // top, left, quantity, amount
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("all bad") << QStringList{"x", "x", "x", "x"} << "Invalid Top Margin..."
                                 << int(FormatInput::TopMargin);
        QTest::newRow("empty top") << QStringList{"", "0", "0", "0"} << "Invalid Top Margin..."
                                   << int(FormatInput::TopMargin);
        QTest::newRow("left") << QStringList{"0.5", "1,5", "x", "x"} << "Invalid Left Margin..."
                              << int(FormatInput::LeftMargin);
        QTest::newRow("quantity") << QStringList{"0", "0", "fifty", "x"} << "Invalid Quantity..."
                                  << int(FormatInput::Quantity);
        QTest::newRow("amount") << QStringList{"0", "0", "50", "5,000"} << "Invalid Amount..."
                                << int(FormatInput::Amount);
        QTest::newRow("all numbers") << QStringList{" 0.5 ", "-1", "50", "5e3"} << ""
                                     << int(FormatInput::None);
    }

    void numbersAreCheckedInOrder()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(int, focus);
        TestOffice office;
        FormatStore store(office.db());
        FormatEditing editing(store);
        // The name is always valid here, so only the number boxes decide the outcome.
        const HeaderInput in{QStringLiteral("ISSUE"), boxes[0], boxes[1], boxes[2], boxes[3], false};

        const auto check = FormatEditing::checkNumbers(in);
        QCOMPARE(check ? check->message : QString(), message);
        QCOMPARE(check ? int(check->focus) : int(FormatInput::None), focus);

        // Each save refuses the same way and writes nothing.
        // The designer first: with no working rows it stores nothing, and
        // after the grid's save the name would be taken.
        for (const EditOutcome &o : {editing.designerSave(in, false, 1, placements(3)),
                                     editing.gridSave(in, false, 0, catalogRows())}) {
            QCOMPARE(o.refused(), !message.isEmpty());
            if (o.refused())
                QCOMPARE(o.message, message);
        }
        // Only the all-numbers row writes a header, and only from the grid save.
        QCOMPARE(count(office, QStringLiteral("SELECT count(*) FROM tbl_Format")), message.isEmpty() ? 1 : 0);
    }

    void gridSave()
    {
        TestOffice office;
        FormatStore store(office.db());
        FormatEditing editing(store);
        // A name of blanks counts as no name.
        QCOMPARE(editing.gridSave(input(QStringLiteral("  ")), false, 0, {}).message,
                 QStringLiteral("Please Enter Format Name"));

        QList<FieldRow> rows = catalogRows();
        // Grid saves round font sizes, halves to the even number: 8.5 becomes 8 and 9.5 becomes
        // 10.
        rows[0].fontSize = 8.5;
        rows[1].fontSize = 9.5;
        rows[2].height = Length::inches(0.3); // the grid writes no height
        const EditOutcome created = editing.gridSave(input(QStringLiteral("ISSUE"), true), false, 0, rows);
        QVERIFY(created.done());
        QVERIFY(created.created);
        QCOMPARE(created.message, QStringLiteral("Form's Field Postition is Saved"));
        QCOMPARE(created.srNo, 1);
        Format loaded = *store.load(QStringLiteral("ISSUE"));
        QVERIFY(!loaded.header.current); // a new format starts not current
        // Quantity comes from the "50" typed in the box.
        QCOMPARE(loaded.header.quantity, 50.0);
        QCOMPARE(loaded.rows.size(), 96);
        QCOMPARE(loaded.rows[0].fontSize, 8.0);
        QCOMPARE(loaded.rows[1].fontSize, 10.0);
        QVERIFY(!loaded.rows[2].height);

        // Saving again in "Edit" replaces under the same number.
        rows[3].left = Length::inches(4.75);
        // Edit mode with serial 1 replaces that format: still one header and 96 rows.
        const EditOutcome updated = editing.gridSave(input(QStringLiteral("ISSUE"), true), true, 1, rows);
        QCOMPARE(updated.message, QStringLiteral("Form's Field Position Updated"));
        QVERIFY(!updated.created);
        loaded = *store.load(QStringLiteral("issue"));
        QCOMPARE(loaded.rows[3].left, Length::inches(4.75));
        QCOMPARE(rowsOf(office, 1), 96);
        QCOMPARE(count(office, QStringLiteral("SELECT count(*) FROM tbl_Format")), 1);
    }

    void gridSaveAs()
    {
        TestOffice office;
        FormatStore store(office.db());
        FormatEditing editing(store);
        // Save As is refused unless a stored format is loaded.
        QCOMPARE(FormatEditing::checkSaveAs(false)->message,
                 QStringLiteral("You Are Entering Already New Record!"));
        QVERIFY(!FormatEditing::checkSaveAs(true));

        QList<FieldRow> rows = catalogRows();
        store.create({header(QStringLiteral("Issue One")), rows});
        store.markCurrent(QStringLiteral("ISSUE ONE"));

        // A taken name, in any capitals, is refused and nothing is written.
        const EditOutcome taken =
            editing.gridSaveAs(input(QStringLiteral("Issue One"), true), QStringLiteral("ISSUE ONE"), rows);
        QVERIFY(taken.refused());
        QCOMPARE(taken.message, QStringLiteral("Format is Already Exist.\r\nEnter New Format Name."));
        QCOMPARE(taken.focus, FormatInput::NewName);
        // A blank new name is refused too.
        QVERIFY(!editing.gridSaveAs(input(QStringLiteral("Issue One")), QStringLiteral("   "), rows).done());
        QCOMPARE(count(office, QStringLiteral("SELECT count(*) FROM tbl_Format")), 1);

        // Unlike a grid save, the copy keeps 8.25 unrounded.
        rows[0].fontSize = 8.25;
        const EditOutcome copy =
            editing.gridSaveAs(input(QStringLiteral("Issue One"), true), QStringLiteral("Issue Two"), rows);
        QVERIFY(copy.done());
        QVERIFY(copy.created);
        QCOMPARE(copy.srNo, 2);
        const Format two = *store.load(QStringLiteral("ISSUE TWO"));
        QCOMPARE(two.rows.size(), 96);
        QCOMPARE(two.rows[0].fontSize, 8.25); // as it stands
        // A copy of the current format is not current: one mark stays.
        QVERIFY(!two.header.current);
        QCOMPARE(store.current()->name, QStringLiteral("Issue One"));
        QCOMPARE(store.currentCount(), 1);
        // No quantity or amount: stored empty, read as 0.
        QVERIFY(office.scalar(QStringLiteral("SELECT IRate FROM tbl_Format WHERE SrNo = 2")).isNull());
        QCOMPARE(two.header.quantity, 0.0);
        QCOMPARE(two.header.amount, 0.0);
        // The original keeps its 96 rows.
        QCOMPARE(rowsOf(office, 1), 96);
    }

    // Saving a loaded format keeps the mark the database holds at that
    // moment, whatever the editor read when it loaded the format: another
    // screen may have marked a format current in between.
    void saveKeepsTheStoredCurrentMark_data()
    {
        QTest::addColumn<bool>("designer");
        QTest::addColumn<bool>("loadedMark");
        QTest::addColumn<bool>("storedMark");
        // Six rows: each editor against the three pairs of read mark and stored mark.
        for (const bool designer : {false, true}) {
            const char *editor = designer ? "designer" : "grid";
            QTest::addRow("%s, marked elsewhere since loading", editor) << designer << true << false;
            QTest::addRow("%s, marked here since loading", editor) << designer << false << true;
            QTest::addRow("%s, still current", editor) << designer << true << true;
        }
    }
    void saveKeepsTheStoredCurrentMark()
    {
        QFETCH(bool, designer);
        QFETCH(bool, loadedMark);
        QFETCH(bool, storedMark);
        TestOffice office;
        FormatStore store(office.db());
        FormatEditing editing(store);
        const int srNo = store.create({header(QStringLiteral("ISSUE")), catalogRows()});
        store.create({header(QStringLiteral("OTHER")), catalogRows()});
        // The stored mark is set after the format is read, as another screen would do.
        store.markCurrent(storedMark ? QStringLiteral("ISSUE") : QStringLiteral("OTHER"));

        const HeaderInput in = input(QStringLiteral("ISSUE"), loadedMark);
        EditOutcome outcome;
        if (designer) {
            // The designer saves from the working rows, so they are loaded first; with none it
            // would store nothing.
            store.loadWorkingRows(srNo);
            outcome = editing.designerSave(in, true, srNo, placements(3));
        } else {
            outcome = editing.gridSave(in, true, srNo, catalogRows());
        }
        QVERIFY(outcome.done());
        QCOMPARE(store.header(srNo)->current, storedMark);
        QCOMPARE(store.currentCount(), 1);
    }

    // An older office may hold several marks; the print run takes the
    // lowest serial number, whatever order the rows are kept in.
    void theCurrentFormatIsTheLowestMarkedSerial()
    {
        TestOffice office;
        FormatStore store(office.db());
        // The table is emptied so only the three hand-made headers exist.
        office.exec(QStringLiteral("DELETE FROM tbl_Format"));
        for (const int srNo : {7, 3, 5}) {
            // Serials 7 and 5 are marked and 3 is not; the lowest marked, 5, is current and two
            // marks are counted.
            office.exec(QStringLiteral("INSERT INTO tbl_Format (SrNo, FName, \"Current\") VALUES (?, ?, ?)"),
                        {srNo, QStringLiteral("F%1").arg(srNo), srNo != 3 ? 1 : 0});
        }
        QCOMPARE(store.current()->srNo, 5);
        QCOMPARE(store.currentCount(), 2);
        store.markCurrent(QStringLiteral("f3"));
        QCOMPARE(store.current()->srNo, 3);
        QCOMPARE(store.currentCount(), 1);
    }

    void workingRows()
    {
        TestOffice office;
        FormatStore store(office.db());
        const int srNo = store.create({header(QStringLiteral("ISSUE")), catalogRows()});
        store.create({header(QStringLiteral("OTHER")), catalogRows(2)});

        // Loading returns the number of rows copied into the working table.
        QCOMPARE(store.loadWorkingRows(srNo), 96);
        QCOMPARE(store.workingRows(), catalogRows());
        QCOMPARE(store.loadWorkingRows(srNo), 96); // emptied first, not doubled
        QCOMPARE(store.workingRowCount(), 96);

        // The designer's element is "Fcode1"; the stored row is "FCode1".
        FieldRow row = FieldRow::forNewDesignerFormat(QStringLiteral("Fcode1"), QStringLiteral("Arial"));
        row.left = Length::inches(7.5);
        // Replacing matches the code case-blind and swaps the row in place, so the count stays 96
        // and exactly one row equals the new one.
        store.replaceWorkingRow(row, srNo);
        QCOMPARE(store.workingRowCount(), 96);
        int matches = 0;
        for (const FieldRow &r : store.workingRows()) {
            if (r.code.compare(QLatin1String("fcode1"), Qt::CaseInsensitive) == 0) {
                ++matches;
                QCOMPARE(r, row);
            }
        }
        QCOMPARE(matches, 1);

        const int empty = store.create({header(QStringLiteral("EMPTY")), {}});
        // A format with no rows loads none, and the working table is then filled from designer
        // defaults.
        QCOMPARE(store.loadWorkingRows(empty), 0);
        QList<FieldRow> defaults;
        for (const ElementPlacement &p : placements(95))
            defaults.append(FieldRow::forDesignerFormatWithoutRows(p.code));
        store.fillWorkingRows(defaults, empty);
        QCOMPARE(store.workingRows(), defaults);
        // The default row's font name "0" is kept as given.
        QCOMPARE(store.workingRows().constFirst().fontName, QStringLiteral("0"));
        store.clearWorkingRows();
        QCOMPARE(store.workingRowCount(), 0);
    }

    void designerSave()
    {
        TestOffice office;
        FormatStore store(office.db());
        FormatEditing editing(store);
        const int srNo = store.create({header(QStringLiteral("ISSUE")), catalogRows()});
        store.loadWorkingRows(srNo);

        QCOMPARE(editing.designerSave(input(QString()), true, srNo, {}).message,
                 QStringLiteral("No Format Name Selected..."));

        // 95 placements cover every designer field; SrNo1 has no element.
        QList<ElementPlacement> places = placements(95);
        places[1].width.reset(); // marked as having no width
        const QString second = places[1].code;
        // The stored width before saving, which a placement without width must keep.
        const Length secondWidth = store.load(QStringLiteral("ISSUE"))->row(second)->width;
        const EditOutcome outcome =
            editing.designerSave(input(QStringLiteral("ISSUE"), true), true, srNo, places);
        QVERIFY(outcome.done());
        QCOMPARE(outcome.message, QStringLiteral("Format Saved."));
        QCOMPARE(outcome.srNo, srNo);

        const Format saved = *store.load(QStringLiteral("ISSUE"));
        QCOMPARE(saved.rows.size(), 96); // SrNo1, which has no element, stays as it was
        const FieldRow *first = saved.row(places[0].code);
        QCOMPARE(first->left, Length::inches(1.25)); // 1801 twips
        QCOMPARE(first->top, Length::inches(2.0));
        QCOMPARE(first->width, Length::inches(2.0));
        QCOMPARE(*first->height, Length::inches(0.2)); // 285 twips, rounded to two decimals
        QCOMPARE(saved.row(second)->width, secondWidth);
        // SrNo1 is catalog index 82, so its left is catalogRows()[82]'s, untouched by the save.
        QCOMPARE(saved.row(u"SrNo1")->left, catalogRows()[82].left);
        QCOMPARE(count(office, QStringLiteral("SELECT count(*) FROM tbl_Format")), 1);

        // With no working rows nothing is stored (an empty working table
        // must never wipe a format's rows).
        store.clearWorkingRows();
        editing.designerSave(input(QStringLiteral("ISSUE")), true, srNo, places);
        QCOMPARE(rowsOf(office, srNo), 96);
    }

    void designerSaveOfANewFormatTakesTheNumberAtSaving()
    {
        TestOffice office;
        FormatStore store(office.db());
        FormatEditing editing(store);
        QList<FieldRow> rows;
        for (const ElementPlacement &p : placements(95))
            rows.append(FieldRow::forNewDesignerFormat(p.code, QStringLiteral("Arial")));
        // The working rows still carry serial 1, which the grid takes meanwhile.
        store.fillWorkingRows(rows, 1); // 1 was next when the designer started
        const int meanwhile = store.create({header(QStringLiteral("FROM THE GRID")), catalogRows()});
        QCOMPARE(meanwhile, 1);

        QList<ElementPlacement> places = placements(95);
        for (ElementPlacement &p : places)
            p.width.reset(); // new elements all have no width
        const EditOutcome outcome =
            editing.designerSave(input(QStringLiteral("NEW ISSUE")), false, 1, places);
        QVERIFY(outcome.created);
        QCOMPARE(outcome.srNo, 2);
        QCOMPARE(rowsOf(office, 1), 96);
        // 95 rows: one per designer element, with no SrNo1 row.
        QCOMPARE(rowsOf(office, 2), 95);
        const Format saved = *store.load(QStringLiteral("NEW ISSUE"));
        QVERIFY(!saved.header.current);
        // The new-format defaults are bold and 8 point, and a missing width is stored as a zero
        // length.
        QVERIFY(saved.rows.constFirst().bold);
        QCOMPARE(saved.rows.constFirst().fontSize, 8.0);
        QCOMPARE(saved.rows.constFirst().width, Length());
    }

    // However a format is written, no two formats share a name in any
    // capitals: the editors refuse it before writing, and the store refuses
    // it inside the writing transaction, leaving both formats as they were.
    void namesStayUnique_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("store: create") << "create";
        QTest::newRow("store: replace under another name") << "replace";
        QTest::newRow("store: from a library") << "fromStored";
        QTest::newRow("store: designer's working rows") << "workingRows";
        QTest::newRow("grid editor: new format") << "gridNew";
        QTest::newRow("grid editor: loaded format renamed") << "gridRenamed";
        QTest::newRow("designer: new format") << "designerNew";
    }

    void namesStayUnique()
    {
        QFETCH(QString, how);
        TestOffice office;
        // Both tables are emptied so TWIN and OTHER are the only formats and the names comparison
        // is exact.
        office.exec(QStringLiteral("DELETE FROM tbl_FormatDetail"));
        office.exec(QStringLiteral("DELETE FROM tbl_Format"));
        FormatStore store(office.db());
        FormatEditing editing(store);
        const int twin = store.create({header(QStringLiteral("TWIN")), catalogRows()});
        const int other = store.create({header(QStringLiteral("OTHER")), catalogRows(0.25)});
        // Lower-case and padded with blanks, so the check must trim and ignore capitals to find
        // TWIN.
        const QString taken = QStringLiteral(" twin ");
        const QString refusal = QStringLiteral("Format is Already Exist.\r\nEnter New Format Name.");

        // True only when the write throws an error naming TWIN, so an unrelated error does not
        // pass.
        auto throws = [](const std::function<void()> &write) {
            try {
                write();
            } catch (const QuorvaneError &e) {
                return e.description().contains(QStringLiteral("TWIN"));
            }
            return false;
        };
        if (how == "create") {
            QVERIFY(throws([&] { store.create({header(taken), catalogRows()}); }));
        } else if (how == "replace") {
            FormatHeader h = header(taken);
            h.srNo = other;
            QVERIFY(throws([&] { store.replace({h, catalogRows()}); }));
        } else if (how == "fromStored") {
            QVERIFY(throws([&] { store.createFromStored(header(taken), store.storedRows(other)); }));
        } else if (how == "workingRows") {
            store.loadWorkingRows(other);
            QVERIFY(throws([&] { store.saveWorkingRows(header(taken), placements(3), true); }));
        } else if (how == "gridNew" || how == "gridRenamed") {
            const bool renamed = how == "gridRenamed";
            // The renamed case saves OTHER's serial under the taken name.
            const EditOutcome o = editing.gridSave(input(taken), renamed, renamed ? other : 0, catalogRows());
            QVERIFY(o.refused());
            QCOMPARE(o.message, refusal);
            QCOMPARE(o.focus, FormatInput::Name);
        } else if (how == "designerNew") {
            store.loadWorkingRows(other);
            const EditOutcome o = editing.designerSave(input(taken), false, 0, placements(3));
            QVERIFY(o.refused());
            QCOMPARE(o.message, refusal);
        }
        // Whichever path was tried, both formats keep their names, serial and rows.
        QCOMPARE(store.names(), QStringList({"OTHER", "TWIN"}));
        QCOMPARE(store.load(QStringLiteral("TWIN"))->header.srNo, twin);
        QCOMPARE(store.fieldRows(twin), catalogRows());
        QCOMPARE(store.fieldRows(other), catalogRows(0.25));

        // The format itself saves under its own name, in other capitals too.
        QVERIFY(editing.gridSave(input(QStringLiteral("Twin")), true, twin, catalogRows()).done());
        QCOMPARE(store.header(twin)->name, QStringLiteral("Twin"));
    }

    // A field whose box leaves the 11 by 17 inch paper does not print: every
    // save refuses it, naming the field as the editor shows it.
    void boxesOffThePaperAreRefused_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("rule"); // empty: on the paper
        // The grid shows no heights: it saves the height stored, here none.
        QTest::addColumn<bool>("byHeight");
        // Worked limits: 10 + 1.5 = 11.5 passes 11 inches, 16.9 + 0.2 = 17.1 passes 17; 10 + 1 =
        // 11 and 16.8 + 0.2 = 17 sit exactly on the edges and are allowed.
        QTest::newRow("dragged right") << 12.33 << 1.0 << 0.0 << 0.2 << "Left + Width Must Not Exceed 11 Inches."
                                       << false;
        QTest::newRow("wider than the rest") << 10.0 << 1.0 << 1.5 << 0.2
                                             << "Left + Width Must Not Exceed 11 Inches." << false;
        QTest::newRow("dragged up") << 1.0 << -0.98 << 1.0 << 0.2 << "Top Must Not Be Less Than 0." << false;
        QTest::newRow("dragged left") << -0.5 << 1.0 << 1.0 << 0.2 << "Left Must Not Be Less Than 0." << false;
        QTest::newRow("below the foot") << 1.0 << 16.9 << 1.0 << 0.2 << "Top + Height Must Not Exceed 17 Inches."
                                        << true;
        QTest::newRow("against the right edge") << 10.0 << 1.0 << 1.0 << 0.2 << QString() << false;
        QTest::newRow("against the foot") << 1.0 << 16.8 << 1.0 << 0.2 << QString() << false;
        QTest::newRow("corner") << 0.0 << 0.0 << 1.0 << 0.2 << QString() << false;
    }

    void boxesOffThePaperAreRefused()
    {
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, rule);
        QFETCH(bool, byHeight);

        QList<FieldRow> rows = catalogRows();
        FieldRow &name = rows[FieldCatalog::indexOf(u"Name11")];
        // Comma expressions set all four sizes of the Name11 row in one statement.
        name.left = Length::inches(left), name.top = Length::inches(top), name.width = Length::inches(width),
        name.height = Length::inches(height);
        // Width 0 gives the designer element no width, as in "dragged right", where left 12.33
        // alone passes 11 inches.
        QList<ElementPlacement> places{
            {QStringLiteral("Name11"), Length::inches(left), Length::inches(top), Length::inches(height),
             width > 0 ? std::optional<Length>(Length::inches(width)) : std::nullopt}};

        const auto grid = FormatEditing::checkOnPaper(rows);
        const auto designer = FormatEditing::checkOnPaper(places);
        QCOMPARE(grid.has_value(), !rule.isEmpty());
        QCOMPARE(designer.has_value(), !rule.isEmpty());
        if (rule.isEmpty())
            return;
        // Each editor names the field in its own wording, followed by the rule broken.
        QCOMPARE(grid->message, "'Name of Sole/First Applicant' Is Off The Paper.\r\n" + rule);
        QCOMPARE(designer->message, "'Name of First Applicant 1' Is Off The Paper.\r\n" + rule);
        for (const EditOutcome &o : {*grid, *designer}) {
            QCOMPARE(o.focus, FormatInput::Field);
            QCOMPARE(o.field, QStringLiteral("Name11"));
        }

        // Nothing is written by any save.
        TestOffice office;
        office.exec(QStringLiteral("DELETE FROM tbl_FormatDetail"));
        office.exec(QStringLiteral("DELETE FROM tbl_Format"));
        FormatStore store(office.db());
        FormatEditing editing(store);
        const int srNo = store.create({header(QStringLiteral("ISSUE")), catalogRows()});
        store.loadWorkingRows(srNo);
        // Grid saves use the stored height, here none, so a row off the foot by its height alone
        // is refused only by the designer saves.
        if (!byHeight) {
            QVERIFY(editing.gridSave(input(QStringLiteral("ISSUE")), true, srNo, rows).refused());
            QVERIFY(editing.gridSave(input(QStringLiteral("NEW")), false, 0, rows).refused());
            QVERIFY(editing.gridSaveAs(input(QStringLiteral("ISSUE")), QStringLiteral("COPY"), rows).refused());
        }
        QVERIFY(editing.designerSave(input(QStringLiteral("ISSUE")), true, srNo, places).refused());
        QVERIFY(editing.designerSaveAs(input(QStringLiteral("ISSUE")), QStringLiteral("COPY"), places).refused());
        QCOMPARE(store.names(), QStringList{"ISSUE"});
        // No save wrote anything: one format, rows as created.
        QCOMPARE(store.fieldRows(srNo), catalogRows());
    }

    // The grid shows no heights; saving from it keeps the heights the
    // designer stored, and a copy takes them along.
    void gridSaveKeepsStoredHeights()
    {
        TestOffice office;
        FormatStore store(office.db());
        FormatEditing editing(store);
        QList<FieldRow> withHeights = catalogRows();
        for (int i = 0; i < withHeights.size(); ++i)
            withHeights[i].height =
                i % 2 ? std::optional<Length>(Length::inches(0.25 + (i % 8) * 0.125)) : std::nullopt;
        const int srNo = store.create({header(QStringLiteral("ISSUE")), withHeights});

        QList<FieldRow> fromGrid = catalogRows();
        fromGrid[4].left = Length::inches(2.5);
        QVERIFY(editing.gridSave(input(QStringLiteral("ISSUE")), true, srNo, fromGrid).done());
        // Given the source serial, the copy takes its heights from that stored format.
        QVERIFY(editing.gridSaveAs(input(QStringLiteral("ISSUE")), QStringLiteral("COPY"), fromGrid, srNo).done());
        for (const QString &name : {QStringLiteral("ISSUE"), QStringLiteral("COPY")}) {
            const Format saved = *store.load(name);
            QCOMPARE(saved.rows.size(), withHeights.size());
            QCOMPARE(saved.row(fromGrid[4].code)->left, Length::inches(2.5));
            // Every height comes back as stored, including none.
            for (const FieldRow &r : withHeights)
                QCOMPARE(saved.row(r.code)->height, r.height);
        }
    }

    void designerSaveAs()
    {
        TestOffice office;
        FormatStore store(office.db());
        FormatEditing editing(store);
        const int srNo = store.create({header(QStringLiteral("ISSUE")), catalogRows()});
        store.markCurrent(QStringLiteral("ISSUE"));
        store.loadWorkingRows(srNo);
        QList<ElementPlacement> places = placements(95);
        // The first element has no width, so it is saved as zero.
        places[0].width.reset();

        const EditOutcome taken =
            editing.designerSaveAs(input(QStringLiteral("ISSUE")), QStringLiteral("issue"), places);
        QCOMPARE(taken.message, QStringLiteral("Format is Already Exist.\r\nEnter New Format Name."));
        QCOMPARE(count(office, QStringLiteral("SELECT count(*) FROM tbl_Format")), 1);

        const EditOutcome copy =
            editing.designerSaveAs(input(QStringLiteral("ISSUE"), true), QStringLiteral("COPY"), places);
        QVERIFY(copy.done());
        QCOMPARE(copy.message, QStringLiteral("Format Saved."));
        QCOMPARE(copy.srNo, 2);
        const Format saved = *store.load(QStringLiteral("COPY"));
        QVERIFY(!saved.header.current); // the copy of the current format is not current
        QCOMPARE(store.current()->srNo, srNo);
        // The amount comes from the "5000" typed in the box.
        QCOMPARE(saved.header.amount, 5000.0);
        QCOMPARE(saved.rows.size(), 96);
        QCOMPARE(saved.row(places[0].code)->width, Length()); // no width is stored as 0
        // The second element's placed width of 2 inches is stored.
        QCOMPARE(saved.row(places[1].code)->width, Length::inches(2.0));
        // The working rows now belong to the copy; the original is untouched.
        QCOMPARE(count(office, QStringLiteral("SELECT count(*) FROM tbl_TempFormat WHERE fld7 = ?"),
                       {StoredTextCodec::encode(u"2")}),
                 96);
        // The original keeps its rows, untouched by the copy.
        QCOMPARE(store.load(QStringLiteral("ISSUE"))->rows, catalogRows());
    }
};

// Builds main around a QCoreApplication, with no GUI; the moc include after it is needed for the
// Q_OBJECT class in this file.
QTEST_GUILESS_MAIN(TestFormatStore)
#include "tst_formatstore.moc"
