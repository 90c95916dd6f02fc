#pragma once

#include <QDate>
#include <QList>
#include <QString>

// What one form run is asked to print: the clients, the date printed on the
// forms, the paper and the print mode in force.
struct FormRun
{
    QList<int> srNos;
    QDate date;
    QString paperName; // a name of PaperSizes::list(); empty for A3
    int printMode = 0; // 1 applies the format's fonts
    // The broker code chosen on the screen when the list was narrowed to
    // one sub-broker; empty prints each client's sub-broker's first code.
    QString brokerCode;
};
