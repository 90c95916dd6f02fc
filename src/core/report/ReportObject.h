#pragma once

#include "core/common/Length.h"
#include "core/report/ReportFont.h"

#include <QColor>
#include <QRectF>
#include <QStringList>

// One object of a report section. Its box is measured from the top left of
// its section; the page margins are added when the section is placed.
struct ReportObject
{
    enum class Kind {
        Field,   // the values of one or more columns of the row
        Formula, // the value of a named formula
        Text,    // fixed text
        Special, // title, page number, page count or the run's date
        Summary, // sum or count of a column over a group or the report
        Line,
        Box,
    };
    enum class Special { Title, PageNumber, PageCount, RunDate };
    enum class Summary { Sum, Count };
    enum class Align { Left, Center, Right };
    // How a field prints its value: as it is, or as the age in whole years
    // that a birth date gives at the run's date.
    enum class Display { Value, Age };

    // Prints the object only for rows whose column holds the text
    // (compared without regard to case or surrounding blanks).
    struct Condition
    {
        QString column;
        QString equals;
        bool isSet() const { return !column.isEmpty(); }
        bool operator==(const Condition &) const = default;
    };

    Kind kind = Kind::Text;
    QString name;
    Length top;
    Length left;
    Length width;
    Length height;

    QStringList columns; // Field: joined in order; Summary: the column summed
    QString formula;     // Formula: the formula's name
    QString text;        // Text
    Special special = Special::Title;
    Summary summary = Summary::Sum;
    Display display = Display::Value;
    // Box field: the formula holding N; each character is followed by N
    // blanks of the object's font, so a monospaced font gives a fixed pitch.
    QString spacingFormula;
    Condition when;

    ReportFont font;
    QColor color = QColor(Qt::black);
    // Formula text whose value, a colour number (red + 256 green + 65536
    // blue), replaces `color` when it yields one.
    QString colorCondition;
    Align align = Align::Left;
    bool canGrow = false;
    bool suppressed = false;
    QString dateFormat;    // QDate pattern for date values
    QString numberFormat;  // "0.00", "#,##0.00", "#,##,##0.00"
    Length lineWidth = Length::twips(20); // Line and Box

    bool isText() const { return kind != Kind::Line && kind != Kind::Box; }
    // Pages are laid out and painted in twips (text is measured in them);
    // this is where an object's lengths become those numbers.
    QRectF twipsBox() const
    {
        return QRectF(left.inTwips(), top.inTwips(), width.inTwips(), height.inTwips());
    }

    bool operator==(const ReportObject &) const = default;
};
