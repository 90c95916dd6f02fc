/*
 * Drives the format designer screen with widget lookups, simulated mouse and key events and direct
 * calls, then checks both what it shows and what it writes to the database. Most tests follow the
 * same path. They build an Office, which empties the format tables and can store a format with one
 * row per catalog entry. Then they open a Screen that shows a DesignerScreen on the same database
 * and select a format by name. A RecordingMessages object made in each test records the messages
 * the screen shows and supplies preset answers to its questions. The scene works in twips, 1440 to
 * the inch, while stored rows hold inches rounded to hundredths, so many checks convert between
 * the two.
 */
#include "core/formats/FieldCatalog.h"
#include "core/formats/FieldValues.h"
#include "core/formats/FormatStore.h"
#include "ruler/Graduon.h"
#include "support/LengthText.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/designer/DesignerElement.h"
#include "ui/designer/DesignerScene.h"
#include "ui/designer/DesignerScreen.h"
#include "ui/designer/ElementLook.h"
#include "ui/designer/FormattingBox.h"
#include "ui/formats/PositionGrid.h"
#include "ui/formats/PositionScreen.h"
#include "ui/formats/SaveAsBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

namespace {

using Icon = MessageService::Icon;

// The codes the tests place by hand; every other element has a row with
// the catalog's order as its place.
const QString kName = QStringLiteral("ACME ISSUE");

// A TestOffice whose constructor empties the stored formats, so the only formats a test sees are
// the ones it adds itself.
struct Office : TestOffice
{
    Office()
    {
        // Detail rows are deleted before the header rows they belong to; after both deletes no
        // format and no field row is stored.
        exec("DELETE FROM tbl_FormatDetail");
        exec("DELETE FROM tbl_Format");
    }

    // A format of 96 rows; `adjust` changes the rows the test cares about.
    int addFormat(const QString &name, const std::function<void(FieldRow &)> &adjust = {}) const
    {
        Format f;
        f.header.name = name;
        f.header.topMargin = 0.5;
        f.header.leftMargin = 0.25;
        f.header.quantity = 100;
        f.header.amount = 12000;
        int i = 0;
        // Each catalog entry becomes one row placed by its index i: six columns 1.5 in apart, and
        // a new line every 0.5 in. For i = 7 the left is 1 × 1.5 + 0.25 = 1.75 in and the top is 1
        // × 0.5 + 0.5 = 1.0 in. The width is 1.25 in because 7 % 5 ≠ 0, the font size is 8 + 3 =
        // 11, and the row is not bold because 7 is odd.
        for (const FieldEntry &e : FieldCatalog::entries()) {
            FieldRow r;
            r.code = QString(e.code);
            r.left = Length::inches((i % 6) * 1.5 + 0.25);
            r.top = Length::inches((i / 6) * 0.5 + 0.5);
            // Every fifth entry, starting with the first, gets width 0, so each format made here
            // holds some zero-width rows.
            r.width = Length::inches(i % 5 == 0 ? 0.0 : 1.25);
            r.height = Length::inches(0.2);
            r.fontSize = 8 + i % 4;
            r.bold = i % 2 == 0;
            r.fontName = QStringLiteral("DejaVu Sans");
            // The adjustment runs after the defaults, so it can override any of them; the lambdas
            // below compare codes with ==, so their case must match the catalog's exactly.
            if (adjust)
                adjust(r);
            f.rows.append(r);
            ++i;
        }
        // create stores the header and all rows and returns the number the tests keep as srNo for
        // storedRow and fieldRows.
        return FormatStore(db()).create(f);
    }

    // Reads back the rows stored under srNo and returns the first whose code matches regardless of
    // case; qFatal ends the run when none does, so callers never check for a missing row.
    FieldRow storedRow(int srNo, const QString &code) const
    {
        for (const FieldRow &r : FormatStore(db()).fieldRows(srNo)) {
            if (r.code.compare(code, Qt::CaseInsensitive) == 0)
                return r;
        }
        qFatal("no stored row");
    }
};

// Wraps a DesignerScreen opened on the office's database at 1400 × 900 pixels; every test that
// uses it builds the Office first, because the screen reads the formats when it opens.
struct Screen
{
    DesignerScreen widget;

    explicit Screen(const TestOffice &office)
        : widget(office.db())
    {
        widget.resize(1400, 900);
        widget.show();
        // Making the screen the active window is what lets the simulated key clicks below reach
        // it; the run stops if it never becomes active.
        QApplication::setActiveWindow(&widget);
        if (!QTest::qWaitForWindowActive(&widget))
            qFatal("screen not active");
    }

    // Looks up a child widget by object name, typed as QLineEdit unless another type is given; a
    // missing widget, or one of another type, stops the run instead of returning null.
    template <typename T = QLineEdit> T *find(const QString &name)
    {
        T *w = widget.findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }

    // Does what a user does: types the name into the editable name box and presses Select. Tests
    // use it for stored names, which open in Edit state, and for new ones, which open in AddNew.
    void select(const QString &name)
    {
        find<QComboBox>("cmbFName")->setEditText(name);
        find<QPushButton>("cmdSelect")->click();
    }

    // Looks up an element by field code through the scene; placesAndSavesInches asks for "NAME11"
    // where the catalog writes Name11 and still expects a hit.
    DesignerElement *element(const QString &code) { return widget.scene()->element(code); }

    // The point of the viewport where `twips` of the sheet shows.
    QPoint onScreen(const QPointF &twips) { return widget.view()->mapFromScene(twips); }
};

} // namespace

// Each private slot is one Qt Test function, run in declaration order; a slot ending in _data
// supplies rows, and the slot of the same name runs once per row.
class TestDesignerScreen : public QObject
{
    Q_OBJECT

private slots:
    void opensWithElementsBeforeAnyFormat();
    void placesAndSavesInches_data();
    void placesAndSavesInches();
    void zeroWidthKeepsStoredWidth();
    void paperLimits_data();
    void paperLimits();
    void unknownNameMarksEveryElement();
    void fontForAllChangesNamesNotSizes();
    void dragAndResizeWithTheMouse();
    void savedFormatOpensUnchanged();
    void saveAsAndDelete();
    void rulersFollowScrollAndZoom();
    void fieldsStayOnThePaper_data();
    void fieldsStayOnThePaper();
    void saveRefusesAFieldOffThePaper();
    void headerFitsASmallScreen();
    void statusLineFollowsTheFormat();
    void bothEditorsKeepNamesAndHeights();
    void undoAndRedo();
    void unsavedChangesAreAskedAbout_data();
    void unsavedChangesAreAskedAbout();
    void severalFieldsMoveAndAlignTogether();
    void zoomAndFit();
    void dragAtTheViewEdgeScrolls();
    void namesAreCheckedWhenSaved();
};

void TestDesignerScreen::opensWithElementsBeforeAnyFormat()
{
    Office office;
    RecordingMessages shown;
    Screen s(office);
    QCOMPARE(s.widget.objectName(), QStringLiteral("frmDesigner"));
    QCOMPARE(s.widget.windowTitle(), QStringLiteral("Designer View"));
    // The scene holds one element per catalog entry except SrNo1, which has no element, so there
    // are 95 elements against the 96 rows a stored format holds.
    QCOMPARE(s.widget.scene()->elements().size(), 95);
    QVERIFY(!s.element("SrNo1"));
    QCOMPARE(s.widget.state(), DesignerScreen::State::NothingSelected);
    QVERIFY(!s.widget.scene()->sheet()->isVisible());
    // Six columns, no two elements on one place.
    QSet<qreal> lefts;
    QSet<QPair<qreal, qreal>> places;
    for (const DesignerElement *e : s.widget.scene()->elements()) {
        lefts.insert(e->geometry().left());
        places.insert({e->geometry().left(), e->geometry().top()});
        QCOMPARE(e->geometry().height(), DesignerElement::DefaultHeight);
    }
    QCOMPARE(lefts.size(), 6);
    QCOMPARE(places.size(), 95);
    // Save, Save As and Delete all stay disabled until a format is selected.
    for (const char *name : {"cmdSave", "cmdSaveAs", "cmdDelete"})
        QVERIFY(!s.widget.findChild<QWidget *>(name)->isEnabled());
    // A blank name only puts the focus back.
    s.select(QString());
    QCOMPARE(s.widget.state(), DesignerScreen::State::NothingSelected);
    QVERIFY(shown.shown.isEmpty());
}

void TestDesignerScreen::placesAndSavesInches_data()
{
    // Each row stores Name11 at storedLeft inches and expects it shown at storedLeft × 1440 twips.
    // The test then moves it to movedTwips and expects the stored left rounded to hundredths. For
    // example, 1815 / 1440 = 1.2604 rounds to 1.26. The quotients 180 / 1440 = 0.125 and 36 / 1440
    // = 0.025 are exact halves, and they go to the even hundredth, 0.12 and 0.02.
    QTest::addColumn<double>("storedLeft");
    QTest::addColumn<double>("shownTwips");
    QTest::addColumn<double>("movedTwips");
    QTest::addColumn<double>("savedLeft");
    QTest::newRow("1.25 in, dragged one twip") << 1.25 << 1800.0 << 1801.0 << 1.25;
    QTest::newRow("to the next hundredth") << 1.25 << 1800.0 << 1815.0 << 1.26;
    QTest::newRow("a half goes to even, down") << 0.5 << 720.0 << 180.0 << 0.12;
    QTest::newRow("a half goes to even, up") << 0.5 << 720.0 << 2.5 * 14.4 << 0.02;
    QTest::newRow("to the edge") << 3.0 << 4320.0 << 0.0 << 0.0;
}

void TestDesignerScreen::placesAndSavesInches()
{
    QFETCH(double, storedLeft);
    QFETCH(double, shownTwips);
    QFETCH(double, movedTwips);
    QFETCH(double, savedLeft);
    Office office;
    // Only Name11 is adjusted; its top of 2 in shows as 2 × 1440 = 2880 twips and must come back
    // from the save unchanged.
    const int srNo = office.addFormat(kName, [&](FieldRow &r) {
        if (r.code == "Name11")
            r.left = Length::inches(storedLeft), r.top = Length::inches(2.0);
    });
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    QCOMPARE(s.widget.state(), DesignerScreen::State::Edit);
    DesignerElement *e = s.element("NAME11");
    QVERIFY(e);
    QCOMPARE(e->geometry().left(), shownTwips);
    QCOMPARE(e->geometry().top(), 2880.0);
    // setLeftTop moves the element directly, without the mouse, so the stored value depends only
    // on how save rounds movedTwips.
    e->setLeftTop(movedTwips, 2880.0);
    s.widget.save();
    // lastText is the most recent recorded message; a successful save reports exactly this text.
    QCOMPARE(shown.lastText(), QStringLiteral("Format Saved."));
    const FieldRow saved = office.storedRow(srNo, "Name11");
    QCOMPARE(saved.left, Length::inches(savedLeft));
    QCOMPARE(saved.top, Length::inches(2.0));
}

void TestDesignerScreen::zeroWidthKeepsStoredWidth()
{
    Office office;
    const int srNo = office.addFormat(kName, [](FieldRow &r) {
        if (r.code == "Name11")
            r.width = Length::inches(0);
        if (r.code == "Name21")
            r.width = Length::inches(2);
    });
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    // Name11 is stored with width 0 and Name21 with 2 in. The first must be flagged zero-width and
    // drawn in the zero-width colour; the second must show 2 × 1440 = 2880 twips wide.
    DesignerElement *without = s.element("Name11");
    DesignerElement *with = s.element("Name21");
    QVERIFY(without->zeroWidth());
    QCOMPARE(without->backColour(), ElementLook::ZeroWidth);
    QVERIFY(!with->zeroWidth());
    QCOMPARE(with->geometry().width(), 2880.0);
    // Both elements are widened to 3000 twips. The zero-width row still saves an empty width,
    // while Name21 saves 3000 / 1440 = 2.0833 in, rounded to 2.08.
    without->setWidth(3000);
    with->setWidth(3000);
    s.widget.save();
    QCOMPARE(office.storedRow(srNo, "Name11").width, Length());
    QCOMPARE(office.storedRow(srNo, "Name21").width, Length::inches(2.08));
    // The height the designer shows is written too.
    QCOMPARE(office.storedRow(srNo, "Name21").height.value_or(Length()), Length::inches(0.2));
}

void TestDesignerScreen::paperLimits_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("refusal");
    // The element stands 0.2 in high and 1.25 in wide.
    QTest::newRow("top past the foot") << "16.9"
                                       << "1"
                                       << "0.2"
                                       << "1"
                                       << "You can not enter Top more than 16.8";
    QTest::newRow("top checked first") << "16.9"
                                       << "10.5"
                                       << "0.2"
                                       << "1"
                                       << "You can not enter Top more than 16.8";
    QTest::newRow("left past the edge") << "1"
                                        << "10.5"
                                        << "0.2"
                                        << "0.6"
                                        << "You can not enter Left more than 9.75";
    QTest::newRow("exactly at the foot") << "16.8"
                                         << "1"
                                         << "0.2"
                                         << "1" << QString();
    QTest::newRow("zero width") << "3"
                                << "10.9"
                                << "0.3"
                                << "0" << QString();
}

void TestDesignerScreen::paperLimits()
{
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(QString, refusal);
    Office office;
    const int srNo = office.addFormat(kName, [](FieldRow &r) {
        if (r.code == "Name11")
            r.left = Length::inches(1), r.top = Length::inches(1), r.width = Length::inches(1.25),
            r.height = Length::inches(0.2);
    });
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    DesignerElement *e = s.element("Name11");
    const QRectF before = e->geometry();
    // While the formatting box is open the view is disabled, so nothing on the sheet can be
    // dragged behind it.
    s.widget.openFormatting(e);
    QVERIFY(s.widget.formattingBox()->isVisible());
    QVERIFY(!s.widget.view()->isEnabled());
    s.find("txtFTop")->setText(top);
    s.find("txtFLeft")->setText(left);
    s.find("txtFHeight")->setText(height);
    s.find("txtFWidth")->setText(width);
    s.find<QPushButton>("cmdFormatOK")->click();
    // A refused entry keeps the element's geometry, leaves the box open and puts the focus in the
    // Top box, even when the Left value was at fault.
    if (!refusal.isEmpty()) {
        QCOMPARE(shown.lastText(), refusal);
        QCOMPARE(e->geometry(), before);
        QVERIFY(s.widget.formattingBox()->isVisible());
        QCOMPARE(QApplication::focusWidget(), s.find("txtFTop"));
        // Escape closes the box without change.
        QTest::keyClick(s.find("txtFTop"), Qt::Key_Escape);
        QVERIFY(!s.widget.formattingBox()->isVisible());
        QCOMPARE(e->geometry(), before);
        return;
    }
    // An accepted entry records no message, closes the box, enables the view again and applies the
    // typed inches at 1440 twips each; for example, a top of 16.8 becomes 24192 twips.
    QVERIFY(shown.shown.isEmpty());
    QVERIFY(!s.widget.formattingBox()->isVisible());
    QVERIFY(s.widget.view()->isEnabled());
    QCOMPARE(e->geometry().top(), top.toDouble() * 1440);
    QCOMPARE(e->geometry().left(), left.toDouble() * 1440);
    QCOMPARE(e->zeroWidth(), width.toDouble() == 0);
    // The saved row carries the typed values back as inches, height included, and a typed width of
    // 0 is stored as an empty width.
    s.widget.save();
    const FieldRow saved = office.storedRow(srNo, "Name11");
    QCOMPARE(saved.top, Length::inches(top.toDouble()));
    QCOMPARE(saved.left, Length::inches(left.toDouble()));
    QCOMPARE(saved.width, Length::inches(width.toDouble()));
    QCOMPARE(saved.height.value_or(Length()), Length::inches(height.toDouble()));
}

void TestDesignerScreen::unknownNameMarksEveryElement()
{
    Office office;
    office.addFormat(kName);
    RecordingMessages shown;
    Screen s(office);
    // Places from a stored format stay when a new name is chosen.
    s.select(kName);
    // Records each element's geometry while the stored format is shown. An element at the origin
    // is recorded as a null rectangle, so the comparison below skips it.
    QHash<QString, QRectF> before;
    for (const DesignerElement *e : s.widget.scene()->elements())
        before.insert(e->code(), e->geometry().topLeft() == QPointF() ? QRectF() : e->geometry());
    // Change returns the screen to NothingSelected, hides the sheet and leaves tbl_TempFormat with
    // no rows.
    s.find<QPushButton>("cmdChange")->click();
    QCOMPARE(s.widget.state(), DesignerScreen::State::NothingSelected);
    QVERIFY(!s.widget.scene()->sheet()->isVisible());
    QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_TempFormat").toInt(), 0);

    // A name with no stored format opens in AddNew state with the name box locked. Every element
    // is reset to zero width, 8-point non-bold type and the default height, and one temporary row
    // is written per element (95).
    s.select(QStringLiteral("NEW ISSUE"));
    QCOMPARE(s.widget.state(), DesignerScreen::State::AddNew);
    QVERIFY(s.widget.scene()->sheet()->isVisible());
    QCOMPARE(s.find<QComboBox>("cmbFName")->currentText(), QStringLiteral("NEW ISSUE"));
    QVERIFY(!s.find<QComboBox>("cmbFName")->isEnabled());
    for (const DesignerElement *e : s.widget.scene()->elements()) {
        QVERIFY2(e->zeroWidth(), qPrintable(e->code()));
        QCOMPARE(e->backColour(), ElementLook::ZeroWidth);
        QCOMPARE(e->font().pointSizeF(), 8.0);
        QVERIFY(!e->font().bold());
        QCOMPARE(e->geometry().height(), DesignerElement::DefaultHeight);
        if (!before.value(e->code()).isNull())
            QCOMPARE(e->geometry().topLeft(), before.value(e->code()).topLeft());
    }
    QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_TempFormat").toInt(), 95);
    // Save stores it as a new format, widths 0, places from the sheet.
    s.widget.save();
    QCOMPARE(shown.lastText(), QStringLiteral("Format Saved."));
    QCOMPARE(s.widget.state(), DesignerScreen::State::Edit);
    // The new format is found by name, holds one row per element, and its serial number is the one
    // the screen now reports.
    const auto stored = FormatStore(office.db()).load(QStringLiteral("NEW ISSUE"));
    QVERIFY(stored);
    QCOMPARE(stored->rows.size(), 95);
    QCOMPARE(stored->header.srNo, s.widget.serialNumber());
    for (const FieldRow &r : stored->rows) {
        QCOMPARE(r.width, Length());
        QCOMPARE(r.fontSize, 8.0);
        // Each stored left is the element's left in twips passed through
        // FieldValues::storedInches, and every width comes back empty.
        QCOMPARE(r.left, Length::inches(FieldValues::storedInches(s.element(r.code)->geometry().left())));
    }
}

void TestDesignerScreen::fontForAllChangesNamesNotSizes()
{
    Office office;
    const int srNo = office.addFormat(kName);
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    QHash<QString, double> sizes;
    for (const DesignerElement *e : s.widget.scene()->elements())
        sizes.insert(e->code(), e->font().pointSizeF());
    // addFormat gives sizes 8 to 11, so the recorded sizes must include more than one value for
    // the size check below to tell a change apart.
    QVERIFY(QSet<double>(sizes.cbegin(), sizes.cend()).size() > 1);
    s.widget.openFormatting(s.element("Name11"));
    auto *fonts = s.find<QComboBox>("cmbFontName");
    QVERIFY(fonts->count() > 0);
    // Picks index 1 when the box already shows the first item and has a second, and index 0
    // otherwise, so a family other than the current one is chosen whenever the list allows.
    const int other = fonts->currentText() == fonts->itemText(0) && fonts->count() > 1 ? 1 : 0;
    fonts->setCurrentIndex(other);
    const QString family = fonts->currentText();
    // Font for All sets every element's family to the chosen one and reports FontForAllText, while
    // each element keeps the point size recorded above.
    s.find<QPushButton>("cmdFontAll")->click();
    QCOMPARE(shown.lastText(), DesignerScreen::FontForAllText);
    for (const DesignerElement *e : s.widget.scene()->elements()) {
        QCOMPARE(e->font().family(), family);
        QCOMPARE(e->font().pointSizeF(), sizes.value(e->code()));
    }
    // Cancel only closes the box; the family set by Font for All stays and reaches the save.
    s.find<QPushButton>("cmdFormatCancel")->click();
    s.widget.save();
    for (const FieldRow &r : FormatStore(office.db()).fieldRows(srNo)) {
        QCOMPARE(r.fontName, family);
        // SrNo1 has a stored row but no element, so only the rows that have an element get their
        // size compared.
        if (s.element(r.code))
            QCOMPARE(r.fontSize, sizes.value(s.element(r.code)->code()));
    }
}

// Real mouse events on the view: a drag moves the element by what the mouse
// moved, a press on its right edge band sizes it, and both are stored.
void TestDesignerScreen::dragAndResizeWithTheMouse()
{
    Office office;
    const int srNo = office.addFormat(kName, [](FieldRow &r) {
        if (r.code == "Name11")
            r.left = Length::inches(1), r.top = Length::inches(1), r.width = Length::inches(2),
            r.height = Length::inches(0.25);
    });
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    DesignerElement *e = s.element("Name11");
    QWidget *viewport = s.widget.view()->viewport();
    // m11 is the view's horizontal scale in pixels per twip, so its inverse turns a pixel offset
    // into twips. Name11 spans 1440 to 4320 across and 1440 to 1800 down, so its middle is (2880,
    // 1620).
    const double twipsPerPixel = 1 / s.widget.view()->transform().m11();

    // Move: press in the middle, move by 20 and 10 pixels, release.
    const QPoint middle = s.onScreen(QPointF(1440 + 1440, 1440 + 180));
    // Hovering in the middle shows the arrow cursor rather than the sizing one, so the press that
    // follows starts a move.
    QTest::mouseMove(viewport, middle);
    QCOMPARE(e->cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(viewport, Qt::LeftButton, {}, middle);
    // The drag is made of two moves. The element must end exactly 20 and 10 pixels further, each
    // converted to twips.
    QTest::mouseMove(viewport, middle + QPoint(10, 5));
    QTest::mouseMove(viewport, middle + QPoint(20, 10));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, middle + QPoint(20, 10));
    const double left = 1440 + 20 * twipsPerPixel;
    const double top = 1440 + 10 * twipsPerPixel;
    QCOMPARE(e->geometry().left(), left);
    QCOMPARE(e->geometry().top(), top);
    QCOMPARE(s.widget.scene()->focusedElement(), e);
    // Pressed, it came above every neighbour it might be dragged over.
    for (const DesignerElement *other : s.widget.scene()->elements())
        QVERIFY(other == e || other->zValue() < e->zValue());
    // The rulers' markers hold the new left and top as floats, so the expected values pass through
    // float before the comparison.
    QCOMPARE(s.widget.horizontalRuler()->markerPosition(), double(float(left)));
    QCOMPARE(s.widget.verticalRuler()->markerPosition(), double(float(top)));
    // The status line shows the new left in hundredths of an inch, formatted from the same
    // storedInches conversion that save uses.
    QVERIFY(s.widget.findChild<QLabel *>("lblStatus")
                ->text()
                .contains(QString::number(FieldValues::storedInches(left), 'f', 2)));

    // Size: hover on the right edge band, press, drag 30 pixels right.
    const QPoint edge = s.onScreen(QPointF(left + 2880 - 20, top + 180));
    QTest::mouseMove(viewport, edge);
    QCOMPARE(e->cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(viewport, Qt::LeftButton, {}, edge);
    QTest::mouseMove(viewport, edge + QPoint(15, 7));
    QTest::mouseMove(viewport, edge + QPoint(30, 7));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge + QPoint(30, 7));
    // The new width must be within one twip of 2880 plus 30 pixels. After the resize the left
    // equals the drag's left rounded to a whole twip, and the 0.25 in height stays 360.
    const double width = e->geometry().width();
    QVERIFY(std::abs(width - (2880 + 30 * twipsPerPixel)) <= 1);
    QCOMPARE(e->geometry().left(), std::round(left));
    QCOMPARE(e->geometry().height(), 360.0);

    // The arrow keys nudge by a hundredth of an inch, with Shift a tenth.
    QTest::keyClick(viewport, Qt::Key_Right);
    QTest::keyClick(viewport, Qt::Key_Down, Qt::ShiftModifier);
    // A hundredth of an inch is 14.4 twips and a tenth is 144, so one Right press and one
    // Shift+Down press add those to the rounded left and top.
    const double nudgedLeft = std::round(left) + 14.4;
    const double nudgedTop = std::round(top) + 144;
    QCOMPARE(e->geometry().left(), nudgedLeft);
    QCOMPARE(e->geometry().top(), nudgedTop);

    // A release on the bare sheet moves the red marker there.
    const QPoint bare = s.onScreen(QPointF(9000, 9000));
    // The marker must land within two pixels, measured as a Manhattan distance, of the clicked
    // sheet point.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, bare);
    QVERIFY((s.widget.scene()->marker()->scenePos() - QPointF(9000, 9000)).manhattanLength() <=
            2 * twipsPerPixel);

    // Each stored value is the element's final twips passed through storedInches; the height,
    // which no gesture here changed, stays 0.25 in.
    s.widget.save();
    const FieldRow saved = office.storedRow(srNo, "Name11");
    QCOMPARE(saved.left, Length::inches(FieldValues::storedInches(nudgedLeft)));
    QCOMPARE(saved.top, Length::inches(FieldValues::storedInches(nudgedTop)));
    QCOMPARE(saved.width, Length::inches(FieldValues::storedInches(width)));
    QCOMPARE(saved.height.value_or(Length()), Length::inches(0.25));
}

// A format opened and saved untouched keeps every value the grid editor and
// the print run read.
void TestDesignerScreen::savedFormatOpensUnchanged()
{
    // A TestOffice built with Formats::AsInit is not the emptying Office above, so DEFAULT must
    // already exist before the screen opens.
    TestOffice office(TestOffice::Formats::AsInit);
    RecordingMessages shown;
    FormatStore store(office.db());
    const auto before = store.load(QStringLiteral("DEFAULT"));
    QVERIFY(before);
    Screen s(office);
    // The lowercase name still opens the stored DEFAULT, so selecting by name ignores case.
    s.select(QStringLiteral("default"));
    QCOMPARE(s.widget.state(), DesignerScreen::State::Edit);
    s.widget.save();
    QCOMPARE(shown.lastText(), QStringLiteral("Format Saved."));
    const auto after = store.load(QStringLiteral("DEFAULT"));
    QVERIFY(after);
    QCOMPARE(after->header, before->header);
    QCOMPARE(after->rows.size(), before->rows.size());
    // Each row is copied so its height can be replaced with the stored one before the whole row is
    // compared.
    for (FieldRow row : after->rows) {
        const FieldRow *old = before->row(row.code);
        QVERIFY(old);
        row.height = old->height; // the designer writes the height it shows
        QCOMPARE(row, *old);
    }
}

void TestDesignerScreen::saveAsAndDelete()
{
    Office office;
    const int srNo = office.addFormat(kName);
    RecordingMessages shown;
    Screen s(office);
    // While the format is new and unsaved, both Save As and Delete are refused with NewRecordText.
    s.select(QStringLiteral("SOMETHING NEW"));
    s.widget.saveAs();
    QCOMPARE(shown.lastText(), DesignerScreen::NewRecordText);
    s.widget.deleteFormat();
    QCOMPARE(shown.lastText(), DesignerScreen::NewRecordText);
    s.find<QPushButton>("cmdChange")->click();

    s.select(kName);
    // Name11 is moved to 2 in by 2 in before Save As, so the copy and the original can be told
    // apart afterwards.
    s.element("Name11")->setLeftTop(2880, 2880);
    s.widget.saveAs();
    QVERIFY(s.widget.saveAsBox()->isVisible());
    QVERIFY(!s.widget.view()->isEnabled());
    // The lowercased name of an existing format is refused, so Save As compares names regardless
    // of case.
    s.widget.saveAsBox()->name()->setText(kName.toLower());
    s.widget.saveAsOk();
    QCOMPARE(shown.lastText(), QStringLiteral("Format is Already Exist.\r\nEnter New Format Name."));
    s.widget.saveAsBox()->name()->setText(QStringLiteral("COPY"));
    s.widget.saveAsOk();
    QCOMPARE(shown.lastText(), QStringLiteral("Format Saved."));
    QVERIFY(!s.widget.saveAsBox()->isVisible());
    // The copy becomes the screen's format and takes the moved left of 2 in. It holds 96 rows, one
    // more than there are elements, while the original keeps the 7.75 in that addFormat gave
    // Name11.
    const auto copy = FormatStore(office.db()).findByName(QStringLiteral("COPY"));
    QVERIFY(copy);
    QCOMPARE(s.widget.serialNumber(), copy->srNo);
    QCOMPARE(office.storedRow(copy->srNo, "Name11").left, Length::inches(2.0));
    QCOMPARE(FormatStore(office.db()).fieldRows(copy->srNo).size(), 96);
    // The original is as it was.
    QCOMPARE(office.storedRow(srNo, "Name11").left, Length::inches(7.75));

    // answer(true) presets the reply to Delete's confirmation. The deleted format can no longer be
    // found, and the screen returns to NothingSelected.
    shown.answer(true);
    s.widget.deleteFormat();
    QCOMPARE(shown.lastText(), QStringLiteral("Form's Field Position Deleted."));
    QVERIFY(!FormatStore(office.db()).findByName(QStringLiteral("COPY")));
    QCOMPARE(s.widget.state(), DesignerScreen::State::NothingSelected);
}

void TestDesignerScreen::rulersFollowScrollAndZoom()
{
    Office office;
    office.addFormat(kName);
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    auto *h = s.find<QScrollBar>("HScroll1");
    auto *v = s.find<QScrollBar>("VScroll1");
    QCOMPARE(h->maximum(), 10000);
    QCOMPARE(v->maximum(), 20000);
    QCOMPARE(h->singleStep(), 200);
    QCOMPARE(h->pageStep(), 10000);
    QCOMPARE(v->pageStep(), 22000);
    QCOMPARE(s.widget.horizontalRuler()->rulerMode(), 1);
    QCOMPARE(s.widget.verticalRuler()->orientation(), 1);
    QCOMPARE(s.widget.verticalRuler()->borderStyle(), 4);
    QVERIFY(s.widget.verticalRuler()->height() > s.widget.verticalRuler()->width());

    // Scrolling sets which sheet point sits at the viewport's corner; 2 / k is two pixels in
    // twips, the tolerance allowed for that mapping.
    h->setValue(3000);
    v->setValue(5000);
    // The sheet's point under the viewport's corner is the scroll position,
    // and the rulers are moved by as much.
    const double k = s.widget.view()->transform().m11();
    const QPointF corner = s.widget.view()->mapToScene(QPoint(0, 0));
    QVERIFY((corner - QPointF(3000, 5000)).manhattanLength() <= 2 / k);
    // At this scroll the sheet's origin lies above and to the left of the viewport, and each ruler
    // is shifted so its scale, inside its frame, starts at that same pixel.
    const QPoint sheetOrigin = s.widget.view()->mapFromScene(QPointF(0, 0));
    QVERIFY(sheetOrigin.x() < 0 && sheetOrigin.y() < 0);
    QCOMPARE(s.widget.horizontalRuler()->x() + s.widget.horizontalRuler()->frameWidth(), sheetOrigin.x());
    QCOMPARE(s.widget.verticalRuler()->y() + s.widget.verticalRuler()->frameWidth(), sheetOrigin.y());

    // Zoomed in, the rulers measure the same twips on more pixels.
    QTest::keyClick(s.widget.view()->viewport(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(s.widget.zoom(), 1.25);
    for (Graduon *ruler : {s.widget.horizontalRuler(), s.widget.verticalRuler()})
        QVERIFY(std::abs(ruler->lengthTwips() - (ruler->isVertical() ? 24480 : 15840)) <
                ruler->twipsPerPixel());
    const double k2 = s.widget.view()->transform().m11();
    QCOMPARE(k2, k * 1.25);
    // The zoom keeps the scroll position: the corner still shows (3000, 5000), within two of the
    // new, smaller pixels.
    QVERIFY((s.widget.view()->mapToScene(QPoint(0, 0)) - QPointF(3000, 5000)).manhattanLength() <= 2 / k2);
    // The ruler's scale starts, inside its edge, where the sheet does.
    const Graduon *ruler = s.widget.horizontalRuler();
    QCOMPARE(ruler->x() + ruler->frameWidth(), s.widget.view()->mapFromScene(QPointF(0, 0)).x());
    // Ctrl+0 returns the zoom to 100%.
    QTest::keyClick(s.widget.view()->viewport(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(s.widget.zoom(), 1.0);
}

// Real mouse drags far past each edge of the paper: the box stops at the
// edge, keeps its size (a move) or its other edges (a resize), and is stored
// on the paper. Arrow keys stop there too.
void TestDesignerScreen::fieldsStayOnThePaper_data()
{
    QTest::addColumn<QString>("gesture"); // "move", "size" or "nudge"
    QTest::addColumn<QPointF>("from");    // sheet twips: where the element's top left stands
    QTest::addColumn<QPoint>("by");       // pixels, or key presses for a nudge
    QTest::addColumn<QRectF>("expected"); // twips; the element is 2880 x 360
    // Worked rows: a right move of 400 pixels from w − 3600 stops at w − 2880, one element width
    // from the edge. A resize from the same place keeps the left and grows the width to 3600.
    // Three Shift+Up presses of 144 twips from a top of 100 stop at 0. Five Shift+Right presses
    // from w − 2900 stop at w − 2880.
    const double w = DesignerScene::SheetWidth;
    const double h = DesignerScene::SheetHeight;
    QTest::newRow("moved right") << "move" << QPointF(w - 3600, 1440) << QPoint(400, 0)
                                 << QRectF(w - 2880, 1440, 2880, 360);
    QTest::newRow("moved left") << "move" << QPointF(720, 1440) << QPoint(-300, 0) << QRectF(0, 1440, 2880, 360);
    QTest::newRow("moved up") << "move" << QPointF(1440, 720) << QPoint(0, -300) << QRectF(1440, 0, 2880, 360);
    QTest::newRow("moved down") << "move" << QPointF(1440, h - 1440) << QPoint(0, 400)
                                << QRectF(1440, h - 360, 2880, 360);
    QTest::newRow("moved up and left") << "move" << QPointF(720, 720) << QPoint(-300, -300)
                                       << QRectF(0, 0, 2880, 360);
    QTest::newRow("right edge sized past the paper")
        << "size" << QPointF(w - 3600, 1440) << QPoint(400, 0) << QRectF(w - 3600, 1440, 3600, 360);
    QTest::newRow("nudged up past the top") << "nudge" << QPointF(1440, 100) << QPoint(0, -3)
                                            << QRectF(1440, 0, 2880, 360);
    QTest::newRow("nudged right past the edge") << "nudge" << QPointF(w - 2900, 1440) << QPoint(5, 0)
                                                << QRectF(w - 2880, 1440, 2880, 360);
}

void TestDesignerScreen::fieldsStayOnThePaper()
{
    QFETCH(QString, gesture);
    QFETCH(QPointF, from);
    QFETCH(QPoint, by);
    QFETCH(QRectF, expected);
    Office office;
    const int srNo = office.addFormat(kName, [&](FieldRow &r) {
        if (r.code == "Name11")
            r.left = Length::twips(from.x()), r.top = Length::twips(from.y()), r.width = Length::inches(2),
            r.height = Length::inches(0.25);
    });
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    DesignerElement *e = s.element("Name11");
    QVERIFY((e->geometry().topLeft() - from).manhattanLength() < 0.01);
    QCOMPARE(e->geometry().size(), QSizeF(2880, 360));
    // A high z-value puts Name11 above any neighbour, so the press lands on it rather than on an
    // overlapping element.
    e->setZValue(1000);
    // The element in sight, whatever edge it stands by.
    s.find<QScrollBar>("HScroll1")->setValue(int(from.x()) - 2000);
    s.find<QScrollBar>("VScroll1")->setValue(int(from.y()) - 2000);
    QWidget *viewport = s.widget.view()->viewport();

    if (gesture == "nudge") {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, s.onScreen(e->geometry().center()));
        // The key follows the sign of whichever component of by is non-zero, and the press count
        // is that component's absolute value; every press carries Shift, a tenth of an inch.
        const Qt::Key key = by.x() > 0 ? Qt::Key_Right : by.x() < 0 ? Qt::Key_Left : by.y() < 0 ? Qt::Key_Up : Qt::Key_Down;
        for (int i = 0; i < std::abs(by.x() + by.y()); ++i)
            QTest::keyClick(viewport, key, Qt::ShiftModifier);
    } else {
        // A resize grips 20 twips inside the right edge and a move grips the centre; the cursor
        // check confirms which gesture the press will start.
        const QPointF grip = gesture == "size" ? QPointF(e->geometry().right() - 20, e->geometry().center().y())
                                               : e->geometry().center();
        const QPoint at = s.onScreen(grip);
        QTest::mouseMove(viewport, at);
        QCOMPARE(e->cursor().shape(), gesture == "size" ? Qt::SizeHorCursor : Qt::ArrowCursor);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        // The drag goes in four equal steps, each a quarter of by, so the element passes through
        // intermediate positions before the release.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(viewport, at + by * step / 4);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at + by);
    }
    // Within a pixel's rounding of the edge, never past it.
    const QRectF g = e->geometry();
    const double pixel = 1 / s.widget.view()->transform().m11();
    QVERIFY2(QRectF(0, 0, DesignerScene::SheetWidth, DesignerScene::SheetHeight).contains(g),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height())));
    QVERIFY(std::abs(g.left() - expected.left()) <= pixel);
    QVERIFY(std::abs(g.top() - expected.top()) <= pixel);
    QVERIFY(std::abs(g.right() - expected.right()) <= pixel);
    QVERIFY(std::abs(g.bottom() - expected.bottom()) <= pixel);

    // After the save the stored row must also lie on the 11 by 17 inch paper, its height counted
    // as zero when the row has none.
    s.widget.save();
    QCOMPARE(shown.lastText(), QStringLiteral("Format Saved."));
    const FieldRow saved = office.storedRow(srNo, "Name11");
    QVERIFY(saved.left >= Length() && saved.left + saved.width <= Length::inches(11.0));
    QVERIFY(saved.top >= Length() && saved.top + saved.height.value_or(Length()) <= Length::inches(17.0));
}

// A format stored with a field off the paper (as older versions let it be
// dragged) is refused at Save, naming the field, which is brought into
// sight; once moved back it saves.
void TestDesignerScreen::saveRefusesAFieldOffThePaper()
{
    Office office;
    // Name11 is stored 12.33 in from the left, already past the 11 in edge, and 1 in wide.
    const int srNo = office.addFormat(kName, [](FieldRow &r) {
        if (r.code == "Name11")
            r.left = Length::inches(12.33), r.top = Length::inches(16.5), r.width = Length::inches(1);
    });
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    s.widget.save();
    QCOMPARE(shown.lastText(), QStringLiteral("'Name of First Applicant 1' Is Off The Paper.\r\n"
                                              "Left + Width Must Not Exceed 11 Inches."));
    // The refusal carries the error icon and stores nothing. It also gives the field the focus and
    // scrolls until the field's top-left corner lies inside the viewport.
    QCOMPARE(shown.shown.last().icon, Icon::Error);
    QCOMPARE(office.storedRow(srNo, "Name11").left, Length::inches(12.33));
    DesignerElement *e = s.element("Name11");
    QCOMPARE(s.widget.scene()->focusedElement(), e);
    QVERIFY(e->hasFocus());
    QVERIFY(s.find<QScrollBar>("VScroll1")->value() > 0);
    QVERIFY(s.widget.view()->viewport()->rect().contains(s.onScreen(e->geometry().topLeft())));
    // A nudge brings it back on the paper.
    QTest::keyClick(s.widget.view()->viewport(), Qt::Key_Left);
    // A single Left press, nominally 14.4 twips, leaves the right edge exactly on the sheet edge,
    // so the field is put back on the paper whole; 11 − 1 gives the stored left of 10 in.
    QCOMPARE(e->geometry().right(), DesignerScene::SheetWidth);
    s.widget.save();
    QCOMPARE(shown.lastText(), QStringLiteral("Format Saved."));
    QCOMPARE(office.storedRow(srNo, "Name11").left, Length::inches(10.0));
}

// Maximised in a workspace 1024 pixels wide, every box of the header, the
// mode label and both scroll bars lie inside the screen.
void TestDesignerScreen::headerFitsASmallScreen()
{
    Office office;
    office.addFormat(kName);
    RecordingMessages shown;
    Screen s(office);
    // The header frame and the whole screen must ask for at most 1000 pixels of width, so a
    // 1000-pixel window can hold them.
    QVERIFY(s.find<QWidget>("fraHeader")->sizeHint().width() <= 1000);
    QVERIFY(s.widget.minimumSizeHint().width() <= 1000);
    s.widget.resize(1000, 600);
    s.select(kName);
    // processEvents lets the layout settle at the new size before any position is measured.
    QApplication::processEvents();
    QVERIFY(s.widget.width() <= 1000);
    for (const char *name : {"txtSrNo", "cmbFName", "cmdSelect", "cmdChange", "txtTop", "txtLeft", "txtQty",
                             "txtAmt", "lblMode", "HScroll1", "VScroll1", "rulerH", "gvSheet"}) {
        auto *w = s.find<QWidget>(name);
        // Each widget's rectangle is mapped from its own corner into the screen's coordinates and
        // must lie inside the screen's rectangle.
        const QRect shownAt(w->mapTo(&s.widget, QPoint(0, 0)), w->size());
        if (QByteArray(name) == "rulerH") // longer than the view; its start must show
            QVERIFY2(s.widget.rect().contains(shownAt.topLeft()), name);
        else
            QVERIFY2(s.widget.rect().contains(shownAt), name);
    }
}

// The status line describes the focused element of the format shown: after
// a switch from a format whose fields have no width it reads the new width
// at once, and "&Change" clears it.
void TestDesignerScreen::statusLineFollowsTheFormat()
{
    Office office;
    // Two formats: in NO WIDTHS every row has width 0, while in kName Name11 is 2.5 in wide; both
    // place Name11 at 1 in by 1 in.
    office.addFormat(QStringLiteral("NO WIDTHS"), [](FieldRow &r) {
        r.width = Length::inches(0);
        if (r.code == "Name11")
            r.left = Length::inches(1), r.top = Length::inches(1);
    });
    office.addFormat(kName, [](FieldRow &r) {
        if (r.code == "Name11")
            r.left = Length::inches(1), r.top = Length::inches(1), r.width = Length::inches(2.5);
    });
    RecordingMessages shown;
    Screen s(office);
    auto *status = s.find<QLabel>("lblStatus");
    s.select(QStringLiteral("NO WIDTHS"));
    DesignerElement *e = s.element("Name11");
    // A click in Name11's middle focuses it, and the status line then reports its width as 0.
    QTest::mouseClick(s.widget.view()->viewport(), Qt::LeftButton, {}, s.onScreen(e->geometry().center()));
    QVERIFY2(status->text().contains(QStringLiteral("Width 0 ")), qPrintable(status->text()));
    s.find<QPushButton>("cmdChange")->click();
    QCOMPARE(status->text(), QString());
    // No click follows this select; the status line must already show Name11's left and width in
    // hundredths of an inch.
    s.select(kName);
    QVERIFY2(status->text().contains(QStringLiteral("Left 1.00")), qPrintable(status->text()));
    QVERIFY2(status->text().contains(QStringLiteral("Width 2.50")), qPrintable(status->text()));
}

// The grid editor and the designer on one office: a name neither had when
// the user chose it is taken by the other before Save, and the grid editor
// saves a format the designer gave heights to.
void TestDesignerScreen::bothEditorsKeepNamesAndHeights()
{
    Office office;
    const int srNo = office.addFormat(kName, [](FieldRow &r) { r.height = Length::inches(0.35); });
    RecordingMessages shown;
    // The grid editor, a PositionScreen, and the designer are opened on the same database and
    // share its tables.
    PositionScreen grid(office.db());
    grid.show();
    Screen s(office);

    // Grid View: "TWIN", a new format; the designer selects and saves TWIN.
    auto *gridName = grid.findChild<QComboBox *>("cmbFName");
    // Return with a name the grid does not know starts a new format there, so the grid is not in
    // its editing state.
    gridName->setEditText(QStringLiteral("TWIN"));
    QTest::keyClick(gridName->lineEdit(), Qt::Key_Return);
    QVERIFY(!grid.isEditing());
    s.select(QStringLiteral("TWIN"));
    s.widget.save();
    QCOMPARE(shown.lastText(), QStringLiteral("Format Saved."));
    // The grid's Save is refused and stores nothing.
    grid.findChild<QToolButton *>("cmdSave")->click();
    QCOMPARE(shown.lastText(), QStringLiteral("Format is Already Exist.\r\nEnter New Format Name."));
    // The count ignores case and must stay at one, the TWIN the designer saved.
    QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_Format WHERE FName = 'TWIN' COLLATE NOCASE").toInt(), 1);
    // And the other way round: the designer's new format whose name the
    // grid took gets its name box back to save under another name.
    s.find<QPushButton>("cmdChange")->click();
    // This time the grid saves LATE first, in lowercase. The designer's save of its own new LATE
    // is then refused, and its name box is enabled again for another name.
    s.select(QStringLiteral("LATE"));
    gridName->setEditText(QStringLiteral("late"));
    QTest::keyClick(gridName->lineEdit(), Qt::Key_Return);
    grid.findChild<QToolButton *>("cmdSave")->click();
    QCOMPARE(shown.lastText(), QStringLiteral("Form's Field Postition is Saved"));
    s.widget.save();
    QCOMPARE(shown.lastText(), QStringLiteral("Format is Already Exist.\r\nEnter New Format Name."));
    auto *name = s.find<QComboBox>("cmbFName");
    QVERIFY(name->isEnabled());
    name->setEditText(QStringLiteral("LATE TOO"));
    // Saved under LATE TOO, the screen moves to Edit and locks the name box again, and only one
    // LATE exists regardless of case.
    s.widget.save();
    QCOMPARE(shown.lastText(), QStringLiteral("Format Saved."));
    QCOMPARE(s.widget.state(), DesignerScreen::State::Edit);
    QVERIFY(!name->isEnabled());
    QCOMPARE(office.scalar("SELECT COUNT(*) FROM tbl_Format WHERE FName = 'LATE' COLLATE NOCASE").toInt(), 1);
    QVERIFY(FormatStore(office.db()).findByName(QStringLiteral("LATE TOO")));

    // Heights set in the designer survive a save from the grid.
    gridName->setEditText(kName);
    QTest::keyClick(gridName->lineEdit(), Qt::Key_Return);
    // Return on a stored name puts the grid into its editing state; its save must keep the 0.35 in
    // height that addFormat gave every row.
    QVERIFY(grid.isEditing());
    grid.findChild<QToolButton *>("cmdSave")->click();
    QCOMPARE(shown.lastText(), QStringLiteral("Form's Field Position Updated"));
    for (const FieldRow &r : FormatStore(office.db()).fieldRows(srNo))
        QCOMPARE(r.height.value_or(Length()), Length::inches(0.35));
}

// Ctrl+Z after a real drag puts the field back, Ctrl+Y moves it again;
// a formatting change and "Font for All" undo too, working rows and all;
// Save starts afresh.
void TestDesignerScreen::undoAndRedo()
{
    Office office;
    const int srNo = office.addFormat(kName, [](FieldRow &r) {
        if (r.code == "Name11")
            r.left = Length::inches(1), r.top = Length::inches(1), r.width = Length::inches(2),
            r.height = Length::inches(0.25);
    });
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    DesignerElement *e = s.element("Name11");
    const QRectF start = e->geometry();
    QWidget *viewport = s.widget.view()->viewport();
    // A freshly selected format reports no unsaved changes.
    QVERIFY(!s.widget.hasUnsavedChanges());

    const QPoint at = s.onScreen(start.center());
    QTest::mouseMove(viewport, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseMove(viewport, at + QPoint(20, 10));
    QTest::mouseMove(viewport, at + QPoint(40, 20));
    // The drag ends 40 and 20 pixels right and down. The element must have moved both ways, and
    // the screen must now report unsaved changes.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at + QPoint(40, 20));
    const QRectF dragged = e->geometry();
    QVERIFY(dragged.left() > start.left() && dragged.top() > start.top());
    QVERIFY(s.widget.hasUnsavedChanges());

    // Ctrl+Z restores the exact starting geometry and, being back at the saved state, clears the
    // unsaved flag; Ctrl+Y then reapplies the drag exactly.
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e->geometry(), start);
    QVERIFY(!s.widget.hasUnsavedChanges());
    QTest::keyClick(viewport, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(e->geometry(), dragged);

    // Nudges in a row are one step.
    QTest::keyClick(viewport, Qt::Key_Right);
    QTest::keyClick(viewport, Qt::Key_Right);
    QTest::keyClick(viewport, Qt::Key_Down);
    QVERIFY(e->geometry() != dragged);
    // One press of the Undo button reverts all three nudges together, returning to the dragged
    // geometry.
    s.find<QToolButton>("cmdUndo")->click();
    QCOMPARE(e->geometry(), dragged);

    // Formatting: the element and its working row come back.
    auto workingRow = [&office] {
        const Format working{{}, FormatStore(office.db()).workingRows()};
        return *working.row(u"Name11");
    };
    const FieldRow rowBefore = workingRow();
    s.widget.openFormatting(e);
    // Width 0 and height 0.5 in, which is 720 twips, are applied through the box's OK button.
    s.find("txtFWidth")->setText("0");
    s.find("txtFHeight")->setText("0.5");
    s.find<QPushButton>("cmdFormatOK")->click();
    QVERIFY(e->zeroWidth());
    QCOMPARE(e->geometry().height(), 720.0);
    // Undo must restore both the element and its working row, and redo brings back the zero width
    // in both. The last Ctrl+Z leaves the element as dragged for the save below.
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!e->zeroWidth());
    QCOMPARE(e->geometry(), dragged);
    QCOMPARE(workingRow(), rowBefore);
    QTest::keyClick(viewport, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(e->zeroWidth());
    QCOMPARE(workingRow().width, Length());
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);

    // Font for All: every element's font and every row's font name.
    const QString family = e->font().family();
    s.widget.openFormatting(e);
    auto *fonts = s.find<QComboBox>("cmbFontName");
    // Chooses index 1 when index 0 is current and index 0 otherwise; the check that follows
    // requires that choice to differ from the element's family.
    fonts->setCurrentIndex(fonts->currentIndex() == 0 ? 1 : 0);
    const QString other = fonts->currentText();
    QVERIFY(other != family);
    s.find<QPushButton>("cmdFontAll")->click();
    s.find<QPushButton>("cmdFormatCancel")->click();
    QCOMPARE(e->font().family(), other);
    // One undo reverts Font for All on the element and in every working row, so no row keeps the
    // other family.
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e->font().family(), family);
    for (const FieldRow &r : FormatStore(office.db()).workingRows())
        QVERIFY(r.fontName != other);

    // Saved, there is nothing to undo; what was saved is the drag.
    s.widget.save();
    QCOMPARE(shown.lastText(), QStringLiteral("Format Saved."));
    // The save empties the undo stack and disables the Undo button, and the stored left is the
    // dragged left passed through storedInches.
    QVERIFY(!s.widget.undoStack()->canUndo());
    QVERIFY(!s.find<QToolButton>("cmdUndo")->isEnabled());
    QCOMPARE(office.storedRow(srNo, "Name11").left,
             Length::inches(FieldValues::storedInches(dragged.left())));
}

// Exit, "&Change" and closing the window ask before unsaved changes go:
// Yes saves and goes on, No drops them and goes on, Cancel stays.
void TestDesignerScreen::unsavedChangesAreAskedAbout_data()
{
    QTest::addColumn<QString>("how"); // "exit", "change" or "close"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<double>("storedLeft");
    using A = MessageService::Answer;
    for (const char *how : {"exit", "change", "close"}) {
        // The answer goes into the row as an int and is turned back into an Answer when the test
        // presets the reply.
        QTest::addRow("%s, Yes", how) << how << int(A::Yes) << true << 3.0;
        QTest::addRow("%s, No", how) << how << int(A::No) << true << 1.0;
        QTest::addRow("%s, Cancel", how) << how << int(A::Cancel) << false << 1.0;
    }
}

void TestDesignerScreen::unsavedChangesAreAskedAbout()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(double, storedLeft);
    Office office;
    const int srNo = office.addFormat(kName, [](FieldRow &r) {
        if (r.code == "Name11")
            r.left = Length::inches(1), r.top = Length::inches(1);
    });
    RecordingMessages shown;
    Screen s(office);
    // Performs one of the three ways out, chosen by how.
    auto act = [&] {
        if (how == "exit")
            s.find<QToolButton>("cmdExit")->click();
        else if (how == "change")
            s.find<QPushButton>("cmdChange")->click();
        else
            s.widget.close();
    };
    // Nothing moved: nothing is asked.
    s.select(kName);
    // With nothing changed, the way out asks nothing. Exit and close hide the window, which is
    // shown again before the format is selected a second time.
    act();
    QVERIFY(shown.shown.isEmpty());
    if (how != "change") {
        QVERIFY(!s.widget.isVisible());
        s.widget.show();
    }
    s.select(kName);

    // Name11 is selected and focused first. The press at its centre and the release 2880 twips to
    // the right then make a 2 in drag through the mouse.
    s.element("Name11")->setSelected(true);
    s.widget.scene()->setFocusedElement(s.element("Name11"));
    // A drag made by the user, as the element reports it.
    const QRectF before = s.element("Name11")->geometry();
    QTest::mousePress(s.widget.view()->viewport(), Qt::LeftButton, {}, s.onScreen(before.center()));
    QTest::mouseMove(s.widget.view()->viewport(), s.onScreen(before.center() + QPointF(2880, 0)));
    QTest::mouseRelease(s.widget.view()->viewport(), Qt::LeftButton, {},
                        s.onScreen(before.center() + QPointF(2880, 0)));
    QVERIFY(s.widget.hasUnsavedChanges());
    // The preset choice answers the save question, whose text names the format and which carries
    // the question icon.
    shown.answerChoice(MessageService::Answer(answer));
    act();
    QCOMPARE(shown.shown.first().text, QStringLiteral("Save changes to ACME ISSUE?"));
    QCOMPARE(shown.shown.first().icon, Icon::Question);
    // Going on means the state is NothingSelected after Change, or the window is hidden after Exit
    // or close.
    const bool gone = how == "change" ? s.widget.state() == DesignerScreen::State::NothingSelected
                                      : !s.widget.isVisible();
    QCOMPARE(gone, goesOn);
    // The stored left is compared in inches within 0.02 in, so the pixel rounding of the drag does
    // not affect the result.
    QVERIFY(std::abs((office.storedRow(srNo, "Name11").left - Length::inches(storedLeft)).inInches()) <=
            0.02);
}

// Rubber band and Ctrl+click select several fields; a drag moves them all
// and stops them together at the paper's edge; their lefts or tops line up
// on the field last pressed, as one step to undo.
void TestDesignerScreen::severalFieldsMoveAndAlignTogether()
{
    Office office;
    // Name11, Name21 and Name31 are 1 in wide and step 1 in right and down from 1 in by 9 in;
    // DPName11 is 9.5 in wide at 1 in by 10.5 in.
    office.addFormat(kName, [](FieldRow &r) {
        // Three fields apart from the rest, in a diagonal.
        if (r.code == "Name11")
            r.left = Length::inches(1), r.top = Length::inches(9), r.width = Length::inches(1),
            r.height = Length::inches(0.25);
        if (r.code == "Name21")
            r.left = Length::inches(2), r.top = Length::inches(10), r.width = Length::inches(1),
            r.height = Length::inches(0.25);
        if (r.code == "Name31")
            r.left = Length::inches(3), r.top = Length::inches(11), r.width = Length::inches(1),
            r.height = Length::inches(0.25);
        // Too wide to line up on the others' left and stay on the paper.
        if (r.code == "DPName11")
            r.left = Length::inches(1), r.top = Length::inches(10.5), r.width = Length::inches(9.5),
            r.height = Length::inches(0.25);
    });
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    // Scrolling to 9 × 1440 − 720 = 12240 twips brings the fields between 9 and 11 in into sight.
    s.find<QScrollBar>("VScroll1")->setValue(9 * 1440 - 720);
    QWidget *viewport = s.widget.view()->viewport();
    DesignerElement *a = s.element("Name11");
    DesignerElement *b = s.element("Name21");
    DesignerElement *c = s.element("Name31");

    // A band over the first two.
    const QPoint from = s.onScreen(QPointF(720, 9 * 1440 - 360));
    const QPoint to = s.onScreen(QPointF(3 * 1440 + 360, 10 * 1440 + 500));
    // The band runs from (720, 12600) to (4680, 14900). It covers Name11 (1440–2880 by
    // 12960–13320) and Name21 (2880–4320 by 14400–14760), but not Name31 at a top of 15840 or
    // DPName11 at a top of 15120.
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QCOMPARE(s.widget.scene()->selectedElements(), (QList<DesignerElement *>{a, b}));
    // Ctrl+click adds the third.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, s.onScreen(c->geometry().center()));
    QCOMPARE(s.widget.scene()->selectedElements().size(), 3);

    // Dragged far left by the first, all stop when the first meets the edge.
    const QRectF a0 = a->geometry(), b0 = b->geometry(), c0 = c->geometry();
    const QPoint grip = s.onScreen(a0.center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, grip);
    QTest::mouseMove(viewport, grip + QPoint(-100, 0));
    QTest::mouseMove(viewport, grip + QPoint(-400, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, grip + QPoint(-400, 0));
    // Name11 starts 1440 twips from the edge, so all three move by 1440: Name21 to 1440 and Name31
    // to 2880, with their tops unchanged.
    QCOMPARE(a->geometry().left(), 0.0);
    QCOMPARE(b->geometry().left(), b0.left() - a0.left());
    QCOMPARE(c->geometry().left(), c0.left() - a0.left());
    QCOMPARE(b->geometry().top(), b0.top());
    // One Ctrl+Z reverts the group move for every selected field.
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(a->geometry(), a0);
    QCOMPARE(c->geometry(), c0);

    // Press the middle one (keeps the selection), then line up on it.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, s.onScreen(b->geometry().center()));
    QCOMPARE(s.widget.scene()->selectedElements().size(), 3);
    // Align Left puts every selected left at Name21's 2880 twips and leaves the tops alone. Align
    // Top then sets every top to 14400, and two undos revert both steps.
    s.find<QToolButton>("cmdAlignLeft")->click();
    for (DesignerElement *e : {a, b, c})
        QCOMPARE(e->geometry().left(), b0.left());
    QCOMPARE(a->geometry().top(), a0.top());
    s.find<QToolButton>("cmdAlignTop")->click();
    for (DesignerElement *e : {a, b, c})
        QCOMPARE(e->geometry().top(), b0.top());
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(a->geometry(), a0);
    QCOMPARE(c->geometry(), c0);

    // The wide one added: the others line up, it stays where it was.
    DesignerElement *wide = s.element("DPName11");
    const QRectF wide0 = wide->geometry();
    // Ctrl+click adds DPName11. With Name21 pressed again, lining DPName11 up on 2 in would end it
    // at 2 + 9.5 = 11.5 in, past the 11 in paper, so it alone stays put.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, s.onScreen(wide0.center()));
    QCOMPARE(s.widget.scene()->selectedElements().size(), 4);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, s.onScreen(b->geometry().center()));
    s.find<QToolButton>("cmdAlignLeft")->click();
    QCOMPARE(a->geometry().left(), b0.left());
    QCOMPARE(c->geometry().left(), b0.left());
    QCOMPARE(wide->geometry(), wide0);
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(a->geometry(), a0);

    // A click on the bare sheet clears the selection.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, s.onScreen(QPointF(8 * 1440, 12 * 1440)));
    QVERIFY(s.widget.scene()->selectedElements().isEmpty());
}

void TestDesignerScreen::zoomAndFit()
{
    Office office;
    office.addFormat(kName);
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    auto *label = s.find<QLabel>("lblZoom");
    // The zoom steps by 1.25 each way: zooming in from 100% gives 125%, and two steps out give
    // 100% and then 80%, since 100 / 1.25 = 80.
    QCOMPARE(label->text(), QStringLiteral("100%"));
    s.find<QToolButton>("cmdZoomIn")->click();
    QCOMPARE(label->text(), QStringLiteral("125%"));
    s.find<QToolButton>("cmdZoomOut")->click();
    s.find<QToolButton>("cmdZoomOut")->click();
    QCOMPARE(label->text(), QStringLiteral("80%"));

    QGraphicsView *view = s.widget.view();
    const QRect shown0 = view->viewport()->rect();
    s.find<QToolButton>("cmdFitPage")->click();
    // The whole sheet in sight, and it fills one way.
    const QRect sheet = view->mapFromScene(QRectF(0, 0, DesignerScene::SheetWidth, DesignerScene::SheetHeight))
                            .boundingRect();
    // Fit Page must show the whole sheet within a pixel of the viewport and fill it, within two
    // pixels, in height or in width. The label shows the zoom as a rounded percentage.
    QVERIFY(shown0.adjusted(-1, -1, 1, 1).contains(sheet));
    QVERIFY(sheet.height() >= shown0.height() - 2 || sheet.width() >= shown0.width() - 2);
    QCOMPARE(label->text(), QStringLiteral("%1%").arg(std::lround(s.widget.zoom() * 100)));
    // Fit Width must make a one-inch strip across the sheet span the viewport width within two
    // pixels, starting at the viewport's left edge.
    s.find<QToolButton>("cmdFitWidth")->click();
    const QRect across =
        view->mapFromScene(QRectF(0, 0, DesignerScene::SheetWidth, 1440)).boundingRect();
    QVERIFY(std::abs(across.width() - shown0.width()) <= 2);
    QCOMPARE(across.left(), 0);
}

// Dragging a field to the view's edge scrolls the sheet, and the field
// goes along under the mouse.
void TestDesignerScreen::dragAtTheViewEdgeScrolls()
{
    Office office;
    office.addFormat(kName, [](FieldRow &r) {
        if (r.code == "Name11")
            r.left = Length::inches(1), r.top = Length::inches(1), r.width = Length::inches(1),
            r.height = Length::inches(0.25);
    });
    RecordingMessages shown;
    Screen s(office);
    s.select(kName);
    QWidget *viewport = s.widget.view()->viewport();
    auto *v = s.find<QScrollBar>("VScroll1");
    QCOMPARE(v->value(), 0);
    DesignerElement *e = s.element("Name11");
    const QPoint grip = s.onScreen(e->geometry().center());
    // The mouse is held three pixels above the viewport's bottom with the button still down, where
    // the test expects the view to scroll on its own.
    const QPoint edge(grip.x(), viewport->height() - 3);
    QTest::mousePress(viewport, Qt::LeftButton, {}, grip);
    QTest::mouseMove(viewport, (grip + edge) / 2);
    QTest::mouseMove(viewport, edge);
    // QTRY_VERIFY repeats the check while events are processed, so scrolling that goes on without
    // further mouse moves is waited for until the bar reaches 2000.
    QTRY_VERIFY(v->value() >= 2000);
    // The field stays under the mouse as the sheet scrolls.
    QTRY_VERIFY(std::abs(s.onScreen(e->geometry().center()).y() - edge.y()) <= 2);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge);
    // Starting at a top of 1440, the field must end below 2000 + 1440 twips, having been carried
    // along by at least 2000 of scrolling.
    QVERIFY(e->geometry().top() > 2000 + 1440);
}

void TestDesignerScreen::namesAreCheckedWhenSaved()
{
    Office office;
    office.addFormat(kName);
    RecordingMessages shown;
    Screen s(office);
    // The name box has the focus when the screen opens.
    auto *nameBox = s.find<QComboBox>("cmbFName");
    // An editable combo box can hand its focus to its line edit, so either one counts as the name
    // box holding the focus.
    QTRY_VERIFY(QApplication::focusWidget() == nameBox || QApplication::focusWidget() == nameBox->lineEdit());
    // Fifty-one characters, one more than the 50 allowed.
    const QString longName = QString(51, u'N');
    s.select(longName);
    s.widget.save();
    QCOMPARE(shown.lastText(), QStringLiteral("Format Name Can Not Be Longer Than 50 Characters."));
    QVERIFY(!FormatStore(office.db()).findByName(longName));
    s.find<QPushButton>("cmdChange")->click();

    // Save As: typed letters become capitals; a long name is refused too.
    s.select(kName);
    s.widget.saveAs();
    QLineEdit *box = s.widget.saveAsBox()->name();
    // keyClicks sends the letters as separate key events, as typing would, and the box must show
    // them in capitals.
    QTest::keyClicks(box, QStringLiteral("copy one"));
    QCOMPARE(box->text(), QStringLiteral("COPY ONE"));
    box->setText(longName);
    s.widget.saveAsOk();
    QCOMPARE(shown.lastText(), QStringLiteral("Format Name Can Not Be Longer Than 50 Characters."));
    // A refused Save As leaves the box open for another name.
    QVERIFY(s.widget.saveAsBox()->isVisible());
}

// QTEST_MAIN creates the application and runs every test slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDesignerScreen)
#include "tst_designerscreen.moc"
