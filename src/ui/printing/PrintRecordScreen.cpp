/*
 * Builds the screen that asks for a date range and an issue and shows the record of printed forms
 * for them in the report body's viewer. The constructor lays out the boxes, sets both dates to
 * today and fills the issue list from the main database, with the All entry first. OK runs
 * showReport, which turns the choice into an optional issue and hands ReportScreenBody a callback
 * that prepares the query's report and names the document. Exit closes the screen through
 * ScreenWindow.
 */
#include "ui/printing/PrintRecordScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/printing/PrintRecordQuery.h"
#include "core/report/OfficeReport.h"
#include "ui/app/EnterChain.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"
#include "ui/report/ReportScreenBody.h"
#include "ui/report/ReportViewer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString PrintRecordScreen::Caption = QStringLiteral("Record of Printed New Issue Form");
const QString PrintRecordScreen::AllIssues = QStringLiteral("All");

PrintRecordScreen::PrintRecordScreen(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("frmRptPrintRecord"));
    setWindowTitle(Caption);
    setProperty("openMaximized", true);
    buildLayout();
    // Both dates start at today, so OK pressed at once asks for a range of today alone.
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    // "All" stands first; an issue that happens to be called All is still
    // an issue of its own, told apart by its place in the list.
    m_issue->addItem(AllIssues);
    // A fresh query on the main database supplies the issue names; they take indexes 1 onward,
    // after All.
    m_issue->addItems(PrintRecordQuery(session.mainDb()).issues());
    m_issue->setCurrentIndex(0);
}

QWidget *PrintRecordScreen::create(MainWindow &main)
{
    auto *screen = new PrintRecordScreen(main.session());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void PrintRecordScreen::buildLayout()
{
    m_body = ReportScreenBody::fill(this);
    // The viewer takes the calibration kept under the program directory for report pages.
    m_body->viewer()->setCalibration({m_session.programDir(), ReportPrinter::Calibration::Pages::Report});

    QWidget *main = m_body->mainArea();
    auto *grid = new QGridLayout(main);
    grid->addWidget(m_body->heading(QStringLiteral("RECORD OF PRINTED NEW ISSUE FORM")), 0, 0, 1, 4);

    // Both date boxes get the same day-first display format and a calendar popup, and are children
    // of the main area.
    auto dateBox = [main](const char *name) {
        auto *box = new QDateEdit(main);
        box->setObjectName(QLatin1String(name));
        box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        box->setCalendarPopup(true);
        return box;
    };
    m_from = dateBox("dtpFrom");
    m_to = dateBox("dtpTo");
    grid->addWidget(new QLabel(QStringLiteral("Date From :"), main), 1, 0);
    grid->addWidget(m_from, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("To :"), main), 1, 2);
    grid->addWidget(m_to, 1, 3);
    m_issue = new QComboBox(main);
    m_issue->setObjectName(QStringLiteral("cmbIssue"));
    grid->addWidget(new QLabel(QStringLiteral("Issue Name :"), main), 2, 0);
    grid->addWidget(m_issue, 2, 1, 1, 3);

    auto *ok = new QPushButton(tr("&OK"), main);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto *exit = new QPushButton(tr("E&xit"), main);
    exit->setObjectName(QStringLiteral("cmdExit"));
    grid->addWidget(ok, 3, 1);
    grid->addWidget(exit, 3, 2);
    connect(ok, &QPushButton::clicked, this, &PrintRecordScreen::showReport);
    connect(exit, &QPushButton::clicked, this, [this] { ScreenWindow::close(this); });

    // The chain holds the from date, the to date and OK, in that order; the issue box is left out
    // of it.
    auto *chain = new EnterChain(this);
    chain->add(m_from).add(m_to).add(ok);
    setFocusProxy(m_from);
}

void PrintRecordScreen::showReport()
{
    // Index 0 is All and -1 is an empty list, and both mean no issue; an issue that is itself
    // named All sits at a later index and is still passed by name.
    const std::optional<QString> issue =
        m_issue->currentIndex() <= 0 ? std::nullopt : std::optional(m_issue->currentText());
    // The callback captures the screen and `issue` by reference, so it is valid only while this
    // call runs.
    m_body->run(m_session.programDir(), PrintRecordQuery::ReportFile, [&] {
        // The document is named from the window title, with the chosen issue's name added when
        // there is one and an empty list otherwise.
        return ReportScreenBody::Prepared{
            PrintRecordQuery(m_session.mainDb())
                .prepare(m_session.programDir(), m_from->date(), m_to->date(), issue, m_session.firmName(),
                         m_session.firmSecondLine()),
            OfficeReport::documentName(windowTitle(), issue ? QStringList{*issue} : QStringList())};
    });
}
