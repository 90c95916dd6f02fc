#pragma once

#include "core/clients/ClientEntry.h"
#include "core/clients/ValidationFailure.h"

#include <optional>

// The rules a client entry must pass before it is saved. PAN numbers and the
// applicants' birth dates are not among them: their boxes are checked as the
// focus leaves them (PanCheck, MaskedDate::isAcceptable).
namespace ClientChecks {

// The first failing check, in a fixed order, or nothing when the entry may
// be saved.
std::optional<ValidationFailure> checkValidation(const ClientEntry &entry);

} // namespace ClientChecks
