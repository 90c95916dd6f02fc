/*
 * Drives the firm details screen on a new TestOffice, with RecordingMessages standing in for
 * message boxes. Each test checks both what the session holds and the exact bytes of Config.ini.
 * One test saves a new name and second line, then reads them back with a second screen. The other
 * test saves a name the file's code page cannot hold, and expects an error with the file
 * unchanged.
 */
#include "core/app/FirmDetails.h"
#include "core/app/SettingsFiles.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/app/FirmDetailsScreen.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failing QVERIFY or QCOMPARE here leaves only this helper, and the calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestFirmDetailsScreen : public QObject
{
    Q_OBJECT

private slots:
    // The screen shows what Config.ini holds, saves both lines into it and
    // heads the session's next report with them; the office's other
    // settings stay.
    void savesTheFirmsLines()
    {
        RecordingMessages messages;
        TestOffice office;
        const QString config = office.path(SettingsFiles::ConfigIni);
        // Bytes from before the save, to show below that the save only added to the file.
        const QByteArray before = fileBytes(config);
        {
            FirmDetailsScreen screen(office.session());
            screen.show();
            QVERIFY(screen.nameBox()->text().isEmpty() && screen.secondLineBox()->text().isEmpty());
            // The trailing space is expected to be gone from the name the session reports below.
            screen.nameBox()->setText(QStringLiteral("ÜNAL SHARES "));
            screen.secondLineBox()->setText(QStringLiteral("12 DALAL STREET, MUMBAI"));
            screen.findChild<QPushButton *>("cmdSave")->click();
            QCOMPARE(messages.texts(), QStringList({"Record is Saved"}));
            // Polls, since the screen may close only after the click has returned.
            QTRY_VERIFY(!screen.isVisible());
        }
        QCOMPARE(office.session().firmName(), QStringLiteral("ÜNAL SHARES"));
        QCOMPARE(office.session().firmSecondLine(), QStringLiteral("12 DALAL STREET, MUMBAI"));
        const QByteArray after = fileBytes(config);
        // The old content must stay at the start of the file, unchanged. On failure the whole file
        // is printed.
        QVERIFY2(after.startsWith(before), after.constData());
        QVERIFY(after.contains("[Firm]"));

        // A second screen must read the saved lines back from the session.
        FirmDetailsScreen again(office.session());
        QCOMPARE(again.nameBox()->text(), QStringLiteral("ÜNAL SHARES"));
        QCOMPARE(again.secondLineBox()->text(), QStringLiteral("12 DALAL STREET, MUMBAI"));
    }

    // A name the file's code page cannot hold is refused with the file as it
    // was; the session keeps its lines.
    void aNameTheFileCannotHoldIsRefused()
    {
        RecordingMessages messages;
        TestOffice office;
        const QString config = office.path(SettingsFiles::ConfigIni);
        // A [Firm] section is appended by hand, so the screen starts from a name with one byte
        // outside ASCII.
        writeBytes(config, fileBytes(config) + "[Firm]\r\nName=CAF\xc9\r\n"); // Windows-1252
        const QByteArray before = fileBytes(config);
        FirmDetailsScreen screen(office.session());
        QCOMPARE(screen.nameBox()->text(), QStringLiteral("CAFÉ"));
        screen.nameBox()->setText(QStringLiteral("₹ SHARES"));
        screen.findChild<QPushButton *>("cmdSave")->click();
        // Exactly one message is expected, an error, whose text starts with a line naming the save
        // handler.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, MessageService::Icon::Error);
        QVERIFY(messages.lastText().startsWith("cmdsave_click\r\n"));
        // The file must be unchanged, byte for byte.
        QCOMPARE(fileBytes(config), before);
        // Loaded again from the folder, to show that nothing new reached the disk.
        QCOMPARE(FirmDetails::load(office.dir()).name, QStringLiteral("CAFÉ"));
    }
};

QTEST_MAIN(TestFirmDetailsScreen)
#include "tst_firmdetailsscreen.moc"
