#pragma once

#include "core/formats/FieldRow.h"
#include "core/formats/GridCellRules.h"

#include <QTableWidget>

#include <functional>

class GridHeader;
class QLabel;
class QToolButton;

// `FLGrid`, the grid of the grid editor: one row per catalog code in catalog
// order under two fixed heading rows, with the field's left, top, width, can
// grow, character spacing, visibility and font. Cells are never edited in
// place: keys are handled here by the rules of GridCellRules, and each cell
// keeps the text exactly as typed until leaving it rewrites it.
//
// Entering a cell paints it light yellow, lays the row's field name and the
// column's heading in two markers (`lblRowMarker`, `lblColumnMarker`) over
// the field name column and the heading, and in the "Font" column shows the
// "..." button (`cmdFont`) at the cell's right end. Leaving applies the
// column's rule and shows its limit message, if any.
class PositionGrid : public QTableWidget
{
    Q_OBJECT
public:
    static const QColor EnteredColour; // red 255, green 255, blue 192

    // `topMargin` reads the header's top margin box, which the Top rules need.
    PositionGrid(std::function<QString()> topMargin, QWidget *parent);

    QString text(int row, GridColumn column) const;
    void setText(int row, GridColumn column, const QString &text);
    QString code(int row) const { return text(row, GridColumn::Code); }
    int rowOf(QStringView code) const;

    // The field's font and colour, as its "Font" cell shows them.
    QFont fieldFont(int row) const;
    QColor fieldColour(int row) const;
    void setFieldFont(int row, const QFont &font, const QColor &colour);

    // Back to a new format's values; the fonts stay as they are.
    void resetValues();
    // Shows a stored format's rows in the grid rows of their codes
    // (case-blind; a row of a code the grid has not is ignored). Codes the
    // format has no row for get a new row's values and font, so nothing of
    // the format shown before stays to be saved into this one.
    void showFormat(const QList<FieldRow> &rows);
    // Every grid row as a field row, in catalog order. A cell that is not a
    // number reads 0.
    QList<FieldRow> fieldRows() const;

    // Applies the current cell's leaving rules without leaving it (Save).
    void applyLeaveRules();
    // The current cell, or nothing before one is entered.
    GridColumn currentGridColumn() const { return GridColumn(currentColumn()); }
    // Moves to the Left cell of the first field row and takes the focus.
    void enterFirstField();

    // Shifts every field's top and left ("Adjust Margin").
    void shift(double top, double left, GridCellRules::Shift shift);

    QLabel *rowMarker() const { return m_rowMarker; }
    QLabel *columnMarker() const { return m_columnMarker; }
    QToolButton *fontButton() const { return m_fontButton; }

signals:
    // Enter in the "Font" column, or its "..." button.
    void fontBoxRequested(int row);
    // A key typed into a cell changed its text.
    void edited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void build();
    void fitColumns();
    void enterCell(int row, int column);
    void leaveCell(int row, int column);
    void applyRules(int row, int column);
    void placeOverlays();
    QFont defaultFont() const;
    void resetRow(int row);
    // Returns the grid row it showed, or -1.
    int showRow(const FieldRow &row);

    std::function<QString()> m_topMargin;
    GridHeader *m_header;
    QLabel *m_rowMarker;
    QLabel *m_columnMarker;
    QToolButton *m_fontButton;
    bool m_firstKey = false;
};
