/*
 * Tests how PrinterCalibration turns the two landed crosses into an offset and scale, the inverse
 * transform that profile yields, the parsing of typed lengths and points, and CalibrationStore's
 * per-printer file. The crosses are meant at 1, 1 and 7, 10 inches, as the true-printer row shows
 * by giving no offset and unit scale. The printer is modelled as landed = scale × painted +
 * offset. The sheet test reads a generated PDF back through pdfWords to tie the printed crosses to
 * those positions.
 */
#include "core/common/QuorvaneError.h"
#include "core/printing/CalibrationSheet.h"
#include "core/printing/CalibrationStore.h"
#include "core/printing/PrinterCalibration.h"

#include "../report/PdfWords.h"

#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>
#include <QTest>

// A printer's profile from the two crosses of the calibration sheet, and the
// correction that makes what is painted land where the format says.
class TestPrinterCalibration : public QObject
{
    Q_OBJECT

private slots:
    void fromCrosses_data()
    {
        QTest::addColumn<QPointF>("landed1");
        QTest::addColumn<QPointF>("landed2");
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<double>("offsetY");
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");

        // Landing exactly on the crosses gives no offset and a scale of 1.
        QTest::newRow("true printer") << QPointF(1, 1) << QPointF(7, 10) << 0.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("offset only") << QPointF(1.1, 0.95) << QPointF(7.1, 9.95) << 0.1 << -0.05 << 1.0 << 1.0;
        // Scale is the landed spread over the meant spread: (7.14 − 1.02) / 6 = 1.02 across and
        // (9.9 − 0.99) / 9 = 0.99 down. The offsets then vanish, since 1.02 − 1.02 = 0 and 0.99 −
        // 0.99 = 0.
        QTest::newRow("scale only") << QPointF(1.02, 0.99) << QPointF(7.14, 9.9) << 0.0 << 0.0 << 1.02 << 0.99;
        QTest::newRow("offset and scale")
            << QPointF(1.2, 0.9) << QPointF(7.32, 10.08) << 0.18 << -0.12 << 1.02 << 1.02;
    }

    void fromCrosses()
    {
        QFETCH(QPointF, landed1);
        QFETCH(QPointF, landed2);
        QFETCH(double, offsetX);
        QFETCH(double, offsetY);
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);

        const PrinterProfile profile = PrinterCalibration::fromCrosses(QStringLiteral("Q"), landed1, landed2);
        QVERIFY(qAbs(profile.offsetX - offsetX) < 1e-9);
        QVERIFY(qAbs(profile.offsetY - offsetY) < 1e-9);
        QVERIFY(qAbs(profile.scaleX - scaleX) < 1e-9);
        QVERIFY(qAbs(profile.scaleY - scaleY) < 1e-9);

        // What the correction paints at a cross's place, the printer moves
        // back onto the cross.
        const double dpi = 1200;
        // correction works in device pixels, so meant inches are multiplied by dpi before mapping
        // and divided after, while the printer model is applied in inches.
        const QTransform correction = profile.correction(dpi);
        // The point 4.25, 5.5 lies between the crosses, so the check covers the page and not only
        // the two points the profile was built from.
        for (const QPointF &meant : {PrinterCalibration::FirstCross, PrinterCalibration::SecondCross,
                                     QPointF(4.25, 5.5)}) {
            const QPointF painted = correction.map(meant * dpi) / dpi;
            const QPointF landed(profile.scaleX * painted.x() + profile.offsetX,
                                 profile.scaleY * painted.y() + profile.offsetY);
            QVERIFY2(qAbs(landed.x() - meant.x()) < 1e-9 && qAbs(landed.y() - meant.y()) < 1e-9,
                     qPrintable(QStringLiteral("%1,%2").arg(landed.x()).arg(landed.y())));
        }
    }

    void refusesWhatNoPrinterDoes_data()
    {
        QTest::addColumn<QPointF>("landed1");
        QTest::addColumn<QPointF>("landed2");
        QTest::addColumn<QString>("said");

        // Equal coordinates leave no spread to divide by, and the message names the direction that
        // has none.
        QTest::newRow("one place") << QPointF(1, 1) << QPointF(1, 1) << "same left-to-right";
        QTest::newRow("one line across") << QPointF(1, 1) << QPointF(7, 1) << "same top-to-bottom";
        // The refused scale is reported to four places: (7.7 − 1) / 6 ≈ 1.1167, (9 − 1) / 9 ≈
        // 0.8889, (1 − 7) / 6 = −1 and (177.8 − 25.4) / 6 = 25.4. By contrast, 1.02 and 0.99 above
        // are accepted.
        QTest::newRow("stretched") << QPointF(1, 1) << QPointF(7.7, 10) << "scale of 1.1167";
        QTest::newRow("shrunk") << QPointF(1, 1) << QPointF(7, 9.0) << "scale of 0.8889";
        QTest::newRow("crosses swapped") << QPointF(7, 10) << QPointF(1, 1) << "scale of -1.0000";
        QTest::newRow("millimetres typed as inches")
            << QPointF(25.4, 25.4) << QPointF(177.8, 254) << "scale of 25.4000";
    }

    void refusesWhatNoPrinterDoes()
    {
        QFETCH(QPointF, landed1);
        QFETCH(QPointF, landed2);
        QFETCH(QString, said);
        // A return without throwing reaches QFAIL; any other exception type escapes and fails the
        // test.
        try {
            PrinterCalibration::fromCrosses(QStringLiteral("Q"), landed1, landed2);
            QFAIL("a profile was made");
        } catch (const QuorvaneError &error) {
            QVERIFY2(error.description().contains(said), qPrintable(error.description()));
        }
    }

    void typedLengths_data()
    {
        QTest::addColumn<QString>("text");
        // A negative expectation means parseInches must return no value.
        QTest::addColumn<double>("inches"); // negative: refused

        QTest::newRow("inches") << "1.25" << 1.25;
        QTest::newRow("inches named") << "1.25in" << 1.25;
        // mm converts at 25.4 per inch, in any letter case and with spaces around it, so " 254 MM
        // " is 10 in.
        QTest::newRow("millimetres") << "25.4mm" << 1.0;
        QTest::newRow("millimetres spaced") << " 254 MM " << 10.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        // A comma is refused inside a length, while parsePoint uses a comma to separate its two
        // lengths.
        QTest::newRow("decimal comma") << "1,25" << -1.0;
        QTest::newRow("centimetres") << "2.54cm" << -1.0;
        QTest::newRow("words") << "one" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
    }

    void typedLengths()
    {
        QFETCH(QString, text);
        QFETCH(double, inches);
        const std::optional<double> parsed = PrinterCalibration::parseInches(text);
        if (inches < 0) {
            QVERIFY(!parsed);
        } else {
            QVERIFY(parsed);
            QVERIFY(qAbs(*parsed - inches) < 1e-12);
        }
    }

    void pointsAreTwoLengths()
    {
        // Each half takes its own unit, so 25.4mm is 1 in and the bare 2 is 2 in. One part, three
        // parts, or an unparsable part gives no point.
        QCOMPARE(PrinterCalibration::parsePoint(QStringLiteral("25.4mm,2")), QPointF(1, 2));
        QVERIFY(!PrinterCalibration::parsePoint(QStringLiteral("1")));
        QVERIFY(!PrinterCalibration::parsePoint(QStringLiteral("1,2,3")));
        QVERIFY(!PrinterCalibration::parsePoint(QStringLiteral("1,x")));
    }

    void profilesAreKeptPerPrinter()
    {
        QTemporaryDir office;
        // load gives no value, rather than throwing, for a printer that was never saved.
        QVERIFY(!CalibrationStore::load(office.path(), QStringLiteral("Front")));

        // Front's x scale is (7.16 − 1.1) / 6 = 1.01, so its x offset is 1.1 − 1.01 = 0.09.
        PrinterProfile front = PrinterCalibration::fromCrosses(QStringLiteral("Front"), QPointF(1.1, 0.95),
                                                               QPointF(7.16, 9.95));
        front.reports = true;
        CalibrationStore::save(office.path(), front);
        const PrinterProfile back =
            PrinterCalibration::fromCrosses(QStringLiteral("Back Room"), QPointF(1, 1.2), QPointF(7, 10.2));
        // Saving a second printer must leave the first printer's profile readable.
        CalibrationStore::save(office.path(), back);

        const std::optional<PrinterProfile> readFront = CalibrationStore::load(office.path(), QStringLiteral("Front"));
        QVERIFY(readFront);
        QCOMPARE(readFront->offsetX, front.offsetX);
        QCOMPARE(readFront->offsetY, front.offsetY);
        QCOMPARE(readFront->scaleX, front.scaleX);
        QCOMPARE(readFront->scaleY, front.scaleY);
        QVERIFY(readFront->reports);
        const std::optional<PrinterProfile> readBack =
            CalibrationStore::load(office.path(), QStringLiteral("Back Room"));
        QVERIFY(readBack);
        // Back Room's y scale is (10.2 − 1.2) / 9 = 1, so its y offset is 1.2 − 1 = 0.2.
        QCOMPARE(readBack->offsetY, 0.2);
        // reports, never set for Back Room, reads back false, while Front's true survives the
        // round trip.
        QVERIFY(!readBack->reports);
        QVERIFY(!CalibrationStore::load(office.path(), QStringLiteral("Other")));
    }

    // The sheet's crosses are where the profile's arithmetic assumes: each
    // label starts 0.12 in right of cross 1's centre and 2.1 in left of
    // cross 2's.
    void theSheetsCrossesAreWhereTheyAreMeant()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        // The sheet is drawn on A4, given in inches, and must carry the printer's name.
        CalibrationSheet::writePdf(pdf, QPageSize(QPageSize::A4).size(QPageSize::Inch), QStringLiteral("Front"));
        QList<double> crossLabels;
        bool named = false;
        for (const PdfWord &word : pdfWords(pdf)) {
            if (word.text == QLatin1String("Cross"))
                crossLabels << word.box.left();
            named = named || word.text == QLatin1String("Front");
        }
        QVERIFY(named);
        QCOMPARE(crossLabels.size(), 2);
        // The label left edges in points are (1 + 0.12) × 72 = 80.64 and (7 − 2.1) × 72 = 352.8,
        // each checked within 0.1 pt.
        QVERIFY2(qAbs(crossLabels[0] - (1.0 + 0.12) * 72) < 0.1, qPrintable(QString::number(crossLabels[0])));
        QVERIFY2(qAbs(crossLabels[1] - (7.0 - 2.1) * 72) < 0.1, qPrintable(QString::number(crossLabels[1])));
    }

    void aDamagedProfileIsNamed()
    {
        QTemporaryDir office;
        QFile file(office.filePath(CalibrationStore::FileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One section per printer with a key per value and CRLF line ends; here OffsetX is not a
        // number.
        file.write("[Printer Front]\r\nOffsetX=a lot\r\nOffsetY=0\r\nScaleX=1\r\nScaleY=1\r\n");
        file.close();
        try {
            // A damaged profile throws instead of reading as absent, and the message names both
            // the key and the quoted printer.
            CalibrationStore::load(office.path(), QStringLiteral("Front"));
            QFAIL("a damaged profile was read");
        } catch (const QuorvaneError &error) {
            QVERIFY2(error.description().contains(QStringLiteral("OffsetX")), qPrintable(error.description()));
            QVERIFY(error.description().contains(QStringLiteral("\"Front\"")));
        }
    }
};

QTEST_MAIN(TestPrinterCalibration)
#include "tst_printercalibration.moc"
