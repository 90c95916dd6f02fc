/*
 * Checks the shipped reports against the layout they must keep: FormFormat1.rpt's 96 field objects
 * in order, its formulas, spacing and placement. It then renders that form for two clients and
 * checks the text printed under each object name. Map.rpt gets 106 mTop rows and must draw a mark
 * for each one on a single page. The helpers build rows in the print run's column order and
 * collect each page's text by object name.
 */
#include "core/report/Report.h"
#include "core/report/ReportFile.h"
#include "core/report/ShippedReports.h"

#include <QFontDatabase>
#include <QTest>

namespace {

// Parses the report text shipped under the given name, using that name, and wraps it as a Report.
Report shipped(const QString &name)
{
    return Report(ReportFile::parse(ShippedReports::content(name), name));
}

// The columns the print run reads from Qur_Record, in its order.
const QStringList kPrintColumns = {
    "City",       "TelNo",      "FaxNo", "EMail",  "PanNo",   "FirstName1", "LastName1",
    "FirstName2", "FirstName3", "SrNo",  "Status", "PinCode", "BirthDt1",   "BirthDt2",
    "BirthDt3",   "Category",   "DPID",  "AccNo",  "DPType",  "DPName",     "Pan1",
    "Pan2",       "NName",      "GName", "NBDt",   "Qty",     "QtyW",       "Price",
    "PriceW",     "PAmt",       "PAmtW", "ChNo",   "PDt",     "BName",      "PType",
    "Address",    "NAddress",   "Occu",  "Fcode",  "RTGS",    "IFCI",       "BCODE"};

// These are the DPType values. The first client uses kNsdl and the second kCdsl, and the render
// test then checks which depository's fields each form fills.
const QString kNsdl = QStringLiteral("National Securities Depository Limited");
const QString kCdsl = QStringLiteral("Central Depository Services (India) Limited");

// Builds a row in kPrintColumns order, so that {"Qty", 100.0} lands at index 25. Columns not given
// stay as a null QVariant, and keys outside kPrintColumns are dropped.
QVariantList client(const QMap<QString, QVariant> &values)
{
    QVariantList row;
    for (const QString &c : kPrintColumns)
        row << values.value(c);
    return row;
}

// Joins the text items of one page by upper-cased object name, adding pieces together when several
// items share a name. The contains checks rely on an object that printed nothing having no entry
// at all.
QMap<QString, QString> printed(const RenderedReport::Page &page)
{
    QMap<QString, QString> texts;
    for (const DisplayItem &item : page) {
        if (item.kind == DisplayItem::Kind::Text)
            texts[item.objectName.toUpper()] += item.text;
    }
    return texts;
}

} // namespace

class TestFormLayout : public QObject
{
    Q_OBJECT

private slots:
    void theFormLayoutHoldsAnObjectPerFieldCode()
    {
        const Report form = shipped("FormFormat1.rpt");
        QStringList names;
        // Names are upper-cased because the codes mix case, such as "DPid31" and "pType11".
        for (int i = 1; i <= form.detailObjectCount(); ++i)
            names << form.detailObject(i).name.toUpper();
        const QStringList codes = {
            "DataDate1",    "SBACode3",     "Status11",     "Status21",     "Status31",     "Status41",
            "Status51",     "Status61",     "Status71",     "Status81",     "Status91",     "Name11",
            "Name21",       "Name31",       "Age11",        "Age21",        "Age31",        "PanNo1",
            "Pan11",        "Pan21",        "Dpt11",        "Dpt21",        "DPName11",     "DPName21",
            "DPId11",       "DPId21",       "DPid31",       "SecondName1",  "Address1",     "City1",
            "PinCode11",    "Occupation11", "Occupation21", "Occupation31", "Occupation41", "Occupation51",
            "Occupation61", "Occupation71", "Category11",   "Category21",   "Category31",   "TelNo1",
            "FaxNo1",       "EMail1",       "DataDate2",    "Name41",       "Address2",     "City2",
            "TelNo2",       "PINCODE21",    "DataDate3",    "Name51",       "Address3",     "City3",
            "NName1",       "GName1",       "NBDt1",        "NAddress1",    "Qty1",         "QtyW1",
            "Price1",       "PriceW1",      "PAmt1",        "PAmtW1",       "pType11",      "pType21",
            "ChNo1",        "PDt1",         "BName1",       "ChNo2",        "BName2",       "PDt2",
            "PAmt2",        "Qty2",         "QtyW2",        "Price2",       "PriceW2",      "ChNo3",
            "BName3",       "PDt3",         "PAmt3",        "Remark1",      "SrNo1",        "SBACode1",
            "PINCODE31",    "FCode1",       "RTGS1",        "IFCI1",        "Dpt121",       "Dpt221",
            "DPName121",    "DPName221",    "DPId121",      "DPId221",      "DPId321",      "PanNo2"};
        // Guards the list itself, so that a dropped or added code cannot pass unnoticed.
        QCOMPARE(codes.size(), 96);
        QStringList expected;
        for (const QString &c : codes)
            expected << c.toUpper();
        // Comparing lists checks the detail objects' order as well as their names.
        QCOMPARE(names, expected);

        // Each of these formulas must be defined in the form, and a failure reports the missing
        // name.
        for (const char *f : {"mSpace", "mSpace1", "mSpace2", "mSpace3", "mSpace4", "mSpcID1", "mSpcID2",
                              "mSpcID3", "mSpcID12", "mSpcID22", "mSpcID32", "Remark", "SetOccu"})
            QVERIFY2(form.definition().formula(f), f);
        QCOMPARE(form.paperCode(), 3);

        // These are the boxed fields and the spacing formula each one uses.
        const QMap<QString, QString> boxes = {
            {"PINCODE11", "mSpace"}, {"PINCODE21", "mSpace1"}, {"PINCODE31", "mSpace2"},
            {"RTGS1", "mSpace3"},    {"IFCI1", "mSpace4"},     {"DPID11", "mSpcID1"},
            {"DPID21", "mSpcID2"},   {"DPID31", "mSpcID3"},    {"DPID121", "mSpcID12"},
            {"DPID221", "mSpcID22"}, {"DPID321", "mSpcID32"}};
        for (int i = 1; i <= form.detailObjectCount(); ++i) {
            const ReportObject &o = form.detailObject(i);
            const QString name = o.name.toUpper();
            // Every field outside the map must have an empty spacing formula, because value()
            // returns an empty string for a missing key.
            QCOMPARE(o.spacingFormula, boxes.value(name));
            // Boxed fields must use a fixed-pitch font.
            if (boxes.contains(name))
                QVERIFY2(QFontDatabase::isFixedPitch(o.font.name), qPrintable(name));
            // On the Tabloid sheet, 11 by 17 inches.
            QVERIFY2(o.left + o.width <= Length::inches(11) && o.top + o.height <= Length::inches(17),
                     qPrintable(name));
            // Every object must have a positive width and height.
            QVERIFY2(o.width > Length() && o.height > Length(), qPrintable(name));
        }
    }

    void theFormPrintsEachClientsValuesInTheirPlaces()
    {
        Report form = shipped("FormFormat1.rpt");
        // Drops the data saved in the report, so that only the two rows below feed the form.
        form.discardSavedData();
        ReportData data(kPrintColumns);
        data.addRow(client({{"FirstName1", "ASHA RAO"},
                            {"FirstName2", "RAVI RAO"},
                            {"LastName1", "K RAO"},
                            {"Status", "[HUF] Hindu Undivided Family#"},
                            {"Occu", "Service"},
                            {"Category", "QIB Bidder(s)"},
                            {"DPType", kNsdl},
                            {"DPName", "ALPHA DP"},
                            {"DPID", "IN300123"},
                            {"AccNo", "10203040"},
                            {"PinCode", "560001"},
                            {"BirthDt1", "1980-03-05"},
                            {"BirthDt2", "1980-03-06"},
                            {"PType", "Cheq."},
                            {"PDt", "2024-03-01"},
                            {"Qty", 100.0},
                            {"QtyW", "ONE HUNDRED "},
                            {"PAmt", 12345.5},
                            {"SrNo", 17.0},
                            {"Fcode", "RAO FAMILY"},
                            {"BCODE", "B-7"}}));
        data.addRow(client({{"FirstName1", "MEERA"},
                            {"Status", "[NRI] Non-Resident Indians"},
                            {"DPType", kCdsl},
                            {"DPName", "BETA DP"},
                            {"DPID", "12010900"},
                            {"AccNo", "00112233"},
                            {"PType", "D.D."}}));
        // The data source has to be set before readRecords reads from it.
        form.setDataSource(data);
        form.readRecords();
        // These overrides are quoted literals. Setting mSpace to '2' puts two blanks after each
        // PINCODE11 digit, while PINCODE21 keeps one. Setting mSpcID3 to '0' makes DPID31 print
        // its digits with no gaps.
        form.setFormulaText("Remark", "'Bidder's copy'");
        form.setFormulaText("SetOccu", "'05/03'");
        form.setFormulaText("mSpace", "'2'");
        form.setFormulaText("mSpcID3", "'0'");
        // Ages count from this date. BirthDt1 of 1980-03-05 gives 2024 − 1980 = 44, and 1980-03-06
        // is still one day short, so it gives 43.
        form.setRunDate(QDate(2024, 3, 5));

        const RenderedReport r = form.render();
        QCOMPARE(r.pages.size(), 2); // one form per client
        const QMap<QString, QString> first = printed(r.pages[0]);
        const QMap<QString, QString> second = printed(r.pages[1]);

        QCOMPARE(first.value("NAME11"), QStringLiteral("ASHA RAO"));
        QCOMPARE(first.value("NAME41"), QStringLiteral("ASHA RAO"));
        QCOMPARE(first.value("SECONDNAME1"), QStringLiteral("K RAO"));
        QCOMPARE(first.value("AGE11"), QStringLiteral("44")); // birthday on the run's date
        QCOMPARE(first.value("AGE21"), QStringLiteral("43")); // one day short
        // No BirthDt3 was given, so AGE31 prints nothing.
        QVERIFY(!first.contains("AGE31"));
        for (const char *date : {"DATADATE1", "DATADATE2", "DATADATE3"})
            QCOMPARE(first.value(date), QStringLiteral("05/03"));
        // The ISO date 2024-03-01 prints as dd/MM/yyyy.
        QCOMPARE(first.value("PDT1"), QStringLiteral("01/03/2024"));
        QCOMPARE(first.value("REMARK1"), QStringLiteral("Bidder's copy"));
        QCOMPARE(first.value("PINCODE11"), QStringLiteral("5  6  0  0  0  1  "));
        QCOMPARE(first.value("PINCODE21"), QStringLiteral("5 6 0 0 0 1 "));
        // Whole doubles such as 100.0 and 17.0 print without decimals, while 12345.5 keeps its
        // fraction.
        QCOMPARE(first.value("QTY1"), QStringLiteral("100"));
        QCOMPARE(first.value("QTYW1"), QStringLiteral("ONE HUNDRED "));
        QCOMPARE(first.value("PAMT1"), QStringLiteral("12345.5"));
        QCOMPARE(first.value("SRNO1"), QStringLiteral("17"));
        QCOMPARE(first.value("FCODE1"), QStringLiteral("RAO FAMILY"));
        // SBACODE3 carries the BCODE column, "B-7".
        QCOMPARE(first.value("SBACODE3"), QStringLiteral("B-7"));
        // Ticks only for the client's own options.
        const QString tick = QStringLiteral("\u2713");
        // "[HUF] …" ticks STATUS21 here, and the second client's "[NRI] …" ticks STATUS61.
        QCOMPARE(first.value("STATUS21"), tick);
        QCOMPARE(first.value("OCCUPATION11"), tick);
        QCOMPARE(first.value("CATEGORY31"), tick);
        QCOMPARE(first.value("PTYPE11"), tick);
        QCOMPARE(first.value("DPT11"), tick);
        QCOMPARE(first.value("DPT121"), tick);
        for (const char *none :
             {"STATUS11", "STATUS61", "OCCUPATION21", "CATEGORY11", "PTYPE21", "DPT21", "DPT221"})
            QVERIFY2(!first.contains(none), none);
        // An NSDL account prints in the NSDL fields only.
        QCOMPARE(first.value("DPNAME11"), QStringLiteral("ALPHA DP"));
        // The DP id and the account number print in separate NSDL boxes, one blank after each
        // character.
        QCOMPARE(first.value("DPID11"), QStringLiteral("I N 3 0 0 1 2 3 "));
        QCOMPARE(first.value("DPID21"), QStringLiteral("1 0 2 0 3 0 4 0 "));
        for (const char *none : {"DPNAME21", "DPID31", "DPNAME221", "DPID321"})
            QVERIFY2(!first.contains(none), none);

        QCOMPARE(second.value("NAME11"), QStringLiteral("MEERA"));
        QCOMPARE(second.value("STATUS61"), tick);
        QCOMPARE(second.value("PTYPE21"), tick);
        QCOMPARE(second.value("DPT21"), tick);
        QCOMPARE(second.value("DPNAME21"), QStringLiteral("BETA DP"));
        // For CDSL, DPID31 joins DPID 12010900 and AccNo 00112233 without gaps, since mSpcID3 is
        // '0'. DPID321 spaces the same sixteen digits.
        QCOMPARE(second.value("DPID31"), QStringLiteral("1201090000112233"));
        QCOMPARE(second.value("DPID321"), QStringLiteral("1 2 0 1 0 9 0 0 0 0 1 1 2 2 3 3 "));
        // None of the first client's NSDL, age or date fields appear on the second client's form.
        for (const char *none : {"DPNAME11", "DPID11", "DPID21", "DPT11", "AGE11", "PDT1"})
            QVERIFY2(!second.contains(none), none);
    }

    void theMeasurementSheetPrintsEveryRowAtItsHeightOnOnePage()
    {
        // Map.rpt gets rows of mTop values, 0.3, 0.45 and so on up to 16.05, and must draw one
        // mark per row on a single page.
        Report map = shipped("Map.rpt");
        map.discardSavedData();
        ReportData rows({"mTop"});
        double top = 0.3;
        for (int i = 0; i < 106; ++i) {
            rows.addRow({QString::number(top)});
            // Rounding to two decimals stops the repeated addition of 0.15 from drifting, so the
            // last value is exactly 0.3 + 105 × 0.15 = 16.05.
            top = qRound((top + 0.15) * 100) / 100.0;
        }
        map.setDataSource(rows);
        map.readRecords();
        map.setPaperCode(3);
        const RenderedReport r = map.render();
        QCOMPARE(r.pages.size(), 1);
        QList<double> marks;
        for (const DisplayItem &item : r.pages[0]) {
            // Only lines that start at the left edge count as marks, and any other line is left
            // out.
            if (item.kind == DisplayItem::Kind::Line && item.rect.left() == 0)
                marks << item.rect.top();
        }
        QCOMPARE(marks.size(), 106);
        // Positions come out as mTop times 1440, so 0.3 gives 432 and each step of 0.15 gives 216.
        QCOMPARE(marks.first(), 0.3 * 1440);
        QCOMPARE(marks.last(), 16.05 * 1440);
        for (int i = 1; i < marks.size(); ++i)
            QVERIFY(qAbs(marks[i] - marks[i - 1] - 216) < 0.01);
    }
};

// QTEST_MAIN is used here because the test queries QFontDatabase, which needs a GUI application.
QTEST_MAIN(TestFormLayout)
#include "tst_formlayout.moc"
