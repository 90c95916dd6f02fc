/*
 * Checks the static field catalog: its fixed size and order, rules each entry must keep,
 * case-blind lookup by code, the user-visible texts kept exactly, and the two names derived from a
 * code (layout object name and spacing column name). FieldCatalog is used only through static
 * calls, so the slots share no state and may run in any order. Data-driven slots pair a `_data`
 * function that builds named rows with a body that reads them through QFETCH.
 */
#include "core/formats/FieldCatalog.h"

#include <QSet>
#include <QTest>

// Each private slot is run by QTest as a separate test case; a slot named with `_data` feeds rows
// to the slot of the same stem.
class TestFieldCatalog : public QObject
{
    Q_OBJECT

private slots:
    // Pins the size, the first and last codes and two positions, so any insertion, removal or
    // reordering shows here; the format-store tests rely on SrNo1 sitting at index 82 and on the
    // catalog's 49th entry.
    void orderAndCounts()
    {
        const auto entries = FieldCatalog::entries();
        QCOMPARE(int(entries.size()), 96);
        QCOMPARE(QString(entries.front().code), QStringLiteral("DataDate1"));
        QCOMPARE(QString(entries.back().code), QStringLiteral("PanNo2"));
        QCOMPARE(FieldCatalog::indexOf(u"SBACode3"), 1);
        QCOMPARE(FieldCatalog::indexOf(u"SrNo1"), 82);

        QSet<QString> codes;
        QHash<FieldKind, int> kinds;
        int inDesigner = 0;
        for (const FieldEntry &e : entries) {
            // A code must be non-empty and at most twelve characters; the code itself is the
            // failure message, so a failing entry is named.
            QVERIFY2(!e.code.isEmpty() && e.code.size() <= 12, e.code.data());
            // Codes go in upper-cased, so two codes that differ only in capitals collapse to one
            // entry of the set and the count below drops under 96.
            codes.insert(QString(e.code).toUpper());
            ++kinds[e.kind];
            // 95 of 96 entries are in the designer; together with texts(), this makes SrNo1 the
            // one entry the designer lacks.
            inDesigner += e.inDesigner() ? 1 : 0;
            QVERIFY2(!e.gridFieldName.isEmpty() && !e.gridDescription.isEmpty() && !e.prints.isEmpty(),
                     e.code.data());
            // A tick box must read a column and carry the option text it prints against.
            if (e.kind == FieldKind::Tick)
                QVERIFY2(e.source == FieldSource::Column && !e.column.isEmpty() && !e.option.isEmpty(),
                         e.code.data());
        }
        QCOMPARE(codes.size(), 96); // unique, even case-blind
        QCOMPARE(inDesigner, 95);
        // The six kind counts add up to 96 (25 + 11 + 6 + 5 + 3 + 46), so every entry has one of
        // these kinds.
        QCOMPARE(kinds.value(FieldKind::Tick), 25);
        QCOMPARE(kinds.value(FieldKind::Boxes), 11);
        QCOMPARE(kinds.value(FieldKind::Date), 6);
        QCOMPARE(kinds.value(FieldKind::Words), 5);
        QCOMPARE(kinds.value(FieldKind::Number), 3);
        QCOMPARE(kinds.value(FieldKind::Text), 46);
    }

    // Each row gives the text asked and the code expected back; an empty code means find returns
    // null. DPid31 and pType21 check that the catalog's own capitals come back, not the asked
    // ones.
    void lookupIsCaseBlind_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("code");
        QTest::newRow("fcode1") << "fcode1"
                                << "FCode1";
        QTest::newRow("FCode1") << "FCode1"
                                << "FCode1";
        QTest::newRow("FCODE1") << "FCODE1"
                                << "FCode1";
        QTest::newRow("designer's Fcode1") << "Fcode1"
                                           << "FCode1";
        QTest::newRow("DPID31") << "DPID31"
                                << "DPid31";
        QTest::newRow("ptype21") << "ptype21"
                                 << "pType21";
        QTest::newRow("unknown") << "FCode2"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void lookupIsCaseBlind()
    {
        QFETCH(QString, asked);
        QFETCH(QString, code);
        const FieldEntry *e = FieldCatalog::find(asked);
        // A null result becomes an empty string, so one comparison covers both found and not-found
        // rows.
        QCOMPARE(e ? QString(e->code) : QString(), code);
    }

    void texts()
    {
        // The texts users see, blanks and spellings as they are.
        const FieldEntry *fcode = FieldCatalog::find(u"fcode1");
        // One entry holds three spellings: designer name "Fcode1", catalog code "FCode1" and
        // column "Fcode".
        QCOMPARE(QString(fcode->designerName), QStringLiteral("Fcode1"));
        QCOMPARE(QString(fcode->designerCaption), QStringLiteral("Family Code"));
        QCOMPARE(QString(fcode->column), QStringLiteral("Fcode"));

        const FieldEntry *srNo = FieldCatalog::find(u"SrNo1");
        QVERIFY(!srNo->inDesigner());
        QCOMPARE(QString(srNo->gridDescription), QStringLiteral("SrNo1 "));

        QCOMPARE(QString(FieldCatalog::find(u"DPName11")->gridDescription),
                 QStringLiteral("Depository Participant Name in  N.S.D.L."));
        QCOMPARE(QString(FieldCatalog::find(u"DataDate3")->gridDescription),
                 QStringLiteral("Date2  in Acknowledgement Slip For Bidder"));
        QCOMPARE(QString(FieldCatalog::find(u"Name11")->gridDescription),
                 QStringLiteral("Placed in 'APPLICANT/BIDDER DETAILS'"));
        QCOMPARE(QString(FieldCatalog::find(u"Status21")->option),
                 QStringLiteral("[HUF] Hindu Undivided Family#"));
        QCOMPARE(QString(FieldCatalog::find(u"Status61")->option),
                 QStringLiteral("[NRI] Non-Resident Indians"));
        QCOMPARE(QString(FieldCatalog::find(u"Price1")->designerCaption),
                 QStringLiteral("Price Rs./Cutt-Off (Fig) 1"));

        // The three DPId…21 entries differ by depository: DPId321 reads the CDSL account, DPId221
        // the NSDL one.
        const FieldEntry *cdsl = FieldCatalog::find(u"DPId321");
        QCOMPARE(cdsl->source, FieldSource::CdslAccount);
        QCOMPARE(cdsl->account, Depository::Cdsl);
        QCOMPARE(FieldCatalog::find(u"DPId221")->account, Depository::Nsdl);
        QCOMPARE(FieldCatalog::find(u"DataDate2")->source, FieldSource::RunDate);
        QCOMPARE(FieldCatalog::find(u"Remark1")->source, FieldSource::Remark);
        // Age21 reads the BirthDt2 column rather than a column of its own name.
        QCOMPARE(QString(FieldCatalog::find(u"Age21")->column), QStringLiteral("BirthDt2"));
    }

    // Most codes are their own layout object name; PinCode12 and PinCode13 map to PINCODE21 and
    // PINCODE31, and the code may be asked in any capitals.
    void layoutNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("object");
        QTest::newRow("PinCode11") << "PinCode11"
                                   << "PinCode11";
        QTest::newRow("PinCode12") << "PinCode12"
                                   << "PINCODE21";
        QTest::newRow("PinCode13") << "pincode13"
                                   << "PINCODE31";
        QTest::newRow("FCode1") << "FCODE1"
                                << "FCode1";
    }

    void layoutNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, object);
        QCOMPARE(FieldCatalog::layoutName(code), object);
        // The reverse lookup is given a lower-cased object name, so it too must ignore capitals
        // and land on the same entry.
        const FieldEntry *back = FieldCatalog::findByLayoutName(object.toLower());
        QVERIFY(back);
        QCOMPARE(QString(back->code).toUpper(), code.toUpper());
    }

    // Box fields map to spacing names, and City1, which is not a box field, maps to empty; the
    // eleven box rows here match the eleven Boxes entries counted in orderAndCounts.
    void spacingNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("PinCode11") << "PinCode11"
                                   << "mSpace";
        QTest::newRow("PinCode12") << "PINCODE12"
                                   << "mSpace1";
        QTest::newRow("PinCode13") << "PinCode13"
                                   << "mSpace2";
        QTest::newRow("RTGS1") << "RTGS1"
                               << "mSpace3";
        QTest::newRow("IFCI1") << "ifci1"
                               << "mSpace4";
        QTest::newRow("DPId11") << "DPId11"
                                << "mSpcID1";
        QTest::newRow("DPId21") << "DPId21"
                                << "mSpcID2";
        QTest::newRow("DPid31") << "DPId31"
                                << "mSpcID3";
        QTest::newRow("DPId121") << "DPId121"
                                 << "mSpcID12";
        QTest::newRow("DPId221") << "DPId221"
                                 << "mSpcID22";
        QTest::newRow("DPId321") << "DPId321"
                                 << "mSpcID32";
        QTest::newRow("not a box field") << "City1"
                                         << "";
    }

    void spacingNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(QString(FieldCatalog::spacingName(code)), name);
    }

    // A spacing name exists exactly for the Boxes kind, so adding a box field without a spacing
    // name, or the reverse, fails here.
    void everyBoxFieldHasASpacingName()
    {
        for (const FieldEntry &e : FieldCatalog::entries())
            QCOMPARE(FieldCatalog::spacingName(QString(e.code)).isEmpty(), e.kind != FieldKind::Boxes);
    }
};

// Builds main around a QCoreApplication, with no GUI; the moc include that follows is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(TestFieldCatalog)
#include "tst_fieldcatalog.moc"
