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
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

const QString ClientImportScreen::Caption = QStringLiteral("Importing Data...");
const QString ClientImportScreen::DoneText = QStringLiteral("File Imported Successfully.");
const QString ClientImportScreen::CancelledText =
    QStringLiteral("The import was cancelled; no client of the file was added.");

namespace {

constexpr int WidthTwips = 3030;
constexpr int HeightTwips = 825;

ClientImportScreen::FileChooser &fileChooser()
{
    static ClientImportScreen::FileChooser chooser;
    return chooser;
}

QString chooseFile(QWidget *parent)
{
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
    // The progress line needs a little more room than the bare caption did.
    setFixedSize(Twips::toPixelsX(WidthTwips * 2, this), Twips::toPixelsY(HeightTwips * 2, this));
    QPalette back = palette();
    back.setColor(QPalette::Window, Look::Background);
    setPalette(back);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(m_status);
    auto *row = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgImport"));
    m_progress->setFormat(tr("%v of %m lines"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    row->addWidget(m_progress, 1);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setEnabled(false);
    row->addWidget(m_cancel);
    layout->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });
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
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool ClientImportScreen::showProgress(qsizetype done, qsizetype total)
{
    m_progress->setRange(0, int(std::max<qsizetype>(total, 1)));
    m_progress->setValue(int(done));
    QCoreApplication::processEvents();
    return !m_cancelRequested;
}

void ClientImportScreen::runImport()
{
    // One file per opening of the screen.
    if (m_ran)
        return;
    m_ran = true;
    const QString path = chooseFile(this);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ScreenWindow::close(this);
        return;
    }
    m_status->setText(QDir::toNativeSeparators(path));
    m_cancelRequested = false;
    m_cancel->setEnabled(true);
    m_importing = true;
    try {
        const auto summary = ClientCsvImport(m_db).run(
            path, ClientCsvImport::Mode::Store,
            [this](qsizetype done, qsizetype total) { return showProgress(done, total); });
        m_importing = false;
        m_cancel->setEnabled(false);
        if (summary.cancelled)
            messages().information(CancelledText);
        else
            messages().information(DoneText);
        ScreenWindow::close(this);
    } catch (const QuorvaneError &error) {
        m_importing = false;
        m_cancel->setEnabled(false);
        if (error.source() == ClientStore::AutoCodeSource)
            messages().failure(ClientStore::AutoCodeSource, error);
        else
            messages().plain(error.description());
    }
}
