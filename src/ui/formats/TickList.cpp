/*
 * Fills a list widget with tickable names, all unticked, and reads back the ticked items either by
 * name or by the key that fill stored under Qt::UserRole.
 */
#include "ui/formats/TickList.h"

#include <QListWidget>

namespace TickList {

void fill(QListWidget *list, const QStringList &names, const QList<int> &keys)
{
    // Clearing first means a refill replaces the old items rather than adding to them.
    list->clear();
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto *item = new QListWidgetItem(names.at(i), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Names past the end of `keys` get no key, so tickedKeys reads 0 for them, because an
        // invalid QVariant converts to 0.
        if (i < keys.size())
            item->setData(Qt::UserRole, keys.at(i));
    }
}

QList<int> tickedKeys(const QListWidget *list)
{
    QList<int> keys;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        if (item->checkState() == Qt::Checked)
            keys << item->data(Qt::UserRole).toInt();
    }
    return keys;
}

QStringList ticked(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        if (item->checkState() == Qt::Checked)
            names << item->text();
    }
    return names;
}

} // namespace TickList
