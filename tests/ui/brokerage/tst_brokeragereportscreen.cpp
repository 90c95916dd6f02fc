/*
 * Qt Test cases for the brokerage report screen, which is built from a BrokerageReportDescription
 * and shows issue and broker tick lists beside an embedded report viewer. Each test builds a
 * ReportOffice session, picks one description kind and checks the screen's names, layout, ticks
 * and what OK does. The viewer is checked for its record count, size, CSV export and suggested
 * save path, and its close box and Escape are checked for bringing back the lists. A report file
 * removed after the screen opens shows one error and disables the screen.
 */
#include "brokerage/ReportOffice.h"
#include "core/report/OfficeReport.h"
#include "support/RecordingMessages.h"
#include "ui/app/Twips.h"
#include "ui/brokerage/BrokerageReportScreen.h"
#include "ui/brokerage/TickList.h"
#include "ui/report/ReportScreenBody.h"
#include "ui/report/ReportViewer.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using Kind = BrokerageReportDescription::Kind;
// QTest::addColumn needs Kind registered as a metatype to hold it in a data row.
Q_DECLARE_METATYPE(Kind)

namespace {

// Flips the tick of one row the way a click on its box would, without sending mouse events.
void clickTickBox(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace

class TestBrokerageReportScreen : public QObject
{
    Q_OBJECT

private slots:
    // The two brokerage kinds list main brokers and the two payable kinds list sub-brokers; the
    // broker-wise kinds put the broker list first.
    void eachScreenFromItsDescription_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("brokers");
        QTest::addColumn<bool>("brokersFirst");
        QTest::newRow("issue wise") << Kind::IssueWise << QStringList({"MAIN ONE", "D'SOUZA SECURITIES"})
                                    << false;
        QTest::newRow("broker wise") << Kind::BrokerWise << QStringList({"MAIN ONE", "D'SOUZA SECURITIES"})
                                     << true;
        QTest::newRow("payable issue wise")
            << Kind::Payable << QStringList({"SUB NORTH", "SUB SOUTH"}) << false;
        QTest::newRow("payable broker wise")
            << Kind::PayableBroker << QStringList({"SUB NORTH", "SUB SOUTH"}) << true;
    }

    void eachScreenFromItsDescription()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, brokers);
        QFETCH(bool, brokersFirst);
        RecordingMessages messages;
        ReportOffice office;
        const BrokerageReportDescription &d = BrokerageReportDescription::of(kind);
        BrokerageReportScreen screen(office.session(), d);
        // Shown at a fixed size and waited on until exposed, so the lists have their laid-out
        // positions before their x coordinates are compared.
        screen.resize(1200, 800);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.objectName(), d.screenName);
        QCOMPARE(screen.windowTitle(), d.caption);
        QCOMPARE(screen.findChild<QLabel *>("lblHeading")->text(), d.heading);
        QCOMPARE(screen.issues()->names(), QStringList({"ALPHA", "O'NEIL POWER"}));
        QCOMPARE(screen.brokers()->names(), brokers);
        QVERIFY(screen.issues()->tickedNames().isEmpty() && screen.brokers()->tickedNames().isEmpty());
        const bool brokersLeft = screen.brokers()->geometry().x() < screen.issues()->geometry().x();
        QCOMPARE(brokersLeft, brokersFirst);
    }

    // The broker list's select-all box ticks every broker and nothing in the issues; a second
    // click unticks them all.
    void selectAllTicksAndUnticksItsList()
    {
        RecordingMessages messages;
        ReportOffice office;
        BrokerageReportScreen screen(office.session(), BrokerageReportDescription::of(Kind::IssueWise));
        screen.show();
        QCheckBox *all = screen.findChild<QCheckBox *>("chkBrokerAll");
        all->click();
        QCOMPARE(screen.brokers()->tickedNames(), screen.brokers()->names());
        QVERIFY(screen.issues()->tickedNames().isEmpty());
        all->click();
        QVERIFY(screen.brokers()->tickedNames().isEmpty());
    }

    // OK with a broker ticked: the viewer covers the screen with that
    // broker's entries; its close box brings the lists back as they were.
    void okShowsTheTickedRowsAndTheCloseBoxComesBack()
    {
        RecordingMessages messages;
        ReportOffice office;
        BrokerageReportScreen screen(office.session(), BrokerageReportDescription::of(Kind::IssueWise));
        // Sized in twips so the viewer's insets below can be checked in the same units.
        screen.resize(Twips::toPixelsX(14000), Twips::toPixelsY(9000));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Row 1 of the broker list is D'SOUZA SECURITIES, which has two entries in the report
        // office.
        clickTickBox(screen.findChild<QTreeWidget *>("lstBroker"), 1); // D'SOUZA SECURITIES
        screen.findChild<QPushButton *>("cmdOK")->click();
        QVERIFY(messages.shown.isEmpty());

        ReportScreenBody *body = screen.body();
        const Report *report = body->viewer()->source();
        QVERIFY(report);
        QCOMPARE(report->recordCount(), 2);
        QCOMPARE(report->title(), ReportOffice::FirmName);
        QVERIFY(body->viewerFrame()->isVisible());
        QVERIFY(!body->mainArea()->isVisible());
        QVERIFY(!body->notice()->isVisible());
        QVERIFY(body->viewer()->navigationShown() && body->viewer()->zoomShown());
        // The viewer frame leaves a margin of 120 twips across and 520 down inside the body.
        QCOMPARE(body->viewerFrame()->width(), body->width() - Twips::toPixelsX(120, body));
        QCOMPARE(body->viewerFrame()->height(), body->height() - Twips::toPixelsY(520, body));

        // The viewer's rows export for a spreadsheet.
        const QString csv = office.path("rows.csv");
        body->viewer()->saveAsCsv(csv);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The name appears twice, once for each of the two records shown.
        QCOMPARE(file.readAll().count("D'SOUZA SECURITIES"), 2);
        // A saved copy is offered by the report's name and what it was
        // narrowed to, away from the program's folder.
        const QString offered = body->viewer()->suggestedPath(".pdf");
        QCOMPARE(QFileInfo(offered).fileName(), QStringLiteral("Issue Wise Brokerage - D'SOUZA SECURITIES.pdf"));
        // The suggested folder must not be under the office's own directory.
        QVERIFY2(!offered.startsWith(office.dir()), qPrintable(offered));

        body->viewer()->closeBox()->click();
        QVERIFY(!body->viewerFrame()->isVisible());
        QVERIFY(body->mainArea()->isVisible() && body->mainArea()->isEnabled());
        // Closing the viewer keeps the tick that was set before OK.
        QCOMPARE(screen.brokers()->tickedNames(), QStringList({"D'SOUZA SECURITIES"}));
    }

    // Escape on the viewer closes it, back to the lists with their ticks;
    // Escape on the lists closes the screen as E&xit does.
    void escapeClosesTheViewerThenTheScreen()
    {
        RecordingMessages messages;
        ReportOffice office;
        // Uses the payable kind, so here the issue list's first row, ALPHA, is ticked.
        BrokerageReportScreen screen(office.session(), BrokerageReportDescription::of(Kind::Payable));
        screen.resize(Twips::toPixelsX(14000), Twips::toPixelsY(9000));
        screen.show();
        screen.activateWindow();
        // The window must be active before keys reach it.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        clickTickBox(screen.findChild<QTreeWidget *>("lstIssue"), 0); // ALPHA
        QPushButton *ok = screen.findChild<QPushButton *>("cmdOK");
        ok->setFocus();
        // Space on the focused button clicks it, opening the viewer and moving the focus into it.
        QTest::keyClick(ok, Qt::Key_Space);
        ReportScreenBody *body = screen.body();
        QVERIFY(body->viewerFrame()->isVisible());

        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && body->viewer()->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!body->viewerFrame()->isVisible());
        QVERIFY(body->mainArea()->isVisible());
        QCOMPARE(screen.issues()->tickedNames(), QStringList({"ALPHA"}));
        QVERIFY(screen.isVisible());

        // The keys are back on the screen's own controls.
        focus = QApplication::focusWidget();
        QVERIFY(focus && body->mainArea()->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Escape);
        // QTRY_VERIFY waits because the screen is hidden after the key is handled.
        QTRY_VERIFY(!screen.isVisible());
        QVERIFY(messages.shown.isEmpty());
    }

    // The report file is removed after the screen is shown, so the loss is only found when OK is
    // clicked.
    void aMissingReportFileDisablesTheScreen()
    {
        RecordingMessages messages;
        ReportOffice office;
        const BrokerageReportDescription &d = BrokerageReportDescription::of(Kind::Receivable);
        BrokerageReportScreen screen(office.session(), d);
        screen.show();
        QVERIFY(QFile::remove(office.path(d.reportFile)));
        screen.findChild<QPushButton *>("cmdOK")->click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, MessageService::Icon::Error);
        // The message gives the missing path with the platform's own separators after a line
        // break.
        QCOMPARE(messages.lastText(), OfficeReport::FileNotFoundText + "\r\n" + QDir::toNativeSeparators(office.path(d.reportFile)));
        QVERIFY(!screen.body()->mainArea()->isEnabled());
        QVERIFY(!screen.body()->notice()->isVisible());
        QVERIFY(!screen.body()->viewerFrame()->isVisible());
    }
};

// Runs the slots above inside a QApplication.
QTEST_MAIN(TestBrokerageReportScreen)
#include "tst_brokeragereportscreen.moc"
