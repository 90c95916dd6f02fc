/*
 * Drives the calibration screen as a clerk would: for each data row it picks a printer, switches
 * to inches if asked, types the four cross positions and presses Save. It then checks the profile
 * text shown in lblProfile and what CalibrationStore loads back for that printer. A row whose
 * offsetX is NaN is one the screen must refuse, and then nothing may be stored.
 */
#include "core/printing/CalibrationStore.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/printing/CalibrationScreen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The clerk types where the sheet's crosses landed; the screen shows the
// profile they give and keeps it for the printer chosen.
class TestCalibrationScreen : public QObject
{
    Q_OBJECT

private slots:
    void typedCrosses_data()
    {
        // When true, optInches is clicked before typing, so figures without their own unit are
        // read as inches.
        QTest::addColumn<bool>("inches");
        QTest::addColumn<QStringList>("typed"); // across 1, down 1, across 2, down 2
        // NaN marks the rows the screen must refuse; qIsNaN picks that branch further down.
        QTest::addColumn<double>("offsetX");    // inches; NaN: refused
        QTest::addColumn<double>("scaleY");
        QTest::addColumn<QString>("shown");

        // 27.94 mm and 180.34 mm are 1.1 in and 7.1 in, and 25.4 to 254 mm is 1 to 10 in. These
        // are the same crosses as the inches row minus its 0.18 in stretch, so the offset is 0.1
        // in (2.54 mm) and the scale is 1.0.
        QTest::newRow("millimetres") << false << QStringList{"27.94", "25.4", "180.34", "254"} << 0.1 << 1.0
                                     << "Prints 2.54 mm to the right and 0.00 mm down";
        // Down 2 at 10.18 in rather than 10 makes the downward spacing 9.18 in against 9 in: 9.18
        // / 9 = 1.02, shown as 102.00 %. Across stays at 6 / 6 = 100 %.
        QTest::newRow("inches") << true << QStringList{"1.1", "1", "7.1", "10.18"} << 0.1 << 1.02
                                << "at 100.00 % across and 102.00 % down";
        // Only the first box carries "in"; the rest are read as millimetres, so the result matches
        // the first row.
        QTest::newRow("a figure says its own unit")
            << false << QStringList{"1.1in", "25.4", "180.34", "254"} << 0.1 << 1.0 << "2.54 mm to the right";
        QTest::newRow("one figure missing")
            << false << QStringList{"27.94", "", "180.34", "254"} << qQNaN() << 1.0 << "Type where both crosses";
        QTest::newRow("decimal comma")
            << false << QStringList{"27,94", "25.4", "180.34", "254"} << qQNaN() << 1.0 << "decimal point";
        // Inch figures read as millimetres give spacings of 6 mm and 9 mm, so the scale lands
        // outside the allowed band and nothing is saved.
        QTest::newRow("inches typed as millimetres")
            << false << QStringList{"1.1", "1", "7.1", "10"} << qQNaN() << 1.0 << "outside 0.9 to 1.1";
    }

    void typedCrosses()
    {
        QFETCH(bool, inches);
        QFETCH(QStringList, typed);
        QFETCH(double, offsetX);
        QFETCH(double, scaleY);
        QFETCH(QString, shown);

        RecordingMessages messages;
        TestOffice office;
        CalibrationScreen screen(office.session());
        auto *printer = screen.findChild<QComboBox *>("cmbPrinter");
        // The profile is filed under the combo box's text, so the same name is used with
        // CalibrationStore::load below.
        printer->addItem(QStringLiteral("Front Desk"));
        printer->setCurrentText(QStringLiteral("Front Desk"));
        if (inches)
            screen.findChild<QRadioButton *>("optInches")->click();
        const char *boxes[] = {"txtAcross1", "txtDown1", "txtAcross2", "txtDown2"};
        for (int i = 0; i < 4; ++i)
            QTest::keyClicks(screen.findChild<QLineEdit *>(boxes[i]), typed[i]);
        // Save both rewrites lblProfile and, when the figures are accepted, writes the profile to
        // the store.
        screen.findChild<QPushButton *>("cmdSave")->click();

        const QString label = screen.findChild<QLabel *>("lblProfile")->text();
        // On failure the whole label text is printed, since only a part of it is matched.
        QVERIFY2(label.contains(shown), qPrintable(label));
        const std::optional<PrinterProfile> stored =
            CalibrationStore::load(office.dir(), QStringLiteral("Front Desk"));
        // A refused row still shows its refusal in the label, but no profile may have reached the
        // store.
        if (qIsNaN(offsetX)) {
            QVERIFY(!stored);
            return;
        }
        QVERIFY(stored);
        // The stored values are compared within 1e-9 because they come from division of typed
        // decimals.
        QVERIFY(qAbs(stored->offsetX - offsetX) < 1e-9);
        QVERIFY(qAbs(stored->scaleY - scaleY) < 1e-9);
        // An accepted save raises no message box; RecordingMessages holds any that were shown.
        QVERIFY(messages.shown.isEmpty());
    }
};

QTEST_MAIN(TestCalibrationScreen)
#include "tst_calibrationscreen.moc"
