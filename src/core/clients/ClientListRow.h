#pragma once

#include <QString>

// One line of the search panel: the column the search box matches, the other
// name column, the address and the record's key.
struct ClientListRow
{
    QString key;
    QString other;
    QString address;
    int srNo = 0;
};
