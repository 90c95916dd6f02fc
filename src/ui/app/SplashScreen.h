#pragma once

#include <QWidget>

class QPushButton;

// The start screen: a fixed picture with four large buttons, kept behind
// every other screen as the backdrop of the workspace.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int WidthTwips = 8835;
    static constexpr int HeightTwips = 5295;

    SplashScreen(const QString &title, const QString &firmName, QWidget *parent = nullptr);

    QPushButton *entryButton() const { return m_entry; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *formSetupButton() const { return m_formSetup; }
    QPushButton *quitButton() const { return m_quit; }

signals:
    void entryClicked();
    void printClicked();
    void formSetupClicked();
    void quitClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *addButton(const QString &objectName, const QString &text, int leftTwips, QIcon icon);

    QString m_title;
    QString m_firmName;
    QPushButton *m_entry;
    QPushButton *m_print;
    QPushButton *m_formSetup;
    QPushButton *m_quit;
};
