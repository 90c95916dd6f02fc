#pragma once

#include "core/report/RenderedReport.h"
#include "core/report/ReportData.h"
#include "core/report/ReportDefinition.h"
#include "core/report/ReportPages.h"

#include <QDate>
#include <QString>

#include <optional>

// One report opened from its file, as a print run uses it: set the title,
// formulas, margins, paper and the objects of the details section; give it
// its rows; lay it out. Everything set before laying out takes effect in
// that layout. Each run opens a fresh copy, so nothing carries over.
class Report
{
public:
    // The printer a report goes to; empty means the system's default.
    struct Printer
    {
        QString driver;
        QString device;
        QString port;
        bool operator==(const Printer &) const = default;
    };

    Report() = default;
    explicit Report(ReportDefinition definition, QString path = {});

    // Throws QuorvaneError naming the file and the bad element.
    static Report open(const QString &path);

    const QString &path() const { return m_path; }
    const ReportDefinition &definition() const { return m_def; }

    void setTitle(const QString &title) { m_def.title = title; }
    const QString &title() const { return m_def.title; }

    // Replaces the text of a formula found by name (case-blind). Throws
    // QuorvaneError when the report has no such formula or the text is not
    // a formula.
    void setFormulaText(const QString &name, const QString &text);
    QString formulaText(const QString &name) const;

    // Top and left margin of the page.
    void setMargins(Length top, Length left);

    // The objects of the details section, counted from 1. Their settable
    // properties are the members of ReportObject. Throws QuorvaneError for a
    // position out of range.
    int detailObjectCount() const { return int(m_def.details.objects.size()); }
    ReportObject &detailObject(int index);
    const ReportObject &detailObject(int index) const;

    // Forgets the rows saved in the file.
    void discardSavedData() { m_def.savedData.reset(); }
    // The rows the report reads, in their order. Without a data source the
    // report prints the rows saved in its file, if any.
    void setDataSource(ReportData data);
    // Fetches the rows now and binds the report's fields to their columns:
    // throws QuorvaneError when a field reads a column the rows lack.
    void readRecords();
    qsizetype recordCount() const { return rows().rowCount(); }
    // The rows the report prints: those given, else the saved ones.
    const ReportData &records() const { return rows(); }

    // Throws QuorvaneError for a code the printing system does not know.
    void setPaperCode(int code);
    int paperCode() const { return m_def.page.paper; }
    QPageSize pageSize() const;

    void selectPrinter(const QString &driver, const QString &device, const QString &port);
    const Printer &printer() const { return m_printer; }

    // The date ages are counted to; today unless set.
    void setRunDate(const QDate &date) { m_runDate = date; }
    QDate runDate() const { return m_runDate.isValid() ? m_runDate : QDate::currentDate(); }

    // The report's pages, laid out one at a time as they are asked for. The
    // report must outlive them. Needs a QGuiApplication (fonts).
    ReportPages pages() const;
    // Every page at once, for short reports and checks. A PDF is written by
    // ReportPainter::writePdf.
    RenderedReport render() const;

private:
    const ReportData &rows() const;

    QString m_path;
    ReportDefinition m_def;
    std::optional<ReportData> m_data;
    Printer m_printer;
    QDate m_runDate;
};
