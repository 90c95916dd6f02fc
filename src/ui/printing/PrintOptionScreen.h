#pragma once

#include <QWidget>

class MainWindow;
class QRadioButton;
class Session;

// "Print Option": whether the print run applies the fonts stored in the
// format (Windows-based) or prints with the layout's own (DOS-based).
class PrintOptionScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;

    explicit PrintOptionScreen(Session &session, QWidget *parent = nullptr);
    static QWidget *create(MainWindow &main);

private:
    void choose(qint16 mode);

    Session &m_session;
    QRadioButton *m_dos = nullptr;
    QRadioButton *m_windows = nullptr;
};
