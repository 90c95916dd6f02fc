#pragma once

#include "core/app/Session.h"
#include "support/TestServer.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

// A new office in a temporary folder, as `quorvane-cli init` lays it down,
// with a started session on it. Everything goes when the object does. In a
// run on the test server (see TestServer) its data lie on a database of its
// own there, moved from the new Data.mdb as `quorvane-cli move-to-server` does.
class TestOffice
{
public:
    // Whether the office keeps the DEFAULT format that `init` lays down;
    // most tests start from an empty format table.
    enum class Formats { None, AsInit };

    explicit TestOffice(Formats formats = Formats::None);
    ~TestOffice();
    TestOffice(const TestOffice &) = delete;
    TestOffice &operator=(const TestOffice &) = delete;

    const QString &dir() const { return m_dirPath; }
    QString path(const QString &fileName) const;
    Session &session() const { return *m_session; }
    QSqlDatabase db() const { return m_session->mainDb(); }

    // Runs SQL that the test needs as setup; fails the test on error.
    void exec(const QString &sql, const QVariantList &values = {}) const;
    // A trigger `name` that refuses, with `message`, the change `event`
    // ("BEFORE INSERT ON tbl_Record") of the rows meeting `condition` (on
    // NEW or OLD; empty: every row), written for the office's engine.
    void refuse(const QString &name, const QString &event, const QString &condition, const QString &message) const;
    // Removes it again; `table` is the one it watches.
    void dropRefusal(const QString &name, const QString &table) const;
    // The first column of the first row of a query.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_dirPath;
    // Set when the office keeps its data on the test server.
    std::optional<Server::Address> m_server;
    std::unique_ptr<Session> m_session;
};
