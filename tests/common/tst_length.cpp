/*
 * Qt Test suite for Length, run without a GUI. units() takes rows from units_data(), builds a
 * Length through the constructor that the row's unit string picks, and checks all four getters
 * against the expected values. storedInches() checks the two-decimal rounding of inchesAsStored().
 * arithmetic() checks the operators: sums, differences, scaling, the ratio of two lengths and
 * comparisons.
 */
#include "core/common/Length.h"

#include <QTest>

// A length is one value whatever unit it is read in: each named constructor
// and getter converts at 1440 twips, 72 points and 25.4 millimetres to the
// inch, and the stored inches round as the format store always has.
class TestLength : public QObject
{
    Q_OBJECT

private slots:
    // The unit column picks the constructor and value is passed to it. The other four columns are
    // the readings expected from each getter.
    void units_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("twips");
        QTest::addColumn<double>("inches");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("millimetres");
        QTest::newRow("an inch") << "in" << 1.0 << 1440.0 << 1.0 << 72.0 << 25.4;
        // One twip is 1/1440 inch, so in points it is 72/1440 = 0.05.
        QTest::newRow("a twip") << "tw" << 1.0 << 1.0 << 1.0 / 1440 << 0.05 << 25.4 / 1440;
        QTest::newRow("ten points") << "pt" << 10.0 << 200.0 << 10.0 / 72 << 10.0 << 254.0 / 72;
        QTest::newRow("an inch in millimetres") << "mm" << 25.4 << 1440.0 << 1.0 << 72.0 << 25.4;
        // 210 mm is 210/25.4 ≈ 8.27 in, or about 11905.5 twips. The expected values are computed
        // rather than written out, so they are not round numbers.
        QTest::newRow("A4's width") << "mm" << 210.0 << 210 / 25.4 * 1440 << 210 / 25.4 << 210 / 25.4 * 72 << 210.0;
        // 0.35 in × 1440 = 504 twips, × 72 = 25.2 pt and × 25.4 = 8.89 mm.
        QTest::newRow("a form's top margin") << "in" << 0.35 << 504.0 << 0.35 << 25.2 << 8.89;
        // A negative length keeps its sign in every unit: −0.5 in is −720 twips.
        QTest::newRow("left of the margin") << "in" << -0.5 << -720.0 << -0.5 << -36.0 << -12.7;
        QTest::newRow("nothing") << "tw" << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }

    void units()
    {
        QFETCH(QString, unit);
        QFETCH(double, value);
        QFETCH(double, twips);
        QFETCH(double, inches);
        QFETCH(double, points);
        QFETCH(double, millimetres);
        // Any unit string other than in, pt or mm falls through to Length::twips, which the "tw"
        // rows rely on.
        const Length length = unit == "in"   ? Length::inches(value)
                              : unit == "pt" ? Length::points(value)
                              : unit == "mm" ? Length::millimetres(value)
                                             : Length::twips(value);
        QCOMPARE(length.inTwips(), twips);
        QCOMPARE(length.inInches(), inches);
        QCOMPARE(length.inPoints(), points);
        QCOMPARE(length.inMillimetres(), millimetres);
    }

    // Two decimals, an exact half to the even hundredth; the values are
    // halves a double holds exactly, so the rule and not the binary
    // fraction decides.
    void storedInches_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<double>("stored");
        QTest::newRow("whole") << 1440.0 << 1.0;
        QTest::newRow("rounded up") << 123.0 << 0.09;    // 0.0854…
        QTest::newRow("rounded down") << 1000.0 << 0.69; // 0.6944…
        // 180/1440 is exactly 0.125. The hundredths digit 2 is even, so the value stays at 0.12
        // instead of rising to 0.13.
        QTest::newRow("half to even, down") << 180.0 << 0.12; // 0.125
        QTest::newRow("half to even, up") << 540.0 << 0.38;   // 0.375
        QTest::newRow("half above a whole") << 3060.0 << 2.12; // 2.125
        // The negative half rounds to −0.12, the same size as the positive case, not towards +∞
        // (which would give −0.12 by chance) or away from zero (−0.13).
        QTest::newRow("negative half") << -180.0 << -0.12;
        // 7 twips is about 0.0049 in, so a small nudge is stored as zero inches.
        QTest::newRow("a designer's drag") << 7.0 << 0.0;
    }

    void storedInches()
    {
        QFETCH(double, twips);
        QFETCH(double, stored);
        QCOMPARE(Length::twips(twips).inchesAsStored(), stored);
    }

    void arithmetic()
    {
        // 1440 twips plus 36 pt (720 twips) gives 2160 twips.
        QCOMPARE(Length::inches(1) + Length::points(36), Length::twips(2160));
        // Subtracting equal lengths gives a value equal to a default-constructed Length, so the
        // default is zero.
        QCOMPARE(Length::inches(1) - Length::millimetres(25.4), Length());
        QCOMPARE((Length::inches(2) * 1.5).inInches(), 3.0);
        // Dividing a length by a length gives a plain number: 8.5 / 0.5 = 17.
        QCOMPARE(Length::inches(8.5) / Length::inches(0.5), 17.0);
        QVERIFY(Length::points(72) == Length::inches(1));
        QVERIFY(Length::twips(-1) < Length());
        // 1 mm is about 56.7 twips and 2 pt is 40 twips, so the millimetre is larger.
        QVERIFY(Length::millimetres(1) > Length::points(2));
        Length run = Length::inches(1);
        run += Length::twips(720);
        run -= Length::inches(0.25);
        // 1440 + 720 − 360 (a quarter inch) = 1800 twips.
        QCOMPARE(run.inTwips(), 1800.0);
    }
};

QTEST_GUILESS_MAIN(TestLength)
#include "tst_length.moc"
