/*
 * Table-driven tests pin the exact words AmountInWords::of gives for an amount text, down to every
 * blank. The numbers are grouped in thousands, lacs and crores, with paisas after AND. They also
 * check that any text that is not a plain unsigned decimal is refused with a TypeMismatch error
 * that quotes the text.
 */
#include "core/common/QuorvaneError.h"
#include "core/printing/AmountInWords.h"

#include <QTest>

class TestAmountInWords : public QObject
{
    Q_OBJECT

private slots:
    // Expected texts spell every blank: "_" stands for one blank, so a lost
    // or doubled blank shows in the failure message.
    void words_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // Among the whole amounts here, only an amount of one carries a currency word (RUPEE), as
        // "0001" below also shows; others, such as 15, end at their last number word.
        QTest::newRow("1") << "1"
                           << "ONE_RUPEE";
        QTest::newRow("15") << "15"
                            << "FIFTEEN";
        // Round tens and hundreds keep a trailing blank, and fifty is followed by two blanks. The
        // rows pin these blanks as they are, so any change to blank handling breaks them.
        QTest::newRow("20") << "20"
                            << "TWENTY_";
        QTest::newRow("100") << "100"
                             << "ONE_HUNDRED_";
        QTest::newRow("101") << "101"
                             << "ONE_HUNDRED_ONE";
        QTest::newRow("1050") << "1050"
                              << "ONE_THOUSAND_FIFTY_";
        QTest::newRow("50000") << "50000"
                               << "FIFTY__THOUSAND_";
        QTest::newRow("100000") << "100000"
                                << "ONE_LACS_";
        QTest::newRow("10000000") << "10000000"
                                  << "ONE_CRORES_";
        QTest::newRow("123456789")
            << "123456789"
            << "TWELVE_CRORES_THIRTY_FOUR_LACS_FIFTY_SIX_THOUSAND_SEVEN_HUNDRED_EIGHTY_NINE";
        // The decimal part is read as paisas after AND. PAISA is singular only for .01, as the
        // 12.01 row shows.
        QTest::newRow("1234567.89")
            << "1234567.89"
            << "TWELVE_LACS_THIRTY_FOUR_THOUSAND_FIVE_HUNDRED_SIXTY_SEVEN_AND_EIGHTY_NINE_"
               "PAISAS";
        QTest::newRow("12.01") << "12.01"
                               << "TWELVE_AND_ONE_PAISA";
        QTest::newRow("12.05") << "12.05"
                               << "TWELVE_AND_FIVE_PAISAS";
        // A single decimal digit counts as tens of paisas: .5 is FIFTY paisas, not five.
        QTest::newRow("2.5") << "2.5"
                             << "TWO_AND_FIFTY__PAISAS";
        QTest::newRow("100.10") << "100.10"
                                << "ONE_HUNDRED__AND_TEN_PAISAS";
        QTest::newRow("0") << "0"
                           << "NO_RUPEES";
        QTest::newRow("0.5") << "0.5"
                             << "NO_RUPEES_AND_FIFTY__PAISAS";
        QTest::newRow("999999999.99")
            << "999999999.99"
            << "NINETY_NINE_CRORES_NINETY_NINE_LACS_NINETY_NINE_THOUSAND_NINE_HUNDRED_"
               "NINETY_NINE_AND_NINETY_NINE_PAISAS";
        // A ten-digit amount gives this text back instead of throwing.
        QTest::newRow("1000000000") << "1000000000"
                                    << "Digit_excced_Maximum_limit";
        // Beyond the table: the rules applied to texts a screen may pass.
        QTest::newRow("surrounding blanks") << "  12.50 "
                                            << "TWELVE_AND_FIFTY__PAISAS";
        // Only two decimal digits are kept: .999 is cut to 99 paisas, where rounding would have
        // carried into a fourth rupee.
        QTest::newRow("decimals cut, not rounded") << "3.999"
                                                   << "THREE_AND_NINETY_NINE_PAISAS";
        QTest::newRow("no integer part") << ".05"
                                         << "NO_RUPEES_AND_FIVE_PAISAS";
        QTest::newRow("point at the end") << "7."
                                          << "SEVEN";
        // The limit looks at the third decimal digit too, even though that digit would be cut:
        // .991 lies above 999999999.99.
        QTest::newRow("just above the limit") << "999999999.991"
                                              << "Digit_excced_Maximum_limit";
        QTest::newRow("leading zeros") << "0001"
                                       << "ONE_RUPEE";
    }

    void words()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // Each blank becomes "_" so that the comparison and its failure message show every blank.
        QCOMPARE(AmountInWords::of(value).replace(QLatin1Char(' '), QLatin1Char('_')), expected);
    }

    void textsThatAreNotAmountsAreRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("letters") << "12a";
        // Signs are refused both ways, so a negative amount can never reach the words.
        QTest::newRow("negative") << "-5";
        QTest::newRow("plus sign") << "+5";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("thousands separator") << "1,000";
        QTest::newRow("exponent") << "1e5";
        QTest::newRow("point alone") << ".";
        QTest::newRow("inner blank") << "1 000";
    }

    void textsThatAreNotAmountsAreRefused()
    {
        QFETCH(QString, value);
        try {
            AmountInWords::of(value);
            // Reached only if of() returned instead of throwing.
            QFAIL("no error");
        } catch (const QuorvaneError &error) {
            QCOMPARE(error.number(), ErrorNumber::TypeMismatch);
            // The quoted text must appear in the description, so a screen can show exactly what
            // was refused, even an empty or all-blank text.
            QVERIFY2(error.description().contains(QLatin1Char('"') + value + QLatin1Char('"')),
                     qPrintable(error.description()));
        }
    }
};

QTEST_GUILESS_MAIN(TestAmountInWords)
#include "tst_amountinwords.moc"
