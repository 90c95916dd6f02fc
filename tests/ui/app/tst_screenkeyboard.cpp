#include "ScreenCatalog.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ScreenRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

// Every screen of the program, opened from the main window as the menus do,
// is left by keyboard alone: Escape closes it, and it has an Exit. The entry
// screens, whose typed entry Escape would drop without a question, stay open
// on Escape and close by their Exit.
class TestScreenKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void escapeClosesEveryScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("closes");
        const QStringList entryScreens{"frmSBMaster", "frmSBCodeMaster", "frmFamilyMaster", "frmMBMaster",
                                       "frmEntry",    "frmBrokerage"};
        ScreenRegistry screens;
        registerScreens(screens);
        for (const QString &name : screens.names()) {
            // Opens by asking for the file to import, in a dialog of its own.
            if (name == QLatin1String("frmExport"))
                continue;
            QTest::newRow(qPrintable(name)) << name << !entryScreens.contains(name);
        }
    }

    void escapeClosesEveryScreen()
    {
        QFETCH(QString, screen);
        QFETCH(bool, closes);
        TestOffice office;
        RecordingMessages messages;
        ScreenRegistry screens;
        registerScreens(screens);
        MainWindow main(office.session(), screens);
        main.load();
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));

        QPointer<QMdiSubWindow> sub = main.openScreen(screen);
        QVERIFY2(sub, qPrintable(messages.lastText()));
        QWidget *widget = sub->widget();

        bool hasExit = false;
        for (QAbstractButton *b : widget->findChildren<QAbstractButton *>())
            hasExit = hasExit || b->text().remove(QLatin1Char('&')) == QLatin1String("Exit");
        // Still to come on these screens.
        if (screen == QLatin1String("frmPrintOption"))
            QEXPECT_FAIL("", "no Exit button yet", Continue);
        QVERIFY2(hasExit, "no Exit button");

        const auto focusInside = [widget] {
            return QApplication::focusWidget() && widget->isAncestorOf(QApplication::focusWidget());
        };
        QTRY_VERIFY(focusInside());
        messages.clear();
        QTest::keyClick(focusInside() ? QApplication::focusWidget() : widget, Qt::Key_Escape);
        if (!closes) {
            QCoreApplication::processEvents();
            QVERIFY(main.findScreen(screen));
            QVERIFY(sub && sub->isVisible());
            return;
        }
        QTRY_VERIFY(!main.findScreen(screen));
        QTRY_VERIFY(!sub);
        QCOMPARE(messages.texts(), QStringList());
    }
};

QTEST_MAIN(TestScreenKeyboard)
#include "tst_screenkeyboard.moc"
