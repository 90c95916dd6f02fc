#pragma once

#include <QList>
#include <QString>

#include <functional>

// One message of the upgrade of an older database, as the user sees it: the
// screen shows it in a box, the command line prints it on a line.
struct UpgradeNotice
{
    enum class Kind { Information, Error };
    Kind kind;
    QString text;

    friend bool operator==(const UpgradeNotice &, const UpgradeNotice &) = default;
};

using UpgradeNotices = QList<UpgradeNotice>;
using UpgradeReport = std::function<void(const UpgradeNotice &)>;

// "label", a line break and the description: how a failure of an action reads.
inline UpgradeNotice upgradeFailure(const QString &label, const QString &description)
{
    return {UpgradeNotice::Kind::Error, label + QStringLiteral("\r\n") + description};
}

inline UpgradeNotice upgradeInformation(const QString &text)
{
    return {UpgradeNotice::Kind::Information, text};
}
