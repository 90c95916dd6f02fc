/*
 * Drives the client import screen end to end: each test writes a CSV into a temporary directory,
 * installs a file chooser that returns its path or an empty one, records message boxes instead of
 * showing them, and then counts rows in tbl_Record of a fresh TestOffice. The chooser is a static
 * hook on ClientImportScreen, set before the screen runs and reset after every test function. The
 * tests cover the import that starts once the screen is shown, a refused file and the two ways out
 * it offers, running out of serial numbers, and a Cancel or close that arrives while the file is
 * read.
 */
#include "core/clients/ClientStore.h"
#include "core/data/SerialNumbers.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/clients/ClientImportScreen.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Icon = MessageService::Icon;

// Builds one CSV line of 34 fields, filling only fields 1, 14, 16, 17 and 18 with a name, bank,
// account, address and city. Joining 34 fields gives 33 commas, so a city holding a comma, such as
// "PUNE, CAMP", makes 35 fields. An empty city gives a line the import skips.
QByteArray clientLine(int n, const QByteArray &city = "PUNE")
{
    QByteArrayList f(34);
    f[1] = "CLIENT " + QByteArray::number(n);
    f[14] = "HDFC BANK";
    f[16] = "ACC" + QByteArray::number(n);
    f[17] = "12 MG ROAD";
    f[18] = city;
    return f.join(',');
}

// Joins the lines with CRLF and no trailing line break, and returns the full path. A failed open
// aborts the whole run with qFatal, so no test goes on to read a file that was never written.
QString writeFile(const QTemporaryDir &dir, const QByteArrayList &lines, const QString &name = "clients.csv")
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(lines.join("\r\n"));
    return path;
}

// Counts every row in tbl_Record, whatever put it there, so a row inserted by the test counts too.
int clientCount(const TestOffice &office)
{
    return office.scalar("SELECT count(*) FROM tbl_Record").toInt();
}

} // namespace

class TestClientImportScreen : public QObject
{
    Q_OBJECT

private slots:
    // The chooser is static state shared by all tests, and the lambdas capture a test's locals by
    // reference; resetting it after each test stops a later test from calling into a finished
    // test's frame.
    void cleanup() { ClientImportScreen::setFileChooser({}); }

    void theImportRunsOnceTheScreenShows_data()
    {
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("clients");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<bool>("closed");
        const QByteArray header = "HEADER";
        QTest::newRow("chooser cancelled")
            << QByteArrayList{header, clientLine(1)} << false << 0 << "" << true;
        QTest::newRow("header only") << QByteArrayList{header} << true << 0
                                     << "File Imported Successfully.\r\n\r\nNo client was imported." << true;
        QTest::newRow("two clients and one skipped")
            << QByteArrayList{header, clientLine(1), clientLine(2, ""), clientLine(3)} << true << 2
            << "File Imported Successfully.\r\n\r\n2 clients imported, serial numbers 1 to 2.\r\n"
               "1 line skipped, by reason (the file's line numbers):\r\n  no city: 3\r\n"
               "2 clients name sub-broker code 1, which is not in the Sub-Broker Master.\r\n"
               "2 clients name family code 1, which is not in the Family Master."
            << true;
        QTest::newRow("unquoted comma refused")
            << QByteArrayList{header, clientLine(1), clientLine(2, "PUNE, CAMP")} << true << 0
            << "line 3 has 35 fields, 34 expected; a field holding a comma must be in double quotes" << false;
    }
    void theImportRunsOnceTheScreenShows()
    {
        QFETCH(QByteArrayList, lines);
        QFETCH(bool, chosen);
        QFETCH(int, clients);
        QFETCH(QString, message);
        QFETCH(bool, closed);
        TestOffice office;
        QTemporaryDir dir;
        const QString path = writeFile(dir, lines);
        ClientImportScreen::setFileChooser([&](QWidget *) { return chosen ? path : QString(); });
        RecordingMessages messages;

        ClientImportScreen screen(office.db());
        QCOMPARE(screen.windowTitle(), QString("Importing Data..."));
        screen.show();
        // The import starts only after the screen is shown, so the test waits until the screen has
        // closed itself or a message has been recorded; a refusal keeps the screen open, so the
        // message alone ends the wait.
        QTRY_VERIFY(!screen.isVisible() || !messages.shown.isEmpty());

        QCOMPARE(clientCount(office), clients);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A finished import reports with an information icon and closes the screen; a refusal
        // reports with no icon and leaves it open.
        if (!message.isEmpty())
            QCOMPARE(messages.shown.first().icon, closed ? Icon::Information : Icon::None);
        QCOMPARE(!screen.isVisible(), closed);
    }

    // A refusal leaves the screen with the refusal on it, offering another
    // file or to close; it never leaves a screen that cannot be closed.
    void aRefusalOffersAnotherFileOrToClose_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("another file") << "another";
        QTest::newRow("another file, chooser cancelled") << "another, cancelled";
        QTest::newRow("Close") << "close";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Ctrl+F4") << "ctrl+f4";
    }
    void aRefusalOffersAnotherFileOrToClose()
    {
        QFETCH(QString, then);
        TestOffice office;
        QTemporaryDir dir;
        const QString bad = writeFile(dir, {"HEADER", clientLine(1), clientLine(2, "PUNE, CAMP")});
        const QString good = writeFile(dir, {"HEADER", clientLine(1)}, "good.csv");
        // The chooser is asked twice and answers in order: first the bad file, then either the
        // good file or an empty path, as a cancelled chooser returns.
        QStringList answers{bad, then.contains("cancelled") ? QString() : good};
        ClientImportScreen::setFileChooser([&](QWidget *) { return answers.takeFirst(); });
        RecordingMessages messages;
        ClientImportScreen screen(office.db());
        screen.show();
        // The buttons' isVisible is only meaningful once the screen is actually exposed, so the
        // test waits for that before the refusal arrives and is inspected.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTRY_VERIFY(!messages.shown.isEmpty());

        auto *another = screen.findChild<QPushButton *>("cmdAnother");
        auto *close = screen.findChild<QPushButton *>("cmdClose");
        // After a refusal the Another and Close buttons are offered and Cancel is hidden, while
        // the status label carries the refusal text.
        QVERIFY(another->isVisible() && another->isEnabled() && close->isVisible());
        QVERIFY(!screen.findChild<QPushButton *>("cmdCancel")->isVisible());
        QVERIFY(screen.findChild<QLabel *>("lblStatus")->text().startsWith("line 3 has 35 fields"));

        // Escape and Ctrl+F4 go to the focused widget, falling back to the screen itself when
        // nothing has the focus.
        if (then.startsWith("another"))
            another->click();
        else if (then == "close")
            close->click();
        else if (then == "escape")
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_Escape);
        else
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_F4,
                            Qt::ControlModifier);
        QTRY_VERIFY(!screen.isVisible());
        // Only a retry that picks the good file stores its one client; a cancelled second chooser
        // closes the screen with nothing stored, as Close, Escape and Ctrl+F4 do.
        QCOMPARE(clientCount(office), then == "another" ? 1 : 0);
        if (then == "another")
            QVERIFY(messages.lastText().startsWith("File Imported Successfully."));
    }

    void noSerialNumberLeftIsAnAutoCodeFailure()
    {
        TestOffice office;
        // Taking SerialNumbers::MaxKey leaves no serial number for the imported client. The import
        // must then fail with one error whose first line is ClientStore's auto-code source, and
        // only this pre-inserted row remains.
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (?, 'LAST')", {SerialNumbers::MaxKey});
        QTemporaryDir dir;
        const QString path = writeFile(dir, {"HEADER", clientLine(1)});
        ClientImportScreen::setFileChooser([&](QWidget *) { return path; });
        RecordingMessages messages;
        ClientImportScreen screen(office.db());
        // runImport is called directly here, with no show, so the failure is reported before the
        // call returns.
        screen.runImport();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, Icon::Error);
        QVERIFY(messages.lastText().startsWith(ClientStore::AutoCodeSource + "\r\n"));
        QCOMPARE(clientCount(office), 1);
    }

    void cancellingOrClosingStoresNothing_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Cancel") << false;
        QTest::newRow("closing the screen") << true;
    }
    void cancellingOrClosingStoresNothing()
    {
        QFETCH(bool, byClosing);
        TestOffice office;
        QTemporaryDir dir;
        QByteArrayList lines{"HEADER"};
        // Five thousand client lines give the import enough work for the press posted by the
        // chooser to arrive while the file is still being read.
        for (int n = 1; n <= 5000; ++n)
            lines << clientLine(n);
        const QString path = writeFile(dir, lines);
        ClientImportScreen screen(office.db());
        screen.show();
        // Pressed as soon as the chooser has closed, while the file is read.
        ClientImportScreen::setFileChooser([&](QWidget *) {
            // A zero-delay timer fires only once control is back in the event loop, after the
            // chooser has returned its path, so the press lands during the import and not before
            // it.
            if (byClosing)
                QTimer::singleShot(0, &screen, &QWidget::close);
            else
                QTimer::singleShot(0, screen.findChild<QPushButton *>("cmdCancel"), &QPushButton::click);
            return path;
        });
        RecordingMessages messages;
        screen.runImport();
        // The cancellation is reported once with ClientImportScreen::CancelledText, nothing is
        // stored, and the screen is closed, whichever of the two presses arrived.
        QCOMPARE(messages.texts(), QStringList{ClientImportScreen::CancelledText});
        QCOMPARE(clientCount(office), 0);
        QVERIFY(!screen.isVisible());
    }
};

QTEST_MAIN(TestClientImportScreen)
#include "tst_clientimportscreen.moc"
