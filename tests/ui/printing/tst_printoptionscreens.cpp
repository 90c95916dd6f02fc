/*
 * Qt Test cases that drive three printing screens against a temporary office and check what each
 * one writes or shows. The print option screen stores its choice in the printing ini and the
 * session. The remark screen keeps its text only when saved. The print record screen turns print
 * log rows into a report filtered by issue and date. RecordingMessages captures every message
 * shown, so each test can check that no message appeared, or which one did.
 */
#include "core/app/SettingsFiles.h"
#include "core/printing/PrintLog.h"
#include "core/report/OfficeReport.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/printing/PrintOptionScreen.h"
#include "ui/printing/PrintRecordScreen.h"
#include "ui/printing/RemarkScreen.h"
#include "ui/report/ReportScreenBody.h"
#include "ui/report/ReportViewer.h"

#include <QDir>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Reads back the option value stored under the version section of the printing ini, so the tests
// can check what the screen wrote.
QString option(const TestOffice &office)
{
    return Settings(office.path(SettingsFiles::PrintingIni))
        .readValue(SettingsFiles::Version200Section, SettingsFiles::OptionKey);
}

} // namespace

class TestPrintOptionScreens : public QObject
{
    Q_OBJECT

private slots:
    void printOption()
    {
        RecordingMessages messages;
        TestOffice office;
        {
            // Each screen lives in its own block, so the second one is built only after the ini
            // has been deleted.
            PrintOptionScreen screen(office.session());
            auto *dos = screen.findChild<QRadioButton *>("optDos");
            auto *windows = screen.findChild<QRadioButton *>("optWindows");
            // A fresh office starts with the DOS choice checked.
            QVERIFY(dos->isChecked() && !windows->isChecked());
            // Equal minimum and maximum sizes mean the window cannot be resized.
            QCOMPARE(screen.minimumSize(), screen.maximumSize());
            windows->click();
            // One click both writes "1" to the ini and sets the session's print mode to 1.
            QCOMPARE(option(office), "1");
            QCOMPARE(office.session().printMode(), 1);
        }
        {
            // With the file deleted neither choice shows and choosing
            // changes nothing.
            QVERIFY(QFile::remove(office.path(SettingsFiles::PrintingIni)));
            PrintOptionScreen screen(office.session());
            auto *dos = screen.findChild<QRadioButton *>("optDos");
            QVERIFY(!dos->isChecked() && !screen.findChild<QRadioButton *>("optWindows")->isChecked());
            dos->click();
            QVERIFY(!QFile::exists(office.path(SettingsFiles::PrintingIni)));
            // The mode is still 1 from the first block, which shows that the click on DOS changed
            // nothing.
            QCOMPARE(office.session().printMode(), 1);
        }
        QVERIFY(messages.shown.isEmpty());
    }

    void remark()
    {
        RecordingMessages messages;
        TestOffice office;
        // The remark ini is seeded with "OLD" so the text the screen loads can be checked.
        Settings(office.path(SettingsFiles::RemarkIni))
            .writeValue(SettingsFiles::Version200Section, SettingsFiles::RemarkKey, "OLD");
        RemarkScreen screen(office.dir());
        QCOMPARE(screen.remarkBox()->text(), "OLD");
        screen.remarkBox()->clear();
        QTest::keyClicks(screen.remarkBox(), "NEW REMARK");
        screen.findChild<QPushButton *>("cmdSave")->click();
        QCOMPARE(Settings(office.path(SettingsFiles::RemarkIni))
                     .readValue(SettingsFiles::Version200Section, SettingsFiles::RemarkKey),
                 "NEW REMARK");

        RemarkScreen again(office.dir());
        again.remarkBox()->setText("NOT KEPT");
        again.findChild<QPushButton *>("cmdExit")->click();
        // Exit throws away the edit, so a new screen still loads the saved "NEW REMARK".
        QCOMPARE(RemarkScreen(office.dir()).remarkBox()->text(), "NEW REMARK");
        QVERIFY(messages.shown.isEmpty());
    }

    void recordOfPrintedForms()
    {
        RecordingMessages messages;
        TestOffice office;
        const QDate today = QDate::currentDate();
        // The log holds two ASHA prints for BETA 35 seconds apart, BHARAT for BETA, CHETAN for
        // ALPHA, and DEEPA dated yesterday, which the default from-date of today leaves out.
        PrintLog::write(office.db(), {"ASHA", "BHARAT"}, today, QTime(10, 15, 5), "BETA");
        PrintLog::write(office.db(), {"ASHA"}, today, QTime(10, 15, 40), "BETA");
        PrintLog::write(office.db(), {"CHETAN"}, today, QTime(11, 0), "ALPHA");
        PrintLog::write(office.db(), {"DEEPA"}, today.addDays(-1), QTime(11, 0), "ALPHA");

        PrintRecordScreen screen(office.session());
        screen.resize(1000, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *issue = screen.findChild<QComboBox *>("cmbIssue");
        QCOMPARE(issue->count(), 3);
        QCOMPARE(issue->itemText(0), PrintRecordScreen::AllIssues);
        QCOMPARE(issue->itemText(1), "ALPHA");
        QCOMPARE(screen.findChild<QDateEdit *>("dtpFrom")->date(), today);

        // "All" and today: every form printed today, twice in a minute once.
        screen.findChild<QPushButton *>("cmdOK")->click();
        const Report *report = screen.body()->viewer()->source();
        QVERIFY(report);
        // Today gives ASHA, BHARAT and CHETAN, which makes 3 rows; DEEPA is excluded.
        QCOMPARE(report->recordCount(), 3);
        QCOMPARE(report->records().value(0, 0).toString(), "ASHA");
        // Column 4 of ASHA's row counts both prints within the minute as 2.
        QCOMPARE(report->records().value(0, 4).toInt(), 2);
        QVERIFY(screen.body()->viewerFrame()->isVisible());

        // The viewer is closed before each new run of cmdOK.
        screen.body()->viewer()->closeBox()->click();
        issue->setCurrentIndex(2); // BETA
        screen.findChild<QPushButton *>("cmdOK")->click();
        // BETA narrows the rows to ASHA and BHARAT.
        QCOMPARE(screen.body()->viewer()->source()->recordCount(), 2);

        screen.body()->viewer()->closeBox()->click();
        QVERIFY(QFile::remove(office.path("PrintRecord.rpt")));
        screen.findChild<QPushButton *>("cmdOK")->click();
        // With the report file gone, the message is the not-found text, then a CRLF, then the
        // native path.
        QCOMPARE(messages.lastText(), OfficeReport::FileNotFoundText + "\r\n" + QDir::toNativeSeparators(office.path("PrintRecord.rpt")));
        // After that failure the main area stays disabled.
        QVERIFY(!screen.body()->mainArea()->isEnabled());
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_MAIN(TestPrintOptionScreens)
#include "tst_printoptionscreens.moc"
