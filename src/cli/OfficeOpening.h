#pragma once

#include "core/app/Session.h"

#include <QString>

#include <memory>

// The office a command works on, opened as the program opens it. A folder
// without a Data.mdb (which `init` makes, also for a desk of a server office)
// is refused with "There is no office in DIR", so a mistyped folder gets
// nothing written into it. Throws QuorvaneError with `command` as its source.
std::unique_ptr<Session> openOffice(const QString &dir, const QString &command, Database::Access access);
