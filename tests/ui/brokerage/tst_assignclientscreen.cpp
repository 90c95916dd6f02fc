/*
 * Qt Test cases for the screen that moves clients between an unassigned list and the list of a
 * chosen sub-broker, backed by tbl_AssignClient. Each test's Fixture seeds brokers, families and
 * clients in a test office database and shows the screen. The tests select rows by name, press the
 * screen's tool buttons and compare both lists in display order, sometimes counting the stored
 * assignments too. Messages are read from the fixture's RecordingMessages.
 */
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/brokerage/AssignClientScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Column 0 of each top-level item, in the order the list shows them, so the tests also check
// sorting.
QStringList names(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// Every item whose text is in names is selected, so two clients of the same name would both be
// picked.
void select(QTreeWidget *list, const QStringList &names)
{
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setSelected(names.contains(list->topLevelItem(i)->text(0)));
}

struct Fixture
{
    TestOffice office;
    RecordingMessages messages;
    std::unique_ptr<AssignClientScreen> screen;

    // One main and two sub-brokers, two families, and four clients of which RITA, AMIT and BINA
    // are in SHAH.
    Fixture()
    {
        office.exec("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (1, 'KOTAK', 'Main'), "
                    "(2, 'RAMAN', 'Sub'), (3, 'DESAI', 'Sub')");
        office.exec("INSERT INTO tbl_FamilyMaster (FCode, FName) VALUES (1, 'SHAH'), (2, 'MEHTA')");
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1, FCode) VALUES (1, 'RITA', 1), (2, 'AMIT', 1), "
                    "(3, 'KIRAN', 2), (4, 'BINA', 1)");
        screen = std::make_unique<AssignClientScreen>(office.db());
        screen->show();
        QApplication::setActiveWindow(screen.get());
    }
    QTreeWidget *left() const { return screen->unassignedList(); }
    QTreeWidget *right() const { return screen->assignedList(); }
    void press(const char *button) { screen->findChild<QToolButton *>(button)->click(); }
};

} // namespace

class TestAssignClientScreen : public QObject
{
    Q_OBJECT

private slots:
    // Only sub-brokers are listed, in name order, so DESAI is chosen first; nothing is assigned
    // yet and no message is shown.
    void opensOnTheFirstSubBrokerClientWise()
    {
        Fixture f;
        auto *brokers = f.screen->findChild<QComboBox *>("cmbBName");
        QCOMPARE(brokers->count(), 2);
        QCOMPARE(brokers->currentText(), QStringLiteral("DESAI"));
        QCOMPARE(names(f.left()), (QStringList{"AMIT", "BINA", "KIRAN", "RITA"}));
        QVERIFY(names(f.right()).isEmpty());
        QVERIFY(f.messages.shown.isEmpty());
    }

    void assignAndTakeBack()
    {
        Fixture f;
        select(f.left(), {"RITA", "AMIT"});
        f.press("cmdAssign");
        QCOMPARE(names(f.left()), (QStringList{"BINA", "KIRAN"}));
        QCOMPARE(names(f.right()), (QStringList{"AMIT", "RITA"}));

        // Another broker sees none of them, and cannot take them.
        auto *brokers = f.screen->findChild<QComboBox *>("cmbBName");
        brokers->setCurrentIndex(brokers->findText("RAMAN"));
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // test emits it to make the screen reload.
        emit brokers->activated(brokers->currentIndex());
        QVERIFY(names(f.right()).isEmpty());
        f.press("cmdAssignAll");
        QCOMPARE(names(f.right()), (QStringList{"BINA", "KIRAN"}));
        QVERIFY(names(f.left()).isEmpty());
        // Two assignments for each sub-broker make four stored rows; taking all back from RAMAN
        // leaves DESAI's two.
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_AssignClient").toInt(), 4);

        f.press("cmdTakeBackAll");
        QVERIFY(names(f.right()).isEmpty());
        QCOMPARE(names(f.left()), (QStringList{"BINA", "KIRAN"}));
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_AssignClient").toInt(), 2);
    }

    // By keyboard: Tab into a list gives it a current row but no selection;
    // the one-by-one buttons move that row. With no row at all they say how
    // to choose one instead of doing nothing.
    void oneByOneTakesTheRowTheKeyboardIsOn_data()
    {
        QTest::addColumn<bool>("assign");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QStringList>("leftAfter");
        QTest::addColumn<QStringList>("rightAfter");
        QTest::addColumn<QString>("message");
        QTest::newRow("assign the current row")
            << true << false << QStringList{"BINA", "KIRAN", "RITA"} << QStringList{"AMIT"} << QString();
        QTest::newRow("take back the current row")
            << false << false << QStringList{"AMIT", "BINA", "KIRAN", "RITA"} << QStringList{} << QString();
        QTest::newRow("take back from an empty list")
            << false << true << QStringList{"AMIT", "BINA", "KIRAN", "RITA"} << QStringList{}
            << AssignClientScreen::ChooseClientsText;
    }

    void oneByOneTakesTheRowTheKeyboardIsOn()
    {
        QFETCH(bool, assign);
        QFETCH(bool, emptyList);
        QFETCH(QStringList, leftAfter);
        QFETCH(QStringList, rightAfter);
        QFETCH(QString, message);
        Fixture f;
        // For the take-back row, AMIT is assigned first and the selection cleared so only the
        // keyboard's current row remains.
        if (!assign && !emptyList) {
            select(f.left(), {"AMIT"});
            f.press("cmdAssign");
            f.right()->clearSelection();
        }
        QTreeWidget *from = assign ? f.left() : f.right();
        from->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), from);
        QVERIFY(from->selectedItems().isEmpty());
        auto *button = f.screen->findChild<QToolButton *>(assign ? "cmdAssign" : "cmdTakeBack");
        button->setFocus();
        // Space on a focused tool button clicks it, as a keyboard user would.
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(names(f.left()), leftAfter);
        QCOMPARE(names(f.right()), rightAfter);
        QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // After the message, the focus is back on the list the row would have come from.
        if (!message.isEmpty())
            QCOMPARE(QApplication::focusWidget(), from);
    }

    // The family list is shown and sorted, so MEHTA is chosen first; SHAH's members come in serial
    // order, not name order, until client-wise lists them sorted again.
    void familyWiseShowsTheRestOfTheFamily()
    {
        Fixture f;
        f.screen->findChild<QRadioButton *>("optFamilyWise")->click();
        auto *families = f.screen->findChild<QComboBox *>("cmbFName");
        QVERIFY(families->isVisible());
        QCOMPARE(families->currentText(), QStringLiteral("MEHTA")); // sorted, first chosen
        families->setCurrentIndex(families->findText("SHAH"));
        emit families->activated(families->currentIndex());
        QCOMPARE(names(f.left()), (QStringList{"RITA", "AMIT", "BINA"}));
        select(f.left(), {"AMIT"});
        f.press("cmdAssign");
        QCOMPARE(names(f.left()), (QStringList{"RITA", "BINA"}));
        f.screen->findChild<QRadioButton *>("optClientWise")->click();
        QVERIFY(!families->isVisible());
        QCOMPARE(names(f.left()), (QStringList{"BINA", "KIRAN", "RITA"}));
    }

    // Typing "ki" selects KIRAN and switches to single selection; "kix" matches nothing and keeps
    // KIRAN; focusing the list brings back extended selection.
    void searchSelectsTheFirstMatch()
    {
        Fixture f;
        auto *search = f.screen->findChild<QLineEdit *>("txtCNameS");
        search->setFocus();
        QTest::keyClicks(search, "ki");
        QCOMPARE(f.left()->selectedItems().size(), 1);
        QCOMPARE(f.left()->selectedItems().first()->text(0), QStringLiteral("KIRAN"));
        QCOMPARE(f.left()->selectionMode(), QAbstractItemView::SingleSelection);
        QTest::keyClicks(search, "x"); // no match: the selection stays
        QCOMPARE(f.left()->selectedItems().first()->text(0), QStringLiteral("KIRAN"));
        f.left()->setFocus();
        QCOMPARE(f.left()->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
};

// Runs the slots above inside a QApplication.
QTEST_MAIN(TestAssignClientScreen)
#include "tst_assignclientscreen.moc"
