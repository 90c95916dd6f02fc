#pragma once

#include "core/brokerage/BrokerageRule.h"
#include "support/TestOffice.h"

// A small office for the brokerage tests. Issue ALPHA (format 1) has three
// applications at rate 100: client 11 allotted 60, client 12 allotted 0 and
// client 13 with no allotment; issue BETA (format 2) has one application of
// client 11 and GAMMA (format 3) none. Broker 1 "MAIN ONE" is a main broker,
// 2 "SUB TWO" and 3 "SUB THREE" are sub-brokers; clients 11 and 12 are
// assigned to SUB TWO. Every amount starts at a stale value (AmtR 5, AmtP 3 on
// ALPHA; 7 and 7 on BETA), as an earlier calculation would have left it.
class BrokerageOffice : public TestOffice
{
public:
    enum Broker { MainOne = 1, SubTwo = 2, SubThree = 3 };
    enum Issue { Alpha = 1, Beta = 2, Gamma = 3 };

    BrokerageOffice();

    // A rule dated 15/08/2024, not stored.
    static BrokerageRule rule(int issue, int broker, const QString &type, const QString &commType,
                              double val);
    // Stores a rule through the store and returns its number.
    int addRule(int issue, int broker, const QString &type, const QString &commType, double val) const;

    // The column of ALPHA's three rows, in client order, "90,0,0".
    QString alphaColumn(const QString &column) const;
    // The `Executed` marks of every rule, by rule number: "Y,N".
    QString executedMarks() const;
};
