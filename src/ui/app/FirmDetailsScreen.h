#pragma once

#include <QWidget>

class MainWindow;
class QLineEdit;
class Session;

// "Firm Details": the firm's name and second line that head every report.
class FirmDetailsScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;

    explicit FirmDetailsScreen(Session &session, QWidget *parent = nullptr);
    static QWidget *create(MainWindow &main);

    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *secondLineBox() const { return m_secondLine; }

private:
    void save();

    Session &m_session;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_secondLine = nullptr;
};
