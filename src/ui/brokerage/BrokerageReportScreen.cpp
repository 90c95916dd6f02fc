/*
 * Builds a brokerage report screen from a BrokerageReportDescription: an issue tick list and a
 * broker tick list filled from the main database, an OK button that runs the report, and an Exit
 * button. The constructor lays out the widgets first and then fills both lists from a
 * BrokerageReportQuery. On OK, the ticked names go to the query's prepare together with the
 * session's firm lines, and ReportScreenBody shows the result. The description is held by
 * reference, so the one passed in must stay alive as long as the screen.
 */
#include "ui/brokerage/BrokerageReportScreen.h"

#include "core/app/Session.h"
#include "core/brokerage/BrokerageReportQuery.h"
#include "core/common/QuorvaneError.h"
#include "core/report/OfficeReport.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"
#include "ui/brokerage/TickList.h"
#include "ui/report/ReportScreenBody.h"
#include "ui/report/ReportViewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BrokerageReportScreen::BrokerageReportScreen(Session &session, const BrokerageReportDescription &report,
                                             QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_report(report)
{
    setObjectName(report.screenName);
    setWindowTitle(report.caption);
    setProperty("openMaximized", true);
    // The tick lists are created here, so the layout must be built before the lists are filled
    // below.
    buildLayout();
    const BrokerageReportQuery query(session.mainDb());
    m_issues->setNames(query.issueNames());
    // Only brokers of the description's broker type are offered.
    m_brokers->setNames(query.brokerNames(report.brokerType));
}

QWidget *BrokerageReportScreen::create(MainWindow &main, BrokerageReportDescription::Kind kind)
{
    // The screen is made without a parent, so whoever calls create takes ownership of it.
    auto *screen = new BrokerageReportScreen(main.session(), BrokerageReportDescription::of(kind));
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void BrokerageReportScreen::buildLayout()
{
    // m_body must exist before the viewer is calibrated and before the heading and main area are
    // used below.
    m_body = ReportScreenBody::fill(this);
    m_body->viewer()->setCalibration({m_session.programDir(), ReportPrinter::Calibration::Pages::Report});

    QWidget *main = m_body->mainArea();
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->addWidget(m_body->heading(m_report.heading));

    m_issues = new TickList(QStringLiteral("Issue List :  "), QStringLiteral("Issue"),
                            QStringLiteral("lstIssue"), QStringLiteral("chkIssueAll"), main);
    m_brokers = new TickList(QStringLiteral("Broker List : "), QStringLiteral("Broker"),
                             QStringLiteral("lstBroker"), QStringLiteral("chkBrokerAll"), main);
    // Each of the two boxes has a letter of its own.
    m_brokers->allBox()->setText(tr("Select A&ll"));
    auto *lists = new QHBoxLayout;
    // Each ternary picks the opposite list of the other, so both lists appear exactly once, in the
    // order brokersFirst asks for.
    lists->addWidget(m_report.brokersFirst ? m_brokers : m_issues);
    lists->addWidget(m_report.brokersFirst ? m_issues : m_brokers);
    // Stretch factor 1 gives the lists all the spare height, so the buttons keep their natural
    // size.
    mainLayout->addLayout(lists, 1);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(tr("&OK"), main);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto *exit = new QPushButton(tr("E&xit"), main);
    exit->setObjectName(QStringLiteral("cmdExit"));
    // The stretches on both sides centre the two buttons.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    buttons->addStretch();
    mainLayout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &BrokerageReportScreen::showReport);
    connect(exit, &QPushButton::clicked, this, [this] { ScreenWindow::close(this); });
}

void BrokerageReportScreen::showReport()
{
    m_body->run(m_session.programDir(), m_report.reportFile, [this] {
        // The names are read inside the callback, so they reflect the ticks at the moment the
        // report runs.
        const QStringList issues = m_issues->tickedNames();
        const QStringList brokers = m_brokers->tickedNames();
        // The busy cursor lasts until the callback returns, covering the query's prepare.
        const BusyCursor busy(this, tr("Preparing the report"));
        // The document name takes the caption and the issues followed by the brokers; issues {A}
        // with brokers {B, C} give {A, B, C}.
        return ReportScreenBody::Prepared{BrokerageReportQuery(m_session.mainDb())
                                              .prepare(m_session.programDir(), m_report, issues, brokers,
                                                       m_session.firmName(), m_session.firmSecondLine()),
                                          OfficeReport::documentName(m_report.caption, issues + brokers)};
    });
}
