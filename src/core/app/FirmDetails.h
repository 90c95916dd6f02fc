#pragma once

#include <QString>

class Session;

// The firm's name and second line that head the office's reports: keys
// `Name` and `SecondLine` of section `Firm` in Config.ini.
namespace FirmDetails {

struct Lines
{
    QString name;
    QString secondLine;
    bool operator==(const Lines &) const = default;
};

// As Config.ini holds them; empty when the file or the keys are missing.
Lines load(const QString &programDir);

// Writes both lines into Config.ini (made when missing) and gives them to
// the session, so the next report is headed with them. Throws QuorvaneError
// when the file cannot be written or cannot hold a character.
void save(Session &session, const Lines &lines);

} // namespace FirmDetails
