#pragma once

#include <QPageSize>
#include <QString>

#include <span>

// The papers the print screen offers, by the paper codes of the printing
// system (the Windows paper-size numbers) that reports and printers take.
namespace PaperSizes {

struct Paper
{
    const char *name;
    int code;
};

// The names in the order the print screen lists them.
std::span<const Paper> list();

// The paper used when no name is chosen: A3.
inline constexpr int DefaultCode = 8;

// The code of a listed name (exact, as listed); DefaultCode for an empty
// name. Throws QuorvaneError for a name not in the list.
int codeForName(const QString &name);

// The page size of a paper code. Throws QuorvaneError for a code the
// printing system does not know.
QPageSize pageSize(int code);
bool isKnown(int code);

} // namespace PaperSizes
