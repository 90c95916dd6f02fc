#include "ui/report/ReportScreenBody.h"

#include "core/report/OfficeReport.h"
#include "ui/app/Twips.h"
#include "ui/report/ReportViewer.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QShortcut>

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
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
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
    QWidget *focus = QApplication::focusWidget();
    m_returnFocus = focus && m_main->isAncestorOf(focus) ? focus : nullptr;
    m_viewer->setSource(report);
    m_viewer->setDocumentName(documentName);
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
    m_main->setGeometry(qMax(0, (width() - mainSize.width()) / 2),
                        qMax(0, (height() - mainSize.height()) / 2), qMin(width(), mainSize.width()),
                        qMin(height(), mainSize.height()));
    const QSize noticeSize(qMin(width(), Twips::toPixelsX(6000, this)), Twips::toPixelsY(500, this));
    m_notice->setGeometry((width() - noticeSize.width()) / 2, (height() - noticeSize.height()) / 2,
                          noticeSize.width(), noticeSize.height());
    m_viewerFrame->setGeometry(Twips::toPixelsX(60, this), Twips::toPixelsY(60, this),
                               qMax(0, width() - Twips::toPixelsX(120, this)),
                               qMax(0, height() - Twips::toPixelsY(520, this)));
}
