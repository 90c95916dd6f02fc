#pragma once

#include "core/report/DisplayItem.h"
#include "core/report/ReportObject.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

// What the band layouter hands the pager: a section laid out for some rows.

// Counting a run needs only the bands' heights; making its pages needs
// their items.
enum class LayoutMode { Pages, Heights };

// One line of a text object as laid out.
struct Line
{
    QString text;
    double top; // from the object's top
    double ascent;
    double height;
    double width; // natural width of the text
    std::shared_ptr<const GlyphLine> glyphs = nullptr;
};

// Which rows a band stands for: its row, and for summaries the range.
struct BandRows
{
    qsizetype row = -1;
    qsizetype first = 0;
    qsizetype last = -1;
};

struct Band
{
    QList<DisplayItem> items; // relative to the band's top left
    double height = 0;
    // Page number and count are known only when the page is finished.
    QList<std::pair<qsizetype, const ReportObject *>> pageSpecials;
};
