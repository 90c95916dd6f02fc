#pragma once

// Numbers of the report engine's failures, so a caller can tell them apart
// (a paper the printer rejects gets its own message on the print screen).
namespace ReportErrors {
inline constexpr int BadReportFile = 20525;
inline constexpr int UnknownFormula = 20515;
inline constexpr int BadFormula = 20516;
inline constexpr int UnknownObject = 20517;
inline constexpr int MissingColumn = 20518;
inline constexpr int UnknownPaper = 20519;
inline constexpr int CannotWrite = 20520;
inline constexpr int NoPrinter = 20530;
inline constexpr int PaperNotSupported = 20531;
inline constexpr int PrintFailed = 20532;
} // namespace ReportErrors
