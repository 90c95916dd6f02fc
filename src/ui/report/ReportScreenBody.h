#pragma once

#include "core/report/Report.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class ReportViewer;

// The body shared by the report screens: the main area with the screen's
// own controls, kept centred at its own size; the notice shown while a
// report is built; and the viewer, which covers the screen (120 twips less
// across, 520 less down) until its close box brings the main area back.
class ReportScreenBody : public QWidget
{
    Q_OBJECT
public:
    explicit ReportScreenBody(QWidget *parent = nullptr);

    // A body filling `screen`, edge to edge, on the background colour.
    static ReportScreenBody *fill(QWidget *screen);

    // The screen lays its controls out in here (objectName fraMain); Escape
    // there clicks its button cmdExit.
    QWidget *mainArea() const { return m_main; }
    ReportViewer *viewer() const { return m_viewer; }
    QLabel *notice() const { return m_notice; }
    QWidget *viewerFrame() const { return m_viewerFrame; }

    // The screen's heading for the main area: large, bold and centred
    // (`lblHeading`).
    QLabel *heading(const QString &text) const;

    // A report ready to show, and the name a saved copy is offered under.
    struct Prepared
    {
        Report report;
        QString documentName;
    };
    // One press of the screen's OK: the notice while `prepare` runs, then
    // the report in the viewer. A missing report file (`reportFile` of the
    // office in `programDir`) is told and leaves the main area disabled; a
    // failure (QuorvaneError) is told and leaves the screen as it was.
    void run(const QString &programDir, const QString &reportFile, const std::function<Prepared()> &prepare);

    // Shows the notice, forgets the viewer's report and switches on its
    // display options.
    void beginRun();
    // A report file that is missing: the notice goes and the main area stays
    // disabled until the screen is closed. The caller tells the user.
    void fileMissing();
    // A run that failed: the notice goes, the main area stays as it was.
    void endRun();
    // Puts the report in the viewer over the screen, hiding the notice and
    // the main area; a saved copy is offered as `documentName`. Throws
    // QuorvaneError when it cannot be laid out.
    void showReport(const Report &report, const QString &documentName = {});

signals:
    // The close box was clicked; the main area is back as it was.
    void viewerClosed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_main = nullptr;
    QLabel *m_notice = nullptr;
    QWidget *m_viewerFrame = nullptr;
    ReportViewer *m_viewer = nullptr;
    QPointer<QWidget> m_returnFocus; // had the focus when the viewer came up
};
