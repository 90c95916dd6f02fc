/*
 * Tests the field position grid editor, PositionScreen, mostly on its own and once from the main
 * window menu: the state it opens in, the rules applied to typed cells, loading formats through
 * the name box, Save, Save As, Delete, Cancel, closing, and its margin-adjust and font boxes. Each
 * test builds an Office whose format tables start empty, stores the formats it needs through
 * FormatStore, and drives a shown and active Screen wrapper with keys and clicks on widgets found
 * by object name. RecordingMessages keeps each message with its icon and supplies queued answers,
 * so yes/no answers and choices are queued before the action that asks. Outcomes are read from
 * grid cells, header boxes, focus and the database tables.
 */
#include "core/formats/FieldCatalog.h"
#include "core/formats/FieldValues.h"
#include "core/formats/FormatStore.h"
#include "support/LengthText.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/formats/FontBox.h"
#include "ui/formats/FormatScreens.h"
#include "ui/formats/PositionGrid.h"
#include "ui/formats/PositionScreen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// A new office without formats: the tests name every format they use.
struct Office : TestOffice
{
    // With both tables emptied, the txtSrNo checks expect serial numbers to start again: 3 after
    // two formats are stored, 1 for the first format saved.
    Office()
    {
        exec("DELETE FROM tbl_FormatDetail");
        exec("DELETE FROM tbl_Format");
    }
};

using Icon = MessageService::Icon;

// Expected when a field's top passes its limit; %1 is the limit shown, 17 with a top margin of 0
// and 15 with a margin of 2 while typing, and 16 when Save checks the margin plus the top.
const QString TopLimitText = QStringLiteral("Additon of 'Top Margine and  'Field Top' Must Not Exceed '%1'.");

// The grid editor on its own, shown and active.
struct Screen
{
    // A plain member, so closing the editor leaves an object the tests can show again.
    PositionScreen widget;

    // A fixed size gives the same column widths and cell rectangles on every run; the wait for
    // activation is needed because key clicks and focus checks act on the active window, and the
    // run stops if activation fails.
    explicit Screen(const TestOffice &office)
        : widget(office.db())
    {
        widget.resize(1400, 800);
        widget.show();
        QApplication::setActiveWindow(&widget);
        if (!QTest::qWaitForWindowActive(&widget))
            qFatal("screen not active");
    }

    // Defaults to QLineEdit because most lookups are header or dialog boxes.
    template <typename T = QLineEdit> T *find(const QString &name)
    {
        T *w = widget.findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }
    PositionGrid *grid() { return widget.grid(); }
    QComboBox *nameBox() { return find<QComboBox>("cmbFName"); }
    QString mode() { return find<QLabel>("lblMode")->text(); }
    // Stops the run on a disabled button, since click() on one does nothing and the test would go
    // on as though it had been pressed.
    void press(const QString &button)
    {
        auto *b = find<QAbstractButton>(button);
        if (!b->isEnabled())
            qFatal("button %s is disabled", qPrintable(button));
        b->click();
    }
    // Sets the text with no key events and no focus change, so the box's own Return and Tab checks
    // do not run; only checks made later by Save or a button apply to it.
    void setBox(const QString &box, const QString &text) { find(box)->setText(text); }
    // Names a format in the name box and loads it with Enter.
    void load(const QString &name)
    {
        // Focus first, so that the Return sent to the combo box's line edit reaches the screen as
        // a user's Enter in the name box.
        nameBox()->setFocus();
        nameBox()->setEditText(name);
        QTest::keyClick(nameBox()->lineEdit(), Qt::Key_Return);
    }
    // Enters a cell from elsewhere and types into it.
    void typeInto(int row, GridColumn column, const QString &keys)
    {
        enter(row, column);
        for (QChar key : keys) {
            // A backspace character in the keys stands for the Backspace key; every other
            // character is typed singly, so filtered keys can be tested one at a time.
            if (key == u'\b')
                QTest::keyClick(grid(), Qt::Key_Backspace);
            else
                QTest::keyClicks(grid(), QString(key));
        }
    }
    void enter(int row, GridColumn column)
    {
        // The grid must hold focus so the keys typed afterwards go to it.
        grid()->setFocus();
        // From another column, so that the cell is entered anew.
        grid()->setCurrentCell(row, column == GridColumn::Description ? int(GridColumn::Left)
                                                                      : int(GridColumn::Description));
        // Ending on the wanted column after a different one makes the grid see a fresh entry into
        // this cell, even when it was already current.
        grid()->setCurrentCell(row, int(column));
    }
    QString cell(int row, GridColumn column) { return grid()->text(row, column); }
    // Moving down a row ends the edit and makes the grid apply its rules for leaving a cell.
    void leaveCell() { QTest::keyClick(grid(), Qt::Key_Down); }
};

// One row per catalog field, filled from the row index i with the modulo patterns below so that
// neighbouring rows differ. Row 0 gets left = shift, top 0, width 0, spacing 0, hidden, can grow,
// bold, italic, struck and underlined; row 1 gets left 0.25 + shift, top 0.125, width 0.5, spacing
// 1 and visible.
Format storedFormat(const QString &name, double shift = 0.0)
{
    Format f;
    f.header.name = name;
    f.header.topMargin = 0.5;
    f.header.leftMargin = 0.25;
    f.header.quantity = 50;
    f.header.amount = 5000;
    int i = 0;
    for (const FieldEntry &e : FieldCatalog::entries()) {
        FieldRow r;
        r.code = QString(e.code);
        // Every box on the paper, shifted as far as 2 inches.
        r.left = Length::inches(0.25 * (i % 30) + shift);
        // Row 95 ends up at a top of 11.875 inches.
        r.top = Length::inches(0.125 * i);
        r.width = Length::inches((i % 3) * 0.5);
        r.spacing = i % 4;
        r.visible = i % 5 != 0;
        r.canGrow = i % 7 == 0;
        r.bold = i % 2 == 0;
        r.italic = i % 3 == 0;
        r.fontSize = 8 + i % 5;
        r.strikethrough = i % 11 == 0;
        r.underline = i % 13 == 0;
        // Only the colour components vary with i; the font family is the same on every row.
        r.colour = FieldRow::colourOf(i, 2 * i, 255 - i);
        r.fontName = QStringLiteral("Courier New");
        f.rows.append(r);
        ++i;
    }
    return f;
}

// Returns what FormatStore::create returns; the tests here ignore it.
int store(const TestOffice &office, const Format &format)
{
    FormatStore formats(office.db());
    return formats.create(format);
}

} // namespace

class TestPositionScreen : public QObject
{
    Q_OBJECT

private slots:
    void opensOnANewFormat()
    {
        Office office;
        // Stored in reverse order, so ALPHA at the head of the name list shows the list is sorted.
        store(office, storedFormat("BETA"));
        store(office, storedFormat("ALPHA"));
        RecordingMessages messages;
        Screen s(office);
        QCOMPARE(s.widget.windowTitle(), QStringLiteral("Field Position Setting"));
        QCOMPARE(s.find<QLabel>("lblHeading")->text(), QStringLiteral("FIELD POSITION SETTING"));
        QVERIFY(s.widget.property("openMaximized").toBool());
        // Two formats are stored, so the new format shown gets the next serial, 3.
        QCOMPARE(s.find("txtSrNo")->text(), QStringLiteral("3"));
        QVERIFY(s.find("txtSrNo")->isReadOnly());
        QCOMPARE(s.mode(), QStringLiteral("Add New"));
        QVERIFY(!s.widget.isEditing());
        QCOMPARE(s.nameBox()->count(), 2);
        QCOMPARE(s.nameBox()->itemText(0), QStringLiteral("ALPHA"));
        for (const char *box : {"txtTop", "txtLeft", "txtQty", "txtAmt"})
            QCOMPARE(s.find(box)->text(), QStringLiteral("0"));
        // The export button stays disabled because this screen was not given a session through
        // enableExport.
        QVERIFY(!s.find<QToolButton>("cmdExport")->isEnabled());

        PositionGrid *g = s.grid();
        // One row per catalog field, 96 in all, with the hidden code column as the tenth.
        QCOMPARE(g->rowCount(), 96);
        QCOMPARE(g->columnCount(), 10);
        QVERIFY(g->isColumnHidden(int(GridColumn::Code)));
        QStringList headings;
        for (int c = 0; c < 9; ++c)
            headings << g->horizontalHeaderItem(c)->data(Qt::UserRole + 1).toString() + "/" +
                            g->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, QStringList({"               Field Name/               Field Name",
                                        "Position/Left(Inch)", "Position/Top(Inch)", "Size/Width(Inch)",
                                        "Size/CanGrow", "Spacing/Char.Spacing", "Visible/Visible",
                                        "Font/Font", "Description/Description"}));
        QCOMPARE(s.cell(0, GridColumn::FieldName), QStringLiteral("Date1"));
        QCOMPARE(s.cell(0, GridColumn::Description), QStringLiteral("Date1 Form Top Date"));
        QCOMPARE(s.cell(0, GridColumn::Code), QStringLiteral("DataDate1"));
        QCOMPARE(s.cell(95, GridColumn::Code), QStringLiteral("PanNo2"));
        // Left, Top, Width, CanGrow, Spacing, Visible and Font, columns 1 to 7, as a new row shows
        // them; rows 0, 50 and 95 sample the start, middle and end.
        const QStringList defaults = {"0", "0", "0", "False", "0", "True", "Text"};
        for (int r : {0, 50, 95}) {
            QStringList values;
            for (int c = 1; c <= 7; ++c)
                values << s.cell(r, GridColumn(c));
            QCOMPARE(values, defaults);
        }
        // Wider columns for names and descriptions, the code column hidden.
        QVERIFY(g->columnWidth(0) > 2 * g->columnWidth(1));
        QVERIFY(g->columnWidth(8) > 5 * g->columnWidth(1));
        QCOMPARE(g->columnWidth(1), g->columnWidth(6));
        QVERIFY(g->columnWidth(7) < g->columnWidth(1));
        QVERIFY(messages.shown.isEmpty());
    }

    // Each row types keys into row 0 of one column; typed is the cell while still being edited,
    // left is the cell after leaving it, and message is the error expected, if any. Filtered keys
    // never reach the cell: the point in spacing, letters in left, anything but t or f in the
    // true/false columns. Limits apply only on leaving: 12 in Left stays 12 until the cell is
    // left, then becomes 11 with an error. Text that is no number, such as 1..5, becomes 0 on
    // leaving without a message.
    void typingIntoCells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("message");
        QTest::newRow("width keeps 1.5") << int(GridColumn::Width) << "1.5"
                                         << "1.5"
                                         << "1.5"
                                         << "";
        QTest::newRow("spacing ignores the point") << int(GridColumn::Spacing) << "2.5"
                                                   << "25"
                                                   << "25"
                                                   << "";
        QTest::newRow("small t in visible") << int(GridColumn::Visible) << "t"
                                            << "True"
                                            << "True"
                                            << "";
        QTest::newRow("small f in visible") << int(GridColumn::Visible) << "f"
                                            << "False"
                                            << "False"
                                            << "";
        QTest::newRow("can grow t") << int(GridColumn::CanGrow) << "xt"
                                    << "True"
                                    << "True"
                                    << "";
        QTest::newRow("letters ignored in left") << int(GridColumn::Left) << "a3b"
                                                 << "3"
                                                 << "3"
                                                 << "";
        QTest::newRow("backspace in top") << int(GridColumn::Top) << "12\b5"
                                          << "15"
                                          << "15"
                                          << "";
        QTest::newRow("left above 11") << int(GridColumn::Left) << "12"
                                       << "12"
                                       << "11"
                                       << "You Can't Enter 'Left' Greater Then '11' ";
        QTest::newRow("top past 17") << int(GridColumn::Top) << "18"
                                     << "18"
                                     << "17" << TopLimitText.arg("17");
        QTest::newRow("double point is no number") << int(GridColumn::Width) << "1..5"
                                                   << "1..5"
                                                   << "0"
                                                   << "";
        QTest::newRow("description read-only") << int(GridColumn::Description) << "5t\b"
                                               << "Date1 Form Top Date"
                                               << "Date1 Form Top Date"
                                               << "";
        QTest::newRow("font read-only") << int(GridColumn::Font) << "5t\b"
                                        << "Text"
                                        << "Text"
                                        << "";
    }

    void typingIntoCells()
    {
        QFETCH(int, column);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, message);
        Office office;
        RecordingMessages messages;
        Screen s(office);
        s.typeInto(0, GridColumn(column), keys);
        QCOMPARE(s.cell(0, GridColumn(column)), typed);
        s.leaveCell();
        // Leaving the cell still moves to the next row when a limit message is shown.
        QCOMPARE(s.grid()->currentRow(), 1);
        QCOMPARE(s.cell(0, GridColumn(column)), left);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A limit message is shown as an error.
        if (!message.isEmpty())
            QCOMPARE(messages.shown.first().icon, Icon::Error);
    }

    // With a top margin of 2 the limit on a field's top drops from 17 to 15, so 15.5 is cut to 15
    // and the message names 15; the grid keeps focus after the message.
    void topLimitFollowsTheTopMargin()
    {
        Office office;
        RecordingMessages messages;
        Screen s(office);
        s.setBox("txtTop", "2");
        s.typeInto(3, GridColumn::Top, "15.5");
        s.leaveCell();
        QCOMPARE(s.cell(3, GridColumn::Top), QStringLiteral("15"));
        QCOMPARE(messages.texts(), QStringList{TopLimitText.arg("15")});
        QVERIFY(s.grid()->hasFocus());
    }

    void loadedHalfSpacingBecomesEvenOnLeaving()
    {
        Office office;
        Format f = storedFormat("ISSUE");
        // A value with a half, which typing in the spacing column cannot produce, stored directly.
        f.rows[0].spacing = 2.5;
        store(office, f);
        RecordingMessages messages;
        Screen s(office);
        s.load("ISSUE");
        // Loading shows the stored 2.5 as it is; only leaving the cell applies the whole-number
        // rule and makes it 2.
        QCOMPARE(s.cell(0, GridColumn::Spacing), QStringLiteral("2.5"));
        s.enter(0, GridColumn::Spacing);
        s.leaveCell();
        QCOMPARE(s.cell(0, GridColumn::Spacing), QStringLiteral("2"));
    }

    void enteringACellMarksIt()
    {
        Office office;
        Screen s(office);
        PositionGrid *g = s.grid();
        s.enter(4, GridColumn::Width);
        // The entered cell is painted light yellow, and the row and column markers name its field
        // and heading.
        QCOMPARE(g->item(4, int(GridColumn::Width))->background().color(), QColor(255, 255, 192));
        QCOMPARE(g->rowMarker()->text(), s.cell(4, GridColumn::FieldName));
        QVERIFY(g->rowMarker()->isVisible());
        QCOMPARE(g->columnMarker()->text(), QStringLiteral("Width(Inch)"));
        // The font button is shown only in the Font column.
        QVERIFY(!g->fontButton()->isVisible());

        QTest::keyClick(g, Qt::Key_Right); // CanGrow
        QTest::keyClick(g, Qt::Key_Right); // Char.Spacing
        QTest::keyClick(g, Qt::Key_Right); // Visible
        QTest::keyClick(g, Qt::Key_Right); // Font
        QCOMPARE(g->currentColumn(), int(GridColumn::Font));
        // The cell left behind goes back to white.
        QCOMPARE(g->item(4, int(GridColumn::Width))->background().color(), QColor(Qt::white));
        QVERIFY(g->fontButton()->isVisible());
        // The font button sits within the rectangle of the current Font cell.
        QVERIFY(
            g->visualRect(g->model()->index(4, int(GridColumn::Font))).contains(g->fontButton()->geometry()));
        QCOMPARE(g->columnMarker()->text(), QStringLiteral("Font"));
        // Moving down in the Font column updates the row marker to the next field.
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->rowMarker()->text(), s.cell(5, GridColumn::FieldName));
        QTest::keyClick(g, Qt::Key_Left);
        QVERIFY(!g->fontButton()->isVisible());
        // The field names are a fixed column, never entered.
        QTest::keyClick(g, Qt::Key_Home);
        QVERIFY(g->currentColumn() != int(GridColumn::FieldName));
    }

    void savingFromATopCellCutsItBackTo16()
    {
        Office office;
        RecordingMessages messages;
        Screen s(office);
        // An unknown name starts a new format under that name.
        s.load("NEW ISSUE");
        s.setBox("txtTop", "2");
        // With a margin of 2, 14.5 is within the typing limit of 15, so the cell keeps it while it
        // is still being edited.
        s.typeInto(7, GridColumn::Top, "14.5");
        // Save ends the edit and checks margin plus top against 16: 2 + 14.5 = 16.5 is too much,
        // so the top is cut to 14, the limit message names 16, and the format is then saved.
        s.press("cmdSave");
        QCOMPARE(s.cell(7, GridColumn::Top), QStringLiteral("14"));
        QCOMPARE(messages.texts(),
                 QStringList({TopLimitText.arg("16"), QStringLiteral("Form's Field Postition is Saved")}));
        QCOMPARE(messages.shown.last().icon, Icon::Information);
        const auto stored = FormatStore(office.db()).load("NEW ISSUE");
        QVERIFY(stored);
        // A new format is saved with a row for every field, 96, typed or not.
        QCOMPARE(stored->rows.size(), 96);
        QCOMPARE(stored->row(s.cell(7, GridColumn::Code))->top, Length::inches(14.0));
        QCOMPARE(stored->header.topMargin, 2.0);
        // After the first save the screen edits the stored format, and its name joins the list,
        // here as the only entry.
        QCOMPARE(s.mode(), QStringLiteral("Edit"));
        QVERIFY(s.grid()->hasFocus());
        QCOMPARE(s.nameBox()->findText("NEW ISSUE"), 0);
    }

    // Each row leaves one header value unusable and gives the error expected and the widget that
    // should get focus: a blank name, a letter for the top margin, an empty left margin, a
    // thousands comma in the quantity, and currency letters in the amount.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank name") << ""
                                    << "txtTop"
                                    << "1"
                                    << "Please Enter Format Name"
                                    << "cmbFName";
        QTest::newRow("top margin") << "X"
                                    << "txtTop"
                                    << "a"
                                    << "Invalid Top Margin..."
                                    << "txtTop";
        QTest::newRow("left margin") << "X"
                                     << "txtLeft"
                                     << ""
                                     << "Invalid Left Margin..."
                                     << "txtLeft";
        QTest::newRow("quantity") << "X"
                                  << "txtQty"
                                  << "1,000"
                                  << "Invalid Quantity..."
                                  << "txtQty";
        QTest::newRow("amount") << "X"
                                << "txtAmt"
                                << "Rs"
                                << "Invalid Amount..."
                                << "txtAmt";
    }

    void saveRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Office office;
        RecordingMessages messages;
        Screen s(office);
        s.nameBox()->setEditText(name);
        s.setBox(box, value);
        // The 12 is still being edited when Save is pressed.
        s.typeInto(0, GridColumn::Left, "12");
        s.press("cmdSave");
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(messages.shown.last().icon, Icon::Error);
        // A refused save writes no format.
        QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_Format").toInt(), 0);
        // The focused widget may be an unnamed inner part, such as the combo box's line edit, so
        // its parent's name is used then.
        QCOMPARE(QApplication::focusWidget()->objectName().isEmpty()
                     ? QApplication::focusWidget()->parentWidget()->objectName()
                     : QApplication::focusWidget()->objectName(),
                 focus);
        // Without a name the cell is not even left; with one its rules apply.
        QCOMPARE(s.cell(0, GridColumn::Left), name.isEmpty() ? QStringLiteral("12") : QStringLiteral("11"));
    }

    void aSavedFormatReloadsWithEveryValue()
    {
        Office office;
        RecordingMessages messages;
        {
            Screen s(office);
            s.load("ROUND TRIP");
            s.setBox("txtTop", "0.75");
            s.setBox("txtLeft", "0.5");
            s.setBox("txtQty", "150");
            s.setBox("txtAmt", "15000");
            s.typeInto(0, GridColumn::Left, "1.25");
            s.typeInto(0, GridColumn::Top, "2.5");
            s.typeInto(0, GridColumn::Width, "3.75");
            s.typeInto(0, GridColumn::CanGrow, "t");
            s.typeInto(0, GridColumn::Spacing, "3");
            s.typeInto(0, GridColumn::Visible, "f");
            s.typeInto(95, GridColumn::Left, "10.5");
            // Row 95 gets every font attribute changed and a colour, to check that each one
            // survives saving.
            QFont font = s.grid()->fieldFont(95);
            font.setFamily("Courier New");
            font.setBold(true);
            font.setItalic(true);
            font.setPointSize(14);
            font.setUnderline(true);
            font.setStrikeOut(true);
            s.grid()->setFieldFont(95, font, QColor(10, 20, 30));
            s.press("cmdSave");
            QCOMPARE(messages.lastText(), QStringLiteral("Form's Field Postition is Saved"));
        }
        Screen s(office);
        s.load("ROUND TRIP");
        QCOMPARE(s.mode(), QStringLiteral("Edit"));
        // The first format saved in an emptied office gets serial 1.
        QCOMPARE(s.find("txtSrNo")->text(), QStringLiteral("1"));
        QCOMPARE(s.find("txtTop")->text(), QStringLiteral("0.75"));
        QCOMPARE(s.find("txtLeft")->text(), QStringLiteral("0.5"));
        QCOMPARE(s.find("txtQty")->text(), QStringLiteral("150"));
        QCOMPARE(s.find("txtAmt")->text(), QStringLiteral("15000"));
        QStringList first;
        for (int c = 1; c <= 6; ++c)
            first << s.cell(0, GridColumn(c));
        // Columns 1 to 6 of row 0, Left to Visible, as typed; t and f came back as True and False.
        QCOMPARE(first, QStringList({"1.25", "2.5", "3.75", "True", "3", "False"}));
        QCOMPARE(s.cell(95, GridColumn::Left), QStringLiteral("10.5"));
        const QFont font = s.grid()->fieldFont(95);
        QCOMPARE(font.family(), QStringLiteral("Courier New"));
        QVERIFY(font.bold());
        QVERIFY(font.italic());
        QCOMPARE(font.pointSizeF(), 14.0);
        QVERIFY(font.underline());
        QVERIFY(font.strikeOut());
        QCOMPARE(s.grid()->fieldColour(95), QColor(10, 20, 30));
        // The font change reached only row 95; row 1 keeps its plain font.
        QVERIFY(!s.grid()->fieldFont(1).bold());

        // Saving again replaces the stored format under its own number.
        s.typeInto(1, GridColumn::Width, "2");
        s.press("cmdSave");
        // A second save of a loaded format updates it; the count shows that no second format was
        // made.
        QCOMPARE(messages.lastText(), QStringLiteral("Form's Field Position Updated"));
        QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_Format").toInt(), 1);
        QCOMPARE(FormatStore(office.db()).load("ROUND TRIP")->row(s.cell(1, GridColumn::Code))->width,
                 Length::inches(2.0));
    }

    void loadingShowsStoredRowsAndResetsTheRest()
    {
        Office office;
        Format f = storedFormat("PARTIAL");
        // Removing the row at index 2 leaves a field the stored format has no row for.
        f.rows.removeAt(2);
        // An empty font family and an upper-cased code on row 0 test how loading matches codes and
        // fills fonts.
        f.rows[0].fontName.clear();
        f.rows[0].code = f.rows[0].code.toUpper();
        f.header.current = true;
        store(office, f);
        RecordingMessages messages;
        Screen s(office);
        // A typed value that loading will discard, so the screen asks first; the queued yes lets
        // it go.
        s.typeInto(2, GridColumn::Width, "9");
        const QString family = s.grid()->fieldFont(0).family();
        messages.answer(true); // the typed 9 may go
        // The name is looked up regardless of case; the box then shows the stored spelling.
        s.load("partial");
        QCOMPARE(s.mode(), QStringLiteral("Edit"));
        QVERIFY(s.widget.isCurrentFormat());
        QCOMPARE(s.nameBox()->currentText(), QStringLiteral("PARTIAL"));
        QCOMPARE(s.find("txtTop")->text(), QStringLiteral("0.5"));
        // After a load the focus goes to the top margin box.
        QVERIFY(s.find("txtTop")->hasFocus());
        // The code the format has no row for shows a new row.
        QCOMPARE(s.cell(2, GridColumn::Width), QStringLiteral("0"));
        QCOMPARE(s.cell(1, GridColumn::Left), QStringLiteral("0.25"));
        // Row 0 shows its stored False for Visible, so its code matched even upper-cased.
        QCOMPARE(s.cell(0, GridColumn::Visible), QStringLiteral("False"));
        // An empty stored family keeps the font the grid had before the load.
        QCOMPARE(s.grid()->fieldFont(0).family(), family);
        QCOMPARE(s.grid()->fieldFont(1).family(), QStringLiteral("Courier New"));

        // A name no format has clears the screen for that new format, once the
        // user agrees to lose what the loaded format shows.
        messages.answer(true);
        s.load("fresh");
        QCOMPARE(s.mode(), QStringLiteral("Add New"));
        QVERIFY(!s.widget.isCurrentFormat());
        QCOMPARE(s.nameBox()->currentText(), QStringLiteral("fresh"));
        QCOMPARE(s.find("txtTop")->text(), QStringLiteral("0"));
        // The new format gets the next serial after the one stored, 2.
        QCOMPARE(s.find("txtSrNo")->text(), QStringLiteral("2"));
        QCOMPARE(s.cell(1, GridColumn::Left), QStringLiteral("0"));
        // Clearing for the new format resets the values but keeps the fonts shown.
        QCOMPARE(s.grid()->fieldFont(1).family(), QStringLiteral("Courier New"));
        QVERIFY(s.find("txtTop")->hasFocus());
        QCOMPARE(messages.texts(), QStringList({"The Values Typed Will Be Lost. Show Format 'PARTIAL' ?",
                                                "Clear The Values Shown For The New Format 'fresh' ?"}));
    }

    // Rows of codes that the loaded format has none for must not keep the
    // values and font of the format shown before, or Save writes them into
    // this one.
    void rowsTheLoadedFormatLacksStartAsNewRows()
    {
        Office office;
        // Shifted by 1.0 so that row 0's left is 1 and can be told from a new row's 0.
        store(office, storedFormat("FULL", 1.0));
        Format partial = storedFormat("PARTIAL");
        // The code of row 0, which PARTIAL is then stored without.
        const QString lacking = partial.rows[0].code;
        partial.rows.removeFirst();
        store(office, partial);
        RecordingMessages messages;
        Screen s(office);
        s.load("FULL");
        QCOMPARE(s.cell(0, GridColumn::Left), QStringLiteral("1"));
        QCOMPARE(s.grid()->fieldFont(0).family(), QStringLiteral("Courier New"));
        s.load("PARTIAL");
        const QStringList newRow{"0", "0", "0", "False", "0", "True", "Text"};
        QStringList shown;
        for (int c = int(GridColumn::Left); c <= int(GridColumn::Font); ++c)
            shown << s.cell(0, GridColumn(c));
        QCOMPARE(shown, newRow);
        QVERIFY(s.grid()->fieldFont(0).family() != QStringLiteral("Courier New"));
        QVERIFY(!s.grid()->fieldFont(0).bold());
        // A new row has a black colour and a non-bold font other than Courier New.
        QCOMPARE(s.grid()->fieldColour(0), QColor(Qt::black));
        // PARTIAL was loaded, so Save updates it rather than creating a format.
        s.press("cmdSave");
        QCOMPARE(messages.texts(), QStringList{"Form's Field Position Updated"});
        const FieldRow saved = *FormatStore(office.db()).load("PARTIAL")->row(lacking);
        // The lacking field was saved as a new row, with zero left and top and visible, not with
        // FULL's values.
        QCOMPARE(saved.left, Length());
        QCOMPARE(saved.top, Length());
        QVERIFY(saved.visible);
    }

    void choosingANameWithTheMouseLoadsIt()
    {
        Office office;
        Format first = storedFormat("FIRST");
        store(office, first);
        Format second = storedFormat("SECOND");
        // A different top margin tells which format was loaded.
        second.header.topMargin = 1.25;
        store(office, second);
        RecordingMessages messages;
        Screen s(office);
        QComboBox *box = s.nameBox();
        box->setFocus();
        box->showPopup();
        QAbstractItemView *list = box->view();
        // The test polls until the popup list is visible before aiming at an item in it.
        QTRY_VERIFY(list->isVisible());
        // The list ignores a release that comes as quickly as the press that opened it.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect item = list->visualRect(list->model()->index(box->findText("SECOND"), 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        // The mode is polled, as the load after a click in the popup may come only once the event
        // loop has turned.
        QTRY_COMPARE(s.mode(), QStringLiteral("Edit"));
        QCOMPARE(box->currentText(), QStringLiteral("SECOND"));
        QCOMPARE(s.find("txtTop")->text(), QStringLiteral("1.25"));
        QVERIFY(s.find("txtTop")->hasFocus());
        // Nothing had been typed, so the load asks nothing.
        QVERIFY(messages.shown.isEmpty());
    }

    void headingsAndFieldNamesAreNotCut()
    {
        Office office;
        Screen s(office);
        PositionGrid *grid = s.grid();
        QFont bold = grid->horizontalHeader()->font();
        bold.setBold(true);
        // Headings are measured in a bold version of the header font, with 4 pixels to spare.
        const QFontMetrics headings(bold);
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString heading = grid->horizontalHeaderItem(c)->text().trimmed();
            QVERIFY2(grid->columnWidth(c) >= headings.horizontalAdvance(heading) + 4, qPrintable(heading));
        }
        // Field names are measured with the grid's own font, one row at a time.
        const int names = int(GridColumn::FieldName);
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString name = grid->item(r, names)->text();
            QVERIFY2(grid->columnWidth(names) >= grid->fontMetrics().horizontalAdvance(name) + 4, qPrintable(name));
        }
    }

    void leavingTheNameBoxUnchangedKeepsTheGrid()
    {
        Office office;
        store(office, storedFormat("KEEP"));
        RecordingMessages messages;
        Screen s(office);
        s.load("KEEP");
        s.typeInto(0, GridColumn::Left, "7");
        s.nameBox()->setFocus();
        // Clicking a grid cell takes focus from the name box; with the name unchanged nothing is
        // loaded and the typed 7 stays.
        QTest::mouseClick(s.grid()->viewport(), Qt::LeftButton, {},
                          s.grid()->visualRect(s.grid()->model()->index(3, 3)).center());
        QCOMPARE(s.cell(0, GridColumn::Left), QStringLiteral("7"));
        // A changed name is loaded as the box is left.
        messages.answer(true);
        s.nameBox()->setFocus();
        s.nameBox()->setEditText("OTHER");
        QTest::mouseClick(s.grid()->viewport(), Qt::LeftButton, {},
                          s.grid()->visualRect(s.grid()->model()->index(3, 3)).center());
        QCOMPARE(s.mode(), QStringLiteral("Add New"));
        QCOMPARE(s.cell(0, GridColumn::Left), QStringLiteral("0"));
    }

    // A name typed and a tool bar button pressed: leaving the name box must
    // not throw away what the grid shows without asking.
    void leavingTheNameBoxNeverDropsTypedValues_data()
    {
        QTest::addColumn<bool>("loadFirst");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<double>("savedLeft");
        QTest::addColumn<double>("savedNextLeft");
        QTest::addColumn<int>("choice"); // the answer to "Save changes to ...?"
        const QString saved = "Form's Field Postition is Saved";
        const QString updated = "Form's Field Position Updated";
        // Used in rows where no save question is expected.
        const int none = int(MessageService::Answer::Cancel);
        // A new format asks nothing: the typed 7 is saved under the typed name, with row 1 at its
        // new-row 0.
        QTest::newRow("new format, unknown name")
            << false << "NEWF" << false << QStringList{saved} << "NEWF" << 7.0 << 0.0 << none;
        // KEEP is loaded and the clear question is answered no, so the typed 7 and KEEP's row 1 at
        // 0.25 are saved under OTHER.
        QTest::newRow("loaded, unknown name, kept")
            << true << "OTHER" << false
            << QStringList{"Clear The Values Shown For The New Format 'OTHER' ?", saved} << "OTHER" << 7.0
            << 0.25 << none;
        // Answering yes clears the grid, so OTHER is saved with zeros.
        QTest::newRow("loaded, unknown name, cleared")
            << true << "OTHER" << true
            << QStringList{"Clear The Values Shown For The New Format 'OTHER' ?", saved} << "OTHER" << 0.0
            << 0.0 << none;
        // Cancel: the typed values stay on their own format, which the
        // button's Save then updates.
        QTest::newRow("typed, known name, cancelled")
            << true << "SECOND" << false << QStringList{"Save changes to KEEP?", updated} << "KEEP" << 7.0
            << 0.25 << int(MessageService::Answer::Cancel);
        // Yes: saved into their own format first, then the other is shown
        // (and saved unchanged by the button).
        QTest::newRow("typed, known name, saved first")
            << true << "SECOND" << false << QStringList{"Save changes to KEEP?", updated, updated} << "KEEP"
            << 7.0 << 0.25 << int(MessageService::Answer::Yes);
        // No: dropped; the other format is shown and saved as it was.
        QTest::newRow("typed, known name, dropped")
            << true << "SECOND" << false << QStringList{"Save changes to KEEP?", updated} << "SECOND" << 2.0
            << 2.25 << int(MessageService::Answer::No);
    }

    void leavingTheNameBoxNeverDropsTypedValues()
    {
        QFETCH(bool, loadFirst);
        QFETCH(QString, newName);
        QFETCH(bool, yes);
        QFETCH(QStringList, texts);
        QFETCH(QString, savedName);
        QFETCH(double, savedLeft);
        QFETCH(double, savedNextLeft);
        QFETCH(int, choice);
        Office office;
        store(office, storedFormat("KEEP"));
        store(office, storedFormat("SECOND", 2.0));
        RecordingMessages messages;
        Screen s(office);
        if (loadFirst)
            s.load("KEEP");
        // Typed into row 0 of KEEP when it was loaded, otherwise into the new format.
        s.typeInto(0, GridColumn::Left, "7");
        s.leaveCell();
        s.nameBox()->setFocus();
        s.nameBox()->setEditText(newName);
        // Both kinds of answer are queued; which one is used depends on the question the name
        // change raises.
        messages.answer(yes);
        messages.answerChoice(MessageService::Answer(choice));
        // A mouse click, unlike press, moves focus to the tool button, so the name box is left and
        // its change is handled before the button saves.
        QTest::mouseClick(s.find<QToolButton>("cmdSave"), Qt::LeftButton);
        QCOMPARE(messages.texts(), texts);
        const std::optional<Format> stored = FormatStore(office.db()).load(savedName);
        QVERIFY(stored);
        // Row 0 shows the typed or cleared value, and row 1 whether the rest of the grid kept the
        // earlier format's values; SECOND's rows are shifted by 2, giving 2.0 and 2.25.
        QCOMPARE(stored->row(s.cell(0, GridColumn::Code))->left, Length::inches(savedLeft));
        QCOMPARE(stored->row(s.cell(1, GridColumn::Code))->left, Length::inches(savedNextLeft));
        // Nothing else was written over.
        QCOMPARE(FormatStore(office.db()).load("SECOND")->row(s.cell(0, GridColumn::Code))->left,
                 Length::inches(2.0));
        // When the values went elsewhere, KEEP's row 0 keeps the 0 it was stored with.
        if (savedName != "KEEP")
            QCOMPARE(FormatStore(office.db()).load("KEEP")->row(s.cell(0, GridColumn::Code))->left, Length());
    }

    // Exit and closing the window ask before typed values go: Yes saves
    // them (and the screen stays when the save is refused), No drops them,
    // Cancel stays. Nothing typed, nothing is asked.
    void closingAsksAboutTypedValues_data()
    {
        QTest::addColumn<bool>("byExit");
        QTest::addColumn<QString>("name"); // as left in the name box
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<double>("storedLeft");
        using A = MessageService::Answer;
        for (const bool byExit : {true, false}) {
            const char *how = byExit ? "exit" : "close";
            // Yes saves the typed 7 into KEEP and the screen closes; No closes without saving;
            // Cancel keeps the screen open and KEEP unchanged.
            QTest::addRow("%s, Yes", how) << byExit << "KEEP" << int(A::Yes) << true << 7.0;
            QTest::addRow("%s, No", how) << byExit << "KEEP" << int(A::No) << true << 0.0;
            QTest::addRow("%s, Cancel", how) << byExit << "KEEP" << int(A::Cancel) << false << 0.0;
            // A blank name still asks about KEEP, but the save it leads to is refused, so the
            // screen stays and KEEP is not written.
            QTest::addRow("%s, Yes, name blanked", how) << byExit << "" << int(A::Yes) << false << 0.0;
        }
    }

    void closingAsksAboutTypedValues()
    {
        QFETCH(bool, byExit);
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(double, storedLeft);
        Office office;
        store(office, storedFormat("KEEP"));
        RecordingMessages messages;
        Screen s(office);
        // The Exit button or the window's own close; both are expected to behave alike.
        auto close = [&] {
            if (byExit)
                s.press("cmdExit");
            else
                s.widget.close();
        };
        // Loaded and untouched, the screen closes without asking.
        s.load("KEEP");
        close();
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(!s.widget.isVisible());
        // The same widget is shown again for the second round.
        s.widget.show();

        s.typeInto(0, GridColumn::Left, "7");
        s.leaveCell();
        // The name box text is changed without leaving the box, so no load or clear question comes
        // before the close.
        s.nameBox()->setEditText(name);
        messages.answerChoice(MessageService::Answer(answer));
        close();
        // A blanked name box still asks about the format shown; Save then
        // refuses the blank name and the screen stays.
        QCOMPARE(messages.shown.first().text, QStringLiteral("Save changes to KEEP?"));
        QCOMPARE(messages.shown.first().icon, Icon::Question);
        QCOMPARE(!s.widget.isVisible(), closed);
        QCOMPARE(FormatStore(office.db()).load("KEEP")->row(s.cell(0, GridColumn::Code))->left,
                 Length::inches(storedLeft));
    }

    void headerBoxesMoveTheFocus()
    {
        Office office;
        Screen s(office);
        QLineEdit *top = s.find("txtTop");
        top->setFocus();
        top->setText("x");
        // Return on a margin box that holds no number keeps the focus there.
        QTest::keyClick(top, Qt::Key_Return);
        QVERIFY(top->hasFocus());
        top->setText("1");
        QTest::keyClick(top, Qt::Key_Return);
        // Return on a valid value moves on to the next box.
        QVERIFY(s.find("txtLeft")->hasFocus());
        s.find("txtLeft")->setText("y");
        QTest::keyClick(s.find("txtLeft"), Qt::Key_Tab);
        // Tab off an invalid value is answered by focus coming back, which may arrive only after
        // the event loop turns, hence the polling.
        QTRY_VERIFY(s.find("txtLeft")->hasFocus());
        s.find("txtLeft")->setText("0.5");
        QTest::keyClick(s.find("txtLeft"), Qt::Key_Return);
        QVERIFY(s.find("txtQty")->hasFocus());
        s.grid()->setCurrentCell(40, int(GridColumn::Visible));
        // Return on the quantity enters the grid at row 0, Left, wherever the current cell was
        // before.
        QTest::keyClick(s.find("txtQty"), Qt::Key_Return);
        QVERIFY(s.grid()->hasFocus());
        QCOMPARE(s.grid()->currentRow(), 0);
        QCOMPARE(s.grid()->currentColumn(), int(GridColumn::Left));
        s.find("txtAmt")->setFocus();
        // Tab from the amount also lands in the grid's Left column.
        QTest::keyClick(s.find("txtAmt"), Qt::Key_Tab);
        QTRY_VERIFY(s.grid()->hasFocus());
        QCOMPARE(s.grid()->currentColumn(), int(GridColumn::Left));
    }

    void adjustMargin_data()
    {
        // The button, the two amounts typed in the adjust box, the top and left of row 10 before,
        // and the values expected after the button.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("fieldTop");
        QTest::addColumn<QString>("fieldLeft");
        QTest::addColumn<QString>("newTop");
        QTest::addColumn<QString>("newLeft");
        // 15.6 + 1 = 16.6 is capped at 16; left gains 0 and stays 2.
        QTest::newRow("increase caps top at 16") << "cmdIncrease"
                                                 << "1"
                                                 << "0"
                                                 << "15.6"
                                                 << "2"
                                                 << "16"
                                                 << "2";
        // 9.5 + 1 = 10.5 is capped at 10; the top becomes 1 + 0.5 = 1.5.
        QTest::newRow("increase caps left at 10") << "cmdIncrease"
                                                  << "0.5"
                                                  << "1"
                                                  << "1"
                                                  << "9.5"
                                                  << "1.5"
                                                  << "10";
        // A left amount of 0 leaves the 10.5 that is already past the cap untouched, while the top
        // still rises to 2 + 1 = 3.
        QTest::newRow("increase with left 0 leaves a left beyond 10") << "cmdIncrease"
                                                                      << "1"
                                                                      << "0"
                                                                      << "2"
                                                                      << "10.5"
                                                                      << "3"
                                                                      << "10.5";
        // A top amount of 0 likewise leaves 16.5 as it is; left becomes 2 + 1 = 3.
        QTest::newRow("increase with top 0 leaves a top beyond 16") << "cmdIncrease"
                                                                    << "0"
                                                                    << "1"
                                                                    << "16.5"
                                                                    << "2"
                                                                    << "16.5"
                                                                    << "3";
        // 1.5 − 2 would go below 0, so left keeps 1.5; the top loses 0 and stays 3.
        QTest::newRow("decrease keeps what would not stay above 0") << "cmdDecrease"
                                                                    << "0"
                                                                    << "2"
                                                                    << "3"
                                                                    << "1.5"
                                                                    << "3"
                                                                    << "1.5";
        // 3 − 1 = 2 and 1.5 − 0.5 = 1.
        QTest::newRow("decrease") << "cmdDecrease"
                                  << "1"
                                  << "0.5"
                                  << "3"
                                  << "1.5"
                                  << "2"
                                  << "1";
    }

    void adjustMargin()
    {
        QFETCH(QString, button);
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(QString, fieldTop);
        QFETCH(QString, fieldLeft);
        QFETCH(QString, newTop);
        QFETCH(QString, newLeft);
        Office office;
        RecordingMessages messages;
        Screen s(office);
        // Set straight into row 10, so no cell rules run on them.
        s.grid()->setText(10, GridColumn::Top, fieldTop);
        s.grid()->setText(10, GridColumn::Left, fieldLeft);
        s.press("cmdAdjust");
        QVERIFY(s.find<QFrame>("fraAdjust")->isVisible());
        // While the adjust box is open the grid and header are disabled, the tool bar is not.
        QVERIFY(!s.grid()->isEnabled());
        QVERIFY(!s.find<QFrame>("fraHeader")->isEnabled());
        QVERIFY(s.find<QToolBar>("Toolbar1")->isEnabled());
        s.setBox("txtAdjTop", top);
        s.setBox("txtAdjLeft", left);
        s.press(button);
        QCOMPARE(s.cell(10, GridColumn::Top), newTop);
        QCOMPARE(s.cell(10, GridColumn::Left), newLeft);
        // Row 11 starts at 0: an increase moves it by the top amount, so the adjustment reaches
        // rows beyond row 10, while a decrease leaves it at 0.
        QCOMPARE(s.cell(11, GridColumn::Top),
                 button == "cmdIncrease" ? FieldValues::number(top.toDouble()) : "0");
        QVERIFY(!s.find<QFrame>("fraAdjust")->isVisible());
        QVERIFY(s.grid()->isEnabled());
        // Focus goes to Save, and nothing is stored until it is pressed.
        QVERIFY(s.find<QToolButton>("cmdSave")->hasFocus());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_Format").toInt(), 0);
    }

    void adjustMarginRefusesWhatIsNoNumber()
    {
        Office office;
        RecordingMessages messages;
        Screen s(office);
        s.grid()->setText(0, GridColumn::Top, "3");
        s.press("cmdAdjust");
        s.setBox("txtAdjTop", "1");
        s.setBox("txtAdjLeft", "one");
        s.press("cmdIncrease");
        // One box with no number refuses the whole adjustment; focus goes to that box, and the box
        // stays open with the grid unchanged.
        QCOMPARE(messages.texts(), QStringList{"Invalid Margin"});
        QVERIFY(s.find("txtAdjLeft")->hasFocus());
        QVERIFY(s.find<QFrame>("fraAdjust")->isVisible());
        QCOMPARE(s.cell(0, GridColumn::Top), QStringLiteral("3"));
        // Escape closes the box without action.
        QTest::keyClick(s.find("txtAdjLeft"), Qt::Key_Escape);
        QVERIFY(!s.find<QFrame>("fraAdjust")->isVisible());
        QVERIFY(s.grid()->hasFocus());
        QCOMPARE(s.cell(0, GridColumn::Top), QStringLiteral("3"));
    }

    void saveAs_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");
        // A name of spaces only is ignored without a message.
        QTest::newRow("blank name does nothing") << "   "
                                                 << "" << false;
        // Taken names are compared without regard to case, so issue matches ISSUE.
        QTest::newRow("taken name in other capitals")
            << "issue"
            << "Format is Already Exist.\r\nEnter New Format Name." << false;
        // 51 characters, one over the limit of 50.
        QTest::newRow("name too long") << QString(51, u'N')
                                       << "Format Name Can Not Be Longer Than 50 Characters." << false;
        QTest::newRow("new name") << "COPY"
                                  << "" << true;
    }

    void saveAs()
    {
        QFETCH(QString, newName);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        Office office;
        Format f = storedFormat("ISSUE");
        // ISSUE is marked current, to see whether the mark passes to the copy.
        f.header.current = true;
        store(office, f);
        RecordingMessages messages;
        Screen s(office);
        s.load("ISSUE");
        // An unsaved width on row 0, whose stored width is 0; the copy gets it, the original does
        // not.
        s.typeInto(0, GridColumn::Width, "4.5");
        s.press("cmdSaveAs");
        auto *box = s.find<QFrame>("fraSaveAs");
        QVERIFY(box->isVisible());
        // While the Save As box is open the tool bar and grid are disabled.
        QVERIFY(!s.find<QToolBar>("Toolbar1")->isEnabled());
        QVERIFY(!s.grid()->isEnabled());
        s.find("txtSaveAs")->setText(newName);
        s.press("cmdSaveAsOK");
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(box->isVisible(), !stored);
        QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_Format").toInt(), stored ? 2 : 1);
        if (!stored) {
            // On a refused name the box stays open with focus in it, and nothing more is checked.
            QVERIFY(s.find("txtSaveAs")->hasFocus());
            return;
        }
        QCOMPARE(s.nameBox()->currentText(), QStringLiteral("COPY"));
        QVERIFY(s.nameBox()->findText("COPY") >= 0);
        // The copy is the second stored format, serial 2, and the screen now edits it.
        QCOMPARE(s.find("txtSrNo")->text(), QStringLiteral("2"));
        QCOMPARE(s.mode(), QStringLiteral("Edit"));
        QCOMPARE(s.find("txtSaveAs")->text(), QString());
        QVERIFY(s.grid()->isEnabled());
        const auto copy = FormatStore(office.db()).load("COPY");
        // A copy of the current format is not current; the original keeps the mark.
        QVERIFY(!copy->header.current);
        QVERIFY(FormatStore(office.db()).load("ISSUE")->header.current);
        // ISSUE's quantity of 50 is not carried to the copy.
        QCOMPARE(copy->header.quantity, 0.0);
        // DataDate1 is the code of row 0, as opensOnANewFormat shows.
        QCOMPARE(copy->row(u"DataDate1")->width, Length::inches(4.5));
        QCOMPARE(FormatStore(office.db()).load("ISSUE")->row(u"DataDate1")->width, Length());
    }

    void saveAsOnANewFormatIsRefused()
    {
        Office office;
        RecordingMessages messages;
        Screen s(office);
        s.press("cmdSaveAs");
        // A new format has nothing stored to copy, so Save As is refused before its box opens.
        QCOMPARE(messages.texts(), QStringList{"You Are Entering Already New Record!"});
        QVERIFY(!s.find<QFrame>("fraSaveAs")->isVisible());
    }

    // The header is checked as Save checks it before the Save As box opens:
    // a copy that could not be stored is not offered.
    void saveAsChecksTheHeaderFirst_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("name blanked") << "cmbFName"
                                      << "" << "Please Enter Format Name"
                                      << "cmbFName";
        QTest::newRow("top margin") << "txtTop"
                                    << "X" << "Invalid Top Margin..."
                                    << "txtTop";
        QTest::newRow("quantity") << "txtQty"
                                  << "1,000" << "Invalid Quantity..."
                                  << "txtQty";
    }

    void saveAsChecksTheHeaderFirst()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Office office;
        store(office, storedFormat("ISSUE"));
        RecordingMessages messages;
        Screen s(office);
        s.load("ISSUE");
        // The name box is a combo box, so its text is set through setEditText instead of setBox.
        if (box == QLatin1String("cmbFName"))
            s.nameBox()->setEditText(value);
        else
            s.setBox(box, value);
        s.press("cmdSaveAs");
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(!s.find<QFrame>("fraSaveAs")->isVisible());
        QVERIFY(s.find<QToolBar>("Toolbar1")->isEnabled());
        QCOMPARE(QApplication::focusWidget()->objectName().isEmpty()
                     ? QApplication::focusWidget()->parentWidget()->objectName()
                     : QApplication::focusWidget()->objectName(),
                 focus);
        // Only ISSUE is stored; no copy was made.
        QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_Format").toInt(), 1);
    }

    void deleting()
    {
        Office office;
        store(office, storedFormat("Default"));
        store(office, storedFormat("GONE"));
        RecordingMessages messages;
        Screen s(office);
        s.load("Default");
        s.press("cmdDelete");
        // A format named Default cannot be deleted, and no question is asked.
        QCOMPARE(messages.texts(), QStringList{"You Can't Delete Default Form Field Position."});

        messages.clear();
        s.load("GONE");
        // A no to the delete question leaves both formats stored.
        messages.answer(false);
        s.press("cmdDelete");
        QCOMPARE(messages.texts(), QStringList{"Are You Sure You Want To Delete 'GONE' ?"});
        QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_Format").toInt(), 2);

        messages.clear();
        messages.answer(true);
        s.press("cmdDelete");
        QCOMPARE(messages.texts(),
                 QStringList({"Are You Sure You Want To Delete 'GONE' ?", "Form's Field Position Deleted."}));
        QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_Format").toInt(), 1);
        // Only Default's 96 detail rows remain, so deleting GONE also removed its rows.
        QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_FormatDetail").toInt(), 96);
        // After deleting, the screen is on a new, unnamed format and the name list holds only
        // Default.
        QCOMPARE(s.mode(), QStringLiteral("Add New"));
        QCOMPARE(s.nameBox()->currentText(), QString());
        QCOMPARE(s.nameBox()->count(), 1);
        QCOMPARE(s.cell(5, GridColumn::Top), QStringLiteral("0"));

        // Nothing stored to delete while a new format is entered.
        messages.clear();
        s.load("NEVER SAVED");
        s.press("cmdDelete");
        QCOMPARE(messages.texts(), QStringList{"You Are Entering Already New Record!"});
    }

    void cancelClearsAllButTheFonts()
    {
        Office office;
        store(office, storedFormat("ISSUE"));
        Screen s(office);
        s.load("ISSUE");
        s.press("cmdCancel");
        QCOMPARE(s.mode(), QStringLiteral("Add New"));
        QCOMPARE(s.nameBox()->currentText(), QString());
        QVERIFY(s.nameBox()->hasFocus());
        // The next serial after the one stored format, 2.
        QCOMPARE(s.find("txtSrNo")->text(), QStringLiteral("2"));
        for (const char *box : {"txtTop", "txtLeft", "txtQty", "txtAmt"})
            QCOMPARE(s.find(box)->text(), QStringLiteral("0"));
        QCOMPARE(s.cell(3, GridColumn::Left), QStringLiteral("0"));
        // Row 0 was stored hidden; after Cancel it shows the new-row True.
        QCOMPARE(s.cell(0, GridColumn::Visible), QStringLiteral("True"));
        // The fonts loaded from ISSUE remain after Cancel.
        QCOMPARE(s.grid()->fieldFont(3).family(), QStringLiteral("Courier New"));
        QVERIFY(!s.widget.isEditing());
    }

    void fontBoxOnAPlainFont()
    {
        Office office;
        RecordingMessages messages;
        Screen s(office);
        QFont plain = s.grid()->fieldFont(2);
        plain.setBold(false);
        plain.setItalic(false);
        // 10.4 points has no exact entry in the size box.
        plain.setPointSizeF(10.4);
        s.grid()->setFieldFont(2, plain, QColor(Qt::blue));
        s.enter(2, GridColumn::Font);
        // Return on a Font cell opens the font box, as the font button does.
        QTest::keyClick(s.grid(), Qt::Key_Return);
        auto *box = s.find<FontBox>("fraFont");
        QVERIFY(box->isVisible());
        QVERIFY(!s.find<QToolBar>("Toolbar1")->isEnabled());
        QVERIFY(!s.grid()->isEnabled());
        QCOMPARE(s.find<QComboBox>("cmbStyle")->currentText(), QStringLiteral("Normal"));
        // The size box shows 10 for 10.4, yet OK without changes keeps the cell's 10.4.
        QCOMPARE(s.find<QComboBox>("cmbSize")->currentText(), QStringLiteral("10"));
        // The preview shows sample text in the cell's colour.
        QCOMPARE(s.find<QLabel>("lblPreview")->text(), QStringLiteral("A B C a b c 1 2 3"));
        QCOMPARE(s.find<QLabel>("lblPreview")->palette().color(QPalette::WindowText), QColor(Qt::blue));
        s.press("cmdFontOK");
        QVERIFY(!box->isVisible());
        QVERIFY(s.grid()->hasFocus());
        const QFont after = s.grid()->fieldFont(2);
        QVERIFY(!after.bold());
        QVERIFY(!after.italic());
        QCOMPARE(after.pointSizeF(), 10.4);
        QCOMPARE(s.grid()->fieldColour(2), QColor(Qt::blue));
    }

    void fontBoxChangesTheCell_data()
    {
        QTest::addColumn<QString>("close"); // cmdFontOK, cmdFontCancel or Escape
        QTest::addColumn<bool>("changed");
        QTest::newRow("ok") << "cmdFontOK" << true;
        QTest::newRow("cancel") << "cmdFontCancel" << false;
        QTest::newRow("escape") << "Escape" << false;
    }

    void fontBoxChangesTheCell()
    {
        QFETCH(QString, close);
        QFETCH(bool, changed);
        Office office;
        Screen s(office);
        const QFont before = s.grid()->fieldFont(6);
        s.enter(6, GridColumn::Font);
        s.grid()->fontButton()->click();
        QVERIFY(s.find<QFrame>("fraFont")->isVisible());
        s.find<QComboBox>("cmbStyle")->setCurrentText("BoldItalic");
        s.find<QComboBox>("cmbSize")->setCurrentText("16");
        s.find<QCheckBox>("chkUnderline")->setChecked(true);
        s.find<QCheckBox>("chkStrike")->setChecked(true);
        // The preview follows the box's settings before any button is pressed.
        const QFont preview = s.find<QLabel>("lblPreview")->font();
        QVERIFY(preview.bold() && preview.italic() && preview.underline() && preview.strikeOut());
        QCOMPARE(preview.pointSizeF(), 16.0);
        // Escape sent to the size box closes the font box as Cancel does.
        if (close == "Escape")
            QTest::keyClick(s.find<QComboBox>("cmbSize"), Qt::Key_Escape);
        else
            s.press(close);
        QVERIFY(!s.find<QFrame>("fraFont")->isVisible());
        QVERIFY(s.grid()->hasFocus());
        const QFont after = s.grid()->fieldFont(6);
        // OK gives the cell the previewed font; Cancel and Escape keep the font it had.
        QCOMPARE(after == preview, changed);
        QCOMPARE(after == before, !changed);
    }

    void menuOpensTheEditorMaximised()
    {
        Office office;
        ScreenRegistry screens;
        // The format screens are registered before the main window is built from the registry.
        FormatScreens::registerAll(screens);
        MainWindow main(office.session(), screens);
        main.show();
        QAction *item = main.actionFor("frmPosition");
        QVERIFY(item && item->isEnabled());
        item->trigger();
        QMdiSubWindow *sub = main.findScreen("frmPosition");
        QVERIFY(sub);
        // The grid editor opens maximised in the window's MDI area.
        QVERIFY(sub->isMaximized());
        QVERIFY(qobject_cast<PositionScreen *>(sub->widget()));
        QAction *select = main.actionFor("frmSelFrmt");
        QVERIFY(select && select->isEnabled());
        // Opening the format selection screen leaves the grid editor open beside it.
        select->trigger();
        QVERIFY(main.findScreen("frmSelFrmt"));
        QVERIFY(main.findScreen("frmPosition"));
    }
};

QTEST_MAIN(TestPositionScreen)
#include "tst_positionscreen.moc"
