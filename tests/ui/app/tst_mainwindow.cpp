/*
 * Exercises the main window end to end against a TestOffice database: the menu tree and its
 * captions, which screen actions a ScreenRegistry enables, and how screens open, fail, maximise
 * and scroll in the MDI workspace. It also covers the quit question, the remembered window place,
 * Alt-letter handling and the disabled upgrade step. Each test builds a fresh office, a registry
 * of screen factories and a MainWindow from the office session, and most call load() before
 * touching the start screen or opening screens. A RecordingMessages object catches the messages
 * the window shows just by existing in the test, and its answer() sets the reply the next question
 * receives.
 */
#include "core/app/Settings.h"
#include "core/common/QuorvaneError.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/app/SplashScreen.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <QToolButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

// Gives the menu texts in order with separators dropped, so a separator between items does not
// change the expected lists below; the mnemonic ampersands are kept.
QStringList captions(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions) {
        if (!a->isSeparator())
            out << a->text();
    }
    return out;
}

// Finds a menu-bar entry by its exact text, ampersand included, and returns its drop-down. The
// result is null when no entry matches or when the matching action carries no menu.
QMenu *topMenu(MainWindow &w, const QString &caption)
{
    for (QAction *a : w.menuBar()->actions()) {
        if (a->text() == caption)
            return a->menu();
    }
    return nullptr;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void menusInOrderWithTheirCaptions()
    {
        // The menu tree exists right after construction, without load() and with an empty
        // registry, so the captions do not depend on which screens are registered.
        TestOffice office;
        ScreenRegistry none;
        MainWindow w(office.session(), none);
        QCOMPARE(captions(w.menuBar()->actions()),
                 QStringList({"&Master", "&Entry", "&Form", "&Brokerage", "&Utility", "&Quit"}));
        QCOMPARE(
            captions(topMenu(w, "&Master")->actions()),
            QStringList({"&Sub - Broker Master", "&Broker Code Master", "&Family Master", "Broker &Master"}));
        QCOMPARE(captions(topMenu(w, "&Entry")->actions()),
                 QStringList({"&Client Details Entry", "&Application Entry"}));
        QMenu *form = topMenu(w, "&Form");
        QCOMPARE(captions(form->actions()),
                 QStringList({"&Form Setup", "&Select Form Format", "&Print Form"}));
        // Form Setup is the first Form entry and opens a submenu of its own; in the same way,
        // Report is the last Brokerage entry.
        QCOMPARE(captions(form->actions().first()->menu()->actions()),
                 QStringList({"Form Setup &Grid View", "Form Setup &Designer View"}));
        QMenu *brokerage = topMenu(w, "&Brokerage");
        QCOMPARE(captions(brokerage->actions()),
                 QStringList({"&Brokerage Entry", "&Assign Client To Broker", "&Report"}));
        QCOMPARE(captions(brokerage->actions().last()->menu()->actions()),
                 QStringList({"&Issue Wise Brokerage", "&Broker Wise Brokerage",
                              "&Receivable Brokerage - Issue Wise", "Re&ceivable Brokerage - Broker Wise",
                              "&Payable Brokerage - Issue Wise", "Pa&yable Brokerage - Broker Wise"}));
        QCOMPARE(captions(topMenu(w, "&Utility")->actions()),
                 QStringList({"&Import Form", "&Remark", "&Print Option", "Printer &Calibration", "Record of Printed &Form",
                              "Import &Data", "Fir&m Details", "&Open Office…"}));
        // Quit sits on the menu bar as a plain action with no drop-down, so topMenu gives null for
        // it.
        QVERIFY(!topMenu(w, "&Quit"));
    }

    void onlyRegisteredScreensAreOffered()
    {
        TestOffice office;
        ScreenRegistry screens;
        int made = 0;
        // The factory counts its calls so the test can tell a second trigger from a second
        // construction.
        screens.add("frmSBMaster", [&made](MainWindow &) {
            ++made;
            return new QLineEdit;
        });
        MainWindow w(office.session(), screens);
        w.load();
        // Actions are looked up by the screen's registry name, and only a name with a factory is
        // enabled after load(). openScreen on an unregistered name returns null.
        QVERIFY(w.actionFor("frmSBMaster")->isEnabled());
        QVERIFY(!w.actionFor("frmEntry")->isEnabled());
        QVERIFY(!w.actionFor("frmReport")->isEnabled());
        QVERIFY(!w.openScreen("frmEntry"));

        // Triggering twice builds the screen once: the second trigger finds the open sub-window
        // and makes it the active one instead of calling the factory again.
        w.actionFor("frmSBMaster")->trigger();
        w.actionFor("frmSBMaster")->trigger();
        QCOMPARE(made, 1);
        QVERIFY(w.findScreen("frmSBMaster"));
        QCOMPARE(w.workspace()->activeSubWindow(), w.findScreen("frmSBMaster"));
    }

    void screenThatFailsToOpenIsReported()
    {
        TestOffice office;
        RecordingMessages messages;
        ScreenRegistry screens;
        // The factory throws the program's own error, and openScreen must catch it, return null
        // and report it rather than let it escape.
        screens.add("frmReport", [](MainWindow &) -> QWidget * {
            throw QuorvaneError(3001, "test", "no such table: tbl_Format");
        });
        MainWindow w(office.session(), screens);
        w.load();
        QVERIFY(!w.openScreen("frmReport"));
        // The report gives the step name, then CR LF, then the error text, and is shown with the
        // Error icon.
        QCOMPARE(messages.texts(), QStringList({"mnu_ent_click\r\nno such table: tbl_Format"}));
        QCOMPARE(messages.shown.last().icon, MessageService::Icon::Error);
    }

    void loadSetsCaptionAndShowsStartScreen()
    {
        TestOffice office;
        ScreenRegistry none;
        MainWindow w(office.session(), none);
        w.load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorvane 4.00"));
        // After load() the start screen exists and is named frmSplash. Its four buttons carry
        // mnemonics that are part of the checked texts.
        QVERIFY(w.splash());
        QCOMPARE(w.splash()->objectName(), QStringLiteral("frmSplash"));
        const QStringList buttons{"&Entry", "&Print", "F&orm Setup", "&Quit"};
        QCOMPARE((QStringList{w.splash()->entryButton()->text(), w.splash()->printButton()->text(),
                              w.splash()->formSetupButton()->text(), w.splash()->quitButton()->text()}),
                 buttons);
    }

    void loadFailsWithoutClientTable()
    {
        TestOffice office;
        // The three views are dropped before tbl_Record itself; without that table, load() must
        // throw QuorvaneError.
        office.exec("DROP VIEW Qur_Record");
        office.exec("DROP VIEW Qur_IssueWise");
        office.exec("DROP VIEW Qur_Payable");
        office.exec("DROP TABLE tbl_Record");
        ScreenRegistry none;
        MainWindow w(office.session(), none);
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, w.load());
    }

    void quitQuestion()
    {
        TestOffice office;
        RecordingMessages messages;
        ScreenRegistry screens;
        screens.add("frmFamilyMaster", [](MainWindow &) { return new QLineEdit; });
        MainWindow w(office.session(), screens);
        w.load();
        w.show();
        w.openScreen("frmFamilyMaster");

        // With No as the answer, close() returns false, the window stays visible and the open
        // screen survives. The question text, the Question icon and the plain title are all
        // checked.
        messages.answer(false);
        QVERIFY(!w.close());
        QCOMPARE(messages.lastText(), QStringLiteral("Quit Application ?"));
        QCOMPARE(messages.shown.last().icon, MessageService::Icon::Question);
        QCOMPARE(messages.shown.last().title, QStringLiteral("Quorvane"));
        QVERIFY(w.isVisible());
        QVERIFY(w.findScreen("frmFamilyMaster"));

        // Yes lets the same close() go through.
        messages.answer(true);
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
    }

    // Where the user left the window is where it opens next time, from a
    // file of the program's own, never the office's Config.ini.
    void theWindowOpensWhereItWasLeft()
    {
        TestOffice office;
        RecordingMessages messages;
        ScreenRegistry screens;
        {
            MainWindow first(office.session(), screens);
            first.load();
            first.showAsLastTime();
            QVERIFY(first.isMaximized()); // the first time
            first.showNormal();
            // Un-maximised with nothing stored: four fifths of the screen, centred.
            const QRect area = first.screen()->availableGeometry();
            QTRY_VERIFY(!first.isMaximized());
            // The available size is scaled by four fifths, so 1920 by 1040 would give 1536 by 832.
            // The centre may differ by rounding, hence the two-pixel tolerance on the Manhattan
            // distance.
            QCOMPARE(first.geometry().size(), area.size() * 4 / 5);
            QVERIFY((first.geometry().center() - area.center()).manhattanLength() <= 2);
            // This is an arbitrary normal geometry that the second window must reproduce exactly.
            first.setGeometry(120, 90, 900, 640);
            messages.answer(true);
            QVERIFY(first.close());
        }
        // The place is written to Quorvane.ini in the office directory, and Config.ini gets no
        // Window/Geometry value.
        QVERIFY(QFileInfo::exists(office.path("Quorvane.ini")));
        QVERIFY(!Settings(office.path("Config.ini")).readValue("Window", "Geometry").size());

        MainWindow second(office.session(), screens);
        second.load();
        // With a stored geometry, showAsLastTime() no longer maximises.
        second.showAsLastTime();
        QVERIFY(!second.isMaximized());
        QCOMPARE(second.geometry().size(), QSize(900, 640));
        QCOMPARE(second.geometry().topLeft(), QPoint(120, 90));
    }

    void startScreenQuitButtonAsks()
    {
        TestOffice office;
        RecordingMessages messages;
        ScreenRegistry none;
        MainWindow w(office.session(), none);
        w.load();
        w.show();
        messages.answer(false);
        // The start screen's Quit button goes through the same question as closing the window.
        // Answering No keeps the window open, and only one question is shown.
        QTest::mouseClick(w.splash()->quitButton(), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"Quit Application ?"}));
        QVERIFY(w.isVisible());
    }

    void formSetupDropDownHidesPrintForm()
    {
        TestOffice office;
        ScreenRegistry none;
        MainWindow w(office.session(), none);
        w.load();
        w.show();
        // frmReport is the Print Form action. It is taken before the drop-down so its visibility
        // can be compared during and after.
        QAction *printForm = w.actionFor("frmReport");
        // Dropped from the Form Setup button, the Form menu hides Print Form while it is up. It
        // opens with its top-left at the button's bottom-left in global coordinates.
        QTest::mouseClick(w.splash()->formSetupButton(), Qt::LeftButton);
        QTRY_VERIFY(w.formMenu()->isVisible());
        QVERIFY(!printForm->isVisible());
        const QPoint below =
            w.splash()->formSetupButton()->mapToGlobal(QPoint(0, w.splash()->formSetupButton()->height()));
        QCOMPARE(w.formMenu()->pos(), below);
        w.formMenu()->hide();
        // Hiding the menu puts Print Form back, so the hiding lasts only for that drop-down.
        QVERIFY(printForm->isVisible());

        // The Entry button drops the Entry menu in the same way.
        QTest::mouseClick(w.splash()->entryButton(), Qt::LeftButton);
        QTRY_VERIFY(w.entryMenu()->isVisible());
        w.entryMenu()->hide();
    }

    void closingAMaximisedScreenLeavesTheWorkspaceAsAtStart()
    {
        TestOffice office;
        ScreenRegistry screens;
        screens.add("frmEntry", [](MainWindow &) {
            auto *screen = new QWidget;
            // The openMaximized property asks the window to open this screen maximised.
            screen->setProperty("openMaximized", true);
            return screen;
        });
        screens.add("frmSBMaster", [](MainWindow &) {
            auto *screen = new QWidget;
            // This fixed-size screen is used to check that maximising does not carry over to the
            // next screen opened.
            screen->setFixedSize(300, 200);
            return screen;
        });
        MainWindow w(office.session(), screens);
        w.load();
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The start screen is shown inside an MDI sub-window, and its geometry is taken before any
        // other screen opens.
        QMdiSubWindow *splash = w.splash()->parentWidget()->inherits("QMdiSubWindow")
                                    ? static_cast<QMdiSubWindow *>(w.splash()->parentWidget())
                                    : nullptr;
        QVERIFY(splash);
        const QRect atStart = splash->geometry();

        QVERIFY(w.openScreen("frmEntry")->isMaximized());
        w.findScreen("frmEntry")->close();
        QTRY_VERIFY(!w.findScreen("frmEntry"));
        // Once the maximised screen is closed, the start screen's sub-window must be neither
        // maximised nor moved or resized: it has the same rectangle as at start.
        QTRY_VERIFY(!splash->isMaximized());
        QTRY_COMPARE(splash->geometry(), atStart);

        // The next screen opens at its own size hint, not maximised.
        QMdiSubWindow *master = w.openScreen("frmSBMaster");
        QVERIFY(!master->isMaximized());
        QCOMPARE(master->size(), master->sizeHint());
    }

    void aScreenLargerThanTheWorkspaceCanBeScrolledIntoView_data()
    {
        // The rows cover both ways a screen can be larger than the 900 by 650 window: opened
        // maximised with a larger minimum size, or fixed at 1500 by 1100.
        QTest::addColumn<bool>("maximised");
        QTest::newRow("maximised screen") << true;
        QTest::newRow("fixed-size screen") << false;
    }

    void aScreenLargerThanTheWorkspaceCanBeScrolledIntoView()
    {
        QFETCH(bool, maximised);
        TestOffice office;
        ScreenRegistry screens;
        // QPointer clears itself if the screen is destroyed, so QVERIFY(farCorner) also shows that
        // the screen still exists after opening.
        QPointer<QLineEdit> farCorner;
        screens.add("frmEntry", [maximised, &farCorner](MainWindow &) {
            auto *screen = new QWidget;
            if (maximised) {
                screen->setProperty("openMaximized", true);
                screen->setMinimumSize(1500, 1100);
            } else {
                screen->setFixedSize(1500, 1100);
            }
            farCorner = new QLineEdit(screen);
            // The box ends at 1490 by 1090 in the screen, well outside a 900 by 650 window.
            farCorner->setGeometry(1400, 1060, 90, 30);
            return screen;
        });
        MainWindow w(office.session(), screens);
        w.load();
        w.resize(900, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.openScreen("frmEntry"));
        QVERIFY(farCorner);

        // Every scroll bar of the workspace taken to its end brings the far
        // corner of the screen into the window.
        QTRY_VERIFY(!w.centralWidget()->geometry().contains(
            farCorner->mapTo(&w, farCorner->rect().bottomRight())));
        // There are two rounds, each with event processing first, because moving one bar can
        // change the viewport and with it the range or visibility of the other bar. The second
        // round takes any such bar to its new end.
        for (int round = 0; round < 2; ++round) {
            QApplication::processEvents();
            for (QScrollBar *bar : w.centralWidget()->findChildren<QScrollBar *>()) {
                if (bar->isVisible())
                    bar->setValue(bar->maximum());
            }
        }
        QTRY_VERIFY(w.centralWidget()->geometry().contains(
            farCorner->mapTo(&w, farCorner->rect().bottomRight())));
    }

    void oneAltLetterPressDoesOneThing()
    {
        TestOffice office;
        RecordingMessages messages;
        ScreenRegistry screens;
        int finds = 0;
        QPointer<QLineEdit> search;
        screens.add("frmSBMaster", [&](MainWindow &) {
            auto *screen = new QWidget;
            screen->setFixedSize(400, 200);
            // Find has the mnemonic F and takes no focus, so Alt+F has to click it without moving
            // the focus.
            auto *find = new QToolButton(screen);
            find->setText("&Find");
            find->setFocusPolicy(Qt::NoFocus);
            find->setGeometry(10, 10, 60, 30);
            QObject::connect(find, &QToolButton::clicked, [&finds] { ++finds; });
            // The label's B mnemonic goes to its buddy, the search box; the same letter belongs to
            // the Brokerage menu.
            auto *caption = new QLabel("Sub-&Broker Name :", screen);
            caption->setGeometry(10, 60, 150, 25);
            search = new QLineEdit(screen);
            search->setGeometry(170, 60, 150, 25);
            caption->setBuddy(search);
            auto *other = new QLineEdit(screen);
            other->setGeometry(170, 100, 150, 25);
            return screen;
        });
        MainWindow w(office.session(), screens);
        w.load();
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMenu *brokerage = topMenu(w, "&Brokerage");

        // Inside a screen, its own controls win and no letter cycles.
        w.openScreen("frmSBMaster");
        QVERIFY(search);
        // The focus starts in the last box found on the screen rather than in search, so Alt+B has
        // something to move.
        search->parentWidget()->findChildren<QLineEdit *>().last()->setFocus();
        // Pressed twice, Alt+B lands on search both times and never opens the Brokerage menu.
        for (int press = 0; press < 2; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), search.data());
            QVERIFY(!brokerage->isVisible());
        }
        // Each Alt+F clicks Find once, counted 1 and then 2, while the Form menu, also on F, stays
        // shut.
        for (int press = 1; press <= 2; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
            QTRY_COMPARE(finds, press);
            QVERIFY(!w.formMenu()->isVisible());
        }
        // A letter the screen does not carry opens the menu at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(topMenu(w, "&Utility")->isVisible());
        // The Utility menu is closed again, and the test waits until no popup is active before the
        // next key.
        topMenu(w, "&Utility")->hide();
        QTRY_VERIFY(!QApplication::activePopupWidget());

        // On the start screen, its buttons act at the first press.
        w.findScreen("frmSBMaster")->close();
        QTRY_VERIFY(!w.findScreen("frmSBMaster"));
        // With only the start screen left, Alt+E opens the Entry menu on the first press, and
        // Alt+Q, answered No, asks the quit question once.
        QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(w.entryMenu()->isVisible());
        w.entryMenu()->hide();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        messages.answer(false);
        QTest::keyClick(&w, Qt::Key_Q, Qt::AltModifier);
        QTRY_COMPARE(messages.texts(), QStringList{MainWindow::QuitQuestion});
    }

    void upgradeStepRunsWithWindowDisabled()
    {
        TestOffice office;
        ScreenRegistry none;
        MainWindow w(office.session(), none);
        bool disabledDuring = false;
        bool waitShown = false;
        // load() takes a step that it runs with the window. Inside it, runUpgradeStep runs the
        // given work while the main window is disabled and a top-level widget named frmUpdate is
        // visible.
        w.load([&](MainWindow &main) {
            main.runUpgradeStep([&] {
                disabledDuring = !main.isEnabled();
                for (QWidget *top : QApplication::topLevelWidgets())
                    waitShown |= top->objectName() == "frmUpdate" && top->isVisible();
            });
        });
        QVERIFY(disabledDuring);
        QVERIFY(waitShown);
        // After the step the window is enabled again.
        QVERIFY(w.isEnabled());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
