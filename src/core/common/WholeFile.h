#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Every file the program writes (settings, shipped report files, PDF, CSV,
// text) goes through this device, so that it is either there whole or not
// changed at all:
//
//  - the bytes go into a new temporary file beside the target, every write
//    checked; commit() flushes, fsyncs, checks the size on disk, renames
//    the temporary file over the target and fsyncs the folder;
//  - a failure at any step removes the temporary file and leaves an
//    earlier file of that name as it was (a full disk is named as such);
//  - a target chosen by the user that resolves to a file of a protected
//    office (its databases with their -wal/-shm/-journal companions, the
//    .ini, .rpt and .jet files, anything under Backup/) or to the program
//    itself is refused before anything is written;
//  - a target whose last component is a symlink owned by someone else (a
//    link planted in a shared folder like /tmp) is refused, and so is a
//    target that is not a regular file (a device, a folder).
//
// Usage, streaming:
//     WholeFile file(path);
//     if (!file.open(QIODevice::WriteOnly)) -> file.errorString()
//     ... file.write(...) / QPdfWriter writer(&file) ...
//     if (!file.commit()) -> file.errorString()
// or in one call: WholeFile::save(path, bytes) returns the message, empty
// on success. The destructor abandons a file that was not committed.
class WholeFile : public QIODevice
{
public:
    // What the target is: a file the user named, which must not be a file
    // of an office; one of the office's own files (settings, reports); or a
    // copy into an office's Backup folder, which must resolve to a file
    // there and not, through a linked folder, onto the office's own.
    enum class Target { UserChosen, OfficeOwn, OfficeBackup };
    // What to do when the target exists.
    enum class Existing { Replace, Keep };
    // The mode of a new file: as the umask allows, or owner only (0600).
    enum class Mode { Default, Private };

    enum class Failure { None, OfficeFile, ForeignLink, NotRegularFile, Exists, NoFolder, DiskFull, Io };

    struct Options
    {
        Target target = Target::UserChosen;
        Existing existing = Existing::Replace;
        Mode mode = Mode::Default;
    };

    explicit WholeFile(const QString &path, QObject *parent = nullptr);
    WholeFile(const QString &path, Options options, QObject *parent = nullptr);
    ~WholeFile() override;

    // Only QIODevice::WriteOnly (Truncate implied) is accepted.
    bool open(OpenMode mode) override;
    // Makes the file take its name. False (with errorString()) when any step
    // failed; the earlier file is then untouched and no temporary is left.
    bool commit();
    // Abandons the new content; an earlier file stays as it was.
    void cancel();
    // Closing without commit() abandons the file, as cancel() does.
    void close() override;

    bool isSequential() const override { return true; }
    qint64 size() const override { return m_written; }

    Failure failure() const { return m_failure; }
    // The path the file takes once committed (symlinks of the user followed).
    QString resolvedPath() const { return m_target; }

    // Writes `bytes` whole; returns the message of a failure, empty on success.
    static QString save(const QString &path, const QByteArray &bytes);
    static QString save(const QString &path, const QByteArray &bytes, Options options);

    // The message refusing `path` as a target of this kind, empty when it may
    // be written. Commands check their outputs with it before they change
    // anything; databases written by SQLite (backups) check their target so.
    static QString refusal(const QString &path, Target target);
    static QString refusal(const QString &path) { return refusal(path, Target::UserChosen); }

    // Marks `folder` as an office: its own files are no user's output. The
    // program's own folder and executable are always protected. A file of
    // the office kept elsewhere (a library named in Config.ini) is protected
    // with protectFile, its SQLite companions with it.
    static void protectOffice(const QString &folder);
    static void protectFile(const QString &path);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool fail(Failure failure, const QString &message);
    bool failErrno(int error);
    bool flushBuffer();
    void discard();
    void release();

    QString m_path;   // as given
    QString m_target; // resolved
    Options m_options;
    int m_fd = -1;
    QString m_temp;
    QByteArray m_buffer;
    qint64 m_written = 0;
    bool m_exists = false;
    unsigned m_existingMode = 0;
    Failure m_failure = Failure::None;
};
