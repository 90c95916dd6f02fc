#pragma once

#include <QStringList>

class QListWidget;

// A list of format names, each with a tick box, as the export box and the
// import screen show them.
namespace TickList {

// Shows `names` in their order, none ticked.
void fill(QListWidget *list, const QStringList &names);
// The ticked names, in list order.
QStringList ticked(const QListWidget *list);

} // namespace TickList
