/*
 * Drives the format library screens through their widgets: the export box of the position grid
 * editor, which copies ticked formats from the office store into a library database, and the
 * import screen, which copies ticked library formats back into the store. Each test builds a fresh
 * TestOffice, seeds formats through FormatStore or FormatLibrary, finds widgets by object name and
 * clicks them, then reads the outcome back from the databases. RecordingMessages records each
 * message shown and hands out queued answers, so an answer is queued before the click that asks.
 * Injected name askers and file choosers are cleared as soon as that click returns.
 */
#include "core/app/OfficeSetup.h"
#include "core/data/Database.h"
#include "core/formats/FormatExport.h"
#include "core/formats/FormatImport.h"
#include "core/formats/FormatLibrary.h"
#include "core/formats/FormatStore.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/formats/ImportFormScreen.h"
#include "ui/formats/MessageQuestions.h"
#include "ui/formats/PositionScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using Icon = MessageService::Icon;

// Stores a one-row format under the given name; only the name matters to these tests, and the
// single row at 1.25 inches just gives FormatStore something to write.
void addFormat(const TestOffice &office, const QString &name)
{
    Format f;
    f.header.name = name;
    FieldRow row;
    row.code = "Name1";
    row.left = Length::inches(1.25);
    f.rows = {row};
    FormatStore(office.db()).create(f);
}

// Stops the whole run with qFatal when no child has that object name, so a renamed widget fails at
// once instead of being used as a null pointer further down.
template <typename T> T *find(QWidget &screen, const QString &name)
{
    T *w = screen.findChild<T *>(name);
    if (!w)
        qFatal("no widget %s", qPrintable(name));
    return w;
}

// Keeps the list's display order, so a comparison with the result also checks how the screen
// sorted the names.
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Each name must match exactly one item; a missing or doubled name aborts the run. Only the check
// state is set, which is what the screens read as ticked.
void tick(QListWidget *list, const QStringList &names)
{
    for (const QString &name : names) {
        const auto found = list->findItems(name, Qt::MatchExactly);
        if (found.size() != 1)
            qFatal("no item %s", qPrintable(name));
        found.first()->setCheckState(Qt::Checked);
    }
}

} // namespace

class TestFormatLibraryScreens : public QObject
{
    Q_OBJECT

private slots:
    // Both buttons run the same export; toSecond says which library the test expects to receive
    // the formats, the first one for cmdExportOK and the second one for cmdExportV2.
    void theGridEditorExportsTheTickedFormats_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("toSecond");
        QTest::newRow("Export") << "cmdExportOK" << false;
        QTest::newRow("Export V 2") << "cmdExportV2" << true;
    }
    void theGridEditorExportsTheTickedFormats()
    {
        QFETCH(QString, button);
        QFETCH(bool, toSecond);
        TestOffice office;
        // Stored out of order and in mixed capitals, so the expected list order alpha, BETA, GAMMA
        // shows that the export box sorts without regard to case.
        addFormat(office, "GAMMA");
        addFormat(office, "alpha");
        addFormat(office, "BETA");
        RecordingMessages messages;
        PositionScreen screen(office.db());
        // Gives the screen the session; without this call cmdExport stays disabled, as the grid
        // editor's own tests expect.
        screen.enableExport(office.session());
        screen.show();

        auto *exportButton = find<QToolButton>(screen, "cmdExport");
        QVERIFY(exportButton->isEnabled());
        exportButton->click();
        auto *box = find<QWidget>(screen, "fraExport");
        QVERIFY(box->isVisible());
        QVERIFY(!exportButton->isEnabled()); // the rest of the screen rests
        auto *list = find<QListWidget>(screen, "lstExport");
        QCOMPARE(items(list), QStringList({"alpha", "BETA", "GAMMA"}));

        // Nothing ticked: nothing asked, the box stays.
        find<QPushButton>(screen, button)->click();
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(box->isVisible());

        tick(list, {"GAMMA", "alpha"});
        // The queued yes answers the export question that the next click asks.
        messages.answer(true);
        find<QPushButton>(screen, button)->click();
        // The question comes first and the done message second.
        QCOMPARE(messages.texts(), QStringList({FormatExport::Question, FormatExport::Done}));
        QVERIFY(!box->isVisible());
        QVERIFY(exportButton->isEnabled());
        // After a finished export the grid editor is back on a new, unnamed format.
        QCOMPARE(find<QLabel>(screen, "lblMode")->text(), QString("Add New"));
        QCOMPARE(find<QComboBox>(screen, "cmbFName")->currentText(), QString());

        const FormatLibrary first(office.session().libraryDb());
        const FormatLibrary second(office.session().secondLibraryDb());
        // Only the library picked by the button received the two ticked formats, again in
        // case-free order; the other library stays empty.
        QCOMPARE((toSecond ? second : first).names(), QStringList({"alpha", "GAMMA"}));
        QCOMPARE((toSecond ? first : second).names(), QStringList());
    }

    void cancelAndEscapeCloseTheExportBox_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelAndEscapeCloseTheExportBox()
    {
        QFETCH(bool, escape);
        TestOffice office;
        addFormat(office, "ALPHA");
        RecordingMessages messages;
        PositionScreen screen(office.db());
        screen.enableExport(office.session());
        screen.show();
        find<QToolButton>(screen, "cmdExport")->click();
        auto *list = find<QListWidget>(screen, "lstExport");
        tick(list, {"ALPHA"});
        if (escape)
            QTest::keyClick(list, Qt::Key_Escape);
        else
            find<QPushButton>(screen, "cmdExportCancel")->click();
        // Whichever way the box closes, the ticked ALPHA is not exported, no question is asked and
        // the export button is usable again.
        QVERIFY(!find<QWidget>(screen, "fraExport")->isVisible());
        QVERIFY(find<QToolButton>(screen, "cmdExport")->isEnabled());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(FormatLibrary(office.session().libraryDb()).names(), QStringList());
    }

    void theImportScreenImportsTheTickedFormatsAndCloses()
    {
        TestOffice office;
        addFormat(office, "ALPHA");
        QList<FormatLibrary::Entry> entries;
        // Serial numbers come from the list size before each append: DELTA 10, ALPHA 11, BETA 12.
        for (const char *name : {"DELTA", "ALPHA", "BETA"})
            entries.append({FormatHeader{int(entries.size()) + 10, name, 0.5, 0.5, false, 0, 0}, {}});
        FormatLibrary(office.session().libraryDb()).replaceContents(entries, FormatLibrary::Layout::Stored);

        RecordingMessages messages;
        QStringList prompts;
        // Records every prompt and answers each with the same new name; the prompts list is
        // captured by reference, so the asker is cleared as soon as the import click returns.
        MessageQuestions::setNameAsker([&](const QString &prompt) -> std::optional<QString> {
            prompts << prompt;
            return QStringLiteral("alpha two");
        });
        ImportFormScreen screen(office.db(), office.session().libraryDb());
        screen.show();
        QCOMPARE(screen.windowTitle(), QString("Import Form Format"));
        QCOMPARE(find<QLabel>(screen, "lblHeading")->text(), QString("IMPORT FORM FORMAT"));
        QVERIFY(find<QPushButton>(screen, "cmdImport")->isDefault());
        auto *list = find<QListWidget>(screen, "lstImport");
        QCOMPARE(items(list), QStringList({"ALPHA", "BETA", "DELTA"}));

        // Importing with nothing ticked shows one error and leaves the screen open.
        find<QPushButton>(screen, "cmdImport")->click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, Icon::Error);
        QCOMPARE(messages.lastText(), FormatImport::NothingTicked);
        QVERIFY(screen.isVisible());

        tick(list, {"ALPHA", "DELTA"});
        // Earlier messages are cleared so the texts compared below are only those of this import.
        messages.clear();
        messages.answer(true);
        find<QPushButton>(screen, "cmdImport")->click();
        MessageQuestions::setNameAsker({});
        // Only ALPHA clashes with a stored name, so the asker is called once; DELTA imports under
        // its own name.
        QCOMPARE(prompts, QStringList{FormatImport::takenPrompt("ALPHA")});
        QCOMPARE(messages.texts(), QStringList({FormatImport::Question, FormatImport::Done}));
        // The answer alpha two is stored as ALPHA TWO, next to the ALPHA that was already there.
        QCOMPARE(FormatStore(office.db()).names(), QStringList({"ALPHA", "ALPHA TWO", "DELTA"}));
        // The library ends empty, the unticked BETA included, and the screen closes.
        QCOMPARE(FormatLibrary(office.session().libraryDb()).names(), QStringList());
        QVERIFY(!screen.isVisible());
    }

    // The import takes its formats from the file chosen, by serial number
    // (two names that differ in capitals are two formats); the office's own
    // database is never taken for a library.
    void theImportScreenTakesTheLibraryChosen()
    {
        TestOffice office;
        // The session's library holds one format, FIRST, with serial 10.
        FormatLibrary(office.session().libraryDb())
            .replaceContents({{FormatHeader{10, "FIRST", 0.5, 0.5, false, 0, 0}, {}}}, FormatLibrary::Layout::Stored);
        QTemporaryDir elsewhere;
        OfficeSetup::init(elsewhere.path());
        const QString other = elsewhere.filePath("Import.mdb");
        {
            // The connection handle lives only inside the block, so none is held when the named
            // connection is closed below.
            const QSqlDatabase db = Database::open(other, "other-library");
            // Two formats whose names differ only in capitals, kept apart by serials 20 and 21;
            // xyz has margins of 0.25 so it can be recognised after the import.
            FormatLibrary(db).replaceContents({{FormatHeader{20, "XYZ", 0.5, 0.5, false, 0, 0}, {}},
                                               {FormatHeader{21, "xyz", 0.25, 0.25, false, 0, 0}, {}}},
                                              FormatLibrary::Layout::Stored);
        }
        Database::close("other-library");

        RecordingMessages messages;
        // The chooser hands out these paths in order: the office's own database first, then the
        // second library.
        QStringList answers{office.path("Data.mdb"), other};
        QStringList offered;
        ImportFormScreen::setFileChooser([&](QWidget *, const QString &current) {
            offered << current;
            return answers.takeFirst();
        });
        MessageQuestions::setNameAsker([](const QString &) -> std::optional<QString> { return "xyz two"; });
        // Held by pointer so the screen can be destroyed before the chosen library is opened again
        // for the final check.
        auto screen = std::make_unique<ImportFormScreen>(office.db(), office.session().libraryDb());
        screen->show();
        auto *list = find<QListWidget>(*screen, "lstImport");
        auto *path = find<QLineEdit>(*screen, "txtLibrary");
        const QString first = office.session().libraryDb().databaseName();
        QCOMPARE(path->text(), QDir::toNativeSeparators(first));
        QCOMPARE(items(list), QStringList{"FIRST"});

        // The chooser is offered the current library path; picking the office database gives one
        // error and leaves the list as it was.
        find<QPushButton>(*screen, "cmdBrowse")->click();
        QCOMPARE(offered, QStringList{first});
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, Icon::Error);
        QVERIFY2(messages.lastText().contains("is the office's own database"), qPrintable(messages.lastText()));
        QCOMPARE(items(list), QStringList{"FIRST"});

        find<QPushButton>(*screen, "cmdBrowse")->click();
        QCOMPARE(path->text(), QDir::toNativeSeparators(other));
        // Both formats are listed because they differ in serial, not only in name.
        QCOMPARE(items(list), QStringList({"XYZ", "xyz"}));
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
        messages.clear();
        messages.answer(true);
        find<QPushButton>(*screen, "cmdImport")->click();
        MessageQuestions::setNameAsker({});
        ImportFormScreen::setFileChooser({});
        QCOMPARE(messages.texts(), QStringList({FormatImport::Question, FormatImport::Done}));
        const FormatStore store(office.db());
        // XYZ imports under its own name; xyz clashes with it regardless of case and takes the
        // asker's answer, stored upper-cased.
        QCOMPARE(store.names(), QStringList({"XYZ", "XYZ TWO"}));
        // A top margin of 0.25 shows that XYZ TWO holds the record of serial 21.
        QCOMPARE(store.findByName("XYZ TWO")->topMargin, 0.25);
        screen.reset();

        // The library chosen was emptied; the first one is as it was.
        QCOMPARE(FormatLibrary(office.session().libraryDb()).names(), QStringList{"FIRST"});
        {
            const QSqlDatabase db = Database::open(other, "other-library");
            QCOMPARE(FormatLibrary(db).names(), QStringList());
        }
        Database::close("other-library");
    }
};

QTEST_MAIN(TestFormatLibraryScreens)
#include "tst_formatlibraryscreens.moc"
