/*
 * Shows a report's pages in a preview that paints them on demand, with a toolbar for page
 * navigation, zoom, printing, PDF and CSV export, and closing. setSource copies the report.
 * refresh turns the copy into ReportPages and gives the preview a page count, a sheet size and a
 * callback that paints one page. showReport then brings the viewer up over its parent. Every path
 * that drops or replaces the pages clears the preview's document first, so the callback never
 * reaches a reset m_pages. The toolbar's actions are kept in three lists, so each run can hide,
 * show, enable or disable them as groups.
 */
#include "ui/report/ReportViewer.h"

#include "core/common/QuorvaneError.h"
#include "core/common/Units.h"
#include "core/report/ReportCsv.h"
#include "core/report/ReportPainter.h"
#include "ui/app/MessageService.h"
#include "ui/report/PagePreview.h"
#include "ui/report/ReportPrinter.h"

#include <QAction>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

ReportViewer::ReportViewer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("crViewer"));
    m_preview = new PagePreview(this);
    // Both preview signals update the spin box and the " of N " label, so these follow scrolling
    // as well as the toolbar buttons.
    connect(m_preview, &PagePreview::previewChanged, this, &ReportViewer::updatePageControls);
    connect(m_preview, &PagePreview::currentPageChanged, this, &ReportViewer::updatePageControls);
    connect(m_preview, &PagePreview::pageFailed, this,
            [](int, const QString &description) { messages().failure(QStringLiteral("Preview"), description); });

    buildToolBar();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);

    // Resizes of the parent reach eventFilter, which keeps the viewer covering it. event() moves
    // this filter when the viewer is later reparented.
    if (parent)
        parent->installEventFilter(this);
    // Navigation and zoom are display options that each run switches on.
    for (QAction *a : m_navigation + m_zoom)
        a->setVisible(false);
    // Starting from clearSource leaves every action disabled until refresh has pages for them to
    // act on.
    clearSource();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("viewerToolBar"));
    // Each action gets a style icon, an object name and its slot connected to triggered. The slot
    // parameter is generic, so any callable fits.
    auto add = [this](const QString &name, const QString &text, QStyle::StandardPixmap icon, auto slot) {
        QAction *a = m_toolBar->addAction(style()->standardIcon(icon), text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    m_navigation << add(QStringLiteral("actFirstPage"), tr("First page"), QStyle::SP_MediaSkipBackward,
                        [this] { setCurrentPage(1); });
    m_navigation << add(QStringLiteral("actPreviousPage"), tr("Previous page"), QStyle::SP_MediaSeekBackward,
                        [this] { setCurrentPage(currentPage() - 1); });
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    m_pageBox->setMinimum(1);
    m_pageCountLabel = new QLabel(this);
    // The spin box, the count label and the separator join m_navigation as their toolbar actions,
    // so showing or hiding navigation takes them along.
    m_navigation << m_toolBar->addWidget(m_pageBox) << m_toolBar->addWidget(m_pageCountLabel);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        // The comparison ignores values that already match the current page, such as the ones
        // updatePageControls sets.
        if (page != currentPage())
            setCurrentPage(page);
    });
    m_navigation << add(QStringLiteral("actNextPage"), tr("Next page"), QStyle::SP_MediaSeekForward,
                        [this] { setCurrentPage(currentPage() + 1); });
    m_navigation << add(QStringLiteral("actLastPage"), tr("Last page"), QStyle::SP_MediaSkipForward,
                        [this] { setCurrentPage(pageCount()); });
    m_navigation << m_toolBar->addSeparator();

    m_zoom << add(QStringLiteral("actZoomOut"), tr("Zoom out"), QStyle::SP_ArrowDown, [this] { zoomOut(); });
    m_zoom << add(QStringLiteral("actZoomIn"), tr("Zoom in"), QStyle::SP_ArrowUp, [this] { zoomIn(); });
    m_zoom << add(QStringLiteral("actFitWidth"), tr("Fit width"), QStyle::SP_TitleBarMaxButton,
                  [this] { m_preview->fitToWidth(); });
    m_zoom << add(QStringLiteral("actWholePage"), tr("Whole page"), QStyle::SP_TitleBarNormalButton,
                  [this] { m_preview->fitInView(); });
    m_zoom << m_toolBar->addSeparator();

    m_output << add(QStringLiteral("actPrint"), tr("Print..."), QStyle::SP_DialogOkButton,
                    [this] { printWithDialog(); });
    m_output << add(QStringLiteral("actSaveAsPdf"), tr("Save as PDF"), QStyle::SP_DialogSaveButton,
                    [this] { askSaveAsPdf(); });
    m_output << add(QStringLiteral("actExportCsv"), tr("Export CSV"), QStyle::SP_FileDialogDetailedView,
                    [this] { askSaveAsCsv(); });

    auto *spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setText(QStringLiteral("X"));
    m_toolBar->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, [this] {
        // The viewer is hidden before closed is emitted, so receivers already find it gone.
        hide();
        emit closed();
    });
    // Escape closes the viewer as its close box does, back to the screen it
    // covers, which keeps its ticks.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("scEscape"));
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, m_close, &QToolButton::click);
}

void ReportViewer::clearSource()
{
    m_preview->clearDocument();
    m_pages.reset(); // before the report it refers to
    m_report.reset();
    // Navigation, zoom and output are all disabled, but visibility is left alone, so display
    // options that were switched on stay shown.
    for (QAction *a : m_navigation + m_zoom + m_output)
        a->setEnabled(false);
    updatePageControls();
}

void ReportViewer::enableDisplayOptions()
{
    for (QAction *a : m_navigation + m_zoom)
        a->setVisible(true);
}

bool ReportViewer::navigationShown() const
{
    // buildToolBar fills m_navigation in the constructor, so first() always has an action here.
    return m_navigation.first()->isVisible();
}

bool ReportViewer::zoomShown() const
{
    return m_zoom.first()->isVisible();
}

void ReportViewer::setSource(const Report &report)
{
    m_preview->clearDocument();
    m_pages.reset(); // before the report it refers to
    // The copy is not laid out yet. Pages, page count and action states stay as they were until
    // refresh.
    m_report = report;
}

void ReportViewer::refresh()
{
    if (!m_report) {
        clearSource();
        return;
    }
    m_preview->clearDocument();
    m_pages.reset();
    ReportPages pages = m_report->pages();
    // The page count is clamped to int, the type the preview takes, so a count above INT_MAX shows
    // as INT_MAX pages.
    const int count = int(qMin<qsizetype>(pages.count(), std::numeric_limits<int>::max()));
    // The sheet size is in twips; dividing by Units::TwipsPerInch gives the preview the page size
    // in inches.
    const QSizeF inches = pages.sheet().sheetSize() / Units::TwipsPerInch;
    m_pages.emplace(std::move(pages));
    // The preview calls this once for each page it paints, and only that page is laid out, through
    // m_pages. It is painted at equal horizontal and vertical dots per inch, with one
    // m_pagePainter shared across calls.
    m_preview->setDocument(count, inches, [this](QPainter &painter, int index, double dotsPerInch) {
        m_pagePainter.paint(painter, m_pages->page(index), dotsPerInch, dotsPerInch);
    });
    for (QAction *a : m_navigation + m_zoom + m_output)
        a->setEnabled(true);
    updatePageControls();
}

void ReportViewer::showReport()
{
    fillFrame();
    show();
    raise();
    m_preview->fitToWidth();
    // The pages take the keys (scrolling, Escape), not a control of the
    // screen the viewer now covers.
    m_preview->setFocus();
}

int ReportViewer::pageCount() const
{
    return m_preview->pageCount();
}

int ReportViewer::currentPage() const
{
    return m_preview->currentPage();
}

void ReportViewer::setCurrentPage(int page)
{
    // With no pages there is nothing to clamp to, so every navigation request is ignored.
    if (pageCount() == 0)
        return;
    // Out-of-range requests are clamped. Previous on page 1 asks for 0 and stays on 1; Next on
    // page 10 of 10 asks for 11 and stays on 10.
    m_preview->setCurrentPage(qBound(1, page, pageCount()));
    updatePageControls();
}

void ReportViewer::updatePageControls()
{
    const int count = pageCount();
    // Blocking the spin box stops setValue from firing valueChanged back into setCurrentPage.
    const QSignalBlocker block(m_pageBox);
    // The maximum stays at least 1 to match the minimum of 1. An empty report shows 1 beside " of
    // 0 ".
    m_pageBox->setMaximum(qMax(1, count));
    m_pageBox->setValue(qMax(1, currentPage()));
    m_pageCountLabel->setText(tr(" of %1 ").arg(count));
}

void ReportViewer::zoomIn()
{
    m_preview->zoomIn();
}

void ReportViewer::zoomOut()
{
    m_preview->zoomOut();
}

double ReportViewer::zoomFactor() const
{
    return m_preview->zoomFactor();
}

void ReportViewer::saveAsPdf(const QString &path) const
{
    // A PDF needs at least one laid-out page. writePdf then works from the report itself, not from
    // m_pages.
    if (!m_report || pageCount() == 0)
        throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("Viewer"),
                            QStringLiteral("There is no report to save."));
    ReportPainter::writePdf(*m_report, path);
}

namespace {

// The folder the clerk last saved a report into, for the rest of the
// session: the next report most likely goes beside it.
QString &lastFolder()
{
    // A function-local static: one folder per process, shared by every viewer and empty until the
    // first successful save.
    static QString folder;
    return folder;
}

void rememberFolder(const QString &path)
{
    lastFolder() = QFileInfo(path).absolutePath();
}

} // namespace

QString ReportViewer::suggestedPath(const QString &extension) const
{
    QString folder = lastFolder();
    // Each candidate is used only if it names an existing folder; the home directory is the last
    // fallback.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString name = m_documentName;
    if (name.isEmpty() && m_report)
        name = QFileInfo(m_report->path()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("Report");
    return QDir(folder).filePath(name + extension);
}

void ReportViewer::saveAsCsv(const QString &path) const
{
    // Only a report is required here: unlike saveAsPdf, a report with no pages is not refused.
    if (!m_report)
        throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("Viewer"),
                            QStringLiteral("There is no report to export."));
    ReportCsv::write(*m_report, path);
}

void ReportViewer::askSaveAsCsv()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export CSV"), suggestedPath(QStringLiteral(".csv")), tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    try {
        saveAsCsv(path);
        // The folder is remembered only after the write succeeds, so a failed export does not move
        // the next suggestion.
        rememberFolder(path);
        messages().information(QStringLiteral("The rows are saved as:\r\n%1").arg(QDir::toNativeSeparators(path)));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("Export CSV"), error);
    }
}

void ReportViewer::askSaveAsPdf()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save as PDF"), suggestedPath(QStringLiteral(".pdf")), tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    try {
        saveAsPdf(path);
        rememberFolder(path);
        // A file dialog may well have put it somewhere the clerk did not mean.
        messages().information(QStringLiteral("The PDF is saved as:\r\n%1").arg(QDir::toNativeSeparators(path)));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("Save as PDF"), error);
    }
}

void ReportViewer::printWithDialog()
{
    // With nothing to print, the action does nothing and shows no message.
    if (!m_report || pageCount() == 0)
        return;
    try {
        // Without a printer chosen for the report, the dialog starts on the
        // default one and still offers printing to a file.
        QPrinter printer(QPrinter::HighResolution);
        if (!m_report->printer().device.isEmpty())
            printer.setPrinterName(ReportPrinter::printerFor(*m_report).printerName());
        printer.setPageLayout(m_pages->sheet().pageLayout());
        // The dialog's page range is bounded by the whole report, such as 1 to 12 for twelve
        // pages.
        printer.setFromTo(1, pageCount());
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const bool range = printer.printRange() == QPrinter::PageRange;
        // A chosen range is passed as it stands, such as 3 to 5. Any other choice passes 0 and 0,
        // which print takes as all pages.
        printOn(printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("Print"), error);
    }
}

void ReportViewer::printOn(QPrinter &printer, int firstPage, int lastPage) const
{
    if (!m_report)
        throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("Viewer"),
                            QStringLiteral("There is no report to print."));
    // m_calibration decides whether a printer profile corrects the pages. A default one names no
    // office, so no profile applies.
    ReportPrinter::print(*m_report, printer, firstPage, lastPage, m_calibration);
}

void ReportViewer::setCloseCaption(const QString &caption)
{
    m_close->setText(caption);
}

void ReportViewer::fillFrame()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

bool ReportViewer::eventFilter(QObject *watched, QEvent *event)
{
    // Only the parent's resizes matter here. The event is still passed on, so the filter never
    // swallows it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fillFrame();
    return QWidget::eventFilter(watched, event);
}

bool ReportViewer::event(QEvent *event)
{
    // At ParentAboutToChange, parentWidget() is still the old parent, so the filter is removed
    // from it. ParentChange then installs the filter on the new parent and fits the viewer to it.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        fillFrame();
    }
    return QWidget::event(event);
}
