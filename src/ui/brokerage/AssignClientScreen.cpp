/*
 * Moves clients between an unassigned list on the left (all clients, or one family's) and the list
 * of clients assigned to the chosen broker on the right. Each move is stored through
 * AssignmentStore, and both lists are then read again from it. The broker box resolves to
 * m_brokerCodeValue, and every move is ignored while that is empty. Each row carries the client's
 * serial number in a hidden column, which serials() reads to build the keys passed to the store. A
 * search box above each list jumps to the first matching row, and while it has the focus the event
 * filter holds that list to single selection.
 */
#include "ui/brokerage/AssignClientScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/CaptionBar.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/Twips.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString AssignClientScreen::Caption = QStringLiteral("Assign Clients");

namespace {

// This order must match the strings built in fill and the header labels; the serial column is
// hidden.
enum ListColumn { NameColumn, FamilyColumn, SrNoColumn };

// The serial is stored as decimal text, which serials() reads back with toInt.
void fill(QTreeWidget *list, const QList<AssignmentStore::Client> &clients)
{
    list->clear();
    QList<QTreeWidgetItem *> items;
    for (const AssignmentStore::Client &c : clients)
        items << new QTreeWidgetItem(QStringList{c.name, c.family, QString::number(c.srNo)});
    list->addTopLevelItems(items);
}

// Text that is not an integer gives 0.
QList<int> serials(const QList<QTreeWidgetItem *> &items)
{
    QList<int> srNos;
    for (const QTreeWidgetItem *item : items)
        srNos << item->text(SrNoColumn).toInt();
    return srNos;
}

// Only top-level items are taken; fill never adds child items.
QList<QTreeWidgetItem *> everyItem(const QTreeWidget *list)
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        items << list->topLevelItem(i);
    return items;
}

// The clients a one-by-one move takes: those selected, else the one the
// keyboard is on (a list entered by Tab has a current row, not a selection).
QList<QTreeWidgetItem *> chosen(const QTreeWidget *list)
{
    QList<QTreeWidgetItem *> items = list->selectedItems();
    if (items.isEmpty() && list->currentItem())
        items << list->currentItem();
    return items;
}

} // namespace

const QString AssignClientScreen::ChooseClientsText = QStringLiteral(
    "No client is chosen in the list.\r\nChoose clients with the arrow keys (Shift or Ctrl with "
    "them for several) or the mouse, then press the button again.");

// setCurrentIndex does not fire activated, which only follows a user's choice, so chooseBroker and
// fillLeft are called directly to fill both lists.
AssignClientScreen::AssignClientScreen(QSqlDatabase db, QWidget *parent)
    : QWidget(parent)
    , m_store(std::move(db))
{
    setObjectName(QStringLiteral("frmAssignClient"));
    setWindowTitle(Caption);
    buildLayout();
    try {
        QStringList brokers = m_store.subBrokerNames();
        brokers.sort(Qt::CaseInsensitive);
        m_broker->addItems(brokers);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("Form_Load"), error);
    }
    m_broker->setCurrentIndex(m_broker->count() > 0 ? 0 : -1);
    chooseBroker();
    fillLeft();
}

QWidget *AssignClientScreen::create(MainWindow &main)
{
    auto *screen = new AssignClientScreen(main.session().mainDb());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void AssignClientScreen::buildLayout()
{
    Look::paint(this, Look::Background);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        CaptionBar::forLayout(this, QStringLiteral("ASSIN CLIENTS"), QStringLiteral("lblTitle")));

    auto *choice = new QGridLayout;
    m_clientWise = new QRadioButton(tr("&Client Wise"), this);
    m_clientWise->setObjectName(QStringLiteral("optClientWise"));
    m_familyWise = new QRadioButton(tr("F&amily Wise"), this);
    m_familyWise->setObjectName(QStringLiteral("optFamilyWise"));
    m_clientWise->setChecked(true);
    choice->addWidget(m_clientWise, 0, 0);
    choice->addWidget(m_familyWise, 0, 1);

    m_familyBand = new QWidget(this);
    m_familyBand->setObjectName(QStringLiteral("fraFamily"));
    auto *band = new QHBoxLayout(m_familyBand);
    band->setContentsMargins(0, 0, 0, 0);
    band->addWidget(new QLabel(tr("Family Name :"), m_familyBand));
    m_family = new QComboBox(m_familyBand);
    m_family->setObjectName(QStringLiteral("cmbFName"));
    band->addWidget(m_family, 1);
    m_familyBand->hide();
    choice->addWidget(m_familyBand, 0, 2);

    choice->addWidget(new QLabel(tr("Broker Name :"), this), 1, 0);
    m_broker = new QComboBox(this);
    m_broker->setObjectName(QStringLiteral("cmbBName"));
    choice->addWidget(m_broker, 1, 1, 1, 2);
    m_brokerCode = new QLineEdit(this);
    m_brokerCode->setObjectName(QStringLiteral("txtBCode"));
    m_brokerCode->hide();
    choice->setColumnStretch(2, 1);
    layout->addLayout(choice);

    auto *lists = new QHBoxLayout;
    lists->addWidget(buildList(m_left, "lstViewS", "txtCNameS", "txtFamilyS"), 1);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    // Each button calls one of the four wrappers, which pass the all flag on to assign or
    // takeBack.
    const auto button = [this, buttons](const char *name, QStyle::StandardPixmap icon, const QString &tip,
                                        void (AssignClientScreen::*action)()) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setIconSize(QSize(24, 24));
        connect(b, &QToolButton::clicked, this, action);
        buttons->addWidget(b);
    };
    button("cmdAssign", QStyle::SP_ArrowRight, tr("Assign the selected clients"),
           &AssignClientScreen::assignSelected);
    button("cmdAssignAll", QStyle::SP_MediaSkipForward, tr("Assign every client"),
           &AssignClientScreen::assignAll);
    button("cmdTakeBack", QStyle::SP_ArrowLeft, tr("Take back the selected clients"),
           &AssignClientScreen::takeBackSelected);
    button("cmdTakeBackAll", QStyle::SP_MediaSkipBackward, tr("Take back every client"),
           &AssignClientScreen::takeBackAll);
    buttons->addStretch();
    lists->addLayout(buttons);
    lists->addWidget(buildList(m_right, "lstViewD", "txtCNameD", "txtFamilyD"), 1);
    layout->addLayout(lists, 1);

    // The way out by keyboard that the other screens' tool bars give.
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    auto *exit = new QPushButton(tr("E&xit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, [this] { ScreenWindow::close(this); });
    foot->addWidget(exit);
    layout->addLayout(foot);

    // clicked fires only for user clicks, so setChecked in buildLayout does not refill the list.
    connect(m_clientWise, &QRadioButton::clicked, this, [this] { setFamilyWise(false); });
    connect(m_familyWise, &QRadioButton::clicked, this, [this] { setFamilyWise(true); });
    // activated fires only on a user's choice, so the index changes made in code by setFamilyWise
    // and the constructor refill nothing; those paths fill the lists themselves.
    connect(m_family, &QComboBox::activated, this, [this] { fillLeft(); });
    connect(m_broker, &QComboBox::activated, this, [this] { chooseBroker(); });

    setFixedSize(Twips::toPixelsX(11000, this), Twips::toPixelsY(7000, this));
}

// list is a reference to a member pointer, so this sets m_left or m_right; the lambdas capture a
// copy of it. Each search box keeps its list in the "searchedList" property, which eventFilter
// reads.
QWidget *AssignClientScreen::buildList(QTreeWidget *&list, const char *listName, const char *nameSearch,
                                       const char *familySearch)
{
    auto *frame = new QWidget(this);
    auto *layout = new QGridLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *byName = new QLineEdit(frame);
    byName->setObjectName(QLatin1String(nameSearch));
    auto *byFamily = new QLineEdit(frame);
    byFamily->setObjectName(QLatin1String(familySearch));
    list = new QTreeWidget(frame);
    list->setObjectName(QLatin1String(listName));
    list->setRootIsDecorated(false);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Client Name"), QStringLiteral("Family"), QString()});
    list->setColumnHidden(SrNoColumn, true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    list->setColumnWidth(FamilyColumn, Twips::toPixelsX(1500, this));
    layout->addWidget(byName, 0, 0);
    layout->addWidget(byFamily, 0, 1);
    layout->addWidget(list, 1, 0, 1, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 1);

    QTreeWidget *target = list;
    connect(byName, &QLineEdit::textChanged, this,
            [this, target](const QString &t) { search(target, NameColumn, t); });
    connect(byFamily, &QLineEdit::textChanged, this,
            [this, target](const QString &t) { search(target, FamilyColumn, t); });
    for (QLineEdit *box : {byName, byFamily}) {
        box->setProperty("searchedList", QVariant::fromValue(static_cast<QObject *>(list)));
        box->installEventFilter(this);
        m_searches << box;
    }
    return frame;
}

// Family names are read again each time Family Wise is picked, and the first one is chosen. If the
// read fails, the left list is not refilled and keeps its earlier content.
void AssignClientScreen::setFamilyWise(bool familyWise)
{
    m_familyBand->setVisible(familyWise);
    if (familyWise) {
        try {
            QStringList families = m_store.familyNames();
            families.sort(Qt::CaseInsensitive);
            m_family->clear();
            m_family->addItems(families);
            m_family->setCurrentIndex(m_family->count() > 0 ? 0 : -1);
        } catch (const QuorvaneError &error) {
            messages().failure(QStringLiteral("fillfamilywise"), error);
            return;
        }
    }
    fillLeft();
}

// Family Wise with no family chosen gives an empty list. If reading fails, the list keeps its
// earlier content, because fill is never reached.
void AssignClientScreen::fillLeft()
{
    const bool familyWise = m_familyWise->isChecked();
    try {
        if (!familyWise)
            fill(m_left, m_store.unassigned());
        else if (m_family->currentIndex() >= 0)
            fill(m_left, m_store.unassignedOfFamily(m_family->currentText()));
        else
            m_left->clear();
    } catch (const QuorvaneError &error) {
        messages().failure(familyWise ? QStringLiteral("fillfamilywise") : QStringLiteral("fillclientwise"),
                           error);
    }
}

// The key and the right list are cleared first, so no choice, no code, or a failed lookup all
// leave no broker chosen, and every move does nothing.
void AssignClientScreen::chooseBroker()
{
    m_brokerCodeValue.reset();
    m_brokerCode->clear();
    m_right->clear();
    if (m_broker->currentIndex() < 0)
        return;
    try {
        m_brokerCodeValue = m_store.brokerCode(m_broker->currentText());
        if (m_brokerCodeValue)
            m_brokerCode->setText(QString::number(*m_brokerCodeValue));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbBName_Click"), error);
        return;
    }
    fillRight();
}

void AssignClientScreen::fillRight()
{
    if (!m_brokerCodeValue)
        return;
    try {
        fill(m_right, m_store.assignedTo(*m_brokerCodeValue));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("fillbroker"), error);
    }
}

// Store errors are reported, but both lists are still read again.
void AssignClientScreen::assign(bool all)
{
    if (!m_brokerCodeValue)
        return;
    const QList<QTreeWidgetItem *> items = all ? everyItem(m_left) : chosen(m_left);
    if (!all && items.isEmpty()) {
        messages().warning(ChooseClientsText);
        m_left->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QList<int> clients = serials(items);
    // Thousands of clients take a moment to store and list again.
    const BusyCursor busy(this, tr("Assigning clients"));
    try {
        m_store.assign(*m_brokerCodeValue, clients);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdbtn_click"), error);
    }
    // Both lists are read again, so they show what is stored whatever happened.
    fillRight();
    fillLeft();
}

// Only the serials go to the store; the broker check just keeps the buttons inert while no broker
// is chosen.
void AssignClientScreen::takeBack(bool all)
{
    if (!m_brokerCodeValue)
        return;
    const QList<QTreeWidgetItem *> items = all ? everyItem(m_right) : chosen(m_right);
    if (!all && items.isEmpty()) {
        messages().warning(ChooseClientsText);
        m_right->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QList<int> clients = serials(items);
    const BusyCursor busy(this, tr("Taking back clients"));
    try {
        m_store.takeBack(clients);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdbtn_click"), error);
    }
    fillLeft();
    fillRight();
}

// Empty text does nothing, so deleting the search text leaves the current row where it is. The
// first row in list order whose column starts with the text, ignoring case, becomes the only
// selected row: typing "ra" picks the first "Ravi" or "RAM".
void AssignClientScreen::search(QTreeWidget *list, int column, const QString &text)
{
    if (text.isEmpty())
        return;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->text(column).startsWith(text, Qt::CaseInsensitive)) {
            list->setCurrentItem(item);
            list->clearSelection();
            item->setSelected(true);
            list->scrollToItem(item);
            return;
        }
    }
}

// Objects without the searchedList property give a null pointer, which qobject_cast passes through
// as null, so they are left alone.
bool AssignClientScreen::eventFilter(QObject *watched, QEvent *event)
{
    // While a search box has the focus its list holds one row, the one found.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto *list = qobject_cast<QTreeWidget *>(watched->property("searchedList").value<QObject *>()))
            list->setSelectionMode(event->type() == QEvent::FocusIn ? QAbstractItemView::SingleSelection
                                                                    : QAbstractItemView::ExtendedSelection);
    }
    return QWidget::eventFilter(watched, event);
}
