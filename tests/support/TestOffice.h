#pragma once

#include "core/app/Session.h"

#include <QTemporaryDir>

#include <memory>

// A new office in a temporary folder, as `quorvane-cli init` lays it down,
// with a started session on it. Everything goes when the object does.
class TestOffice
{
public:
    // Whether the office keeps the DEFAULT format that `init` lays down;
    // most tests start from an empty format table.
    enum class Formats { None, AsInit };

    explicit TestOffice(Formats formats = Formats::None);

    const QString &dir() const { return m_dirPath; }
    QString path(const QString &fileName) const;
    Session &session() const { return *m_session; }
    QSqlDatabase db() const { return m_session->mainDb(); }

    // Runs SQL that the test needs as setup; fails the test on error.
    void exec(const QString &sql, const QVariantList &values = {}) const;
    // The first column of the first row of a query.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_dirPath;
    std::unique_ptr<Session> m_session;
};
