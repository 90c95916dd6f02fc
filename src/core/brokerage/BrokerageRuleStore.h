#pragma once

#include "core/brokerage/BrokerageRule.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

// The brokerage rules in `tbl_Brokerage`, and the issue and broker lookups
// the rule screen needs. Every value reaches SQL as a bound parameter; a
// failure is thrown as a QuorvaneError and changes nothing.
//
//     BrokerageRuleStore rules(session.mainDb());
//     BrokerageRule rule{...};
//     if (rules.add(rule) == BrokerageRuleStore::Outcome::Duplicate) ...
// A broker of the rule screen's list, chosen by its code: an office may
// still hold two brokers of one name from before the master refused them.
struct BrokerChoice
{
    int code = 0;
    QString name;
    QString label; // the name, with "(Sr. No N)" where another broker of the list shares it

    bool operator==(const BrokerChoice &) const = default;
};

class BrokerageRuleStore
{
public:
    enum class Outcome {
        Done,
        Duplicate, // another rule has the same issue, broker, type and commission type
        Executed,  // the rule has been applied and may be neither edited nor deleted
        Missing,   // no rule has that number any more
    };

    explicit BrokerageRuleStore(QSqlDatabase db);

    // The number the next new rule gets: the largest so far + 1, or 1.
    int nextNumber() const;

    // Every rule whose issue and broker still exist, with their names, by
    // issue name and then receivable before payable.
    QList<BrokerageRuleRow> list() const;
    std::optional<BrokerageRule> find(int srNo) const;

    // Whether a rule other than `rule.srNo` has its issue, broker, type and
    // commission type; date and value do not count.
    bool isDuplicate(const BrokerageRule &rule) const;

    // Stores a new rule under a number allocated in the same transaction,
    // not yet executed, and sets `rule.srNo`. Refuses a duplicate.
    Outcome add(BrokerageRule &rule);
    // Writes the rule's fields into its stored row and opens it for
    // calculation again ("N"). Refuses an executed rule, and a duplicate of
    // another rule.
    Outcome update(const BrokerageRule &rule);
    // The same, for a screen that read the rule as `asRead` (from `list` or
    // `find`): when another desk has changed it since, nothing is written and
    // a QuorvaneError says RowGuard::ChangedElsewhere.
    Outcome update(const BrokerageRule &rule, const BrokerageRule &asRead);
    // Refuses an executed rule.
    Outcome remove(int srNo);

    // The issue list: every format's name, sorted.
    QStringList issueNames() const;
    // The broker list of a rule type: main brokers for a receivable rule,
    // sub-brokers for a payable one, sorted. Empty for any other type.
    QStringList brokerNames(const QString &ruleType) const;
    // The same list with each broker's code, labelled so that brokers of one
    // name can be told apart.
    QList<BrokerChoice> brokers(const QString &ruleType) const;
    // `SrNo` of the format with that name; names compare case-blind.
    std::optional<int> issueKey(const QString &name) const;
    // `MBCode` of the broker with that name among the brokers of the type's
    // list, so that a main and a sub-broker of one name are never mixed up.
    std::optional<int> brokerKey(const QString &name, const QString &ruleType) const;

    // The `Type` of `tbl_MBMaster` whose brokers a rule type names.
    static QString brokerTypeFor(const QString &ruleType);

private:
    Outcome update(const BrokerageRule &rule, const std::optional<BrokerageRule> &asRead);
    std::optional<QString> storedExecuted(int srNo) const;

    QSqlDatabase m_db;
};
