#pragma once

#include <QString>

// A depository participant as the client records know it: a name with its
// DP ID. One participant may be known under several IDs.
struct Participant
{
    QString name;
    QString dpId;

    bool operator==(const Participant &) const = default;
};
