#pragma once

#include <QWidget>

class MainWindow;
class QLineEdit;
class Session;

// "Remark": the one line of text printed on every form.
class RemarkScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;

    explicit RemarkScreen(const QString &programDir, QWidget *parent = nullptr);
    static QWidget *create(MainWindow &main);

    QLineEdit *remarkBox() const { return m_text; }

private:
    void save();

    QString m_programDir;
    QLineEdit *m_text = nullptr;
};
