/*
 * Holds the fixed items of the client screen's drop-down lists and the rules that depend on the
 * chosen depository type. Each list is a function-local static built on its first call and
 * returned by reference, so every caller compares items and takes indices against the same object.
 * The depository rules take an index into depositoryTypes, so the order of that list is what ties
 * an item to the Nsdl or Cdsl rule.
 */
#include "core/clients/ClientLists.h"

#include <QRegularExpression>

namespace ClientLists {

const QStringList &statuses()
{
    static const QStringList items{
        QStringLiteral("[IND] Individual(s)"),
        QStringLiteral("[HUF] Hindu Undivided Family#"),
        QStringLiteral("[CO] Bodies Corporate"),
        QStringLiteral("[FI] Banks & Financial Institutions"),
        QStringLiteral("[MF] Mutual Funds"),
        QStringLiteral("[NRI] Non-Resident Indians"),
        QStringLiteral("[IC] Insurance Companies"),
        QStringLiteral("[VC] Venture Capital Funds"),
        QStringLiteral("[OTH] Others"),
    };
    return items;
}

const QStringList &depositoryTypes()
{
    static const QStringList items{
        QStringLiteral("National Securities Depository Limited"),
        QStringLiteral("Central Depository Services (India) Limited"),
    };
    return items;
}

const QStringList &categories()
{
    static const QStringList items{
        QStringLiteral("Retail Individual Bidder(s)"),
        QStringLiteral("Non - Institutional Bidder(s)"),
        QStringLiteral("QIB Bidder(s)"),
    };
    return items;
}

const QStringList &occupations()
{
    static const QStringList items{
        QStringLiteral("Service"),   QStringLiteral("Business"),     QStringLiteral("Student"),
        QStringLiteral("Housewife"), QStringLiteral("Professional"), QStringLiteral("Farmer"),
        QStringLiteral("Other"),
    };
    return items;
}

int accountNumberLength(int depositoryTypeIndex)
{
    // Any other index, including -1 for no choice, gives 0.
    switch (depositoryTypeIndex) {
    case Nsdl: return 8;
    case Cdsl: return 16;
    default: return 0;
    }
}

bool isDpId(int depositoryTypeIndex, const QString &dpId)
{
    static const QRegularExpression nsdl(QStringLiteral("^IN[0-9]{6}$"));
    static const QRegularExpression cdsl(QStringLiteral("^[0-9]{8}$"));
    // Blanks typed around the ID are trimmed away before any test.
    const QString id = dpId.trimmed();
    switch (depositoryTypeIndex) {
    // Besides the full form such as "IN123456", any six characters pass for NSDL and any five for
    // CDSL; an index that is neither accepts every ID, an empty one included.
    case Nsdl: return nsdl.match(id).hasMatch() || id.size() == 6;
    case Cdsl: return cdsl.match(id).hasMatch() || id.size() == 5;
    default: return true;
    }
}

} // namespace ClientLists
