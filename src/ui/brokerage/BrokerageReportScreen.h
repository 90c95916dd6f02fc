#pragma once

#include "core/brokerage/BrokerageReportDescription.h"

#include <QWidget>

class MainWindow;
class ReportScreenBody;
class Session;
class TickList;

// One of the six brokerage report screens, made from its description: the
// issue and broker lists, "&OK" to build the report, and the viewer.
class BrokerageReportScreen : public QWidget
{
    Q_OBJECT
public:
    BrokerageReportScreen(Session &session, const BrokerageReportDescription &report,
                          QWidget *parent = nullptr);

    static QWidget *create(MainWindow &main, BrokerageReportDescription::Kind kind);

    TickList *issues() const { return m_issues; }
    TickList *brokers() const { return m_brokers; }
    ReportScreenBody *body() const { return m_body; }

    // What "&OK" does.
    void showReport();

private:
    void buildLayout();

    Session &m_session;
    const BrokerageReportDescription &m_report;
    ReportScreenBody *m_body = nullptr;
    TickList *m_issues = nullptr;
    TickList *m_brokers = nullptr;
};
