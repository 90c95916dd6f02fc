/*
 * Tests how a client entry is checked before saving, how a typed PAN is judged, how masked date
 * texts are read and written, and how an entry converts to a stored record and back. The
 * validation rows start from validEntry, which passes ClientChecks::checkValidation for the chosen
 * depository, change named members through set, then compare the first failing rule's message and
 * field. The PAN rows compare the trimmed text, outcome, failing position and message of
 * PanCheck::run. The last tests convert entries with toRecord and fromRecord and check which
 * values are changed, dropped or refused with a QuorvaneError.
 */
#include "core/clients/ClientChecks.h"
#include "core/clients/ClientLists.h"
#include "core/clients/MaskedDate.h"
#include "core/clients/PanCheck.h"
#include "core/common/QuorvaneError.h"

#include <QTest>

// Registers both types with Qt's meta-type system so QTest::addColumn and QFETCH can carry them in
// the data tables.
Q_DECLARE_METATYPE(ClientField)
Q_DECLARE_METATYPE(PanCheck::Outcome)

namespace {

// Builds an entry that passes checkValidation for the given depository, as the two "passes" rows
// confirm, so each table row breaks only the rules it names. DP ID and account differ by
// depository: NSDL gets "IN3001" and the 8-character "10020030", CDSL gets "12345" and the
// 16-character "1203000000123456", matching accountNumberLength. The index must lie within
// depositoryTypes() because at() reads it; the -1 of case 5 is applied afterwards through set.
ClientEntry validEntry(int dpTypeIndex)
{
    ClientEntry e;
    e.srNo = "0";
    e.sbCode = "3";
    e.fCode = "7";
    // Day, month, year: toRecord turns this into 15 August 2024.
    e.dt = "15/08/2024";
    e.status = ClientLists::statuses().first();
    e.applicant1Name = "RAMESH KUMAR";
    e.dpTypeIndex = dpTypeIndex;
    e.dpType = ClientLists::depositoryTypes().at(dpTypeIndex);
    e.dpName = "HDFC BANK";
    e.dpId = dpTypeIndex == ClientLists::Nsdl ? "IN3001" : "12345";
    e.accNo = dpTypeIndex == ClientLists::Nsdl ? "10020030" : "1203000000123456";
    e.address = "12 MG ROAD";
    e.city = "PUNE";
    // The first category is used, with categoryIndex 0 kept in step with its text, as the status
    // above is the first status.
    e.categoryIndex = 0;
    e.category = ClientLists::categories().first();
    return e;
}

// Sets one field of an entry by its member name, so that the table below can
// say which field a case changes.
void set(ClientEntry &e, const QString &member, const QString &value)
{
    // Setting dpTypeIndex or categoryIndex changes only the index, so the -1 rows keep valid
    // depository and category texts and still fail. "none" leaves the entry as built, for rows
    // that change nothing; any other unknown name stops the whole run through qFatal, so a
    // misspelt member in the table cannot let a row pass unnoticed.
    if (member == "sbCode")
        e.sbCode = value;
    else if (member == "fCode")
        e.fCode = value;
    else if (member == "status")
        e.status = value;
    else if (member == "firstName1")
        e.applicant1Name = value;
    else if (member == "dpTypeIndex")
        e.dpTypeIndex = value.toInt();
    else if (member == "dpName")
        e.dpName = value;
    else if (member == "dpId")
        e.dpId = value;
    else if (member == "accNo")
        e.accNo = value;
    else if (member == "address")
        e.address = value;
    else if (member == "city")
        e.city = value;
    else if (member == "categoryIndex")
        e.categoryIndex = value.toInt();
    else if (member == "nbDt")
        e.nomineeBirthDate = value;
    else if (member == "firstName2")
        e.applicant2Name = value;
    else if (member == "panNo")
        e.applicant1Pan = value;
    else if (member == "birthDt1")
        e.applicant1BirthDate = value;
    else if (member == "none") {
    } else
        qFatal("unknown member %s", qPrintable(member));
}

} // namespace

class TestClientChecks : public QObject
{
    Q_OBJECT

private slots:
    // Each row starts from validEntry, applies the member/value pairs and names the first message
    // and field expected. Rows numbered 1 to 15 break one rule each; the "order:" rows break two
    // and expect the earlier rule to win whatever order the pairs are listed in. The field column
    // is compared only when a message is expected.
    void checkValidation_data()
    {
        QTest::addColumn<int>("dpTypeIndex");
        QTest::addColumn<QStringList>("changes"); // member, value, member, value, ...
        QTest::addColumn<QString>("message");     // empty: the entry passes
        QTest::addColumn<ClientField>("field");

        const int nsdl = ClientLists::Nsdl;
        const int cdsl = ClientLists::Cdsl;
        using F = ClientField;
        QTest::newRow("NSDL passes") << nsdl << QStringList{"none", ""} << QString() << F::SubBroker;
        QTest::newRow("CDSL passes") << cdsl << QStringList{"none", ""} << QString() << F::SubBroker;
        QTest::newRow("blanks around DP ID and account are trimmed")
            << cdsl << QStringList{"dpId", " 12345 ", "accNo", " 1203000000123456 "} << QString()
            << F::SubBroker;
        QTest::newRow("nominee date given")
            << nsdl << QStringList{"nbDt", "29/02/2008"} << QString() << F::SubBroker;
        // 31/02/2001 fails as a nominee date (case 11) but passes here, because checkValidation
        // does not look at PAN or applicant birth dates; a bad applicant birth date is refused by
        // toRecord instead.
        QTest::newRow("PAN and birth dates are not checked on save")
            << nsdl << QStringList{"panNo", "X", "birthDt1", "31/02/2001"} << QString() << F::SubBroker;

        // Fields holding only blanks count as missing, so each presence check trims before
        // testing.
        QTest::newRow("1 sub-broker")
            << nsdl << QStringList{"sbCode", "  "} << "Select Sub-Broker Name is Required..." << F::SubBroker;
        QTest::newRow("2 family") << nsdl << QStringList{"fCode", ""} << "Select Family is Required..."
                                  << F::Family;
        QTest::newRow("3 status") << nsdl << QStringList{"status", " "} << "Status is Required..."
                                  << F::Status;
        QTest::newRow("4 first name") << nsdl << QStringList{"firstName1", "   "}
                                      << "Sole/First Applicant's First Name is Required..." << F::FirstName1;
        QTest::newRow("5 depository type") << nsdl << QStringList{"dpTypeIndex", "-1"}
                                           << "Depositery Type is Required..." << F::DepositoryType;
        QTest::newRow("6 participant") << nsdl << QStringList{"dpName", " "}
                                       << "Depository Participant Name is Required..." << F::ParticipantName;
        QTest::newRow("7 account") << nsdl << QStringList{"accNo", "  "}
                                   << "Beneficiary Account Number is Required..." << F::AccountNumber;
        QTest::newRow("8 address") << nsdl << QStringList{"address", ""}
                                   << "Address of Sole/First Applicant is Required..." << F::Address;
        QTest::newRow("9 city") << nsdl << QStringList{"city", " "} << "City is Required..." << F::City;
        QTest::newRow("10 category") << nsdl << QStringList{"categoryIndex", "-1"}
                                     << "Category is Required..." << F::Category;
        QTest::newRow("11 nominee date 31/02/2001")
            << nsdl << QStringList{"nbDt", "31/02/2001"}
            << "Enter Correct Nomini Birth Date or Leave it Blank..." << F::NomineeBirthDate;
        // An unfinished mask, with underscores still in it, is refused like an impossible date;
        // only a wholly empty mask is allowed.
        QTest::newRow("11 nominee date half typed")
            << nsdl << QStringList{"nbDt", "12/0_/____"}
            << "Enter Correct Nomini Birth Date or Leave it Blank..." << F::NomineeBirthDate;
        // The NSDL-style ID that validEntry gives an NSDL entry is refused once the depository is
        // CDSL.
        QTest::newRow("12 CDSL DP ID of 6")
            << cdsl << QStringList{"dpId", "IN3001"} << "Enter proper DP ID..." << F::DpId;
        QTest::newRow("12 CDSL DP ID of 8 with a letter")
            << cdsl << QStringList{"dpId", "1234567A"} << "Enter proper DP ID..." << F::DpId;
        QTest::newRow("CDSL DP ID of 8 digits")
            << cdsl << QStringList{"dpId", "12345678"} << QString() << F::SubBroker;
        // Blanks around an NSDL DP ID are trimmed before its form is judged.
        QTest::newRow("NSDL DP ID of IN and 6 digits")
            << nsdl << QStringList{"dpId", " IN301234 "} << QString() << F::SubBroker;
        QTest::newRow("14 NSDL DP ID of IN and 5 digits")
            << nsdl << QStringList{"dpId", "IN30123"} << "Enter proper DP ID..." << F::DpId;
        QTest::newRow("14 NSDL DP ID of 8 digits")
            << nsdl << QStringList{"dpId", "12345678"} << "Enter proper DP ID..." << F::DpId;
        // Account lengths follow the depository: the 8-character NSDL account fails under CDSL,
        // and the 16-character CDSL account fails under NSDL in case 15.
        QTest::newRow("13 CDSL account of 8")
            << cdsl << QStringList{"accNo", "10020030"} << "Enter proper Beneficiary Account Number..."
            << F::AccountNumber;
        QTest::newRow("14 NSDL DP ID of 5")
            << nsdl << QStringList{"dpId", "12345"} << "Enter proper DP ID..." << F::DpId;
        QTest::newRow("15 NSDL account of 16")
            << nsdl << QStringList{"accNo", "1203000000123456"}
            << "Enter proper Beneficiary Account Number..." << F::AccountNumber;

        // Both fields are blank; the family rule is checked first even though firstName1 is
        // changed first here.
        QTest::newRow("order: family before first name") << nsdl << QStringList{"firstName1", "", "fCode", ""}
                                                         << "Select Family is Required..." << F::Family;
        QTest::newRow("order: city before nominee date")
            << nsdl << QStringList{"nbDt", "99/99/9999", "city", ""} << "City is Required..." << F::City;
        // Both DP ID and account are malformed; only the DP ID is reported.
        QTest::newRow("order: DP ID before account")
            << nsdl << QStringList{"dpId", "1", "accNo", "1"} << "Enter proper DP ID..." << F::DpId;
    }

    void checkValidation()
    {
        QFETCH(int, dpTypeIndex);
        QFETCH(QStringList, changes);
        QFETCH(QString, message);
        QFETCH(ClientField, field);

        ClientEntry e = validEntry(dpTypeIndex);
        // Pairs are applied in order; the i + 1 bound means an odd trailing member would be
        // ignored.
        for (int i = 0; i + 1 < changes.size(); i += 2)
            set(e, changes[i], changes[i + 1]);
        const auto failure = ClientChecks::checkValidation(e);
        if (message.isEmpty()) {
            // QVERIFY2 prints the unexpected failure's message, so a broken valid entry shows
            // which rule tripped.
            QVERIFY2(!failure, failure ? qPrintable(failure->message) : "");
        } else {
            QVERIFY(failure);
            // The first line is the rule's own text; a second may say what is expected.
            const QStringList lines = failure->message.split(QStringLiteral("\r\n"));
            QCOMPARE(lines.first(), message);
            // Allows the rule's own text plus at most one hint line.
            QVERIFY(lines.size() <= 2);
            QCOMPARE(failure->field, field);
        }
    }

    // Where the rule is a form rather than a presence, the message says
    // what form is expected, once, on its second line.
    void messagesSayWhatIsExpected_data()
    {
        QTest::addColumn<int>("dpTypeIndex");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("message");
        // The CDSL row gives an NSDL-style ID so that the DP ID rule fails; each expected message
        // is the rule's text, then "\r\n" and a single hint naming the expected form.
        QTest::newRow("DP ID")
            << ClientLists::Cdsl << QStringList{"dpId", "IN301234"}
            << "Enter proper DP ID...\r\nAn NSDL DP ID is IN followed by 6 digits; a CDSL DP "
               "ID is 8 digits.";
        QTest::newRow("account number")
            << ClientLists::Nsdl << QStringList{"accNo", "123"}
            << "Enter proper Beneficiary Account Number...\r\nA CDSL account number is 16 characters; an "
               "NSDL account number is 8.";
        QTest::newRow("nominee birth date")
            << ClientLists::Nsdl << QStringList{"nbDt", "31/02/2001"}
            << "Enter Correct Nomini Birth Date or Leave it Blank...\r\nA date is typed as day, month and "
               "year, for example 31/01/1980; leave it blank if unknown.";
    }

    void messagesSayWhatIsExpected()
    {
        QFETCH(int, dpTypeIndex);
        QFETCH(QStringList, changes);
        QFETCH(QString, message);
        // Only the first member/value pair is applied; each row here has exactly one.
        ClientEntry e = validEntry(dpTypeIndex);
        set(e, changes[0], changes[1]);
        const auto failure = ClientChecks::checkValidation(e);
        QVERIFY(failure);
        QCOMPARE(failure->message, message);
    }

    // Positions count from 1 ("digit at 1" is the first character) and are 0 when the PAN passes
    // or its length is wrong. The text column is what run keeps, trimmed and upper-cased even when
    // the check fails; the length is judged after trimming, since the "blanks trimmed" row passes
    // with 13 characters typed.
    void pan_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<PanCheck::Outcome>("outcome");
        QTest::addColumn<int>("position");
        using O = PanCheck::Outcome;
        QTest::newRow("lower case is upper-cased") << "abcde1234f"
                                                   << "ABCDE1234F" << O::Passed << 0;
        QTest::newRow("blanks trimmed") << "  ABCDE1234F "
                                        << "ABCDE1234F" << O::Passed << 0;
        // The tenth character is not checked for kind, so a digit there still passes.
        QTest::newRow("tenth not checked") << "ABCDE12349"
                                           << "ABCDE12349" << O::Passed << 0;
        QTest::newRow("digit at 5") << "ABCD51234F"
                                    << "ABCD51234F" << O::Incorrect << 5;
        QTest::newRow("digit at 1") << "1BCDE1234F"
                                    << "1BCDE1234F" << O::Incorrect << 1;
        QTest::newRow("letter at 6") << "ABCDEF234F"
                                     << "ABCDEF234F" << O::Incorrect << 6;
        QTest::newRow("letter at 9") << "ABCDE123XF"
                                     << "ABCDE123XF" << O::Incorrect << 9;
        // Nine, eleven and zero characters all give WrongLength rather than Incorrect, with no
        // position.
        QTest::newRow("nine chars") << "ABCDE1234"
                                    << "ABCDE1234" << O::WrongLength << 0;
        QTest::newRow("eleven chars") << "ABCDE1234FF"
                                      << "ABCDE1234FF" << O::WrongLength << 0;
        QTest::newRow("empty") << ""
                               << "" << O::WrongLength << 0;
    }

    void pan()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(PanCheck::Outcome, outcome);
        QFETCH(int, position);
        const PanCheck check = PanCheck::run(typed);
        QCOMPARE(check.text(), text);
        QCOMPARE(check.outcome(), outcome);
        QCOMPARE(check.failedPosition(), position);
        QCOMPARE(check.passed(), outcome == PanCheck::Outcome::Passed);
        // Every failure message ends with this same hint line, while a pass gives an empty
        // message.
        const QString hint =
            QStringLiteral("\r\nA PAN is 5 letters, 4 digits and a letter, for example ABCDE1234F.");
        const QString expected = outcome == PanCheck::Outcome::Passed ? QString()
                                 : outcome == PanCheck::Outcome::Incorrect
                                     ? "Incorrect PAN No." + hint
                                     : "PAN No. must be 10 chars." + hint;
        QCOMPARE(check.message(), expected);
    }

    // Both the untouched mask and the mask with its underscores stripped mean no date: acceptable,
    // yet giving an invalid QDate. A partly typed date or a two-digit year is not acceptable.
    void maskedDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        QTest::addColumn<QDate>("date");
        QTest::newRow("empty mask") << "__/__/____" << true << QDate();
        QTest::newRow("nothing typed, mask stripped") << "//" << true << QDate();
        QTest::newRow("valid") << "05/11/1972" << true << QDate(1972, 11, 5);
        QTest::newRow("leap day") << "29/02/2000" << true << QDate(2000, 2, 29);
        QTest::newRow("no leap day") << "29/02/2001" << false << QDate();
        QTest::newRow("31 February") << "31/02/2001" << false << QDate();
        QTest::newRow("month 13") << "01/13/2001" << false << QDate();
        QTest::newRow("half typed") << "12/__/2001" << false << QDate();
        QTest::newRow("short year") << "01/01/01__" << false << QDate();
    }

    void maskedDates()
    {
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        QFETCH(QDate, date);
        QCOMPARE(MaskedDate::isAcceptable(text), acceptable);
        QCOMPARE(MaskedDate::toDate(text), date);
        // fromDate is checked only for real dates, because an empty date has two accepted texts
        // and cannot round-trip to both.
        if (date.isValid())
            QCOMPARE(MaskedDate::fromDate(date), text);
    }

    // toRecord lower-cases the e-mail, writes names as they stand, turns code texts into numbers
    // and day/month/year texts into QDate. An empty birth date mask becomes an invalid QDate,
    // while the nominee birth date stays text, an empty mask being stored as empty text.
    void entryBecomesTheRecordASaveWrites()
    {
        ClientEntry e = validEntry(ClientLists::Nsdl);
        e.eMail = "Ravi.K@Example.COM";
        e.applicant2Name = "  SITA  ";
        e.applicant1BirthDate = "05/11/1972";
        e.nomineeBirthDate = MaskedDate::Empty;
        ClientRecord r = e.toRecord();
        QCOMPARE(r.eMail, QStringLiteral("ravi.k@example.com"));
        QCOMPARE(r.applicant2Name, QStringLiteral("  SITA  ")); // written as it stands
        QCOMPARE(r.sbCode, std::optional<int>(3));
        QCOMPARE(r.fCode, std::optional<int>(7));
        QCOMPARE(r.dt, QDate(2024, 8, 15));
        QCOMPARE(r.applicant1BirthDate, QDate(1972, 11, 5));
        QVERIFY(!r.applicant2BirthDate.isValid()); // empty box: not written
        QCOMPARE(r.nomineeBirthDate, QString());   // empty mask: stored as the empty text

        e.nomineeBirthDate = "01/02/2010";
        QCOMPARE(e.toRecord().nomineeBirthDate, QStringLiteral("01/02/2010"));

        // A date checkValidation lets through still stops toRecord with a QuorvaneError.
        e.applicant2BirthDate = "31/02/2001";
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, e.toRecord());
        // Cleared again so the next exception can only come from the non-numeric sub-broker code.
        e.applicant2BirthDate = MaskedDate::Empty;
        e.sbCode = "X1";
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, e.toRecord());
    }

    // A record made from an entry converts back to an equal entry. fromRecord empties what it
    // cannot show: an occupation such as "ASTRONAUT" (while "Farmer" comes back), an invalid birth
    // date, an unknown depository (index -1) and a nominee date that is no date; "1/2/2010" is
    // padded to the mask form "01/02/2010".
    void recordShowsInTheFields()
    {
        ClientEntry e = validEntry(ClientLists::Cdsl);
        e.srNo = "41";
        e.applicant1BirthDate = "05/11/1972";
        e.occupation = "Farmer";
        e.nomineeBirthDate = "01/02/2010";
        e.eMail = "x@y.in";
        QCOMPARE(ClientEntry::fromRecord(e.toRecord()), e);

        ClientRecord r = e.toRecord();
        r.occupation = "ASTRONAUT";
        r.nomineeBirthDate = "1/2/2010";
        r.applicant1BirthDate = QDate();
        r.dpType = "Some Other Depository";
        const ClientEntry shown = ClientEntry::fromRecord(r);
        QCOMPARE(shown.occupation, QString());
        QCOMPARE(shown.nomineeBirthDate, QStringLiteral("01/02/2010"));
        QCOMPARE(shown.applicant1BirthDate, MaskedDate::Empty);
        QCOMPARE(shown.dpTypeIndex, -1);
        r.nomineeBirthDate = "NOT A DATE";
        QCOMPARE(ClientEntry::fromRecord(r).nomineeBirthDate, MaskedDate::Empty);
    }

    // 8 and 16 are the lengths of validEntry's NSDL and CDSL accounts.
    void accountLengthFollowsDepository()
    {
        QCOMPARE(ClientLists::accountNumberLength(ClientLists::Nsdl), 8);
        QCOMPARE(ClientLists::accountNumberLength(ClientLists::Cdsl), 16);
        QCOMPARE(ClientLists::depositoryTypes().at(ClientLists::Cdsl),
                 QStringLiteral("Central Depository Services (India) Limited"));
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TestClientChecks)
#include "tst_clientchecks.moc"
