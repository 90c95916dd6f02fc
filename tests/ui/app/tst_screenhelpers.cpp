/*
 * Tests the small helpers that entry screens are built from: message boxes, the busy pointer,
 * upper-case typing, the Enter chain, select-on-entry, the blinking mode label, the toolbar
 * pattern and the font list. It also tests placing fixed screens and the edge resizer's pointer,
 * edge and drag rules. Most tests build a Form, a shown and active widget with three boxes and a
 * Save button, and drive it with QTest keys and clicks. The resizer is checked first through its
 * static functions on plain numbers, then through synthetic mouse events on a label sized in
 * twips.
 */
#include "core/common/QuorvaneError.h"
#include "support/TestOffice.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/EdgeResizer.h"
#include "ui/app/EnterChain.h"
#include "ui/app/FontList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ModeLabel.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/ToolBarPattern.h"
#include "ui/app/Twips.h"
#include "ui/app/UpperCaseTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A small entry screen: three boxes and a Save button, shown and active.
struct Form
{
    // The screen owns every child below. The pointers are filled in member order, before the
    // constructor body lays them out.
    QWidget screen;
    QLineEdit *first = new QLineEdit(&screen);
    QLineEdit *second = new QLineEdit(&screen);
    QLineEdit *third = new QLineEdit(&screen);
    QPushButton *save = new QPushButton(QStringLiteral("&Save"), &screen);

    Form()
    {
        auto *layout = new QVBoxLayout(&screen);
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second),
                           static_cast<QWidget *>(third), static_cast<QWidget *>(save)})
            layout->addWidget(w);
        screen.show();
        // The screen is made active so that setFocus and key clicks reach the boxes.
        QApplication::setActiveWindow(&screen);
    }
};

// The event goes straight to the widget, synchronously, with exact button and held-button values,
// so a move with the left button held can be told from a plain hover.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Converts a point in twips to pixels at the given widget's resolution, X and Y separately.
QPoint pixelsAt(double xTwips, double yTwips, const QWidget *w)
{
    return {Twips::toPixelsX(xTwips, w), Twips::toPixelsY(yTwips, w)};
}

} // namespace

class TestScreenHelpers : public QObject
{
    Q_OBJECT

private slots:
    // The real boxes: a failure shows what went wrong, the step that failed
    // only under Details; the title is never cut; Escape on the save
    // question is Cancel.
    void realBoxesShowAndAnswer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        QTest::addColumn<int>("answer");
        QTest::newRow("failure") << "failure" << int(Qt::Key_Return) << "The disk is full."
                                 << "Step: cmdbtn_click" << -1;
        QTest::newRow("information") << "information" << int(Qt::Key_Return) << "Record is Saved"
                                     << "" << -1;
        QTest::newRow("save question, Escape") << "question" << int(Qt::Key_Escape) << "Save the changes?"
                                               << "" << int(MessageService::Answer::Cancel);
        QTest::newRow("save question, Enter") << "question" << int(Qt::Key_Return) << "Save the changes?"
                                              << "" << int(MessageService::Answer::Yes);
    }

    void realBoxesShowAndAnswer()
    {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, details);
        QFETCH(int, answer);
        MessageService::setDefaultTitle(QStringLiteral("Quorvane 4.00"));
        BoxMessageService boxes;
        QString seenText, seenDetails;
        int seenWidth = 0;
        // A message box runs modally and blocks the call below. So a 10 ms timer looks for the
        // active box, records its text, details and width once, stops, and then presses the row's
        // key to answer it.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            seenText = box->text();
            seenDetails = box->detailedText();
            seenWidth = box->width();
            QTest::keyClick(box, Qt::Key(key));
        });
        poll.start();
        // got stays -1 for failure and information, which return no answer; only choose() gives
        // one.
        int got = -1;
        if (kind == QLatin1String("failure"))
            boxes.failure(QStringLiteral("cmdbtn_click"), QStringLiteral("The disk is full."));
        else if (kind == QLatin1String("information"))
            boxes.information(text);
        else
            got = int(boxes.choose(text));
        QCOMPARE(seenText, text);
        QCOMPARE(seenDetails, details);
        QCOMPARE(got, answer);
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The box must be wider than the title in bold plus 100 pixels, so the title is not cut
        // off.
        QVERIFY(seenWidth > QFontMetrics(bold).horizontalAdvance(QStringLiteral("Quorvane 4.00")) + 100);
    }

    // During a long action the pointer waits and the screen takes no keys;
    // after it, also after a failure, the pointer, the screen and the
    // keyboard are as they were. Given what runs, a notice says so and its
    // bar follows the steps.
    void busyPointerLastsForTheWorkOnly_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("fails");
        QTest::newRow("plain, completes") << QString() << false;
        QTest::newRow("plain, fails") << QString() << true;
        QTest::newRow("with a notice, completes") << "Assigning clients" << false;
        QTest::newRow("with a notice, fails") << "Calculating brokerage" << true;
    }

    void busyPointerLastsForTheWorkOnly()
    {
        QFETCH(QString, what);
        QFETCH(bool, fails);
        Form form;
        form.second->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form.second);
        QVERIFY(!QApplication::overrideCursor());
        bool ran = false;
        const auto work = [&] {
            // BusyCursor lives only for the lambda's scope. Leaving that scope, normally or by the
            // throw below, must undo everything it did.
            BusyCursor busy(&form.screen, what);
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            QVERIFY(!form.screen.isEnabled());
            QCOMPARE(busy.notice() != nullptr, !what.isEmpty());
            if (busy.notice()) {
                QVERIFY(busy.notice()->isVisible());
                QVERIFY(busy.notice()->findChild<QLabel *>()->text().startsWith(what));
                auto *bar = busy.notice()->findChild<QProgressBar *>();
                QCOMPARE(bar->maximum(), 0); // moving until steps are known
                // progress(2, 5) makes the bar determinate, with maximum 5 and value 2.
                busy.progress(2, 5);
                QCOMPARE(bar->maximum(), 5);
                QCOMPARE(bar->value(), 2);
            }
            ran = true;
            if (fails)
                throw QuorvaneError(1, QStringLiteral("step"), QStringLiteral("it failed"));
        };
        bool thrown = false;
        try {
            work();
        } catch (const QuorvaneError &) {
            thrown = true;
        }
        QVERIFY(ran);
        QCOMPARE(thrown, fails);
        // After the scope there is no override cursor, the screen is enabled, the fraBusy notice
        // is gone and the focus is back on the second box.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(form.screen.isEnabled());
        QVERIFY(!form.screen.findChild<QWidget *>("fraBusy"));
        QCOMPARE(QApplication::focusWidget(), form.second);
    }

    void typingIsUpperCasedOnTheScreenOnly()
    {
        Form form;
        // Installed on the screen only; the outside box below keeps lower-case typing.
        UpperCaseTyping::install(&form.screen);
        QLineEdit outside;
        form.first->setFocus();
        QTest::keyClicks(form.first, QStringLiteral("d'souza 12 ß"));
        // Letters are upper-cased and other characters kept; ß becomes SS, as QString::toUpper
        // gives it.
        QCOMPARE(form.first->text(), QStringLiteral("D'SOUZA 12 SS"));

        // A shortcut is not typing: Ctrl+A still selects all.
        QTest::keyClick(form.first, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(form.first->selectedText(), form.first->text());

        QTest::keyClicks(&outside, QStringLiteral("abc"));
        QCOMPARE(outside.text(), QStringLiteral("abc"));
    }

    void enterMovesAlongTheChainAndPressesTheButton()
    {
        Form form;
        // The chain is owned by the screen through its parent. add() returns the chain so entries
        // can be listed in Enter order, each with an optional check that must return true before
        // the focus may leave that entry.
        auto *chain = new EnterChain(&form.screen);
        bool secondMayLeave = false;
        chain->add(form.first)
            .add(form.second, [&] { return secondMayLeave; })
            .add(form.third)
            .add(form.save);
        int saved = 0;
        QObject::connect(form.save, &QPushButton::clicked, [&] { ++saved; });

        form.first->setFocus();
        form.first->setText(QStringLiteral("A"));
        // Return moves on without changing the text.
        QTest::keyClick(form.first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.second);
        QCOMPARE(form.first->text(), QStringLiteral("A"));

        // Key_Enter is handled like Return, and while the check returns false the focus stays put.
        QTest::keyClick(form.second, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), form.second); // its check failed
        secondMayLeave = true;
        QTest::keyClick(form.second, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), form.third);
        QTest::keyClick(form.third, Qt::Key_Return);
        // A Return that lands on Save does not click it; a further Return on Save clicks it once.
        QCOMPARE(QApplication::focusWidget(), form.save);
        QCOMPARE(saved, 0);
        QTest::keyClick(form.save, Qt::Key_Return);
        QCOMPARE(saved, 1);
    }

    void routeAndLeavingForward()
    {
        Form form;
        auto *chain = new EnterChain(&form.screen);
        chain->add(form.first).add(form.second).add(form.third);
        // The route overrides the chain's order for first: empty text jumps to third, and any text
        // goes to second.
        chain->setRoute(form.first, [&] { return form.first->text().isEmpty() ? form.third : form.second; });
        // Leaving forward is forced from second, so even Backtab goes on to third.
        chain->setLeaveForward(form.second);

        form.first->setFocus();
        QTest::keyClick(form.first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.third);
        form.first->setFocus();
        form.first->setText(QStringLiteral("X"));
        QTest::keyClick(form.first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.second);

        // Backtab would go back to the first box; leaving forward overrides it.
        QTest::keyClick(form.second, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.third);
        // A screen moving the focus itself is left alone.
        form.second->setFocus();
        form.first->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.first);
    }

    void enteringABoxSelectsItsText()
    {
        Form form;
        SelectAllOnEntry::install(form.second);
        form.second->setText(QStringLiteral("SHARMA"));
        form.third->setText(QStringLiteral("NOT SELECTED"));
        // Focus given by code selects all of second's text.
        form.first->setFocus();
        form.second->setFocus();
        QCOMPARE(form.second->selectedText(), QStringLiteral("SHARMA"));

        form.first->setFocus();
        // A mouse click also selects all of it; QTRY waits in case the selection is made after the
        // click has been handled.
        QTest::mouseClick(form.second, Qt::LeftButton, {}, QPoint(3, form.second->height() / 2));
        QTRY_COMPARE(form.second->selectedText(), QStringLiteral("SHARMA"));

        // third has no helper, so clicking it leaves nothing selected.
        QTest::mouseClick(form.third, Qt::LeftButton, {}, QPoint(3, form.third->height() / 2));
        QCoreApplication::processEvents();
        QVERIFY(form.third->selectedText().isEmpty());
    }

    void enteringAnEditableListSelectsItsText()
    {
        QWidget screen;
        auto *before = new QLineEdit(&screen);
        auto *list = new QComboBox(&screen);
        list->setEditable(true);
        list->move(0, 40);
        SelectAllOnEntry::install(list);
        list->setEditText(QStringLiteral("NSDL PARTICIPANT"));
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        before->setFocus();
        // The text is deselected first, so the selection seen afterwards is one made on entry: by
        // Tab here, and by a click on the list's line edit below.
        list->lineEdit()->deselect();
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_COMPARE(list->lineEdit()->selectedText(), QStringLiteral("NSDL PARTICIPANT"));

        before->setFocus();
        list->lineEdit()->deselect();
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton, {}, QPoint(3, list->lineEdit()->height() / 2));
        QTRY_COMPARE(list->lineEdit()->selectedText(), QStringLiteral("NSDL PARTICIPANT"));
    }

    void modeLabelShowsTheModeAndBlinks()
    {
        QWidget screen;
        auto *label = new ModeLabel(&screen);
        screen.show();
        QCOMPARE(label->objectName(), QStringLiteral("lblMode"));
        QCOMPARE(label->text(), QStringLiteral("Add New"));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(label->font().bold());
        label->setMode(ModeLabel::Mode::Edit);
        QCOMPARE(label->text(), QStringLiteral("Edit"));

        // Blinking toggles visibility: from its present state, the label flips within a second and
        // flips back within another.
        const bool hidden = label->isHidden();
        QTRY_COMPARE_WITH_TIMEOUT(label->isHidden(), !hidden, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(label->isHidden(), hidden, 1000);
        label->setMode(ModeLabel::Mode::AddNew);
        QCOMPARE(label->text(), QStringLiteral("Add New"));
    }

    void everyToolBarHasTheOnePattern()
    {
        TestOffice office;
        ScreenRegistry none;
        MainWindow main(office.session(), none);
        // The main window keeps a hidden label, picToolbar, that holds the pattern picture.
        auto *picture = main.findChild<QLabel *>(QStringLiteral("picToolbar"));
        QVERIFY(picture);
        QVERIFY(picture->isHidden());

        QToolBar first;
        ToolBarPattern::apply(&first);
        // Equal cache keys mean the toolbar's background texture is that same pixmap, and a second
        // toolbar gets it without changing the first.
        const qint64 key = first.palette().brush(QPalette::Window).texture().cacheKey();
        QCOMPARE(key, picture->pixmap().cacheKey());
        QToolBar second;
        ToolBarPattern::apply(&second);
        QCOMPARE(second.palette().brush(QPalette::Window).texture().cacheKey(), key);
        QCOMPARE(first.palette().brush(QPalette::Window).texture().cacheKey(), key);
        QVERIFY(first.autoFillBackground());
    }

    void fontListHoldsTheInstalledFamilies()
    {
        QComboBox list;
        // An item already in the list must not survive; the result is exactly the families in
        // QFontDatabase order.
        list.addItem(QStringLiteral("stale item"));
        FontList::fill(&list);
        QStringList shown;
        for (int i = 0; i < list.count(); ++i)
            shown << list.itemText(i);
        QCOMPARE(shown, QFontDatabase::families());
    }

    void placingAFixedScreen_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("aboveTwips");
        QTest::addColumn<QPoint>("expected");
        // At 96 dots per inch 500 twips are 33 pixels, 300 are 20.
        QTest::newRow("centred, 500 above") << QSize(1000, 800) << QSize(400, 300) << 500 << QPoint(300, 217);
        QTest::newRow("centred, 300 above") << QSize(1000, 800) << QSize(400, 300) << 300 << QPoint(300, 230);
        // Here y = (320 - 300) / 2 - 33 = -23, which is held at 0. On the next row, x = (300 -
        // 400) / 2 = -50 is held at 0, and y stays at 250.
        QTest::newRow("never above the top") << QSize(500, 320) << QSize(400, 300) << 500 << QPoint(50, 0);
        QTest::newRow("never left of the edge") << QSize(300, 800) << QSize(400, 300) << 0 << QPoint(0, 250);
    }

    void placingAFixedScreen()
    {
        QFETCH(QSize, area);
        QFETCH(QSize, box);
        QFETCH(int, aboveTwips);
        QFETCH(QPoint, expected);
        QWidget ref;
        // The test is skipped rather than failed at other resolutions.
        if (ref.logicalDpiY() != 96)
            QSKIP("the expected pixels are worked out at 96 dots per inch");
        QCOMPARE(ScreenWindow::centredAbove(area, box, aboveTwips, &ref), expected);
    }

    void fixedScreenOpensCentredWithoutMaximizeBox()
    {
        TestOffice office;
        ScreenRegistry screens;
        screens.add(QStringLiteral("frmFixed"), [](MainWindow &) {
            auto *w = new QWidget;
            w->setFixedSize(300, 200);
            return w;
        });
        MainWindow main(office.session(), screens);
        main.resize(1000, 800);
        main.show();
        QMdiSubWindow *sub = main.openScreen(QStringLiteral("frmFixed"));
        QVERIFY(sub);
        // A fixed screen gets neither a maximise nor a minimise button. Its position matches
        // centredAbove over the workspace viewport with 500 twips.
        QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(sub->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(sub->pos(),
                 ScreenWindow::centredAbove(main.workspace()->viewport()->size(), sub->size(), 500, &main));

        // ScreenWindow::close takes the screen widget, not the sub-window, and findScreen
        // afterwards finds nothing.
        ScreenWindow::close(sub->widget());
        QTRY_VERIFY(!main.findScreen(QStringLiteral("frmFixed")));
    }

    void resizePointer_data()
    {
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<int>("pointer");
        // An element of 1000 by 300 twips.
        QTest::newRow("top-left corner") << QPointF(49, 49) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top-right corner") << QPointF(960, 10) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-right corner") << QPointF(990, 290) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-left corner") << QPointF(10, 260) << int(Qt::SizeBDiagCursor);
        QTest::newRow("left edge") << QPointF(10, 150) << int(Qt::SizeHorCursor);
        QTest::newRow("right edge") << QPointF(980, 150) << int(Qt::SizeHorCursor);
        QTest::newRow("top edge") << QPointF(500, 10) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom edge") << QPointF(500, 280) << int(Qt::SizeVerCursor);
        QTest::newRow("middle") << QPointF(500, 150) << int(Qt::ArrowCursor);
        // Positions are in the element's twips. A point near one border gets that border's
        // pointer, and one near two borders gets a diagonal. The middle, x of exactly 0, and
        // points on the line at 50 get the arrow.
        QTest::newRow("on the band line, top") << QPointF(50, 10) << int(Qt::ArrowCursor);
        QTest::newRow("on the band line, left") << QPointF(10, 50) << int(Qt::ArrowCursor);
        QTest::newRow("left edge at x 0") << QPointF(0, 150) << int(Qt::ArrowCursor);
    }

    void resizePointer()
    {
        QFETCH(QPointF, pos);
        QFETCH(int, pointer);
        QCOMPARE(int(EdgeResizer::pointerFor(QSizeF(1000, 300), pos)), pointer);
    }

    void resizeStart_data()
    {
        // edgeFor gets no size: the pointer shape fixes the axis, and the position only picks the
        // near or the far end.
        QTest::addColumn<int>("pointer");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<int>("edge");
        using E = EdgeResizer::Edge;
        QTest::newRow("diagonal \\ near left")
            << int(Qt::SizeFDiagCursor) << QPointF(50, 40) << int(E::TopLeft);
        QTest::newRow("diagonal \\ far")
            << int(Qt::SizeFDiagCursor) << QPointF(990, 290) << int(E::BottomRight);
        QTest::newRow("diagonal / near left")
            << int(Qt::SizeBDiagCursor) << QPointF(10, 290) << int(E::BottomLeft);
        QTest::newRow("diagonal / far") << int(Qt::SizeBDiagCursor) << QPointF(990, 10) << int(E::TopRight);
        QTest::newRow("vertical near top") << int(Qt::SizeVerCursor) << QPointF(500, 50) << int(E::Top);
        QTest::newRow("vertical far") << int(Qt::SizeVerCursor) << QPointF(500, 290) << int(E::Bottom);
        QTest::newRow("horizontal near left") << int(Qt::SizeHorCursor) << QPointF(50, 150) << int(E::Left);
        QTest::newRow("horizontal far") << int(Qt::SizeHorCursor) << QPointF(990, 150) << int(E::Right);
        QTest::newRow("arrow") << int(Qt::ArrowCursor) << QPointF(10, 10) << int(E::None);
    }

    void resizeStart()
    {
        QFETCH(int, pointer);
        QFETCH(QPointF, pos);
        QFETCH(int, edge);
        QCOMPARE(int(EdgeResizer::edgeFor(Qt::CursorShape(pointer), pos)), edge);
    }

    void draggedGeometry_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("expected");
        using E = EdgeResizer::Edge;
        const QRect s(100, 100, 200, 50);
        // On the 200 by 50 rectangle at 100,100, Right adds 30 to the width and ignores the
        // vertical 99. Left moves x to 80 while the right edge stays at 300.
        QTest::newRow("right wider") << int(E::Right) << QPoint(30, 99) << QRect(100, 100, 230, 50);
        QTest::newRow("left keeps right") << int(E::Left) << QPoint(-20, 5) << QRect(80, 100, 220, 50);
        QTest::newRow("top-left") << int(E::TopLeft) << QPoint(10, 10) << QRect(110, 110, 190, 40);
        QTest::newRow("bottom-left") << int(E::BottomLeft) << QPoint(10, 10) << QRect(110, 100, 190, 60);
        QTest::newRow("top-right") << int(E::TopRight) << QPoint(10, 10) << QRect(100, 110, 210, 40);
        QTest::newRow("bottom") << int(E::Bottom) << QPoint(50, -20) << QRect(100, 100, 200, 30);
        // Left by 400 would leave a width of -200, so it is held at the minimum 10 with the right
        // edge kept at 300, giving x 290. Top by 80 likewise keeps the bottom at 150 and gives y
        // 140 and height 10.
        QTest::newRow("not below the minimum") << int(E::Left) << QPoint(400, 0) << QRect(290, 100, 10, 50);
        QTest::newRow("top past the bottom") << int(E::Top) << QPoint(0, 80) << QRect(100, 140, 200, 10);
        Q_UNUSED(s);
    }

    void draggedGeometry()
    {
        QFETCH(int, edge);
        QFETCH(QPoint, delta);
        QFETCH(QRect, expected);
        QCOMPARE(
            EdgeResizer::dragged(QRect(100, 100, 200, 50), EdgeResizer::Edge(edge), delta, QSize(10, 10)),
            expected);
    }

    void dragFollowsTheMouseUntilRelease()
    {
        QWidget sheet;
        sheet.resize(800, 600);
        auto *element = new QLabel(QStringLiteral("FirstName1"), &sheet);
        // The label is sized from twips, so the twip positions below land in the same bands as in
        // resizePointer.
        element->setGeometry(100, 100, Twips::toPixelsX(1000, element), Twips::toPixelsY(300, element));
        auto *resizer = new EdgeResizer(element);
        QList<QRect> finished;
        connect(resizer, &EdgeResizer::resizeFinished, this, [&](const QRect &g) { finished << g; });
        sheet.show();
        const QRect start = element->geometry();

        // The arrow in the middle: a press starts nothing.
        const QPoint middle = pixelsAt(500, 150, element);
        // A move without buttons only sets the pointer shape.
        sendMouse(element, QEvent::MouseMove, middle, Qt::NoButton, Qt::NoButton);
        QCOMPARE(element->cursor().shape(), Qt::ArrowCursor);
        sendMouse(element, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(!resizer->isResizing());
        sendMouse(element, QEvent::MouseMove, middle + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
        sendMouse(element, QEvent::MouseButtonRelease, middle + QPoint(20, 0), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(element->geometry(), start);
        QVERIFY(finished.isEmpty());

        // The right edge: the drag follows the mouse until the button is released.
        const QPoint right = pixelsAt(980, 150, element);
        sendMouse(element, QEvent::MouseMove, right, Qt::NoButton, Qt::NoButton);
        QCOMPARE(element->cursor().shape(), Qt::SizeHorCursor);
        sendMouse(element, QEvent::MouseButtonPress, right, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(resizer->isResizing());
        // The second move sets the size from the press point rather than adding to the first: 15
        // then 40 gives a label 40 wider. The vertical 7 is ignored for the right edge.
        sendMouse(element, QEvent::MouseMove, right + QPoint(15, 0), Qt::NoButton, Qt::LeftButton);
        sendMouse(element, QEvent::MouseMove, right + QPoint(40, 7), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(element->geometry(), start.adjusted(0, 0, 40, 0));
        sendMouse(element, QEvent::MouseButtonRelease, right + QPoint(40, 7), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!resizer->isResizing());
        // resizeFinished fires once, on release, with the final geometry.
        QCOMPARE(finished, QList<QRect>{start.adjusted(0, 0, 40, 0)});
        // After the release the mouse no longer drags.
        sendMouse(element, QEvent::MouseMove, right + QPoint(60, 7), Qt::NoButton, Qt::NoButton);
        QCOMPARE(element->geometry(), start.adjusted(0, 0, 40, 0));
    }
};

QTEST_MAIN(TestScreenHelpers)
#include "tst_screenhelpers.moc"
