/*
 * Lists the formats of a format library with tick boxes and imports the ticked ones into the main
 * database. The screen starts on the session's library. browse lets another file be picked;
 * chooseLibrary checks it and either reuses an open connection on the same file or opens one of
 * its own; fill reloads the list and path from m_library. A connection this screen opened is named
 * in m_ownConnection and closed by dropOwnLibrary when another library replaces it or the screen
 * is destroyed. Errors from browsing and importing are shown as failures under fixed labels;
 * errors from the constructor propagate.
 */
#include "ui/formats/ImportFormScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/formats/FormatImport.h"
#include "core/formats/FormatLibrary.h"
#include "ui/app/CaptionBar.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/Twips.h"
#include "ui/formats/FormatListFrame.h"
#include "ui/formats/MessageQuestions.h"
#include "ui/formats/TickList.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

const QString ImportFormScreen::Caption = QStringLiteral("Import Form Format");

namespace {

ImportFormScreen::FileChooser &fileChooser()
{
    // One chooser for the whole process, shared by every import screen; it is empty until
    // setFileChooser gives it a function.
    static ImportFormScreen::FileChooser chooser;
    return chooser;
}

QString chooseFile(QWidget *parent, const QString &current)
{
    // An empty function falls through to the real file dialog, which starts at the library
    // currently shown.
    if (fileChooser())
        return fileChooser()(parent, current);
    return QFileDialog::getOpenFileName(parent, ImportFormScreen::Caption, current,
                                        QObject::tr("Format Library (*.mdb);;All Files (*)"));
}

} // namespace

ImportFormScreen::ImportFormScreen(QSqlDatabase main, QSqlDatabase library, QWidget *parent)
    : QWidget(parent)
    , m_main(std::move(main))
    , m_firstLibrary(library)
    , m_library(std::move(library))
{
    QVBoxLayout *layout =
        FormatListFrame::build(this, QStringLiteral("frmImport"), Caption, tr("IMPORT FORM FORMAT"));

    auto *fileRow = new QHBoxLayout;
    auto *fileLabel = new QLabel(tr("Library :"), this);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("txtLibrary"));
    m_path->setReadOnly(true);
    fileLabel->setBuddy(m_path);
    auto *browseButton = new QPushButton(tr("..."), this);
    browseButton->setObjectName(QStringLiteral("cmdBrowse"));
    browseButton->setToolTip(tr("Choose the format library to import from"));
    browseButton->setFixedWidth(Twips::toPixelsX(420, this));
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(browseButton);
    layout->addLayout(fileRow);
    connect(browseButton, &QPushButton::clicked, this, &ImportFormScreen::browse);

    const FormatListFrame::Parts parts = FormatListFrame::finish(this, layout, QStringLiteral("lstImport"),
                                                                 tr("&Import"), QStringLiteral("cmdImport"));
    m_list = parts.list;
    connect(parts.action, &QPushButton::clicked, this, &ImportFormScreen::import);
    // Filling in the constructor lets a library that cannot be read abort the screen's creation.
    fill();
}

ImportFormScreen::~ImportFormScreen()
{
    // Only a connection the screen opened itself is closed; the session's connections are left
    // open.
    dropOwnLibrary();
}

void ImportFormScreen::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void ImportFormScreen::fill()
{
    QStringList names;
    QList<int> keys;
    // Names and keys are gathered in the same order, so each list entry keeps the serial number of
    // its format.
    for (const FormatLibrary::Listed &f : FormatLibrary(m_library).formats()) {
        names << f.name;
        keys << f.srNo;
    }
    TickList::fill(m_list, names, keys);
    // The cursor goes back to the start so a long path shows its beginning in the read-only field.
    m_path->setText(QDir::toNativeSeparators(m_library.databaseName()));
    m_path->setCursorPosition(0);
}

void ImportFormScreen::dropOwnLibrary()
{
    if (m_ownConnection.isEmpty())
        return;
    // m_library is pointed back at the first library before the connection is closed, so this
    // screen holds no handle on the closing connection.
    m_library = m_firstLibrary;
    Database::close(m_ownConnection);
    m_ownConnection.clear();
}

void ImportFormScreen::chooseLibrary(const QString &path)
{
    const QString source = QStringLiteral("Import Form Format");
    const QString wanted = QFileInfo(path).canonicalFilePath();
    auto same = [&wanted](const QSqlDatabase &db) {
        // canonicalFilePath is empty for a file that does not exist, so such a path never matches
        // any database.
        return !wanted.isEmpty() && QFileInfo(db.databaseName()).canonicalFilePath() == wanted;
    };
    // Importing empties the library: the office's own database must never be
    // taken for one. It is told by its path before anything opens it, as no
    // second descriptor may be opened on a file this process is connected to.
    if (same(m_main)) {
        throw QuorvaneError(ErrorNumber::InvalidArgument, source,
                            QStringLiteral("\"%1\" is the office's own database, not a format library.")
                                .arg(QDir::toNativeSeparators(path)));
    }
    // Choosing the library already shown changes nothing and reopens nothing.
    if (same(m_library))
        return;

    // A file this process already holds (the second library, say) is read
    // through that connection; any other gets one of its own.
    QSqlDatabase chosen;
    QString connection;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase held = QSqlDatabase::database(name, false);
        // Only open connections are matched; a closed one with the same file is passed over and a
        // new connection is opened.
        if (held.isOpen() && same(held)) {
            chosen = held;
            break;
        }
    }
    if (!chosen.isValid()) {
        static int opened = 0;
        // A process-wide counter gives every opened connection a new name, such as
        // "frmImport-library-1" and then "-2", so two screens never clash.
        connection = QStringLiteral("frmImport-library-%1").arg(++opened);
        chosen = Database::open(path, connection);
    }
    const QStringList tables = chosen.tables();
    auto has = [&tables](const char *table) {
        return std::any_of(tables.begin(), tables.end(), [table](const QString &t) {
            return t.compare(QLatin1String(table), Qt::CaseInsensitive) == 0;
        });
    };
    // A format library must have both format tables and must not have tbl_Record. Table names are
    // compared without regard to case.
    if (!has("tbl_Format") || !has("tbl_FormatDetail") || has("tbl_Record")) {
        if (!connection.isEmpty()) {
            // The handle is dropped before its connection is closed. A reused connection, where
            // connection is empty, is left open for its owner.
            chosen = QSqlDatabase();
            Database::close(connection);
        }
        throw QuorvaneError(ErrorNumber::InvalidArgument, source,
                            QStringLiteral("\"%1\" is no format library: it must hold the tables tbl_Format and "
                                           "tbl_FormatDetail and no clients.")
                                .arg(QDir::toNativeSeparators(path)));
    }
    // The old own connection is dropped only after the new file has passed every check, so a
    // failed choice keeps the library shown.
    dropOwnLibrary();
    m_library = chosen;
    // A reused connection leaves m_ownConnection empty, so this screen will never close a
    // connection it did not open.
    m_ownConnection = connection;
    fill();
}

void ImportFormScreen::browse()
{
    const QString path = chooseFile(this, m_library.databaseName());
    // A cancelled dialog returns an empty path and leaves everything as it was.
    if (path.isEmpty())
        return;
    try {
        chooseLibrary(path);
    } catch (const QuorvaneError &error) {
        // A refused or unreadable file is reported under "cmdbrowse_click", and the screen keeps
        // its current library.
        messages().failure(QStringLiteral("cmdbrowse_click"), error);
    }
}

QWidget *ImportFormScreen::create(MainWindow &main)
{
    // The screen starts on the session's main and library databases.
    auto *screen = new ImportFormScreen(main.session().mainDb(), main.session().libraryDb());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void ImportFormScreen::import()
{
    try {
        MessageQuestions questions(this);
        const FormatImport::Outcome outcome =
            FormatImport(m_main, m_library).run(TickList::tickedKeys(m_list), questions);
        // The screen stays open when the import does not complete, so the ticks can be changed and
        // tried again.
        if (outcome.completed)
            ScreenWindow::close(this);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdimp_click"), error);
    }
}
