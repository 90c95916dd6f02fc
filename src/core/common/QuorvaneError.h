#pragma once

#include <QString>

#include <exception>

// The one failure type of the program: a number, the part that raised it and
// a description for the user. Screens show `description()` under a short
// label; start-up shows it alone and ends.
class QuorvaneError : public std::exception
{
public:
    QuorvaneError(int number, QString source, QString description);

    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }

    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

// Error numbers shared by several subsystems (the classic run-time numbers).
namespace ErrorNumber {
inline constexpr int InvalidArgument = 5;
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int DatabaseFailure = 3001;
} // namespace ErrorNumber
