/*
 * Runs the print and calibrate commands on a fresh office made by init, seeds its SQLite database
 * through the sql helper, and checks the PDFs written by reading back each word's page and box
 * through pdfWords. Each test works in its own temporary folder, so offices never share state.
 * scalar reads single counts back to show that printing left the tables as they were. The
 * data-driven rows pair arguments with the exit status, the stderr text and whether a PDF may
 * exist, and the failing cases also require that no PDF is left behind.
 */
#include "report/PdfWords.h"
#include "support/CliRun.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs each statement on the database at dbPath and fails the test with the statement's text when
// one is rejected. The connection lives in an inner block so that its handle is destroyed before
// removeDatabase drops the named connection; otherwise Qt warns that the connection is still in
// use.
void sql(const QString &dbPath, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(dbPath);
        QVERIFY(db.open());
        for (const QString &s : statements) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(s), qPrintable(s));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
}

// Returns the first column of the first row as an int, or -1 when the query fails or yields no
// row, so a count of 0 can be told apart from an unreadable table. It uses its own connection
// name, so it cannot clash with sql's.
int scalar(const QString &dbPath, const QString &statement)
{
    int value = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read"));
        db.setDatabaseName(dbPath);
        db.open();
        QSqlQuery q(db);
        if (q.exec(statement) && q.next())
            value = q.value(0).toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("read"));
    return value;
}

} // namespace

// `quorvane-cli print`: the same form run as the screen, into a PDF, for a
// new office that prints with its DEFAULT format.
class TestPrintCommand : public QObject
{
    Q_OBJECT

private slots:
    // Two clients of one family and sub-broker are printed to a PDF. The pages must follow serial
    // order, ASHA on page 1 and RAVI on page 2, even though --clients names 2 first.
    void printsTheChosenClientsWhereTheLayoutPutsThem()
    {
        QTemporaryDir dir;
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        const QString data = dir.filePath("Data.mdb");
        sql(data,
            {"INSERT INTO tbl_FamilyMaster VALUES (1, 'F')", "INSERT INTO tbl_SBMaster VALUES (1, 'S')",
             "INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'D', 'B77')",
             // A second code of the same sub-broker adds no form.
             "INSERT INTO tbl_SBCodeMaster VALUES (2, 1, 'E', 'B88')",
             "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, Qty) VALUES (1, 1, 1, 'ASHA', 150)",
             "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES (2, 1, 1, 'RAVI')"});
        const QString pdf = dir.filePath("forms.pdf");
        const CliRun run =
            CliRun::of({"print", dir.path(), "--pdf", pdf, "--clients", "2,1", "--date", "01/01/2025"});
        CLI_ENDS(run, 0);
        // The message shows the path with the platform's separators, so the expected text is built
        // the same way.
        QCOMPARE(run.out, QStringLiteral("2 form(s) written to %1\n").arg(QDir::toNativeSeparators(pdf)));

        // Name11 lies at 2160, 2448 twips and DataDate1 at 12960, 864 in
        // the shipped layout, which DEFAULT repeats; the margins are 0.
        const QList<PdfWord> words = pdfWords(pdf);
        // Finds where a word starts on a given page. The (-1, -1) fallback lies far from every
        // expected spot, so a missing word fails the position check instead of being skipped.
        auto at = [&](int page, const QString &text) {
            for (const PdfWord &w : words) {
                if (w.page == page && w.text == text)
                    return w.box.topLeft();
            }
            return QPointF(-1, -1);
        };
        // Twips become points by dividing by 20 (1440 twips and 72 points per inch). Name11's
        // 2160, 2448 twips give 108, 122.4 pt, and DataDate1's 12960, 864 give 648, 43.2 pt; each
        // is checked to within half a point on every page.
        for (const auto &[page, name] : {std::pair{1, "ASHA"}, std::pair{2, "RAVI"}}) {
            const QPointF name11 = at(page, name);
            QVERIFY2(qAbs(name11.x() - 108) <= 0.5 && qAbs(name11.y() - 122.4) <= 0.5, name);
            // The date is matched by its word "01/01", and it must sit at the same spot on each
            // form's page.
            const QPointF date = at(page, "01/01");
            QVERIFY(qAbs(date.x() - 648) <= 0.5 && qAbs(date.y() - 43.2) <= 0.5);
        }
        // Printing to a PDF records nothing in tbl_Print and leaves Qty as seeded: only ASHA's row
        // had one.
        QCOMPARE(scalar(data, "SELECT count(*) FROM tbl_Print"), 0);
        QCOMPARE(scalar(data, "SELECT count(*) FROM tbl_Record WHERE Qty IS NOT NULL"), 1);
    }

    // A PDF painted through a printer's calibration is what that printer will
    // be sent: every position moved back by the printer's offset and scale,
    // so that on that printer it lands where the format says.
    void printsThroughAPrintersCalibration_data()
    {
        // Each row gives the two crosses as typed to calibrate, plus the offset in inches and the
        // scale the profile should then hold. For example, in the scale row x is (7.14 − 1.02) / 6
        // = 1.02, and the offset is what is left at the first cross after scaling, 1.02 − 1.02 =
        // 0.
        QTest::addColumn<QString>("landed1");
        QTest::addColumn<QString>("landed2");
        QTest::addColumn<QPointF>("offset"); // inches
        QTest::addColumn<QPointF>("scale");

        QTest::newRow("offset") << "1.1,0.95" << "7.1,9.95" << QPointF(0.1, -0.05) << QPointF(1, 1);
        // Millimetres convert at 25.4 per inch. So 27.94mm, 25.4mm is 1.1, 1 in and 180.34mm,
        // 254mm is 7.1, 10 in, which moves only x, by 0.1 in.
        QTest::newRow("millimetres") << "27.94mm,25.4mm" << "180.34mm,254mm" << QPointF(0.1, 0) << QPointF(1, 1);
        QTest::newRow("scale") << "1.02,0.99" << "7.14,9.9" << QPointF(0, 0) << QPointF(1.02, 0.99);
        // Both at once: (7.32 − 1.2) / 6 = 1.02 and (10.08 − 0.9) / 9 = 1.02, which leaves offsets
        // of 1.2 − 1.02 = 0.18 and 0.9 − 1.02 = −0.12.
        QTest::newRow("both") << "1.2,0.9" << "7.32,10.08" << QPointF(0.18, -0.12) << QPointF(1.02, 1.02);
    }

    void printsThroughAPrintersCalibration()
    {
        QFETCH(QString, landed1);
        QFETCH(QString, landed2);
        QFETCH(QPointF, offset);
        QFETCH(QPointF, scale);

        QTemporaryDir dir;
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        sql(dir.filePath("Data.mdb"),
            {"INSERT INTO tbl_FamilyMaster VALUES (1, 'F')", "INSERT INTO tbl_SBMaster VALUES (1, 'S')",
             "INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'D', 'B77')",
             "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, Qty) VALUES (1, 1, 1, 'ASHA', 150)"});
        // Stores a profile under the name Front Desk. The second print below uses it through
        // --profile, while the first prints without it for comparison.
        CLI_ENDS(CliRun::of({"calibrate", dir.path(), "--printer", "Front Desk", "--landed1", landed1, "--landed2",
                             landed2}),
                 0);

        const QString plain = dir.filePath("plain.pdf");
        const QString corrected = dir.filePath("corrected.pdf");
        CLI_ENDS(CliRun::of({"print", dir.path(), "--pdf", plain, "--date", "01/01/2025"}), 0);
        CLI_ENDS(CliRun::of({"print", dir.path(), "--pdf", corrected, "--date", "01/01/2025", "--profile",
                             "Front Desk"}),
                 0);

        // Returns the box of the first word with that text in the file, or a null rectangle, which
        // the check below reports by the word's name.
        auto boxOf = [](const QString &pdf, const QString &text) {
            for (const PdfWord &w : pdfWords(pdf)) {
                if (w.text == text)
                    return w.box;
            }
            return QRectF();
        };
        for (const QString &text : {QStringLiteral("ASHA"), QStringLiteral("01/01")}) {
            const QRectF before = boxOf(plain, text);
            const QRectF after = boxOf(corrected, text);
            QVERIFY2(!before.isNull() && !after.isNull(), qPrintable(text));
            // Inverts landed = scale × painted + offset in points, with the offset times 72. For
            // the "both" row, a word at 108 pt across is expected at (108 − 12.96) / 1.02 ≈ 93.18
            // pt.
            const QPointF expected((before.left() - offset.x() * 72) / scale.x(),
                                   (before.top() - offset.y() * 72) / scale.y());
            // The corrected word must sit within 0.1 pt of the inverted spot on both axes.
            QVERIFY2(qAbs(after.left() - expected.x()) <= 0.1 && qAbs(after.top() - expected.y()) <= 0.1,
                     qPrintable(QStringLiteral("%1 at %2,%3, expected %4,%5")
                                    .arg(text)
                                    .arg(after.left())
                                    .arg(after.top())
                                    .arg(expected.x())
                                    .arg(expected.y())));
        }
    }

    // A --profile naming a printer that was never calibrated ends with status 1 and writes no PDF.
    void aProfileThatIsNotThereIsRefused()
    {
        QTemporaryDir dir;
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        const QString pdf = dir.filePath("forms.pdf");
        CLI_ENDS_WITH(CliRun::of({"print", dir.path(), "--pdf", pdf, "--profile", "Nowhere"}), 1,
                      "\"Nowhere\" has no calibration");
        QVERIFY(!QFile::exists(pdf));
    }

    // Printing from a shell reads only: the database file stays byte for byte
    // as it was (no switch of its journal mode), and a row whose serial
    // number is no key is named instead of silently left out.
    void printingLeavesTheDatabaseAsItWasAndNamesRowsLeftOut()
    {
        QTemporaryDir dir;
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        const QString data = dir.filePath("Data.mdb");
        // 2147483648 is one past the largest 32-bit signed int and -5.5 is not whole, so neither
        // row can be keyed by its serial number.
        sql(data,
            {"INSERT INTO tbl_FamilyMaster VALUES (1, 'F')", "INSERT INTO tbl_SBMaster VALUES (1, 'S')",
             "INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'D', 'B77')",
             "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES (1, 1, 1, 'ASHA')",
             "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES (2147483648, 1, 1, 'BIG')",
             "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES (-5.5, 1, 1, 'HALF')"});
        // Reads the whole database file, so its bytes before and after printing can be compared.
        auto bytes = [&] {
            QFile f(data);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        const QByteArray before = bytes();
        // Without --clients, all printable clients are meant. Only ASHA makes a form, the other
        // two rows are named on stderr, and the exit status stays 0.
        const CliRun run = CliRun::of({"print", dir.path(), "--pdf", dir.filePath("forms.pdf")});
        CLI_ENDS(run, 0);
        QCOMPARE(run.out, QStringLiteral("1 form(s) written to %1\n").arg(QDir::toNativeSeparators(dir.filePath("forms.pdf"))));
        QVERIFY2(run.err.contains("\"2147483648\" is left out"), qPrintable(run.err));
        QVERIFY2(run.err.contains("\"-5.5\" is left out"), qPrintable(run.err));
        QVERIFY(bytes() == before);
        // No -wal companion file may appear either, since that would be the other trace of
        // SQLite's journal mode being switched.
        QVERIFY(!QFile::exists(data + "-wal"));
    }

    // --proof writes the first chosen client's form alone, each field's box
    // captioned with the designer's caption, and leaves the office as it was.
    void proofOfTheFirstChosenClient()
    {
        QTemporaryDir dir;
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        const QString data = dir.filePath("Data.mdb");
        sql(data, {"INSERT INTO tbl_FamilyMaster VALUES (1, 'F')", "INSERT INTO tbl_SBMaster VALUES (1, 'S')",
                   "INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'D', 'B77')",
                   "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES (1, 1, 1, 'ASHA')",
                   "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES (2, 1, 1, 'RAVI')"});
        const QString pdf = dir.filePath("proof.pdf");
        // "--clients 2,1" makes RAVI the first chosen client, so the proof must show RAVI and not
        // ASHA. This differs from the full run above, which pages by serial number.
        const CliRun run = CliRun::of({"print", dir.path(), "--pdf", pdf, "--proof", "--clients", "2,1"});
        CLI_ENDS(run, 0);
        QCOMPARE(run.out, QStringLiteral("A proof of 1 form written to %1\n").arg(QDir::toNativeSeparators(pdf)));
        QStringList texts;
        for (const PdfWord &w : pdfWords(pdf)) {
            // Every word must be on page 1, since the proof holds one form.
            QCOMPARE(w.page, 1);
            texts << w.text;
        }
        QVERIFY(texts.contains("RAVI"));
        QVERIFY(!texts.contains("ASHA"));
        // "Name of First Applicant 1", the caption of the first name's box.
        QVERIFY(texts.contains("Applicant"));
        // A proof leaves tbl_Print empty, like an ordinary PDF run.
        QCOMPARE(scalar(data, "SELECT count(*) FROM tbl_Print"), 0);
    }

    // What the command line says about the chosen clients and the paper, for
    // an office with client 1 printable and client 2 without a family.
    void messagesAboutClientsAndPaper_data()
    {
        // The columns are the extra print arguments, the exit status, the program's own stderr
        // lines joined, how many forms the PDF holds, and whether the office is seeded.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("forms");
        QTest::addColumn<bool>("clients"); // the office holds two clients; else none
        QTest::newRow("missing client") << QStringList{"--clients", "9"} << 1
                                        << "quorvane-cli print: No client has serial number 9." << 0 << true;
        QTest::newRow("missing clients")
            << QStringList{"--clients", "8,9"} << 1
            << "quorvane-cli print: No clients have serial numbers 8, 9." << 0 << true;
        // One known and one unknown serial number still prints the known one with exit 0 and names
        // the unknown as a warning; when every given number is unknown, the run ends with 1.
        QTest::newRow("one of two missing")
            << QStringList{"--clients", "1,9"} << 0
            << "quorvane-cli print: warning: No client has serial number 9." << 1 << true;
        // A client without a family still gets its one form, the family empty.
        QTest::newRow("no family") << QStringList{"--clients", "2"} << 0 << "" << 1 << true;
        QTest::newRow("fits the paper") << QStringList{"--clients", "1"} << 0 << "" << 1 << true;
        // A4 is about 8.27 by 11.69 in, so the layout's fields placed past those limits are
        // listed. The form is still written and the run ends with 0.
        QTest::newRow("fields off A4")
            << QStringList{"--clients", "1", "--paper", "A4"} << 0
            << "quorvane-cli print: warning: These fields lie outside the paper: Date, Status [VC], "
               "Status [OTH], Occupation[Other] v, Date 2, Date 3, Name of First Applicant 3, Address 3, "
               "City 3, "
               "Cheque/Draft No. 2, Drawn On 2, Cheque/Draft Date 2, Cheque/Draft Amt 2, No. of Shares (Fig) "
               "2, "
               "No. of Shares (Wrd) 2, Price Rs./Cutt-Off (Fig) 2, Price Rs./Cutt-Off (Wrd) 2, Cheque/Draft "
               "No. 3, "
               "Drawn On 3, Cheque/Draft Date 3, Cheque/Draft Amt 3, Pincode 3, Pan No of 1st App 2 (A4)."
            << 1 << true;
        // An empty office with no --clients ends with 1 and writes nothing.
        QTest::newRow("a new office has none")
            << QStringList{} << 1 << "quorvane-cli print: The office has no clients yet; nothing was printed."
            << 0 << false;
    }
    void messagesAboutClientsAndPaper()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        QFETCH(int, forms);
        QFETCH(bool, clients);
        QTemporaryDir dir;
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        // Client 2 is inserted without an FCode, so it has no family; client 1 is complete, with a
        // PAN.
        if (clients)
            sql(dir.filePath("Data.mdb"),
                {"INSERT INTO tbl_FamilyMaster VALUES (1, 'F')", "INSERT INTO tbl_SBMaster VALUES (1, 'S')",
                 "INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'D', 'B77')",
                 "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, PAN1) VALUES (1, 1, 1, 'ASHA', "
                 "'ABCDE1234F')",
                 "INSERT INTO tbl_Record (SrNo, SBCode, FirstName1) VALUES (2, 1, 'RAVI')"});
        const QString pdf = dir.filePath("x.pdf");
        const CliRun run = CliRun::of(QStringList{"print", dir.path(), "--pdf", pdf} + args);
        CLI_ENDS(run, status);
        // Only our own lines: Qt may add notes of its own about the machine.
        const QStringList ours = run.err.split(QLatin1Char('\n')).filter(QStringLiteral("quorvane-cli"));
        QCOMPARE(ours.join(QLatin1Char('\n')), err);
        QCOMPARE(run.status, status);
        // A PDF must exist exactly when forms were expected, so failing rows leave no file.
        QCOMPARE(QFile::exists(pdf), forms > 0);
        if (forms > 0)
            QCOMPARE(run.out, QStringLiteral("%1 form(s) written to %2\n").arg(forms).arg(QDir::toNativeSeparators(pdf)));
    }

    void badInput_data()
    {
        // The rows split by status. Option-level mistakes, including an impossible date, end with
        // 2; an unknown paper, a missing office, and bad or unknown client numbers end with 1.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // Exactly one of --pdf and --printer is needed: giving neither and giving both get the
        // same message.
        QTest::newRow("no pdf") << QStringList{"print", "DIR"} << 2 << "--pdf FILE or --printer NAME are needed";
        QTest::newRow("pdf and printer")
            << QStringList{"print", "DIR", "--pdf", "x.pdf", "--printer", "Forms"} << 2
            << "--pdf FILE or --printer NAME are needed";
        // A profile corrects a PDF only, so it is refused alongside --printer.
        QTest::newRow("printer with a profile")
            << QStringList{"print", "DIR", "--printer", "Forms", "--profile", "Forms"} << 2
            << "--profile is for a PDF";
        // 31/02 is refused because February has no 31st.
        QTest::newRow("bad date") << QStringList{"print", "DIR", "--pdf", "x.pdf", "--date", "31/02/2025"}
                                  << 2 << "is not a date";
        QTest::newRow("option without its value") << QStringList{"print", "DIR", "--pdf"} << 2
                                                  << "quorvane-cli print: --pdf needs a value\nusage:";
        QTest::newRow("unknown option") << QStringList{"print", "DIR", "--pdf", "x.pdf", "--copies", "2"} << 2
                                        << "quorvane-cli print: unknown option --copies\nusage:";
        QTest::newRow("two folders") << QStringList{"print", "DIR", "extra", "--pdf", "x.pdf"} << 2
                                     << "unexpected argument \"extra\"";
        QTest::newRow("unknown paper")
            << QStringList{"print", "DIR", "--pdf", "x.pdf", "--paper", "A9"} << 1 << "A9";
        // NOWHERE becomes a folder never made by init, and the message must point the user at
        // init.
        QTest::newRow("no office") << QStringList{"print", "NOWHERE", "--pdf", "x.pdf"} << 1
                                   << "quorvane-cli init";
        QTest::newRow("bad client") << QStringList{"print", "DIR", "--pdf", "x.pdf", "--clients", "1,X"} << 1
                                    << "\"X\" is not a client's serial number";
        QTest::newRow("no such client") << QStringList{"print", "DIR", "--pdf", "x.pdf", "--clients", "7"} << 1
                                        << "No client has serial number 7.";
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        QTemporaryDir dir;
        CLI_ENDS(CliRun::of({"init", dir.path()}), 0);
        // The placeholders are swapped for paths inside this test's folder. That way every row
        // runs against a fresh office, and the check below looks where the command would have
        // written.
        args.replaceInStrings(QStringLiteral("DIR"), dir.path());
        args.replaceInStrings(QStringLiteral("NOWHERE"), dir.filePath("nowhere"));
        args.replaceInStrings(QStringLiteral("x.pdf"), dir.filePath("x.pdf"));
        const CliRun run = CliRun::of(args);
        CLI_ENDS_WITH(run, status, err);
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
    }
};

QTEST_MAIN(TestPrintCommand)
#include "tst_printcommand.moc"
