#pragma once

#include <QString>

// Reads and writes one key of one settings file (sectioned key=value text).
// A file is read as UTF-8 when it is valid UTF-8 (with or without a byte
// order mark), else in the Windows-1252 code page, and written back the same
// way. Nothing is cached: every call goes to the file, so a value written
// anywhere is seen by the next read everywhere.
//
// Section and key names match without regard to case. Lines the object does
// not touch (comments, other sections, blank lines) are kept as they were.
class Settings
{
public:
    static constexpr int MaxValueLength = 1023;
    static constexpr int InvalidPathError = 1772;
    static constexpr int NoFileError = 1254;

    Settings() = default;
    explicit Settings(const QString &path) { setIniFile(path); }

    const QString &iniFile() const { return m_path; }
    // Throws QuorvaneError 1772 "Invalid .ini file path." when no file exists
    // at `path`; the former path stays in force.
    void setIniFile(const QString &path);

    // The stored value cut to 1023 characters; empty when the section, key or
    // file is missing. Throws 1254 when no path was set.
    QString readValue(const QString &section, const QString &key) const;

    // Creates the section and key as needed, replacing the value in place.
    // False when the file cannot be written. Throws 1254 when no path was
    // set, and a QuorvaneError for a value the file format or encoding
    // cannot hold (a line break; a character outside Windows-1252 in a file
    // of that code page that holds other letters than ASCII).
    bool writeValue(const QString &section, const QString &key, const QString &value) const;

    // The names of the older program's settings module, which the tests of
    // that interface keep using.
    QString ReadVal(const QString &section, const QString &key) const { return readValue(section, key); }
    bool WriteVal(const QString &section, const QString &key, const QString &value) const
    {
        return writeValue(section, key, value);
    }

private:
    void requirePath() const;

    QString m_path;
};
