#pragma once

// Numbers of the print run's own failures, so a screen can tell them apart
// from the failures of the report engine and the database.
namespace PrintErrors {
// The layout file (FormFormat1.rpt, Map.rpt) is not in the program's folder.
inline constexpr int LayoutMissing = 20601;
// No format carries the current mark.
inline constexpr int NoCurrentFormat = 20602;
// A quantity, price or amount that is not a number.
inline constexpr int NotANumber = 20603;
// None of the chosen clients gives a form: nothing is sent to the printer.
inline constexpr int NothingToPrint = 20604;
// A quantity, price or amount too large to be put into words.
inline constexpr int BeyondWords = 20605;
} // namespace PrintErrors
