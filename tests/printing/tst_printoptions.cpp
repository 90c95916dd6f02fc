/*
 * Tests for the print option stored in Printing.ini, the papers remembered per format in the same
 * file, the remark in Remark.ini, and the log of printed forms with its report. Each test starts
 * from a fresh TestOffice or PrintOffice folder and database. The contents and replace helpers
 * read and overwrite settings files byte for byte, so comparisons cover exact INI text, including
 * CRLF line ends and sections that must survive or vanish. describe flattens a log row into
 * name|date|time|issue|count text, so whole result sets compare as string lists.
 */
#include "core/app/SettingsFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/printing/PaperMemory.h"
#include "core/printing/PrintLog.h"
#include "core/printing/PrintOption.h"
#include "core/printing/PrintRecordQuery.h"
#include "core/printing/PrintRun.h"
#include "core/printing/RemarkFile.h"
#include "core/report/OfficeReport.h"
#include "printing/PrintOffice.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A file that cannot be opened reads as an empty array, which lets the deleted-file case compare
// equal to an empty expected text.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate ensures the new bytes replace the file wholly, with no tail of longer old content left
// after them.
void replace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Column order is name, date, time text, issue, count. The date is formatted dd/MM/yyyy so the
// expectations read as the screen shows them.
QStringList describe(const ReportData &data)
{
    QStringList out;
    for (qsizetype r = 0; r < data.rowCount(); ++r) {
        const QVariantList row = data.row(r);
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(row[0].toString(), row[1].toDate().toString("dd/MM/yyyy"), row[2].toString(),
                        row[3].toString(), row[4].toString());
    }
    return out;
}

} // namespace

class TestPrintOptions : public QObject
{
    Q_OBJECT

private slots:
    void choosingThePrintOption_data()
    {
        // The mode column is the print mode expected afterwards; the session starts at 1 in every
        // row, so the deleted-file row shows the mode left alone.
        QTest::addColumn<QByteArray>("before"); // empty: Printing.ini deleted
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("mode");
        QTest::newRow("file deleted: nothing changes") << QByteArray() << 0 << false << QByteArray() << 1;
        QTest::newRow("Windows") << QByteArray("[Version2.00]\r\nOption=0\r\n") << 1 << true
                                 << QByteArray("[Version2.00]\r\nOption=1\r\n") << 1;
        // Choosing rewrites the file with only the Version2.00 section: the hand comment, the
        // [Other] section and the Extra key all go.
        QTest::newRow("Dos, the file written anew")
            << QByteArray("; kept by hand\r\n[Other]\r\nX=1\r\n[Version2.00]\r\nOption=1\r\nExtra=2\r\n") << 0
            << true << QByteArray("[Version2.00]\r\nOption=0\r\n") << 0;
        // The papers remembered beside the option are no part of the choice.
        QTest::newRow("Windows, the papers kept")
            << QByteArray("[Version2.00]\r\nOption=0\r\n[Other]\r\nX=1\r\n[paper]\r\nLast=A4\r\nFormat IPO=Legal\n")
            << 1 << true << QByteArray("[Version2.00]\r\nOption=1\r\n[paper]\r\nLast=A4\r\nFormat IPO=Legal\n")
            << 1;
    }

    // Each format keeps the paper last chosen for it, whatever its name;
    // one never chosen for takes the paper last chosen for any.
    void papersAreRememberedPerFormat()
    {
        TestOffice office;
        // The name holds '=', blanks, brackets, ';', accented letters and '%20'. A format name
        // must be stored so that none of these clash with INI syntax or with one another.
        const QString odd = QStringLiteral("A=B [X]; \u00c9T\u00c9 %20");
        QCOMPARE(PaperMemory::recall(office.dir(), "IPO"), QString());
        QVERIFY(PaperMemory::remember(office.dir(), "IPO", "A4"));
        QVERIFY(PaperMemory::remember(office.dir(), odd, "Legal"));
        // Recall ignores case, so "ipo" finds the paper remembered for "IPO".
        QCOMPARE(PaperMemory::recall(office.dir(), "ipo"), QStringLiteral("A4"));
        QCOMPARE(PaperMemory::recall(office.dir(), odd), QStringLiteral("Legal"));
        // A format never chosen for, and an empty name, both fall back to the paper last
        // remembered for any format, here Legal.
        QCOMPARE(PaperMemory::recall(office.dir(), "NEVER CHOSEN"), QStringLiteral("Legal"));
        QCOMPARE(PaperMemory::recall(office.dir(), QString()), QStringLiteral("Legal"));
        // Choosing the print option keeps them.
        QVERIFY(PrintOption::choose(office.session(), 1));
        QCOMPARE(PaperMemory::recall(office.dir(), odd), QStringLiteral("Legal"));
        QCOMPARE(PaperMemory::recall(office.dir(), "IPO"), QStringLiteral("A4"));

        QVERIFY(QFile::remove(office.path(SettingsFiles::PrintingIni)));
        // With Printing.ini gone, remember reports failure and must not create the file; recall
        // then finds nothing.
        QVERIFY(!PaperMemory::remember(office.dir(), "IPO", "A5"));
        QVERIFY(!QFile::exists(office.path(SettingsFiles::PrintingIni)));
        QCOMPARE(PaperMemory::recall(office.dir(), "IPO"), QString());
    }

    void choosingThePrintOption()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, choice);
        QFETCH(bool, written);
        QFETCH(QByteArray, after);
        QFETCH(int, mode);
        TestOffice office;
        const QString ini = office.path(SettingsFiles::PrintingIni);
        if (before.isEmpty())
            QVERIFY(QFile::remove(ini));
        else
            replace(ini, before);
        // The mode is set to 1 first, so a choice of 0 visibly changes it and a failed choice
        // visibly leaves it.
        office.session().setPrintMode(1);

        QCOMPARE(PrintOption::choose(office.session(), qint16(choice)), written);
        QCOMPARE(QFile::exists(ini), written);
        QCOMPARE(contents(ini), after);
        QCOMPARE(office.session().printMode(), mode);
        // Nothing else is left behind in the program's folder.
        QCOMPARE(QDir(office.dir()).entryList({"*.tmp"}, QDir::Files), QStringList());
    }

    void openingThePrintOption()
    {
        TestOffice office;
        const QString ini = office.path(SettingsFiles::PrintingIni);
        replace(ini, "[Version2.00]\r\nOption=1\r\n");
        // load returns the stored option and also sets the session's print mode from it.
        QCOMPARE(PrintOption::load(office.session()), std::optional<qint16>(1));
        QCOMPARE(office.session().printMode(), 1);

        replace(ini, "[Version2.00]\r\nOption=WIDE\r\n");
        // A non-numeric option is an error, not a default of 0.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, PrintOption::load(office.session()));

        QVERIFY(QFile::remove(ini));
        // A missing file yields no option, leaves the mode at the 1 set above, and is not
        // recreated by loading.
        QCOMPARE(PrintOption::load(office.session()), std::nullopt);
        QCOMPARE(office.session().printMode(), 1);
        QVERIFY(!QFile::exists(ini));
    }

    void theRemark()
    {
        PrintOffice office;
        const QString ini = office.path(SettingsFiles::RemarkIni);
        QVERIFY(QFile::remove(ini));
        // A missing file is made with a single blank; the screen starts empty.
        QCOMPARE(RemarkFile::load(office.dir()), QString());
        // The made file holds a single blank, yet load returned an empty string, so load trims
        // what it reads.
        QCOMPARE(Settings(ini).readValue(SettingsFiles::Version200Section, SettingsFiles::RemarkKey), " ");

        RemarkFile::save(office.dir(), "BIDDER'S COPY");
        QCOMPARE(RemarkFile::load(office.dir()), "BIDDER'S COPY");
        // A remark with a line break is refused, and the remark already saved must stay as it was.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, RemarkFile::save(office.dir(), "TWO\nLINES"));
        QCOMPARE(RemarkFile::load(office.dir()), "BIDDER'S COPY");

        // An empty remark prints nothing in Remark1.
        RemarkFile::save(office.dir(), QString());
        office.addClient(1, "ASHA");
        // FormRun holds the chosen serials, the run date, the paper name, the print mode (0 here)
        // and an empty broker code.
        const Report forms =
            PrintRun::prepareForms(office.dir(), office.db(), FormRun{{1}, QDate(2025, 1, 1), "Tabloid", 0, {}});
        bool hasRemarkObject = false;
        // Detail objects are numbered from 1, so the loop runs up to the count inclusive.
        for (int i = 1; i <= forms.detailObjectCount(); ++i)
            hasRemarkObject |= forms.detailObject(i).name.compare("Remark1", Qt::CaseInsensitive) == 0;
        QVERIFY(hasRemarkObject);
        // The Remark formula becomes an empty quoted string, and the rendered Remark1 text must be
        // empty.
        QCOMPARE(forms.formulaText("Remark"), "''");
        const RenderedReport formPages = forms.render();
        for (const DisplayItem &item : formPages.pages.first())
            QVERIFY(item.objectName.compare("Remark1", Qt::CaseInsensitive) != 0 || item.text.isEmpty());
    }

    void theLogOfPrintedForms_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // From and to are both included, so a single-day range finds that day's rows.
        QTest::addColumn<QString>("issue"); // empty: all
        QTest::addColumn<QStringList>("rows");
        const QDate mar5(2025, 3, 5);
        // ASHA's writes at 10:15:05 and 10:15:50 fall in one minute and become one row with count
        // 2; the 10:16 write is a row of its own. Rows come in date and then time order.
        QTest::newRow("one day, all issues")
            << mar5 << mar5 << QString()
            << QStringList({"ASHA|05/03/2025|10:15 AM|ALPHA|2", "ASHA|05/03/2025|10:16 AM|ALPHA|1",
                            "BHARAT|05/03/2025|04:40 PM|O'NEIL|1"});
        QTest::newRow("one issue, a name with an apostrophe")
            << mar5 << QDate(2025, 3, 31) << "O'NEIL" << QStringList({"BHARAT|05/03/2025|04:40 PM|O'NEIL|1"});
        QTest::newRow("both ends included, across a month's end")
            << QDate(2025, 2, 28) << mar5 << "ALPHA"
            << QStringList({"DEEPA|28/02/2025|12:30 PM|ALPHA|1", "ASHA|05/03/2025|10:15 AM|ALPHA|2",
                            "ASHA|05/03/2025|10:16 AM|ALPHA|1"});
        // As dd/MM text, "01/03/2026" sorts before "06/03/2025", so this range would miss CHETAN's
        // 2026 row if dates were compared as text.
        QTest::newRow("dates compare as dates, not as dd/MM text")
            << QDate(2025, 3, 6) << QDate(2026, 12, 31) << QString()
            << QStringList({"CHETAN|01/03/2026|12:05 AM|O'NEIL|1"});
        QTest::newRow("nothing between")
            << QDate(2025, 3, 6) << QDate(2025, 12, 31) << QString() << QStringList();
    }

    void theLogOfPrintedForms()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, issue);
        QFETCH(QStringList, rows);
        TestOffice office;
        const QDate mar5(2025, 3, 5);
        // Twice within one minute, then once in the next minute.
        PrintLog::write(office.db(), {"ASHA"}, mar5, QTime(10, 15, 5), "ALPHA");
        PrintLog::write(office.db(), {"ASHA"}, mar5, QTime(10, 15, 50), "ALPHA");
        PrintLog::write(office.db(), {"ASHA"}, mar5, QTime(10, 16, 5), "ALPHA");
        PrintLog::write(office.db(), {"BHARAT"}, mar5, QTime(16, 40), "O'NEIL");
        PrintLog::write(office.db(), {"CHETAN"}, QDate(2026, 3, 1), QTime(0, 5), "O'NEIL");
        PrintLog::write(office.db(), {"DEEPA"}, QDate(2025, 2, 28), QTime(12, 30), "ALPHA");

        const PrintRecordQuery query(office.db());
        // issues lists each issue once, in sorted order, with the apostrophe of O'NEIL kept as it
        // is.
        QCOMPARE(query.issues(), QStringList({"ALPHA", "O'NEIL"}));
        const std::optional<QString> chosen = issue.isEmpty() ? std::nullopt : std::optional(issue);
        QCOMPARE(describe(query.rows(from, to, chosen)), rows);

        // The report gets the same range and issue as rows(), so its record count must equal the
        // number of listed rows. Its first page must show the fixed heading and the address line
        // passed in.
        const Report report = query.prepare(office.dir(), from, to, chosen, "SHREE SHARES", "DALAL STREET");
        QCOMPARE(report.recordCount(), rows.size());
        QStringList printed;
        const RenderedReport pages = report.render();
        for (const DisplayItem &item : pages.pages.first())
            printed << item.text;
        QVERIFY(printed.contains("RECORD OF PRINTED NEW ISSUE FORM"));
        QVERIFY(printed.contains("DALAL STREET"));
    }

    void aMissingLogReportIsToldBeforeAnythingIsRead()
    {
        TestOffice office;
        QVERIFY(QFile::remove(office.path(PrintRecordQuery::ReportFile)));
        // Both the report file and the Qur_Print view are removed. The error can only name the
        // missing file if that check runs before any query touches the dropped view.
        office.exec("DROP VIEW Qur_Print");
        try {
            PrintRecordQuery(office.db())
                .prepare(office.dir(), QDate(2025, 1, 1), QDate(2025, 1, 1), {}, {}, {});
            QFAIL("prepared a report whose file is missing");
        } catch (const QuorvaneError &e) {
            // The description is the file-not-found text, a CRLF, and the file's path in native
            // separators.
            QCOMPARE(e.description(), OfficeReport::FileNotFoundText + "\r\n" + QDir::toNativeSeparators(office.path(PrintRecordQuery::ReportFile)));
        }
    }
};

QTEST_MAIN(TestPrintOptions)
#include "tst_printoptions.moc"
