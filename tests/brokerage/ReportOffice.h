#pragma once

#include "support/TestOffice.h"

// A test office with brokerage data, inserted as the brokerage screens
// would leave it: issues ALPHA, O'NEIL POWER (with rules) and NORULE (none);
// a rule of the issue GHOST whose broker has gone; main brokers MAIN ONE and
// D'SOUZA SECURITIES, sub-brokers SUB NORTH and SUB SOUTH; six application
// entries, whose form numbers are A1 to A6.
class ReportOffice : public TestOffice
{
public:
    ReportOffice();

    // The firm's lines of the session, as Config.ini would give them.
    static inline const QString FirmName = QStringLiteral("SHREE SHARES");
    static inline const QString SecondLine = QStringLiteral("12 DALAL STREET, MUMBAI");
};
