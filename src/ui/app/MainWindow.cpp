#include "ui/app/MainWindow.h"

#include "core/app/Session.h"
#include "core/app/Settings.h"
#include "core/app/SettingsFiles.h"
#include "core/clients/ClientStore.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/Look.h"
#include "ui/app/MessageService.h"
#include "ui/app/MnemonicRouter.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/SplashScreen.h"
#include "ui/app/ToolBarPattern.h"
#include "ui/app/Twips.h"
#include "ui/app/UpdateWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

const QString MainWindow::QuitQuestion = QStringLiteral("Quit Application ?");

MainWindow::MainWindow(Session &session, const ScreenRegistry &screens, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_screens(screens)
    , m_workspace(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(session.title());
    m_workspace->setObjectName(QStringLiteral("mdiWorkspace"));
    QLinearGradient backdrop(0, 0, 0, 1200);
    backdrop.setColorAt(0.0, Look::Background);
    backdrop.setColorAt(1.0, Look::CaptionBar);
    m_workspace->setBackground(backdrop);
    // A fixed-size screen that does not fit gets the workspace's own scroll
    // bars; a maximised screen that needs more room than the window gives
    // makes the whole workspace larger, and this area scrolls it.
    m_workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A screen opened over a maximised one keeps its own size and title bar;
    // left to the workspace it would be stretched without a title and the
    // maximised screens beneath put back to their small size.
    m_workspace->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("scrWorkspace"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    m_scroller->setWidget(m_workspace);
    setCentralWidget(m_scroller);
    // The start screen is re-centred whenever the workspace changes size.
    m_workspace->viewport()->installEventFilter(this);
    // The hidden picture whose bitmap every tool bar is patterned with.
    auto *pattern = new QLabel(this);
    pattern->setObjectName(QStringLiteral("picToolbar"));
    pattern->setPixmap(ToolBarPattern::tile());
    pattern->hide();
    buildMenus();
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();

    QMenu *master = bar->addMenu(tr("&Master"));
    master->setObjectName(QStringLiteral("mnuMaster"));
    addScreenItem(master, tr("&Sub - Broker Master"), QStringLiteral("frmSBMaster"));
    addScreenItem(master, tr("&Broker Code Master"), QStringLiteral("frmSBCodeMaster"));
    addScreenItem(master, tr("&Family Master"), QStringLiteral("frmFamilyMaster"));
    addScreenItem(master, tr("Broker &Master"), QStringLiteral("frmMBMaster"));

    m_entryMenu = bar->addMenu(tr("&Entry"));
    m_entryMenu->setObjectName(QStringLiteral("mnuEntry"));
    addScreenItem(m_entryMenu, tr("&Client Details Entry"), QStringLiteral("frmEntry"));
    addScreenItem(m_entryMenu, tr("&Application Entry"), QStringLiteral("frmApplication"));

    m_formMenu = bar->addMenu(tr("&Form"));
    m_formMenu->setObjectName(QStringLiteral("mnuForm"));
    QMenu *setup = m_formMenu->addMenu(tr("&Form Setup"));
    setup->setObjectName(QStringLiteral("mnuFormSetup"));
    addScreenItem(setup, tr("Form Setup &Grid View"), QStringLiteral("frmPosition"));
    addScreenItem(setup, tr("Form Setup &Designer View"), QStringLiteral("frmDesigner"));
    addScreenItem(m_formMenu, tr("&Select Form Format"), QStringLiteral("frmSelFrmt"));
    m_printFormAction = addScreenItem(m_formMenu, tr("&Print Form"), QStringLiteral("frmReport"));

    QMenu *brokerage = bar->addMenu(tr("&Brokerage"));
    brokerage->setObjectName(QStringLiteral("mnuBrokerage"));
    addScreenItem(brokerage, tr("&Brokerage Entry"), QStringLiteral("frmBrokerage"));
    addScreenItem(brokerage, tr("&Assign Client To Broker"), QStringLiteral("frmAssignClient"));
    QMenu *reports = brokerage->addMenu(tr("&Report"));
    reports->setObjectName(QStringLiteral("mnuReport"));
    addScreenItem(reports, tr("&Issue Wise Brokerage"), QStringLiteral("frmRptIssueWise"));
    addScreenItem(reports, tr("&Broker Wise Brokerage"), QStringLiteral("frmRptBrokerWise"));
    addScreenItem(reports, tr("&Receivable Brokerage - Issue Wise"), QStringLiteral("frmRptReceivable"));
    addScreenItem(reports, tr("Re&ceivable Brokerage - Broker Wise"),
                  QStringLiteral("frmRptReceivableBroker"));
    addScreenItem(reports, tr("&Payable Brokerage - Issue Wise"), QStringLiteral("frmRptPayable"));
    addScreenItem(reports, tr("Pa&yable Brokerage - Broker Wise"), QStringLiteral("frmRptPayableBroker"));

    QMenu *utility = bar->addMenu(tr("&Utility"));
    utility->setObjectName(QStringLiteral("mnuUtility"));
    addScreenItem(utility, tr("&Import Form"), QStringLiteral("frmImport"));
    addScreenItem(utility, tr("&Remark"), QStringLiteral("frmRemark"));
    addScreenItem(utility, tr("&Print Option"), QStringLiteral("frmPrintOption"));
    addScreenItem(utility, tr("Printer &Calibration"), QStringLiteral("frmCalibration"));
    addScreenItem(utility, tr("Record of Printed &Form"), QStringLiteral("frmRptPrintRecord"));
    addScreenItem(utility, tr("Import &Data"), QStringLiteral("frmExport"));
    addScreenItem(utility, tr("Fir&m Details"), QStringLiteral("frmFirm"));
    utility->addSeparator();
    QAction *openOffice = utility->addAction(tr("&Open Office…"));
    openOffice->setObjectName(QStringLiteral("mnuOpenOffice"));
    connect(openOffice, &QAction::triggered, this, &MainWindow::chooseOffice);

    // A menu bar entry with no drop-down: it acts at once.
    QAction *quit = bar->addAction(tr("&Quit"));
    quit->setObjectName(QStringLiteral("mnuQuit"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

QAction *MainWindow::addScreenItem(QMenu *menu, const QString &caption, const QString &screenName)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QStringLiteral("mnu_") + screenName);
    action->setEnabled(m_screens.contains(screenName));
    connect(action, &QAction::triggered, this, [this, screenName] { openScreen(screenName); });
    m_screenActions.insert(screenName, action);
    return action;
}

void MainWindow::colourMenus()
{
    // Through the palette rather than a style sheet: a sheet that sets only
    // the background leaves the style without its highlight, and the chosen
    // item reads as white on the pale menu colour.
    QPalette bar = menuBar()->palette();
    bar.setColor(QPalette::Window, Look::Background);
    bar.setColor(QPalette::Button, Look::Background);
    bar.setColor(QPalette::Highlight, Look::CaptionBar.darker(150));
    bar.setColor(QPalette::HighlightedText, Qt::white);
    menuBar()->setPalette(bar);
    menuBar()->setAutoFillBackground(true);
    for (QMenu *menu : menuBar()->findChildren<QMenu *>()) {
        QPalette look = menu->palette();
        look.setColor(QPalette::Window, Look::Frame);
        look.setColor(QPalette::Base, Look::Frame);
        look.setColor(QPalette::Button, Look::Frame);
        look.setColor(QPalette::Highlight, Look::CaptionBar.darker(150));
        look.setColor(QPalette::HighlightedText, Qt::white);
        menu->setPalette(look);
    }
    menuBar()->update();
}

void MainWindow::load(const std::function<void(MainWindow &)> &upgrade)
{
    colourMenus();
    if (upgrade)
        upgrade(*this);
    showSplash();
    setWindowTitle(m_session.title());

    // A main database without its client table fails now rather than later.
    ClientStore(m_session.mainDb()).requireTable(QStringLiteral("Startup"));
}

void MainWindow::runUpgradeStep(const std::function<void()> &step)
{
    setEnabled(false);
    UpdateWindow wait(m_session.title(), this);
    wait.show();
    QApplication::processEvents();
    auto restore = qScopeGuard([&] {
        wait.close();
        setEnabled(true);
    });
    step();
}

void MainWindow::showSplash()
{
    if (m_splashWindow)
        return;
    m_splash = new SplashScreen(m_session.title(), m_session.firmName());
    m_splashWindow = m_workspace->addSubWindow(m_splash, Qt::FramelessWindowHint);
    m_splashWindow->setObjectName(QStringLiteral("frmSplashWindow"));
    m_splashWindow->installEventFilter(this);
    new MnemonicRouter(this, m_workspace, m_splash);
    m_splashWindow->show();
    centreInWorkspace(m_splashWindow);
    // The workspace maximises the next window when a maximised one closes;
    // the start screen is the backdrop and never takes the whole workspace.
    connect(m_splashWindow, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates, Qt::WindowStates now) {
                if (now & (Qt::WindowMaximized | Qt::WindowMinimized))
                    QTimer::singleShot(0, this, &MainWindow::restoreSplash);
            });

    connect(m_splash, &SplashScreen::entryClicked, this,
            [this] { dropDown(m_entryMenu, m_splash->entryButton()); });
    connect(m_splash, &SplashScreen::printClicked, this, [this] { openScreen(QStringLiteral("frmReport")); });
    connect(m_splash, &SplashScreen::formSetupClicked, this, &MainWindow::dropDownFormSetup);
    connect(m_splash, &SplashScreen::quitClicked, this, &QWidget::close);
    // Whenever the start screen comes to the front, it goes back behind the
    // other screens: it is the backdrop of the workspace.
    connect(m_workspace, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        if (w && w == m_splashWindow)
            m_splashWindow->lower();
    });
}

void MainWindow::restoreSplash()
{
    if (!m_splashWindow || !(m_splashWindow->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        return;
    m_splashWindow->showNormal();
    centreInWorkspace(m_splashWindow);
    m_splashWindow->lower();
}

void MainWindow::fitWorkspace(const QMdiSubWindow *leaving)
{
    QSize needed(0, 0);
    for (QMdiSubWindow *sub : m_workspace->subWindowList()) {
        if (sub != leaving && sub != m_splashWindow && sub->isMaximized())
            needed = needed.expandedTo(sub->minimumSizeHint());
    }
    m_workspace->setMinimumSize(needed);
}

void MainWindow::dropDown(QMenu *menu, QWidget *under)
{
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

// From the start screen the form drop-down offers only the two set-up items;
// the print item comes back once the drop-down has closed.
void MainWindow::dropDownFormSetup()
{
    m_printFormAction->setVisible(false);
    connect(
        m_formMenu, &QMenu::aboutToHide, this, [this] { m_printFormAction->setVisible(true); },
        Qt::SingleShotConnection);
    dropDown(m_formMenu, m_splash->formSetupButton());
}

void MainWindow::centreInWorkspace(QWidget *window) const
{
    window->move(ScreenWindow::centredAbove(m_workspace->viewport()->size(), window->size(), 500, this));
}

QMdiSubWindow *MainWindow::findScreen(const QString &screenName) const
{
    for (QMdiSubWindow *sub : m_workspace->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == screenName)
            return sub;
    }
    return nullptr;
}

QMdiSubWindow *MainWindow::openScreen(const QString &screenName)
{
    if (QMdiSubWindow *open = findScreen(screenName)) {
        open->showNormal();
        if (open->widget()->property("openMaximized").toBool())
            open->showMaximized();
        m_workspace->setActiveSubWindow(open);
        open->raise();
        fitWorkspace();
        return open;
    }
    QWidget *screen = createScreen(screenName);
    if (!screen)
        return nullptr;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    // A fixed-size screen has no maximize or minimize box.
    const bool fixedSize = screen->minimumSize() == screen->maximumSize();
    const Qt::WindowFlags fixedFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow *sub = m_workspace->addSubWindow(screen, fixedSize ? fixedFlags : Qt::WindowFlags());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    ScreenWindow::closeOnEscape(sub);
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this] { fitWorkspace(); });
    connect(sub, &QObject::destroyed, this, [this, sub] {
        fitWorkspace(sub);
        QTimer::singleShot(0, this, &MainWindow::handFocusOn);
    });
    if (screen->property("openMaximized").toBool()) {
        sub->showMaximized();
    } else {
        sub->show();
        if (fixedSize) {
            sub->setFixedSize(sub->sizeHint());
            centreInWorkspace(sub);
        }
    }
    m_workspace->setActiveSubWindow(sub);
    fitWorkspace();
    // The child window's activation hands the focus to the first tab stop,
    // a tool bar's button on most screens; the clerk starts typing at once.
    ScreenWindow::focusFirstField(screen);
    QTimer::singleShot(0, screen, [screen] { ScreenWindow::focusFirstField(screen); });
    return sub;
}

QWidget *MainWindow::createScreen(const QString &screenName)
{
    QWidget *screen = nullptr;
    try {
        screen = m_screens.create(screenName, *this);
    } catch (const QuorvaneError &error) {
        // The two form screens name their menu handler; the rest say which screen failed.
        const bool formScreen =
            screenName == QLatin1String("frmSelFrmt") || screenName == QLatin1String("frmReport");
        messages().failure(formScreen ? QStringLiteral("mnu_ent_click") : screenName, error);
        return nullptr;
    }
    if (screen)
        screen->setObjectName(screenName);
    return screen;
}

QDialog *MainWindow::openScreenOver(const QString &screenName, QWidget *over)
{
    // A copy of the same screen already in the workspace goes first (asking
    // about its typed entry): two copies of one master would each show a
    // list the other has outdated.
    if (QMdiSubWindow *open = findScreen(screenName); open && !open->close())
        return nullptr;
    QWidget *screen = createScreen(screenName);
    if (!screen)
        return nullptr;
    return ScreenWindow::openAsDialog(screen, over);
}

// A screen has closed: the keyboard goes to the screen that is then on top,
// or, with none left, to the workspace, where the menus answer to Alt and
// no button of the start screen waits for an Enter.
void MainWindow::handFocusOn()
{
    if (m_closingAll)
        return;
    const QList<QMdiSubWindow *> stack = m_workspace->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (*it != m_splashWindow && (*it)->isVisible() && (*it)->widget()) {
            m_workspace->setActiveSubWindow(*it);
            // The child window gives the focus back where it was; only a
            // screen that had none on a field gets its first one.
            QWidget *screen = (*it)->widget();
            QTimer::singleShot(0, screen, [screen] { ScreenWindow::focusFirstField(screen); });
            return;
        }
    }
    m_workspace->setFocus(Qt::OtherFocusReason);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Choosing another office is answer enough; only quitting asks.
    if (m_reopenIn.isEmpty() && !messages().ask(QuitQuestion)) {
        event->ignore();
        return;
    }
    // A screen may keep itself open to save what the user has not saved
    // (its close asks); then the program stays too, the start screen with it.
    for (QMdiSubWindow *sub : m_workspace->subWindowList()) {
        if (sub != m_splashWindow && !sub->close()) {
            event->ignore();
            return;
        }
    }
    m_closingAll = true;
    m_workspace->closeAllSubWindows();
    // A screen whose unsaved entry the clerk chose to keep (Cancel) stays,
    // and so does the program.
    for (QMdiSubWindow *sub : m_workspace->subWindowList()) {
        if (sub != m_splashWindow && sub->isVisible()) {
            m_closingAll = false;
            m_reopenIn.clear();
            m_workspace->setActiveSubWindow(sub);
            event->ignore();
            return;
        }
    }
    savePlacement();
    event->accept();
    if (!m_reopenIn.isEmpty() &&
        !QProcess::startDetached(QCoreApplication::applicationFilePath(), {m_reopenIn}))
        messages().error(QStringLiteral("The program could not be started again on the office in %1.")
                             .arg(QDir::toNativeSeparators(m_reopenIn)));
}

void MainWindow::chooseOffice()
{
    const QString dir = QFileDialog::getExistingDirectory(
        this, tr("Open Office"), QFileInfo(m_session.programDir()).absolutePath());
    if (!dir.isEmpty())
        openOffice(dir);
}

void MainWindow::openOffice(const QString &dir)
{
    const QString wanted = QDir::cleanPath(QDir(dir).absolutePath());
    if (wanted == QDir::cleanPath(QDir(m_session.programDir()).absolutePath()))
        return;
    m_reopenIn = wanted;
    if (!close())
        m_reopenIn.clear();
}

// The window's size, place and maximised state are the user's, not the
// office's: they live in a file of the program's own beside it, never in
// Config.ini. Kept as Qt's own geometry record, which also knows the screen.
void MainWindow::savePlacement() const
{
    try {
        const Settings placement =
            SettingsFiles::open(m_session.programDir(), PlacementFile, PlacementSection, PlacementKey, {});
        placement.writeValue(PlacementSection, PlacementKey, QString::fromLatin1(saveGeometry().toBase64()));
    } catch (const QuorvaneError &) {
        // A window that opens maximised next time is no reason to stop quitting.
    }
}

void MainWindow::showAsLastTime()
{
    QByteArray geometry;
    const QString path = SettingsFiles::pathIn(m_session.programDir(), PlacementFile);
    try {
        if (QFileInfo::exists(path))
            geometry = QByteArray::fromBase64(Settings(path).readValue(PlacementSection, PlacementKey).toLatin1());
    } catch (const QuorvaneError &) {
    }
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        show();
        return;
    }
    // The first time it opens maximised; taken out of that, it would shrink
    // to the size of its contents, so it is given four fifths of the screen.
    if (const QScreen *at = screen()) {
        const QRect area = at->availableGeometry();
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, area.size() * 4 / 5, area));
    }
    showMaximized();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_workspace->viewport() && event->type() == QEvent::Resize && m_splashWindow)
        centreInWorkspace(m_splashWindow);
    // The start screen has no way to be closed but quitting.
    if (watched == m_splashWindow && event->type() == QEvent::Close && !m_closingAll) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
