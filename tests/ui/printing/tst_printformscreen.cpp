/*
 * Exercises the Print Form screen through its widgets and its model: ticking rows, the row
 * editor's Enter chain, Print, Proof, Preview, Save File, the measurement sheet and the transfer
 * dialog. Each test then checks the messages raised, the rows written to tbl_Record, tbl_Print,
 * tbl_Map and tbl_Application, and the pages shown or saved as PDF. Fixture builds a PrintOffice
 * with clients and a second format, then opens the screen on its session and waits until it is
 * exposed. RecordingMessages captures every message box and hands out queued answers, so the
 * answer to a question is queued before the click that raises it. Tests that need the no-printer
 * path skip on a machine with a default printer.
 */
#include "core/formats/FormatStore.h"
#include "core/printing/FieldsOffPaper.h"
#include "core/printing/IssueDetailsFile.h"
#include "core/printing/PrintClientModel.h"
#include "printing/PrintOffice.h"
#include "report/PdfWords.h"
#include "support/RecordingMessages.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/printing/FormOutput.h"
#include "ui/printing/PrintFormScreen.h"
#include "ui/printing/PrintingScreens.h"
#include "ui/printing/RowEditor.h"
#include "ui/report/ReportViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// An office with clients RAVI, ASHA, MEERA (listed ASHA, MEERA, RAVI) and a
// second format.
struct Fixture
{
    // Clients are numbered from 1. The first three take the fixed names, and any further one a
    // zero-padded name such as CLIENT 04. Each client gets OLD BANK as its bank, which the list
    // shows in the bank column.
    Fixture(int clients = 3)
    {
        const QStringList names = {"RAVI", "ASHA", "MEERA"};
        for (int i = 1; i <= clients; ++i)
            office.addClient(i, i <= 3 ? names[i - 1] : QStringLiteral("CLIENT %1").arg(i, 2, 10, QChar('0')),
                             {{"BName", "OLD BANK"}});
        // These two values reappear in the list as each row's default quantity 50 and amount 5000,
        // as the first test checks.
        office.exec("UPDATE tbl_Format SET IRate = 50, Comm = 5000");
        // A second format holding only a name gives the format list another entry. Choosing it
        // empties the rows' quantities, because it sets no defaults.
        Format other;
        other.header.name = "ZETA ISSUE";
        FormatStore(office.db()).create(other);
        // The screen is built after the data, so its first load of the list sees every client and
        // both formats.
        screen = std::make_unique<PrintFormScreen>(office.session());
        screen->show();
        // Focus and visibility checks in the tests need the window actually mapped, not just
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    }

    QToolButton *button(const char *name) const
    {
        // findChild returns null for an unknown name, and callers click the result directly, so
        // each name passed must exist on the screen.
        return screen->findChild<QToolButton *>(QLatin1String(name));
    }
    QString label(const char *name) const { return screen->findChild<QLabel *>(QLatin1String(name))->text(); }
    int count(const QString &sql) const { return office.scalar(sql).toInt(); }
    // Ticking goes through the model's CheckStateRole, the same path a click in the check column
    // takes, so lblSelected follows.
    void tick(int row) const
    {
        screen->model()->setData(screen->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
    void enter(QWidget *box, const QString &text = {}) const
    {
        // A null text means press Return only. An empty but non-null text still clears a line edit
        // before Return.
        if (!text.isNull()) {
            // A line edit is emptied first, so the typed text replaces the old value. Other
            // widgets, such as the date box, receive the keys as they are.
            if (auto *edit = qobject_cast<QLineEdit *>(box)) {
                edit->selectAll();
                edit->del();
            }
            QTest::keyClicks(box, text);
        }
        // In the row editor, Return moves focus to the next box or, from the bank box, finishes
        // the row.
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Declared first, so it is constructed before office and screen and destroyed after them. It
    // therefore records messages for their whole lifetime.
    RecordingMessages messages;
    PrintOffice office;
    // Held by pointer so a test can replace the screen with a fresh one on the same office.
    std::unique_ptr<PrintFormScreen> screen;
};

} // namespace

// Each slot builds its own Fixture or office, so no database or widget state carries from one test
// to the next.
class TestPrintFormScreen : public QObject
{
    Q_OBJECT

private slots:
    void opensWithEveryClientAndTheCurrentFormat()
    {
        Fixture f;
        QCOMPARE(f.screen->windowTitle(), QStringLiteral("Print Form"));
        QCOMPARE(f.screen->findChild<QComboBox *>("cmbFormat")->currentText(), QStringLiteral("DEFAULT"));
        QCOMPARE(f.screen->findChild<QComboBox *>("cmbPaper")->currentText(), QStringLiteral("Tabloid"));
        QCOMPARE(f.label("lblTotal"), QStringLiteral("Total : 3"));
        QCOMPARE(f.label("lblSelected"), QStringLiteral("Total Selected : 0"));
        // Row 0 is ASHA, not RAVI, because the list is ordered by name even though RAVI was added
        // first.
        const PaymentRow &first = f.screen->model()->row(0);
        QCOMPARE(first.name, QStringLiteral("ASHA"));
        QCOMPARE(first.qty, QStringLiteral("50"));
        QCOMPARE(first.price, QStringLiteral("0"));
        QCOMPARE(first.amount, QStringLiteral("5000"));
        QCOMPARE(first.bank, QStringLiteral("OLD BANK"));
        QVERIFY(f.button("cmdTransfer")->isEnabled());
        // The SrNo column stays in the model but is hidden in the view.
        QVERIFY(f.screen->list()->isColumnHidden(PrintClientModel::SrNo));
        QVERIFY(f.messages.shown.isEmpty());
    }

    // The paper list opens on the paper last chosen for the format, not on
    // "Tabloid" every time.
    void thePaperIsRememberedPerFormat()
    {
        Fixture f;
        // setCurrentIndex alone does not emit activated, which is the signal the screen treats as
        // the clerk's choice, so it is emitted by hand.
        const auto choose = [](QComboBox *list, const QString &text) {
            const int index = list->findText(text);
            QVERIFY(index >= 0);
            list->setCurrentIndex(index);
            emit list->activated(index);
        };
        auto *paper = f.screen->findChild<QComboBox *>("cmbPaper");
        choose(paper, "A4");
        // Replacing the screen on the same office shows that A4 outlives the screen that chose it.
        f.screen = std::make_unique<PrintFormScreen>(f.office.session());
        paper = f.screen->findChild<QComboBox *>("cmbPaper");
        QCOMPARE(paper->currentText(), QStringLiteral("A4"));

        // Another format takes the paper last chosen until it has its own.
        auto *format = f.screen->findChild<QComboBox *>("cmbFormat");
        // Each change of format asks ChangeIssueQuestion, so one Yes is queued before each of the
        // three changes, matching the three texts checked at the end.
        f.messages.answer(true);
        choose(format, "ZETA ISSUE");
        QCOMPARE(paper->currentText(), QStringLiteral("A4"));
        choose(paper, "Legal");
        f.messages.answer(true);
        choose(format, "DEFAULT");
        // DEFAULT still has A4 remembered; the Legal chosen under ZETA ISSUE belongs to that
        // format only.
        QCOMPARE(paper->currentText(), QStringLiteral("A4"));
        f.messages.answer(true);
        choose(format, "ZETA ISSUE");
        QCOMPARE(paper->currentText(), QStringLiteral("Legal"));
        QCOMPARE(f.messages.texts(), QStringList(3, PrintFormScreen::ChangeIssueQuestion));
    }

    void opensMaximisedFromTheMenu()
    {
        PrintOffice office;
        RecordingMessages messages;
        ScreenRegistry screens;
        PrintingScreens::registerAll(screens);
        MainWindow w(office.session(), screens);
        w.load();
        QVERIFY(w.actionFor("frmReport")->isEnabled());
        // The action opens frmReport as an MDI sub-window, which the main window then finds by
        // that name.
        w.actionFor("frmReport")->trigger();
        QMdiSubWindow *sub = w.findScreen("frmReport");
        QVERIFY(sub);
        QVERIFY(sub->isMaximized());
        QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("Print Form"));
        QVERIFY(messages.shown.isEmpty());
    }

    void selectAllTicksEveryRow()
    {
        Fixture f(12);
        // chkAll toggles: the first click ticks all 12 rows, and the second clears them.
        f.screen->findChild<QCheckBox *>("chkAll")->click();
        QCOMPARE(f.label("lblSelected"), QStringLiteral("Total Selected : 12"));
        f.screen->findChild<QCheckBox *>("chkAll")->click();
        QCOMPARE(f.label("lblSelected"), QStringLiteral("Total Selected : 0"));
        // Row 3 is one of the CLIENT rows that only a 12-client fixture has.
        f.tick(3);
        QCOMPARE(f.label("lblSelected"), QStringLiteral("Total Selected : 1"));
    }

    void nothingTickedPrintsNothing()
    {
        Fixture f;
        // Each of the three buttons refuses with an error before saving anything, so no quantity
        // reaches tbl_Record.
        for (const char *name : {"cmdPrint", "cmdPreview", "cmdSaveFile"}) {
            f.messages.clear();
            f.button(name)->click();
            QCOMPARE(f.messages.texts(), QStringList{"No Client Selected"});
            QCOMPARE(f.messages.shown.first().icon, MessageService::Icon::Error);
        }
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Print"), 0);
        QVERIFY(f.count("SELECT count(*) FROM tbl_Record WHERE Qty IS NOT NULL") == 0);
    }

    void previewSavesTheDetailsButLogsNothing()
    {
        Fixture f;
        // Rows 0 and 2 are ASHA and RAVI in the name-ordered list, so the preview holds two forms.
        f.tick(0);
        f.tick(2);
        f.button("cmdPreview")->click();
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
        QVERIFY(f.screen->viewer()->isVisible());
        QVERIFY(!f.screen->mainArea()->isVisible());
        QVERIFY(!f.screen->toolBar()->isEnabled());
        QCOMPARE(f.screen->viewer()->pageCount(), 2);
        // The preview saves each ticked row's quantity, amount and a CUT-OFF price word into
        // tbl_Record, while tbl_Print is written only by a real print.
        QCOMPARE(
            f.count("SELECT count(*) FROM tbl_Record WHERE Qty = 50 AND PAmt = 5000 AND PriceW = 'CUT-OFF'"),
            2);
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Print"), 0);

        // "Save as PDF" of the preview puts the name where the DEFAULT format
        // (the shipped layout's 2160, 2448 twips) has it.
        const QString pdf = f.office.path("preview.pdf");
        f.screen->viewer()->saveAsPdf(pdf);
        const QList<PdfWord> words = pdfWords(pdf);
        const auto asha =
            std::find_if(words.begin(), words.end(), [](const PdfWord &w) { return w.text == "ASHA"; });
        QVERIFY(asha != words.end());
        QCOMPARE(asha->page, 1);
        // 2160 twips / 20 = 108 pt across and 2448 / 20 = 122.4 pt down, allowing half a point
        // either way.
        QVERIFY(qAbs(asha->box.left() - 108) <= 0.5 && qAbs(asha->box.top() - 122.4) <= 0.5);

        // Closing the viewer brings back the main area and re-enables the toolbar that the preview
        // disabled.
        f.screen->viewer()->closeBox()->click();
        QVERIFY(f.screen->mainArea()->isVisible());
        QVERIFY(f.screen->toolBar()->isEnabled());
    }

    void closingThePreviewGivesTheScreenBackAsItWas()
    {
        Fixture f;
        f.tick(1);
        // A snapshot of the enabled state of the main area and every child, taken before the
        // preview, so nothing that was disabled comes back enabled, nor the reverse.
        QList<QWidget *> controls = f.screen->mainArea()->findChildren<QWidget *>();
        controls.prepend(f.screen->mainArea());
        QList<bool> before;
        for (QWidget *w : controls)
            before.append(w->isEnabled());
        QVERIFY(f.screen->findChild<QComboBox *>("cmbFormat")->isEnabled());

        f.button("cmdPreview")->click();
        QVERIFY(f.screen->viewer()->isVisible());
        f.screen->viewer()->closeBox()->click();

        // On a mismatch, the failing control is named by its objectName.
        for (qsizetype i = 0; i < controls.size(); ++i)
            QVERIFY2(controls.at(i)->isEnabled() == before.at(i), qPrintable(controls.at(i)->objectName()));
        QVERIFY(f.screen->list()->isEnabled());
        QVERIFY(f.screen->findChild<QComboBox *>("cmbPaper")->isEnabled());
    }

    void printingWithoutAPrinterKeepsTheDetailsAndLogsNothing()
    {
        // This path needs a machine with no default printer, so elsewhere the test is skipped.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed here");
        Fixture f;
        f.tick(1);
        f.button("cmdPrint")->click();
        QCOMPARE(f.messages.shown.size(), 1);
        QVERIFY(f.messages.lastText().contains("No printer is installed"));
        // Row 1 (MEERA) still has its quantity saved, though printing failed, while nothing is
        // logged to tbl_Print.
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Record WHERE Qty = 50"), 1);
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Print"), 0);
        QVERIFY(f.screen->toolBar()->isEnabled());
        QVERIFY(f.screen->mainArea()->isEnabled());
    }

    // A missing printer names the failed step only in the box's details:
    // the text the clerk reads is what to do.
    void noPrinterKeepsTheStepOutOfTheText_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("print") << "cmdPrint";
        QTest::newRow("proof") << "cmdProof";
    }

    void noPrinterKeepsTheStepOutOfTheText()
    {
        QFETCH(QString, button);
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed here");
        Fixture f;
        // Records the label passed to showFailure before the normal recording, so the step name
        // can be checked apart from the text.
        struct StepRecording : RecordingMessages
        {
            QStringList steps;
            void showFailure(const QString &label, const QString &description) override
            {
                steps << label;
                RecordingMessages::showFailure(label, description);
            }
        } steps;
        f.tick(1);
        f.button(qPrintable(button))->click();
        // Both Print and Proof report the same step label, cmdbtn_click.
        QCOMPARE(steps.steps, QStringList{"cmdbtn_click"});
        QCOMPARE(steps.shown.size(), 1);
        QCOMPARE(steps.shown.last().icon, MessageService::Icon::Error);
        // The shown text begins with the label and CRLF, followed by what the clerk should do.
        QVERIFY(steps.lastText().startsWith("cmdbtn_click\r\nNo printer is installed"));
    }

    // A proof spends no form: the details typed stay unsaved and nothing is
    // logged, and a missing printer is told as Print tells it.
    void proofWithoutAPrinterSavesAndLogsNothing()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed here");
        Fixture f;
        f.tick(1);
        f.button("cmdProof")->click();
        QCOMPARE(f.messages.shown.size(), 1);
        QVERIFY(f.messages.lastText().contains("No printer is installed"));
        // Unlike Print, a proof leaves every Qty in tbl_Record as it was.
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Record WHERE Qty IS NOT NULL"), 0);
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Print"), 0);
        QVERIFY(f.screen->toolBar()->isEnabled());
        QVERIFY(f.screen->mainArea()->isEnabled());
    }

    // A row whose amount cannot be put into words stops the saving; only
    // the rows saved before it are shown.
    void aRowThatCannotBeSavedIsNotPrinted()
    {
        Fixture f;
        for (int row = 0; row < 3; ++row)
            f.tick(row);
        PaymentRow bad = f.screen->model()->row(1);
        // A thousands comma makes the amount one that cannot be put into words, so saving stops at
        // this row.
        bad.amount = "5,000";
        f.screen->model()->setDetails(1, bad);
        f.button("cmdPreview")->click();
        QCOMPARE(f.messages.shown.size(), 1);
        QVERIFY(f.messages.lastText().startsWith("save_info\r\n"));
        // Only row 0 was saved before the bad row, so the preview holds one page.
        QCOMPARE(f.screen->viewer()->pageCount(), 1);
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Record WHERE Qty IS NOT NULL"), 1);
    }

    // A ticked row without a quantity would print a form with no quantity,
    // amount or payment: asked once before Print or Preview; No writes
    // nothing and goes back to that row.
    void ticksWithoutQuantityAreAskedAbout_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("print") << "cmdPrint";
        QTest::newRow("preview") << "cmdPreview";
    }
    void ticksWithoutQuantityAreAskedAbout()
    {
        QFETCH(QString, button);
        Fixture f;
        // Every record gets quantity 7 and the word SEVEN first, so any write made by the refused
        // action would show up as a changed QtyW.
        f.office.exec("UPDATE tbl_Record SET Qty = 7, QtyW = 'SEVEN'");
        for (int row : {0, 1, 2}) {
            f.tick(row);
            if (row == 0)
                continue;
            PaymentRow blank = f.screen->model()->row(row);
            // Row 1 gets an empty quantity and row 2 a zero. Both count as having no quantity,
            // hence "2 of the ticked clients".
            blank.qty = row == 1 ? QString() : QStringLiteral("0");
            f.screen->model()->setDetails(row, blank);
        }
        // Row 0 is selected first, so the move to row 1 after No shows that the screen jumps to
        // the first row lacking a quantity.
        f.screen->list()->selectRow(0);
        f.button(qPrintable(button))->click();
        const QString question = "2 of the ticked clients have no quantity: their forms print without quantity, "
                                 "amount and payment details. Print them anyway?";
        QCOMPARE(f.messages.texts(), QStringList{question});
        QCOMPARE(f.messages.shown.first().icon, MessageService::Icon::Question);
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Record WHERE QtyW = 'SEVEN'"), 3);
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Print"), 0);
        QVERIFY(!f.screen->viewer()->isVisible());
        QVERIFY(f.screen->toolBar()->isEnabled());
        QCOMPARE(f.screen->list()->currentIndex().row(), 1);
        QVERIFY(f.screen->list()->hasFocus());

        // Only Preview is run a second time, because a Yes to Print would need a printer.
        if (button != "cmdPreview")
            return;
        f.messages.clear();
        f.messages.answer(true);
        f.button("cmdPreview")->click();
        QCOMPARE(f.messages.texts(), QStringList{question});
        // With Yes, all three forms are previewed, and the two rows without a quantity are saved
        // with Qty NULL.
        QCOMPARE(f.screen->viewer()->pageCount(), 3);
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Record WHERE Qty IS NULL"), 2);
    }

    // Typed details go with a reload of the list: every choice that
    // reloads it asks first, and No leaves the list and the choice alone.
    void reloadsThatDropTypedDetailsAsk_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("yes");
        // Three reload triggers times three cases give nine data rows.
        for (const char *change : {"mode", "sub-broker", "family"}) {
            QTest::addRow("%s, nothing typed", change) << change << false << false;
            QTest::addRow("%s, No", change) << change << true << false;
            QTest::addRow("%s, Yes", change) << change << true << true;
        }
    }
    void reloadsThatDropTypedDetailsAsk()
    {
        QFETCH(QString, change);
        QFETCH(bool, typed);
        QFETCH(bool, yes);
        Fixture f;
        // A second family and sub-broker are added and client 3 is put under both. Each combo box
        // then has another entry to switch to, and the narrowed lists are not empty.
        f.office.exec("INSERT INTO tbl_FamilyMaster (FCode, FName) VALUES (2, 'AAA FAMILY')");
        f.office.exec("INSERT INTO tbl_SBMaster (SBCode, SBName) VALUES (2, 'AAA SUB BROKER')");
        f.office.exec("UPDATE tbl_Record SET FCode = 2, SBCode = 2 WHERE SrNo = 3");
        auto *subBroker = f.screen->findChild<QComboBox *>("cmbSBName");
        auto *family = f.screen->findChild<QComboBox *>("cmbFName");
        auto *clientWise = f.screen->findChild<QRadioButton *>("optClientWise");
        // The mode is switched before anything is typed, so this change asks nothing, as the next
        // check confirms.
        if (change == "sub-broker")
            f.screen->findChild<QRadioButton *>("optSubBrokerWise")->click();
        if (change == "family")
            f.screen->findChild<QRadioButton *>("optFamilyWise")->click();
        QVERIFY(f.messages.shown.isEmpty());
        const int rows = f.screen->model()->total();
        QVERIFY(rows > 0);
        // Typing a cheque number into row 0 is what makes the model report typed details.
        if (typed) {
            PaymentRow paid = f.screen->model()->row(0);
            paid.number = "445566";
            f.screen->model()->setDetails(0, paid);
        }
        const int subBrokerBefore = subBroker->currentIndex();
        const int familyBefore = family->currentIndex();
        // The answer is queued in every case, but it is used only when there are typed details to
        // lose.
        f.messages.answer(yes);
        if (change == "mode") {
            f.screen->findChild<QRadioButton *>("optFamilyWise")->click();
        } else {
            QComboBox *list = change == "family" ? family : subBroker;
            // Takes whichever of the first two entries is not current, so the choice always
            // changes.
            const int other = list->currentIndex() == 0 ? 1 : 0;
            list->setCurrentIndex(other);
            emit list->activated(other);
        }

        // The list reloads when nothing was typed or the clerk said Yes. Only No with typed
        // details keeps the old rows.
        const bool reloaded = !typed || yes;
        QCOMPARE(f.messages.texts(), typed ? QStringList{PrintFormScreen::ChangeListQuestion} : QStringList{});
        QCOMPARE(f.screen->model()->hasTypedDetails(), !reloaded);
        if (reloaded)
            return;
        QCOMPARE(f.screen->model()->total(), rows);
        QCOMPARE(f.screen->model()->row(0).number, QStringLiteral("445566"));
        QCOMPARE(subBroker->currentIndex(), subBrokerBefore);
        QCOMPARE(family->currentIndex(), familyBefore);
        // After No, the mode radio goes back to client-wise and the family box stays hidden.
        if (change == "mode") {
            QVERIFY(clientWise->isChecked());
            QCOMPARE(f.screen->mode(), PrintFormScreen::Mode::ClientWise);
            QVERIFY(!family->isVisible());
        }
    }

    // A printer that keeps its own A4 paper paints a Tabloid form from the
    // corner and loses its lower part: the check measures against the
    // printer's page as the job sets it up, and names fields by caption.
    void thePrintersOwnPageIsChecked()
    {
        PrintOffice office;
        office.addClient(1, "ASHA");
        const FormRun run{{1}, QDate(2025, 3, 5), "Tabloid", 0, {}};
        const PrintRun::PreparedForms forms = PrintRun::prepare(office.dir(), office.db(), run);
        // On its own Tabloid paper, the report has no field off the page.
        QVERIFY(FieldsOffPaper::names(forms.report).isEmpty());

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QVERIFY(printer.setPageSize(QPageSize(QPageSize::A4)));
        // false leaves the printer on its own A4 rather than setting the report's paper.
        FormOutput::setUp(printer, forms.report, false);
        const QSizeF a4 = FormOutput::pageOf(printer);
        // A4 in twips: 210 mm / 25.4 × 1440 ≈ 11906 and 297 mm / 25.4 × 1440 ≈ 16838, each within
        // 20.
        QVERIFY2(qAbs(a4.width() - 11906) < 20 && qAbs(a4.height() - 16838) < 20,
                 qPrintable(QStringLiteral("%1 x %2").arg(a4.width()).arg(a4.height())));
        const QStringList names = FieldsOffPaper::names(forms.report, a4);
        QVERIFY(names.contains("DataDate1", Qt::CaseInsensitive));
        // One caption per name, so each field cut off is named to the clerk once.
        const QStringList captions = FieldsOffPaper::captions(names);
        QCOMPARE(captions.size(), names.size());
        for (const char *caption : {"Date", "Date 3", "Status [VC]", "Pincode 3"})
            QVERIFY2(captions.contains(QLatin1String(caption)), caption);
        // No caption may equal an internal field code such as DataDate1.
        for (const QString &caption : captions)
            QVERIFY2(!names.contains(caption), qPrintable(caption)); // no internal code left

        // With "Set Printer Paper" the printer takes the report's Tabloid.
        FormOutput::setUp(printer, forms.report, true);
        QVERIFY(FieldsOffPaper::names(forms.report, FormOutput::pageOf(printer)).isEmpty());
    }

    void theRowEditorFollowsTheEnterRules()
    {
        Fixture f;
        f.tick(0);
        f.tick(2);
        // Return on row 1 (MEERA) opens the row editor, disables the list and focuses the quantity
        // box.
        f.screen->list()->setCurrentIndex(f.screen->model()->index(1, 0));
        QTest::keyClick(f.screen->list(), Qt::Key_Return);
        RowEditor *editor = f.screen->rowEditor();
        QVERIFY(editor->isVisible());
        QVERIFY(!f.screen->list()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), editor->qtyBox());

        // Text that is not a number keeps focus in the quantity box.
        f.enter(editor->qtyBox(), "ABC"); // not a number: stays
        QCOMPARE(QApplication::focusWidget(), editor->qtyBox());
        // 150 gives 15000 at the same 100 each as 50 for 5000. Price 95 then gives 150 × 95 =
        // 14250.
        f.enter(editor->qtyBox(), "150");
        QCOMPARE(editor->amountBox()->text(), QStringLiteral("15000"));
        QCOMPARE(QApplication::focusWidget(), editor->priceBox());
        f.enter(editor->priceBox(), "95");
        QCOMPARE(editor->amountBox()->text(), QStringLiteral("14250"));
        // Once a price is typed the amount is derived, and its box is disabled.
        QVERIFY(!editor->amountBox()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), editor->typeBox());
        QCOMPARE(editor->typeBox()->currentText(), QString()); // the row has no instrument yet
        editor->typeBox()->setCurrentIndex(editor->typeBox()->findText("D.D."));
        f.enter(editor->typeBox());
        f.enter(editor->numberBox(), "777");
        QCOMPARE(QApplication::focusWidget(), editor->dateBox());
        f.enter(editor->dateBox(), "31022025");
        // The impossible date 31/02/2025 is reported only when Enter is pressed in the bank box,
        // and focus returns to the date box.
        f.enter(editor->bankBox(), "SBI");
        QCOMPARE(f.messages.texts(), QStringList{RowEditor::InvalidDateText});
        QCOMPARE(QApplication::focusWidget(), editor->dateBox());

        f.messages.clear();
        f.enter(editor->dateBox(), "05032025");
        // Yes to ApplyToAllQuestion copies quantity, price and amount to the other ticked rows.
        f.messages.answer(true);
        f.enter(editor->bankBox(), "SBI");
        QCOMPARE(f.messages.texts(), QStringList{RowEditor::ApplyToAllQuestion});
        QVERIFY(!editor->isVisible());
        QVERIFY(f.screen->list()->isEnabled());

        // Quantity, price and amount went to every ticked row; the rest to
        // the edited row only.
        const PaymentRow edited = f.screen->model()->row(1);
        QCOMPARE(edited.number, QStringLiteral("777"));
        QCOMPARE(edited.date, QStringLiteral("05/03/2025"));
        QCOMPARE(edited.bank, QStringLiteral("SBI"));
        QCOMPARE(edited.type, QStringLiteral("D.D."));
        // Rows 0 and 2 are the other ticked rows. Their number and bank stay their own.
        for (int row : {0, 2}) {
            const PaymentRow r = f.screen->model()->row(row);
            QCOMPARE(r.qty, QStringLiteral("150"));
            QCOMPARE(r.price, QStringLiteral("95"));
            QCOMPARE(r.amount, QStringLiteral("14250"));
            QCOMPARE(r.number, QString());
            QCOMPARE(r.bank, QStringLiteral("OLD BANK"));
        }

        // The next row shows its own (empty) instrument and date, so Enter
        // through it copies nothing of the row edited before.
        f.screen->editRow(2);
        QCOMPARE(editor->typeBox()->currentText(), QString());
        QCOMPARE(editor->dateBox()->displayText(), QStringLiteral("__/__/____"));
        // Enter without typing through each box must not carry over the type or date of row 1.
        for (QWidget *box : QList<QWidget *>{editor->qtyBox(), editor->priceBox(), editor->amountBox(),
                                             editor->typeBox(), editor->numberBox(), editor->dateBox()})
            f.enter(box);
        // No here keeps the row's values on this row only.
        f.messages.answer(false);
        f.enter(editor->bankBox());
        QVERIFY(!editor->isVisible());
        const PaymentRow next = f.screen->model()->row(2);
        QCOMPARE(next.type, QString());
        QCOMPARE(next.date, QString());
        QCOMPARE(next.number, QString());
        // And reopening the edited row shows its own details again.
        f.screen->editRow(1);
        QCOMPARE(editor->typeBox()->currentText(), QStringLiteral("D.D."));
        QCOMPARE(editor->dateBox()->displayText(), QStringLiteral("05/03/2025"));
    }

    // The cheque date is typed as a clerk types it: Enter along the row
    // into the date box, then the digits, with no click and no selecting.
    void theChequeDateIsTypedThroughTheEnterChain()
    {
        Fixture f;
        f.tick(0);
        RowEditor *editor = f.screen->rowEditor();
        const auto typeRow = [&](const QString &date) {
            f.screen->list()->setCurrentIndex(f.screen->model()->index(0, 0));
            QTest::keyClick(f.screen->list(), Qt::Key_Return);
            // Five Returns move from the quantity box through price, amount, type and number into
            // the date box.
            for (int step = 0; step < 5; ++step) // quantity, price, amount, type, number
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), editor->dateBox());
            QTest::keyClicks(QApplication::focusWidget(), date);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), editor->bankBox());
            // No to ApplyToAllQuestion, since only one row is ticked.
            f.messages.answer(false);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!editor->isVisible());
        };
        typeRow("05032025");
        QCOMPARE(f.screen->model()->row(0).date, QStringLiteral("05/03/2025"));
        // A row that has a date takes the new one from its first digit.
        typeRow("17");
        // Typing only 17 replaces the day of 05/03/2025 and keeps month and year.
        QCOMPARE(f.screen->model()->row(0).date, QStringLiteral("17/03/2025"));
        QCOMPARE(f.messages.texts(), QStringList(2, RowEditor::ApplyToAllQuestion));

        f.button("cmdPreview")->click();
        // Preview saves the date, and tbl_Record stores it as year-month-day.
        QCOMPARE(f.office.scalar("SELECT PDt FROM tbl_Record WHERE FirstName1 = 'ASHA'").toString(),
                 QStringLiteral("2025-03-17"));
    }

    void escapeDropsTheEdit()
    {
        Fixture f;
        f.screen->editRow(0);
        RowEditor *editor = f.screen->rowEditor();
        QTest::keyClicks(editor->qtyBox(), "9");
        // Escape closes the editor without saving the typed 9, so the quantity stays 50.
        QTest::keyClick(editor->qtyBox(), Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(f.screen->model()->row(0).qty, QStringLiteral("50"));
        QVERIFY(f.screen->list()->isEnabled());
    }

    void changingTheFormatAsks()
    {
        Fixture f;
        auto *format = f.screen->findChild<QComboBox *>("cmbFormat");
        const int current = format->currentIndex();
        // Choosing the format already current asks nothing.
        emit format->activated(current);
        QVERIFY(f.messages.shown.isEmpty());

        const int other = format->findText("ZETA ISSUE");
        format->setCurrentIndex(other);
        emit format->activated(other); // No: back to the old one
        QCOMPARE(f.messages.texts(), QStringList{PrintFormScreen::ChangeIssueQuestion});
        QCOMPARE(format->currentIndex(), current);

        f.messages.answer(true);
        format->setCurrentIndex(other);
        emit format->activated(other);
        // ZETA ISSUE sets no defaults, so the reloaded rows have no quantity.
        QCOMPARE(f.screen->model()->row(0).qty, QString()); // the new issue has no defaults
        // Leaving the list makes the chosen format the current one.
        format->setFocus();
        f.screen->list()->setFocus();
        QCOMPARE(FormatStore(f.office.db()).current()->name, QStringLiteral("ZETA ISSUE"));
    }

    void modesNarrowTheList()
    {
        Fixture f;
        f.office.exec("INSERT INTO tbl_FamilyMaster (FCode, FName) VALUES (2, 'AAA FAMILY')");
        // SrNo 3 is MEERA, the third client added, so the family-wise list holds only her.
        f.office.exec("UPDATE tbl_Record SET FCode = 2 WHERE SrNo = 3");
        f.screen->findChild<QRadioButton *>("optFamilyWise")->click();
        QCOMPARE(f.label("lblTotal"), QStringLiteral("Total : 1"));
        QCOMPARE(f.screen->model()->row(0).name, QStringLiteral("MEERA"));
        f.screen->findChild<QRadioButton *>("optSubBrokerWise")->click();
        // The sub-broker-wise list picks BRK-77 from the office's own data and holds one client.
        QCOMPARE(f.screen->findChild<QComboBox *>("cmbCode")->currentText(), QStringLiteral("BRK-77"));
        QCOMPARE(f.label("lblTotal"), QStringLiteral("Total : 1"));
        f.screen->findChild<QRadioButton *>("optClientWise")->click();
        QCOMPARE(f.label("lblTotal"), QStringLiteral("Total : 3"));

        // Typing "me" moves the current row to MEERA, row 1 in name order.
        f.screen->findChild<QLineEdit *>("txtCName")->setText("me");
        QCOMPARE(f.screen->list()->currentIndex().row(), 1);
    }

    // A sub-broker with two codes: the list narrowed to it prints each
    // ticked client once, with the code chosen beside the list.
    void theChosenCodePrintsOnce()
    {
        Fixture f;
        // A second code, BRK-88, for sub-broker 1 gives cmbCode two entries.
        f.office.exec(
            "INSERT INTO tbl_SBCodeMaster (SrNo, SBCode, DesName, BCode) VALUES (2, 1, 'B', 'BRK-88')");
        f.screen->findChild<QRadioButton *>("optSubBrokerWise")->click();
        auto *code = f.screen->findChild<QComboBox *>("cmbCode");
        QCOMPARE(code->count(), 2);
        code->setCurrentIndex(1);
        f.tick(0);
        f.button("cmdPreview")->click();
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
        QCOMPARE(f.screen->viewer()->pageCount(), 1);
        const QString pdf = f.office.path("code.pdf");
        f.screen->viewer()->saveAsPdf(pdf);
        QStringList words;
        for (const PdfWord &w : pdfWords(pdf))
            words << w.text;
        // Only the code chosen in cmbCode is printed, not both codes of the sub-broker.
        QVERIFY(words.contains("BRK-88"));
        QVERIFY(!words.contains("BRK-77"));
    }

    // A layout the engine cannot read is a mismatch, for the sheet as for
    // the forms; a missing one is "File Not Found".
    void brokenLayoutsAreToldAsAMismatch_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("button");
        QTest::newRow("forms") << "FormFormat1.rpt"
                               << "cmdPreview";
        QTest::newRow("measurement sheet") << "Map.rpt"
                                           << "cmdMeasurement";
    }
    void brokenLayoutsAreToldAsAMismatch()
    {
        QFETCH(QString, file);
        QFETCH(QString, button);
        Fixture f;
        f.tick(0);
        QFile layout(f.office.path(file));
        // The file is overwritten with text the report engine cannot parse.
        QVERIFY(layout.open(QIODevice::WriteOnly | QIODevice::Truncate));
        layout.write("not a report");
        layout.close();
        // The measurement sheet asks MeasurementQuestion before loading its layout; the forms do
        // not.
        const bool asks = button == "cmdMeasurement";
        if (asks)
            f.messages.answer(true);
        f.button(qPrintable(button))->click();
        if (asks)
            QCOMPARE(f.messages.shown.takeFirst().text, PrintFormScreen::MeasurementQuestion);
        QCOMPARE(f.messages.shown.size(), 1);
        QVERIFY2(f.messages.lastText().startsWith("File MisMatch....\r\n"),
                 qPrintable(f.messages.lastText()));
        QCOMPARE(f.messages.shown.first().icon, MessageService::Icon::Error);

        // Removing the file makes the same click report File Not Found with the path in native
        // separators.
        QVERIFY(QFile::remove(f.office.path(file)));
        f.messages.clear();
        if (asks)
            f.messages.answer(true);
        f.button(qPrintable(button))->click();
        if (asks)
            QCOMPARE(f.messages.shown.takeFirst().text, PrintFormScreen::MeasurementQuestion);
        QCOMPARE(f.messages.texts(),
                 QStringList{"File Not Found\r\n" + QDir::toNativeSeparators(f.office.path(file))});
    }

    void measurementAndDetailsFile()
    {
        Fixture f;
        f.messages.answer(true);
        f.button("cmdMeasurement")->click();
        QCOMPARE(f.messages.texts().first(), PrintFormScreen::MeasurementQuestion);
        // The measurement fills tbl_Map before any printing is tried, so the row count holds with
        // or without a printer.
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Map"), 106);
        if (QPrinterInfo::defaultPrinter().isNull())
            QVERIFY(f.messages.lastText().contains("No printer is installed"));

        f.tick(0);
        f.tick(1);
        f.messages.clear();
        f.messages.answer(true);
        // Save File asks SaveFileQuestion first, then reports how many ticked clients were
        // written.
        f.button("cmdSaveFile")->click();
        const QString path = f.office.path(IssueDetailsFile::FileName);
        QCOMPARE(f.messages.texts(),
                 (QStringList{PrintFormScreen::SaveFileQuestion,
                              "The details of 2 client(s) were written to " + QDir::toNativeSeparators(path)}));
        QCOMPARE(f.messages.shown.last().icon, MessageService::Icon::Information);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The header line is skipped. Each row is tab-separated as name, quantity, price, amount,
        // three empty fields and the bank. Lines end in CRLF, so splitting on LF leaves the CR.
        QCOMPARE(file.readAll().split('\n').mid(1, 2),
                 (QList<QByteArray>{"ASHA\t50\t0\t5000\t\t\t\tOLD BANK\r", "MEERA\t50\t0\t5000\t\t\t\tOLD BANK\r"}));
    }

    // "Print Measu&rment" asks before it spends a sheet, and No prints
    // nothing.
    void theMeasurementSheetAsksFirst()
    {
        PrintOffice office;
        RecordingMessages messages;
        ScreenRegistry screens;
        PrintingScreens::registerAll(screens);
        MainWindow w(office.session(), screens);
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.actionFor("frmReport")->trigger();
        QMdiSubWindow *sub = w.findScreen("frmReport");
        QVERIFY(sub);
        auto *screen = qobject_cast<PrintFormScreen *>(sub->widget());
        screen->list()->setFocus();
        // Alt+R is the mnemonic of Print Measu&rment. QTRY waits because the question may come
        // after the key event returns.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(messages.texts(), QStringList{PrintFormScreen::MeasurementQuestion});
        QCOMPARE(messages.shown.first().icon, MessageService::Icon::Question);
        // tbl_Map stays empty, so the sheet's rows are not written before the question is
        // answered.
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Map").toInt(), 0);
        QVERIFY(screen->toolBar()->isEnabled());
    }

    void transferDataWritesTheListsPaymentDetails()
    {
        Fixture f;
        f.office.exec("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (4, 'KOTAK', 'Main')");
        // Row 0 is ASHA, with the fixture's defaults of 50 for 5000, plus a typed cheque.
        PaymentRow paid = f.screen->model()->row(0); // ASHA: 50 for 5000
        paid.number = "445566";
        paid.date = "15/08/2024";
        paid.bank = "HDFC BANK";
        f.screen->model()->setDetails(0, paid);
        // The dialog is modal: answer it once it is up.
        QTimer::singleShot(0, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog && dialog->objectName() == "frmTransfer");
            dialog->findChild<QPushButton *>("cmdOK")->click();
        });
        f.button("cmdTransfer")->click();
        QCOMPARE(f.messages.lastText(), QStringLiteral("Data Transfered To Application Entry Successfully"));
        // CSrNo, MBCode, Qty, Rate and ChNo are joined into one string for a single comparison.
        // Rate comes out as 100.0, the per-unit rate of 50 for 5000.
        QCOMPARE(f.office
                     .scalar("SELECT CSrNo || '|' || MBCode || '|' || Qty || '|' || Rate || '|' || ChNo "
                             "FROM tbl_Application WHERE ISrNo = (SELECT SrNo FROM tbl_Format "
                             "WHERE FName = 'DEFAULT')")
                     .toString(),
                 QStringLiteral("%1|4|50|100.0|445566").arg(paid.srNo));
        QCOMPARE(f.count("SELECT count(*) FROM tbl_Application"), 1);
    }
};

QTEST_MAIN(TestPrintFormScreen)
#include "tst_printformscreen.moc"
