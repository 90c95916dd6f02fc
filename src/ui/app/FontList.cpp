/*
 * Refills a combo box with every installed font family name.
 */
#include "ui/app/FontList.h"

#include <QComboBox>
#include <QFontDatabase>

namespace FontList {

void fill(QComboBox *list)
{
    list->clear();
    list->addItems(QFontDatabase::families());
}

} // namespace FontList
