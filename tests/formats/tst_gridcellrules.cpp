/*
 * Checks the editing rules for a grid of field places and flags. typed() decides, per column,
 * whether a key is taken and what the cell becomes. leave() rewrites a cell when it is left and
 * may give a message, and saveTop() checks the top against its limit on saving. shiftedTop() and
 * shiftedLeft() move a place by a step, and invalidAdjustBox() says which step box is not a
 * number. typeInto() replays keys the way the grid feeds them, carrying the first-key flag from
 * call to call, and each *_data slot adds rows that its partner slot fetches and checks one at a
 * time.
 */
#include "core/formats/GridCellRules.h"

#include <QTest>

namespace {

using GridCellRules::Shift;

// Types `keys` into a cell just entered, as the grid does: the first-key
// flag is set on entering and cleared by the first accepted key.
QString typeInto(GridColumn column, QString cell, const QString &keys)
{
    // The cell has just been entered, so the first accepted key replaces its whole text: in the
    // row "width: first key replaces", "3" with the keys "1.5" gives "1.5", not "31.5".
    bool replace = true;
    for (QChar key : keys) {
        // typed() gives an empty optional for a key the column refuses, and the cell and the flag
        // are then left alone; in "left: ignored key keeps first-key flag" the refused X leaves
        // "3", and a later digit would still replace it.
        if (const auto next = GridCellRules::typed(column, cell, key, replace)) {
            cell = *next;
            // Any accepted key clears the flag, a backspace included: "1.25" with two backspaces
            // and then "75" goes to "1.2", "1.", "1.7" and finally "1.75".
            replace = false;
        }
    }
    return cell;
}

} // namespace

// Each private slot is one test, and a slot whose name ends in _data adds the rows that the slot
// of the same name without it reads with QFETCH, once per row.
class TestGridCellRules : public QObject
{
    Q_OBJECT

private slots:
    void typing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        // Backspace is a single key from GridCellRules; held as a QString it joins other keys with
        // +, as in bs + bs + "75".
        const QString bs(GridCellRules::Backspace);
        QTest::newRow("width: first key replaces") << int(GridColumn::Width) << "3"
                                                   << "1.5"
                                                   << "1.5";
        // Refused keys drop out one by one: A is refused, 2 replaces the 3, and B is refused,
        // leaving "2".
        QTest::newRow("left: letters ignored") << int(GridColumn::Left) << "3"
                                               << "A2B"
                                               << "2";
        QTest::newRow("left: ignored key keeps first-key flag") << int(GridColumn::Left) << "3"
                                                                << "X"
                                                                << "3";
        // Backspace removes the last character of the loaded text rather than clearing it, so
        // "1.25" becomes "1.2".
        QTest::newRow("top: backspace removes last") << int(GridColumn::Top) << "1.25" << bs << "1.2";
        QTest::newRow("top: backspace then digits append") << int(GridColumn::Top) << "1.25" << bs + bs + "75"
                                                           << "1.75";
        // An empty cell given a backspace and then "4" must end as "4", whether the backspace is
        // taken or refused.
        QTest::newRow("top: backspace on empty") << int(GridColumn::Top) << "" << bs + "4"
                                                 << "4";
        // Spacing takes digits only: 2 replaces the 0, the point is refused and 5 is appended,
        // giving "25"; a minus is refused the same way.
        QTest::newRow("spacing: point ignored") << int(GridColumn::Spacing) << "0"
                                                << "2.5"
                                                << "25";
        QTest::newRow("spacing: minus ignored") << int(GridColumn::Spacing) << "0"
                                                << "-3"
                                                << "3";
        // Flag columns turn T and F into the words True and False and refuse other keys, digits
        // and backspace among them.
        QTest::newRow("visible: T") << int(GridColumn::Visible) << "False"
                                    << "T"
                                    << "True";
        QTest::newRow("visible: F") << int(GridColumn::Visible) << "True"
                                    << "F"
                                    << "False";
        // Each accepted flag key replaces the cell, so T gives "True" and then F gives "False".
        QTest::newRow("cangrow: last of T F wins") << int(GridColumn::CanGrow) << "False"
                                                   << "TF"
                                                   << "False";
        QTest::newRow("cangrow: digits ignored") << int(GridColumn::CanGrow) << "False"
                                                 << "1"
                                                 << "False";
        QTest::newRow("visible: backspace ignored") << int(GridColumn::Visible) << "True" << bs << "True";
        // The name, font and description columns refuse every key in these rows, so the text stays
        // as it was.
        QTest::newRow("field name read-only") << int(GridColumn::FieldName) << "Date1"
                                              << "5T"
                                              << "Date1";
        QTest::newRow("font read-only") << int(GridColumn::Font) << "Text"
                                        << "5T"
                                        << "Text";
        QTest::newRow("description read-only") << int(GridColumn::Description) << "x" << bs + "5"
                                               << "x";
    }

    void typing()
    {
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        // The column travels through the data as an int and is turned back into a GridColumn here.
        QCOMPARE(typeInto(GridColumn(column), cell, keys), result);
    }

    void leaving_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("topMargin");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Template for the top message; in the rows below, %1 is filled with 17 less the top
        // margin, the highest top that leave() keeps.
        const QString topLimit = "Additon of 'Top Margine and  'Field Top' Must Not Exceed '%1'.";
        // Leaving a width rewrites it as a plain number: leading and trailing zeros and a trailing
        // point go, so "01.50" gives "1.5" and "2." gives "2".
        QTest::newRow("width keeps fractions") << int(GridColumn::Width) << "1.5"
                                               << "0"
                                               << "1.5"
                                               << "";
        QTest::newRow("width plain form") << int(GridColumn::Width) << "01.50"
                                          << "0"
                                          << "1.5"
                                          << "";
        QTest::newRow("width trailing point") << int(GridColumn::Width) << "2."
                                              << "0"
                                              << "2"
                                              << "";
        // Text that does not read as a number, a blank or a lone point included, becomes "0" with
        // no message.
        QTest::newRow("width not a number") << int(GridColumn::Width) << "1..5"
                                            << "0"
                                            << "0"
                                            << "";
        QTest::newRow("top blank") << int(GridColumn::Top) << ""
                                   << "0"
                                   << "0"
                                   << "";
        QTest::newRow("left lone point") << int(GridColumn::Left) << "."
                                         << "0"
                                         << "0"
                                         << "";
        QTest::newRow("left at 11") << int(GridColumn::Left) << "11"
                                    << "0"
                                    << "11"
                                    << "";
        // A left above 11 is cut back to 11 with a message, while exactly 11 passes silently.
        QTest::newRow("left above 11") << int(GridColumn::Left) << "11.5"
                                       << "0"
                                       << "11"
                                       << "You Can't Enter 'Left' Greater Then '11' ";
        // With a top margin of 2 the limit is 17 − 2 = 15: "15" is kept, and "15.5" becomes "15"
        // with a message naming 15.
        QTest::newRow("top at limit") << int(GridColumn::Top) << "15"
                                      << "2"
                                      << "15"
                                      << "";
        QTest::newRow("top past limit") << int(GridColumn::Top) << "15.5"
                                        << "2"
                                        << "15" << topLimit.arg("15");
        // A margin of 0.5 moves the limit to 16.5, so "17" is cut to "16.5".
        QTest::newRow("top fractional margin") << int(GridColumn::Top) << "17"
                                               << "0.5"
                                               << "16.5" << topLimit.arg("16.5");
        // A margin that is not a number is read as 0, which makes the limit 17, so "16.5" stands.
        QTest::newRow("top margin not a number reads 0") << int(GridColumn::Top) << "16.5"
                                                         << "x"
                                                         << "16.5"
                                                         << "";
        // Spacing is rounded to a whole number, half to even: 2.5 goes down to 2 and 3.5 goes up
        // to 4.
        QTest::newRow("spacing loaded half goes even") << int(GridColumn::Spacing) << "2.5"
                                                       << "0"
                                                       << "2"
                                                       << "";
        QTest::newRow("spacing 3.5 goes even") << int(GridColumn::Spacing) << "3.5"
                                               << "0"
                                               << "4"
                                               << "";
        QTest::newRow("spacing typed") << int(GridColumn::Spacing) << "25"
                                       << "0"
                                       << "25"
                                       << "";
        // A blank can-grow cell becomes "False", while a blank visible cell is not rewritten at
        // all.
        QTest::newRow("cangrow blank") << int(GridColumn::CanGrow) << ""
                                       << "0"
                                       << "False"
                                       << "";
        QTest::newRow("cangrow kept") << int(GridColumn::CanGrow) << "True"
                                      << "0"
                                      << "True"
                                      << "";
        QTest::newRow("visible untouched") << int(GridColumn::Visible) << ""
                                           << "0"
                                           << ""
                                           << "";
    }

    void leaving()
    {
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, topMargin);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const GridCellRules::Rewritten r = GridCellRules::leave(GridColumn(column), cell, topMargin);
        QCOMPARE(r.text, text);
        QCOMPARE(r.message, message);
    }

    void savingFromTopCell_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("topMargin");
        QTest::addColumn<QString>("text"); // empty: no change
        // saveTop() checks top plus margin against 16: 14.5 + 2 = 16.5 is past it, so the top is
        // cut to 16 − 2 = 14, while 14 + 2 = 16 is allowed.
        QTest::newRow("past 16 with margin 2") << "14.5"
                                               << "2"
                                               << "14";
        QTest::newRow("at 16") << "14"
                               << "2"
                               << "";
        // A top that does not read as a number gives no rewrite here.
        QTest::newRow("not a number") << "1..2"
                                      << "2"
                                      << "";
        QTest::newRow("no margin") << "16.25"
                                   << "0"
                                   << "16";
    }

    void savingFromTopCell()
    {
        QFETCH(QString, cell);
        QFETCH(QString, topMargin);
        QFETCH(QString, text);
        const auto r = GridCellRules::saveTop(cell, topMargin);
        // A row with empty text expects no value at all, and any rewrite carries the message
        // naming 16, whatever the margin.
        QCOMPARE(r.has_value(), !text.isEmpty());
        if (r) {
            QCOMPARE(r->text, text);
            QCOMPARE(r->message,
                     QStringLiteral("Additon of 'Top Margine and  'Field Top' Must Not Exceed '16'."));
        }
    }

    void adjusting_data()
    {
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("by");
        QTest::addColumn<QString>("result");
        // An increase goes no higher than 16 for the top and 10 for the left: 15.6 + 1 gives 16
        // and 9.5 + 1 gives 10.
        QTest::newRow("increase top capped at 16") << true << true << "15.6" << 1.0 << "16";
        // 0.1 + 0.2 must come out as "0.3", so the sum is written as a short plain number rather
        // than at full double precision.
        QTest::newRow("increase top") << true << true << "0.1" << 0.2 << "0.3";
        QTest::newRow("increase left capped at 10") << false << true << "9.5" << 1.0 << "10";
        QTest::newRow("increase left") << false << true << "1.5" << 2.0 << "3.5";
        // A blank cell counts as 0 when increased.
        QTest::newRow("increase a blank cell") << false << true << "" << 0.5 << "0.5";
        // A decrease that would reach 0 or go below it leaves the text as it was: 1.5 − 2 and 1.5
        // − 1.5 both keep "1.5".
        QTest::newRow("decrease left below 0 unchanged") << false << false << "1.5" << 2.0 << "1.5";
        QTest::newRow("decrease to exactly 0 unchanged") << true << false << "1.5" << 1.5 << "1.5";
        QTest::newRow("decrease top") << true << false << "3.25" << 1.0 << "2.25";
        // The cap holds only for increases: 17 − 0.5 gives 16.5, which is above the top's cap.
        QTest::newRow("decrease does not cap") << true << false << "17" << 0.5 << "16.5";
        // A step of 0 returns the cell text untouched, even a place beyond its cap or one written
        // as "1.50".
        QTest::newRow("no top shift keeps a top beyond 16") << true << true << "16.5" << 0.0 << "16.5";
        QTest::newRow("no left shift keeps a left beyond 10") << false << true << "10.5" << 0.0 << "10.5";
        QTest::newRow("no shift keeps the text as typed") << false << false << "1.50" << 0.0 << "1.50";
    }

    void adjusting()
    {
        QFETCH(bool, top);
        QFETCH(bool, increase);
        QFETCH(QString, cell);
        QFETCH(double, by);
        QFETCH(QString, result);
        // The two flags pick which function is called and in which direction it shifts.
        const Shift shift = increase ? Shift::Increase : Shift::Decrease;
        QCOMPARE(top ? GridCellRules::shiftedTop(cell, by, shift)
                     : GridCellRules::shiftedLeft(cell, by, shift),
                 result);
    }

    void adjustBoxesMustBeNumbers()
    {
        using GridCellRules::AdjustBox;
        // invalidAdjustBox() takes the top box and then the left box and names the first that is
        // not a number: Top is reported when both are bad, an empty box counts as bad, and "1,5"
        // with a comma is refused.
        QCOMPARE(GridCellRules::invalidAdjustBox(u"1", u"2"), std::nullopt);
        QCOMPARE(GridCellRules::invalidAdjustBox(u"", u"2"), AdjustBox::Top);
        QCOMPARE(GridCellRules::invalidAdjustBox(u"x", u"y"), AdjustBox::Top);
        QCOMPARE(GridCellRules::invalidAdjustBox(u"0.5", u"1,5"), AdjustBox::Left);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestGridCellRules)
#include "tst_gridcellrules.moc"
