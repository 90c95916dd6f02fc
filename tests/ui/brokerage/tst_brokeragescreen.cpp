/*
 * Drives the brokerage screen as a user would, finding widgets by object name over a
 * BrokerageOffice database, and checks both the widgets and the stored rows. Each test first
 * builds its office and any extra rules. It then builds a RecordingMessages, which collects the
 * message boxes and can answer a confirmation, and finally a Screen, whose lists already hold the
 * database's rows once it is built. Saving, editing and deleting go through the toolbar buttons.
 * The calculation panel opens with cmdCalculate and runs with its OK button.
 */
#include "brokerage/BrokerageOffice.h"

#include "core/brokerage/BrokerageCalculation.h"
#include "support/RecordingMessages.h"
#include "ui/brokerage/BrokerageScreen.h"
#include "ui/brokerage/CalculationPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using Icon = MessageService::Icon;

// The brokerage screen on the small office of BrokerageOffice, shown and active.
struct Screen
{
    // Built from the office's database, so the office must outlive the Screen; each test declares
    // its office first, so the office is destroyed after the widget.
    BrokerageScreen widget;

    explicit Screen(const BrokerageOffice &office)
        : widget(office.db())
    {
        // Shown and made the active window so that setFocus takes effect at once and
        // QApplication::focusWidget, checked after a refused save, reports the box that got focus.
        widget.show();
        QApplication::setActiveWindow(&widget);
    }

    // Looks a child up by object name, as a QLineEdit unless told otherwise; a wrong name or type
    // stops the whole run with qFatal instead of failing later on a null pointer.
    template <typename T = QLineEdit> T *find(const QString &name)
    {
        T *w = widget.findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }
    QComboBox *list(const QString &name) { return find<QComboBox>(name); }
    // Item texts in list order, so a test can compare a whole list, sort order included, with one
    // QStringList.
    QStringList items(const QString &name)
    {
        QStringList out;
        for (int i = 0; i < list(name)->count(); ++i)
            out << list(name)->itemText(i);
        return out;
    }
    // Picks an item by its exact text. setCurrentIndex emits the index-change signals but not
    // activated, so the screen reactions the tests check come from those signals. A missing item
    // stops the run.
    void choose(const QString &name, const QString &text)
    {
        QComboBox *box = list(name);
        const int index = box->findText(text);
        if (index < 0)
            qFatal("%s has no %s", qPrintable(name), qPrintable(text));
        box->setCurrentIndex(index);
    }
    // Selecting all before the keys makes the typed text replace what the box holds, as when -1
    // becomes 1.5 before the second save.
    void type(const QString &box, const QString &text)
    {
        QLineEdit *edit = find(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void press(const QString &button) { find<QToolButton>(button)->click(); }
    // Fills a rule in this order because choosing the type refills the broker list and can reset
    // the commission type. A broker or commission type chosen first could be undone, or could be
    // missing from the list and stop the run.
    void enter(const QString &issue, const QString &type, const QString &broker, const QString &commType,
               const QString &value)
    {
        choose("cmbFname", issue);
        choose("cmbType", type);
        choose("cmbBName", broker);
        choose("cmbCommType", commType);
        this->type("txtVal", value);
    }
    QTableView *rules() { return find<QTableView>("lstView"); }
    // Display text of a cell as the view shows it, so row numbers follow the current sort.
    QString cell(int row, int column) { return rules()->model()->index(row, column).data().toString(); }
    // Aims at the middle of the row's first cell.
    void doubleClick(int row)
    {
        QTableView *view = rules();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // The view takes a double click only on the row that the first press picked.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The calculation panel's rule list.
    QTreeWidget *panelList() { return find<QTreeWidget>("LstView1"); }
    QString mode() { return find<QLabel>("lblMode")->text(); }
};

} // namespace

// The brokerage screen: its lists, the save and delete guards as the user
// meets them, and the calculation panel.
class TestBrokerageScreen : public QObject
{
    Q_OBJECT

private slots:
    void typeChoosesTheBrokerList()
    {
        BrokerageOffice office;
        RecordingMessages shown;
        Screen s(office);
        // A fresh screen has receivable chosen and only the main broker listed. Issues are in name
        // order, serial number 1 is ready and today's date is shown in day/month/year form.
        QCOMPARE(s.list("cmbType")->currentText(), QString("Receivable"));
        QCOMPARE(s.items("cmbBName"), (QStringList{"MAIN ONE"}));
        QCOMPARE(s.items("cmbFname"), (QStringList{"ALPHA", "BETA", "GAMMA"}));
        QCOMPARE(s.find("txtSrNo")->text(), QString("1"));
        QCOMPARE(s.find("mskDt")->text(), QDate::currentDate().toString("dd/MM/yyyy"));

        // Sharing is not allowed for a receivable rule, so the list falls back to Percent.
        s.choose("cmbCommType", "Sharing");
        QCOMPARE(s.list("cmbCommType")->currentText(), QString("Percent"));

        s.choose("cmbType", "Payable");
        // Payable lists the sub-brokers by name, so SUB THREE comes before SUB TWO, and picking
        // one shows its code in txtBroker.
        QCOMPARE(s.items("cmbBName"), (QStringList{"SUB THREE", "SUB TWO"}));
        s.choose("cmbBName", "SUB TWO");
        QCOMPARE(s.find("txtBroker")->text(), QString("2"));
        s.choose("cmbCommType", "Sharing");
        QCOMPARE(s.list("cmbCommType")->currentText(), QString("Sharing"));
        // Back to receivable: the sharing choice cannot stay.
        s.choose("cmbType", "Receivable");
        QCOMPARE(s.list("cmbCommType")->currentText(), QString("Percent"));
        QCOMPARE(s.find("txtBroker")->text(), QString());
        // None of these changes raised a message box.
        QVERIFY(shown.shown.isEmpty());
    }

    void savesChecksAndRefusesDuplicates()
    {
        BrokerageOffice office;
        RecordingMessages shown;
        Screen s(office);
        // A negative value is refused with an error, and focus goes back to the value box for
        // correction.
        s.enter("ALPHA", "Receivable", "MAIN ONE", "Percent", "-1");
        s.press("cmdSave");
        QCOMPARE(shown.lastText(), QString("Value is greater than 0 (zero)..."));
        QCOMPARE(shown.shown.last().icon, Icon::Error);
        QCOMPARE(QApplication::focusWidget(), s.find("txtVal"));

        s.type("txtVal", "1.5");
        s.press("cmdSave");
        QCOMPARE(shown.lastText(), QString("Record is Saved"));
        // The stored row keeps codes, not names: issue 1 is ALPHA and broker 1 is MAIN ONE. A new
        // rule starts as not executed.
        QCOMPARE(
            office
                .scalar("SELECT Issue || '/' || Broker || '/' || Type || '/' || CommType || '/' || Val || "
                        "'/' || Executed FROM tbl_Brokerage")
                .toString(),
            QString("1/1/Receivable/Percent/1.5/N"));
        QCOMPARE(s.rules()->model()->rowCount(), 1);
        // After a save the next serial number is offered, the issue is cleared and the screen is
        // back in Add New mode.
        QCOMPARE(s.find("txtSrNo")->text(), QString("2"));
        QCOMPARE(s.list("cmbFname")->currentIndex(), -1);
        QCOMPARE(s.mode(), QString("Add New"));

        // The same issue, type, broker and commission type with a different value counts as the
        // same rule, so the value is not part of the duplicate check.
        s.enter("ALPHA", "Receivable", "MAIN ONE", "Percent", "3");
        s.press("cmdSave");
        QCOMPARE(shown.lastText(), QString("This Brokerage Entry is Already Exist !"));
        QCOMPARE(shown.shown.last().icon, Icon::Warning);
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Brokerage").toInt(), 1);
    }

    // After a save the type stays chosen, so the broker list is there for
    // the next rule; an edit that would make a rule the twin of another is
    // refused like a new one.
    void saveKeepsTheTypeAndEditsRefuseDuplicates()
    {
        BrokerageOffice office;
        RecordingMessages shown;
        Screen s(office);
        s.enter("ALPHA", "Payable", "SUB TWO", "Percent", "2");
        s.press("cmdSave");
        QCOMPARE(shown.lastText(), QString("Record is Saved"));
        // The type survives the save and its broker list stays loaded, while the broker itself is
        // cleared.
        QCOMPARE(s.list("cmbType")->currentText(), QString("Payable"));
        QCOMPARE(s.items("cmbBName"), (QStringList{"SUB THREE", "SUB TWO"}));
        QCOMPARE(s.list("cmbBName")->currentIndex(), -1);

        // A different commission type makes a different rule, so this second save passes.
        s.enter("ALPHA", "Payable", "SUB TWO", "Per Application", "10");
        s.press("cmdSave");
        QCOMPARE(shown.lastText(), QString("Record is Saved"));

        // Row 1 is the second rule, serial 2; loading it switches to Edit mode.
        s.doubleClick(1);
        QCOMPARE(s.mode(), QString("Edit"));
        QCOMPARE(s.find("txtSrNo")->text(), QString("2"));
        // Switching it to Percent would make it the twin of serial 1. The update is refused, the
        // stored row keeps Per Application, and the screen stays in Edit so the user can change
        // it.
        s.choose("cmbCommType", "Percent");
        s.press("cmdSave");
        QCOMPARE(shown.lastText(), BrokerageScreen::ExistsText);
        QCOMPARE(shown.shown.last().icon, Icon::Warning);
        QCOMPARE(office.scalar("SELECT CommType FROM tbl_Brokerage WHERE SrNo = 2").toString(),
                 QString("Per Application"));
        QCOMPARE(s.mode(), QString("Edit"));
    }

    void executedRulesRefuseEditAndDelete()
    {
        BrokerageOffice office;
        // addRule takes issue, broker, type, commission type and value. These rules get serials 1
        // and 2, and serial 1 is then marked as executed.
        office.addRule(1, 1, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        office.addRule(2, 1, BrokerageRule::Receivable, BrokerageRule::PerApplication, 25);
        office.exec("UPDATE tbl_Brokerage SET Executed = 'Y' WHERE SrNo = 1");
        RecordingMessages shown;
        Screen s(office);

        // Delete with nothing loaded only asks for a selection.
        s.press("cmdDelete");
        QCOMPARE(shown.lastText(), QString("Please Select Record First !"));

        s.doubleClick(0);
        QVERIFY(s.widget.isEditing());
        QCOMPARE(s.mode(), QString("Edit"));
        QCOMPARE(s.find("txtVal")->text(), QString("1.5"));
        // While a rule is being edited the rule list is disabled, so another row cannot be loaded
        // over it.
        QVERIFY(!s.rules()->isEnabled());
        s.type("txtVal", "2");
        s.press("cmdSave");
        // An executed rule refuses both update and delete, and its stored value stays 1.5.
        QCOMPARE(shown.lastText(), BrokerageScreen::ExecutedEditText);
        s.press("cmdDelete");
        QCOMPARE(shown.lastText(), BrokerageScreen::ExecutedDeleteText);
        QCOMPARE(office.scalar("SELECT Val FROM tbl_Brokerage WHERE SrNo = 1").toDouble(), 1.5);

        // Cancel ends the edit, so the list can be used again.
        s.press("cmdCancel");
        QVERIFY(!s.widget.isEditing());
        s.doubleClick(1);
        // Row 1 is serial 2, whose issue 2 is BETA.
        QCOMPARE(s.list("cmbFname")->currentText(), QString("BETA"));
        QCOMPARE(s.list("cmbCommType")->currentText(), QString("Per Application"));
        s.type("txtVal", "30");
        s.press("cmdSave");
        QCOMPARE(shown.lastText(), QString("Record is Updated"));
        QCOMPARE(office.scalar("SELECT Val FROM tbl_Brokerage WHERE SrNo = 2").toDouble(), 30.0);

        s.doubleClick(1);
        // The answer is set before the press so the delete confirmation is answered yes.
        shown.answer(true);
        s.press("cmdDelete");
        QCOMPARE(shown.lastText(), QString("Record is Deleted"));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Brokerage").toInt(), 1);
        // Both the table and the view drop the deleted rule.
        QCOMPARE(s.rules()->model()->rowCount(), 1);
    }

    void headerSortsAndSearchBoxesSelect()
    {
        BrokerageOffice office;
        // An extra broker with code 10, so sorting the broker column by its code text puts 10
        // between 1 and 2.
        office.exec("INSERT INTO tbl_MBMaster VALUES (10, 'AARDVARK', 'Main')");
        office.addRule(1, 10, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        office.addRule(2, 1, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        office.addRule(3, 2, BrokerageRule::Payable, BrokerageRule::Percent, 1.5);
        Screen s(office);
        QHeaderView *header = s.rules()->horizontalHeader();
        auto clickHeader = [&](int column) {
            // Clicks 5 pixels inside the section's left edge at mid-height, which lands on that
            // section's header.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        clickHeader(3); // "Broker", by code: 1, 10, 2
        QCOMPARE((QStringList{s.cell(0, 0), s.cell(1, 0), s.cell(2, 0)}),
                 (QStringList{"BETA", "ALPHA", "GAMMA"}));
        // Sorting again keeps the selection on the same rule.
        // (A second click this soon would be a double click.)
        s.rules()->selectRow(0);
        // Sorting by issue gives ALPHA, BETA, GAMMA, so the selected BETA moves from row 0 to row
        // 1 and stays current.
        emit header->sectionClicked(0);
        QCOMPARE(s.rules()->currentIndex().row(), 1);
        QCOMPARE(s.cell(1, 0), QString("BETA"));

        // Each search box moves the current row to the first match as it is typed.
        s.type("txtSearchIssue", "gam");
        QCOMPARE(s.rules()->currentIndex().row(), 2);
        s.type("txtSearchOther", "aard"); // ALPHA's broker
        QCOMPARE(s.rules()->currentIndex().row(), 0);
    }

    void calculatePanelAppliesTheTickedRules()
    {
        BrokerageOffice office;
        // All three rules are for ALPHA. Serials 1 to 3 are the sharing payable, the receivable
        // and the percent payable.
        office.addRule(1, 2, BrokerageRule::Payable, BrokerageRule::Sharing, 40);
        office.addRule(1, 1, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        office.addRule(1, 3, BrokerageRule::Payable, BrokerageRule::Percent, 1);
        RecordingMessages shown;
        Screen s(office);

        s.press("cmdCalculate");
        QVERIFY(s.find<CalculationPanel>("fraComm")->isVisible());
        // While the panel is open the toolbar is disabled.
        QVERIFY(!s.find<QToolBar>("Toolbar1")->isEnabled());
        QTreeWidget *list = s.panelList();
        QStringList order;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            order << list->topLevelItem(i)->text(1) + " " + list->topLevelItem(i)->text(2);
        // Columns 1 and 2 hold serial and type: the receivable rule comes first, then the payables
        // by serial.
        QCOMPARE(order, (QStringList{"2 Receivable", "1 Payable", "3 Payable"}));
        QCOMPARE(list->headerItem()->text(3), QString("Broker"));
        QCOMPARE(list->topLevelItem(1)->text(3), QString("SUB TWO"));
        QCOMPARE(list->topLevelItem(2)->text(3), QString("SUB THREE"));

        // Escape closes the panel without calculating.
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!s.find<CalculationPanel>("fraComm")->isVisible());
        QVERIFY(s.find<QToolBar>("Toolbar1")->isEnabled());
        // Nothing was run, so no rule is marked executed.
        QCOMPARE(office.executedMarks(), QString("N,N,N"));

        s.press("cmdCalculate");
        // chkAll ticks every rule before OK runs them.
        s.find<QCheckBox>("chkAll")->click();
        s.find<QPushButton>("cmdOK")->click();
        // One box for the run, a line per rule with its number and broker.
        QCOMPARE(shown.texts(),
                 QStringList{BrokerageCalculation::calculatedText("ALPHA", "Receivable") +
                             " (Sr.No 2, MAIN ONE)\r\n" +
                             BrokerageCalculation::calculatedText("ALPHA", "Payable") +
                             " (Sr.No 1, SUB TWO)\r\n" + BrokerageCalculation::noRecordText("ALPHA") +
                             " (Sr.No 3, SUB THREE)"});
        // One rule found nothing to apply, and the box is a warning.
        QCOMPARE(shown.shown.last().icon, Icon::Warning);
        QCOMPARE(office.alphaColumn("AmtP"), QString("36,0,0"));
        // The panel closes after the run.
        QVERIFY(!s.find<CalculationPanel>("fraComm")->isVisible());
        // Column 6 shows the executed mark: the two rules that were applied read Y, and the one
        // that found nothing stays N.
        QStringList marks;
        for (int r = 0; r < 3; ++r)
            marks << s.cell(r, 6);
        QCOMPARE(marks, (QStringList{"Y", "Y", "N"})); // list order: receivable, then payables
    }

    void aFailedCalculationIsShownAndChangesNothing()
    {
        BrokerageOffice office;
        office.addRule(1, 1, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        office.addRule(1, 2, BrokerageRule::Payable, BrokerageRule::Sharing, 40);
        // The trigger makes the executed-mark update fail for serial 2, which the run reaches
        // after the receivable serial 1.
        office.exec("CREATE TRIGGER refuse BEFORE UPDATE OF Executed ON tbl_Brokerage WHEN NEW.SrNo = 2 "
                    "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        RecordingMessages shown;
        Screen s(office);
        s.press("cmdCalculate");
        s.find<QCheckBox>("chkAll")->click();
        s.find<QPushButton>("cmdOK")->click();
        // Only one box appears, an error that names the handler and carries the database's
        // message.
        QCOMPARE(shown.shown.size(), 1);
        QCOMPARE(shown.shown.last().icon, Icon::Error);
        QVERIFY(shown.lastText().startsWith("cmdbtn_click\r\n"));
        QVERIFY(shown.lastText().contains("injected failure"));
        // Nothing from the run stays: the amounts are unchanged, and even serial 1, reached before
        // the failure, is still N in the table and in the view.
        QCOMPARE(office.alphaColumn("AmtR"), QString("5,5,5"));
        QCOMPARE(office.executedMarks(), QString("N,N"));
        QCOMPARE(s.cell(0, 6), QString("N"));
        // The screen is usable again after the error.
        QVERIFY(s.widget.isEnabled());
    }
};

// QTEST_MAIN builds the QApplication the widgets need. The moc include is needed because the
// Q_OBJECT test class lives in this .cpp.
QTEST_MAIN(TestBrokerageScreen)
#include "tst_brokeragescreen.moc"
