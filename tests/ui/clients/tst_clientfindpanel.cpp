/*
 * Checks the client find panel that tbrFind opens over the client screen. The grid lists clients
 * by name, family or sub-broker, chosen with a radio button. Typing in txtSearch moves the current
 * row to the first match, scrolls it to the top and lines the pointer label up with it, while Up
 * and Down step through the rows. Enter, a double click or cmdFind loads the current client into
 * the screen and closes the panel; Escape or the close label closes it without loading. While the
 * panel is open the entry frame and Toolbar2 are disabled.
 */
#include "ClientScreenFixture.h"

#include "ui/app/Twips.h"
#include "ui/clients/ClientFindPanel.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>

namespace {

// Clients whose names, families and sub-brokers share beginnings.
void addClients(const TestOffice &office)
{
    // Families RA and RAO share a beginning with each other and with the names RA, RAJESH and
    // RAVI.
    office.exec("INSERT INTO tbl_FamilyMaster VALUES (5, 'RAO'), (6, 'RA'), (8, 'PATEL')");
    // A second code for sub-broker 7, so clients under 7 appear twice in the sub-broker list, once
    // as BHATT and once as RAMA AGENCY.
    office.exec("INSERT INTO tbl_SBCodeMaster VALUES (3, 7, 'RAMA AGENCY', 'C1')");
    // Client 2 has no address.
    office.exec(
        "INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, SecondName1, LastName1, Address) VALUES "
        "(1, 4, 8, 'RAVI', '', '', 'PUNE'), (2, 7, 5, 'ANIL', '', '', NULL), "
        "(3, 4, 6, 'RA', '', '', 'GOA'), (4, 7, 3, 'RAJESH', '', '', 'SURAT'), "
        "(5, 4, 8, 'ZUBIN', '', '', 'MUMBAI')");
}

} // namespace

class TestClientFindPanel : public QObject
{
    Q_OBJECT

private:
    static ClientFindPanel *panel(const ClientScreenFixture &f) { return f.screen->findPanel(); }
    static QTableView *grid(const ClientScreenFixture &f) { return f.find<QTableView>("FLGrid"); }
    // Text of the current row in a column, 0 by default and 3 for the serial number; empty when no
    // row is current.
    static QString current(const ClientScreenFixture &f, int column = 0)
    {
        const QModelIndex index = grid(f)->currentIndex();
        return index.isValid() ? grid(f)->model()->index(index.row(), column).data().toString() : QString();
    }
    // The first four header texts.
    static QStringList headers(const ClientScreenFixture &f)
    {
        QStringList out;
        for (int c = 0; c < 4; ++c)
            out << grid(f)->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }

private slots:
    void emptyOfficeShowsTheHeaderOnlyAndLoadsNothing()
    {
        ClientScreenFixture f;
        f.press("tbrFind");
        QVERIFY(panel(f)->isVisible());
        // The fixture adds masters but no clients, so only the header shows.
        QCOMPARE(grid(f)->model()->rowCount(), 0);
        QCOMPARE(headers(f), QStringList({"Sole/First Applicant's Name", "Family", "Address", "SrNo"}));
        QVERIFY(grid(f)->horizontalHeader()->font().bold());
        QCOMPARE(f.focused(), QStringLiteral("txtSearch"));
        QVERIFY(!f.find<QFrame>("fraEntry")->isEnabled());
        QVERIFY(!f.find<QWidget>("Toolbar2")->isEnabled());
        // With no rows, Enter and cmdFind load nothing: the panel stays open, the mode stays Add
        // New and no message appears.
        f.enter("txtSearch");
        f.find<QToolButton>("cmdFind")->click();
        QVERIFY(panel(f)->isVisible());
        QCOMPARE(f.mode(), QStringLiteral("Add New"));
        QVERIFY(f.messages.shown.isEmpty());
    }

    // firstWidthTwips is the first column's width in twips; the address column, third in every
    // layout, is 4500 twips.
    void listsFillWithTheirHeadersAndWidths_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("firstColumn");
        QTest::addColumn<int>("firstWidthTwips");
        // By name, the five clients in name order.
        QTest::newRow("by name") << "optName"
                                 << QStringList{"Sole/First Applicant's Name", "Family", "Address", "SrNo"}
                                 << QStringList{"ANIL", "RA", "RAJESH", "RAVI", "ZUBIN"} << 3500;
        // By family the rows sort by family name, and clients 1 and 5 are both PATEL.
        QTest::newRow("by family") << "optFamily"
                                   << QStringList{"Family", "Sole/First Applicant's Name", "Address", "SrNo"}
                                   << QStringList{"PATEL", "PATEL", "RA", "RAO", "SHAH"} << 2000;
        // Seven rows from five clients. The three clients under sub-broker 4 give three RAJ AGENCY
        // rows, and clients 2 and 4, under 7, each give a BHATT row and a RAMA AGENCY row.
        QTest::newRow("by sub-broker")
            << "optBroker" << QStringList{"Sub-Broker", "Sole/First Applicant's Name", "Address", "SrNo"}
            << QStringList{"BHATT",      "BHATT",       "RAJ AGENCY", "RAJ AGENCY",
                           "RAJ AGENCY", "RAMA AGENCY", "RAMA AGENCY"}
            << 2000;
    }

    void listsFillWithTheirHeadersAndWidths()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, header);
        QFETCH(QStringList, firstColumn);
        QFETCH(int, firstWidthTwips);
        ClientScreenFixture f;
        addClients(f.office);
        f.press("tbrFind");
        f.find<QRadioButton>(option)->click();
        QCOMPARE(headers(f), header);
        QStringList column;
        for (int r = 0; r < grid(f)->model()->rowCount(); ++r)
            column << grid(f)->model()->index(r, 0).data().toString();
        QCOMPARE(column, firstColumn);
        // Widths are compared after Twips::toPixelsX converts them for the grid's own display.
        QCOMPARE(grid(f)->columnWidth(0), Twips::toPixelsX(firstWidthTwips, grid(f)));
        QCOMPARE(grid(f)->columnWidth(2), Twips::toPixelsX(4500, grid(f)));
        // Switching the list makes the first row current and clears the search.
        QCOMPARE(grid(f)->currentIndex().row(), 0);
        QCOMPARE(f.find("txtSearch")->text(), QString());
    }

    void typingFindsTheFirstMatchInEachList_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("srNo");
        // The match is the first row, in list order, whose text begins with what was typed, so
        // "ra" skips ANIL and stops at RA.
        QTest::newRow("name RA") << "optName"
                                 << "ra"
                                 << "RA"
                                 << "3";
        QTest::newRow("name RAV") << "optName"
                                  << "rav"
                                  << "RAVI"
                                  << "1";
        QTest::newRow("family RA") << "optFamily"
                                   << "ra"
                                   << "RA"
                                   << "3";
        QTest::newRow("family RAO") << "optFamily"
                                    << "rao"
                                    << "RAO"
                                    << "2";
        // Among the RAJ AGENCY rows the names come in order, so RA (serial 3) comes before RAVI
        // and ZUBIN.
        QTest::newRow("sub-broker RA") << "optBroker"
                                       << "ra"
                                       << "RAJ AGENCY"
                                       << "3";
        // The RAMA AGENCY rows are clients 2 (ANIL) and 4 (RAJESH), and ANIL comes first.
        QTest::newRow("sub-broker RAM") << "optBroker"
                                        << "ram"
                                        << "RAMA AGENCY"
                                        << "2";
        // A trailing blank asks for the whole text, so "ra " matches RA, not RAJESH or RAVI.
        QTest::newRow("trailing blank finds RA itself") << "optName"
                                                        << "ra "
                                                        << "RA"
                                                        << "3";
        // With "raj " no row matches, so RAJESH, the row found by "raj", stays current.
        QTest::newRow("trailing blank: no name is RAJ, RAJESH stays") << "optName"
                                                                      << "raj "
                                                                      << "RAJESH"
                                                                      << "4";
        QTest::newRow("trailing blank matches RA exactly") << "optFamily"
                                                           << "ra "
                                                           << "RA"
                                                           << "3";
        // No match leaves the current row where it was, on the first row, ANIL.
        QTest::newRow("no match keeps the row") << "optName"
                                                << "q"
                                                << "ANIL"
                                                << "2";
    }

    void typingFindsTheFirstMatchInEachList()
    {
        QFETCH(QString, option);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QFETCH(QString, srNo);
        ClientScreenFixture f;
        addClients(f.office);
        f.press("tbrFind");
        f.find<QRadioButton>(option)->click();
        QTest::keyClicks(f.find("txtSearch"), typed);
        QCOMPARE(current(f), found);
        QCOMPARE(current(f, 3), srNo);
        // The pointer is level with the current row.
        const QRect cell = grid(f)->visualRect(grid(f)->currentIndex());
        auto *pointer = f.find<QLabel>("imgPoint");
        QVERIFY(pointer->isVisible());
        // The row middle is mapped into the panel's coordinates, where the pointer's geometry is
        // given; 2 pixels of slack are allowed.
        const int rowMiddle = grid(f)->viewport()->mapTo(panel(f), cell.center()).y();
        QVERIFY(qAbs(pointer->geometry().center().y() - rowMiddle) <= 2);
    }

    void theFoundRowBecomesTheFirstVisible()
    {
        ClientScreenFixture f;
        // Zero-padded names keep text order equal to number order, so "client 3" first matches
        // CLIENT 30, since CLIENT 03 begins "CLIENT 0".
        for (int i = 1; i <= 80; ++i)
            f.office.exec("INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES (?, 4, 3, ?)",
                          {i, QStringLiteral("CLIENT %1").arg(i, 2, 10, QChar('0'))});
        f.press("tbrFind");
        QTest::keyClicks(f.find("txtSearch"), "client 3");
        QCOMPARE(current(f), QStringLiteral("CLIENT 30"));
        // The found row is scrolled to the top of the view, and Down keeps the new current row
        // there.
        QCOMPARE(grid(f)->rowAt(0), grid(f)->currentIndex().row());
        QTest::keyClick(f.find("txtSearch"), Qt::Key_Down);
        QCOMPARE(grid(f)->rowAt(0), grid(f)->currentIndex().row());
        QCOMPARE(current(f), QStringLiteral("CLIENT 31"));
        auto *pointer = f.find<QLabel>("imgPoint");
        const QRect cell = grid(f)->visualRect(grid(f)->currentIndex());
        const int rowMiddle = grid(f)->viewport()->mapTo(panel(f), cell.center()).y();
        QVERIFY(qAbs(pointer->geometry().center().y() - rowMiddle) <= 2);
    }

    void upAndDownStopAtTheEnds()
    {
        ClientScreenFixture f;
        addClients(f.office);
        f.press("tbrFind");
        QLineEdit *search = f.find("txtSearch");
        // Up on the first row stays there.
        QTest::keyClick(search, Qt::Key_Up);
        QCOMPARE(grid(f)->currentIndex().row(), 0);
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Down);
        // Two Downs from ANIL reach RAJESH, and one Up goes back to RA.
        QCOMPARE(current(f), QStringLiteral("RAJESH"));
        QTest::keyClick(search, Qt::Key_Up);
        QCOMPARE(current(f), QStringLiteral("RA"));
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(search, Qt::Key_Down);
        // Ten Downs stop on the last of the five rows.
        QCOMPARE(grid(f)->currentIndex().row(), 4);
        // Letters that match nothing keep the row. Down then moves the caret, left at 0, back to
        // the end of the two letters.
        QTest::keyClicks(search, "ab");
        search->setCursorPosition(0);
        QTest::keyClick(search, Qt::Key_Down);
        QCOMPARE(search->cursorPosition(), 2); // the caret goes back to the end
    }

    void choosingARowLoadsItsRecord_data()
    {
        QTest::addColumn<int>("how"); // 0 Enter, 1 double click, 2 find button
        QTest::newRow("Enter") << 0;
        QTest::newRow("double click") << 1;
        QTest::newRow("find button") << 2;
    }

    void choosingARowLoadsItsRecord()
    {
        QFETCH(int, how);
        ClientScreenFixture f;
        addClients(f.office);
        f.press("tbrFind");
        // "raj" makes RAJESH current, which is list row 2 and serial 4.
        QTest::keyClicks(f.find("txtSearch"), "raj");
        if (how == 0) {
            f.enter("txtSearch");
        } else if (how == 1) {
            // The double click aims at row 2, the row already current.
            const QRect cell = grid(f)->visualRect(grid(f)->model()->index(2, 1));
            QTest::mouseClick(grid(f)->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid(f)->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            f.find<QToolButton>("cmdFind")->click();
        }
        // Each way closes the panel, loads serial 4 in Edit mode, enables the entry frame and
        // toolbar again and focuses the sub-broker list.
        QVERIFY(!panel(f)->isVisible());
        QCOMPARE(f.mode(), QStringLiteral("Edit"));
        QCOMPARE(f.find("txtSrNo")->text(), QStringLiteral("4"));
        QCOMPARE(f.find("txtFirstName1")->text(), QStringLiteral("RAJESH"));
        QVERIFY(f.find<QFrame>("fraEntry")->isEnabled());
        QVERIFY(f.find<QWidget>("Toolbar2")->isEnabled());
        QCOMPARE(f.focused(), QStringLiteral("cmbSBName"));
    }

    void closingWithoutAChoice_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("X") << false;
    }

    void closingWithoutAChoice()
    {
        QFETCH(bool, escape);
        ClientScreenFixture f;
        addClients(f.office);
        f.press("tbrFind");
        if (escape)
            QTest::keyClick(f.find("txtSearch"), Qt::Key_Escape);
        else
            QTest::mouseClick(f.find<QLabel>("lblClose"), Qt::LeftButton);
        // Either way the panel closes with no record loaded, the mode stays Add New and the entry
        // controls come back with focus on the sub-broker list.
        QVERIFY(!panel(f)->isVisible());
        QCOMPARE(f.mode(), QStringLiteral("Add New"));
        QVERIFY(f.find<QFrame>("fraEntry")->isEnabled());
        QVERIFY(f.find<QWidget>("Toolbar2")->isEnabled());
        QCOMPARE(f.focused(), QStringLiteral("cmbSBName"));
    }

    // Minimizing the screen hides the panel with it; the list must still be
    // there when the screen comes back.
    void hidingTheScreenKeepsTheOpenList()
    {
        ClientScreenFixture f;
        addClients(f.office);
        f.press("tbrFind");
        QCOMPARE(grid(f)->model()->rowCount(), 5);
        // Hiding and showing the screen, as minimizing does, brings the panel back with its five
        // rows still loaded.
        f.screen->hide();
        f.screen->show();
        QVERIFY(panel(f)->isVisible());
        QCOMPARE(grid(f)->model()->rowCount(), 5);
        // Searching works on the kept list, and Enter loads serial 3.
        f.type("txtSearch", "ra");
        QCOMPARE(current(f), QStringLiteral("RA"));
        f.enter("txtSearch");
        QCOMPARE(f.find("txtSrNo")->text(), QStringLiteral("3"));
        // Closed for good, it lets the list go.
        QCOMPARE(grid(f)->model()->rowCount(), 0);
    }

    void theChosenOptionStaysForTheNextFind()
    {
        ClientScreenFixture f;
        addClients(f.office);
        f.press("tbrFind");
        QCOMPARE(headers(f).first(), QStringLiteral("Sole/First Applicant's Name"));
        f.find<QRadioButton>("optBroker")->click();
        // The sub-broker list gives seven rows for the five clients.
        QCOMPARE(headers(f).first(), QStringLiteral("Sub-Broker"));
        QCOMPARE(grid(f)->model()->rowCount(), 7);
        QTest::keyClick(f.find("txtSearch"), Qt::Key_Escape);
        // The new client is under sub-broker 4, so the reloaded list has one more RAJ AGENCY row,
        // eight in all.
        f.office.exec("INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES (6, 4, 3, 'NEW')");
        f.press("tbrFind");
        // The next find opens on the option last chosen, with its list read again from the
        // database.
        QCOMPARE(headers(f).first(), QStringLiteral("Sub-Broker"));
        QCOMPARE(grid(f)->model()->rowCount(), 8);
        QVERIFY(f.find<QRadioButton>("optBroker")->isChecked());
    }
};

// QTEST_MAIN runs the slots. The moc include is needed for the Q_OBJECT class in this .cpp.
QTEST_MAIN(TestClientFindPanel)
#include "tst_clientfindpanel.moc"
