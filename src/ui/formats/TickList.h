#pragma once

#include <QStringList>

class QListWidget;

// A list of format names, each with a tick box, as the export box and the
// import screen show them.
namespace TickList {

// Shows `names` in their order, none ticked; `keys`, when given, tell the
// items apart where names repeat (one key a name).
void fill(QListWidget *list, const QStringList &names, const QList<int> &keys = {});
// The ticked names, in list order.
QStringList ticked(const QListWidget *list);
// The keys of the ticked items, in list order.
QList<int> tickedKeys(const QListWidget *list);

} // namespace TickList
