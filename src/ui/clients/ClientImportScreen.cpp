/*
 * Runs one CSV client import inside a small window. When first shown, it asks for a file, then
 * hands it to ClientCsvImport in Store mode. The progress callback updates the bar, pumps the
 * event loop and reports whether Cancel, Escape or a close was requested. Success or cancellation
 * is announced and the window closes. A QuorvaneError switches the window to a refusal view
 * offering another file or close. m_ran allows one file per opening unless Another File resets it,
 * and m_importing makes closeEvent refuse while the import runs.
 */
#include "ui/clients/ClientImportScreen.h"

#include "core/app/Session.h"
#include "core/clients/ClientCsvImport.h"
#include "core/clients/ClientStore.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

const QString ClientImportScreen::Caption = QStringLiteral("Importing Data...");
const QString ClientImportScreen::DoneText = QStringLiteral("File Imported Successfully.");
QString ClientImportScreen::doneText(const ClientCsvImport::Summary &summary)
{
    // The report lines are joined with CRLF and placed below a blank line after the done text.
    return DoneText + QStringLiteral("\r\n\r\n") + ClientCsvImport::report(summary).join(QStringLiteral("\r\n"));
}

const QString ClientImportScreen::CancelledText =
    QStringLiteral("The import was cancelled; no client of the file was added.");

namespace {

constexpr int WidthTwips = 3030;
constexpr int HeightTwips = 825;

// A function-local static is built on first use. An empty chooser means the standard file dialog
// is used.
ClientImportScreen::FileChooser &fileChooser()
{
    static ClientImportScreen::FileChooser chooser;
    return chooser;
}

QString chooseFile(QWidget *parent)
{
    // When a chooser has been set, its result replaces the dialog's.
    if (fileChooser())
        return fileChooser()(parent);
    return QFileDialog::getOpenFileName(parent, ClientImportScreen::Caption, QString(),
                                        QStringLiteral("CSV File (*.csv)"));
}

} // namespace

ClientImportScreen::ClientImportScreen(QSqlDatabase db, QWidget *parent)
    : QWidget(parent)
    , m_db(std::move(db))
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(Caption);
    // The progress line, and after a refusal its text and two buttons, need
    // more room than the bare caption did.
    setFixedSize(Twips::toPixelsX(WidthTwips * 2, this), Twips::toPixelsY(HeightTwips * 3, this));
    Look::paint(this, Look::Background);

    auto *layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    auto *row = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgImport"));
    m_progress->setFormat(tr("%v of %m lines"));
    // A range of 0 to 1 keeps the bar from showing the busy state that 0 to 0 gives before the
    // first progress call.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    row->addWidget(m_progress, 1);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setEnabled(false);
    row->addWidget(m_cancel);
    layout->addLayout(row);
    // Cancel only sets a flag. The import notices it at its next progress callback.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });

    // After a refusal: the clerk mends the file, or takes another one.
    auto *after = new QHBoxLayout;
    after->addStretch();
    m_another = new QPushButton(tr("&Another File..."), this);
    m_another->setObjectName(QStringLiteral("cmdAnother"));
    m_close = new QPushButton(tr("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    after->addWidget(m_another);
    after->addWidget(m_close);
    layout->addLayout(after);
    m_another->hide();
    m_close->hide();
    connect(m_another, &QPushButton::clicked, this, [this] {
        m_another->hide();
        m_close->hide();
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        m_progress->show();
        m_cancel->show();
        // Clearing m_ran lets runImport ask for a file again.
        m_ran = false;
        runImport();
    });
    connect(m_close, &QPushButton::clicked, this, [this] { ScreenWindow::close(this); });
}

QWidget *ClientImportScreen::create(MainWindow &main)
{
    auto *screen = new ClientImportScreen(main.session().mainDb());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void ClientImportScreen::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void ClientImportScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // showEvent can run more than once, so m_queued makes only the first show start the import.
    if (m_queued)
        return;
    m_queued = true;
    // Drawn first, then the chooser.
    QTimer::singleShot(0, this, &ClientImportScreen::runImport);
}

void ClientImportScreen::closeEvent(QCloseEvent *event)
{
    // The import runs inside this screen's handler: the screen must outlive
    // it, so a close asks it to stop and waits for it.
    if (m_importing) {
        m_cancelRequested = true;
        // The close is refused. Once the import sees the flag and returns, runImport reports the
        // result and closes the window itself.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ClientImportScreen::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+F4 closes a child window; closing while a file is read cancels
    // the import (closeEvent).
    if (event->matches(QKeySequence::Close) ||
        (event->key() == Qt::Key_F4 && event->modifiers() == Qt::ControlModifier)) {
        ScreenWindow::close(this);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // During an import, Escape only requests cancellation; otherwise it closes the window.
        if (m_importing)
            m_cancelRequested = true;
        else
            ScreenWindow::close(this);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClientImportScreen::offerAnotherFile(const QString &refusal)
{
    m_status->setText(refusal);
    m_progress->hide();
    m_cancel->hide();
    m_another->show();
    m_close->show();
    m_another->setFocus();
}

bool ClientImportScreen::showProgress(qsizetype done, qsizetype total)
{
    // The maximum stays at least 1, so an empty file does not show a busy bar. Both values are
    // narrowed to int.
    m_progress->setRange(0, int(std::max<qsizetype>(total, 1)));
    m_progress->setValue(int(done));
    // Processing events keeps the window painted and lets Cancel, Escape or a close set the flag
    // mid-import. Returning false asks the import to stop.
    QCoreApplication::processEvents();
    return !m_cancelRequested;
}

void ClientImportScreen::runImport()
{
    // One file per opening of the screen.
    if (m_ran)
        return;
    // m_ran is set before the file is chosen, so any second call returns at once.
    m_ran = true;
    const QString path = chooseFile(this);
    // A cancelled dialog gives an empty path, which closes the screen without importing.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ScreenWindow::close(this);
        return;
    }
    m_status->setText(QDir::toNativeSeparators(path));
    // The flag is reset so that a cancel from an earlier attempt does not stop this one.
    m_cancelRequested = false;
    m_cancel->setEnabled(true);
    m_importing = true;
    try {
        const auto summary = ClientCsvImport(m_db).run(
            path, ClientCsvImport::Mode::Store,
            [this](qsizetype done, qsizetype total) { return showProgress(done, total); });
        // m_importing is cleared before the message boxes, so a close during them is no longer
        // refused.
        m_importing = false;
        m_cancel->setEnabled(false);
        if (summary.cancelled)
            messages().information(CancelledText);
        else
            messages().information(doneText(summary));
        ScreenWindow::close(this);
    } catch (const QuorvaneError &error) {
        m_importing = false;
        m_cancel->setEnabled(false);
        // Errors from the automatic code source get the full failure report. Any other error shows
        // only its description.
        if (error.source() == ClientStore::AutoCodeSource)
            messages().failure(ClientStore::AutoCodeSource, error);
        else
            messages().plain(error.description());
        // The screen stays open, showing the error beside the choice of another file or close.
        offerAnotherFile(error.description());
    }
}
