#pragma once

#include "core/data/Database.h"
#include "core/data/Server.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What start-up builds and every part of the program reads for the life of
// the process: the title, the firm's two lines, the print mode and the three
// database connections. The connections close when the session ends.
class Session
{
public:
    explicit Session(QString programDir);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // "Quorvane " + major + "." + minor + revision, nothing between the last two.
    static QString programTitle(int major, int minor, int revision);

    const QString &programDir() const { return m_programDir; }
    // A file beside the program.
    QString pathOf(const QString &fileName) const;

    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    const QString &firmName() const { return m_firmName; }
    const QString &firmSecondLine() const { return m_firmSecondLine; }
    void setFirm(const QString &name, const QString &secondLine);

    // 0 for DOS-based printing, 1 for Windows-based printing (field fonts).
    qint16 printMode() const { return m_printMode; }
    void setPrintMode(qint16 mode) { m_printMode = mode; }

    QSqlDatabase mainDb() const;
    QSqlDatabase libraryDb() const;
    QSqlDatabase secondLibraryDb() const;

    // Opens the three connections; each is closed again when the session ends.
    void openMain(const QString &path);
    // The main connection to the office's database on a server instead.
    void openMain(const Server::Address &address);
    void openLibrary(const QString &path);
    // A library outside the office is only read (for import), whatever the
    // session's access; it is written only by an explicit export.
    void openLibrary(const QString &path, Database::Access access);
    void openSecondLibrary(const QString &path);

    // Opened read-only: nothing of the office's databases is changed.
    void setAccess(Database::Access access) { m_access = access; }

    // What start-up found worth telling but not worth stopping for, in order.
    const QStringList &warnings() const { return m_warnings; }
    void addWarning(const QString &text) { m_warnings << text; }

private:
    QString connectionName(const char *role) const;
    void openAs(const char *role, const QString &path, Database::Access access);

    QString m_programDir;
    QString m_title;
    QString m_firmName;
    QString m_firmSecondLine;
    qint16 m_printMode = 0;
    int m_id;
    QStringList m_opened;
    QStringList m_warnings;
    Database::Access m_access = Database::Access::ReadWrite;
};
