/*
 * Checks StoredTextCodec, which turns text into decimal numbers joined by bars, one number per
 * Windows-1252 code, and reads them back. It also checks FieldValues' plain number text and its
 * rounding of twips to stored inches. StoredFieldRow, which writes a FieldRow into a fixed array
 * of stored columns and reads it back, is covered as well. allCodes() supplies all 256 code-page
 * characters, and columns() pads a list of values out to the column array. Failures throw
 * QuorvaneError, and the tests check that its description names the part or field at fault.
 */
#include "core/common/QuorvaneError.h"
#include "core/common/Windows1252.h"
#include "core/formats/FieldValues.h"
#include "core/formats/StoredFieldRow.h"
#include "core/formats/StoredTextCodec.h"

#include "support/LengthText.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using StoredTextCodec::decode;
using StoredTextCodec::encode;

namespace {

bool onlyDigitsAndBars(const QString &s)
{
    // The pattern is anchored, so the whole string must be digits and bars; an empty string
    // matches too.
    static const QRegularExpression re(QStringLiteral("^[0-9|]*$"));
    return re.match(s).hasMatch();
}

QString number(double value)
{
    // One decimal place is enough to write the exact halfway numbers built in
    // fractionsRoundHalfToEven_data.
    return QString::number(value, 'f', 1);
}

QString allCodes()
{
    // Every Windows-1252 character in code order, 0 to 255, one of each.
    QString text;
    for (int c = 0; c < 256; ++c)
        text.append(Windows1252::character(static_cast<unsigned char>(c)));
    return text;
}

QVariant enc(const QString &text)
{
    return encode(text);
}

// Fills the fixed-size Columns array from a list; QList::value() gives a null QVariant past the
// end, so a short list leaves the remaining columns null.
StoredFieldRow::Columns columns(QList<QVariant> values)
{
    StoredFieldRow::Columns c;
    for (int i = 0; i < StoredFieldRow::ColumnCount; ++i)
        c[static_cast<std::size_t>(i)] = values.value(i);
    return c;
}

} // namespace

class TestStoredTextCodec : public QObject
{
    Q_OBJECT

private slots:
    void shapeOfEncodings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("numbers");
        // Empty text encodes to an empty string, which counts as no numbers.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("True") << "True" << 4;
        // An encoding has one number per character: "O'BRIEN" gives 7, and the euro sign, a single
        // Windows-1252 code, counts as one.
        QTest::newRow("apostrophe") << "O'BRIEN" << 7;
        QTest::newRow("euro sign") << QStringLiteral("\u20AC5") << 2;
    }

    void shapeOfEncodings()
    {
        QFETCH(QString, text);
        QFETCH(int, numbers);
        const QString stored = encode(text);
        QVERIFY2(onlyDigitsAndBars(stored), qPrintable(stored));
        // The number of parts is the bar count plus one, except that an empty encoding has none;
        // splitting "" would give one empty part.
        QCOMPARE(stored.isEmpty() ? 0 : int(stored.count(u'|')) + 1, numbers);
        // Bars only separate numbers and never lead or trail.
        QVERIFY(!stored.startsWith(u'|') && !stored.endsWith(u'|'));
        QCOMPARE(decode(stored), text);
    }

    void everyCodeRoundTripsWithin16Bits()
    {
        const QString text = allCodes();
        const QString stored = encode(text);
        QVERIFY(onlyDigitsAndBars(stored));
        const QStringList parts = stored.split(u'|');
        // There is one part per code, and all 256 parts being distinct means no two characters
        // share a number.
        QCOMPARE(parts.size(), 256);
        QSet<QString> distinct;
        for (const QString &p : parts) {
            // No part but "0" has a leading zero, and each part fits a signed 16-bit value, at
            // most 32767.
            QVERIFY(p == QLatin1String("0") || !p.startsWith(u'0'));
            QVERIFY(p.toInt() <= 32767);
            distinct.insert(p);
        }
        QCOMPARE(distinct.size(), 256);
        QCOMPARE(decode(stored), text);
    }

    void unencodableCharacterFails()
    {
        // The rupee sign has no Windows-1252 code: refuse rather than store a "?".
        try {
            encode(QStringLiteral("Rs \u20B9 5"));
            QFAIL("encoded a character the code page cannot hold");
        } catch (const QuorvaneError &e) {
            // The description names the refused character by its U+ code point.
            QVERIFY2(e.description().contains(QStringLiteral("U+20B9")), qPrintable(e.description()));
        }
    }

    void fractionsRoundHalfToEven_data()
    {
        using namespace StoredTextCodec;
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("code");
        // Exactly halfway between the numbers of two codes.
        QTest::newRow("half of 0 and 1") << number(Addend + Multiplier * 0.5) << 0;
        // Each part is Addend + Multiplier × code, and a value halfway between two codes rounds to
        // the even one: 0.5 gives code 0, while 1.5 and 2.5 both give code 2.
        QTest::newRow("half of 1 and 2") << number(Addend + Multiplier * 1.5) << 2;
        QTest::newRow("half of 2 and 3") << number(Addend + Multiplier * 2.5) << 2;
        // A whole number written with ".0" is accepted, and a value one more than the exact number
        // still rounds back to code 65.
        QTest::newRow("whole with point") << QString::number(Addend + Multiplier * 65) + ".0" << 65;
        QTest::newRow("off by one") << QString::number(Addend + Multiplier * 65 + 1) << 65;
    }

    void fractionsRoundHalfToEven()
    {
        QFETCH(QString, part);
        QFETCH(int, code);
        QCOMPARE(decode(part), QString(Windows1252::character(static_cast<unsigned char>(code))));
    }

    void badEncodingsFailNamingThePart_data()
    {
        using namespace StoredTextCodec;
        // The encoding of one character, used as a valid part beside the bad ones.
        const QString a = encode(u"A");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("named");
        // An empty part is named by its position counted from 1, as "part N is empty"; a part
        // holding other text is named with that text quoted, as in part 2 ("abc").
        QTest::newRow("trailing bar") << a + "|"
                                      << "part 2 is empty";
        QTest::newRow("leading bar") << "|" + a << "part 1 is empty";
        QTest::newRow("double bar") << a + "||" + a << "part 2 is empty";
        QTest::newRow("bar alone") << "|"
                                   << "part 1 is empty";
        QTest::newRow("letters") << a + "|abc"
                                 << "part 2 (\"abc\")";
        QTest::newRow("digits then letters") << a + "x"
                                             << "part 1 (\"" + a + "x\")";
        // A sign, a blank inside, an exponent or a second point each make a part unreadable.
        QTest::newRow("sign") << "-" + a << "part 1 (\"-" + a + "\")";
        QTest::newRow("blank inside") << a + " "
                                      << "part 1";
        QTest::newRow("exponent") << "1e3"
                                  << "part 1";
        // "0" reads as below code 0 and Addend + Multiplier × 256 as past code 255; both are
        // refused, and so is a number far too long.
        QTest::newRow("below code 0") << "0"
                                      << "part 1 (\"0\")";
        QTest::newRow("above code 255") << QString::number(Addend + Multiplier * 256) << "part 1";
        QTest::newRow("huge") << "99999999999999999999999"
                              << "part 1";
        QTest::newRow("two points") << a + ".1.1"
                                    << "part 1";
    }

    void badEncodingsFailNamingThePart()
    {
        QFETCH(QString, stored);
        QFETCH(QString, named);
        try {
            const QString text = decode(stored);
            QFAIL(qPrintable(QStringLiteral("decoded to \"%1\"").arg(text)));
        } catch (const QuorvaneError &e) {
            QVERIFY2(e.description().contains(named), qPrintable(e.description()));
        }
    }

    void garbageNeverCrashes()
    {
        // The fixed seed makes every run try the same 20000 strings, each 0 to 23 characters long.
        QRandomGenerator random(20240611);
        // Bars and points appear twice in the alphabet, so each is drawn twice as often as the
        // other characters.
        const QString alphabet = QStringLiteral("0123456789||.. -ae\u00E9\u20AC\0");
        int decoded = 0;
        for (int i = 0; i < 20000; ++i) {
            QString s;
            const int length = random.bounded(24);
            for (int j = 0; j < length; ++j)
                s.append(alphabet.at(random.bounded(alphabet.size())));
            try {
                // Only QuorvaneError is caught, so a string that fails in any other way fails the
                // test.
                const QString text = decode(s);
                // What decodes must be a valid encoding: it re-encodes to
                // something that decodes to the same text.
                QCOMPARE(decode(encode(text)), text);
                ++decoded;
            } catch (const QuorvaneError &) {
            }
        }
        // At least one random string must decode, or the round-trip check above never ran.
        QVERIFY(decoded > 0);
    }

    void plainNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // FieldValues::number() writes a short plain decimal with no exponent and no trailing
        // zeros, and negative zero comes out as "0".
        QTest::newRow("1.5") << 1.5 << "1.5";
        QTest::newRow("2") << 2.0 << "2";
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative") << -0.25 << "-0.25";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("large") << 123456789.0 << "123456789";
    }

    void plainNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FieldValues::number(value), text);
        // The text must read back as the value; QCOMPARE on doubles is fuzzy, so 0.3 read back
        // matches 0.1 + 0.2, and negative zero is expected back as plain zero.
        QCOMPARE(*FieldValues::toNumber(text), value == 0.0 ? 0.0 : value);
    }

    void twipsToStoredInches_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<double>("inches");
        // Twips are 1440 to the inch, and the inches are kept to two decimals, half to even: 1800
        // gives 1.25, and so does 1801, which is about 1.2507.
        QTest::newRow("1800") << 1800.0 << 1.25;
        QTest::newRow("1801") << 1801.0 << 1.25;
        QTest::newRow("half to even, down") << 180.0 << 0.12; // 0.125
        QTest::newRow("half to even, up") << 2340.0 << 1.62;  // 1.625
        QTest::newRow("zero") << 0.0 << 0.0;
    }

    void twipsToStoredInches()
    {
        QFETCH(double, twips);
        QFETCH(double, inches);
        QCOMPARE(FieldValues::storedInches(twips), inches);
    }

    void fieldRowRoundTrip()
    {
        // Every field of the FieldRow is set, so the equality check below compares all of them.
        FieldRow row;
        row.code = QStringLiteral("PinCode12");
        row.left = Length::inches(1.25);
        row.top = Length::inches(15.5);
        row.width = Length::inches(2.75);
        row.height = Length::inches(0.19);
        row.spacing = 2.5;
        row.visible = false;
        row.canGrow = true;
        row.bold = false;
        row.italic = true;
        row.fontSize = 8.25;
        row.strikethrough = true;
        row.underline = true;
        row.colour = FieldRow::colourOf(255, 192, 10);
        row.fontName = QStringLiteral("Courier New");

        // 12 is the owner written into the row's columns.
        const StoredFieldRow::Columns c = StoredFieldRow::toColumns(row, 12);
        QCOMPARE(decode(c[0].toString()), QStringLiteral("2.75"));
        QCOMPARE(decode(c[4].toString()), QStringLiteral("False"));
        QCOMPARE(decode(c[6].toString()), QStringLiteral("12"));
        QCOMPARE(c[6].toString(), StoredFieldRow::encodedOwner(12));
        // colourOf(255, 192, 10) puts its first value in the low byte, giving 0x0AC0FF, which is
        // stored as that number in decimal text.
        QCOMPARE(decode(c[13].toString()), QString::number(0x0AC0FF));
        // Reading the columns back must give a row equal to the one written, along with owner 12.
        QCOMPARE(StoredFieldRow::fromColumns(c), row);
        QCOMPARE(StoredFieldRow::ownerOf(c), 12);

        // With no height, column 14 is stored as null, and reading it back again gives a row with
        // no height.
        row.height.reset();
        const StoredFieldRow::Columns noHeight = StoredFieldRow::toColumns(row, 12);
        QVERIFY(noHeight[14].isNull());
        QCOMPARE(StoredFieldRow::fromColumns(noHeight), row);
    }

    // A row's places are held in twips but stored in inches, and an inch
    // value taken to twips and back is not always the same binary number:
    // a row read and written again must still give every stored text back
    // to the last digit, and the plain layout the very numbers stored.
    void storedPlacesComeBackAsTheyWereWritten_data()
    {
        QTest::addColumn<QStringList>("texts");
        QStringList hundredths;
        for (int i = -100; i <= 1700; ++i)
            hundredths << FieldValues::number(i / 100.0);
        QTest::newRow("every hundredth of the sheet") << hundredths;
        QTest::newRow("eighths and thousandths")
            << QStringList{"0.125", "2.375", "16.875", "0.001", "10.999"};
        QTest::newRow("twelve decimals")
            << QStringList{"0.123456789012", "16.999999999999", "3.141592653589"};
        QTest::newRow("a designer's twips to inches") << QStringList{"0.197916666667", "0.069444444444"};
    }

    void storedPlacesComeBackAsTheyWereWritten()
    {
        QFETCH(QStringList, texts);
        constexpr int kPlaces[] = {0, 3, 5, 14}; // width, top, left, height
        for (const QString &text : texts) {
            // Column 2 holds the row's code, and every other column stays null unless it is
            // written below.
            QList<QVariant> values(StoredFieldRow::ColumnCount);
            values[2] = enc("City1");
            for (int c : kPlaces)
                values[c] = enc(text);
            const StoredFieldRow::Columns stored = columns(values);
            // The row is read into a FieldRow and written again with owner 5, so its places pass
            // through twips and back.
            const StoredFieldRow::Columns again =
                StoredFieldRow::toColumns(StoredFieldRow::fromColumns(stored), 5);
            for (int c : kPlaces)
                QCOMPARE(decode(again[c].toString()), text);

            // toPlain() must give the very double the text reads as, for left, top and width
            // alike.
            const double number = *FieldValues::toNumber(text);
            const StoredFieldRow::PlainRow plain = StoredFieldRow::toPlain(stored);
            QVERIFY2(plain.left == number && plain.top == number && plain.width == number, qPrintable(text));
        }
    }

    void missingFontValuesReadAsDefaults_data()
    {
        QTest::addColumn<QVariant>("missing");
        QTest::newRow("null") << QVariant();
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("blank") << enc(QStringLiteral(" "));
    }

    void missingFontValuesReadAsDefaults()
    {
        QFETCH(QVariant, missing);
        // Width, top and left sit in columns 0, 3 and 5, and visible and can-grow in 4 and 7;
        // flags read in any case, so "true" and "FALSE" are both taken.
        const StoredFieldRow::Columns c =
            columns({enc("1"), enc("0"), enc("City1"), enc("2"), enc("true"), enc("3"), enc("5"),
                     enc("FALSE"), missing, missing, missing, missing, missing, missing, missing, missing});
        // Columns 8 to 15 all hold the missing value, and each reads as its default: bold on,
        // italic off, size 10, no strike or underline, colour 0, no height and no font name.
        const FieldRow row = StoredFieldRow::fromColumns(c);
        QCOMPARE(row.code, QStringLiteral("City1"));
        QCOMPARE(row.width, Length::inches(1.0));
        QCOMPARE(row.top, Length::inches(2.0));
        QCOMPARE(row.left, Length::inches(3.0));
        QVERIFY(row.visible);
        QVERIFY(!row.canGrow);
        QVERIFY(row.bold);
        QVERIFY(!row.italic);
        QCOMPARE(row.fontSize, 10.0);
        QVERIFY(!row.strikethrough && !row.underline);
        QCOMPARE(row.colour, 0u);
        QVERIFY(!row.height);
        QVERIFY(row.fontName.isEmpty());
    }

    void storedValuesThatDoNotRead_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("named");
        // The description names the field, the row's code and "fld" with the column number counted
        // from 1, so column 0 is fld1 and column 13 is fld14; "12|" is stored raw with a trailing
        // bar.
        QTest::newRow("width not encoded") << 0 << QVariant(QStringLiteral("12|")) << "width of City1 (fld1)";
        QTest::newRow("top not a number")
            << 3 << enc("abc") << "top of City1 (fld4): \"abc\" is not a number";
        // "Yes" is not a flag and "1.5" is not a whole colour, so both are refused.
        QTest::newRow("visible not a flag") << 4 << enc("Yes") << "visible of City1 (fld5)";
        QTest::newRow("colour a fraction") << 13 << enc("1.5") << "colour of City1 (fld14)";
    }

    void storedValuesThatDoNotRead()
    {
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(QString, named);
        QList<QVariant> values(StoredFieldRow::ColumnCount);
        values[2] = enc("City1");
        values[column] = value;
        try {
            StoredFieldRow::fromColumns(columns(values));
            QFAIL("a bad stored value was read");
        } catch (const QuorvaneError &e) {
            QVERIFY2(e.description().contains(named), qPrintable(e.description()));
        }
    }

    void signedColoursOfTheOlderProgramRead()
    {
        QList<QVariant> values(StoredFieldRow::ColumnCount);
        values[2] = enc("City1");
        // The signed value is read as its 32-bit pattern: −2147483630 + 2^32 = 2147483666, which
        // is 0x80000012.
        values[13] = enc("-2147483630");
        QCOMPARE(StoredFieldRow::fromColumns(columns(values)).colour, 0x80000012u);
    }
};

QTEST_GUILESS_MAIN(TestStoredTextCodec)
#include "tst_storedtextcodec.moc"
