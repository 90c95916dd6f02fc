/*
 * Exercises the client entry screen, titled "Form Entry", through its widgets. Most tests build a
 * ClientScreenFixture and act by typing, pressing Enter and clicking toolbar buttons found by
 * object name. They then read back widget state, the recorded message texts and icons, the name of
 * the focused widget, and rows in tbl_Record and tbl_DeletedRecord. Tests of the "..." quick-add
 * buttons and the menus instead build a ProgramWindow, so the client screen sits in the main
 * window's MDI workspace beside the registered master screens. That lets a QuickAdd request be
 * followed from the button through the master dialog and back to the client screen's lists.
 */
#include "ClientScreenFixture.h"

#include "core/clients/ClientChecks.h"
#include "core/clients/ClientLists.h"
#include "core/clients/ClientStore.h"
#include "core/clients/PanCheck.h"
#include "core/masters/QuickAdd.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/clients/ClientFindPanel.h"
#include "ui/clients/ClientScreens.h"
#include "ui/masters/MasterScreens.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

using Icon = MessageService::Icon;

// Reads every item text of a combo box in order, so a list's contents can be compared as one
// QStringList.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// A message box takes the activation from the main window and gives it back
// when it closes, as a real one does.
class ModalMessages : public RecordingMessages
{
public:
    // The window to reactivate after each recorded message; while it is null, show only records.
    QWidget *window = nullptr;
    void show(Icon icon, const QString &text, const QString &title = {}) override
    {
        RecordingMessages::show(icon, text, title);
        // Setting no active window and then this one again makes the window lose and regain
        // activation, which is what a closing modal box causes in the program.
        if (window) {
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(window);
        }
    }
};

// A fully filled client, stored by the load, update, delete and find tests. The load test expects
// sbCode 7 and fCode 9 to show as BHATT SECURITIES and D'SOUZA. secondName2, sbaCode and dt let
// the update test check that values not retyped survive a save.
ClientRecord storedClient()
{
    ClientRecord r;
    r.sbCode = 7;
    r.fCode = 9;
    r.dt = QDate(2023, 3, 4);
    r.sbaCode = "OLD AGENT";
    r.status = ClientLists::statuses().at(2);
    r.applicant1Name = "RAVI SHAH";
    r.applicant2Name = "SITA SHAH";
    r.secondName2 = "OLD PART";
    r.applicant1Pan = "ABCDE1234F";
    r.applicant2Pan = "PQRST6789Z";
    r.applicant1BirthDate = QDate(1970, 1, 31);
    r.applicant2BirthDate = QDate(1975, 6, 1);
    r.dpType = ClientLists::depositoryTypes().at(ClientLists::Cdsl);
    r.dpName = "AXIS BANK";
    r.dpId = "12345";
    r.accNo = "1203000000123456";
    r.address = "FLAT 4\nSHANTI NIWAS";
    r.city = "SURAT";
    r.category = ClientLists::categories().at(1);
    r.occupation = "Business";
    r.eMail = "ravi@shah.in";
    r.nomineeBirthDate = "01/02/2010";
    r.bankName = "SBI";
    r.rtgs = "R1";
    r.ifsc = "SBIN0000123";
    return r;
}

// The master a "..." button opened: a dialog of its own over the client
// screen, holding the master screen.
QWidget *masterIn(QWidget *dialog, const char *screenName)
{
    // Null when no dialog is given, so callers can pass QApplication::activeModalWidget() straight
    // in and check the result.
    return dialog ? dialog->findChild<QWidget *>(screenName) : nullptr;
}

// The program's window over `office` with the masters and the client
// screen on its menus, shown at `size` and active.
struct ProgramWindow
{
    // screens is declared before main, so it is constructed first and can be filled inside main's
    // initializer; reversing the two members would hand MainWindow a registry that does not exist
    // yet.
    ScreenRegistry screens;
    MainWindow main;

    explicit ProgramWindow(TestOffice &office, QSize size = {1400, 1000})
        : main(office.session(), withScreens(screens))
    {
        main.resize(size);
        main.show();
        // The window is made active explicitly rather than waiting for the platform to activate
        // it.
        QApplication::setActiveWindow(&main);
    }

private:
    // Registers the master and client screens and returns the same registry, so the registration
    // runs in the member initializer list before MainWindow receives it.
    static const ScreenRegistry &withScreens(ScreenRegistry &screens)
    {
        MasterScreens::registerAll(screens);
        ClientScreens::registerAll(screens);
        return screens;
    }
};

} // namespace

// These declarations let both enums serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(MessageService::Answer)
Q_DECLARE_METATYPE(QuickAdd::Kind)

class TestClientScreen : public QObject
{
    Q_OBJECT

private slots:
    void opensWithItsListsAndFirstChoices()
    {
        ClientScreenFixture f;
        QCOMPARE(f.screen->windowTitle(), QStringLiteral("Form Entry"));
        QCOMPARE(items(f.list("cmbSBName")), QStringList({"ANAND & CO", "BHATT SECURITIES"}));
        QCOMPARE(items(f.list("cmbFName")), QStringList({"SHAH", "D'SOUZA"}));
        // The first sub-broker and family are chosen on opening, and their codes, 4 and 3, show in
        // the code boxes.
        QCOMPARE(f.find("txtSBCode")->text(), QStringLiteral("4"));
        QCOMPARE(f.find("txtFCode")->text(), QStringLiteral("3"));
        QCOMPARE(items(f.list("cmbStatus")),
                 QStringList({"[IND] Individual(s)", "[HUF] Hindu Undivided Family#", "[CO] Bodies Corporate",
                              "[FI] Banks & Financial Institutions", "[MF] Mutual Funds",
                              "[NRI] Non-Resident Indians", "[IC] Insurance Companies",
                              "[VC] Venture Capital Funds", "[OTH] Others"}));
        QCOMPARE(items(f.list("cmbDPType")), QStringList({"National Securities Depository Limited",
                                                          "Central Depository Services (India) Limited"}));
        QCOMPARE(
            items(f.list("cmbCategory")),
            QStringList({"Retail Individual Bidder(s)", "Non - Institutional Bidder(s)", "QIB Bidder(s)"}));
        QCOMPARE(items(f.list("cmbOccu")), QStringList({"Service", "Business", "Student", "Housewife",
                                                        "Professional", "Farmer", "Other"}));
        for (const char *name : {"cmbStatus", "cmbDPType", "cmbCategory", "cmbSBName", "cmbFName"})
            QCOMPARE(f.list(name)->currentIndex(), 0);
        // Occupation alone starts with no choice.
        QCOMPARE(f.list("cmbOccu")->currentIndex(), -1);
        // Under the first depository type the account box takes eight characters, so of nine typed
        // digits the ninth is refused.
        QTest::keyClicks(f.find("txtAccNo"), "123456789");
        QCOMPARE(f.find("txtAccNo")->text(), QStringLiteral("12345678"));
        f.find("txtAccNo")->clear();
        // The entry date starts as today in dd/MM/yyyy, and the nominee's date as an empty mask.
        QCOMPARE(f.date("mskDt")->maskedText(), QDate::currentDate().toString("dd/MM/yyyy"));
        QCOMPARE(f.date("mskNBDt")->maskedText(), QStringLiteral("__/__/____"));
        // The first applicant's PAN and birth date stay disabled until a name is typed.
        QVERIFY(!f.find("txtPanNo")->isEnabled());
        QVERIFY(!f.date("mskBirthDt1")->isEnabled());
        QCOMPARE(f.mode(), QStringLiteral("Add New"));
        // Print is disabled in Add New mode.
        QVERIFY(!f.find<QToolButton>("tbrPrint")->isEnabled());
        QStringList toolBar;
        for (const char *name : {"tbrSave", "tbrDelete", "tbrFind", "tbrPrint", "tbrCancel", "tbrExit"})
            toolBar << f.find<QToolButton>(name)->text();
        // The ampersands give each button its Alt mnemonic; Alt+S, used in later tests, is the one
        // on Save.
        QCOMPARE(toolBar, QStringList({"&Save", "&Delete", "F&ind", "&Print", "&Cancel", "E&xit"}));
    }

    // A PAN of broad letters shows whole in each PAN box, not scrolled under
    // its frame: the text is not shortened on the way to its end, and the
    // caret after its last letter is still inside the box.
    void panBoxesShowTheWidestPanWhole()
    {
        ClientScreenFixture f;
        for (const char *name : {"txtPanNo", "txtPan1", "txtPan2"}) {
            QLineEdit *box = f.find(name);
            for (const QString &pan : {QStringLiteral("WWWPW9999W"), QStringLiteral("MMMCM8888M")}) {
                box->setText(pan);
                box->home(false);
                // The cursor rectangle's centre at the start and at the end gives the span the
                // text takes on screen. If the box scrolled, that span would be shorter than the
                // text's horizontal advance.
                const int start = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
                box->end(false);
                const int end = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
                QVERIFY2(end - start >= box->fontMetrics().horizontalAdvance(pan),
                         qPrintable(QStringLiteral("%1 scrolls %2").arg(QLatin1String(name), pan)));
                // The caret after the last letter must still lie left of the contents' right edge.
                QVERIFY2(end < box->contentsRect().right(), name);
            }
        }
    }

    void emptyMastersStopTheSave()
    {
        // Built with false, the fixture leaves the sub-broker list empty, as the next line checks,
        // so the save must stop on the missing choice.
        ClientScreenFixture f(false);
        QCOMPARE(f.list("cmbSBName")->count(), 0);
        f.typeValidRecord();
        f.press("tbrSave");
        QCOMPARE(f.messages.lastText(), QStringLiteral("Select Sub-Broker Name is Required..."));
        QCOMPARE(f.messages.shown.last().icon, Icon::Error);
        // The failure puts the focus on the list that needs a choice.
        QCOMPARE(f.focused(), QStringLiteral("cmbSBName"));
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Record").toInt(), 0);
    }

    void saveStoresTheRecordAndKeepsTheStickyChoices()
    {
        ClientScreenFixture f;
        f.list("cmbSBName")->setCurrentIndex(1);
        f.list("cmbFName")->setCurrentIndex(1); // D'SOUZA, found by its name
        // Choosing D'SOUZA shows its code, 9, in the family code box.
        QCOMPARE(f.find("txtFCode")->text(), QStringLiteral("9"));
        f.list("cmbStatus")->setCurrentIndex(3);
        f.list("cmbCategory")->setCurrentIndex(2);
        f.list("cmbOccu")->setCurrentIndex(5);
        f.typeValidRecord();
        // Enter in the PAN box upper-cases the typed letters and, since the PAN is valid, moves on
        // to the first birth date.
        f.type("txtPanNo", "abcde1234f");
        f.enter("txtPanNo");
        QCOMPARE(f.find("txtPanNo")->text(), QStringLiteral("ABCDE1234F"));
        QCOMPARE(f.focused(), QStringLiteral("mskBirthDt1"));
        // Eight digits fill the dd/MM/yyyy mask: 05111972 becomes 5 November 1972, as the stored
        // date below confirms.
        f.type("mskBirthDt1", "05111972");
        f.type("txtEMail", "Ravi@Shah.IN");
        f.find("txtEMail")->setText("Ravi@Shah.IN"); // pasted, so not upper-cased
        f.type("txtBank", "sbi");
        f.type("txtRTGS", "rtgs1");
        f.type("txtIFCI", "sbin0000123");
        f.press("tbrSave");
        QCOMPARE(f.messages.texts(), QStringList({"Record is Saved"}));
        QCOMPARE(f.messages.shown.last().icon, Icon::Information);

        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Record").toInt(), 1);
        const ClientRecord r = *ClientStore(f.office.db()).load(1);
        QCOMPARE(r.sbCode, std::optional<int>(7));
        QCOMPARE(r.fCode, std::optional<int>(9));
        QCOMPARE(r.status, QStringLiteral("[FI] Banks & Financial Institutions"));
        QCOMPARE(r.applicant1Name, QStringLiteral("RAMESH KUMAR"));
        QCOMPARE(r.applicant1Pan, QStringLiteral("ABCDE1234F"));
        QCOMPARE(r.applicant1BirthDate, QDate(1972, 11, 5));
        QVERIFY(!r.applicant2BirthDate.isValid());
        QCOMPARE(r.dt, QDate::currentDate());
        // Both typing and pasting gave mixed case, and the stored e-mail is lower-case.
        QCOMPARE(r.eMail, QStringLiteral("ravi@shah.in"));
        QCOMPARE(r.occupation, QStringLiteral("Farmer"));
        QCOMPARE(r.category, QStringLiteral("QIB Bidder(s)"));
        QCOMPARE(r.dpName, QStringLiteral("HDFC BANK"));
        QCOMPARE(r.ifsc, QStringLiteral("SBIN0000123"));
        // An empty nominee date is stored as the empty text.
        QCOMPARE(f.office.scalar("SELECT NBDt IS NULL FROM tbl_Record").toInt(), 0);
        QCOMPARE(r.nomineeBirthDate, QString());

        // The choices stay, the record's own fields are empty.
        QCOMPARE(f.list("cmbSBName")->currentIndex(), 1);
        QCOMPARE(f.list("cmbFName")->currentIndex(), 1);
        QCOMPARE(f.list("cmbStatus")->currentIndex(), 3);
        QCOMPARE(f.list("cmbDPType")->currentIndex(), 0);
        // The participant name and its DP ID, IN3001, also stay after the save.
        QCOMPARE(f.list("txtDPName")->currentText(), QStringLiteral("HDFC BANK"));
        QCOMPARE(f.find("txtDPID")->text(), QStringLiteral("IN3001"));
        QCOMPARE(f.list("cmbCategory")->currentIndex(), 2);
        QCOMPARE(f.find("txtSBCode")->text(), QStringLiteral("7"));
        QCOMPARE(f.find("txtFCode")->text(), QStringLiteral("9"));
        // Every box belonging to the record itself is emptied, the serial number included.
        for (const char *box : {"txtFirstName1", "txtPanNo", "txtAccNo", "txtCity", "txtEMail", "txtBank",
                                "txtRTGS", "txtIFCI", "txtSrNo"})
            QVERIFY2(f.find(box)->text().isEmpty(), box);
        QVERIFY(f.find<QPlainTextEdit>("txtAddress")->toPlainText().isEmpty());
        QCOMPARE(f.date("mskBirthDt1")->maskedText(), QStringLiteral("__/__/____"));
        QVERIFY(!f.find("txtPanNo")->isEnabled());
        QCOMPARE(f.list("cmbOccu")->currentIndex(), -1);
        // After a save the focus goes back to the sub-broker list, ready for the next client.
        QCOMPARE(f.focused(), QStringLiteral("cmbSBName"));
        QCOMPARE(f.mode(), QStringLiteral("Add New"));

        // The next client of the same family needs only its own fields; the
        // participant it keeps is stored with its own DP ID.
        f.typeValidRecord();
        f.press("tbrSave");
        // The second valid record is stored under the kept family, so two rows now have FCode 9.
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Record WHERE FCode = 9").toInt(), 2);
        // The third client gets only its name, PAN, account, address and city; the participant
        // kept from the earlier saves is stored with its DP ID, so all three rows carry HDFC BANK
        // with IN3001.
        f.type("txtFirstName1", "suresh");
        f.type("txtPanNo", "abcde1234f");
        f.type("txtAccNo", "10020031");
        f.type("txtAddress", "14 m g road");
        f.type("txtCity", "pune");
        f.press("tbrSave");
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Record WHERE DPName = 'HDFC BANK' AND DPID = 'IN3001'")
                     .toInt(),
                 3);
    }

    void validationShowsTheFirstFailureAndItsField_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // 31 February 2001 is no date, so the nominee box fails even though it may be left blank.
        QTest::newRow("nominee 31/02/2001")
            << "mskNBDt"
            << "31022001"
            << "Enter Correct Nomini Birth Date or Leave it Blank...\r\n" + ClientChecks::BirthDateHint
            << "mskNBDt";
        // Under the first depository type a DP ID of five digits is refused.
        QTest::newRow("NSDL DP ID of 5") << "txtDPID"
                                         << "12345"
                                         << "Enter proper DP ID...\r\n" + ClientChecks::DpIdHint << "txtDPID";
        // A single space counts as an empty city.
        QTest::newRow("city") << "txtCity"
                              << " "
                              << "City is Required..."
                              << "txtCity";
    }

    void validationShowsTheFirstFailureAndItsField()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ClientScreenFixture f;
        f.typeValidRecord();
        // Each row overrides one field of an otherwise valid record. Only that field's message is
        // shown, the focus goes to the field, and nothing is stored.
        f.type(box, text);
        f.press("tbrSave");
        QCOMPARE(f.messages.texts(), QStringList({message}));
        QCOMPARE(f.focused(), focus);
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Record").toInt(), 0);
    }

    void panBoxKeepsTheFocusUntilValid_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("viaTab");
        QTest::addColumn<MessageService::Icon>("icon");
        // A digit in the fifth position is an incorrect PAN, shown with no icon, while a wrong
        // length, empty included, is an error. The Tab row checks that leaving by Tab is checked
        // as leaving by Enter is.
        QTest::newRow("digit at 5") << "ABCD51234F"
                                    << "Incorrect PAN No." << false << MessageService::Icon::None;
        QTest::newRow("nine chars") << "ABCDE1234"
                                    << "PAN No. must be 10 chars." << false << MessageService::Icon::Error;
        QTest::newRow("empty") << ""
                               << "PAN No. must be 10 chars." << false << MessageService::Icon::Error;
        QTest::newRow("left by Tab") << "ABCD51234F"
                                     << "Incorrect PAN No." << true << MessageService::Icon::None;
    }

    void panBoxKeepsTheFocusUntilValid()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, viaTab);
        QFETCH(MessageService::Icon, icon);
        // Every PAN message ends with the shared hint after a CRLF.
        message += QStringLiteral("\r\n") + PanCheck::Hint;
        ClientScreenFixture f;
        f.type("txtFirstName1", "ravi");
        f.enter("txtFirstName1");
        QCOMPARE(f.focused(), QStringLiteral("txtPanNo"));
        f.type("txtPanNo", typed);
        if (viaTab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            f.enter("txtPanNo");
        // Lets any handling queued by leaving the box run before the message and the focus are
        // read.
        QApplication::processEvents();
        QCOMPARE(f.messages.texts(), QStringList({message}));
        QCOMPARE(f.messages.shown.last().icon, icon);
        QCOMPARE(f.focused(), QStringLiteral("txtPanNo"));

        f.messages.clear();
        f.type("txtPanNo", "ABCDE12349"); // the tenth character is not checked
        f.enter("txtPanNo");
        QVERIFY(f.messages.shown.isEmpty());
        // A valid PAN moves the focus on to the first birth date, with no message.
        QCOMPARE(f.focused(), QStringLiteral("mskBirthDt1"));
    }

    void birthDateBoxKeepsTheFocusUntilADateOrEmpty()
    {
        ClientScreenFixture f;
        f.type("txtFirstName1", "ravi");
        f.type("txtPanNo", "ABCDE1234F");
        f.enter("txtPanNo");
        // 31022001 fills the mask but is no date, so Enter keeps the focus in the box.
        f.type("mskBirthDt1", "31022001");
        f.enter("mskBirthDt1");
        QCOMPARE(f.focused(), QStringLiteral("mskBirthDt1"));
        // Kept, and told why once.
        QCOMPARE(f.messages.texts(), QStringList{ClientChecks::withHint(ClientChecks::BirthDateMessage,
                                                                        ClientChecks::BirthDateHint)});
        f.messages.clear();
        // Typing overwrites: the day is typed again over the wrong one.
        f.date("mskBirthDt1")->home(false);
        QTest::keyClicks(f.date("mskBirthDt1"), "28");
        // The two digits typed from the start overwrite the day, turning 31/02/2001 into
        // 28/02/2001.
        QCOMPARE(f.date("mskBirthDt1")->maskedText(), QStringLiteral("28/02/2001"));
        f.enter("mskBirthDt1");
        // A valid date moves on to the second applicant's name.
        QCOMPARE(f.focused(), QStringLiteral("txtFirstName2"));

        f.type("txtFirstName2", "sita");
        f.type("txtPan1", "PQRST6789Z");
        f.enter("txtPan1");
        QCOMPARE(f.focused(), QStringLiteral("mskBirthDt2"));
        f.enter("mskBirthDt2"); // left empty
        // An empty birth date is accepted and moves on to the third applicant's name.
        QCOMPARE(f.focused(), QStringLiteral("txtFirstName3"));
    }

    void enterWalksTheChain()
    {
        ClientScreenFixture f;
        f.list("cmbSBName")->setFocus();
        QStringList walked{f.focused()};
        // At most 40 presses keep the loop from running forever if the chain never reaches Save.
        // With every name empty, the chain skips each PAN and birth-date box.
        for (int i = 0; i < 40 && f.focused() != "tbrSave"; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << f.focused();
        }
        QCOMPARE(walked,
                 QStringList({"cmbSBName",     "cmbStatus",  "cmbFName",    "txtFirstName1", "txtFirstName2",
                              "txtFirstName3", "cmbDPType",  "txtDPName",   "txtDPID",       "txtAccNo",
                              "txtLastName1",  "txtAddress", "txtCity",     "txtPinCode",    "cmbCategory",
                              "cmbOccu",       "txtTelNo",   "txtFaxNo",    "txtEMail",      "txtNName",
                              "txtGName",      "mskNBDt",    "txtNAddress", "txtBank",       "txtRTGS",
                              "txtIFCI",       "tbrSave"}));
        // Enter on Save saves: here the checks stop it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.messages.lastText(), QStringLiteral("Sole/First Applicant's First Name is Required..."));

        // Named applicants route through their PAN and birth date.
        f.type("txtFirstName3", "hari");
        f.enter("txtFirstName3");
        QCOMPARE(f.focused(), QStringLiteral("txtPan2"));
        f.type("txtPan2", "ABCDE1234F");
        f.enter("txtPan2");
        // Enter in the third birth date, left empty, goes on to the depository type, where the
        // chain also continues when the third name is empty.
        f.enter("mskBirthDt3");
        QCOMPARE(f.focused(), QStringLiteral("cmbDPType"));
    }

    void anyKeyInOccupationMovesToTelephone()
    {
        ClientScreenFixture f;
        f.list("cmbOccu")->setFocus();
        // S picks the first item starting with S, Service.
        QTest::keyClick(f.list("cmbOccu"), Qt::Key_S);
        // The move to the telephone box may be posted, so events are processed before the focus is
        // read.
        QApplication::processEvents();
        QCOMPARE(f.list("cmbOccu")->currentText(), QStringLiteral("Service"));
        QCOMPARE(f.focused(), QStringLiteral("txtTelNo"));
    }

    void clearingANameResetsItsPanAndBirthDate()
    {
        ClientScreenFixture f;
        f.type("txtFirstName2", "sita");
        QVERIFY(f.find("txtPan1")->isEnabled());
        f.type("txtPan1", "PQRST6789Z");
        f.type("mskBirthDt2", "01061975");
        f.erase("txtFirstName2");
        // Erasing the name disables its PAN and birth-date boxes and empties both.
        QVERIFY(!f.find("txtPan1")->isEnabled());
        QVERIFY(f.find("txtPan1")->text().isEmpty());
        QVERIFY(!f.date("mskBirthDt2")->isEnabled());
        QCOMPARE(f.date("mskBirthDt2")->maskedText(), QStringLiteral("__/__/____"));
    }

    void depositoryTypeChoosesParticipantsAndAccountLength()
    {
        ClientScreenFixture f;
        const QString nsdl = ClientLists::depositoryTypes().at(0);
        const QString cdsl = ClientLists::depositoryTypes().at(1);
        // Four stored records: one NSDL participant, KOTAK with IN3002, and three CDSL rows in
        // which AXIS with 12345 appears twice.
        f.office.exec("INSERT INTO tbl_Record (SrNo, DPType, DPName, DPID) VALUES (1, ?, 'KOTAK', 'IN3002'), "
                      "(2, ?, 'AXIS', '12345'), (3, ?, 'AXIS', '54321'), (4, ?, 'AXIS', '12345')",
                      {nsdl, cdsl, cdsl, cdsl});
        f.list("cmbDPType")->setCurrentIndex(1);
        // The list holds one item per distinct participant name and DP ID of the chosen type. AXIS
        // with 12345 twice counts once and AXIS with 54321 makes the second, hence two AXIS items,
        // and no item is chosen.
        QCOMPARE(items(f.list("txtDPName")), QStringList({"AXIS", "AXIS"}));
        QCOMPARE(f.list("txtDPName")->currentIndex(), -1);
        QTest::keyClicks(f.find("txtAccNo"), "12345678901234567890");
        // Under CDSL the account box takes 16 of the 20 typed digits.
        QCOMPARE(f.find("txtAccNo")->text(), QStringLiteral("1234567890123456"));
        // The second AXIS is the second pair.
        emit f.list("txtDPName")->activated(1);
        QCOMPARE(f.find("txtDPID")->text(), QStringLiteral("54321"));
        f.type("txtDPName", "NEW DP"); // typed, not chosen: the DP ID stays
        QCOMPARE(f.find("txtDPID")->text(), QStringLiteral("54321"));
        f.list("cmbDPType")->setCurrentIndex(0);
        // Switching back to NSDL lists only its one participant.
        QCOMPARE(items(f.list("txtDPName")), QStringList({"KOTAK"}));
        // The typed number stays whole for the save checks to judge; only
        // typing more is refused.
        QCOMPARE(f.find("txtAccNo")->text(), QStringLiteral("1234567890123456"));
        f.find("txtAccNo")->setFocus();
        f.find("txtAccNo")->end(false);
        // Backspace at the end shortens the number to 15 characters.
        QTest::keyClick(f.find("txtAccNo"), Qt::Key_Backspace);
        QCOMPARE(f.find("txtAccNo")->text(), QStringLiteral("123456789012345"));
        // The extra digit is refused because 15 characters already exceed the NSDL limit of eight
        // seen in the opening test.
        QTest::keyClicks(f.find("txtAccNo"), "9");
        QCOMPARE(f.find("txtAccNo")->text(), QStringLiteral("123456789012345"));
    }

    void loadingShowsTheRecordAndUpdateKeepsAClearedApplicantsBirthDate()
    {
        ClientScreenFixture f;
        ClientStore store(f.office.db());
        store.add(storedClient());
        f.screen->loadRecord(99); // unknown: nothing changes
        QCOMPARE(f.mode(), QStringLiteral("Add New"));

        // Loading switches to Edit mode and shows the stored codes, names, dates and lists; the
        // depository list follows the stored CDSL type.
        f.screen->loadRecord(1);
        QCOMPARE(f.mode(), QStringLiteral("Edit"));
        QCOMPARE(f.find("txtSrNo")->text(), QStringLiteral("1"));
        QCOMPARE(f.list("cmbSBName")->currentText(), QStringLiteral("BHATT SECURITIES"));
        QCOMPARE(f.list("cmbFName")->currentText(), QStringLiteral("D'SOUZA"));
        QCOMPARE(f.find("txtSBCode")->text(), QStringLiteral("7"));
        QCOMPARE(f.list("cmbDPType")->currentIndex(), 1);
        QCOMPARE(f.list("txtDPName")->currentText(), QStringLiteral("AXIS BANK"));
        QCOMPARE(f.find("txtDPID")->text(), QStringLiteral("12345"));
        QCOMPARE(f.find("txtAccNo")->text(), QStringLiteral("1203000000123456"));
        QCOMPARE(f.date("mskBirthDt2")->maskedText(), QStringLiteral("01/06/1975"));
        QCOMPARE(f.date("mskNBDt")->maskedText(), QStringLiteral("01/02/2010"));
        QCOMPARE(f.date("mskDt")->maskedText(), QStringLiteral("04/03/2023"));
        QCOMPARE(f.list("cmbOccu")->currentText(), QStringLiteral("Business"));
        QCOMPARE(f.find<QPlainTextEdit>("txtAddress")->toPlainText(), QStringLiteral("FLAT 4\nSHANTI NIWAS"));
        // After a load the focus starts on the sub-broker list.
        QCOMPARE(f.focused(), QStringLiteral("cmbSBName"));

        // Erasing the second name also empties its birth-date box, as well as its PAN.
        f.erase("txtFirstName2");
        QCOMPARE(f.date("mskBirthDt2")->maskedText(), QStringLiteral("__/__/____"));
        f.erase("mskNBDt"); // the nominee's date is cleared
        QCOMPARE(f.date("mskNBDt")->maskedText(), QStringLiteral("__/__/____"));
        f.type("txtCity", "vapi");
        f.press("tbrSave");
        QCOMPARE(f.messages.texts(), QStringList({"Record is Updated"}));
        QCOMPARE(f.mode(), QStringLiteral("Add New"));

        const ClientRecord r = *store.load(1);
        QCOMPARE(r.applicant2Name, QString());
        QCOMPARE(r.applicant2Pan, QString());
        QCOMPARE(r.applicant2BirthDate, QDate(1975, 6, 1)); // an empty birth-date box is not written
        QCOMPARE(r.city, QStringLiteral("VAPI"));
        QCOMPARE(r.nomineeBirthDate, QString());
        QCOMPARE(r.secondName2, QStringLiteral("OLD PART")); // hidden columns carried through
        QCOMPARE(r.sbaCode, QStringLiteral("OLD AGENT"));
        // The stored entry date is kept, not replaced by today.
        QCOMPARE(r.dt, QDate(2023, 3, 4));
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Record").toInt(), 1);
        // A new record after the loaded one is entered today.
        QCOMPARE(f.date("mskDt")->maskedText(), QDate::currentDate().toString("dd/MM/yyyy"));
    }

    void deleteAsksAndMovesTheRecord()
    {
        ClientScreenFixture f;
        ClientStore store(f.office.db());
        store.add(storedClient());
        // With no record loaded, Delete only warns.
        f.press("tbrDelete");
        QCOMPARE(f.messages.texts(), QStringList({"Please Select Record First !"}));
        QCOMPARE(f.messages.shown.last().icon, Icon::Warning);

        f.screen->loadRecord(1);
        f.messages.clear();
        // Answering No keeps the record and stays in Edit mode.
        f.messages.answer(false);
        f.press("tbrDelete");
        QCOMPARE(f.messages.texts(), QStringList({"Are You Sure You Want To Delete Record ?"}));
        QVERIFY(store.load(1));
        QCOMPARE(f.mode(), QStringLiteral("Edit"));

        f.messages.clear();
        // Answering Yes deletes the record, confirms it, and leaves a copy in tbl_DeletedRecord
        // under the same serial number; the screen then clears for a new entry.
        f.messages.answer(true);
        f.press("tbrDelete");
        QCOMPARE(f.messages.texts(),
                 QStringList({"Are You Sure You Want To Delete Record ?", "Record is Deleted"}));
        QVERIFY(!store.load(1));
        QCOMPARE(f.office.scalar("SELECT FirstName1 FROM tbl_DeletedRecord WHERE SrNo = 1").toString(),
                 QStringLiteral("RAVI SHAH"));
        QCOMPARE(f.mode(), QStringLiteral("Add New"));
        QVERIFY(f.find("txtFirstName1")->text().isEmpty());
        QCOMPARE(f.focused(), QStringLiteral("cmbSBName"));
    }

    // Find asks before typed entry is left behind; the choices a new client
    // keeps from the last one are no entry of their own, but in a loaded
    // record they are.
    void findAsksAboutTypedEntry_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("change"); // "name", "record" (a whole valid one) or "family"
        QTest::addColumn<MessageService::Answer>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("panelOpens");
        QTest::addColumn<int>("storedClients");
        using C = MessageService::Answer;
        // With a typed name, Cancel keeps the panel closed and No discards the entry and opens it.
        // Yes tries to save; the name alone is refused, so the panel stays closed, while a whole
        // valid record is saved and the panel opens.
        QTest::newRow("typed name, Cancel") << false << "name" << C::Cancel << true << false << 0;
        QTest::newRow("typed name, No") << false << "name" << C::No << true << true << 0;
        QTest::newRow("typed name, Yes refused") << false << "name" << C::Yes << true << false << 0;
        QTest::newRow("typed record, Yes saves") << false << "record" << C::Yes << true << true << 1;
        // For a new client a family choice alone is no entry and nothing is asked. In a loaded
        // record it is a change, so Cancel keeps the panel closed. An untouched loaded record
        // opens the panel without asking.
        QTest::newRow("new client's family") << false << "family" << C::Cancel << false << true << 0;
        QTest::newRow("loaded client's family") << true << "family" << C::Cancel << true << false << 1;
        QTest::newRow("loaded client untouched") << true << "" << C::Cancel << false << true << 1;
    }

    void findAsksAboutTypedEntry()
    {
        QFETCH(bool, loaded);
        QFETCH(QString, change);
        QFETCH(MessageService::Answer, answer);
        QFETCH(bool, asks);
        QFETCH(bool, panelOpens);
        QFETCH(int, storedClients);
        ClientScreenFixture f;
        if (loaded) {
            ClientStore(f.office.db()).add(storedClient());
            f.screen->loadRecord(1);
        }
        // For "family", the choice flips to whichever of the first two items is not current, so it
        // is a real change whatever was chosen before.
        if (change == QLatin1String("name"))
            f.type("txtFirstName1", "ramesh");
        else if (change == QLatin1String("record"))
            f.typeValidRecord();
        else if (change == QLatin1String("family"))
            f.list("cmbFName")->setCurrentIndex(f.list("cmbFName")->currentIndex() == 0 ? 1 : 0);
        f.messages.clear();
        // Sets the reply the recorder gives to the three-way question that Find may ask.
        f.messages.answerChoice(answer);
        f.press("tbrFind");

        QCOMPARE(f.messages.texts().contains(QStringLiteral("Save the changes to Form Entry?")), asks);
        QCOMPARE(f.screen->findPanel()->isVisible(), panelOpens);
        QCOMPARE(f.office.scalar("SELECT COUNT(*) FROM tbl_Record").toInt(), storedClients);
    }

    void cancelClearsAndLeavesEditing()
    {
        ClientScreenFixture f;
        ClientStore(f.office.db()).add(storedClient());
        f.screen->loadRecord(1);
        f.press("tbrCancel");
        QCOMPARE(f.mode(), QStringLiteral("Add New"));
        QVERIFY(!f.screen->isEditing());
        QVERIFY(f.find("txtFirstName1")->text().isEmpty());
        // Cancel empties every record box, txtSBACode included, but keeps the family choice,
        // D'SOUZA, that the loaded record set.
        QVERIFY(f.find("txtSBACode")->text().isEmpty());
        QCOMPARE(f.list("cmbFName")->currentText(), QStringLiteral("D'SOUZA"));
        // With no record loaded any more, Delete only warns.
        f.press("tbrDelete");
        QCOMPARE(f.messages.lastText(), QStringLiteral("Please Select Record First !"));
    }

    // Alt+S in a box whose PAN is wrong saves as a click on Save does: the
    // PAN is refused once, and the focus stays in its box.
    void altSWithAWrongPanSaysSoOnce()
    {
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_SBMaster VALUES (4, 'ANAND & CO')");
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (3, 'SHAH')");
        // Only the client screens are registered, as this test opens no master.
        ScreenRegistry screens;
        ClientScreens::registerAll(screens);
        MainWindow main(office.session(), screens);
        main.load();
        main.resize(1400, 1000);
        main.show();
        QApplication::setActiveWindow(&main);
        // The main window must be active before the Alt shortcut is sent, or the keystroke would
        // not reach it.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QMdiSubWindow *sub = main.openScreen("frmEntry");
        QVERIFY(sub);
        auto *name = sub->widget()->findChild<QLineEdit *>("txtFirstName1");
        name->setFocus();
        QTest::keyClicks(name, "ravi");
        QTest::keyClick(name, Qt::Key_Return);
        auto *pan = sub->widget()->findChild<QLineEdit *>("txtPanNo");
        // The move from the name to its PAN box may pass through the event queue, hence the
        // retrying compare.
        QTRY_COMPARE(QApplication::focusWidget(), pan);
        QTest::keyClicks(pan, "ABCD51234F");
        QTest::keyClick(pan, Qt::Key_S, Qt::AltModifier);
        const QString refusal = PanCheck::IncorrectMessage + "\r\n" + PanCheck::Hint;
        // The press is animated: the save has run once the button is up.
        auto *save = sub->widget()->findChild<QToolButton *>("tbrSave");
        QTRY_VERIFY(!messages.texts().isEmpty() && !save->isDown());
        QTRY_COMPARE(QApplication::focusWidget(), pan);
        // Exactly one refusal is recorded and nothing is stored.
        QCOMPARE(messages.texts(), QStringList{refusal});
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Record").toInt(), 0);
    }

    void menuOpensTheScreenAndDotsAddASubBrokerOnTheSpot()
    {
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_SBMaster VALUES (4, 'ANAND & CO')");
        ProgramWindow program(office);
        MainWindow &main = program.main;

        QAction *item = main.actionFor("frmEntry");
        QVERIFY(item && item->isEnabled());
        // The menu item carries its own text, with C as its mnemonic.
        QCOMPARE(item->text(), QStringLiteral("&Client Details Entry"));
        item->trigger();
        QMdiSubWindow *entryWindow = main.findScreen("frmEntry");
        QVERIFY(entryWindow);
        auto *entry = qobject_cast<ClientScreen *>(entryWindow->widget());
        QVERIFY(entry);
        // The client screen opens maximised in the workspace.
        QVERIFY(entryWindow->isMaximized());

        entry->findChild<QToolButton *>("cmdHelpSB")->click();
        // Clicking the dots leaves a sub-broker request pending while the master dialog is open.
        QVERIFY(QuickAdd::isPending(QuickAdd::Kind::SubBroker));
        QWidget *master = masterIn(QApplication::activeModalWidget(), "frmSBMaster");
        QVERIFY(master);
        auto *name = master->findChild<QLineEdit *>("txtSBName");
        name->setFocus();
        QTest::keyClicks(name, "new broker");
        master->findChild<QToolButton *>("cmdSave")->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());

        auto *list = entry->findChild<QComboBox *>("cmbSBName");
        // The saved name is added to the list, upper-cased, and chosen; its code is 5, next after
        // the existing 4.
        QCOMPARE(items(list), QStringList({"ANAND & CO", "NEW BROKER"}));
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(entry->findChild<QLineEdit *>("txtSBCode")->text(), QStringLiteral("5"));
        // Handing the new entry over clears the pending request.
        QVERIFY(!QuickAdd::isPending(QuickAdd::Kind::SubBroker));

        // A master closed without saving hands nothing over.
        entry->findChild<QToolButton *>("cmdHelpFamily")->click();
        QVERIFY(masterIn(QApplication::activeModalWidget(), "frmFamilyMaster"));
        QApplication::activeModalWidget()->close();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // takeQuickAdds collects any handed-over entries. After a close without a save there are
        // none, and the family list stays empty because this test inserts no family rows.
        entry->takeQuickAdds();
        QCOMPARE(entry->findChild<QComboBox *>("cmbFName")->count(), 0);
        QVERIFY(!QuickAdd::isPending(QuickAdd::Kind::Family));
    }

    // The "..." opens the master as a dialog with a title bar over the
    // client screen, which stays maximised beneath it; once the master
    // closes, the keyboard is back in the client screen's list, on the new
    // entry when one was saved.
    void dotsOpenTheMasterOverTheClientScreen_data()
    {
        QTest::addColumn<QuickAdd::Kind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("listAfter");
        QTest::addColumn<int>("chosenAfter");
        // Alt+S saves the typed name, which appears upper-cased and chosen at index 1. Escape
        // leaves the list as it was, with its first item chosen.
        QTest::newRow("sub-broker saved") << QuickAdd::Kind::SubBroker << "new broker" << true
                                          << QStringList({"ANAND & CO", "NEW BROKER"}) << 1;
        QTest::newRow("family saved")
            << QuickAdd::Kind::Family << "patel" << true << QStringList({"SHAH", "PATEL"}) << 1;
        QTest::newRow("sub-broker left by Escape")
            << QuickAdd::Kind::SubBroker << "" << false << QStringList({"ANAND & CO"}) << 0;
        QTest::newRow("family left by Escape")
            << QuickAdd::Kind::Family << "" << false << QStringList({"SHAH"}) << 0;
    }

    void dotsOpenTheMasterOverTheClientScreen()
    {
        QFETCH(QuickAdd::Kind, kind);
        QFETCH(QString, typed);
        QFETCH(bool, save);
        QFETCH(QStringList, listAfter);
        QFETCH(int, chosenAfter);
        const bool subBroker = kind == QuickAdd::Kind::SubBroker;
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_SBMaster VALUES (4, 'ANAND & CO')");
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (3, 'SHAH')");
        // A window smaller than the default, so the master dialog would visibly not fill it.
        ProgramWindow program(office, {1024, 740});
        MainWindow &main = program.main;
        main.actionFor("frmEntry")->trigger();
        QMdiSubWindow *entryWindow = main.findScreen("frmEntry");
        auto *entry = qobject_cast<ClientScreen *>(entryWindow->widget());
        // The workspace's child windows before the dots are pressed, compared once the master is
        // open to show none were added.
        const QList<QMdiSubWindow *> before = main.workspace()->subWindowList();

        auto *dots = entry->findChild<QToolButton *>(subBroker ? "cmdHelpSB" : "cmdHelpFamily");
        dots->setFocus();
        // Space on the focused tool button presses it, as a keyboard user would.
        QTest::keyClick(dots, Qt::Key_Space);
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *dialog = QApplication::activeModalWidget();
        QWidget *master = masterIn(dialog, subBroker ? "frmSBMaster" : "frmFamilyMaster");
        QVERIFY(master);
        // The master comes as a top-level window with a title bar, not maximised, titled as the
        // master screen is.
        QVERIFY(dialog->isWindow());
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowTitleHint));
        QVERIFY(!dialog->isMaximized());
        QCOMPARE(dialog->windowTitle(), master->windowTitle());
        QVERIFY(!dialog->windowTitle().isEmpty());
        // The workspace is untouched: no child window came, the client
        // screen keeps the whole of it.
        QCOMPARE(main.workspace()->subWindowList(), before);
        QVERIFY(entryWindow->isMaximized());
        auto *name = master->findChild<QLineEdit *>(subBroker ? "txtSBName" : "txtFName");
        // As the window manager does; the offscreen platform leaves a
        // window shown after the first one of a run inactive.
        QApplication::setActiveWindow(dialog);
        QTRY_COMPARE(QApplication::focusWidget(), name);

        if (save) {
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_S, Qt::AltModifier);
        } else {
            QTest::keyClick(name, Qt::Key_Escape);
        }
        // Both Alt+S and Escape end with the dialog closed; only the save shows a message.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(messages.texts(), save ? QStringList({"Record is Saved"}) : QStringList());

        auto *list = entry->findChild<QComboBox *>(subBroker ? "cmbSBName" : "cmbFName");
        QCOMPARE(items(list), listAfter);
        QCOMPARE(list->currentIndex(), chosenAfter);
        QVERIFY(!QuickAdd::isPending(kind));
        QVERIFY(entryWindow->isMaximized());
        // The client screen's window is active again in the workspace.
        QCOMPARE(main.workspace()->activeSubWindow(), entryWindow);
        // The keyboard lands on the list the dots belong to, possibly after queued events, hence
        // the retrying compare.
        QTRY_COMPARE(QApplication::focusWidget(), list);
    }

    // A master opened from the menu over the maximised client screen comes
    // at its own size with its title bar; the client screen stays maximised.
    void aMasterFromTheMenuLeavesTheClientScreenMaximised()
    {
        TestOffice office;
        RecordingMessages messages;
        ProgramWindow program(office, {1024, 740});
        MainWindow &main = program.main;
        main.actionFor("frmEntry")->trigger();
        QMdiSubWindow *entryWindow = main.findScreen("frmEntry");
        QVERIFY(entryWindow->isMaximized());
        // frmMBMaster and frmSBMaster are opened in turn; each must come at its size hint and
        // become active, while the client screen stays maximised underneath.
        for (const char *master : {"frmMBMaster", "frmSBMaster"}) {
            main.actionFor(master)->trigger();
            QMdiSubWindow *masterWindow = main.findScreen(master);
            QVERIFY(masterWindow);
            QApplication::processEvents();
            QVERIFY2(!masterWindow->isMaximized(), master);
            QCOMPARE(masterWindow->size(), masterWindow->sizeHint());
            QVERIFY2(entryWindow->isMaximized(), master);
            QCOMPARE(main.workspace()->activeSubWindow(), masterWindow);
        }
    }

    // The master's "Record is Saved" box reactivates the main window before
    // the master hands its entry over; that is not the client screen becoming
    // active, so the pending request must survive it.
    void quickAddSurvivesTheMastersSavedMessage()
    {
        TestOffice office;
        ModalMessages messages;
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (3, 'SHAH')");
        ProgramWindow program(office);
        MainWindow &main = program.main;
        // Every message shown from here on makes the main window lose and regain activation.
        messages.window = &main;

        main.actionFor("frmEntry")->trigger();
        QMdiSubWindow *entryWindow = main.findScreen("frmEntry");
        auto *entry = qobject_cast<ClientScreen *>(entryWindow->widget());
        entry->findChild<QToolButton *>("cmdHelpFamily")->click();
        QWidget *master = masterIn(QApplication::activeModalWidget(), "frmFamilyMaster");
        QVERIFY(master);
        auto *name = master->findChild<QLineEdit *>("txtFName");
        name->setFocus();
        QTest::keyClicks(name, "patel");
        master->findChild<QToolButton *>("cmdSave")->click();
        // The master's save message went through ModalMessages, so the main window was reactivated
        // while the family request was still pending.
        QCOMPARE(messages.texts(), QStringList({"Record is Saved"}));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(main.workspace()->activeSubWindow(), entryWindow);

        auto *list = entry->findChild<QComboBox *>("cmbFName");
        QCOMPARE(items(list), QStringList({"SHAH", "PATEL"}));
        QCOMPARE(list->currentIndex(), 1);
        // The new family's code is 4, next after the existing 3.
        QCOMPARE(entry->findChild<QLineEdit *>("txtFCode")->text(), QStringLiteral("4"));
        QVERIFY(!QuickAdd::isPending(QuickAdd::Kind::Family));
    }

    // A stored value longer than its box's typing limit is shown whole, and
    // the save checks, not the box, refuse it.
    void storedValuesBeyondTheTypingLimitStayWhole()
    {
        ClientScreenFixture f;
        ClientStore store(f.office.db());
        ClientRecord r = storedClient();
        // Under NSDL, a 16-character account and an 11-character PAN exceed the typing limits of 8
        // and 10, yet both must load whole.
        r.dpType = ClientLists::depositoryTypes().at(0);
        r.dpId = "IN3002";
        r.accNo = "IN30021412345678";
        r.applicant1Pan = "ABCDE1234FZ";
        store.add(r);
        f.screen->loadRecord(1);
        QCOMPARE(f.list("cmbDPType")->currentIndex(), 0);
        QCOMPARE(f.find("txtAccNo")->text(), QStringLiteral("IN30021412345678"));
        QCOMPARE(f.find("txtPanNo")->text(), QStringLiteral("ABCDE1234FZ"));

        // The first failing check is the PAN length. Once the PAN is fixed, the account number is
        // refused next.
        f.press("tbrSave");
        QCOMPARE(f.messages.texts(), QStringList({"PAN No. must be 10 chars.\r\n" + PanCheck::Hint}));
        QCOMPARE(f.focused(), QStringLiteral("txtPanNo"));
        f.messages.clear();
        f.type("txtPanNo", "ABCDE1234F");
        f.press("tbrSave");
        QCOMPARE(f.messages.texts(), QStringList({"Enter proper Beneficiary Account Number...\r\n" +
                                                  ClientChecks::AccountNumberHint}));
        QCOMPARE(f.focused(), QStringLiteral("txtAccNo"));
        // Neither refused save wrote anything, so the stored values are unchanged.
        QCOMPARE(store.load(1)->accNo, QStringLiteral("IN30021412345678"));
        QCOMPARE(store.load(1)->applicant1Pan, QStringLiteral("ABCDE1234FZ"));
    }

    void saveChecksThePanOfEveryNamedApplicant_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // A click on Save leaves the focus in the PAN box: it is never left.
        QTest::newRow("short") << "txtPanNo"
                               << "AB"
                               << "PAN No. must be 10 chars.";
        QTest::newRow("digit at 5") << "txtPanNo"
                                    << "ABCD51234F"
                                    << "Incorrect PAN No.";
        QTest::newRow("second applicant's, emptied") << "txtPan1"
                                                     << ""
                                                     << "PAN No. must be 10 chars.";
    }

    void saveChecksThePanOfEveryNamedApplicant()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        message += QStringLiteral("\r\n") + PanCheck::Hint;
        ClientScreenFixture f;
        f.typeValidRecord();
        f.type("txtFirstName2", "sita");
        f.type("txtPan1", "PQRST6789Z");
        // An empty value means erasing the box, because typing nothing would leave the valid PAN
        // typed above in place.
        if (!typed.isEmpty())
            f.type(box, typed);
        else
            f.erase(box);
        f.press("tbrSave");
        QCOMPARE(f.messages.texts(), QStringList({message}));
        QCOMPARE(f.focused(), box);
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Record").toInt(), 0);
    }

    // An imported record may hold a category or depository type that is none
    // of the lists' texts: the lists show no choice, not the previous
    // record's, and the save asks for one.
    void unknownListTextsShowNoChoice()
    {
        ClientScreenFixture f;
        ClientStore store(f.office.db());
        store.add(storedClient());
        ClientRecord imported = storedClient();
        imported.dpType = "NSDL";
        imported.category = "RETAIL";
        store.add(imported);
        f.screen->loadRecord(1);
        // Record 1 first sets CDSL and category index 1, so a choice left over from the previous
        // record would show if it stayed.
        QCOMPARE(f.list("cmbDPType")->currentIndex(), 1);
        QCOMPARE(f.list("cmbCategory")->currentIndex(), 1);
        f.screen->loadRecord(2);
        // Record 2's texts "NSDL" and "RETAIL" match no item, so both lists show no choice.
        QCOMPARE(f.list("cmbDPType")->currentIndex(), -1);
        QCOMPARE(f.list("cmbCategory")->currentIndex(), -1);
        QCOMPARE(f.list("txtDPName")->currentText(), QStringLiteral("AXIS BANK"));
        QCOMPARE(f.find("txtDPID")->text(), QStringLiteral("12345"));
        f.press("tbrSave");
        // The save asks for the depository type first and puts the focus on its list.
        QCOMPARE(f.messages.texts(), QStringList({"Depositery Type is Required..."}));
        QCOMPARE(f.focused(), QStringLiteral("cmbDPType"));
        // With a type chosen and the participant retyped, the save stops next on the category.
        f.list("cmbDPType")->setCurrentIndex(1);
        f.type("txtDPName", "axis bank");
        f.type("txtDPID", "12345");
        f.messages.clear();
        f.press("tbrSave");
        QCOMPARE(f.messages.texts(), QStringList({"Category is Required..."}));
        // The refused saves leave the stored texts as they were.
        QCOMPARE(store.load(2)->dpType, QStringLiteral("NSDL"));
        QCOMPARE(store.load(2)->category, QStringLiteral("RETAIL"));
    }

    void aNameWhoseMasterRowWentLeavesNoCode_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("removal");
        QTest::addColumn<QString>("message");
        QTest::newRow("sub-broker") << "cmbSBName"
                                    << "txtSBCode"
                                    << "DELETE FROM tbl_SBMaster WHERE SBCode = 7"
                                    << "Select Sub-Broker Name is Required...";
        QTest::newRow("family") << "cmbFName"
                                << "txtFCode"
                                << "DELETE FROM tbl_FamilyMaster WHERE FCode = 9"
                                << "Select Family is Required...";
    }

    void aNameWhoseMasterRowWentLeavesNoCode()
    {
        QFETCH(QString, list);
        QFETCH(QString, code);
        QFETCH(QString, removal);
        QFETCH(QString, message);
        ClientScreenFixture f;
        // The fixture opens with a code shown for the first name.
        QVERIFY(!f.find(code)->text().isEmpty());
        f.office.exec(removal); // by another screen, while this one is open
        // Index 1 names the row with code 7 or 9 that was just deleted, so looking the code up
        // finds nothing and the code box is left empty.
        f.list(list)->setCurrentIndex(1);
        QVERIFY(f.find(code)->text().isEmpty());
        f.typeValidRecord();
        f.press("tbrSave");
        QCOMPARE(f.messages.texts(), QStringList({message}));
        QCOMPARE(f.focused(), list);
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_Record").toInt(), 0);
    }

    void nomineeTextThatIsNoDateSurvivesAnUpdate_data()
    {
        QTest::addColumn<QString>("stored");
        // Each value is text that the dd/MM/yyyy mask cannot show as a date.
        QTest::newRow("a year") << "1990";
        QTest::newRow("dashes") << "15-08-2010";
        QTest::newRow("a date without leading zeros") << "1/2/1990";
    }

    void nomineeTextThatIsNoDateSurvivesAnUpdate()
    {
        QFETCH(QString, stored);
        ClientScreenFixture f;
        ClientStore store(f.office.db());
        ClientRecord r = storedClient();
        r.nomineeBirthDate = stored;
        store.add(r);
        f.screen->loadRecord(1);
        // Only the city is changed; the nominee box is left as the load set it.
        f.type("txtCity", "vapi");
        f.press("tbrSave");
        QCOMPARE(f.messages.texts(), QStringList({"Record is Updated"}));
        QCOMPARE(store.load(1)->city, QStringLiteral("VAPI"));
        // The nominee's text is stored back exactly as it was.
        QCOMPARE(store.load(1)->nomineeBirthDate, stored);

        // A date the user types replaces it.
        f.screen->loadRecord(1);
        f.type("mskNBDt", "05062011");
        f.press("tbrSave");
        QCOMPARE(store.load(1)->nomineeBirthDate, QStringLiteral("05/06/2011"));
    }

    void deleteIsRefusedForAClientInUse_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("message");
        // Each row links client serial number 1 through CSrNo, in application entry or in the
        // assignment of clients to brokers.
        QTest::newRow("application entry")
            << "INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo) VALUES (1, 1, 1, 1)"
            << "This Client is Used in Application Entry.\r\nSo Please Delete All Application Entries of "
               "This Client.\r\nThen Delete This Client.";
        QTest::newRow("assigned to a broker")
            << "INSERT INTO tbl_AssignClient (Broker, CSrNo) VALUES (1, 1)"
            << "This Client is Used in ' Assign Client To Broker '.\r\nSo Please Remove This Client From ' "
               "Assign Client To Broker '.\r\nThen Delete This Client.";
    }

    void deleteIsRefusedForAClientInUse()
    {
        QFETCH(QString, use);
        QFETCH(QString, message);
        ClientScreenFixture f;
        ClientStore store(f.office.db());
        store.add(storedClient());
        f.office.exec(use);
        f.screen->loadRecord(1);
        // The recorder would answer Yes, yet only the refusal is recorded: no confirmation is
        // asked, and nothing is deleted or moved.
        f.messages.answer(true);
        f.press("tbrDelete");
        QCOMPARE(f.messages.texts(), QStringList({message}));
        QCOMPARE(f.messages.shown.last().icon, Icon::Error);
        QVERIFY(store.load(1));
        QCOMPARE(f.office.scalar("SELECT count(*) FROM tbl_DeletedRecord").toInt(), 0);
        QCOMPARE(f.mode(), QStringLiteral("Edit"));
    }

    // The client screen closed while its master was open (the program
    // closes it): the master goes with it, and a later save in the same
    // master opened from the menu hands nothing to a reopened client
    // screen, which lists the new name once, from the table.
    void closingWithAQuickAddPendingWithdrawsIt()
    {
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_SBMaster VALUES (4, 'ANAND & CO')");
        ProgramWindow program(office);
        MainWindow &main = program.main;

        main.actionFor("frmEntry")->trigger();
        auto *entry = qobject_cast<ClientScreen *>(main.findScreen("frmEntry")->widget());
        entry->findChild<QToolButton *>("cmdHelpSB")->click();
        QVERIFY(QuickAdd::isPending(QuickAdd::Kind::SubBroker));
        // Closing the client screen's sub-window, as the program does.
        main.findScreen("frmEntry")->close();
        QTRY_VERIFY(!main.findScreen("frmEntry"));
        // The pending request is withdrawn when the client screen goes.
        QVERIFY(!QuickAdd::isPending(QuickAdd::Kind::SubBroker));
        // The master dialog goes with the client screen.
        QTRY_VERIFY(!QApplication::activeModalWidget());

        main.actionFor("frmSBMaster")->trigger();
        QMdiSubWindow *master = main.findScreen("frmSBMaster");
        QVERIFY(master);
        auto *name = master->widget()->findChild<QLineEdit *>("txtSBName");
        name->setFocus();
        QTest::keyClicks(name, "new broker");
        master->widget()->findChild<QToolButton *>("cmdSave")->click();
        QCOMPARE(messages.texts(), QStringList({"Record is Saved"}));
        QVERIFY(main.findScreen("frmSBMaster")); // as opened from the menu

        main.actionFor("frmEntry")->trigger();
        QMdiSubWindow *entryWindow = main.findScreen("frmEntry");
        main.workspace()->setActiveSubWindow(entryWindow);
        QApplication::processEvents();
        entry = qobject_cast<ClientScreen *>(entryWindow->widget());
        // takeQuickAdds finds nothing handed over, so NEW BROKER appears once, read from the
        // table.
        entry->takeQuickAdds();
        QCOMPARE(items(entry->findChild<QComboBox *>("cmbSBName")),
                 QStringList({"ANAND & CO", "NEW BROKER"}));
    }

    void aMasterThatFailsToOpenShowsOneBox()
    {
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (3, 'SHAH')");
        ProgramWindow program(office);
        MainWindow &main = program.main;
        main.actionFor("frmEntry")->trigger();
        auto *entry = qobject_cast<ClientScreen *>(main.findScreen("frmEntry")->widget());

        // Renaming the family table out of the way makes the master fail to open.
        office.exec("ALTER TABLE tbl_FamilyMaster RENAME TO tbl_FamilyGone");
        entry->findChild<QToolButton *>("cmdHelpFamily")->click();
        QVERIFY(!main.findScreen("frmFamilyMaster"));
        // One error box is shown, no master window is opened, and no family request is left
        // pending.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.last().icon, Icon::Error);
        QVERIFY(!QuickAdd::isPending(QuickAdd::Kind::Family));
    }
};

QTEST_MAIN(TestClientScreen)
#include "tst_clientscreen.moc"
