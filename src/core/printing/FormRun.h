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
};
