#pragma once

#include "core/clients/ClientField.h"

#include <QString>

// The first check a client entry fails: the message to show and the field
// that takes the focus.
struct ValidationFailure
{
    QString message;
    ClientField field;

    bool operator==(const ValidationFailure &) const = default;
};
