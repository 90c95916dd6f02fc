/*
 * Tests for preparing pre-printed forms. PrintRun::prepare and prepareForms take the office
 * folder, the database and a FormRun. They fit the current format's field rows onto the form
 * layout's objects, and return a Report that is rendered to DisplayItems or written as PDF by
 * ReportPainter. Checks read positions back either from the PDF words (72 points per inch, the
 * format's margins added) or from the rendered items. They cover page order, per-depository
 * fields, fonts per print mode, box spacing, error numbers, the measurement sheet and the DEFAULT
 * format a new office starts with.
 */
#include "core/app/OfficeSetup.h"
#include "core/app/SettingsFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/formats/FormatStore.h"
#include "core/printing/FormFitting.h"
#include "core/printing/MeasurementTable.h"
#include "core/printing/PrintErrors.h"
#include "core/printing/PrintMessages.h"
#include "core/printing/PrintRecords.h"
#include "core/printing/PrintRun.h"
#include "core/report/ReportFile.h"
#include "core/report/ReportPainter.h"
#include "core/report/ShippedReports.h"
#include "printing/PrintOffice.h"
#include "report/PdfWords.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// Positions are given in inches and converted with Length::inches. A width of 0 asks for the
// layout's own width, as the spacing test checks with City1.
FieldRow field(const QString &code, double left, double top, double width = 0)
{
    FieldRow row;
    row.code = code;
    row.left = Length::inches(left);
    row.top = Length::inches(top);
    row.width = Length::inches(width);
    row.bold = false;
    return row;
}

// Every run is dated 2025-01-01, which is why forms show "01/01" in DataDate1 and the SetOccu
// formula. Print mode 0 keeps the layout's fonts.
FormRun runFor(const QList<int> &srNos, int printMode = 0, const QString &brokerCode = {})
{
    return FormRun{srNos, QDate(2025, 1, 1), QStringLiteral("Tabloid"), printMode, brokerCode};
}

// The words of one page that start within half a point of (x, y).
QStringList wordsAt(const QList<PdfWord> &words, int page, double x, double y)
{
    QStringList out;
    for (const PdfWord &w : words) {
        // The comparison uses the top-left corner of each word's box; a word that starts elsewhere
        // on its line is not matched.
        if (w.page == page && qAbs(w.box.left() - x) <= 0.5 && qAbs(w.box.top() - y) <= 0.5)
            out << w.text;
    }
    return out;
}

QList<PdfWord> onPage(const QList<PdfWord> &words, int page)
{
    QList<PdfWord> out;
    for (const PdfWord &w : words) {
        if (w.page == page)
            out << w;
    }
    return out;
}

// The text each object prints on a page, by upper-cased object name.
QMap<QString, QString> texts(const RenderedReport::Page &page)
{
    QMap<QString, QString> out;
    for (const DisplayItem &item : page) {
        if (item.kind == DisplayItem::Kind::Text)
            out[item.objectName.toUpper()] += item.text;
    }
    return out;
}

// One line per item gives name, rectangle, text, font name, size, bold flag and colour. The
// "--page--" marker makes page breaks part of the comparison, so two reports match only item for
// item and page for page.
QStringList describe(const RenderedReport &pages)
{
    QStringList out;
    for (const RenderedReport::Page &page : pages.pages) {
        for (const DisplayItem &i : page) {
            out << QStringLiteral("%1|%2,%3,%4,%5|%6|%7,%8,%9,%10")
                       .arg(i.objectName)
                       .arg(i.rect.left())
                       .arg(i.rect.top())
                       .arg(i.rect.width())
                       .arg(i.rect.height())
                       .arg(i.text, i.font.name)
                       .arg(i.font.size)
                       .arg(i.font.bold)
                       .arg(i.color.name());
        }
        out << QStringLiteral("--page--");
    }
    return out;
}

// The fonts a PDF uses, as `pdffonts` names them, without the subset tag.
QStringList pdfFonts(const QString &pdf)
{
    // pdffonts runs as an outside program with a 30-second limit. On timeout or a non-zero exit,
    // the single marker string becomes the list, so QVERIFY2's message shows the failure.
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("pdffonts failed")};
    QStringList names;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The first two output lines are headings; after them, the first blank-separated word of each
    // line is the font name, and the part after the last '+' drops the subset prefix.
    for (const QString &line : lines.mid(2)) {
        const QString name = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!name.isEmpty())
            names << name.section(QLatin1Char('+'), -1);
    }
    return names;
}

// The name match ignores case; the result is null when no item on the page has that name.
const DisplayItem *itemOf(const RenderedReport::Page &page, const QString &objectName)
{
    for (const DisplayItem &item : page) {
        if (item.objectName.compare(objectName, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

} // namespace

class TestPrintRun : public QObject
{
    Q_OBJECT

private slots:
    // The acceptance path: a format with known margins and positions, three
    // clients, into a PDF as the viewer saves it, read back with pdftotext.
    void fieldsLandWhereTheFormatPutsThemOnPaper()
    {
        PrintOffice office;
        // The margins are added to every field position. Name11 at (1.0, 2.0) is therefore looked
        // for at x = (0.25 + 1.0) × 72 = 90 and y = (0.5 + 2.0) × 72 = 180 points.
        const double mTop = 0.5, mLeft = 0.25;
        FieldRow pan = field("PanNo1", 1.0, 5.0, 2.0);
        pan.visible = false;
        FieldRow pin = field("PinCode12", 2.0, 6.0);
        pin.spacing = 3;
        office.addCurrentFormat("ISSUE A", mTop, mLeft,
                                {field("Name11", 1.0, 2.0, 4.0), field("City1", 3.5, 4.25), pan, pin,
                                 field("Remark1", 1.0, 7.0, 6.0), field("DataDate1", 5.0, 1.0),
                                 field("DPName11", 1.0, 8.0), field("DPName21", 4.0, 8.0),
                                 field("Status11", 6.0, 2.0)});
        office.addClient(1, "ASHA",
                         {{"City", "PUNE"},
                          {"PanNo", "ABCDE1234F"},
                          {"PinCode", "411001"},
                          {"DPType", PrintOffice::Nsdl},
                          {"DPName", "NSDLDP"},
                          {"Status", "[IND] Individual(s)"}});
        office.addClient(2, "BHARAT",
                         {{"City", "AGRA"},
                          {"PinCode", "282001"},
                          {"DPType", PrintOffice::Cdsl},
                          {"DPName", "CDSLDP"},
                          {"Status", "[HUF] Hindu Undivided Family#"}});
        office.addClient(3, "CHETAN", {{"City", "GOA"}, {"DPType", PrintOffice::Nsdl}, {"DPName", "NDP3"}});
        Settings(office.path(SettingsFiles::RemarkIni))
            .writeValue(SettingsFiles::Version200Section, SettingsFiles::RemarkKey, "O'BRIEN \"AND\" CO'S");

        // Clients are asked for as 3, 1, 2, but the pages must come out ASHA, BHARAT, CHETAN, the
        // name order the loop below expects.
        const Report report = PrintRun::prepareForms(office.dir(), office.db(), runFor({3, 1, 2}));
        const QString pdf = office.path("forms.pdf");
        ReportPainter::writePdf(report, pdf);
        const QList<PdfWord> words = pdfWords(pdf);

        auto at = [&](int page, double left, double top) {
            return wordsAt(words, page, (mLeft + left) * 72, (mTop + top) * 72);
        };
        const QStringList names = {"ASHA", "BHARAT", "CHETAN"};
        const QStringList cities = {"PUNE", "AGRA", "GOA"};
        for (int page = 1; page <= 3; ++page) {
            QCOMPARE(at(page, 1.0, 2.0), QStringList{names[page - 1]});
            QCOMPARE(at(page, 3.5, 4.25), QStringList{cities[page - 1]});
            QCOMPARE(at(page, 5.0, 1.0), QStringList{"01/01"});
            // Only O'BRIEN starts at the remark's position; the rest of the remark's words start
            // further right, so they are gathered by line below.
            QCOMPARE(at(page, 1.0, 7.0), QStringList{"O'BRIEN"});
        }
        // The remark prints whole, quotes and apostrophes as typed.
        QStringList remark;
        for (const PdfWord &w : onPage(words, 1)) {
            if (qAbs(w.box.top() - (mTop + 7.0) * 72) <= 0.5)
                remark << w.text;
        }
        QCOMPARE(remark.join(' '), QStringLiteral("O'BRIEN \"AND\" CO'S"));

        // A field that is not visible is not printed; the PAN still prints
        // once, in PanNo2, which the format leaves where the layout has it.
        QVERIFY(at(1, 1.0, 5.0).isEmpty());
        // Across all three pages the PAN appears once: only ASHA has one, and the hidden PanNo1
        // adds no second copy.
        QCOMPARE(std::count_if(words.begin(), words.end(),
                               [](const PdfWord &w) { return w.text == "ABCDE1234F"; }),
                 1);

        // PinCode12 moves the layout's PINCODE21, its spacing 3 puts each
        // digit four monospaced cells (0.6 em of 10 points) after the last.
        QCOMPARE(at(1, 2.0, 6.0), QStringList{"4"});
        // Worked example: the first digit starts at (0.25 + 2.0) × 72 = 162 points; the second,
        // "1", is expected 4 × 6.02 = 24.08 points further right.
        QCOMPARE(wordsAt(words, 1, (mLeft + 2.0) * 72 + 4 * 6.02, (mTop + 6.0) * 72), QStringList{"1"});

        // Depository fields print for their own depository only.
        QCOMPARE(at(1, 1.0, 8.0), QStringList{"NSDLDP"});
        QVERIFY(at(1, 4.0, 8.0).isEmpty());
        QVERIFY(at(2, 1.0, 8.0).isEmpty());
        QCOMPARE(at(2, 4.0, 8.0), QStringList{"CDSLDP"});

        // The tick of [IND] only for the individual.
        QCOMPARE(at(1, 6.0, 2.0), QStringList{QStringLiteral("✓")});
        QVERIFY(at(2, 6.0, 2.0).isEmpty());
        QVERIFY(at(3, 6.0, 2.0).isEmpty());
    }

    // Exactly one form per chosen client, whatever the masters hold: the
    // broker code is the one chosen on the screen or the sub-broker's first
    // (lowest key), a missing family or code prints empty, and with several
    // formats marked current the lowest serial prints and is named.
    void oneFormPerClient_data()
    {
        // setup holds SQL run after the client is added; chosenCode is the broker code picked on
        // screen; the last three columns are the broker code, family and format name the form must
        // show.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("chosenCode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("format");
        // Key 4 is inserted before key 2, so picking BRK-22 shows the lowest key wins and not the
        // first row inserted.
        const QStringList twoCodes = {"DELETE FROM tbl_SBCodeMaster",
                                      "INSERT INTO tbl_SBCodeMaster VALUES (4, 1, 'BRANCH', 'BRK-44')",
                                      "INSERT INTO tbl_SBCodeMaster VALUES (2, 1, 'MAIN', 'BRK-22')"};
        QTest::newRow("two codes") << twoCodes << ""
                                   << "BRK-22"
                                   << "SHARMA FAMILY"
                                   << "DEFAULT";
        QTest::newRow("two codes, one chosen") << twoCodes << "BRK-44"
                                               << "BRK-44"
                                               << "SHARMA FAMILY"
                                               << "DEFAULT";
        QTest::newRow("no code row") << QStringList{"DELETE FROM tbl_SBCodeMaster"} << ""
                                     << ""
                                     << "SHARMA FAMILY"
                                     << "DEFAULT";
        // With no family rows the family prints empty, while the broker code keeps the BRK-77 a
        // new office has.
        QTest::newRow("no family row") << QStringList{"DELETE FROM tbl_FamilyMaster"} << ""
                                       << "BRK-77"
                                       << ""
                                       << "DEFAULT";
        // DEFAULT moves to serial 5 and stays first in the table; THREE,
        // added after it, has the lower serial.
        QTest::newRow("two current marks")
            << QStringList{"UPDATE tbl_Format SET SrNo = 5",
                           "INSERT INTO tbl_Format (SrNo, FName, \"Current\") VALUES (3, 'THREE', 1)"}
            << ""
            << "BRK-77"
            << "SHARMA FAMILY"
            << "THREE";
    }
    void oneFormPerClient()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, chosenCode);
        QFETCH(QString, code);
        QFETCH(QString, family);
        QFETCH(QString, format);
        PrintOffice office;
        office.addClient(1, "ASHA");
        for (const QString &sql : setup)
            office.exec(sql);

        const PrintRun::PreparedForms forms =
            PrintRun::prepare(office.dir(), office.db(), runFor({1}, 0, chosenCode));
        // names lists the clients whose forms were prepared; format is the format that printed.
        QCOMPARE(forms.names, QStringList{"ASHA"});
        QCOMPARE(forms.format.name, format);
        const RenderedReport pages = forms.report.render();
        QCOMPARE(pages.pages.size(), 1);
        const QMap<QString, QString> printed = texts(pages.pages.first());
        QCOMPARE(printed.value("NAME11"), QStringLiteral("ASHA"));
        QCOMPARE(printed.value("SBACODE1"), code);
        QCOMPARE(printed.value("FCODE1"), family);
        // Only an office with several marks is told which format printed.
        const QString notice = PrintRun::formatNotice(forms);
        QCOMPARE(notice.contains(format), format == "THREE");
        QCOMPARE(notice.isEmpty(), format != "THREE");
    }

    // A run whose clients give no row sends no page at all: one blank sheet
    // would be fed onto a pre-printed form.
    void nothingPrintableIsRefused()
    {
        PrintOffice office;
        office.addClient(1, "ASHA");
        try {
            // Serials 7 and 8 are not on record, so the run has no row; it must fail with
            // NothingToPrint instead of producing an empty report.
            PrintRun::prepare(office.dir(), office.db(), runFor({7, 8}));
            QFAIL("prepared a run without a client");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.number(), PrintErrors::NothingToPrint);
        }
    }

    // A font name this machine does not have keeps the layout's own face:
    // the boxed PIN code stays monospaced, so its digits stay in their
    // boxes. An installed face still applies.
    void unknownFontNamesKeepTheLayoutFont_data()
    {
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<QString>("printedIn");
        // "0" and "MS Sans Serif" are not installed here, so the PIN code keeps the layout's
        // DejaVu Sans Mono. DejaVu Serif is installed, so it replaces the layout's face.
        QTest::newRow("0") << "0"
                           << "DejaVu Sans Mono";
        QTest::newRow("older office's name") << "MS Sans Serif"
                                             << "DejaVu Sans Mono";
        QTest::newRow("installed") << "DejaVu Serif"
                                   << "DejaVu Serif";
    }
    void unknownFontNamesKeepTheLayoutFont()
    {
        QFETCH(QString, fontName);
        QFETCH(QString, printedIn);
        PrintOffice office;
        office.addClient(1, "ASHA", {{"PinCode", "411001"}});
        FieldRow pin = field("PinCode11", 5.0, 4.6, 2.5);
        pin.spacing = 1;
        pin.fontName = fontName;
        office.addCurrentFormat("FONTS", 0.0, 0.0, {pin});
        // Print mode 1 is used because only in that mode does a format's font apply at all.
        const Report report = PrintRun::prepareForms(office.dir(), office.db(), runFor({1}, 1));
        const RenderedReport rendered = report.render(); // the item points into it
        const DisplayItem *item = itemOf(rendered.pages.first(), "PinCode11");
        QVERIFY(item);
        QCOMPARE(item->font.name, printedIn);

        const QString pdf = office.path("fonts.pdf");
        ReportPainter::writePdf(report, pdf);
        const QStringList fonts = pdfFonts(pdf);
        // The expected embedded name is the family with its blanks removed, as pdffonts lists it.
        const QString embedded = QString(printedIn).remove(QLatin1Char(' '));
        QVERIFY2(fonts.contains(embedded), qPrintable(fonts.join(", ")));
        // Every digit one box (two monospaced cells of 10 points) after the last.
        const QList<PdfWord> words = pdfWords(pdf);
        if (printedIn.endsWith("Mono")) {
            for (int i = 0; i < 6; ++i) {
                // With spacing 1 each digit is one box, two cells, after the last: digit i is
                // expected at x = 360 + i × 12.04 points.
                QCOMPARE(wordsAt(words, 1, 5.0 * 72 + i * 2 * 6.02, 4.6 * 72),
                         QStringList{QString(QStringLiteral("411001").at(i))});
            }
        }
    }

    void formsComeOutByFirstNameThenSerialNumber()
    {
        PrintOffice office; // prints with the DEFAULT format a new office has
        // Clients are added out of order, and serial 6 is not chosen. The expected pages sort by
        // name, then by serial among the three AMITs.
        office.addClient(5, "ZED");
        office.addClient(2, "AMIT");
        office.addClient(4, "AMIT");
        office.addClient(1, "MEERA");
        office.addClient(3, "AMIT");
        office.addClient(6, "NOT CHOSEN");
        const RenderedReport pages =
            PrintRun::prepareForms(office.dir(), office.db(), runFor({1, 2, 3, 4, 5})).render();
        QStringList order;
        for (const RenderedReport::Page &page : pages.pages)
            order << texts(page).value("NAME11") + "/" + texts(page).value("SRNO1");
        QCOMPARE(order, (QStringList{"AMIT/2", "AMIT/3", "AMIT/4", "MEERA/1", "ZED/5"}));
    }

    // Amounts in words keep the blanks their joining rules leave where they
    // are stored; on the form a run of blanks prints as one.
    void wordsPrintWithSingleBlanks()
    {
        PrintOffice office; // prints with the DEFAULT format a new office has
        const QMap<QString, QVariant> stored = {
            {"QtyW", "FIFTY  THOUSAND "}, {"PriceW", "TWO AND FIFTY  PAISAS"}, {"PAmtW", "THIRTY  THOUSAND "}};
        office.addClient(1, "ASHA", stored);
        // PrintRecords::read collapses runs of blanks and drops the trailing blank: "FIFTY
        // THOUSAND " reads as "FIFTY THOUSAND".
        const ReportData rows = PrintRecords::read(office.db(), {1});
        QCOMPARE(rows.value(0, rows.columnIndex("QtyW")).toString(), QStringLiteral("FIFTY THOUSAND"));
        QCOMPARE(rows.value(0, rows.columnIndex("PriceW")).toString(), QStringLiteral("TWO AND FIFTY PAISAS"));
        QCOMPARE(rows.value(0, rows.columnIndex("PAmtW")).toString(), QStringLiteral("THIRTY THOUSAND"));
        // The stored columns keep their double and trailing blanks, so only the read and the
        // printed form normalise them.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCOMPARE(office.scalar("SELECT " + it.key() + " FROM tbl_Record WHERE SrNo = 1"), it.value());

        const RenderedReport pages = PrintRun::prepareForms(office.dir(), office.db(), runFor({1})).render();
        const QMap<QString, QString> printed = texts(pages.pages.first());
        for (const char *object : {"QTYW1", "PRICEW1", "PAMTW1"}) {
            QVERIFY2(printed.contains(object), object);
            // Each words object must be printed, and its printed text must hold no double blank.
            QVERIFY2(!printed.value(object).contains("  "), qPrintable(printed.value(object)));
        }
    }

    // Neither a format without rows nor the DEFAULT format of a new office
    // moves anything: both print exactly what the layout alone prints.
    void formatsThatLeaveTheLayoutAsItIs_data()
    {
        QTest::addColumn<bool>("noRows");
        QTest::addColumn<int>("printMode");
        QTest::newRow("no rows") << true << 1;
        QTest::newRow("DEFAULT, layout fonts") << false << 0;
        QTest::newRow("DEFAULT, format fonts") << false << 1;
    }
    void formatsThatLeaveTheLayoutAsItIs()
    {
        // noRows adds a current format EMPTY with margins of 1.0 inch but no field rows; otherwise
        // the office's DEFAULT format prints.
        QFETCH(bool, noRows);
        QFETCH(int, printMode);
        PrintOffice office;
        office.addClient(1, "ASHA",
                         {{"City", "PUNE"},
                          {"PinCode", "411001"},
                          {"DPType", PrintOffice::Nsdl},
                          {"DPID", "IN300123"},
                          {"AccNo", "10203040"},
                          {"Qty", 150},
                          {"QtyW", "ONE HUNDRED FIFTY "},
                          {"Occu", "Service"}});
        if (noRows)
            office.addCurrentFormat("EMPTY", 1.0, 1.0, {});
        const Report printed = PrintRun::prepareForms(office.dir(), office.db(), runFor({1}, printMode));

        // The plain report is built by hand from the same layout and data. Remark is set to a
        // single blank, SetOccu to the run date as '01/01', and the run date is set too; the
        // rendered items must then match item for item.
        Report plain = Report::open(office.path(PrintRun::FormLayout));
        plain.setDataSource(PrintRecords::read(office.db(), {1}));
        plain.setFormulaText("Remark", "' '");
        plain.setFormulaText("SetOccu", "'01/01'");
        plain.setRunDate(QDate(2025, 1, 1));
        QCOMPARE(describe(printed.render()), describe(plain.render()));
        // SetOccu must also hold the run date, not just render equal.
        QCOMPARE(printed.formulaText("SetOccu"), QStringLiteral("'01/01'"));
    }

    void fontsApplyOnlyInPrintModeOne_data()
    {
        QTest::addColumn<int>("printMode");
        QTest::newRow("layout fonts") << 0;
        QTest::newRow("format fonts") << 1;
    }
    void fontsApplyOnlyInPrintModeOne()
    {
        QFETCH(int, printMode);
        PrintOffice office;
        office.addClient(1, "ASHA");
        FieldRow name = field("NAME11", 1.0, 2.0, 5.0);
        name.fontName = "DejaVu Serif";
        name.fontSize = 12.5; // to the even neighbour: 12
        name.italic = true;
        name.bold = true;
        name.colour = FieldRow::colourOf(200, 0, 0);
        name.canGrow = true;
        office.addCurrentFormat("FONTS", 0.0, 0.0, {name});

        // Position, width and canGrow apply in both print modes; font, height and colour come from
        // the format only in mode 1.
        const Report report = PrintRun::prepareForms(office.dir(), office.db(), runFor({1}, printMode));
        const Report layout = Report::open(office.path(PrintRun::FormLayout));
        const ReportObject *before = nullptr;
        const ReportObject *after = nullptr;
        for (int i = 1; i <= report.detailObjectCount(); ++i) {
            if (report.detailObject(i).name == QLatin1String("Name11")) {
                after = &report.detailObject(i);
                // The layout object at the same index serves as "before", which relies on the
                // prepared report keeping the layout's object order.
                before = &layout.detailObject(i);
            }
        }
        QVERIFY(after);
        // Inches become twips at 1440 each: left 1.0 is 1440, top 2.0 is 2880, width 5.0 is 7200.
        QCOMPARE(after->left.inTwips(), 1440.0);
        QCOMPARE(after->top.inTwips(), 2880.0);
        QCOMPARE(after->width.inTwips(), 7200.0);
        QVERIFY(after->canGrow);
        if (printMode == 0) {
            QCOMPARE(after->font, before->font);
            QCOMPARE(after->height.inTwips(), before->height.inTwips());
            QCOMPARE(after->colorCondition, before->colorCondition);
        } else {
            QCOMPARE(after->font.name, QStringLiteral("DejaVu Serif"));
            QCOMPARE(after->font.size, 12.0);
            QVERIFY(after->font.italic && after->font.bold);
            // In mode 1 the height follows the unrounded size: 12.5 × 0.015 × 1440 = 270 twips.
            QCOMPARE(after->height.inTwips(), 12.5 * 0.015 * 1440);
            const RenderedReport rendered = report.render(); // the item points into it
            const DisplayItem *item = itemOf(rendered.pages.first(), "Name11");
            QVERIFY(item);
            QCOMPARE(item->color, QColor(200, 0, 0));
        }
    }

    void onlyBoxFieldsHandOverTheirSpacing()
    {
        PrintOffice office;
        office.addClient(1, "ASHA");
        // The lower-case code "pincode12" still finds its object, and its spacing of 2.5 reaches
        // the layout's PINCODE21 through the mSpace1 formula.
        FieldRow pin2 = field("pincode12", 2.0, 6.0);
        pin2.spacing = 2.5;
        // Name11 is not a box field, so its spacing of 7 goes to no formula; spacingFormula
        // returns empty for it.
        FieldRow name = field("Name11", 1.0, 1.0);
        name.spacing = 7;
        FieldRow wide = field("City1", 1.0, 3.0, 0); // visible, width 0: the layout's width
        office.addCurrentFormat("SPACING", 0.0, 0.0, {pin2, name, wide});
        const Report report = PrintRun::prepareForms(office.dir(), office.db(), runFor({1}));
        // Of the first eleven form formulas, only mSpace1 takes the format's value '2.5'; every
        // other one stays '1'.
        for (const QString &formula : PrintRun::formFormulas().mid(0, 11))
            QCOMPARE(report.formulaText(formula), formula == "mSpace1" ? "'2.5'" : "'1'");
        QCOMPARE(FormFitting::spacingFormula("PINCODE21"), QStringLiteral("mSpace1"));
        QCOMPARE(FormFitting::spacingFormula("Name11"), QString());
        for (int i = 1; i <= report.detailObjectCount(); ++i) {
            const ReportObject &o = report.detailObject(i);
            if (o.name == QLatin1String("PINCODE21"))
                QCOMPARE(o.top.inTwips(), 6.0 * 1440);
            if (o.name == QLatin1String("City1"))
                QCOMPARE(o.width.inTwips(), 4320.0);
        }
    }

    void failuresOfTheRun()
    {
        PrintOffice office;
        office.addClient(1, "ASHA");
        // The Remark.ini that is missing is made with a single blank.
        QFile::remove(office.path(SettingsFiles::RemarkIni));
        // Preparing a run remakes a missing Remark.ini, and PrintRun::remark then reads the single
        // blank it holds.
        PrintRun::prepareForms(office.dir(), office.db(), runFor({1}));
        QCOMPARE(PrintRun::remark(office.dir()), QStringLiteral(" "));

        // With no format marked current, the run must fail with NoCurrentFormat.
        office.exec("UPDATE tbl_Format SET \"Current\" = 0");
        try {
            PrintRun::prepareForms(office.dir(), office.db(), runFor({1}));
            QFAIL("printed without a current format");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.number(), PrintErrors::NoCurrentFormat);
        }

        // A layout without one of the formulas is not the form layout.
        ReportDefinition def = ReportFile::load(office.path(PrintRun::FormLayout));
        // Dropping the last formula and saving the layout makes it no longer the form layout; the
        // current mark is restored first, so the error can only come from the layout.
        def.formulas.removeLast();
        QFile::remove(office.path(PrintRun::FormLayout));
        ReportFile::save(def, office.path(PrintRun::FormLayout));
        office.exec("UPDATE tbl_Format SET \"Current\" = 1");
        QVERIFY_THROWS_EXCEPTION(QuorvaneError,
                                 PrintRun::prepareForms(office.dir(), office.db(), runFor({1})));

        for (const QString &file : {PrintRun::FormLayout, PrintRun::MeasurementLayout})
            QFile::remove(office.path(file));
        // Both layouts are gone; form printing and the measurement sheet must each give
        // LayoutMissing, with "File Not Found", a CRLF and the native path of their own layout.
        for (int which = 0; which < 2; ++which) {
            try {
                if (which == 0)
                    PrintRun::prepareForms(office.dir(), office.db(), runFor({1}));
                else
                    PrintRun::prepareMeasurement(office.dir(), office.db(), {});
                QFAIL("printed without a layout");
            } catch (const QuorvaneError &e) {
                QCOMPARE(e.number(), PrintErrors::LayoutMissing);
                QCOMPARE(e.description(), QStringLiteral("File Not Found\r\n") +
                                              QDir::toNativeSeparators(office.path(
                                              which == 0 ? PrintRun::FormLayout : PrintRun::MeasurementLayout)));
            }
        }
    }

    // An object's name may hold "%1": the mismatch message keeps it as it is.
    void aMismatchKeepsPlaceHolderLikeNames()
    {
        const QuorvaneError error(20517, "Report", "The report has no object \"Name%1%2\".");
        // The message is "File MisMatch....", then the description, then the error number, joined
        // by CRLF. The "%1%2" in the object name must survive as typed.
        QCOMPARE(PrintMessages::mismatch(error),
                 QStringLiteral("File MisMatch....\r\nThe report has no object \"Name%1%2\".\r\n20517"));
    }

    void theMeasurementSheetReadsTheRefilledTable()
    {
        PrintOffice office;
        // A stray '99' row is seeded so the test can show refill removes rows it did not write.
        office.exec("INSERT INTO tbl_Map (mTOp) VALUES ('99')");
        MeasurementTable::refill(office.db());
        const QStringList values = MeasurementTable::values();
        // There are 106 values in steps of 0.15 from 0.3: 0.3 + 105 × 0.15 = 16.05, the last one.
        QCOMPARE(values.size(), 106);
        QCOMPARE(values.mid(0, 3), (QStringList{"0.3", "0.45", "0.6"}));
        QCOMPARE(values.last(), QStringLiteral("16.05"));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Map").toInt(), 106);
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Map WHERE mTOp = '99'").toInt(), 0);

        // The sheet must have one record per table value. The paper name "A4" is expected to give
        // paper code 9, and the first MTOP1 text starts at 0.3.
        const Report sheet = PrintRun::prepareMeasurement(office.dir(), office.db(), "A4");
        QCOMPARE(sheet.recordCount(), 106);
        QCOMPARE(sheet.paperCode(), 9);
        const RenderedReport pages = sheet.render();
        QVERIFY(!pages.pages.isEmpty());
        QCOMPARE(texts(pages.pages.first()).value("MTOP1").left(3), QStringLiteral("0.3"));
    }

    void theDefaultFormatOfANewOfficeFollowsTheLayout()
    {
        PrintOffice office;
        // A new office's current format must be DEFAULT, with 96 field rows.
        const std::optional<Format> format = FormatStore(office.db()).loadCurrent();
        QVERIFY(format);
        QCOMPARE(format->header.name, OfficeSetup::DefaultFormatName);
        QCOMPARE(format->rows.size(), 96);
        const Report layout = Report::open(office.path(PrintRun::FormLayout));
        int matched = 0;
        // Every layout object is compared against every row. Each of the 96 pairs that
        // FormFitting::matches accepts must share left, top and width, with spacing 1 exactly
        // where the object has a spacing formula and 0 elsewhere.
        for (int i = 1; i <= layout.detailObjectCount(); ++i) {
            const ReportObject &o = layout.detailObject(i);
            for (const FieldRow &row : format->rows) {
                if (!FormFitting::matches(o.name, row.code))
                    continue;
                ++matched;
                QCOMPARE(row.left.inTwips(), o.left.inTwips());
                QCOMPARE(row.top.inTwips(), o.top.inTwips());
                QCOMPARE(row.width.inTwips(), o.width.inTwips());
                QCOMPARE(row.spacing, o.spacingFormula.isEmpty() ? 0.0 : 1.0);
            }
        }
        QCOMPARE(matched, 96);
        // Running init again keeps the office's own formats.
        OfficeSetup::init(office.dir());
        // Running init again must not add a second format, so the count stays at 1.
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Format").toInt(), 1);
    }
};

QTEST_MAIN(TestPrintRun)
#include "tst_printrun.moc"
