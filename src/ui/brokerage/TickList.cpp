/*
 * Builds a captioned list of names, each row with its own tick box, plus a "Select &All" box that
 * sets every row at once. The tree items themselves hold all tick state, with nothing cached
 * beside them. setNames replaces the rows, all unticked. names and tickedNames read the rows back
 * in list order. setTicked and tickAll write check states straight onto the items.
 */
#include "ui/brokerage/TickList.h"

#include "ui/app/Twips.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

TickList::TickList(const QString &caption, const QString &heading, const QString &listName,
                   const QString &allName, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(caption, this));
    top->addStretch();
    m_all = new QCheckBox(tr("Select &All"), this);
    m_all->setObjectName(allName);
    top->addWidget(m_all);
    layout->addLayout(top);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(listName);
    m_list->setHeaderLabels({heading});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumSize(Twips::toPixelsX(4200, this), Twips::toPixelsY(4200, this));
    layout->addWidget(m_list, 1);
    // clicked fires only on a user click and passes the box's new state as `ticked`. Ticking rows
    // one at a time never changes the box.
    connect(m_all, &QCheckBox::clicked, this, &TickList::tickAll);
}

void TickList::setNames(const QStringList &names)
{
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    for (const QString &name : names) {
        auto *item = new QTreeWidgetItem({name});
        // The row can be ticked only because it is user-checkable. Setting an explicit Unchecked
        // state is what makes its box show at all.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    m_list->addTopLevelItems(items);
}

QStringList TickList::names() const
{
    QStringList out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out << m_list->topLevelItem(i)->text(0);
    return out;
}

QStringList TickList::tickedNames() const
{
    QStringList out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            out << item->text(0);
    }
    return out;
}

void TickList::setTicked(const QString &name, bool ticked)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        // Every row whose text equals `name` is changed, so duplicate names are all set together.
        // A name not in the list changes nothing.
        if (item->text(0) == name)
            item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void TickList::tickAll(bool ticked)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}
