/*
 * Qt Test cases for SelectFormatScreen, each run on a fresh Office database that holds only the
 * formats the test stores through FormatStore, some of them carrying the current mark. The screen
 * is opened on that database and driven by key presses, button clicks or list selection. Helpers
 * read back which stored headers carry the current mark and which single list row is selected. The
 * tests expect messages to be recorded by RecordingMessages. They check them alongside visibility
 * and the stored marks after Save or Exit.
 */
#include "core/formats/FormatStore.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/formats/SelectFormatScreen.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// A new office without formats: the tests name every format they use.
struct Office : TestOffice
{
    Office()
    {
        // Detail rows are cleared before the format rows they belong to, leaving both tables
        // empty.
        exec("DELETE FROM tbl_FormatDetail");
        exec("DELETE FROM tbl_Format");
    }
};

using Icon = MessageService::Icon;

// Formats named `names`, the ones in `current` carrying the current mark.
void addFormats(const TestOffice &office, const QStringList &names, const QStringList &current = {})
{
    FormatStore store(office.db());
    for (const QString &name : names) {
        Format f;
        f.header.name = name;
        f.header.current = current.contains(name);
        // Each stored format gets one field row; the tests only look at the headers.
        f.rows.append(FieldRow{});
        f.rows.last().code = QStringLiteral("Name11");
        store.create(f);
    }
}

// Names of the headers with the current mark, in the order headers() returns them;
// exitChangesNothing relies on that order being ONE, TWO.
QStringList currentFormats(const TestOffice &office)
{
    QStringList out;
    for (const FormatHeader &h : FormatStore(office.db()).headers()) {
        if (h.current)
            out << h.name;
    }
    return out;
}

// Gives an empty string both when nothing is selected and when several rows are, so a comparison
// with a name passes only for exactly one selected row.
QString selectedName(const SelectFormatScreen &screen)
{
    const auto selected = screen.list()->selectedItems();
    return selected.size() == 1 ? selected.first()->text() : QString();
}

} // namespace

class TestSelectFormatScreen : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheCurrentFormatSelected_data()
    {
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one marked") << QStringList({"ALPHA"}) << "ALPHA";
        // ZETA was stored first, so it is the one the print run takes,
        // though ALPHA comes first in the list.
        QTest::newRow("two marked") << QStringList({"ZETA", "ALPHA"}) << "ZETA";
    }

    // The list is sorted by name whatever order the formats were stored in.
    void opensWithTheCurrentFormatSelected()
    {
        QFETCH(QStringList, marked);
        QFETCH(QString, shown);
        Office office;
        // Stored in the order ZETA, alpha2, ALPHA, MID; the "marked" row decides which of them get
        // the current mark.
        addFormats(office, {"ZETA", "alpha2", "ALPHA", "MID"}, marked);
        SelectFormatScreen screen(office.db());
        screen.show();
        // The window is activated and awaited so the focus check at the end can see keyboard focus
        // on the list.
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Select Form Format"));
        QCOMPARE(screen.findChild<QLabel *>("lblHeading")->text(), QStringLiteral("SELECT FORM FORMAT"));
        // Equal minimum and maximum sizes mean the screen cannot be resized.
        QVERIFY(screen.minimumSize() == screen.maximumSize());
        QStringList names;
        for (int i = 0; i < screen.list()->count(); ++i)
            names << screen.list()->item(i)->text();
        // The order is case-insensitive: a case-sensitive sort would put alpha2 after ZETA, since
        // lowercase letters follow uppercase ones.
        QCOMPARE(names, QStringList({"ALPHA", "alpha2", "MID", "ZETA"}));
        QCOMPARE(selectedName(screen), shown);
        QVERIFY(screen.list()->hasFocus());
    }

    void savingLeavesExactlyOneCurrentFormat_data()
    {
        QTest::addColumn<QStringList>("currentBefore");
        QTest::addColumn<QString>("choose");
        // Covers replacing two marks with a third format, re-saving the only marked one, and
        // marking one when none was.
        QTest::newRow("two marked before") << QStringList({"ONE", "THREE"}) << "TWO";
        QTest::newRow("the marked one again") << QStringList({"TWO"}) << "TWO";
        QTest::newRow("none marked before") << QStringList() << "ONE";
    }

    void savingLeavesExactlyOneCurrentFormat()
    {
        QFETCH(QStringList, currentBefore);
        QFETCH(QString, choose);
        Office office;
        addFormats(office, {"ONE", "TWO", "THREE"}, currentBefore);
        RecordingMessages messages;
        {
            SelectFormatScreen screen(office.db());
            screen.show();
            screen.list()->setCurrentItem(screen.list()->findItems(choose, Qt::MatchExactly).first());
            QTest::keyClick(screen.list(), Qt::Key_Return); // Save is the default button
            // Exactly one message, naming the chosen format.
            QCOMPARE(messages.texts(), QStringList{choose + " is Set as Current Form Format."});
            QCOMPARE(messages.shown.first().icon, Icon::Information);
            QVERIFY(!screen.isVisible());
        }
        // For example, with ONE and THREE marked and TWO chosen, only TWO keeps the mark.
        QCOMPARE(currentFormats(office), QStringList{choose});
        SelectFormatScreen again(office.db());
        // A newly opened screen, never shown, already selects the saved format.
        QCOMPARE(selectedName(again), choose);
    }

    void savingWithNothingSelectedChangesNothing()
    {
        Office office;
        addFormats(office, {"ONE", "TWO"});
        RecordingMessages messages;
        SelectFormatScreen screen(office.db());
        screen.show();
        // No format is marked, so the screen opens with no row selected.
        QCOMPARE(selectedName(screen), QString());
        screen.findChild<QPushButton *>("cmdSave")->click();
        QCOMPARE(messages.texts(), QStringList{SelectFormatScreen::SelectFirstText});
        QCOMPARE(messages.shown.first().icon, Icon::Warning);
        QVERIFY(screen.isVisible());
        // The warning leaves the marks untouched, so no format is current.
        QCOMPARE(currentFormats(office), QStringList());
    }

    void exitChangesNothing()
    {
        Office office;
        addFormats(office, {"ONE", "TWO"}, {"ONE", "TWO"});
        RecordingMessages messages;
        SelectFormatScreen screen(office.db());
        screen.show();
        // Row 1 is moved to before Exit, yet both formats keep their marks afterward.
        screen.list()->setCurrentRow(1);
        screen.findChild<QPushButton *>("cmdExit")->click();
        QVERIFY(!screen.isVisible());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(currentFormats(office), QStringList({"ONE", "TWO"}));
    }
};

QTEST_MAIN(TestSelectFormatScreen)
#include "tst_selectformatscreen.moc"
