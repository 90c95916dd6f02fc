/*
 * Depends on QtWidgets by building a temporary QWidget and returning its width.
 */
#include <QWidget>

int widgetWidth()
{
    return QWidget().width();
}
