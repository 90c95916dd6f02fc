#pragma once

#include <QHash>
#include <QMainWindow>

#include <functional>

class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScrollArea;
class QAction;
class Session;
class ScreenRegistry;
class SplashScreen;

// `frmMain`: the menus, the workspace every screen opens in as a child
// window, the start screen behind them, and the quit question.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static const QString QuitQuestion;

    MainWindow(Session &session, const ScreenRegistry &screens, QWidget *parent = nullptr);

    // Colours the menus, runs `upgrade` (if any) step by step under the
    // upgrade window, shows the start screen, sets the caption and checks
    // that the client table is there. Throws QuorvaneError on failure.
    // Shows the window where the user left it last time, maximised the
    // first time.
    void showAsLastTime();

    void load(const std::function<void(MainWindow &)> &upgrade = {});

    // Runs one upgrade step with this window disabled and the upgrade
    // window showing.
    void runUpgradeStep(const std::function<void()> &step);

    Session &session() const { return m_session; }
    QMdiArea *workspace() const { return m_workspace; }
    SplashScreen *splash() const { return m_splash; }

    // Opens the screen as a child window, or brings the open one forward.
    // nullptr when this build has no such screen.
    QMdiSubWindow *openScreen(const QString &screenName);
    // Opens the screen as a dialog with a title bar over `over`, which
    // stays as it is beneath; the dialog is gone once `finished` is emitted.
    // nullptr when the screen could not open (it has said why) or a copy of
    // it in the workspace chose to stay.
    QDialog *openScreenOver(const QString &screenName, QWidget *over);
    // The open child window of that screen, or nullptr.
    QMdiSubWindow *findScreen(const QString &screenName) const;

    // The menu item that opens a screen.
    QAction *actionFor(const QString &screenName) const { return m_screenActions.value(screenName); }
    QMenu *entryMenu() const { return m_entryMenu; }
    QMenu *formMenu() const { return m_formMenu; }

    // Closes this office as Quit does, without its question, and starts the
    // program again on `dir` (set up there after asking, when it holds no
    // office yet). Nothing happens for the office already open, or when a
    // screen keeps the window open.
    void openOffice(const QString &dir);

    // Places a fixed-size child screen: centred, 500 twips above the middle.
    void centreInWorkspace(QWidget *window) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void savePlacement() const;

    static inline const QString PlacementFile = QStringLiteral("Quorvane.ini");
    static inline const QString PlacementSection = QStringLiteral("Window");
    static inline const QString PlacementKey = QStringLiteral("Geometry");
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    QWidget *createScreen(const QString &screenName);
    void chooseOffice();
    QAction *addScreenItem(QMenu *menu, const QString &caption, const QString &screenName);
    void colourMenus();
    void showSplash();
    void dropDown(QMenu *menu, QWidget *under);
    void dropDownFormSetup();
    void restoreSplash();
    void handFocusOn();
    // Makes the workspace at least as large as its maximised screens need.
    void fitWorkspace(const QMdiSubWindow *leaving = nullptr);

    Session &m_session;
    const ScreenRegistry &m_screens;
    QMdiArea *m_workspace;
    QScrollArea *m_scroller = nullptr;
    QMdiSubWindow *m_splashWindow = nullptr;
    SplashScreen *m_splash = nullptr;
    QMenu *m_entryMenu = nullptr;
    QMenu *m_formMenu = nullptr;
    QAction *m_printFormAction = nullptr;
    QHash<QString, QAction *> m_screenActions;
    bool m_closingAll = false;
    // The office the program starts again on once this window has closed.
    QString m_reopenIn;
};
