#pragma once

#include "core/report/ReportBand.h"
#include "core/report/ReportData.h"
#include "core/report/ReportDefinition.h"
#include "core/report/TextMeasure.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QVariant>

#include <memory>
#include <vector>

// Lays one section out for its rows: the text of each object, wrapped to
// its width, can-grow objects pushing down what lies below them, figures
// fitted to their columns. Positions are in twips from the band's top left;
// the pager places bands on pages. One instance belongs to one thread.
class BandLayouter
{
public:
    // `sheetWidth` in twips, as the report's paper and orientation make it.
    BandLayouter(const ReportDefinition &d, const ReportData &data, const QDate &runDate, double sheetWidth,
                 LayoutMode mode);

    // In LayoutMode::Heights only the band's height is worked out.
    Band build(const ReportSection &section, const BandRows &rows);

    // The rows' column of that name (case-blind); -1 when there is none.
    int column(const QString &name);
    TextMeasure &measure() { return m_measure; }

    // Where a line of `textWidth` starts in an object's box.
    static double lineLeft(ReportObject::Align align, double left, double width, double textWidth);
    static double lineLeft(const ReportObject &o, double textWidth)
    {
        const QRectF box = o.twipsBox();
        return lineLeft(o.align, box.left(), box.width(), textWidth);
    }
    // The page number and page count, filled in when the page is finished.
    static bool isPageSpecial(const ReportObject &o);

private:
    QVariant valueAt(qsizetype row, const QString &name);
    QVariant formulaValue(const QString &text, qsizetype row);
    bool conditionHolds(const ReportObject &o, qsizetype row);
    QString objectText(const ReportObject &o, const BandRows &rows);
    QColor objectColor(const ReportObject &o, qsizetype row);
    QList<Line> lines(const ReportObject &o, const QString &text, double *height);
    QList<Line> figureLine(const ReportObject &o, const QString &text, double *height);
    const ReportFont &fontAt(const ReportFont &base, double size);
    double sizeToFit(const ReportFont &font, const QString &text, double naturalWidth, double width);

    const ReportDefinition &m_def;
    const ReportData &m_data;
    const QDate m_runDate;
    const double m_sheetWidth;
    const LayoutMode m_mode;
    TextMeasure m_measure;
    QHash<QString, int> m_columns;
    // Smaller fonts that figures shrank to; TextMeasure finds fonts by their
    // address, so each stays where it was made.
    std::vector<std::unique_ptr<ReportFont>> m_fitFonts;
};
