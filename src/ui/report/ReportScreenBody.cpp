/*
 * Stacks a report screen's own controls, a wait notice and a report viewer in one widget, and
 * switches between them over a run. run shows the notice, checks the report file, calls the
 * screen's prepare function and passes the result to showReport, which hides the main area under
 * the viewer frame. The viewer's closed signal brings the main area back and restores focus. place
 * runs on every resize: it centres the main area and the notice and insets the viewer frame.
 */
#include "ui/report/ReportScreenBody.h"

#include "core/common/QuorvaneError.h"
#include "core/report/OfficeReport.h"
#include "ui/app/Look.h"
#include "ui/app/MessageService.h"
#include "ui/app/Twips.h"
#include "ui/report/ReportViewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

ReportScreenBody::ReportScreenBody(QWidget *parent)
    : QWidget(parent)
{
    m_main = new QWidget(this);
    m_main->setObjectName(QStringLiteral("fraMain"));

    m_notice = new QLabel(OfficeReport::PleaseWaitText, this);
    m_notice->setObjectName(QStringLiteral("lblWait"));
    QFont bold = m_notice->font();
    bold.setBold(true);
    m_notice->setFont(bold);
    m_notice->setAutoFillBackground(true);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->hide();

    m_viewerFrame = new QWidget(this);
    m_viewerFrame->setObjectName(QStringLiteral("fraViewer"));
    m_viewerFrame->hide();
    m_viewer = new ReportViewer(m_viewerFrame);
    m_viewer->hide();
    // Escape on the screen's own controls closes it as its "E&xit" does; on
    // the viewer it closes only the viewer (ReportViewer).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_main);
    // Scoped to m_main and its children, so an Escape pressed inside the viewer frame is left to
    // the viewer's own shortcut.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // The button is looked up by name on each press, because the screen adds its controls
        // after construction. When the main area is disabled, as after fileMissing, Escape does
        // nothing.
        if (auto *exit = m_main->findChild<QAbstractButton *>(QStringLiteral("cmdExit")); exit && m_main->isEnabled())
            exit->click();
    });
    connect(m_viewer, &ReportViewer::closed, this, [this] {
        m_viewerFrame->hide();
        m_main->show();
        // Back where the clerk was (the OK button), so the keys, Escape
        // among them, reach the screen again.
        if (m_returnFocus)
            m_returnFocus->setFocus();
        emit viewerClosed();
    });
}

ReportScreenBody *ReportScreenBody::fill(QWidget *screen)
{
    Look::paint(screen, Look::Background);
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *body = new ReportScreenBody(screen);
    layout->addWidget(body);
    return body;
}

QLabel *ReportScreenBody::heading(const QString &text) const
{
    auto *label = new QLabel(text, m_main);
    label->setObjectName(QStringLiteral("lblHeading"));
    QFont big = label->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    label->setFont(big);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void ReportScreenBody::run(const QString &programDir, const QString &reportFile,
                           const std::function<Prepared()> &prepare)
{
    // The notice goes up before the file check, so a missing file also passes through the waiting
    // state that fileMissing then clears.
    beginRun();
    if (!OfficeReport::exists(programDir, reportFile)) {
        fileMissing();
        messages().error(OfficeReport::fileNotFound(programDir, reportFile));
        return;
    }
    try {
        // A QuorvaneError thrown by prepare, or by showReport while laying out, lands in the same
        // handler. That handler hides the notice and leaves the main area shown.
        const Prepared prepared = prepare();
        showReport(prepared.report, prepared.documentName);
    } catch (const QuorvaneError &error) {
        endRun();
        messages().failure(QStringLiteral("cmdok_click"), error);
    }
}

void ReportScreenBody::beginRun()
{
    m_notice->show();
    m_notice->raise();
    m_viewer->clearSource();
    m_viewer->enableDisplayOptions();
    // The notice is painted before the query and the layout hold the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ReportScreenBody::fileMissing()
{
    m_notice->hide();
    m_main->setEnabled(false);
}

void ReportScreenBody::endRun()
{
    m_notice->hide();
}

void ReportScreenBody::showReport(const Report &report, const QString &documentName)
{
    // Only focus inside the main area is remembered. Focus anywhere else clears the earlier value,
    // so nothing stale is restored.
    QWidget *focus = QApplication::focusWidget();
    m_returnFocus = focus && m_main->isAncestorOf(focus) ? focus : nullptr;
    m_viewer->setSource(report);
    m_viewer->setDocumentName(documentName);
    // refresh runs before anything is hidden. If the layout throws, the main area is still visible
    // and run's handler only has to hide the notice.
    m_viewer->refresh();
    m_notice->hide();
    m_main->hide();
    m_viewerFrame->show();
    m_viewerFrame->raise();
    m_viewer->showReport();
}

void ReportScreenBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ReportScreenBody::place()
{
    const QSize mainSize = m_main->sizeHint().expandedTo(m_main->minimumSizeHint());
    // Centres the main area at its size hint, clamped to the body. A body 800 wide with a 600-wide
    // hint puts it at x = 100; a body 500 wide gives x = 0 and a width of 500.
    m_main->setGeometry(qMax(0, (width() - mainSize.width()) / 2),
                        qMax(0, (height() - mainSize.height()) / 2), qMin(width(), mainSize.width()),
                        qMin(height(), mainSize.height()));
    const QSize noticeSize(qMin(width(), Twips::toPixelsX(6000, this)), Twips::toPixelsY(500, this));
    m_notice->setGeometry((width() - noticeSize.width()) / 2, (height() - noticeSize.height()) / 2,
                          noticeSize.width(), noticeSize.height());
    // The frame sits 60 twips in from the left and top. Taking 120 off the width leaves 60 on the
    // right, and taking 520 off the height leaves 460 below the frame. qMax keeps both sizes from
    // going negative on a tiny body.
    m_viewerFrame->setGeometry(Twips::toPixelsX(60, this), Twips::toPixelsY(60, this),
                               qMax(0, width() - Twips::toPixelsX(120, this)),
                               qMax(0, height() - Twips::toPixelsY(520, this)));
}
