#pragma once

#include "core/common/Length.h"

#include <QTest>

// A QCOMPARE of two lengths that differ prints both, in inches and in
// twips, to the last binary digit: two lengths may differ by no more.
inline char *toString(const Length &length)
{
    return QTest::toString(QStringLiteral("%1 in (%2 twips)")
                               .arg(length.inInches(), 0, 'g', 17)
                               .arg(length.inTwips(), 0, 'g', 17));
}
