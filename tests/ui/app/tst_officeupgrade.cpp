/*
 * Checks the office upgrade that runs at start. It covers the full chain run through
 * MainWindow::load on an old office, and the offer to convert a Jet Data.mdb, whether accepted,
 * refused or failing on a cut file. RecordingMessages captures the messages, and its answer()
 * replies to the conversion question. WatchingMessages also notes the main window's enabled state
 * at each message.
 */
#include "migration/OldOffice.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "support/RecordingMessages.h"
#include "ui/app/MainWindow.h"
#include "ui/app/OfficeUpgrade.h"
#include "ui/app/ScreenRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Notes, with every message, whether the main window was disabled then.
class WatchingMessages : public RecordingMessages
{
public:
    // It is set after the window exists; while it is null, every message counts as not disabled.
    QWidget *window = nullptr;
    QList<bool> disabled;
    // The state is recorded before handing on, so each entry of disabled lines up with the same
    // index in shown.
    void show(Icon icon, const QString &text, const QString &title = {}) override
    {
        disabled << (window && !window->isEnabled());
        RecordingMessages::show(icon, text, title);
    }
};

} // namespace

class TestOfficeUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowRunsTheChainWithEveryMessage()
    {
        OldOffice office;
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (1, 'A')");
        // The old office's own connections are closed before the session opens the same data file.
        office.closeConnections();
        WatchingMessages messages;
        Session session(office.dir());
        session.setTitle("Quorvane 4.00");
        session.openMain(office.path(Database::DataFile));
        ScreenRegistry none;
        MainWindow w(session, none);
        messages.window = &w;
        // OfficeUpgrade::chain builds the step list for this session, and load runs it.
        w.load(OfficeUpgrade::chain(session));

        // Nine information messages appear in this order, each shown while the window was
        // disabled. Afterwards the window is enabled and only the updateVer4.00.ini marker file is
        // in the office.
        QCOMPARE(messages.texts(),
                 QStringList({"Table & Query Created Successfully", "Database Updated.", "Field Updated",
                              "Database Updated.", "Query Updated", "Database Updated For Version 2.00",
                              "Database Updated.", "Import Database Converted Successfully",
                              "Database Converted Successfully"}));
        for (const RecordingMessages::Shown &shown : messages.shown)
            QCOMPARE(shown.icon, MessageService::Icon::Information);
        QCOMPARE(messages.disabled, QList<bool>(9, true)); // shown under the upgrade window
        QVERIFY(w.isEnabled());
        QCOMPARE(office.markerFiles(), QStringList{"updateVer4.00.ini"});
    }

    void jetFileIsOfferedForConversion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes converts") << true;
        QTest::newRow("No leaves it") << false;
    }

    void jetFileIsOfferedForConversion()
    {
        QFETCH(bool, yes);
        QTemporaryDir dir;
        const QString data = QDir(dir.path()).filePath("Data.mdb");
        QVERIFY(QFile::copy(QStringLiteral(QUORVANE_FIXTURES "/jet/DateTestDatabase.mdb"), data));
        // QFile::copy keeps the fixture file's permissions, so the copy is made writable for the
        // owner before the conversion may rewrite it.
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
        RecordingMessages messages;
        messages.answer(yes);

        // The offer returns true for either answer; only the failed conversion below returns
        // false.
        QVERIFY(OfficeUpgrade::offerJetConversion(dir.path()));

        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, MessageService::Icon::Question);
        QVERIFY(messages.lastText().contains(QDir::toNativeSeparators(data)));
        // The one question names the file with native separators. With Yes the file becomes SQLite
        // and a Data.jet appears beside it; with No it stays Jet and no Data.jet is made.
        QVERIFY(messages.lastText().endsWith("\n\nConvert it now?"));
        QCOMPARE(Database::kindOf(data), yes ? Database::FileKind::Sqlite : Database::FileKind::Jet);
        QCOMPARE(QFile::exists(QDir(dir.path()).filePath("Data.jet")), yes);
    }

    void failedConversionEndsTheStart()
    {
        QTemporaryDir dir;
        const QString data = QDir(dir.path()).filePath("Data.mdb");
        QFile whole(QStringLiteral(QUORVANE_FIXTURES "/jet/nwind.mdb"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(data);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(1001472)); // whole pages, but rows of "Orders" are gone
        cut.close();
        RecordingMessages messages;
        messages.answer(true);

        // With Yes answered and the rows of Orders missing, the offer returns false and the start
        // ends.
        QVERIFY(!OfficeUpgrade::offerJetConversion(dir.path()));

        // Two messages appear: the question, then an Error naming the table. The file stays Jet,
        // and the directory holds Data.mdb alone with no Data.jet left over.
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown.last().icon, MessageService::Icon::Error);
        QVERIFY2(messages.lastText().contains("\"Orders\""), qPrintable(messages.lastText()));
        QCOMPARE(Database::kindOf(data), Database::FileKind::Jet);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Data.mdb"});
    }
};

QTEST_MAIN(TestOfficeUpgrade)
#include "tst_officeupgrade.moc"
