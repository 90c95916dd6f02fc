/*
 * Data-driven tests of the ApplicationChecks functions. They cover how typed numbers are read, the
 * amount as rate times allotment, when the issue's rate is offered, which rates are accepted, and
 * the row checks. goodRow gives a row that passes; each rowChecks case alters one member and
 * expects a message with the field to focus, or no failure at all. firstFailureWins pins the order
 * in which the checks run.
 */
#include "core/brokerage/ApplicationChecks.h"

#include <QTest>

using namespace ApplicationChecks;

// Field must be a registered metatype before QTest can use it as a column type.
Q_DECLARE_METATYPE(ApplicationChecks::Field)

namespace {

// A row that passes every check: 100 applied, 40 allotted, paid by cheque.
RowInput goodRow()
{
    RowInput row;
    row.qty = "100";
    row.chequeNo = "123456";
    row.dateEmpty = false;
    row.date = QDate(2024, 8, 15);
    row.bank = "HDFC BANK";
    row.allotedQty = "40";
    return row;
}

} // namespace

class TestApplicationChecks : public QObject
{
    Q_OBJECT

private slots:
    // numericValue reads the longest leading number (leading blanks, a sign, one point, no
    // exponent) and gives 0 when there is none. isNumber holds only when the whole text is such a
    // number. So "12ABC" gives 12 but is not a number, and "1.2.3" gives 1.2.
    void numericValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("number");
        QTest::newRow("whole") << "150" << 150.0 << true;
        QTest::newRow("decimal") << "12.5" << 12.5 << true;
        QTest::newRow("negative") << "-5" << -5.0 << true;
        QTest::newRow("leading blanks") << "  7" << 7.0 << true;
        QTest::newRow("number then letters") << "12ABC" << 12.0 << false;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2 << false;
        QTest::newRow("letters first") << "ABC12" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("sign alone") << "-" << 0.0 << false;
        QTest::newRow("exponent is not read") << "1E3" << 1.0 << false;
    }

    void numericValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, number);
        QCOMPARE(ApplicationChecks::numericValue(text), value);
        QCOMPARE(ApplicationChecks::isNumber(text), number);
    }

    // The amount is rate times allotment as text, e.g. "99.5" by "10" gives "995". Any side that
    // is not a number gives "0"; "5O" ends in a letter O.
    void amount_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("alloted");
        QTest::addColumn<QString>("amount");
        QTest::newRow("rate times allotment") << "120"
                                              << "50"
                                              << "6000";
        QTest::newRow("decimal rate") << "99.5"
                                      << "10"
                                      << "995";
        QTest::newRow("allotment not a number") << "120"
                                                << "5O"
                                                << "0";
        QTest::newRow("allotment empty") << "120"
                                         << ""
                                         << "0";
        QTest::newRow("rate not a number") << "ABC"
                                           << "50"
                                           << "0";
    }

    void amount()
    {
        QFETCH(QString, rate);
        QFETCH(QString, alloted);
        QFETCH(QString, amount);
        QCOMPARE(amountText(rate, alloted), amount);
    }

    // The issue rate (125 here) is offered only while the amount is 0 or blank and the issue has a
    // rate; a worked-out amount keeps what was typed.
    void issueRateOnlyWhileNoAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("issueHasRate");
        QTest::addColumn<bool>("offered");
        QTest::newRow("amount 0") << "0" << true << true;
        QTest::newRow("amount blank") << "  " << true << true;
        QTest::newRow("amount worked out") << "6000" << true << false;
        QTest::newRow("issue without rate") << "0" << false << false;
    }

    void issueRateOnlyWhileNoAmount()
    {
        QFETCH(QString, amount);
        QFETCH(bool, issueHasRate);
        QFETCH(bool, offered);
        const std::optional<double> rate =
            offeredRate(amount, issueHasRate ? std::optional(125.0) : std::nullopt);
        QCOMPARE(rate.has_value(), offered);
        if (offered)
            QCOMPARE(*rate, 125.0);
    }

    // Only a rate that reads as a number other than zero is accepted; zero, letters and blank are
    // all refused.
    void rateZeroKeepsTheFocus()
    {
        QVERIFY(rateAccepted("120"));
        QVERIFY(!rateAccepted("0"));
        QVERIFY(!rateAccepted("ABC"));
        QVERIFY(!rateAccepted(""));
    }

    // member picks which RowInput field the case changes; an empty message means check must pass.
    // A quantity of 0 or letters under goodRow's allotment of 40 fails as above quantity, on the
    // allotment field.
    void rowChecks_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Field>("field");

        QTest::newRow("allotted above applied") << "allotedQty"
                                                << "150" << AboveQuantityText << Field::AllotedQty;
        QTest::newRow("allotted below zero") << "allotedQty"
                                             << "-5" << BelowZeroText << Field::AllotedQty;
        QTest::newRow("allotted empty passes") << "allotedQty"
                                               << "" << QString() << Field::AllotedQty;
        QTest::newRow("allotted all applied") << "allotedQty"
                                              << "100" << QString() << Field::AllotedQty;
        QTest::newRow("quantity 0") << "qty"
                                    << "0" << AboveQuantityText << Field::AllotedQty;
        QTest::newRow("quantity not a number") << "qty"
                                               << "ABC" << AboveQuantityText << Field::AllotedQty;
        QTest::newRow("bad date") << "date"
                                  << "31/02/2024" << InvalidDateText << Field::Date;
        QTest::newRow("cheque without bank") << "bank"
                                             << "  " << NoBankText << Field::Bank;
        QTest::newRow("cheque without date") << "date"
                                             << "" << InvalidDateText << Field::Date;
        // With no cheque, an empty date and bank are not asked for.
        QTest::newRow("no cheque, no date, no bank") << "noCheque"
                                                     << "" << QString() << Field::AllotedQty;
    }

    void rowChecks()
    {
        QFETCH(QString, member);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(Field, field);

        RowInput row = goodRow();
        if (member == "allotedQty") {
            row.allotedQty = value;
        } else if (member == "qty") {
            row.qty = value;
        } else if (member == "bank") {
            row.bank = value;
        } else if (member == "date") {
            // The screen hands over the empty mask as dateEmpty, anything
            // else as the date it reads (invalid when it does not read).
            row.dateEmpty = value.isEmpty();
            // "31/02/2024" does not read, so the row carries an invalid QDate while dateEmpty
            // stays false.
            row.date = QDate::fromString(value, "dd/MM/yyyy");
        } else if (member == "noCheque") {
            row.chequeNo = "";
            row.bank = "";
            row.dateEmpty = true;
            row.date = {};
        }
        const std::optional<Failure> failure = check(row);
        if (message.isEmpty()) {
            // On an unexpected failure the message is printed as the reason.
            QVERIFY2(!failure, qPrintable(failure ? failure->message : QString()));
            return;
        }
        QVERIFY(failure);
        QCOMPARE(failure->message, message);
        QCOMPARE(failure->field, field);
    }

    // With allotment blank the allotment checks do not fire, so quantity 0 is reported on the
    // Quantity field.
    void quantityZeroWithNothingAllotted()
    {
        RowInput row = goodRow();
        row.qty = "0";
        row.allotedQty = "";
        QCOMPARE(check(row), (Failure{NoQuantityText, Field::Quantity}));
    }

    // The checks come in a fixed order: a row failing several is told the first.
    void firstFailureWins()
    {
        // Traced: allotment -1 is reported first even with quantity 0 and no bank. Once it is
        // cleared, quantity 0 comes next. A date that does not read comes before the missing bank,
        // yet an empty date with no bank reports the bank.
        RowInput row = goodRow();
        row.allotedQty = "-1";
        row.qty = "0";
        row.bank = "";
        QCOMPARE(check(row)->message, BelowZeroText);
        row.allotedQty = "";
        QCOMPARE(check(row)->message, NoQuantityText);
        row.qty = "10";
        row.dateEmpty = false;
        row.date = {};
        QCOMPARE(check(row)->message, InvalidDateText);
        row.dateEmpty = true;
        QCOMPARE(check(row)->message, NoBankText);
    }
};

// No application object is created, since these checks run without Qt's event loop.
QTEST_APPLESS_MAIN(TestApplicationChecks)
#include "tst_applicationchecks.moc"
