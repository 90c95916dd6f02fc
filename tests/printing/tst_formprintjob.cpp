/*
 * These tests drive FormPrintJob::run with a Script that plays both its Questions and its Output.
 * Each call the job makes is recorded with two counts read from the database at that moment: rows
 * of tbl_Record that have a quantity, and rows of tbl_Print. From those traces the tests check
 * when details are saved, that questions come before whatever they guard, and that only a printer
 * output writes the log, and only once it has taken the forms. They also cover a refused paper, a
 * row that fails to save, and a command-line run that saves nothing.
 */
#include "core/printing/FormPrintJob.h"
#include "core/printing/PrintErrors.h"
#include "core/report/PaperSizes.h"
#include "core/report/ReportErrors.h"
#include "printing/PrintOffice.h"

#include <QTest>

namespace {

using Kind = FormPrintJob::Output::Kind;

// Both sides of the job at once: answers its questions from a script, takes
// its forms, and notes each step with what the database held at that
// moment (rows whose details are stored, rows of the log).
class Script : public FormPrintJob::Questions, public FormPrintJob::Output
{
public:
    // The office is held by reference, so it must outlive the script; every note() queries its
    // database.
    explicit Script(const PrintOffice &office)
        : m_office(office)
    {}

    // The defaults make a plain printed run: printer output, no page size reported, paper
    // accepted, and Yes to both questions.
    Kind outputKind = Kind::Printer;
    std::optional<QSizeF> printerPage;
    bool refusePaper = false;
    bool printWithout = true;
    bool printOff = true;
    QStringList steps;

    // The answer decides whether the run goes on; a No ends it with Outcome::Declined and only
    // this step noted.
    bool printWithoutQuantity(int count) override
    {
        note(QStringLiteral("no quantity: %1").arg(count));
        return printWithout;
    }
    // The captions are joined with commas, so a data row can compare the whole list as one string.
    bool printOffPaper(const QStringList &captions) override
    {
        note(QStringLiteral("off paper: %1").arg(captions.join(QLatin1Char(','))));
        return printOff;
    }
    void savingStopped(const QuorvaneError &) override { note(QStringLiteral("saving stopped")); }

    Kind kind() const override { return outputKind; }
    // The step is noted before a possible throw, so even a refused paper leaves a "page" step.
    std::optional<QSizeF> page(const Report &) override
    {
        note(QStringLiteral("page"));
        if (refusePaper)
            throw QuorvaneError(ReportErrors::PaperNotSupported, QStringLiteral("Printer"),
                                QStringLiteral("no such paper"));
        // Left empty, no page size is reported, and rows without a4Printer then see no off-paper
        // question.
        return printerPage;
    }
    void send(const PrintRun::PreparedForms &forms, const std::function<void()> &started) override
    {
        note(QStringLiteral("send %1").arg(forms.names.join(QLatin1Char(','))));
        // The "started" note is taken after this callback returns. In the printer rows its logged
        // count jumps from 0 to 2 there, so the job writes its log inside the callback.
        started();
        note(QStringLiteral("started"));
    }

private:
    // The counts are taken at this moment, so the order of saving, logging and each call shows in
    // the steps.
    void note(const QString &step)
    {
        steps << QStringLiteral("%1 [saved %2, logged %3]")
                     .arg(step)
                     .arg(m_office.scalar("SELECT count(*) FROM tbl_Record WHERE Qty IS NOT NULL").toInt())
                     .arg(m_office.scalar("SELECT count(*) FROM tbl_Print").toInt());
    }

    const PrintOffice &m_office;
};

// A row with no quantity also gets no amount; every row is ticked, so all rows given are chosen.
PaymentRow row(int srNo, const QString &name, const QString &qty)
{
    PaymentRow r;
    r.srNo = srNo;
    r.name = name;
    r.qty = qty;
    r.price = QStringLiteral("0");
    // The amount "5000" is one the words accept, so saving these rows succeeds unless a test
    // changes it.
    r.amount = qty.isEmpty() ? QString() : QStringLiteral("5000");
    r.ticked = true;
    return r;
}

// A4 in twips: the DEFAULT format's layout is Tabloid, whose lower fields
// an A4 page cuts off.
const QSizeF kA4(11906, 16838);

} // namespace

class TestFormPrintJob : public QObject
{
    Q_OBJECT

private slots:
    // The order of the job's steps and what each finds written: the
    // questions come before anything they guard, the log only once a
    // printer has taken the forms.
    void stepsComeInOrder_data()
    {
        // Kind and outcome are carried as int, so the data table needs no metatype for the enums.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("ravisQty"); // ASHA always has 50
        QTest::addColumn<bool>("a4Printer");
        QTest::addColumn<bool>("refusePaper");
        QTest::addColumn<bool>("printWithout");
        QTest::addColumn<bool>("printOff");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("logged");
        const auto out = int(FormPrintJob::Outcome::Sent);
        const auto declined = int(FormPrintJob::Outcome::Declined);
        // These are the captions of the fields that an A4 page cuts off a Tabloid layout, in the
        // order the job reports them.
        const QString offA4 = "off paper: Date,Status [VC],Status [OTH],Occupation[Other] v,Date 2,Date 3,"
                              "Name of First Applicant 3,Address 3,City 3,Cheque/Draft No. 2,Drawn On 2,"
                              "Cheque/Draft Date 2,Cheque/Draft Amt 2,No. of Shares (Fig) 2,"
                              "No. of Shares (Wrd) 2,Price Rs./Cutt-Off (Fig) 2,Price Rs./Cutt-Off (Wrd) 2,"
                              "Cheque/Draft No. 3,Drawn On 3,Cheque/Draft Date 3,Cheque/Draft Amt 3,Pincode 3,"
                              "Pan No of 1st App 2";

        QTest::newRow("printed and logged")
            << int(Kind::Printer) << "20" << false << false << true << true << out
            << QStringList{"page [saved 2, logged 0]", "send ASHA,RAVI [saved 2, logged 0]",
                           "started [saved 2, logged 2]"}
            << 2;
        QTest::newRow("a preview logs nothing")
            << int(Kind::Preview) << "20" << false << false << true << true << out
            << QStringList{"page [saved 2, logged 0]", "send ASHA,RAVI [saved 2, logged 0]",
                           "started [saved 2, logged 0]"}
            << 0;
        QTest::newRow("a file logs nothing")
            << int(Kind::File) << "20" << false << false << true << true << out
            << QStringList{"page [saved 2, logged 0]", "send ASHA,RAVI [saved 2, logged 0]",
                           "started [saved 2, logged 0]"}
            << 0;
        // With RAVI's quantity empty, the question counts one row; ASHA's details are still
        // written, and both forms go out.
        QTest::newRow("no quantity, printed anyway")
            << int(Kind::Printer) << "" << false << false << true << true << out
            << QStringList{"no quantity: 1 [saved 1, logged 0]", "page [saved 1, logged 0]",
                           "send ASHA,RAVI [saved 1, logged 0]", "started [saved 1, logged 2]"}
            << 2;
        // A quantity of "0" is asked about exactly like an empty one.
        QTest::newRow("quantity 0 counts as none")
            << int(Kind::Preview) << "0" << false << false << false << true << declined
            << QStringList{"no quantity: 1 [saved 1, logged 0]"} << 0;
        QTest::newRow("no quantity, not printed: nothing written")
            << int(Kind::Printer) << "" << false << false << false << true << declined
            << QStringList{"no quantity: 1 [saved 1, logged 0]"} << 0;
        // The A4 page is learned first, then the off-paper question is asked, and only then are
        // the forms sent.
        QTest::newRow("the printer's A4 page cuts fields off, printed anyway")
            << int(Kind::Printer) << "20" << true << false << true << true << out
            << QStringList{"page [saved 2, logged 0]", offA4 + " [saved 2, logged 0]",
                           "send ASHA,RAVI [saved 2, logged 0]", "started [saved 2, logged 2]"}
            << 2;
        QTest::newRow("the printer's A4 page cuts fields off, not printed")
            << int(Kind::Printer) << "20" << true << false << true << false << declined
            << QStringList{"page [saved 2, logged 0]", offA4 + " [saved 2, logged 0]"} << 0;
        QTest::newRow("the command line is told of the A4 page too")
            << int(Kind::File) << "20" << true << false << true << true << out
            << QStringList{"page [saved 2, logged 0]", offA4 + " [saved 2, logged 0]",
                           "send ASHA,RAVI [saved 2, logged 0]", "started [saved 2, logged 0]"}
            << 0;
        // Even with printOff false the run is sent: a preview still asks for the page but asks
        // nothing about it.
        QTest::newRow("a preview does not ask about the page")
            << int(Kind::Preview) << "20" << true << false << true << false << out
            << QStringList{"page [saved 2, logged 0]", "send ASHA,RAVI [saved 2, logged 0]",
                           "started [saved 2, logged 0]"}
            << 0;
    }
    void stepsComeInOrder()
    {
        QFETCH(int, kind);
        QFETCH(QString, ravisQty);
        QFETCH(bool, a4Printer);
        QFETCH(bool, refusePaper);
        QFETCH(bool, printWithout);
        QFETCH(bool, printOff);
        QFETCH(int, outcome);
        QFETCH(QStringList, steps);
        QFETCH(int, logged);
        PrintOffice office;
        office.addClient(1, "ASHA");
        // ASHA starts without a stored quantity and RAVI with 7, so one record counts as saved
        // before the run.
        office.addClient(2, "RAVI", {{"Qty", 7}, {"QtyW", "SEVEN"}});
        Script script(office);
        script.outputKind = Kind(kind);
        if (a4Printer)
            script.printerPage = kA4;
        script.refusePaper = refusePaper;
        script.printWithout = printWithout;
        script.printOff = printOff;

        FormPrintJob::Request request;
        request.rows = {row(1, "ASHA", "50"), row(2, "RAVI", ravisQty)};
        request.run.date = QDate(2025, 3, 5);
        request.run.paperName = "Tabloid";
        request.time = QTime(10, 15, 30);
        // The same script answers the questions and takes the output.
        const FormPrintJob::Result result =
            FormPrintJob::run(office.db(), office.dir(), request, script, script);

        QCOMPARE(script.steps, steps);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Print").toInt(), logged);
        // Times are logged without seconds: 10:15:30 becomes 10:15:00, and Issue holds the
        // format's name, DEFAULT.
        if (logged > 0)
            QCOMPARE(office.scalar("SELECT group_concat(Name || ' ' || Dt || ' ' || Tm || ' ' || Issue, '|') "
                                   "FROM tbl_Print")
                         .toString(),
                     QStringLiteral("ASHA 2025-03-05 10:15:00 DEFAULT|RAVI 2025-03-05 10:15:00 DEFAULT"));
        QVERIFY(!result.logFailure);
        if (result.outcome == FormPrintJob::Outcome::Sent)
            QCOMPARE(result.forms, 2);
        // A No to the quantity question names the row to fill, and leaves
        // RAVI's stored details of an earlier run as they were.
        if (steps.size() == 1) {
            // When the run stops at the quantity question, the result names RAVI's SrNo 2 as the
            // row to fill.
            QCOMPARE(result.firstWithoutQuantity, std::optional<int>(2));
            QCOMPARE(office.scalar("SELECT QtyW FROM tbl_Record WHERE SrNo = 2").toString(), QStringLiteral("SEVEN"));
        } else {
            QVERIFY(!result.firstWithoutQuantity);
        }
    }

    // A printer that refuses the paper stops the run before anything goes
    // out: the details stay saved, the log stays empty, nobody is asked.
    void aRefusedPaperLogsNothing()
    {
        PrintOffice office;
        office.addClient(1, "ASHA");
        Script script(office);
        // An A4 page is set, yet no off-paper question follows, because page() throws before any
        // question could be asked.
        script.printerPage = kA4;
        script.refusePaper = true;
        FormPrintJob::Request request;
        request.rows = {row(1, "ASHA", "50")};
        request.run.paperName = "10X14";
        try {
            // The refusal propagates out of run() as the paper error itself.
            FormPrintJob::run(office.db(), office.dir(), request, script, script);
            QFAIL("the refused paper was not told");
        } catch (const QuorvaneError &error) {
            QCOMPARE(error.number(), ReportErrors::PaperNotSupported);
        }
        // "saved 1" shows that ASHA's details were stored before the page was asked, and they stay
        // stored after the refusal.
        QCOMPARE(script.steps, QStringList{"page [saved 1, logged 0]"});
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Print").toInt(), 0);
    }

    // A row that cannot be saved is told at once; the rows before it print,
    // and with none before it nothing is made ready at all.
    void onlySavedRowsPrint_data()
    {
        QTest::addColumn<int>("badRow");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("steps");
        // If the second row fails, the first is still saved and printed, and the log gets only
        // that one form.
        QTest::newRow("second row") << 1 << int(FormPrintJob::Outcome::Sent)
                                    << QStringList{"saving stopped [saved 1, logged 0]", "page [saved 1, logged 0]",
                                                   "send ASHA [saved 1, logged 0]", "started [saved 1, logged 1]"};
        // If the first row fails, nothing is saved, and the run ends before the page is asked.
        QTest::newRow("first row") << 0 << int(FormPrintJob::Outcome::NothingSaved)
                                   << QStringList{"saving stopped [saved 0, logged 0]"};
    }
    void onlySavedRowsPrint()
    {
        QFETCH(int, badRow);
        QFETCH(int, outcome);
        QFETCH(QStringList, steps);
        PrintOffice office;
        office.addClient(1, "ASHA");
        office.addClient(2, "RAVI");
        Script script(office);
        FormPrintJob::Request request;
        request.rows = {row(1, "ASHA", "50"), row(2, "RAVI", "50")};
        // The separator makes the amount unspeakable in words, so saving stops at this row.
        request.rows[badRow].amount = "5,000"; // no words for it
        request.run.paperName = "Tabloid";
        const FormPrintJob::Result result = FormPrintJob::run(office.db(), office.dir(), request, script, script);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(script.steps, steps);
    }

    // The command line prints what the records hold and writes nothing;
    // with no rows chosen on a screen there is nothing to do.
    void withoutSavingOrRows()
    {
        PrintOffice office;
        office.addClient(1, "ASHA", {{"Qty", 7}, {"QtyW", "SEVEN"}});
        Script script(office);
        // File output, so nothing is logged even though forms go out.
        script.outputKind = Kind::File;
        FormPrintJob::Request request;
        // With saving off, the records to print come from srNos, and the rows stay empty.
        request.saveDetails = false;
        request.run.srNos = {1};
        request.run.paperName = "Tabloid";
        const FormPrintJob::Result printed = FormPrintJob::run(office.db(), office.dir(), request, script, script);
        QCOMPARE(int(printed.outcome), int(FormPrintJob::Outcome::Sent));
        // The three steps are page, send and started; no question is asked.
        QCOMPARE(script.steps.size(), 3);
        // RAVI's stored words are left as they were, since nothing is written.
        QCOMPARE(office.scalar("SELECT QtyW FROM tbl_Record WHERE SrNo = 1").toString(), QStringLiteral("SEVEN"));

        script.steps.clear();
        // With saving on and no rows chosen, the run does nothing, even though srNos still names
        // record 1.
        request.saveDetails = true;
        const FormPrintJob::Result none = FormPrintJob::run(office.db(), office.dir(), request, script, script);
        QCOMPARE(int(none.outcome), int(FormPrintJob::Outcome::NothingChosen));
        QVERIFY(script.steps.isEmpty());
    }
};

QTEST_MAIN(TestFormPrintJob)
#include "tst_formprintjob.moc"
