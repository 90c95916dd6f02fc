/*
 * Drives the sub-broker, sub-broker code, family and broker master screens through their widgets
 * as a user would, then checks what reaches the test database, which messages appear and where the
 * focus lands. Each test builds a fresh TestOffice database and may seed rows with SQL. It then
 * either wraps a single MasterScreen in the Screen helper or opens screens through a MainWindow
 * whose ScreenRegistry is filled by MasterScreens::registerAll. RecordingMessages keeps every
 * message shown, with its text and icon, and supplies scripted answers to questions. Widgets are
 * looked up by object name, and a missing name aborts the run.
 */
#include "core/masters/QuickAdd.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ModeLabel.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/masters/MasterScreen.h"
#include "ui/masters/MasterScreens.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

using Icon = MessageService::Icon;

// A master screen on its own, shown and active.
struct Screen
{
    // The screen under test, built from the description of one master kind over the test office's
    // database; it lives exactly as long as the helper.
    MasterScreen widget;

    // Showing the widget and making it the active window lets setFocus and QTest key events reach
    // its children, and lets QApplication::focusWidget report them; without an active window the
    // focus comparisons in the tests would not hold.
    Screen(const TestOffice &office, MasterKind kind)
        : widget(MasterDescription::of(kind), office.db())
    {
        widget.show();
        QApplication::setActiveWindow(&widget);
    }

    // T defaults to QLineEdit because most lookups are text boxes. qFatal ends the whole run
    // instead of returning null, so callers can use the result without a check.
    template <typename T = QLineEdit> T *find(const QString &name)
    {
        T *w = widget.findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }
    // FLGrid is the list of stored entries whose rows and columns the tests read.
    QTableWidget *grid() { return find<QTableWidget>("FLGrid"); }
    // The mode label's text, which is "Add New" or "Edit" in the tests below.
    QString mode() { return find<QLabel>("lblMode")->text(); }
    void press(const QString &button) { find<QToolButton>(button)->click(); }
    // Selecting all before typing makes the new text replace what was there instead of being
    // appended. keyClicks sends real key events, so the box's own input handling, such as
    // upper-casing, applies to them.
    void type(const QString &box, const QString &text)
    {
        QLineEdit *edit = find(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Finds a name by the search box and loads it with Enter.
    void load(const QString &name)
    {
        // The typed text only selects a grid row; the Return sent to the search box is what loads
        // that row into the fields.
        type("txtSearch", name);
        QTest::keyClick(find("txtSearch"), Qt::Key_Return);
    }
};

// Collects the horizontal header captions in column order, and expects every column to have a
// header item.
QStringList headers(QTableWidget *grid)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out << grid->horizontalHeaderItem(c)->text();
    return out;
}

} // namespace

// Registered so that MessageService::Answer and MasterKind can serve as QTest data columns through
// addColumn and QFETCH.
Q_DECLARE_METATYPE(MessageService::Answer)

Q_DECLARE_METATYPE(MasterKind)

class TestMasterScreens : public QObject
{
    Q_OBJECT

private slots:
    // One row per master: the kind as an int, the object name of its key box, the expected window
    // title, the caption over the details and the search label text. The int is turned back into a
    // MasterKind in the test.
    void emptyMasterProposesKeyOne_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("keyBox");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("search");
        QTest::newRow("sub-broker") << int(MasterKind::SubBroker) << "txtSBCode"
                                    << "Sub-Broker Master Entry"
                                    << "SUB - BROKER'S DETAILS"
                                    << "Sub-Broker &Name :";
        QTest::newRow("broker code") << int(MasterKind::SubBrokerCode) << "txtSrNo"
                                     << "Sub-Broker Code Master Entry"
                                     << "SUB - BROKER'S DETAILS"
                                     << "Sub-Broker &Name :";
        QTest::newRow("family") << int(MasterKind::Family) << "txtFCode"
                                << "Family Master Entry"
                                << "FAMILY DETAILS"
                                << "Family &Name :";
        QTest::newRow("broker") << int(MasterKind::Broker) << "txtMBCode"
                                << "Broker Master Entry"
                                << "BROKER'S DETAILS"
                                << "Broker &Name :";
    }

    // On an empty database each screen proposes key 1 in a read-only key box, opens in Add New
    // mode, has a fixed size and shows a grid with one blank row.
    void emptyMasterProposesKeyOne()
    {
        QFETCH(int, kind);
        QFETCH(QString, keyBox);
        QFETCH(QString, caption);
        QFETCH(QString, details);
        QFETCH(QString, search);
        TestOffice office;
        Screen s(office, MasterKind(kind));
        QCOMPARE(s.find(keyBox)->text(), QStringLiteral("1"));
        QVERIFY(s.find(keyBox)->isReadOnly());
        QCOMPARE(s.widget.windowTitle(), caption);
        QCOMPARE(s.find<QLabel>("lblCaption")->text(), details);
        QCOMPARE(s.find<QLabel>("lblSearch")->text(), search);
        QCOMPARE(s.mode(), QStringLiteral("Add New"));
        // Equal minimum and maximum sizes mean the screen cannot be resized.
        QVERIFY(s.widget.minimumSize() == s.widget.maximumSize());

        QTableWidget *grid = s.grid();
        QVERIFY(grid->horizontalHeader()->isVisible());
        // The first column carries the master's name column as its caption. A description whose
        // name column is DesName is the exception: its first column is captioned SBName.
        QCOMPARE(headers(grid).first(), MasterDescription::of(MasterKind(kind)).nameColumn == "DesName"
                                            ? QStringLiteral("SBName")
                                            : MasterDescription::of(MasterKind(kind)).nameColumn);
        // Even an empty master shows one row, and each of its cells is either absent or blank.
        QCOMPARE(grid->rowCount(), 1);
        for (int c = 0; c < grid->columnCount(); ++c)
            QVERIFY(!grid->item(0, c) || grid->item(0, c)->text().isEmpty());
        // The first column, which holds the name, is wider than the column next to it.
        QCOMPARE(grid->columnWidth(0) > grid->columnWidth(1), true);
    }

    void typedNameIsStoredInCapitals()
    {
        TestOffice office;
        RecordingMessages messages;
        Screen s(office, MasterKind::SubBroker);
        // The key box has to hold the focus for the Enter key to start the walk.
        s.find("txtSBCode")->setFocus();
        // Enter from the key box goes to the name; Enter in the name saves.
        QTest::keyClick(s.find("txtSBCode"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s.find("txtSBName"));
        // The lower-case keystrokes already appear upper-case in the box, before any save.
        QTest::keyClicks(s.find("txtSBName"), "sharma & co");
        QCOMPARE(s.find("txtSBName")->text(), QStringLiteral("SHARMA & CO"));
        QTest::keyClick(s.find("txtSBName"), Qt::Key_Return);

        // The save reports exactly one message, with an information icon.
        QCOMPARE(messages.texts(), QStringList{"Record is Saved"});
        QCOMPARE(messages.shown.last().icon, Icon::Information);
        QCOMPARE(office.scalar("SELECT SBName FROM tbl_SBMaster WHERE SBCode = 1").toString(),
                 QStringLiteral("SHARMA & CO"));
        // Ready for the next one.
        QCOMPARE(s.find("txtSBCode")->text(), QStringLiteral("2"));
        QVERIFY(s.find("txtSBName")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), s.find("txtSBName"));
        // The grid is filled again with the new row, showing the name in column 0 and the key in
        // column 1.
        QCOMPARE(s.grid()->item(0, 0)->text(), QStringLiteral("SHARMA & CO"));
        QCOMPARE(s.grid()->item(0, 1)->text(), QStringLiteral("1"));
    }

    // A second entry of a name that exists, in any case, is refused in every
    // master with the entry that has it; nothing is stored, the screen keeps
    // what was typed and the name has the focus.
    void aNameThatExistsIsRefused_data()
    {
        // nameBox is each master's name field, and table is the table whose row count must not
        // grow.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("nameBox");
        QTest::addColumn<QString>("table");
        QTest::newRow("sub-broker") << int(MasterKind::SubBroker) << "txtSBName"
                                    << "tbl_SBMaster";
        QTest::newRow("broker code") << int(MasterKind::SubBrokerCode) << "txtDesName"
                                     << "tbl_SBCodeMaster";
        QTest::newRow("family") << int(MasterKind::Family) << "txtFName"
                                << "tbl_FamilyMaster";
        QTest::newRow("broker") << int(MasterKind::Broker) << "txtMBName"
                                << "tbl_MBMaster";
    }

    void aNameThatExistsIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, nameBox);
        QFETCH(QString, table);
        TestOffice office;
        RecordingMessages messages;
        // The same name is seeded under key 3 in every master table, so each screen meets an
        // existing entry. The sub-broker table gets one extra row, which is why its expected count
        // is 2 and every other count is 1.
        office.exec("INSERT INTO tbl_SBMaster VALUES (1, 'ANIL'), (3, 'RAMESH SHAH')");
        office.exec(
            "INSERT INTO tbl_SBCodeMaster (SrNo, SBCode, DesName, BCode) VALUES (3, 3, 'RAMESH SHAH', "
            "'R1')");
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (3, 'RAMESH SHAH')");
        office.exec("INSERT INTO tbl_MBMaster VALUES (3, 'RAMESH SHAH', 'Sub')");
        Screen s(office, MasterKind(kind));
        // The code master's sub-broker list and agent code are filled first. activated is emitted
        // by hand because setCurrentIndex does not emit it.
        if (kind == int(MasterKind::SubBrokerCode)) {
            auto *list = s.find<QComboBox>("cmbSBName");
            list->setCurrentIndex(0);
            list->activated(0);
            s.type("txtBCode", "A9");
        }
        s.type(nameBox, "ramesh shah");
        s.press("cmdSave");
        QCOMPARE(messages.texts(), QStringList{"RAMESH SHAH already exists (Sr. No 3)."});
        QCOMPARE(messages.shown.last().icon, Icon::Error);
        QCOMPARE(office.scalar(QString("SELECT count(*) FROM %1").arg(table)).toInt(),
                 kind == int(MasterKind::SubBroker) ? 2 : 1);
        QCOMPARE(s.find(nameBox)->text(), QStringLiteral("RAMESH SHAH"));
        QCOMPARE(QApplication::focusWidget(), s.find(nameBox));

        // Another name saves; an edit keeps its own name.
        messages.clear();
        // A name that differs by a suffix is not a duplicate, so it saves as a new row.
        s.type(nameBox, "ramesh shah 2");
        s.press("cmdSave");
        QCOMPARE(messages.texts(), QStringList{"Record is Saved"});
        messages.clear();
        // The existing entry is loaded and saved unchanged. The duplicate check must not match the
        // entry against itself, so the save becomes an update.
        s.load("RAMESH SHAH");
        s.press("cmdSave");
        QCOMPARE(messages.texts(), QStringList{"Record is Updated"});
    }

    // Broker Master: Enter goes from the name to the type, where it saves, and
    // each save leaves the type at "Main" for the next broker.
    void brokerTypeIsOnTheEnterChainAndStartsAsMain()
    {
        TestOffice office;
        RecordingMessages messages;
        Screen s(office, MasterKind::Broker);
        auto *type = s.find<QComboBox>("cmbType");
        s.type("txtMBName", "zen securities");
        QTest::keyClick(s.find("txtMBName"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), type);
        // Down moves the type from Main to Sub.
        QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentText(), QStringLiteral("Sub"));
        QTest::keyClick(type, Qt::Key_Return);
        QCOMPARE(messages.texts(), QStringList{"Record is Saved"});
        QCOMPARE(office.scalar("SELECT Type FROM tbl_MBMaster WHERE MBCode = 1").toString(),
                 QStringLiteral("Sub"));
        // After the save the type is Main again, even though the broker just stored was Sub.
        QCOMPARE(type->currentText(), QStringLiteral("Main"));

        // The next broker, typed and saved with Enter alone, is a main broker.
        s.type("txtMBName", "kotak");
        // The casts give both elements of the braced list one type, so the range-for can deduce an
        // initializer_list of QWidget pointers.
        for (QWidget *w : {static_cast<QWidget *>(s.find("txtMBName")), static_cast<QWidget *>(type)})
            QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(office.scalar("SELECT Type FROM tbl_MBMaster WHERE MBCode = 2").toString(),
                 QStringLiteral("Main"));
    }

    // Opened from the menu, every master takes typing at once in its first
    // editable field; Enter walks the fields and saves from the last one
    // without ever resting on a tool bar button; after the save the focus is
    // back in that first field, never in the read-only key box.
    void enterWalksFromTheFirstEditableFieldToTheSave_data()
    {
        // screen is the object name the main window opens, first is the field that should hold the
        // focus, and table is the table whose rows are counted.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("table");
        QTest::newRow("sub-broker") << "frmSBMaster" << "txtSBName" << "tbl_SBMaster";
        QTest::newRow("broker code") << "frmSBCodeMaster" << "cmbSBName" << "tbl_SBCodeMaster";
        QTest::newRow("family") << "frmFamilyMaster" << "txtFName" << "tbl_FamilyMaster";
        QTest::newRow("broker") << "frmMBMaster" << "txtMBName" << "tbl_MBMaster";
    }

    void enterWalksFromTheFirstEditableFieldToTheSave()
    {
        QFETCH(QString, screen);
        QFETCH(QString, first);
        QFETCH(QString, table);
        TestOffice office;
        RecordingMessages messages;
        // One sub-broker is seeded so that the code master's list has an entry to pick.
        office.exec("INSERT INTO tbl_SBMaster VALUES (4, 'BANSAL')");
        ScreenRegistry screens;
        MasterScreens::registerAll(screens);
        MainWindow main(office.session(), screens);
        main.load();
        main.show();
        QApplication::setActiveWindow(&main);
        // The main window must be active before a screen opens; otherwise no field inside the
        // screen can take the focus.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QWidget *widget = main.openScreen(screen)->widget();
        QWidget *firstField = widget->findChild<QWidget *>(first);
        QVERIFY(firstField);
        // The row count before any save, so each round must add exactly one row.
        const int before = office.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();

        // Two rounds show that after the first save the focus returns to the first field and a
        // second entry walks the same path.
        for (int round = 1; round <= 2; ++round) {
            // QTRY_COMPARE retries until the timeout, because the focus can settle only after
            // pending events are processed.
            QTRY_COMPARE(QApplication::focusWidget(), firstField);
            messages.clear();
            // Fill each field the focus reaches, as a clerk would, and press Enter.
            for (int step = 0; step < 8 && messages.shown.isEmpty(); ++step) {
                QWidget *at = QApplication::focusWidget();
                QVERIFY(at);
                // On failure the object name is printed, to show which button the walk landed on.
                QVERIFY2(!qobject_cast<QToolButton *>(at), qPrintable(at->objectName()));
                if (auto *edit = qobject_cast<QLineEdit *>(at)) {
                    QVERIFY2(!edit->isReadOnly(), qPrintable(edit->objectName()));
                    // The values differ per round and step, for example n1x0 and then n1x1, so no
                    // two entries share a name. The box must show each one upper-cased, as N1X0.
                    QTest::keyClicks(edit, QStringLiteral("n%1x%2").arg(round).arg(step));
                    QCOMPARE(edit->text(), QStringLiteral("N%1X%2").arg(round).arg(step));
                } else if (auto *list = qobject_cast<QComboBox *>(at); list && list->currentIndex() < 0) {
                    QTest::keyClick(list, Qt::Key_Down);
                }
                // Return goes to whichever widget has the focus, and it either moves on or saves.
                QTest::keyClick(at, Qt::Key_Return);
            }
            QCOMPARE(messages.texts(), QStringList{"Record is Saved"});
            // Each round adds one row, so after round 2 the table holds before + 2 rows.
            QCOMPARE(office.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), before + round);
        }
        QTRY_COMPARE(QApplication::focusWidget(), firstField);
    }

    void keyBoxHandsTheFocusOn()
    {
        TestOffice office;
        Screen s(office, MasterKind::Family);
        QLineEdit *key = s.find("txtFCode");
        key->setFocus();
        // Focusing the key box selects its whole proposed key.
        QCOMPARE(key->selectedText(), QStringLiteral("1"));
        QTest::keyClick(key, Qt::Key_Tab);
        // Tab from the key box lands on the name field.
        QCOMPARE(QApplication::focusWidget(), s.find("txtFName"));
        key->setFocus();
        // With the key box focused, a click on the search box still leaves the focus in the name
        // field.
        QTest::mouseClick(s.find("txtSearch"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), s.find("txtFName"));
    }

    void searchSelectsAndEnterLoads()
    {
        TestOffice office;
        RecordingMessages messages;
        // The doubled quote is SQL escaping. The grid shows these rows in key order, rows 0 to 3,
        // and the row checks below rely on that.
        office.exec(
            "INSERT INTO tbl_FamilyMaster VALUES (1, 'RAMESH'), (2, 'SHARMA'), (3, 'SHAH'), (4, 'SURESH')");
        Screen s(office, MasterKind::Family);
        QLabel *pointer = s.find<QLabel>("picPointer");
        QTableWidget *grid = s.grid();
        // The pointer label's starting height, used to measure how far it moves with the
        // selection.
        const int firstPointerY = pointer->y();

        // The search selects the first row whose name starts with the typed text: su selects row
        // 3, and sh selects row 1 even though row 2 also matches.
        s.type("txtSearch", "su");
        QCOMPARE(grid->currentRow(), 3);
        s.type("txtSearch", "sh");
        QCOMPARE(grid->currentRow(), 1);
        // The search box upper-cases its text as well.
        QCOMPARE(s.find("txtSearch")->text(), QStringLiteral("SH"));
        // The pointer follows the current row: it has moved from its starting place by the
        // distance between rows 0 and 1.
        QCOMPARE(pointer->y() - firstPointerY, grid->rowViewportPosition(1) - grid->rowViewportPosition(0));
        // A trailing blank matches nothing: the selection stays.
        QTest::keyClick(s.find("txtSearch"), Qt::Key_Space);
        QCOMPARE(grid->currentRow(), 1);

        // The arrow keys in the search box move the grid's current row and stop at both ends. From
        // row 1, three Downs end at row 3, and four Ups then end at row 0.
        QTest::keyClick(s.find("txtSearch"), Qt::Key_Down);
        QCOMPARE(grid->currentRow(), 2);
        QTest::keyClick(s.find("txtSearch"), Qt::Key_Down);
        QTest::keyClick(s.find("txtSearch"), Qt::Key_Down);
        QCOMPARE(grid->currentRow(), 3);
        QTest::keyClick(s.find("txtSearch"), Qt::Key_Up);
        QTest::keyClick(s.find("txtSearch"), Qt::Key_Up);
        QTest::keyClick(s.find("txtSearch"), Qt::Key_Up);
        QTest::keyClick(s.find("txtSearch"), Qt::Key_Up);
        QCOMPARE(grid->currentRow(), 0);
        // The arrow keys leave the text cursor at the end of the search text.
        QCOMPARE(s.find("txtSearch")->cursorPosition(), s.find("txtSearch")->text().size());

        QTest::keyClick(s.find("txtSearch"), Qt::Key_Down);
        // Enter loads the current row, row 1, whose key is 2. The screen switches to Edit, puts
        // the focus on the name and shows no message.
        QTest::keyClick(s.find("txtSearch"), Qt::Key_Return);
        QCOMPARE(s.find("txtFCode")->text(), QStringLiteral("2"));
        QCOMPARE(s.find("txtFName")->text(), QStringLiteral("SHARMA"));
        QCOMPARE(s.mode(), QStringLiteral("Edit"));
        QVERIFY(s.widget.isEditing());
        QCOMPARE(QApplication::focusWidget(), s.find("txtFName"));
        QVERIFY(messages.shown.isEmpty());

        // A row that another screen deleted meanwhile is not loaded.
        s.press("cmdCancel");
        office.exec("DELETE FROM tbl_FamilyMaster WHERE FCode = 3");
        // Row 2 still shows key 3 because the grid was filled before the delete. A double-click on
        // it finds no stored row, so the screen stays out of editing with an empty name.
        const QRect cell = grid->visualItemRect(grid->item(2, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!s.widget.isEditing());
        QVERIFY(s.find("txtFName")->text().isEmpty());
    }

    // Choosing another entry while the one on screen holds typed changes
    // asks first; the answer decides what is stored and what is shown.
    void pickingAnotherEntryAsksFirst_data()
    {
        QTest::addColumn<bool>("editing"); // changes to a loaded entry, or a new one typed
        QTest::addColumn<MessageService::Answer>("answer");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QStringList>("stored");
        using C = MessageService::Answer;
        // Both seeded names unchanged, which is the expected store whenever the answer does not
        // save.
        const QStringList untouched{"RAMESH", "SHARMA"};
        // Yes on an edit stores the typed name over the loaded entry and then shows the chosen
        // one.
        QTest::newRow("edit, Yes") << true << C::Yes << "SHARMA" << QStringList{"RAMESHWAR", "SHARMA"};
        // No drops the typed change and still loads the chosen entry.
        QTest::newRow("edit, No") << true << C::No << "SHARMA" << untouched;
        // Cancel keeps the typed name on screen and stores nothing.
        QTest::newRow("edit, Cancel") << true << C::Cancel << "RAMESHWAR" << untouched;
        // Yes on a new entry inserts it as a third row before the chosen entry is loaded.
        QTest::newRow("new, Yes") << false << C::Yes << "SHARMA"
                                  << QStringList{"RAMESH", "SHARMA", "RAMESHWAR"};
        QTest::newRow("new, Cancel") << false << C::Cancel << "RAMESHWAR" << untouched;
    }

    void pickingAnotherEntryAsksFirst()
    {
        QFETCH(bool, editing);
        QFETCH(MessageService::Answer, answer);
        QFETCH(QString, shownName);
        QFETCH(QStringList, stored);
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (1, 'RAMESH'), (2, 'SHARMA')");
        Screen s(office, MasterKind::Family);
        // For an edit, the first seeded entry is loaded by its prefix, and its name is changed
        // afterwards.
        if (editing)
            s.load("RA");
        s.type("txtFName", "rameshwar");
        messages.clear();
        // The scripted answer goes to the next question the screen asks.
        messages.answerChoice(answer);
        // Loading a different entry is what raises the question.
        s.load("SH");

        // Only the first message is compared, which is the question itself.
        QCOMPARE(messages.texts().first(), QStringLiteral("Save the changes to Family Master Entry?"));
        QCOMPARE(s.find("txtFName")->text(), shownName);
        // The screen is editing if it loaded the chosen entry, or if Cancel left a loaded entry in
        // place; a cancelled new entry stays in Add New.
        QCOMPARE(s.widget.isEditing(), editing || shownName == QLatin1String("SHARMA"));
        QStringList names;
        QSqlQuery q(office.db());
        // The names in key order, so that the whole stored table can be compared.
        QVERIFY(q.exec("SELECT FName FROM tbl_FamilyMaster ORDER BY FCode"));
        while (q.next())
            names << q.value(0).toString();
        QCOMPARE(names, stored);
        // Nothing left to ask about once the entry is saved, dropped or loaded.
        if (shownName == QLatin1String("SHARMA")) {
            messages.clear();
            s.load("RA");
            QCOMPARE(messages.texts(), QStringList());
        }
    }

    // Every column of a master's grid shows, with its caption whole: none
    // is hidden behind a scroll bar across, empty or with long values.
    void gridShowsEveryColumn_data()
    {
        QTest::addColumn<MasterKind>("kind");
        // rows holds SQL statements separated by semicolons, run after the screen is shown; an
        // empty string adds no rows.
        QTest::addColumn<QString>("rows");
        QTest::newRow("sub-broker") << MasterKind::SubBroker << "";
        QTest::newRow("broker code, empty") << MasterKind::SubBrokerCode << "";
        // The long values check that wide content does not push any column out of view.
        QTest::newRow("broker code, long values")
            << MasterKind::SubBrokerCode
            << "INSERT INTO tbl_SBMaster VALUES (1, 'ANAND SECURITIES AND SHARE BROKING PRIVATE LIMITED');"
               "INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'A DESCRIPTIVE NAME OF SOME LENGTH', 'AG-000123')";
        QTest::newRow("family") << MasterKind::Family << "";
        QTest::newRow("broker, empty") << MasterKind::Broker << "";
        QTest::newRow("broker, long name")
            << MasterKind::Broker
            << "INSERT INTO tbl_MBMaster VALUES (1, 'KOTAK MAHINDRA CAPITAL COMPANY LIMITED', 'Main')";
    }

    void gridShowsEveryColumn()
    {
        QFETCH(MasterKind, kind);
        QFETCH(QString, rows);
        TestOffice office;
        RecordingMessages messages;
        // The rows come after the screen has shown its empty grid, as when
        // the clerk saves the first entry: Cancel fills the grid again.
        Screen s(office, kind);
        // SkipEmptyParts drops the empty piece, so an empty rows string runs nothing.
        for (const QString &sql : rows.split(';', Qt::SkipEmptyParts))
            office.exec(sql);
        s.press("cmdCancel");
        QTableWidget *grid = s.grid();
        // The test waits until the window is exposed, so the measured widths are the ones on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&s.widget));
        // A horizontal scroll bar maximum of 0 means there is nothing to scroll to across.
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        int total = 0;
        // Each column must be at least as wide as its header's size hint, so the caption fits
        // whole, and all widths together must fit within the viewport.
        for (int c = 0; c < grid->columnCount(); ++c) {
            QVERIFY2(grid->columnWidth(c) >= grid->horizontalHeader()->sectionSizeHint(c),
                     qPrintable(grid->horizontalHeaderItem(c)->text()));
            total += grid->columnWidth(c);
        }
        QVERIFY(total <= grid->viewport()->width());
        // A short value is not cut.
        if (!rows.isEmpty()) {
            // Column 0 is skipped. Every other cell text of 15 characters or fewer must be
            // narrower than its column.
            for (int c = 1; c < grid->columnCount(); ++c) {
                const QString text = grid->item(0, c)->text();
                if (text.size() <= 15)
                    QVERIFY2(grid->columnWidth(c) > grid->fontMetrics().horizontalAdvance(text),
                             qPrintable(text));
            }
        }
    }

    // Tab enters and leaves the grid as one stop; the arrows move inside.
    void gridIsOneTabStop()
    {
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (1, 'A'), (2, 'B'), (3, 'C'), (4, 'D')");
        Screen s(office, MasterKind::Family);
        QTableWidget *grid = s.grid();
        // The grid takes the focus directly, and QTRY_COMPARE waits for it to arrive.
        grid->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentRow(), 1);
        // Tab leaves the grid instead of stepping to the next cell, and the current row is kept.
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
        QCOMPARE(grid->currentRow(), 1);
    }

    void editSavesUnderTheSameKey()
    {
        TestOffice office;
        RecordingMessages messages;
        // The doubled quote is SQL escaping; the stored name holds a single apostrophe.
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (1, 'MEHTA'), (2, 'D''SOUZA')");
        Screen s(office, MasterKind::Family);
        // The search prefix itself contains an apostrophe.
        s.load("d'");
        QCOMPARE(s.find("txtFName")->text(), QStringLiteral("D'SOUZA"));
        s.type("txtFName", "d'souza family");
        s.press("cmdSave");
        QCOMPARE(messages.texts(), QStringList{"Record is Updated"});
        QCOMPARE(office.scalar("SELECT FName FROM tbl_FamilyMaster WHERE FCode = 2").toString(),
                 QStringLiteral("D'SOUZA FAMILY"));
        // There are still two rows: the edit replaced key 2's name instead of adding a row.
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_FamilyMaster").toInt(), 2);
        QCOMPARE(s.mode(), QStringLiteral("Add New"));
        // After the update the screen returns to Add New and proposes key 3, one past the highest
        // stored key, 2.
        QCOMPARE(s.find("txtFCode")->text(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), s.find("txtFName"));
    }

    void requiredFieldStopsTheSave()
    {
        TestOffice office;
        RecordingMessages messages;
        Screen s(office, MasterKind::Family);
        // Blanks alone count as no name.
        s.type("txtFName", "   ");
        s.press("cmdSave");
        QCOMPARE(messages.texts(), QStringList{"Family Name is Required..."});
        QCOMPARE(messages.shown.last().icon, Icon::Error);
        QCOMPARE(QApplication::focusWidget(), s.find("txtFName"));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_FamilyMaster").toInt(), 0);
    }

    void failedSaveLeavesTheScreenAsItWas()
    {
        TestOffice office;
        RecordingMessages messages;
        Screen s(office, MasterKind::Family);
        // With the view dropped and the family table renamed away, the save has no table to write
        // the row to.
        office.exec("DROP VIEW Qur_Record");
        office.exec("ALTER TABLE tbl_FamilyMaster RENAME TO tbl_Gone");
        s.type("txtFName", "shah");
        s.press("cmdSave");
        QCOMPARE(messages.shown.size(), 1);
        // The failure comes as a single message headed Entry_Save on its own line, with further
        // text after it.
        QVERIFY(messages.lastText().startsWith("Entry_Save\r\n"));
        QVERIFY(messages.lastText().size() > QStringLiteral("Entry_Save\r\n").size());
        // The typed name and the Add New mode both survive the failed save.
        QCOMPARE(s.find("txtFName")->text(), QStringLiteral("SHAH"));
        QCOMPARE(s.mode(), QStringLiteral("Add New"));
    }

    void deleteWithoutLoadedEntryWarns()
    {
        TestOffice office;
        RecordingMessages messages;
        Screen s(office, MasterKind::Broker);
        // In Add New mode no entry is loaded, so Delete only warns.
        s.press("cmdDelete");
        QCOMPARE(messages.texts(), QStringList{"Please Select Record First !"});
        QCOMPARE(messages.shown.last().icon, Icon::Warning);
    }

    void subBrokerWithCodeRowsCannotBeDeleted()
    {
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_SBMaster VALUES (1, 'AGARWAL'), (2, 'BANSAL')");
        office.exec(
            "INSERT INTO tbl_SBCodeMaster (SrNo, SBCode, DesName, BCode) VALUES (1, 1, 'AGARWAL NSE', 'A1')");
        Screen s(office, MasterKind::SubBroker);
        // Sub-broker 1 is named by a code master row, so its delete is refused with an error and
        // the entry stays loaded.
        s.load("ag");
        s.press("cmdDelete");
        QCOMPARE(messages.texts(), QStringList{"This Sub-Broker is Used in Broker Code Master.\r\n"
                                               "So Please Delete All Broker Code Entries Related To This "
                                               "Sub-Broker.\r\nThen Delete This Sub-Broker."});
        QCOMPARE(messages.shown.last().icon, Icon::Error);
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_SBMaster").toInt(), 2);
        QVERIFY(s.widget.isEditing());

        // With the code rows gone, Delete asks first, and the answer No leaves both rows.
        office.exec("DELETE FROM tbl_SBCodeMaster");
        messages.clear();
        messages.answer(false);
        s.press("cmdDelete");
        QCOMPARE(messages.texts(), QStringList{"Are You Sure You Want To Delete Record ?"});
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_SBMaster").toInt(), 2);

        messages.clear();
        // The answer Yes deletes the row and reports it. The screen returns to Add New with the
        // grid filled again and key 3 proposed, one past the remaining key 2.
        messages.answer(true);
        s.press("cmdDelete");
        QCOMPARE(messages.texts(),
                 (QStringList{"Are You Sure You Want To Delete Record ?", "Record is Deleted"}));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_SBMaster WHERE SBCode = 1").toInt(), 0);
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_SBMaster").toInt(), 1);
        QCOMPARE(s.mode(), QStringLiteral("Add New"));
        QCOMPARE(s.grid()->rowCount(), 1);
        QCOMPARE(s.grid()->item(0, 0)->text(), QStringLiteral("BANSAL"));
        QCOMPARE(s.find("txtSBCode")->text(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), s.find("txtSBName"));
    }

    void assignedBrokerKeepsItsType()
    {
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_MBMaster VALUES (1, 'KOTAK', 'Main'), (2, 'ZEN', 'Sub')");
        // A client is assigned to broker 1, which blocks both deleting it and changing its type.
        office.exec("INSERT INTO tbl_AssignClient VALUES (1, 10)");
        Screen s(office, MasterKind::Broker);
        auto *type = s.find<QComboBox>("cmbType");
        // A fresh broker screen starts with the type Main.
        QCOMPARE(type->currentText(), QStringLiteral("Main"));
        s.load("ko");
        s.press("cmdDelete");
        QVERIFY(messages.lastText().startsWith("This Broker is Used in ' Assign Client To Broker '.\r\n"));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_MBMaster").toInt(), 2);

        messages.clear();
        // The type changes to Sub along with the name. The save is refused and nothing is stored,
        // not even the name, while the screen stays in Edit with the typed values.
        type->setCurrentIndex(type->findText("Sub"));
        s.type("txtMBName", "kotak sec");
        s.press("cmdSave");
        QCOMPARE(messages.texts(), QStringList{"This Broker is Used in ' Assign Client To Broker '.\r\n"
                                               "So Please Delete All Client Assigned To This Broker.\r\n"
                                               "Then Change Type of This Broker."});
        QCOMPARE(office.scalar("SELECT Type FROM tbl_MBMaster WHERE MBCode = 1").toString(),
                 QStringLiteral("Main"));
        QCOMPARE(s.mode(), QStringLiteral("Edit"));
        QCOMPARE(s.find("txtMBName")->text(), QStringLiteral("KOTAK SEC"));
        QCOMPARE(s.find("txtMBCode")->text(), QStringLiteral("1"));

        messages.clear();
        // With the type set back to Main, the same name change saves as an update.
        type->setCurrentIndex(type->findText("Main"));
        s.press("cmdSave");
        QCOMPARE(messages.texts(), QStringList{"Record is Updated"});
        QCOMPARE(office.scalar("SELECT MBName FROM tbl_MBMaster WHERE MBCode = 1").toString(),
                 QStringLiteral("KOTAK SEC"));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_MBMaster").toInt(), 2);

        // Loading a broker shows its stored type.
        s.load("ze");
        QCOMPARE(type->currentText(), QStringLiteral("Sub"));
    }

    // A sub-broker earns payable brokerage through the application entries
    // that name it in `SubBroker`; it is in use there even when no entry
    // names it as the main broker.
    void subBrokerNamedByApplicationEntriesStays()
    {
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_MBMaster VALUES (1, 'KOTAK', 'Main'), (2, 'ZEN', 'Sub')");
        // The application entry names broker 1 as its main broker and broker 2 in SubBroker.
        office.exec(
            "INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, SubBroker) VALUES (1, 1, 1, 1, 2)");
        // Both refusals below share this text and differ only in their last line.
        const QString used = QStringLiteral("This Broker is Used in Application Entry.\r\n"
                                            "So Please Delete All Client Entries To This Broker.\r\n");
        Screen s(office, MasterKind::Broker);
        s.load("ze");
        s.press("cmdDelete");
        QCOMPARE(messages.texts(), QStringList{used + "Then Delete This Broker."});
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_MBMaster WHERE MBCode = 2").toInt(), 1);

        messages.clear();
        auto *type = s.find<QComboBox>("cmbType");
        // Changing broker 2's type is refused with the same text ending in another line, and the
        // stored type stays Sub.
        type->setCurrentIndex(type->findText("Main"));
        s.press("cmdSave");
        QCOMPARE(messages.texts(), QStringList{used + "Then Delete This Change Type of Broker."});
        QCOMPARE(office.scalar("SELECT Type FROM tbl_MBMaster WHERE MBCode = 2").toString(),
                 QStringLiteral("Sub"));
        QCOMPARE(s.mode(), QStringLiteral("Edit"));
    }

    void codeMasterTakesTheSubBrokerFromItsList()
    {
        TestOffice office;
        RecordingMessages messages;
        office.exec("INSERT INTO tbl_SBMaster VALUES (4, 'BANSAL'), (7, 'D''SOUZA')");
        Screen s(office, MasterKind::SubBrokerCode);
        auto *list = s.find<QComboBox>("cmbSBName");
        // The list holds both sub-brokers and starts with nothing chosen, while the key box
        // proposes 1.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(s.find("txtSrNo")->text(), QStringLiteral("1"));

        list->setFocus();
        // From no choice, the first Down picks the first entry and the second Down picks the
        // second, which fills the sub-broker code box with its key, 7.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(), QStringLiteral("D'SOUZA"));
        QCOMPARE(s.find("txtSBCode")->text(), QStringLiteral("7"));
        // Enter moves along: list, descriptive name, agent code, where it saves.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s.find("txtDesName"));
        QTest::keyClicks(s.find("txtDesName"), "d'souza nse");
        QTest::keyClick(s.find("txtDesName"), Qt::Key_Return);
        QTest::keyClicks(s.find("txtBCode"), "ds-01");
        QTest::keyClick(s.find("txtBCode"), Qt::Key_Return);
        QCOMPARE(messages.texts(), QStringList{"Record is Saved"});
        // The query joins the code, the name and the agent code with slashes; both texts were
        // upper-cased on the way in.
        QCOMPARE(office
                     .scalar("SELECT SBCode || '/' || DesName || '/' || BCode FROM tbl_SBCodeMaster "
                             "WHERE SrNo = 1")
                     .toString(),
                 QStringLiteral("7/D'SOUZA NSE/DS-01"));
        // The list and the code it filled keep the sub-broker together, so the
        // next code of the same sub-broker saves without choosing it again.
        QCOMPARE(list->currentText(), QStringLiteral("D'SOUZA"));
        QCOMPARE(s.find("txtSBCode")->text(), QStringLiteral("7"));
        QVERIFY(s.find("txtDesName")->text().isEmpty());
        // After the save the focus returns to the list.
        QCOMPARE(QApplication::focusWidget(), list);
        s.type("txtDesName", "d'souza bse");
        s.type("txtBCode", "ds-02");
        messages.clear();
        s.press("cmdSave");
        QCOMPARE(messages.texts(), QStringList{"Record is Saved"});
        QCOMPARE(office.scalar("SELECT SBCode FROM tbl_SBCodeMaster WHERE SrNo = 2").toInt(), 7);
        office.exec("DELETE FROM tbl_SBCodeMaster WHERE SrNo = 2");

        // Loading selects the sub-broker of the row; deleting needs no guard.
        list->setCurrentIndex(0);
        s.load("d'");
        QCOMPARE(list->currentText(), QStringLiteral("D'SOUZA"));
        QCOMPARE(s.find("txtSBCode")->text(), QStringLiteral("7"));
        QCOMPARE(s.find("txtSrNo")->text(), QStringLiteral("1"));
        // A tbl_Record row that names sub-broker 7 does not stop the code row from being deleted:
        // the question is answered Yes and the delete succeeds.
        office.exec("INSERT INTO tbl_Record (SrNo, SBCode, FCode) VALUES (1, 7, 1)");
        messages.clear();
        messages.answer(true);
        s.press("cmdDelete");
        QCOMPARE(messages.lastText(), QStringLiteral("Record is Deleted"));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_SBCodeMaster").toInt(), 0);
        QCOMPARE(QApplication::focusWidget(), list);
    }

    void keyIsAllocatedAgainAtSave()
    {
        TestOffice office;
        RecordingMessages messages;
        Screen s(office, MasterKind::Broker);
        QCOMPARE(s.find("txtMBCode")->text(), QStringLiteral("1"));
        // Another writer takes key 1 after the screen proposed it. The save then allocates key 2
        // instead of colliding, and the screen afterwards proposes 3.
        office.exec("INSERT INTO tbl_MBMaster VALUES (1, 'OTHER SCREEN', 'Main')");
        s.type("txtMBName", "zen");
        s.press("cmdSave");
        QCOMPARE(office.scalar("SELECT MBName FROM tbl_MBMaster WHERE MBCode = 2").toString(),
                 QStringLiteral("ZEN"));
        // A broker saved without touching the type is stored as Main.
        QCOMPARE(office.scalar("SELECT Type FROM tbl_MBMaster WHERE MBCode = 2").toString(),
                 QStringLiteral("Main"));
        QCOMPARE(s.find("txtMBCode")->text(), QStringLiteral("3"));
    }

    void cancelClearsAndProposes()
    {
        TestOffice office;
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (5, 'MEHTA')");
        Screen s(office, MasterKind::Family);
        s.load("me");
        QVERIFY(s.widget.isEditing());
        s.press("cmdCancel");
        QVERIFY(!s.widget.isEditing());
        QCOMPARE(s.mode(), QStringLiteral("Add New"));
        QVERIFY(s.find("txtFName")->text().isEmpty());
        QVERIFY(s.find("txtSearch")->text().isEmpty());
        // Key 6 is one past the only stored key, 5.
        QCOMPARE(s.find("txtFCode")->text(), QStringLiteral("6"));
    }

    void masterMenuOpensEachScreenOnce()
    {
        TestOffice office;
        ScreenRegistry screens;
        MasterScreens::registerAll(screens);
        MainWindow main(office.session(), screens);
        main.load();
        main.show();
        const QStringList names{"frmSBMaster", "frmSBCodeMaster", "frmFamilyMaster", "frmMBMaster"};
        for (const QString &name : names) {
            // Each master's menu action is enabled, and triggering it opens the screen as a
            // sub-window that can be found by name.
            QVERIFY(main.actionFor(name)->isEnabled());
            main.actionFor(name)->trigger();
            QVERIFY(main.findScreen(name));
        }
        QMdiSubWindow *first = main.findScreen("frmSBMaster");
        QCOMPARE(first->windowTitle(), QStringLiteral("Sub-Broker Master Entry"));
        // Triggering the action a second time activates the window already open instead of opening
        // another.
        main.actionFor("frmSBMaster")->trigger();
        QCOMPARE(main.findScreen("frmSBMaster"), first);
        QCOMPARE(main.workspace()->activeSubWindow(), first);
        // Counts the sub-windows whose widget has this object name; exactly one is expected.
        int open = 0;
        for (QMdiSubWindow *sub : main.workspace()->subWindowList())
            open += sub->widget()->objectName() == "frmSBMaster";
        QCOMPARE(open, 1);
    }

    void quickAddClosesAndHandsOver()
    {
        TestOffice office;
        RecordingMessages messages;
        ScreenRegistry screens;
        MasterScreens::registerAll(screens);
        MainWindow main(office.session(), screens);
        main.load();
        main.show();

        // Opened from the menu, it stays open after saving.
        main.actionFor("frmSBMaster")->trigger();
        auto *menuOpened = main.findScreen("frmSBMaster")->widget();
        auto *name = menuOpened->findChild<QLineEdit *>("txtSBName");
        name->setFocus();
        QTest::keyClicks(name, "agarwal");
        menuOpened->findChild<QToolButton *>("cmdSave")->click();
        // Pending events are processed so that any close queued by the save would already have
        // happened before the check.
        QCoreApplication::processEvents();
        QVERIFY(main.findScreen("frmSBMaster"));
        // A save from a screen opened by the menu leaves no quick add pending.
        QVERIFY(!QuickAdd::values().NewSBPending);
        main.findScreen("frmSBMaster")->close();
        // The close can finish only after pending events, so QTRY_VERIFY waits for it.
        QTRY_VERIFY(!main.findScreen("frmSBMaster"));

        // Opened for a quick add, it closes after saving and hands the entry over.
        QuickAdd::request(QuickAdd::Kind::SubBroker);
        auto *quick = main.openScreen("frmSBMaster")->widget();
        name = quick->findChild<QLineEdit *>("txtSBName");
        name->setFocus();
        QTest::keyClicks(name, "d'souza");
        quick->findChild<QToolButton *>("cmdSave")->click();
        QTRY_VERIFY(!main.findScreen("frmSBMaster"));
        // Each of the two openings reported its own save.
        QCOMPARE(messages.texts(), (QStringList{"Record is Saved", "Record is Saved"}));
        // take returns the added entry: key 2, because the first save used key 1, together with
        // the upper-cased name.
        const auto added = QuickAdd::take(QuickAdd::Kind::SubBroker);
        QVERIFY(added);
        QCOMPARE(added->code, QStringLiteral("2"));
        QCOMPARE(added->name, QStringLiteral("D'SOUZA"));
    }

    void openingFailureShowsTheDescription()
    {
        TestOffice office;
        RecordingMessages messages;
        office.exec("DROP VIEW Qur_IssueWise");
        office.exec("DROP VIEW Qur_Payable");
        // With two views and the broker table dropped, the broker screen cannot open.
        office.exec("DROP TABLE tbl_MBMaster");
        ScreenRegistry screens;
        MasterScreens::registerAll(screens);
        MainWindow main(office.session(), screens);
        main.load();
        // openScreen returns null, and exactly one error message names the missing table on a
        // single line; no sub-window is left behind.
        QVERIFY(!main.openScreen("frmMBMaster"));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.last().icon, Icon::Error);
        QVERIFY(messages.lastText().contains("tbl_MBMaster"));
        QVERIFY(!messages.lastText().contains("\r\n"));
        QVERIFY(!main.findScreen("frmMBMaster"));
    }

    void modeLabelBlinks()
    {
        TestOffice office;
        Screen s(office, MasterKind::Family);
        // The mode label toggles its own visibility, so its hidden state must flip within one
        // second.
        auto *label = s.find<ModeLabel>("lblMode");
        const bool hidden = label->isHidden();
        QTRY_COMPARE_WITH_TIMEOUT(label->isHidden(), !hidden, 1000);
    }
};

// QTEST_MAIN supplies main together with the application object the widgets need. The moc include
// provides the meta-object code for this class's slots.
QTEST_MAIN(TestMasterScreens)
#include "tst_masterscreens.moc"
