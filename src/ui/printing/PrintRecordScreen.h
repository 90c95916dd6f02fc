#pragma once

#include <QWidget>

class MainWindow;
class QComboBox;
class QDateEdit;
class ReportScreenBody;
class Session;

// "Record of Printed New Issue Form": the log of printed forms between two
// dates, for one issue or all, in the viewer.
class PrintRecordScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;
    static const QString AllIssues;

    explicit PrintRecordScreen(Session &session, QWidget *parent = nullptr);
    static QWidget *create(MainWindow &main);

    ReportScreenBody *body() const { return m_body; }

    // What "&OK" does.
    void showReport();

private:
    void buildLayout();

    Session &m_session;
    ReportScreenBody *m_body = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_issue = nullptr;
};
