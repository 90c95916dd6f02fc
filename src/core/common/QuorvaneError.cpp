/*
 * Stores the fields, with a UTF-8 copy of the description for what().
 */
#include "core/common/QuorvaneError.h"

QuorvaneError::QuorvaneError(int number, QString source, QString description)
    : m_number(number)
    , m_source(std::move(source))
    , m_description(std::move(description))
    , m_what(m_description.toUtf8())
{}
