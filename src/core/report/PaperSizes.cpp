/*
 * Maps the print screen's paper names to paper codes, and codes to Qt page sizes, refusing names
 * outside the list and codes Qt has no standard size for.
 */
#include "core/report/PaperSizes.h"

#include "core/common/QuorvaneError.h"
#include "core/report/ReportErrors.h"

#include <array>

namespace {

// "Latter Small" is the name the offices know from the print screen.
constexpr std::array<PaperSizes::Paper, 12> kPapers = {{
    {"Tabloid", 3},
    {"10X14", 16},
    {"11X17", 17},
    {"A3", 8},
    {"A4", 9},
    {"A4 Small", 10},
    {"A5", 11},
    {"B4", 12},
    {"B5", 13},
    {"Legal", 5},
    {"Letter", 1},
    {"Latter Small", 2},
}};

} // namespace

namespace PaperSizes {

std::span<const Paper> list()
{
    return kPapers;
}

int codeForName(const QString &name)
{
    // No name chosen is not an error: the default paper is used.
    if (name.isEmpty())
        return DefaultCode;
    for (const Paper &p : kPapers) {
        // Case-sensitive: the name must match the list exactly.
        if (name == QLatin1String(p.name))
            return p.code;
    }
    throw QuorvaneError(ReportErrors::UnknownPaper, QStringLiteral("Paper"),
                        QStringLiteral("\"%1\" is not a paper of the list.").arg(name));
}

bool isKnown(int code)
{
    // QPageSize::id(int) reads a Windows paper code; Custom means no standard size matches it.
    return code > 0 && QPageSize::id(code) != QPageSize::Custom;
}

QPageSize pageSize(int code)
{
    if (!isKnown(code))
        throw QuorvaneError(ReportErrors::UnknownPaper, QStringLiteral("Paper"),
                            QStringLiteral("%1 is not a paper code the printing system knows.").arg(code));
    return QPageSize(QPageSize::id(code));
}

} // namespace PaperSizes
