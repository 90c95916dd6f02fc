/*
 * Shows a searchable client list in a framed panel that stays hidden until fill is called. fill
 * reads one list from the ClientStore into the model, sizes the four columns and moves to the
 * first row. Typing in the search box jumps to the row the model finds, and Up and Down step
 * through the rows. Enter, a double click or the find button emits chosen with the row's serial
 * number. A pointer label beside the grid follows the current row as selection, scrolling or size
 * change; an explicit hide empties the model.
 */
#include "ui/clients/ClientFindPanel.h"

#include "core/clients/ClientStore.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/Look.h"
#include "ui/app/MessageService.h"
#include "ui/app/RowPointer.h"
#include "ui/app/Twips.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

const QString ClientFindPanel::FillLabel = QStringLiteral("Entry_Find");

ClientFindPanel::ClientFindPanel(ClientStore &store, QWidget *parent)
    : QFrame(parent)
    , m_store(store)
    , m_model(new ClientListModel(this))
{
    setObjectName(QStringLiteral("fraFind"));
    setFrameShape(QFrame::Box);
    Look::paint(this, Look::Frame);
    buildLayout();
    // The panel starts hidden, so constructing it reads nothing from the store.
    hide();
}

void ClientFindPanel::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 6);
    layout->setSpacing(6);

    // The title band, with " X " at its right to close the panel.
    auto *band = new QWidget(this);
    Look::paint(band, Look::CaptionBar);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(6, 2, 4, 2);
    auto *title = new QLabel(tr("Search Record"), band);
    title->setObjectName(QStringLiteral("lblFind"));
    m_close = new QLabel(QStringLiteral(" X "), band);
    m_close->setObjectName(QStringLiteral("lblClose"));
    m_close->setCursor(Qt::PointingHandCursor);
    // The label has no click signal, so the event filter turns a mouse release on it into close.
    m_close->installEventFilter(this);
    for (QLabel *label : {title, m_close}) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(8.25);
        label->setFont(font);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
    }
    bandLayout->addWidget(title, 1);
    bandLayout->addWidget(m_close);
    layout->addWidget(band);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    layout->addLayout(body, 1);

    auto *options = new QGroupBox(tr("Search By :"), this);
    options->setObjectName(QStringLiteral("fraSearchBy"));
    auto *optionLayout = new QHBoxLayout(options);
    m_byName = new QRadioButton(tr("Sole/First Applicant's &Name"), options);
    m_byName->setObjectName(QStringLiteral("optName"));
    m_byFamily = new QRadioButton(tr("Sole/First Applicant's F&amily"), options);
    m_byFamily->setObjectName(QStringLiteral("optFamily"));
    m_bySubBroker = new QRadioButton(tr("Sub B&rokerwis"), options);
    m_bySubBroker->setObjectName(QStringLiteral("optBroker"));
    m_byName->setChecked(true);
    for (QRadioButton *option : {m_byName, m_byFamily, m_bySubBroker})
        optionLayout->addWidget(option);
    optionLayout->addStretch(1);
    // Choosing an option fills its list at once.
    connect(m_byName, &QRadioButton::clicked, this, [this] { fill(ClientListKind::ByName); });
    connect(m_byFamily, &QRadioButton::clicked, this, [this] { fill(ClientListKind::ByFamily); });
    connect(m_bySubBroker, &QRadioButton::clicked, this, [this] { fill(ClientListKind::BySubBroker); });
    body->addWidget(options);

    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    // The box is filtered so that Enter and the arrow keys act on the grid while focus stays in
    // the search box.
    m_search->installEventFilter(this);
    m_find = new QToolButton(this);
    m_find->setObjectName(QStringLiteral("cmdFind"));
    m_find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_find->setToolTip(tr("Load the selected record"));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_find);
    body->addLayout(searchRow);
    // Every keystroke searches. A text with no match leaves the current row where it was.
    connect(m_search, &QLineEdit::textChanged, this, &ClientFindPanel::search);
    connect(m_find, &QToolButton::clicked, this, &ClientFindPanel::choose);

    // The pointer sits in a gutter left of the grid, level with its current row.
    auto *gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    auto *gutter = new QWidget(this);
    // The 240-twip gutter is empty. It only reserves the space where the pointer label is placed.
    gutter->setFixedWidth(Twips::toPixelsX(240, this));
    gridRow->addWidget(gutter);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("FLGrid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(false);
    // Tab leaves the grid instead of moving between its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    // Fixed row heights keep a list of 100,000 clients as quick as a short one.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(Twips::toPixelsY(285, this));
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont headerFont = m_grid->horizontalHeader()->font();
    headerFont.setBold(true);
    m_grid->horizontalHeader()->setFont(headerFont);
    gridRow->addWidget(m_grid, 1);
    body->addLayout(gridRow, 1);

    // The pointer is a child of the panel, not of the gutter, so movePointer can place it in panel
    // coordinates.
    m_pointer = new QLabel(this);
    m_pointer->setObjectName(QStringLiteral("imgPoint"));
    m_pointer->setPixmap(RowPointer::picture(Qt::darkBlue));
    m_pointer->resize(m_pointer->pixmap().size());
    m_pointer->hide();

    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            choose();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ClientFindPanel::movePointer);
    // Scrolling moves the current row's cell, so the pointer is placed again, or hidden once the
    // row leaves the view.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &ClientFindPanel::movePointer);

    // Wide enough for the four columns of every list, and the scroll bar.
    const int columns = 3500 + 2000 + 4500 + 800;
    // Worked width: 10800 twips of columns, plus the 240-twip gutter, plus 900 more, gives 11940
    // twips.
    setFixedSize(Twips::toPixelsX(columns + 240 + 900, this), Twips::toPixelsY(6600, this));
}

ClientListKind ClientFindPanel::selectedKind() const
{
    // With none of the three options checked, ByName is the fallback.
    if (m_bySubBroker->isChecked())
        return ClientListKind::BySubBroker;
    if (m_byFamily->isChecked())
        return ClientListKind::ByFamily;
    return ClientListKind::ByName;
}

void ClientFindPanel::open()
{
    fill(selectedKind());
}

void ClientFindPanel::fill(ClientListKind kind)
{
    try {
        // The list is read before anything else changes. A failing read therefore leaves the
        // search text, the model and the visibility as they were.
        std::vector<ClientListRow> rows = m_store.list(kind);
        // Clearing the text runs search against the old rows. The moveTo below sets the final row
        // regardless.
        m_search->clear();
        m_model->setRows(kind, std::move(rows));
        for (int c = 0; c < 4; ++c)
            m_grid->setColumnWidth(c, Twips::toPixelsX(ClientListModel::columnWidthTwips(kind, c), this));
        // This starts on the first row. On an empty list, moveTo only refreshes the pointer.
        moveTo(0);
        show();
        raise();
        m_search->setFocus(Qt::OtherFocusReason);
    } catch (const QuorvaneError &error) {
        messages().failure(FillLabel, error);
    }
}

int ClientFindPanel::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ClientFindPanel::search(const QString &text)
{
    // findRow returns -1 when nothing matches, and then the current row is kept.
    const int row = m_model->findRow(text);
    if (row >= 0)
        moveTo(row);
}

// The row becomes current and the first visible row, and the pointer follows.
void ClientFindPanel::moveTo(int row)
{
    // An out-of-range row changes nothing but still refreshes the pointer, which hides it when no
    // row is current.
    if (row < 0 || row >= m_model->rowCount()) {
        movePointer();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect with Rows keeps the single selected row in step with the current index.
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    // The found row goes to the top of the view, with the rows after it shown below.
    m_grid->scrollTo(index, QAbstractItemView::PositionAtTop);
    movePointer();
}

void ClientFindPanel::movePointer()
{
    const int row = currentRow();
    const QRect cell = row < 0 ? QRect() : m_grid->visualRect(m_model->index(row, 0));
    // A row scrolled out of view still has a rectangle, but one outside the viewport, so both
    // tests are needed before the pointer is hidden.
    if (!cell.isValid() || !m_grid->viewport()->rect().intersects(cell)) {
        m_pointer->hide();
        return;
    }
    // The cell is in viewport coordinates. Mapping it to the panel lets the pointer, a panel
    // child, sit beside the grid.
    const QPoint topLeft = m_grid->viewport()->mapTo(this, cell.topLeft());
    // The pointer sits 2 pixels left of the grid and is centred on the row. For example, a
    // 19-pixel cell and a 9-pixel pointer give an offset of (19-9)/2 = 5.
    m_pointer->move(m_grid->x() - m_pointer->width() - 2,
                    topLeft.y() + (cell.height() - m_pointer->height()) / 2);
    m_pointer->show();
    m_pointer->raise();
}

void ClientFindPanel::choose()
{
    const int row = currentRow();
    // Nothing is emitted when there is no current row.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The signal carries the model's serial number for the row, not the row index.
    emit chosen(m_model->srNoAt(row));
}

void ClientFindPanel::close()
{
    hide();
    // closed is emitted only here, so a hide from anywhere else clears the list without
    // signalling.
    emit closed();
}

void ClientFindPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A resize can move the grid, so the pointer is placed again.
    movePointer();
}

// A large office's list is read again whenever the panel opens; it is not
// kept in memory while the panel is away. A panel hidden only because its
// screen is (minimized, say) is still open and keeps its list.
void ClientFindPanel::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    if (isHidden())
        m_model->clear();
}

bool ClientFindPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_close && event->type() == QEvent::MouseButtonRelease) {
        close();
        // The release is consumed so that nothing else handles the click.
        return true;
    }
    // Events for any other watched widget pass through untouched.
    if (watched != m_search)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: choose(); return true;
        case Qt::Key_Up:
        case Qt::Key_Down: return true; // handled as the key comes up
        default: return false;
        }
    }
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = currentRow();
        // Row 0 with Up, or the last row with Down, stays put. With no current row (-1), both keys
        // are ignored.
        if (key == Qt::Key_Up && row > 0)
            moveTo(row - 1);
        else if (key == Qt::Key_Down && row >= 0 && row < m_model->rowCount() - 1)
            moveTo(row + 1);
        // This runs on every key release in the box, so the cursor always returns to the end of
        // the text with nothing selected.
        m_search->end(false);
    }
    return false;
}
