#include "core/common/QuorvaneError.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/app/SplashScreen.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

QStringList captions(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions) {
        if (!a->isSeparator())
            out << a->text();
    }
    return out;
}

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
        QCOMPARE(captions(form->actions().first()->menu()->actions()),
                 QStringList({"Form Setup &Grid View", "Form Setup &Designer View"}));
        QMenu *brokerage = topMenu(w, "&Brokerage");
        QCOMPARE(captions(brokerage->actions()),
                 QStringList({"&Brokerage Entry", "&Assign Client To Broker", "&Report"}));
        QCOMPARE(captions(brokerage->actions().last()->menu()->actions()),
                 QStringList({"&Issue Wise Brokerage", "&Broker Wise Brokerage",
                              "&Receivable Brokerage - Issue Wise", "Re&ceivable Brokerage - Broker Wise",
                              "&Payable Brokerage - Issue Wise", "&Payable Brokerage - Broker Wise"}));
        QCOMPARE(captions(topMenu(w, "&Utility")->actions()),
                 QStringList({"&Import Form", "&Remark", "&Print Option", "Record of Printed &Form",
                              "Import &Data"}));
        QVERIFY(!topMenu(w, "&Quit"));
    }

    void onlyRegisteredScreensAreOffered()
    {
        TestOffice office;
        ScreenRegistry screens;
        int made = 0;
        screens.add("frmSBMaster", [&made](MainWindow &) {
            ++made;
            return new QLineEdit;
        });
        MainWindow w(office.session(), screens);
        w.load();
        QVERIFY(w.actionFor("frmSBMaster")->isEnabled());
        QVERIFY(!w.actionFor("frmEntry")->isEnabled());
        QVERIFY(!w.actionFor("frmReport")->isEnabled());
        QVERIFY(!w.openScreen("frmEntry"));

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
        screens.add("frmReport", [](MainWindow &) -> QWidget * {
            throw QuorvaneError(3001, "test", "no such table: tbl_Format");
        });
        MainWindow w(office.session(), screens);
        w.load();
        QVERIFY(!w.openScreen("frmReport"));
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

        messages.answer(false);
        QVERIFY(!w.close());
        QCOMPARE(messages.lastText(), QStringLiteral("Quit Application ?"));
        QCOMPARE(messages.shown.last().icon, MessageService::Icon::Question);
        QCOMPARE(messages.shown.last().title, QStringLiteral("Quorvane"));
        QVERIFY(w.isVisible());
        QVERIFY(w.findScreen("frmFamilyMaster"));

        messages.answer(true);
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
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
        QAction *printForm = w.actionFor("frmReport");
        QTest::mouseClick(w.splash()->formSetupButton(), Qt::LeftButton);
        QTRY_VERIFY(w.formMenu()->isVisible());
        QVERIFY(!printForm->isVisible());
        const QPoint below =
            w.splash()->formSetupButton()->mapToGlobal(QPoint(0, w.splash()->formSetupButton()->height()));
        QCOMPARE(w.formMenu()->pos(), below);
        w.formMenu()->hide();
        QVERIFY(printForm->isVisible());

        QTest::mouseClick(w.splash()->entryButton(), Qt::LeftButton);
        QTRY_VERIFY(w.entryMenu()->isVisible());
        w.entryMenu()->hide();
    }

    void upgradeStepRunsWithWindowDisabled()
    {
        TestOffice office;
        ScreenRegistry none;
        MainWindow w(office.session(), none);
        bool disabledDuring = false;
        bool waitShown = false;
        w.load([&](MainWindow &main) {
            main.runUpgradeStep([&] {
                disabledDuring = !main.isEnabled();
                for (QWidget *top : QApplication::topLevelWidgets())
                    waitShown |= top->objectName() == "frmUpdate" && top->isVisible();
            });
        });
        QVERIFY(disabledDuring);
        QVERIFY(waitShown);
        QVERIFY(w.isEnabled());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
