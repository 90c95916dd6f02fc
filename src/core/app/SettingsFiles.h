#pragma once

#include "core/app/Settings.h"

#include <QString>

// The settings files beside the program, their sections, keys and defaults.
namespace SettingsFiles {

inline const QString ConfigIni = QStringLiteral("Config.ini");
inline const QString PrintingIni = QStringLiteral("Printing.ini");
inline const QString RemarkIni = QStringLiteral("Remark.ini");
inline const QString Update200Ini = QStringLiteral("updateVer2.00.ini");
inline const QString Update300Ini = QStringLiteral("updateVer3.00.ini");
inline const QString Update400Ini = QStringLiteral("updateVer4.00.ini");

inline const QString ImportDatabaseSection = QStringLiteral("Import Database");
inline const QString LocationKey = QStringLiteral("Location");
inline const QString FirmSection = QStringLiteral("Firm");
inline const QString FirmNameKey = QStringLiteral("Name");
inline const QString FirmSecondLineKey = QStringLiteral("SecondLine");
// A fixed section name of Printing.ini and Remark.ini, not a version.
inline const QString Version200Section = QStringLiteral("Version2.00");
inline const QString OptionKey = QStringLiteral("Option");
inline const QString RemarkKey = QStringLiteral("Remark");
inline const QString Version400Section = QStringLiteral("Version4.00");
inline const QString UpdatedKey = QStringLiteral("Updated");

inline const QString DefaultRemark = QStringLiteral(" ");

// The full path of a file beside the program.
QString pathIn(const QString &programDir, const QString &fileName);

// Settings on the file beside the program. A missing file is first created
// empty and given `key` = `defaultValue` in `section`; `created` tells whether
// that happened. Throws QuorvaneError when the file cannot be created.
Settings open(const QString &programDir, const QString &fileName, const QString &section, const QString &key,
              const QString &defaultValue, bool *created = nullptr);

} // namespace SettingsFiles
