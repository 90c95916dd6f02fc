/*
 * Qt Test cases that drive the application entry screen and the transfer dialog with key presses
 * and clicks, then check both the screen's model rows and what landed in tbl_Application. Each
 * test builds its own Fixture, which seeds a test office database, opens the screen on it and
 * makes it the active window. The helpers pick combo items and confirm them with Enter, or clear a
 * row-editor box, type into it and press Enter, which is how the screen moves from box to box.
 * Messages the code shows are read back from the fixture's RecordingMessages, by last text and
 * icon.
 */
#include "core/brokerage/ApplicationChecks.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/brokerage/ApplicationRowEditor.h"
#include "ui/brokerage/ApplicationScreen.h"
#include "ui/brokerage/TransferDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using Icon = MessageService::Icon;

// An office with one issue at rate 125, two main brokers, three clients (two
// named alike) and one application of SUNIL through KOTAK.
struct Fixture
{
    // Declared before the screen, so the screen is destroyed first and never outlives the database
    // it was given through office.db().
    TestOffice office;
    RecordingMessages messages;
    std::unique_ptr<ApplicationScreen> screen;

    // Seeds the rows every test leans on: issue 2 has a NULL rate, RAMAN is the only sub-broker,
    // clients 7 and 9 share a name, and application 5 has Amount 0 and no allotment.
    Fixture()
    {
        office.exec(
            "INSERT INTO tbl_Format (SrNo, FName, IRate) VALUES (1, 'ABC LTD', 125), (2, 'XYZ LTD', NULL)");
        office.exec("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (1, 'KOTAK', 'Main'), "
                    "(2, 'RAMAN', 'Sub'), (3, 'ENAM', 'Main')");
        office.exec(
            "INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (4, 'SUNIL'), (7, 'ANIL'), (9, 'ANIL'), "
            "(11, 'ZUBIN')");
        office.exec(
            "INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, Qty, Rate, Amount, ChNo, PDt, Bank, "
            "AppFormNo) VALUES (5, 1, 1, 4, 100, 120, 0, '111', '2024-08-01', 'SBI', 'F9')");
        // Built after the inserts so the lists it reads at start include them; tests that change
        // these tables first build a new screen.
        screen = std::make_unique<ApplicationScreen>(office.db());
        screen->show();
        // Focus checks such as hasFocus and the Enter moves between boxes rely on the screen being
        // the active window.
        QApplication::setActiveWindow(screen.get());
    }

    // The default type is QLineEdit, so find("txtQty") needs no template argument; qFatal stops
    // the run on a missing name rather than handing back a null widget.
    template <typename T = QLineEdit> T *find(const QString &name)
    {
        T *w = screen->findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }
    // The screen acts on Enter, so setting the index alone is not enough; an item not in the list
    // makes findText return -1 and leaves the box with no choice.
    void choose(const QString &list, const QString &item)
    {
        auto *combo = find<QComboBox>(list);
        combo->setFocus();
        combo->setCurrentIndex(combo->findText(item));
        QTest::keyClick(combo, Qt::Key_Return);
    }
    // The defaults are the issue and broker of the fixture's one stored application.
    void open(const QString &issue = "ABC LTD", const QString &broker = "KOTAK")
    {
        choose("cmbFname", issue);
        choose("cmbMBName", broker);
    }
    // Types into a box of the row editor and presses Enter.
    void enter(const QString &box, const QString &text)
    {
        QLineEdit *edit = find(box);
        QVERIFY2(edit->hasFocus(),
                 qPrintable(box + " has no focus; " + QApplication::focusWidget()->objectName()));
        // Select all and Delete clear any text already there, such as the issue's rate filled into
        // txtRate, before the new text is typed.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Tests join several columns with '|' in SQL, so one string compare checks a whole stored row,
    // with real columns showing as 120.0.
    QString stored(const QString &sql) const { return office.scalar(sql).toString(); }
};

} // namespace

class TestApplicationScreen : public QObject
{
    Q_OBJECT

private slots:
    // Issues and main brokers are listed in name order, so ENAM comes before KOTAK; the model
    // opens with one row that has no key, and column 1 of the list is hidden.
    void opensWithSortedListsAndAnEmptyRow()
    {
        Fixture f;
        QCOMPARE(f.screen->windowTitle(), QStringLiteral("Application Entry"));
        auto *issues = f.find<QComboBox>("cmbFname");
        auto *brokers = f.find<QComboBox>("cmbMBName");
        QCOMPARE(issues->count(), 2);
        QCOMPARE(brokers->itemText(0), QStringLiteral("ENAM"));
        QCOMPARE(brokers->count(), 2); // the sub-broker is not a main broker
        QCOMPARE(f.screen->model()->total(), 1);
        QVERIFY(!f.screen->model()->row(0).key);
        QVERIFY(f.screen->list()->isColumnHidden(1));
    }

    // Enter in the issue list before anything is chosen gives an error and leaves the focus there.
    void choosingNothingIsRefused()
    {
        Fixture f;
        auto *issues = f.find<QComboBox>("cmbFname");
        issues->setFocus();
        QTest::keyClick(issues, Qt::Key_Return);
        QCOMPARE(f.messages.lastText(), ApplicationScreen::ChooseIssueText);
        QCOMPARE(f.messages.shown.last().icon, Icon::Error);
        QVERIFY(issues->hasFocus());
    }

    // With no main broker saved at all, "choose one from the list" says
    // where one is added; with some in the list it stays as it is.
    void noMainBrokerSaysWhereToAddOne_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<bool>("brokersSaved");
        QTest::newRow("application entry, brokers saved") << false << true;
        QTest::newRow("application entry, none saved") << false << false;
        QTest::newRow("transfer, brokers saved") << true << true;
        QTest::newRow("transfer, none saved") << true << false;
    }

    // Whichever screen it is, refusing an empty broker choice must write nothing for client 11.
    void noMainBrokerSaysWhereToAddOne()
    {
        QFETCH(bool, transfer);
        QFETCH(bool, brokersSaved);
        Fixture f;
        // Applications are deleted along with the main brokers, leaving an empty application table
        // and only the sub-broker.
        if (!brokersSaved) {
            f.office.exec("DELETE FROM tbl_Application");
            f.office.exec("DELETE FROM tbl_MBMaster WHERE Type = 'Main'");
        }
        const QString expected =
            brokersSaved ? TransferDialog::ChooseBrokerText
                         : TransferDialog::ChooseBrokerText + "\r\n" + TransferDialog::NoMainBrokerHint;
        std::unique_ptr<TransferDialog> dialog;
        QComboBox *brokers = nullptr;
        // The dialog is handed one row for client 11; its broker choice is cleared before OK is
        // clicked.
        if (transfer) {
            dialog = std::make_unique<TransferDialog>(
                f.office.db(), "ABC LTD", QList<PrintTransfer::Row>{{11, "100", "15000", "", "", ""}});
            brokers = dialog->findChild<QComboBox *>("cmbMBName");
            brokers->setCurrentIndex(-1);
            dialog->findChild<QPushButton *>("cmdOK")->click();
        } else {
            // Rebuilt so its broker list is read after the deletions made above.
            f.screen = std::make_unique<ApplicationScreen>(f.office.db());
            f.screen->show();
            QApplication::setActiveWindow(f.screen.get());
            f.choose("cmbFname", "ABC LTD");
            brokers = f.find<QComboBox>("cmbMBName");
            brokers->setCurrentIndex(-1);
            QTest::keyClick(brokers, Qt::Key_Return);
        }
        QCOMPARE(brokers->count() > 0, brokersSaved);
        QCOMPARE(f.messages.lastText(), expected);
        QCOMPARE(f.messages.shown.last().icon, Icon::Error);
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Application WHERE CSrNo = 11").toInt(), 0);
    }

    // The stored date 2024-08-01 is shown as 01/08/2024, the list takes the focus once both are
    // chosen, and XYZ LTD has no applications, so its list is empty.
    void choosingBothFillsTheListAndChangingTheIssueRefillsIt()
    {
        Fixture f;
        f.open();
        QCOMPARE(f.screen->model()->total(), 1);
        const ApplicationRow row = f.screen->model()->row(0);
        QCOMPARE(row.key, std::optional(5));
        QCOMPARE(row.name, QStringLiteral("SUNIL"));
        QCOMPARE(row.date, QStringLiteral("01/08/2024"));
        QVERIFY(f.screen->list()->hasFocus());
        f.choose("cmbFname", "XYZ LTD");
        QCOMPARE(f.screen->model()->total(), 0);
    }

    // Walks a new row through every box, checking each refusal keeps the focus where it is and
    // that the stored values come out in the expected form.
    void addingARowWithEveryEnterRule()
    {
        Fixture f;
        f.open();
        f.find<QToolButton>("cmdAdd")->click();
        QVERIFY(f.screen->isEditing());
        auto *clients = f.find<QComboBox>("cmbName");
        // SUNIL already applied in this issue; the two ANILs and ZUBIN are offered.
        QCOMPARE(clients->count(), 3);
        QVERIFY(clients->hasFocus());
        QVERIFY(!f.find("txtName")->isEnabled());
        QTest::keyClick(clients, Qt::Key_Return); // nothing chosen: stays
        QVERIFY(clients->hasFocus());
        // Both ANILs are in the list, so each shows its serial number; compare the plain "ANIL"
        // offered once only one is left.
        clients->setCurrentIndex(clients->findData(7));
        QCOMPARE(clients->currentText(), QStringLiteral("ANIL (Sr. No 7)"));
        QTest::keyClick(clients, Qt::Key_Return);

        f.enter("txtQty", "ABC"); // not a number: stays
        QVERIFY(f.find("txtQty")->hasFocus());
        f.enter("txtQty", "100");
        // A new row starts with the issue's rate, 125 for ABC LTD.
        QCOMPARE(f.find("txtRate")->text(), QStringLiteral("125")); // the issue's rate
        f.enter("txtRate", "0");                                    // stays
        QVERIFY(f.find("txtRate")->hasFocus());
        f.enter("txtRate", "120");
        f.enter("txtCHNo", "445566");
        // Digits are typed into the date mask; 15082024 is stored as 2024-08-15.
        QTest::keyClicks(f.find("mskDt"), "15082024");
        QTest::keyClick(f.find("mskDt"), Qt::Key_Return);
        f.enter("txtBank", "hdfc bank");
        f.enter("txtAppFormNo", "a-17");
        // 150 is above the quantity of 100, so the row stays open with the error shown.
        f.enter("txtAllotedQty", "150");
        QCOMPARE(f.messages.lastText(), ApplicationChecks::AboveQuantityText);
        QVERIFY(f.screen->isEditing());
        f.enter("txtAllotedQty", "50");
        // Amount is the allotment times the rate: 50 × 120 = 6000, after which the row is saved
        // and the focus goes back to the list.
        QCOMPARE(f.find("txtAmount")->text(), QStringLiteral("6000"));
        QVERIFY(!f.screen->isEditing());
        QVERIFY(f.screen->list()->hasFocus());

        // Bank and form number are stored in capitals, and the new row takes SrNo 6, one past the
        // fixture's 5.
        QCOMPARE(
            f.stored(
                "SELECT CSrNo || '|' || Qty || '|' || Rate || '|' || Amount || '|' || ChNo || '|' || PDt "
                "|| '|' || Bank || '|' || AppFormNo || '|' || AllotedQty FROM tbl_Application "
                "WHERE SrNo = 6"),
            QStringLiteral("7|100|120.0|6000.0|445566|2024-08-15|HDFC BANK|A-17|50"));
        QCOMPARE(f.screen->model()->row(1).key, std::optional(6));
        QCOMPARE(f.screen->model()->row(1).name, QStringLiteral("ANIL"));
    }

    // The second of two clients named alike is stored as itself, and the
    // first is still offered afterwards.
    void theSecondOfTwoClientsNamedAlikeIsStoredAsItself()
    {
        Fixture f;
        f.open();
        f.find<QToolButton>("cmdAdd")->click();
        auto *clients = f.find<QComboBox>("cmbName");
        // The alike-named clients are listed in serial order, so client 9 is at index 1.
        QCOMPARE(clients->findData(9), 1);
        clients->setCurrentIndex(1);
        QTest::keyClick(clients, Qt::Key_Return);
        f.enter("txtQty", "10");
        // Enter on these boxes without typing keeps what they hold, and an empty allotment is
        // accepted.
        for (const char *box : {"txtRate", "txtCHNo", "mskDt", "txtBank", "txtAppFormNo"})
            QTest::keyClick(f.find(box), Qt::Key_Return);
        f.enter("txtAllotedQty", "");
        QVERIFY(!f.screen->isEditing());
        QCOMPARE(f.stored("SELECT group_concat(CSrNo) FROM tbl_Application WHERE SrNo = 6"),
                 QStringLiteral("9"));
        QCOMPARE(f.screen->model()->row(1).name, QStringLiteral("ANIL"));
        QCOMPARE(f.screen->model()->row(1).cSrNo, QStringLiteral("9"));

        f.find<QToolButton>("cmdAdd")->click();
        // Only the remaining ANIL and ZUBIN are offered now, and the ANIL no longer carries a
        // serial number since no other client shares the name.
        QCOMPARE(clients->count(), 2);
        QCOMPARE(clients->itemData(0).toInt(), 7);
        QCOMPARE(clients->itemText(0), QStringLiteral("ANIL"));
    }

    // Another issue picked with the mouse (no Enter, the box keeps the
    // focus or loses it to the tool bar, which takes no focus) and then the
    // tool bar's Add: the list is already the new issue's, and so is the row.
    void anIssuePickedWithTheMouseIsTheOneAddUses()
    {
        Fixture f;
        f.open();
        // The rate is changed after the screen opened, so the 90 seen later is read when the row
        // is added.
        f.office.exec("UPDATE tbl_Format SET IRate = 90 WHERE SrNo = 2");
        auto *issues = f.find<QComboBox>("cmbFname");
        // Setting the index without Enter, as a mouse pick does, already reloads the list and the
        // issue number box.
        issues->setCurrentIndex(issues->findText("XYZ LTD"));
        QCOMPARE(f.screen->model()->total(), 0);
        QCOMPARE(f.find("txtISrNo")->text(), QStringLiteral("2"));

        f.find<QToolButton>("cmdAdd")->click();
        QVERIFY(f.screen->isEditing());
        QVERIFY(!issues->isEnabled()); // the row's issue cannot change under it
        auto *clients = f.find<QComboBox>("cmbName");
        QCOMPARE(clients->count(), 4); // SUNIL has no application in XYZ LTD
        clients->setCurrentIndex(clients->findData(11));
        QTest::keyClick(clients, Qt::Key_Return);
        f.enter("txtQty", "10");
        QCOMPARE(f.find("txtRate")->text(), QStringLiteral("90"));
        for (const char *box : {"txtRate", "txtCHNo", "mskDt", "txtBank", "txtAppFormNo"})
            QTest::keyClick(f.find(box), Qt::Key_Return);
        f.enter("txtAllotedQty", "");
        QVERIFY(!f.screen->isEditing());
        QVERIFY(issues->isEnabled());
        // The row is stored with issue 2 and broker 1 (KOTAK, still chosen), at the rate 90 read
        // from the table.
        QCOMPARE(
            f.stored("SELECT ISrNo || '|' || MBCode || '|' || Rate FROM tbl_Application WHERE CSrNo = 11"),
            QStringLiteral("2|1|90.0"));

        // Back to the first issue by the keyboard's arrow: its row again.
        issues->setFocus();
        // Up from XYZ LTD moves to ABC LTD, and that alone brings its one stored row back.
        QTest::keyClick(issues, Qt::Key_Up);
        QCOMPARE(issues->currentText(), QStringLiteral("ABC LTD"));
        QCOMPARE(f.screen->model()->total(), 1);
        QCOMPARE(f.screen->model()->row(0).key, std::optional(5));
    }

    // An allotment cleared on a stored row is cleared in the table too, and
    // the calculation no longer earns on it.
    void aClearedAllotmentIsStoredCleared()
    {
        Fixture f;
        // 7200 is 60 × 120, so clearing the allotment should bring the amount down to 0.
        f.office.exec("UPDATE tbl_Application SET AllotedQty = 60, Amount = 7200 WHERE SrNo = 5");
        f.open();
        QCOMPARE(f.screen->model()->row(0).allotedQty, QStringLiteral("60"));
        // Enter on the list opens the current row for editing, with the focus going to txtQty.
        QTest::keyClick(f.screen->list(), Qt::Key_Return);
        for (const char *box : {"txtQty", "txtRate", "txtCHNo", "mskDt", "txtBank", "txtAppFormNo"})
            QTest::keyClick(f.find(box), Qt::Key_Return);
        f.enter("txtAllotedQty", "");
        QVERIFY(!f.screen->isEditing());
        QCOMPARE(f.screen->model()->row(0).amount, QStringLiteral("0"));
        QCOMPARE(f.stored("SELECT ifnull(AllotedQty, 'null') || '|' || Amount FROM tbl_Application"),
                 QStringLiteral("null|0.0"));
    }

    // Add puts a model row in at once, which Escape removes again without touching the table.
    void escapeAbandonsANewRow()
    {
        Fixture f;
        f.open();
        f.find<QToolButton>("cmdAdd")->click();
        QCOMPARE(f.screen->model()->total(), 2);
        QTest::keyClick(f.find<QComboBox>("cmbName"), Qt::Key_Escape);
        QVERIFY(!f.screen->isEditing());
        QCOMPARE(f.screen->model()->total(), 1);
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Application").toInt(), 1);
    }

    // Pressing Enter on the date box without typing keeps the stored 2024-08-01, and -5 is refused
    // before the empty allotment is saved as NULL.
    void editingAStoredRowKeepsItsDateWhenNoneIsTyped()
    {
        Fixture f;
        f.open();
        QTest::keyClick(f.screen->list(), Qt::Key_Return);
        QVERIFY(f.find("txtQty")->hasFocus());
        QCOMPARE(f.find("mskDt")->text(), QStringLiteral("01/08/2024"));
        f.enter("txtQty", "200");
        for (const char *box : {"txtRate", "txtCHNo", "mskDt", "txtBank", "txtAppFormNo"})
            QTest::keyClick(f.find(box), Qt::Key_Return);
        f.enter("txtAllotedQty", "-5");
        QCOMPARE(f.messages.lastText(), ApplicationChecks::BelowZeroText);
        f.enter("txtAllotedQty", "");
        QVERIFY(!f.screen->isEditing());
        QCOMPARE(
            f.stored("SELECT Qty || '|' || PDt || '|' || ifnull(AllotedQty, 'null') FROM tbl_Application"),
            QStringLiteral("200|2024-08-01|null"));
        QCOMPARE(f.screen->model()->row(0).qty, QStringLiteral("200"));
    }

    // The trigger aborts every update, and the SQLite message comes back after a "Hide Frame"
    // line; the edit still ends, and the model keeps showing the stored quantity of 100.
    void aFailedWriteLeavesTheStoredValuesShowing()
    {
        Fixture f;
        f.open();
        f.office.exec("CREATE TRIGGER refuse BEFORE UPDATE ON tbl_Application "
                      "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
        QTest::keyClick(f.screen->list(), Qt::Key_Return);
        f.enter("txtQty", "300");
        for (const char *box : {"txtRate", "txtCHNo", "mskDt", "txtBank", "txtAppFormNo"})
            QTest::keyClick(f.find(box), Qt::Key_Return);
        f.enter("txtAllotedQty", "");
        QCOMPARE(f.messages.lastText(), QStringLiteral("Hide Frame\r\ndisk is full"));
        QVERIFY(!f.screen->isEditing());
        QCOMPARE(f.screen->model()->row(0).qty, QStringLiteral("100"));
    }

    // The first question is answered No; answer(true) sets the reply for the next one.
    void deleteAsksAndRemovesTheRow()
    {
        Fixture f;
        f.open();
        f.find<QToolButton>("cmdDelete")->click(); // answered No
        QCOMPARE(f.messages.lastText(), ApplicationScreen::DeleteQuestion);
        QCOMPARE(f.screen->model()->total(), 1);
        f.messages.answer(true);
        f.find<QToolButton>("cmdDelete")->click();
        QCOMPARE(f.screen->model()->total(), 0);
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Application").toInt(), 0);
    }

    // No issue or broker is chosen, so the list holds only the keyless row, which Enter will not
    // open.
    void theEmptyRowCannotBeEdited()
    {
        Fixture f;
        f.screen->list()->setFocus();
        f.screen->list()->selectRow(0);
        QTest::keyClick(f.screen->list(), Qt::Key_Return);
        QVERIFY(!f.screen->isEditing());
    }

    // Three rows differing in quantity, cheque and date; the message counts one transferred and
    // one left out.
    void transferDialogWritesTheRun()
    {
        Fixture f;
        TransferDialog dialog(f.office.db(), "ABC LTD",
                              {{7, "100", "15000", "445566", "15/08/2024", "HDFC BANK"},
                               {9, "0", "0", "1", "15/08/2024", "SBI"},
                               {11, "100", "15000", "", "", ""}});
        auto *brokers = dialog.findChild<QComboBox *>("cmbMBName");
        // The dialog lists main brokers in stored order (KOTAK, then ENAM) and starts on the
        // first, so index 1 is ENAM, MBCode 3.
        QCOMPARE(brokers->currentText(), QStringLiteral("KOTAK")); // stored order, first chosen
        brokers->setCurrentIndex(1);
        dialog.findChild<QPushButton *>("cmdOK")->click();
        QCOMPARE(f.messages.shown.last().icon, Icon::Information);
        QVERIFY(f.messages.lastText().startsWith(PrintTransfer::DoneText));
        QVERIFY(f.messages.lastText().contains("1 Row(s) Transferred, 1 Row(s) Left Out"));
        // The stored rate 150.0 equals the row's 15000 over its 100.
        QCOMPARE(f.stored("SELECT MBCode || '|' || Rate FROM tbl_Application WHERE CSrNo = 7"),
                 QStringLiteral("3|150.0"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // By keyboard alone: Enter in the broker list chooses and moves on to
    // OK, and Enter there transfers.
    void transferByEnterAlone()
    {
        Fixture f;
        TransferDialog dialog(f.office.db(), "ABC LTD",
                              {{7, "100", "15000", "445566", "15/08/2024", "HDFC BANK"}});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        auto *brokers = dialog.findChild<QComboBox *>("cmbMBName");
        brokers->setFocus();
        // Focus and activation arrive through the event loop, so QTRY_COMPARE waits for them.
        QTRY_COMPARE(QApplication::focusWidget(), brokers);
        QTest::keyClick(brokers, Qt::Key_Return);
        auto *ok = dialog.findChild<QPushButton *>("cmdOK");
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Return);
        // Exactly one message: the broker's Enter moved on to OK without showing an error first.
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown.last().icon, Icon::Information);
        QVERIFY(f.messages.lastText().startsWith(PrintTransfer::DoneText));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // KOTAK, the broker chosen at start, is the one stored.
        QCOMPARE(f.stored("SELECT MBCode FROM tbl_Application WHERE CSrNo = 7"), QStringLiteral("1"));
    }

    // The only row has no cheque or date, so nothing is transferred and the table keeps just the
    // fixture's row.
    void transferWithNothingPaid()
    {
        Fixture f;
        TransferDialog dialog(f.office.db(), "ABC LTD", {{11, "100", "15000", "", "", ""}});
        dialog.findChild<QPushButton *>("cmdOK")->click();
        QCOMPARE(f.messages.lastText(), PrintTransfer::NothingText);
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Application").toInt(), 1);
    }
};

// QTEST_MAIN creates the QApplication these widget tests need and runs each private slot in turn.
QTEST_MAIN(TestApplicationScreen)
#include "tst_applicationscreen.moc"
