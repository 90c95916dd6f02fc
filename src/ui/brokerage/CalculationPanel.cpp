/*
 * Shows a framed panel that lists calculation rows, each with a check box in its first column,
 * plus Select All, OK and Cancel. It does no work of its own: OK emits accepted, and Cancel or
 * Escape emits cancelled, leaving the owner to act. setRows keeps a copy of the rows and adds one
 * item per row in the same order, and tickedRows relies on item i matching row i of that copy.
 */
#include "ui/brokerage/CalculationPanel.h"

#include "ui/app/CaptionBar.h"
#include "ui/app/Look.h"
#include "ui/app/Twips.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

namespace {

// The layout, in twips.
constexpr int Width = 8400;
constexpr int Height = 5160;
constexpr int Margin = 120;
constexpr int CaptionHeight = 285;
constexpr int ButtonWidth = 1100;
constexpr int ButtonHeight = 375;

} // namespace

CalculationPanel::CalculationPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fraComm"));
    setFrameShape(QFrame::Box);
    resize(Twips::toPixelsX(Width, this), Twips::toPixelsY(Height, this));
    Look::paint(this, Look::Frame);

    CaptionBar::create(this, tr("Calculate Brokerage :"), QStringLiteral("lblComm"), CaptionHeight);

    // The list runs from below the caption to above the buttons: its top is 285 + 120 = 405, the
    // buttons' top is 5160 − 120 − 375 = 4665, and the list height is 4665 − 120 − 405 = 4140
    // twips.
    const int listTop = CaptionHeight + Margin;
    const int buttonTop = Height - Margin - ButtonHeight;
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LstView1"));
    m_list->setGeometry(Twips::rect(this, Margin, listTop, Width - 2 * Margin, buttonTop - Margin - listTop));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // The broker tells apart two rules of one issue and type.
    m_list->setHeaderLabels({tr("Issue"), tr("Sr.No"), tr("Type"), tr("Broker"), tr("Commission Type")});
    m_list->setColumnWidth(0, Twips::toPixelsX(2300, this));
    m_list->setColumnWidth(1, Twips::toPixelsX(700, this));
    m_list->setColumnWidth(2, Twips::toPixelsX(1200, this));
    m_list->setColumnWidth(3, Twips::toPixelsX(2200, this));
    // The last column, the commission type, takes whatever width is left.
    m_list->header()->setStretchLastSection(true);

    m_all = new QCheckBox(tr("Select &All"), this);
    m_all->setObjectName(QStringLiteral("chkAll"));
    m_all->setGeometry(Twips::rect(this, Margin, buttonTop, 2000, ButtonHeight));
    // Toggling the box ticks or unticks every row.
    connect(m_all, &QCheckBox::toggled, this, &CalculationPanel::tickAll);

    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // OK sits at 8400 − 2 × (1100 + 120) = 5960 twips, and Cancel at 8400 − 1100 − 120 = 7180.
    ok->setGeometry(
        Twips::rect(this, Width - 2 * (ButtonWidth + Margin), buttonTop, ButtonWidth, ButtonHeight));
    connect(ok, &QPushButton::clicked, this, &CalculationPanel::accepted);

    auto *cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelComm"));
    cancel->setGeometry(
        Twips::rect(this, Width - ButtonWidth - Margin, buttonTop, ButtonWidth, ButtonHeight));
    connect(cancel, &QPushButton::clicked, this, &CalculationPanel::cancelled);

    // Escape acts as Cancel only while focus is in the panel or its children.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CalculationPanel::cancelled);
}

void CalculationPanel::setRows(const QList<BrokerageCalculation::Row> &rows)
{
    // The copy is indexed in step with the list items by tickedRows.
    m_rows = rows;
    m_list->clear();
    for (const BrokerageCalculation::Row &row : rows) {
        auto *item = new QTreeWidgetItem(m_list, QStringList{row.issueName, QString::number(row.ruleNo),
                                                             row.type, row.brokerName, row.commType});
        // Every new row starts unticked.
        item->setCheckState(0, Qt::Unchecked);
    }
    // The box is reset without running tickAll; the rows are already unticked.
    const QSignalBlocker quiet(m_all);
    m_all->setChecked(false);
    // The first row becomes current, if there is one.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

QList<BrokerageCalculation::Row> CalculationPanel::tickedRows() const
{
    QList<BrokerageCalculation::Row> ticked;
    // The ticked rows are returned in list order.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked << m_rows.at(i);
    }
    return ticked;
}

void CalculationPanel::focusList()
{
    m_list->setFocus();
}

void CalculationPanel::tickAll(bool on)
{
    // Applies to every row; ticking rows one by one afterwards does not change the Select All box.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}
