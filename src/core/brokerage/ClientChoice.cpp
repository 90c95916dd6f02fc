/*
 * Labels pick-list choices in two passes: the first counts each trimmed, upper-cased name, the
 * second appends family, PAN and serial to shared names.
 */
#include "core/brokerage/ClientChoice.h"

#include <QHash>

void ClientChoice::labelAll(QList<ClientChoice> &choices)
{
    QHash<QString, int> uses;
    for (const ClientChoice &c : std::as_const(choices))
        ++uses[c.name.trimmed().toUpper()];
    for (ClientChoice &c : choices) {
        c.label = c.name;
        // For example, " ANIL" and "anil " both count under "ANIL", so both get the suffix.
        if (uses.value(c.name.trimmed().toUpper()) < 2)
            continue;
        // The serial always comes last: family and PAN may be alike too.
        QStringList apart;
        if (!c.family.trimmed().isEmpty())
            apart << c.family.trimmed();
        if (!c.pan.trimmed().isEmpty())
            apart << QStringLiteral("PAN ") + c.pan.trimmed();
        apart << QStringLiteral("Sr. No %1").arg(c.srNo);
        c.label += QStringLiteral(" (") + apart.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
}
