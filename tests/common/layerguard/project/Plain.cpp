/*
 * Depends only on QtCore's QString and returns the fixed text "core".
 */
#include <QString>

QString plainCore()
{
    return QStringLiteral("core");
}
