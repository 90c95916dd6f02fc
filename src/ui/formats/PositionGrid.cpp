/*
 * Edits a format's field positions in a table with one fixed row per catalog field and columns
 * laid out by the Columns table in GridColumn order. A hidden code column is read by rowOf. Qt's
 * editors are off: keyPressEvent passes each typed key to GridCellRules::typed, and leaving a cell
 * runs GridCellRules::leave with the top margin read through m_topMargin at that moment. The
 * entered cell shows by its colour, with a row marker over its field name, a column marker on the
 * header's lower row and, in the Font column, a "..." button; placeOverlays repositions these
 * after every move, scroll or resize. showFormat and fieldRows convert between FieldRow and cell
 * text, with font and colour kept on the Font cell's item.
 */
#include "ui/formats/PositionGrid.h"

#include "core/formats/FieldCatalog.h"
#include "core/formats/FieldValues.h"
#include "ui/app/Look.h"
#include "ui/app/MessageService.h"
#include "ui/app/Twips.h"
#include "ui/formats/GridHeader.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <cmath>

// Background of the entered cell; leaveCell turns it back to white.
const QColor PositionGrid::EnteredColour{255, 255, 192};

namespace {

// Each row is this high, and the header is twice this to fit its two heading rows.
constexpr int RowHeightTwips = 285;

struct ColumnSpec
{
    const char *group;
    const char *heading;
    int widthTwips;
    // The entry order must match GridColumn, since build and the Left..Font loops index Columns by
    // GridColumn values.
    const char *initial; // a new format's value; nullptr for the fixed texts
};

// By GridColumn.
constexpr ColumnSpec Columns[] = {
    {"               Field Name", "               Field Name", 2900, nullptr},
    {"Position", "Left(Inch)", 1100, "0"},
    {"Position", "Top(Inch)", 1100, "0"},
    {"Size", "Width(Inch)", 1100, "0"},
    {"Size", "CanGrow", 1100, "False"},
    {"Spacing", "Char.Spacing", 1100, "0"},
    {"Visible", "Visible", 1100, "True"},
    {"Font", "Font", 800, "Text"},
    {"Description", "Description", 6500, nullptr},
    {"", "", 0, nullptr},
};
// ColumnCount comes from the table, so adding an entry adds a column.
constexpr int ColumnCount = int(std::size(Columns));

} // namespace

PositionGrid::PositionGrid(std::function<QString()> topMargin, QWidget *parent)
    : QTableWidget(parent)
    , m_topMargin(std::move(topMargin))
    , m_header(new GridHeader(this))
{
    setObjectName(QStringLiteral("FLGrid"));
    setHorizontalHeader(m_header);
    // No Qt editor ever opens; all typing reaches keyPressEvent and goes through GridCellRules.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The entered cell shows by its colour, not by a selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(Twips::toPixelsY(RowHeightTwips, this));
    m_header->setFixedHeight(2 * Twips::toPixelsY(RowHeightTwips, this));

    // Markers are bold white on the caption colour, framed, and hidden until a cell is entered.
    auto marker = [this](QWidget *parent, const QString &name) {
        auto *label = new QLabel(parent);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Box);
        label->setIndent(2);
        QPalette look = label->palette();
        look.setColor(QPalette::Window, Look::CaptionBar);
        look.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(look);
        label->setAutoFillBackground(true);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->hide();
        return label;
    };
    m_rowMarker = marker(viewport(), QStringLiteral("lblRowMarker"));
    // The column marker lives on the header's viewport, which is why lowerRect gives viewport
    // coordinates.
    m_columnMarker = marker(m_header->viewport(), QStringLiteral("lblColumnMarker"));
    m_columnMarker->setAlignment(Qt::AlignCenter);

    m_fontButton = new QToolButton(viewport());
    m_fontButton->setObjectName(QStringLiteral("cmdFont"));
    m_fontButton->setText(QStringLiteral("..."));
    // The button never takes focus, so clicking it leaves the keyboard, and its typing, with the
    // grid.
    m_fontButton->setFocusPolicy(Qt::NoFocus);
    m_fontButton->hide();
    // The button asks for the font box of the current row; the screen decides what to open.
    connect(m_fontButton, &QToolButton::clicked, this, [this] { emit fontBoxRequested(currentRow()); });

    build();

    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int oldRow, int oldColumn) {
                // The cell being left is whitened and its leave rules run before the new cell is
                // coloured and the markers move.
                leaveCell(oldRow, oldColumn);
                enterCell(row, column);
            });
    // Dragging a column's width moves the markers and the font button with it.
    connect(m_header, &QHeaderView::sectionResized, this, [this] { placeOverlays(); });
}

void PositionGrid::build()
{
    setColumnCount(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c) {
        auto *heading = new QTableWidgetItem(QString::fromLatin1(Columns[c].heading));
        heading->setData(GridHeader::GroupRole, QString::fromLatin1(Columns[c].group));
        setHorizontalHeaderItem(c, heading);
        setColumnWidth(c, Twips::toPixelsX(Columns[c].widthTwips, this));
    }
    // The hidden column holds each row's field code for rowOf and fieldRows.
    setColumnHidden(int(GridColumn::Code), true);

    const auto entries = FieldCatalog::entries();
    setRowCount(int(entries.size()));
    for (int r = 0; r < rowCount(); ++r) {
        const FieldEntry &entry = entries[r];
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setBackground(Qt::white);
            setItem(r, c, item);
        }
        // The field names are a fixed column: shown, never entered.
        QTableWidgetItem *name = item(r, int(GridColumn::FieldName));
        name->setText(QString(entry.gridFieldName));
        // With no flags the name cell cannot be selected or entered; it only shows the name.
        name->setFlags(Qt::NoItemFlags);
        name->setBackground(palette().button());
        name->setForeground(palette().buttonText());
        item(r, int(GridColumn::Description))->setText(QString(entry.gridDescription));
        item(r, int(GridColumn::Code))->setText(QString(entry.code));
        // Each row starts with the new-format values and the plain font.
        resetRow(r);
    }
    // Fitting runs after every name is filled in, since it measures all of them.
    fitColumns();
}

// A new row: the default values and the grid's plain font in black.
void PositionGrid::resetRow(int row)
{
    // Left through Font must stay contiguous in GridColumn for this range to cover exactly the
    // value columns.
    for (int c = int(GridColumn::Left); c <= int(GridColumn::Font); ++c)
        setText(row, GridColumn(c), QString::fromLatin1(Columns[c].initial));
    setFieldFont(row, defaultFont(), QColor(Qt::black));
}

// The set widths suit the old screen's font; with a larger one the headings
// and the field names would be cut. The columns grow together, by as much as
// the most cramped one needs, so the grid keeps its proportions.
void PositionGrid::fitColumns()
{
    QFont bold = m_header->font();
    bold.setBold(true);
    const QFontMetrics headings(bold);
    // The header draws 2 pixels in from each side, inside the cell's line.
    const int headingPadding = 2 * 2 + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header);
    // Focus-frame margin plus one, on each side, then four more pixels for the cell's own inset.
    const int cellPadding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
    double factor = 1.0;
    for (int c = 0; c < ColumnCount; ++c) {
        // Hidden or zero-width columns are skipped, which also keeps the division below from being
        // by zero.
        if (isColumnHidden(c) || columnWidth(c) <= 0)
            continue;
        int needed = headings.horizontalAdvance(QString::fromLatin1(Columns[c].heading).trimmed()) + headingPadding;
        if (c == int(GridColumn::FieldName)) {
            // Every name, not only those the view shows now.
            for (int r = 0; r < rowCount(); ++r)
                needed = std::max(needed, fontMetrics().horizontalAdvance(item(r, c)->text()) + cellPadding);
        }
        // The largest shortfall wins. A column 100 pixels wide that needs 130 gives 1.3, and every
        // column grows by that.
        factor = std::max(factor, double(needed) / columnWidth(c));
    }
    if (factor <= 1.0)
        return;
    for (int c = 0; c < ColumnCount; ++c) {
        if (!isColumnHidden(c))
            setColumnWidth(c, int(std::ceil(Twips::toPixelsX(Columns[c].widthTwips, this) * factor)));
    }
}

QFont PositionGrid::defaultFont() const
{
    QFont f = font();
    // A font sized in pixels reports a point size of -1; 8 points is used instead.
    if (f.pointSizeF() <= 0)
        f.setPointSize(8);
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    f.setUnderline(false);
    return f;
}

QString PositionGrid::text(int row, GridColumn column) const
{
    const QTableWidgetItem *cell = item(row, int(column));
    // An out-of-range cell reads as empty text rather than failing.
    return cell ? cell->text() : QString();
}

void PositionGrid::setText(int row, GridColumn column, const QString &text)
{
    if (QTableWidgetItem *cell = item(row, int(column)))
        cell->setText(text);
}

int PositionGrid::rowOf(QStringView code) const
{
    for (int r = 0; r < rowCount(); ++r) {
        // The first row whose code matches, ignoring case, is returned; -1 means the code is in no
        // row.
        if (this->code(r).compare(code, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

QFont PositionGrid::fieldFont(int row) const
{
    // Font and colour live on the Font cell's item, so the cell shows the field's own font.
    return item(row, int(GridColumn::Font))->font();
}

QColor PositionGrid::fieldColour(int row) const
{
    return item(row, int(GridColumn::Font))->foreground().color();
}

void PositionGrid::setFieldFont(int row, const QFont &font, const QColor &colour)
{
    QTableWidgetItem *cell = item(row, int(GridColumn::Font));
    cell->setFont(font);
    cell->setForeground(colour);
}

// Only values are reset; fonts and colours stay as they were, unlike resetRow.
void PositionGrid::resetValues()
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = int(GridColumn::Left); c <= int(GridColumn::Font); ++c)
            setText(r, GridColumn(c), QString::fromLatin1(Columns[c].initial));
    }
}

void PositionGrid::showFormat(const QList<FieldRow> &rows)
{
    // Rows the format names are filled; every other row is reset. Rows whose code is in no grid
    // row are skipped.
    QList<bool> shown(rowCount(), false);
    for (const FieldRow &row : rows) {
        const int r = showRow(row);
        if (r >= 0)
            shown[r] = true;
    }
    for (int r = 0; r < rowCount(); ++r) {
        if (!shown[r])
            resetRow(r);
    }
}

int PositionGrid::showRow(const FieldRow &row)
{
    const int r = rowOf(row.code);
    if (r < 0)
        return r;
    // The clerk reads and types inches, in the form the store writes them.
    auto inches = [](Length length) { return FieldValues::number(length.inInches()); };
    setText(r, GridColumn::Left, inches(row.left));
    setText(r, GridColumn::Top, inches(row.top));
    setText(r, GridColumn::Width, inches(row.width));
    setText(r, GridColumn::CanGrow, FieldValues::boolean(row.canGrow));
    setText(r, GridColumn::Spacing, FieldValues::number(row.spacing));
    setText(r, GridColumn::Visible, FieldValues::boolean(row.visible));

    QFont font = fieldFont(r);
    // A row without a font name keeps the font the cell had.
    if (!row.fontName.isEmpty())
        font.setFamily(row.fontName);
    font.setBold(row.bold);
    font.setItalic(row.italic);
    // A size of zero or less keeps the cell's current size.
    if (row.fontSize > 0)
        font.setPointSizeF(row.fontSize);
    font.setStrikeOut(row.strikethrough);
    font.setUnderline(row.underline);
    // The colour is built from the row's red, green and blue parts and becomes the Font cell's
    // text colour.
    setFieldFont(r, font, QColor(row.red(), row.green(), row.blue()));
    return r;
}

QList<FieldRow> PositionGrid::fieldRows() const
{
    // Text that does not parse as a number is read as 0; for the lengths that means 0 inches.
    auto number = [this](int r, GridColumn c) { return FieldValues::toNumber(text(r, c)).value_or(0.0); };
    auto inches = [&number](int r, GridColumn c) { return Length::inches(number(r, c)); };
    QList<FieldRow> rows;
    rows.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r) {
        FieldRow row;
        row.code = code(r);
        row.left = inches(r, GridColumn::Left);
        row.top = inches(r, GridColumn::Top);
        row.width = inches(r, GridColumn::Width);
        row.spacing = number(r, GridColumn::Spacing);
        row.canGrow = FieldValues::toBool(text(r, GridColumn::CanGrow)).value_or(false);
        // An unreadable Visible counts as visible, while an unreadable CanGrow counts as not
        // growing.
        row.visible = FieldValues::toBool(text(r, GridColumn::Visible)).value_or(true);
        const QFont font = fieldFont(r);
        const QColor colour = fieldColour(r);
        row.bold = font.bold();
        row.italic = font.italic();
        row.fontSize = font.pointSizeF();
        row.strikethrough = font.strikeOut();
        row.underline = font.underline();
        row.colour = FieldRow::colourOf(colour.red(), colour.green(), colour.blue());
        row.fontName = font.family();
        rows.append(row);
    }
    return rows;
}

void PositionGrid::applyLeaveRules()
{
    // Runs the leave rules on the current cell without leaving it, so a value still being typed is
    // checked and rewritten.
    applyRules(currentRow(), currentColumn());
}

void PositionGrid::applyRules(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    const GridCellRules::Rewritten done =
        GridCellRules::leave(GridColumn(column), text(row, GridColumn(column)), m_topMargin());
    // The rewritten text is always put back, even when the rules also report a message.
    setText(row, GridColumn(column), done.text);
    if (!done.message.isEmpty()) {
        messages().error(done.message);
        // After the message box the focus is put back on the grid, which stays on the same cell.
        setFocus();
    }
}

void PositionGrid::leaveCell(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    item(row, column)->setBackground(Qt::white);
    m_fontButton->hide();
    applyRules(row, column);
}

void PositionGrid::enterCell(int row, int column)
{
    // The next key is the first in this cell, which typed can treat differently, for instance by
    // replacing the old text.
    m_firstKey = true;
    if (row < 0 || column < 0) {
        m_rowMarker->hide();
        m_columnMarker->hide();
        return;
    }
    item(row, column)->setBackground(EnteredColour);
    m_rowMarker->setText(text(row, GridColumn::FieldName));
    m_columnMarker->setText(horizontalHeaderItem(column)->text());
    placeOverlays();
}

void PositionGrid::enterFirstField()
{
    // Row 0, Left: the first value cell, since the field-name column cannot be entered.
    setCurrentCell(0, int(GridColumn::Left));
    setFocus(Qt::OtherFocusReason);
}

void PositionGrid::shift(double top, double left, GridCellRules::Shift shift)
{
    for (int r = 0; r < rowCount(); ++r) {
        // Every row's Top and Left are rewritten by the shift rules, whatever cell is current.
        setText(r, GridColumn::Top, GridCellRules::shiftedTop(text(r, GridColumn::Top), top, shift));
        setText(r, GridColumn::Left, GridCellRules::shiftedLeft(text(r, GridColumn::Left), left, shift));
    }
}

void PositionGrid::placeOverlays()
{
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0 || column < 0) {
        m_rowMarker->hide();
        m_columnMarker->hide();
        m_fontButton->hide();
        return;
    }
    // The row marker covers the current row's field-name cell and shows its name over it.
    m_rowMarker->setGeometry(visualRect(model()->index(row, int(GridColumn::FieldName))));
    m_rowMarker->show();
    m_columnMarker->setGeometry(m_header->lowerRect(column));
    m_columnMarker->show();
    if (GridColumn(column) == GridColumn::Font) {
        const QRect cell = visualRect(model()->index(row, column));
        const int side = cell.height();
        // A square button the height of the cell, flush with its right edge. For a cell from x 600
        // to 679 with height 19, it spans 661 to 679.
        m_fontButton->setGeometry(cell.right() - side + 1, cell.top(), side, side);
        m_fontButton->show();
        m_fontButton->raise();
    } else {
        m_fontButton->hide();
    }
}

void PositionGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // Overlays are placed after the base handling, so they follow the new viewport geometry.
    placeOverlays();
}

void PositionGrid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    placeOverlays();
}

void PositionGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    // Movement keys go to the table's own navigation, which changes the current cell and so runs
    // leave and enter.
    case Qt::Key_Backtab: QTableWidget::keyPressEvent(event); return;
    default: break;
    }
    // Shortcuts of the screen are not typing.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        // Ignored so the key goes on to the screen's shortcuts.
        event->ignore();
        return;
    }
    // Every other key is taken here, even if it changes nothing, so it never reaches the screen.
    event->accept();
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0 || column < 0)
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return in the Font column opens the font box; in any other column it does nothing.
        if (GridColumn(column) == GridColumn::Font)
            emit fontBoxRequested(row);
        return;
    }
    QChar key;
    if (event->key() == Qt::Key_Backspace)
        key = QChar(GridCellRules::Backspace);
    else if (event->text().size() == 1)
        key = event->text().front();
    else
        return;
    if (const auto next =
            GridCellRules::typed(GridColumn(column), text(row, GridColumn(column)), key, m_firstKey)) {
        const bool changed = *next != text(row, GridColumn(column));
        setText(row, GridColumn(column), *next);
        m_firstKey = false;
        // edited is sent only when the text really changed, not for every accepted key.
        if (changed)
            emit edited();
    }
}
