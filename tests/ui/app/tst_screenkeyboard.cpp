#include "ScreenCatalog.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/app/SplashScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

Q_DECLARE_METATYPE(MessageService::Answer)

// Every screen of the program, opened from the main window as the menus do,
// is left by keyboard alone: Escape (or Ctrl+F4) closes it, and it has an
// Exit. A screen holding typed entry asks first whether to save it.
class TestScreenKeyboard : public QObject
{
    Q_OBJECT

    struct Opened
    {
        TestOffice office;
        RecordingMessages messages;
        ScreenRegistry screens;
        std::unique_ptr<MainWindow> main;
        QPointer<QMdiSubWindow> sub;
    };

    // The main window shown and active, with `screen` opened from it.
    static bool open(Opened &o, const QString &screen)
    {
        registerScreens(o.screens);
        o.main = std::make_unique<MainWindow>(o.office.session(), o.screens);
        o.main->load();
        o.main->show();
        QApplication::setActiveWindow(o.main.get());
        if (!QTest::qWaitForWindowActive(o.main.get()))
            return false;
        o.sub = o.main->openScreen(screen);
        return o.sub;
    }

    // The Alt letters of what a screen shows when it opens: its buttons,
    // the captions whose box takes the focus, the entries of a menu bar of
    // its own; each with where it is, for the failure message.
    static QMultiMap<QChar, QString> accessKeys(QWidget *screen)
    {
        QMultiMap<QChar, QString> keys;
        const auto add = [&keys](const QString &text, const QObject *holder) {
            for (int i = 0; i + 1 < text.size(); ++i) {
                if (text.at(i) != QLatin1Char('&'))
                    continue;
                if (text.at(i + 1) != QLatin1Char('&'))
                    keys.insert(text.at(i + 1).toUpper(), holder->objectName() + QLatin1Char(' ') + text);
                ++i;
            }
        };
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(screen))
                continue;
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                add(button->text(), w);
            else if (auto *label = qobject_cast<QLabel *>(w);
                     label && label->buddy() && label->buddy()->isVisibleTo(screen))
                add(label->text(), w);
            else if (auto *group = qobject_cast<QGroupBox *>(w))
                add(group->title(), w);
            else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
                for (const QAction *entry : bar->actions())
                    add(entry->text(), entry);
            }
        }
        return keys;
    }

private slots:
    void escapeClosesEveryScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        ScreenRegistry screens;
        registerScreens(screens);
        for (const QString &name : screens.names()) {
            // Opens by asking for the file to import, in a dialog of its own.
            if (name == QLatin1String("frmExport"))
                continue;
            QTest::newRow(qPrintable(name)) << name << int(Qt::Key_Escape) << int(Qt::NoModifier);
        }
        // The workspace's own close key, on a screen with a list and on an
        // entry screen.
        QTest::newRow("frmAssignClient Ctrl+F4")
            << QStringLiteral("frmAssignClient") << int(Qt::Key_F4) << int(Qt::ControlModifier);
        QTest::newRow("frmFamilyMaster Ctrl+F4")
            << QStringLiteral("frmFamilyMaster") << int(Qt::Key_F4) << int(Qt::ControlModifier);
    }

    void escapeClosesEveryScreen()
    {
        QFETCH(QString, screen);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Opened o;
        QVERIFY2(open(o, screen), qPrintable(o.messages.lastText()));
        QWidget *widget = o.sub->widget();

        bool hasExit = false;
        for (QAbstractButton *b : widget->findChildren<QAbstractButton *>())
            hasExit = hasExit || b->text().remove(QLatin1Char('&')) == QLatin1String("Exit");
        QVERIFY2(hasExit, "no Exit button");

        const auto focusInside = [widget] {
            return QApplication::focusWidget() && widget->isAncestorOf(QApplication::focusWidget());
        };
        // The clerk types at once: the focus is in a field of the screen,
        // not on a button of its tool bar.
        const auto onAField = [&focusInside] {
            return focusInside() && !qobject_cast<QToolButton *>(QApplication::focusWidget()) &&
                   !qobject_cast<QPushButton *>(QApplication::focusWidget());
        };
        QTRY_VERIFY2(onAField(), QApplication::focusWidget()
                                     ? qPrintable(QApplication::focusWidget()->objectName())
                                     : "no focus");
        o.messages.clear();
        // A screen opened and left untouched holds nothing to ask about.
        QTest::keyClick(focusInside() ? QApplication::focusWidget() : widget, Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!o.main->findScreen(screen));
        QTRY_VERIFY(!o.sub);
        QVERIFY2(o.messages.texts().isEmpty(), qPrintable(o.messages.texts().join(QLatin1Char('|'))));
    }

    // Exit, Escape and Quit on a screen with typed entry ask "Save the
    // changes to ...?": Yes saves and leaves (or stays when the save is
    // refused), No leaves without saving, Cancel stays with the entry.
    void leavingTypedEntryAsks_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<MessageService::Answer>("answer");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<bool>("saved");
        using C = MessageService::Answer;
        const QString sb = QStringLiteral("frmSBMaster"), code = QStringLiteral("frmSBCodeMaster"),
                      family = QStringLiteral("frmFamilyMaster"), broker = QStringLiteral("frmMBMaster"),
                      client = QStringLiteral("frmEntry"), rules = QStringLiteral("frmBrokerage");
        QTest::newRow("sub-broker, Escape, Yes saves") << sb << "txtSBName"
                                                       << "Escape" << C::Yes << true << true;
        QTest::newRow("sub-broker, Quit, No") << sb << "txtSBName"
                                              << "Quit" << C::No << true << false;
        QTest::newRow("family, Exit, No") << family << "txtFName"
                                          << "Exit" << C::No << true << false;
        QTest::newRow("family, Exit, Yes saves") << family << "txtFName"
                                                 << "Exit" << C::Yes << true << true;
        QTest::newRow("broker, Quit, Cancel stays") << broker << "txtMBName"
                                                    << "Quit" << C::Cancel << false << false;
        QTest::newRow("broker, Escape, Cancel stays") << broker << "txtMBName"
                                                      << "Escape" << C::Cancel << false << false;
        // No sub-broker to choose: the save is refused and the screen stays.
        QTest::newRow("code, Escape, Yes refused") << code << "txtDesName"
                                                   << "Escape" << C::Yes << false << false;
        QTest::newRow("client, Exit, Cancel stays") << client << "txtFirstName1"
                                                    << "Exit" << C::Cancel << false << false;
        QTest::newRow("client, Escape, No") << client << "txtFirstName1"
                                            << "Escape" << C::No << true << false;
        QTest::newRow("client, Quit, Yes refused") << client << "txtFirstName1"
                                                   << "Quit" << C::Yes << false << false;
        QTest::newRow("rules, Escape, Cancel stays") << rules << "txtVal"
                                                     << "Escape" << C::Cancel << false << false;
        QTest::newRow("rules, Exit, No") << rules << "txtVal"
                                         << "Exit" << C::No << true << false;
    }

    void leavingTypedEntryAsks()
    {
        QFETCH(QString, screen);
        QFETCH(QString, field);
        QFETCH(QString, leave);
        QFETCH(MessageService::Answer, answer);
        QFETCH(bool, leaves);
        QFETCH(bool, saved);
        Opened o;
        QVERIFY2(open(o, screen), qPrintable(o.messages.lastText()));
        QWidget *widget = o.sub->widget();
        auto *box = widget->findChild<QLineEdit *>(field);
        QVERIFY(box);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("RAMAN"));
        o.messages.clear();

        const bool quitting = leave == QLatin1String("Quit");
        if (quitting)
            o.messages.answer(true); // "Quit Application ?"
        o.messages.answerChoice(answer);
        if (leave == QLatin1String("Escape")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (leave == QLatin1String("Exit")) {
            QAbstractButton *exit = nullptr;
            for (QAbstractButton *b : widget->findChildren<QAbstractButton *>()) {
                if (b->text().remove(QLatin1Char('&')) == QLatin1String("Exit"))
                    exit = b;
            }
            QVERIFY(exit);
            exit->click();
        } else {
            o.main->close();
        }

        const QString question = QStringLiteral("Save the changes to %1?").arg(widget->windowTitle());
        QCOMPARE(o.messages.texts().count(question), 1);
        QCOMPARE(o.messages.texts().contains(QStringLiteral("Record is Saved")), saved);
        if (leaves) {
            QTRY_VERIFY(!o.sub);
            if (quitting)
                QVERIFY(!o.main->isVisible());
            return;
        }
        QCoreApplication::processEvents();
        QVERIFY(o.sub && o.sub->isVisible());
        QCOMPARE(box->text(), QStringLiteral("RAMAN"));
        // Kept entry keeps the program too.
        QVERIFY(o.main->isVisible());
    }

    // On every screen each Alt letter names one control, and none takes a
    // letter of the main window's menu bar, which stays reachable by Alt.
    void accessKeysAreUniqueAndLeaveTheMenuBar_data()
    {
        QTest::addColumn<QString>("screen");
        ScreenRegistry screens;
        registerScreens(screens);
        for (const QString &name : screens.names()) {
            if (name != QLatin1String("frmExport"))
                QTest::newRow(qPrintable(name)) << name;
        }
    }

    void accessKeysAreUniqueAndLeaveTheMenuBar()
    {
        QFETCH(QString, screen);
        Opened o;
        QVERIFY2(open(o, screen), qPrintable(o.messages.lastText()));
        QSet<QChar> menuLetters;
        for (const QAction *entry : o.main->menuBar()->actions()) {
            const int at = entry->text().indexOf(QLatin1Char('&'));
            if (at >= 0)
                menuLetters.insert(entry->text().at(at + 1).toUpper());
        }
        QCOMPARE(menuLetters.size(), 6);
        const QMultiMap<QChar, QString> keys = accessKeys(o.sub->widget());
        QStringList faults;
        for (const QChar letter : keys.uniqueKeys()) {
            const QStringList holders = keys.values(letter);
            if (holders.size() > 1)
                faults
                    << QStringLiteral("Alt+%1 twice: %2").arg(letter).arg(holders.join(QStringLiteral(", ")));
            if (menuLetters.contains(letter))
                faults << QStringLiteral("Alt+%1 hides the menu: %2")
                              .arg(letter)
                              .arg(holders.join(QStringLiteral(", ")));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Within each drop-down of the main window a letter chooses one item.
    void menuLettersAreUniqueInEachMenu()
    {
        Opened o;
        registerScreens(o.screens);
        MainWindow main(o.office.session(), o.screens);
        QStringList faults;
        for (const QMenu *menu : main.menuBar()->findChildren<QMenu *>()) {
            QMultiMap<QChar, QString> letters;
            for (const QAction *item : menu->actions()) {
                const int at = item->text().indexOf(QLatin1Char('&'));
                if (at >= 0 && at + 1 < item->text().size())
                    letters.insert(item->text().at(at + 1).toUpper(), item->text());
            }
            for (const QChar letter : letters.uniqueKeys()) {
                if (letters.count(letter) > 1)
                    faults << menu->title() + QStringLiteral(": ") +
                                  letters.values(letter).join(QStringLiteral(", "));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Closing a screen hands the keyboard to the screen below; with none
    // left no button of the start screen holds it, so Enter does nothing.
    void closingAScreenHandsTheKeyboardOn()
    {
        Opened o;
        QVERIFY(open(o, QStringLiteral("frmFamilyMaster")));
        QPointer<QMdiSubWindow> below = o.sub;
        QPointer<QMdiSubWindow> top = o.main->openScreen(QStringLiteral("frmAssignClient"));
        QVERIFY(top);
        QTRY_VERIFY(top->widget()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!top);
        QTRY_VERIFY(QApplication::focusWidget() &&
                    below->widget()->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtFName"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!below);
        QTRY_VERIFY(QApplication::focusWidget() &&
                    !o.main->splash()->isAncestorOf(QApplication::focusWidget()));
        o.messages.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(o.messages.texts(), QStringList());
        QVERIFY(o.main->isVisible());
    }

    // At 1024 by 768 every screen is whole: nothing scrolls, nothing lies
    // beyond the workspace.
    void everyScreenFitsTheSmallestScreen_data()
    {
        QTest::addColumn<QString>("screen");
        ScreenRegistry screens;
        registerScreens(screens);
        for (const QString &name : screens.names()) {
            if (name != QLatin1String("frmExport"))
                QTest::newRow(qPrintable(name)) << name;
        }
    }

    void everyScreenFitsTheSmallestScreen()
    {
        QFETCH(QString, screen);
        Opened o;
        registerScreens(o.screens);
        o.main = std::make_unique<MainWindow>(o.office.session(), o.screens);
        o.main->load();
        // The window manager's title bar takes a little of the 768.
        o.main->resize(1024, 740);
        o.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(o.main.get()));
        o.sub = o.main->openScreen(screen);
        QVERIFY(o.sub);
        QCoreApplication::processEvents();
        const auto *scroller = o.main->findChild<QScrollArea *>(QStringLiteral("scrWorkspace"));
        QVERIFY(scroller);
        QTRY_COMPARE(scroller->horizontalScrollBar()->maximum(), 0);
        QTRY_COMPARE(scroller->verticalScrollBar()->maximum(), 0);
        const QRect room = o.main->workspace()->viewport()->rect();
        QVERIFY2(room.contains(o.sub->geometry()), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                                                  .arg(o.sub->width())
                                                                  .arg(o.sub->height())
                                                                  .arg(room.width())
                                                                  .arg(room.height())));
    }
};

QTEST_MAIN(TestScreenKeyboard)
#include "tst_screenkeyboard.moc"
