#include "ui/masters/MasterScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/masters/MasterSearch.h"
#include "core/masters/QuickAdd.h"
#include "ui/app/CaptionBar.h"
#include "ui/app/EnterChain.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ModeLabel.h"
#include "ui/app/RecordMessages.h"
#include "ui/app/RowPointer.h"
#include "ui/app/ScreenToolBar.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"
#include "ui/app/UnsavedChanges.h"
#include "ui/app/UpperCaseTyping.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

const QString MasterScreen::SelectFirstText = QStringLiteral("Please Select Record First !");
const QString MasterScreen::DeleteQuestion = QStringLiteral("Are You Sure You Want To Delete Record ?");

namespace {

// The layout, in twips.
constexpr int Width = 7560;
constexpr int Margin = 120;
constexpr int ToolBarHeight = 690;
constexpr int CaptionHeight = 285;
constexpr int RowHeight = 420;
constexpr int BoxHeight = 330;
constexpr int CaptionLeft = 240;
constexpr int BoxLeft = 2520;
constexpr int KeyBoxWidth = 1200;
constexpr int TextBoxWidth = 4500;
constexpr int TypeListWidth = 1500;
constexpr int ModeWidth = 1200;
constexpr int PointerWidth = 240;
constexpr int GridHeight = 3120;
constexpr int FirstColumnWidth = 4500;
constexpr int SecondColumnWidth = 2000;

QRect twips(const QWidget *ref, int left, int top, int width, int height)
{
    return {Twips::toPixelsX(left, ref), Twips::toPixelsY(top, ref), Twips::toPixelsX(width, ref),
            Twips::toPixelsY(height, ref)};
}

int frameHeight(const MasterDescription &d)
{
    return CaptionHeight + 150 + static_cast<int>(d.fields.size()) * RowHeight + 60;
}

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

MasterScreen::MasterScreen(const MasterDescription &description, QSqlDatabase db, QWidget *parent)
    : QWidget(parent)
    , m_description(description)
    , m_store(description, db)
{
    setObjectName(description.screenName);
    setWindowTitle(description.caption);
    if (description.kind == MasterKind::SubBrokerCode)
        m_subBrokers = std::make_unique<MasterStore>(MasterDescription::of(MasterKind::SubBroker), db);

    buildLayout();
    wireKeyboard();
    // The code master's sub-broker list keeps its choice for the next code
    // (clearScreen), so a choice alone is nothing typed to ask about.
    QList<const QWidget *> kept;
    for (const MasterDescription::Field &field : description.fields) {
        if (field.kind == MasterDescription::FieldKind::SubBrokerList)
            kept << control(field.control);
    }
    m_unsaved = std::make_unique<UnsavedChanges>(
        this, [this, kept](const QWidget *w) { return w != m_search && (m_loadedKey || !kept.contains(w)); });

    // A failure here is shown by the caller and the screen does not open.
    fillGrid();
    proposeKey();
    if (m_subBrokers)
        fillSubBrokerList();
    setMode(false);
    m_unsaved->markClean();
}

MasterScreen::~MasterScreen() = default;

QWidget *MasterScreen::create(MasterKind kind, MainWindow &main)
{
    try {
        auto *screen = new MasterScreen(MasterDescription::of(kind), main.session().mainDb());
        screen->setWindowIcon(main.windowIcon());
        return screen;
    } catch (const QuorvaneError &error) {
        messages().error(error.description());
        return nullptr;
    }
}

void MasterScreen::buildLayout()
{
    const MasterDescription &d = m_description;
    const int frameTop = ToolBarHeight + 90;
    const int frameH = frameHeight(d);
    const int searchTop = frameTop + frameH + 150;
    const int gridTop = searchTop + RowHeight + 30;
    const int height = gridTop + GridHeight + Margin;
    setFixedSize(Twips::toPixelsX(Width, this), Twips::toPixelsY(height, this));
    Look::paint(this, Look::Background);

    // The tool bar's buttons take the keyboard focus, so the Enter chain can
    // end on Save.
    auto *toolBar = ScreenToolBar::create(
        this, QStringLiteral("Toolbar1"),
        {
            {"cmdSave", tr("&Save"), QStyle::SP_DialogSaveButton, [this] { save(); }},
            {"cmdDelete", tr("&Delete"), QStyle::SP_TrashIcon, [this] { deleteEntry(); }},
            {"cmdCancel", tr("&Cancel"), QStyle::SP_DialogCancelButton, [this] { cancel(); }},
            {"cmdExit", tr("E&xit"), QStyle::SP_DialogCloseButton, [this] { ScreenWindow::close(this); }},
        });
    toolBar->setGeometry(0, 0, width(), Twips::toPixelsY(ToolBarHeight, this));
    m_save = ScreenToolBar::button(toolBar, "cmdSave");

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraDetails"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(twips(this, Margin, frameTop, Width - 2 * Margin, frameH));
    Look::paint(frame, Look::Frame);

    CaptionBar::create(frame, d.detailsCaption, QStringLiteral("lblCaption"), CaptionHeight);

    m_mode = new ModeLabel(frame);
    m_mode->setGeometry(
        twips(this, Width - 2 * Margin - ModeWidth - 150, CaptionHeight + 60, ModeWidth, BoxHeight));

    int top = CaptionHeight + 150;
    for (const MasterDescription::Field &field : d.fields) {
        m_controls.insert(field.control, buildField(frame, field, top));
        top += RowHeight;
    }

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setGeometry(twips(this, BoxLeft + Margin, searchTop, TextBoxWidth, BoxHeight));
    auto *searchCaption = new QLabel(d.searchCaption, this);
    searchCaption->setObjectName(QStringLiteral("lblSearch"));
    searchCaption->setGeometry(
        twips(this, Margin + CaptionLeft, searchTop, BoxLeft - CaptionLeft, BoxHeight));
    searchCaption->setBuddy(m_search);
    QFont boldCaption = searchCaption->font();
    boldCaption.setBold(true);
    searchCaption->setFont(boldCaption);

    m_pointer = new QLabel(this);
    m_pointer->setObjectName(QStringLiteral("picPointer"));
    m_pointer->setPixmap(RowPointer::picture(Qt::black));
    m_pointer->resize(m_pointer->pixmap().size());

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("FLGrid"));
    m_table->setGeometry(
        twips(this, Margin + PointerWidth, gridTop, Width - 2 * Margin - PointerWidth, GridHeight));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid as it enters it; the arrows move inside.
    m_table->setTabKeyNavigation(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(Twips::toPixelsY(285, this));
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setHighlightSections(false);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickRow(row); });
    connect(m_table, &QTableWidget::currentCellChanged, this, [this] { movePointer(); });
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { movePointer(); });
    connect(m_search, &QLineEdit::textChanged, this, &MasterScreen::search);
}

QWidget *MasterScreen::buildField(QWidget *frame, const MasterDescription::Field &field, int top)
{
    auto *caption = new QLabel(field.caption, frame);
    caption->setGeometry(twips(this, CaptionLeft, top, BoxLeft - CaptionLeft, BoxHeight));

    QWidget *box = nullptr;
    int boxWidth = TextBoxWidth;
    switch (field.kind) {
    case MasterDescription::FieldKind::Key:
    case MasterDescription::FieldKind::ReadOnlyText: {
        auto *edit = new QLineEdit(frame);
        edit->setReadOnly(true);
        // Shown on the frame colour, so it does not invite typing.
        QPalette flat = edit->palette();
        flat.setColor(QPalette::Base, Look::Frame);
        edit->setPalette(flat);
        box = edit;
        boxWidth = KeyBoxWidth;
        break;
    }
    case MasterDescription::FieldKind::Text: {
        auto *edit = new QLineEdit(frame);
        edit->setMaxLength(255);
        box = edit;
        break;
    }
    case MasterDescription::FieldKind::SubBrokerList: {
        auto *list = new QComboBox(frame);
        connect(list, &QComboBox::activated, this, &MasterScreen::chooseSubBroker);
        box = list;
        break;
    }
    case MasterDescription::FieldKind::TypeList: {
        auto *list = new QComboBox(frame);
        list->addItems({QStringLiteral("Main"), QStringLiteral("Sub")});
        list->setCurrentIndex(0);
        box = list;
        boxWidth = TypeListWidth;
        break;
    }
    }
    box->setObjectName(field.control);
    box->setGeometry(twips(this, BoxLeft, top, boxWidth, BoxHeight));
    caption->setBuddy(box);
    if (field.selectAllOnEntry)
        SelectAllOnEntry::install(box);
    return box;
}

void MasterScreen::wireKeyboard()
{
    UpperCaseTyping::install(this);
    auto *chain = new EnterChain(this);
    for (const QString &name : m_description.enterChain)
        chain->add(control(name));
    chain->add(m_save);
    // Enter in the last field saves at once: handing the focus to the tool
    // bar's Save, which shows no focus, left the clerk typing into a button.
    chain->setRoute(control(m_description.enterChain.last()), [this]() -> QWidget * {
        m_save->click();
        return nullptr;
    });
    // The first box of the chain only hands the focus on, however it is left.
    chain->setLeaveForward(control(m_description.enterChain.first()));
    m_search->installEventFilter(this);
}

QWidget *MasterScreen::control(const QString &name) const
{
    QWidget *w = m_controls.value(name);
    Q_ASSERT(w);
    return w;
}

QLineEdit *MasterScreen::keyBox() const
{
    for (const MasterDescription::Field &field : m_description.fields) {
        if (field.kind == MasterDescription::FieldKind::Key)
            return static_cast<QLineEdit *>(control(field.control));
    }
    Q_UNREACHABLE();
}

void MasterScreen::fillGrid()
{
    m_grid = m_store.grid();
    m_table->clear();
    m_table->setColumnCount(static_cast<int>(m_grid.columns.size()));
    m_table->setHorizontalHeaderLabels(m_grid.columns);
    // An empty master leaves one empty row under the header.
    m_table->setRowCount(qMax(1, static_cast<int>(m_grid.rows.size())));
    for (int r = 0; r < m_grid.rows.size(); ++r) {
        for (int c = 0; c < m_grid.rows[r].size(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(m_grid.rows[r][c]));
    }
    m_table->setColumnWidth(0, Twips::toPixelsX(FirstColumnWidth, this));
    if (m_table->columnCount() > 1)
        m_table->setColumnWidth(1, Twips::toPixelsX(SecondColumnWidth, this));
    for (int c = 2; c < m_table->columnCount(); ++c)
        m_table->setColumnWidth(c, m_table->horizontalHeader()->defaultSectionSize());
    fitColumns();
    m_table->setCurrentCell(0, 0);
    m_table->scrollToTop();
    movePointer();
}

// Every column shows inside the grid, none behind a scroll bar across: when
// they do not fit, each after the first keeps what its caption and values
// need (no more than it has), and the first, the name, takes the rest.
void MasterScreen::fitColumns()
{
    const int columns = m_table->columnCount();
    const int available =
        m_table->maximumViewportSize().width() - m_table->verticalScrollBar()->sizeHint().width();
    int total = 0;
    for (int c = 0; c < columns; ++c)
        total += m_table->columnWidth(c);
    if (columns < 2 || total <= available)
        return;
    QHeaderView *header = m_table->horizontalHeader();
    const QAbstractItemView *view = m_table;
    int others = 0;
    for (int c = 1; c < columns; ++c) {
        const int needed =
            qMax(header->sectionSizeHint(c), qMin(view->sizeHintForColumn(c), m_table->columnWidth(c)));
        m_table->setColumnWidth(c, qMin(needed, m_table->columnWidth(c)));
        others += m_table->columnWidth(c);
    }
    m_table->setColumnWidth(0,
                            qBound(header->sectionSizeHint(0), available - others, m_table->columnWidth(0)));
}

void MasterScreen::fillSubBrokerList()
{
    auto *list = static_cast<QComboBox *>(control(QStringLiteral("cmbSBName")));
    try {
        const QStringList names = m_subBrokers->names();
        list->clear();
        list->addItems(names);
        list->setCurrentIndex(-1);
    } catch (const QuorvaneError &error) {
        messages().failure(m_description.labels.fillList, error);
    }
}

void MasterScreen::proposeKey()
{
    keyBox()->setText(QString::number(m_store.proposeKey()));
}

// The focus given while the screen was being built, before it was visible,
// is not kept; the child window's activation would then hand it to the
// first tab stop, the tool bar's Save. Given again once the screen shows, it
// is the field the activation restores, so the clerk can type at once.
void MasterScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (QWidget *first = control(m_description.focusAfterClear); first && !m_loadedKey)
        first->setFocus(Qt::OtherFocusReason);
}

void MasterScreen::clearScreen()
{
    // The code master's sub-broker list keeps its choice, so a run of codes
    // for one sub-broker is typed without choosing it again; the code box
    // that the list fills keeps it with the list, or the next save would ask
    // for a code the clerk cannot see is missing.
    QList<QWidget *> kept;
    for (const MasterDescription::Field &field : m_description.fields) {
        if (field.kind == MasterDescription::FieldKind::ReadOnlyText)
            kept << control(field.control);
    }
    for (QLineEdit *box : findChildren<QLineEdit *>()) {
        // An editable list's own line edit is not a text box of the screen.
        if (!qobject_cast<QComboBox *>(box->parentWidget()) && !kept.contains(box))
            box->clear();
    }
    // A new broker starts as "Main", as when the screen opened: the type of
    // the broker saved last would otherwise pass to the next one unseen.
    for (const MasterDescription::Field &field : m_description.fields) {
        if (field.kind == MasterDescription::FieldKind::TypeList)
            static_cast<QComboBox *>(control(field.control))->setCurrentIndex(0);
    }
    control(m_description.focusAfterClear)->setFocus();
    setMode(false);
}

// After a save, a delete or Cancel: an empty screen, the grid read again and
// the next key proposed.
void MasterScreen::refresh(const QString &focusControl)
{
    clearScreen();
    try {
        fillGrid();
    } catch (const QuorvaneError &error) {
        messages().failure(m_description.labels.fillGrid, error);
    }
    try {
        proposeKey();
    } catch (const QuorvaneError &error) {
        messages().failure(m_description.labels.toolBar, error);
    }
    if (!focusControl.isEmpty())
        control(focusControl)->setFocus();
    m_unsaved->markClean();
}

void MasterScreen::setMode(bool editing)
{
    if (!editing)
        m_loadedKey.reset();
    m_mode->setMode(editing ? ModeLabel::Mode::Edit : ModeLabel::Mode::AddNew);
}

MasterValues MasterScreen::readFields() const
{
    MasterValues values;
    for (const MasterDescription::Field &field : m_description.fields) {
        if (field.column.isEmpty())
            continue;
        QWidget *box = control(field.control);
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            values.insert(field.column, edit->text());
        else if (auto *list = qobject_cast<QComboBox *>(box))
            values.insert(field.column, list->currentIndex() < 0 ? QString() : list->currentText());
    }
    return values;
}

void MasterScreen::showValues(const MasterValues &values)
{
    for (const MasterDescription::Field &field : m_description.fields) {
        if (field.column.isEmpty())
            continue;
        QWidget *box = control(field.control);
        const QString value = text(values.value(field.column));
        if (auto *edit = qobject_cast<QLineEdit *>(box)) {
            edit->setText(value);
        } else if (auto *list = qobject_cast<QComboBox *>(box)) {
            // A stored type is shown; without one the list stays as it is.
            const int index = list->findText(value);
            if (!value.isEmpty() && index >= 0)
                list->setCurrentIndex(index);
        }
    }
}

void MasterScreen::save()
{
    const MasterDescription &d = m_description;
    const MasterValues values = readFields();
    if (const auto missing = d.firstMissing(values)) {
        messages().error(missing->message);
        if (const MasterDescription::Field *field = d.fieldForColumn(missing->column))
            control(field->control)->setFocus();
        return;
    }
    try {
        if (const auto refusal = m_store.nameRefusal(values, m_loadedKey)) {
            // The screen stays as it is, with the focus on the name.
            messages().error(*refusal);
            if (const MasterDescription::Field *field = d.fieldForColumn(d.nameColumn))
                control(field->control)->setFocus();
            return;
        }
        if (!m_loadedKey) {
            const int key = m_store.add(values);
            keyBox()->setText(QString::number(key));
            messages().information(RecordMessages::Saved);
            if (QuickAdd::isPending(d.quickAdd)) {
                QuickAdd::hand(d.quickAdd, QString::number(key), values.value(d.nameColumn).toString());
                m_unsaved->markClean();
                ScreenWindow::close(this);
                return;
            }
            refresh(d.focusAfterSave);
            return;
        }
        if (const auto refusal =
                m_store.typeChangeRefusal(*m_loadedKey, values.value(QStringLiteral("Type")).toString())) {
            // The screen stays on the same broker with what was typed.
            messages().error(refusal->join(QStringLiteral("\r\n")));
            return;
        }
        m_store.update(*m_loadedKey, values, m_asRead);
        setMode(false);
        messages().information(RecordMessages::Updated);
        refresh(d.focusAfterSave);
    } catch (const QuorvaneError &error) {
        messages().failure(d.labels.save, error);
    }
}

void MasterScreen::deleteEntry()
{
    if (!m_loadedKey) {
        messages().warning(SelectFirstText);
        return;
    }
    try {
        if (const auto refusal = m_store.deleteRefusal(*m_loadedKey)) {
            messages().error(refusal->join(QStringLiteral("\r\n")));
            return;
        }
        if (!messages().ask(DeleteQuestion))
            return;
        m_store.remove(*m_loadedKey);
        setMode(false);
        messages().information(RecordMessages::Deleted);
        refresh(m_description.focusAfterDelete);
    } catch (const QuorvaneError &error) {
        messages().failure(m_description.labels.toolBar, error);
    }
}

void MasterScreen::cancel()
{
    refresh({});
}

// Another entry chosen from the grid: what was typed for the one on screen
// is saved or dropped first, as the clerk says. The save refills the grid,
// so the entry is found again by its key.
void MasterScreen::pickRow(int row)
{
    if (row < 0 || row >= m_grid.rows.size())
        return;
    const QStringList picked = m_grid.rows[row];
    if (!m_unsaved->allowLeave(windowTitle(), [this] { save(); }))
        return;
    for (int r = 0; r < m_grid.rows.size(); ++r) {
        if (m_grid.rows[r] == picked) {
            loadRow(r);
            return;
        }
    }
}

void MasterScreen::closeEvent(QCloseEvent *event)
{
    if (!m_unsaved->allowLeave(windowTitle(), [this] { save(); })) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void MasterScreen::loadRow(int row)
{
    try {
        if (row < 0 || row >= m_grid.rows.size())
            return;
        bool isKey = false;
        const int key = m_grid.rows[row].value(m_description.gridKeyColumn).toInt(&isKey);
        if (!isKey)
            return;
        const std::optional<MasterValues> values = m_store.find(key);
        if (!values)
            return;
        showValues(*values);
        if (m_subBrokers) {
            // Shown without looking the name up again: the stored code stays
            // even where two sub-brokers share a name.
            auto *list = static_cast<QComboBox *>(control(QStringLiteral("cmbSBName")));
            const QString name = m_grid.rows[row].value(0);
            for (int i = list->count() - 1; i >= 0; --i) {
                if (list->itemText(i) == name) {
                    list->setCurrentIndex(i);
                    break;
                }
            }
        }
        m_loadedKey = key;
        m_asRead = *values;
        setMode(true);
        control(m_description.focusAfterLoad)->setFocus();
        m_unsaved->markClean();
    } catch (const QuorvaneError &error) {
        messages().failure(m_description.labels.load, error);
    }
}

void MasterScreen::chooseSubBroker(int index)
{
    auto *list = static_cast<QComboBox *>(control(QStringLiteral("cmbSBName")));
    if (index < 0)
        return;
    try {
        if (const auto code = m_subBrokers->keyForName(list->itemText(index)))
            static_cast<QLineEdit *>(control(QStringLiteral("txtSBCode")))->setText(QString::number(*code));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbsbname_click"), error);
    }
}

void MasterScreen::search(const QString &text)
{
    QStringList names;
    for (const QStringList &row : std::as_const(m_grid.rows))
        names << row.value(0);
    const int row = MasterSearch::firstMatch(names, text);
    if (row >= 0)
        selectRow(row);
}

void MasterScreen::selectRow(int row)
{
    m_table->setCurrentCell(row, 0);
    m_table->scrollTo(m_table->model()->index(row, 0), QAbstractItemView::PositionAtTop);
    movePointer();
}

// The pointer's top follows the top of the selected row.
void MasterScreen::movePointer()
{
    const int row = m_table->currentRow();
    const QRect cell = m_table->visualRect(m_table->model()->index(qMax(row, 0), 0));
    const QWidget *viewport = m_table->viewport();
    if (row < 0 || cell.bottom() < 0 || cell.top() > viewport->height()) {
        m_pointer->hide();
        return;
    }
    const QPoint topLeft = viewport->mapTo(this, cell.topLeft());
    m_pointer->move(m_table->x() - m_pointer->width() - 2,
                    topLeft.y() + (cell.height() - m_pointer->height()) / 2);
    m_pointer->show();
}

bool MasterScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_search)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int row = m_table->currentRow();
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: pickRow(row); return true;
        case Qt::Key_Up:
            if (row > 0)
                selectRow(row - 1);
            return true;
        case Qt::Key_Down:
            if (row + 1 < m_grid.rows.size())
                selectRow(row + 1);
            return true;
        default: break;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        m_search->end(false);
    }
    return QWidget::eventFilter(watched, event);
}
