#pragma once

#include "core/report/Report.h"
#include "core/report/ReportPages.h"
#include "core/report/ReportPainter.h"
#include "ui/report/ReportPrinter.h"

#include <QWidget>

#include <optional>

class QAction;
class QPrinter;
class QLabel;
class PagePreview;
class QSpinBox;
class QToolBar;
class QToolButton;

// The report viewer of a printing screen: the pages of a report with page
// navigation and zoom, printing, "Save as PDF", and a close box. It fills
// its parent, the screen's viewer frame, whenever that is resized. Pages are
// laid out and painted as they come into sight: a run of thousands of forms
// opens at once and holds a few pages, never all of them.
class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // Forgets the report; the viewer shows no page.
    void clearSource();
    // Switches on the two display options: page navigation and zoom.
    void enableDisplayOptions();
    bool navigationShown() const;
    bool zoomShown() const;

    // Keeps its own copy of the report, as it stands now.
    void setSource(const Report &report);
    bool hasSource() const { return m_report.has_value(); }
    const Report *source() const { return m_report ? &*m_report : nullptr; }

    // Counts the report's pages again and shows its first page. Throws
    // QuorvaneError when the report cannot be laid out.
    void refresh();
    // Shows the viewer over its frame.
    void showReport();

    int pageCount() const;
    int currentPage() const; // from 1
    void setCurrentPage(int page);
    void zoomIn();
    void zoomOut();
    double zoomFactor() const;

    // Throws QuorvaneError when the file cannot be written.
    void saveAsPdf(const QString &path) const;
    // The report's rows as a CSV file for a spreadsheet (ReportCsv). Throws
    // QuorvaneError when there is no report or the file cannot be written.
    void saveAsCsv(const QString &path) const;

    // The name "Save as PDF" and "Export CSV" offer, without extension
    // (OfficeReport::documentName); the report file's own name when empty.
    void setDocumentName(const QString &name) { m_documentName = name; }
    // Where a saved copy is offered: the folder last saved into during this
    // session, else the user's documents folder, and the document's name.
    QString suggestedPath(const QString &extension) const;

    // Whose printer calibrations "Print..." follows, and whether the pages
    // are forms or a report (ReportPrinter::correctionFor); none until set.
    void setCalibration(const ReportPrinter::Calibration &calibration) { m_calibration = calibration; }
    // Prints on a printer set up by the print dialog, through the
    // calibration. Throws QuorvaneError when the printer refuses.
    void printOn(QPrinter &printer, int firstPage = 0, int lastPage = 0) const;

    // The caption of the close box: " X " on some screens, "X" on others.
    void setCloseCaption(const QString &caption);
    QToolButton *closeBox() const { return m_close; }

signals:
    // The close box was clicked; the viewer has hidden itself.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildToolBar();
    void updatePageControls();
    void askSaveAsPdf();
    void askSaveAsCsv();
    void printWithDialog();
    void fillFrame();

    std::optional<Report> m_report;
    QString m_documentName;
    ReportPrinter::Calibration m_calibration;
    // Lays out the pages the preview asks for; refers to m_report.
    std::optional<ReportPages> m_pages;
    ReportPainter::PagePainter m_pagePainter; // keeps the fonts from page to page
    PagePreview *m_preview = nullptr;
    QToolBar *m_toolBar = nullptr;
    QList<QAction *> m_navigation;
    QList<QAction *> m_zoom;
    QList<QAction *> m_output;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCountLabel = nullptr;
    QToolButton *m_close = nullptr;
};
