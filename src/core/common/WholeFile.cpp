/*
 * Writes a file whole by way of a temporary file beside its target. open() resolves the target
 * (following the user's own links, refusing foreign links, non-regular files and, for targets
 * other than OfficeOwn, office files) and creates the temporary file exclusively. writeData()
 * gathers bytes in a buffer written out in 256 KiB steps, and commit() flushes, fsyncs, checks the
 * size, renames and fsyncs the folder. The first failure is kept as the error, and release()
 * closes the descriptor and unlinks the temporary file, so a failure before the rename leaves the
 * target as it was. Protected folders and files sit in process-wide lists guarded by one mutex.
 */
#include "core/common/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes gathered before a write(2); open() reserves this much.
constexpr qint64 kBufferSize = 256 * 1024;
// Hops of a symlink chain followed before resolve() refuses, which also ends a loop of links.
constexpr int kMostLinks = 40;

// Guards both protected lists; the function-local statics are built on first use.
QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList &protectedFolders()
{
    static QStringList folders;
    return folders;
}

QStringList &protectedFiles()
{
    static QStringList files;
    return files;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The folder as the kernel reaches it (symlinks and ".." followed), or the
// cleaned absolute path while it does not exist yet.
QString resolvedFolder(const QString &folder)
{
    // canonicalFilePath() is empty for a path that does not exist.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

QString resolvedFile(const QString &file)
{
    const QFileInfo info(file);
    // Only the folder is resolved; the name is kept, so a file not yet created still compares by
    // name.
    return resolvedFolder(info.absolutePath()) + QLatin1Char('/') + info.fileName();
}

bool isOfficeName(const QString &name)
{
    // Matched case-insensitively: "Clients.MDB-wal" counts as an office file.
    static const char *const suffixes[] = {".mdb", ".mdb-wal", ".mdb-shm", ".mdb-journal", ".ini", ".rpt", ".jet"};
    for (const char *suffix : suffixes) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The office folder that `path` (resolved) belongs to, or empty. `inBackups`
// tells whether it lies in that office's Backup folder.
QString officeOf(const QString &path, bool *inBackups = nullptr)
{
    if (inBackups)
        *inBackups = false;
    // The lists are copied under the lock, so the file-system calls below run without holding it.
    QStringList folders;
    QStringList files;
    {
        const QMutexLocker lock(&registryMutex());
        folders = protectedFolders();
        files = protectedFiles();
    }
    // The program's own folder and executable are added on each call, but only once an application
    // object exists.
    if (QCoreApplication::instance()) {
        folders << QCoreApplication::applicationDirPath();
        files << QCoreApplication::applicationFilePath();
    }
    const QFileInfo info(path);
    const QString folderOfPath = info.absolutePath();
    for (const QString &f : std::as_const(folders)) {
        const QString folder = resolvedFolder(f);
        // Only a file directly in the office folder with an office suffix matches; elsewhere only
        // Backup is checked.
        if (folderOfPath.compare(folder, Qt::CaseInsensitive) == 0 && isOfficeName(info.fileName()))
            return folder;
        // The Backup folder itself and anything under it belong to the office whatever the name;
        // the added '/' keeps "/office/Backups" from matching "/office/Backup".
        const QString backups = folder + QStringLiteral("/Backup");
        if (path.compare(backups, Qt::CaseInsensitive) == 0 ||
            path.startsWith(backups + QLatin1Char('/'), Qt::CaseInsensitive)) {
            if (inBackups)
                *inBackups = true;
            return folder;
        }
    }
    for (const QString &f : std::as_const(files)) {
        const QString file = resolvedFile(f);
        // The empty suffix is the file itself; the others are its SQLite companions. This
        // comparison is exact, with case.
        for (const char *companion : {"", "-wal", "-shm", "-journal"}) {
            if (path == file + QLatin1String(companion))
                return QFileInfo(file).absolutePath();
        }
    }
    return {};
}

struct Resolution
{
    QString path; // where the file will be
    bool exists = false;
    // Permission bits of the existing regular file, setuid, setgid and sticky included (07777).
    unsigned mode = 0;
    WholeFile::Failure failure = WholeFile::Failure::None;
    QString message;
};

Resolution refused(WholeFile::Failure failure, const QString &message)
{
    Resolution r;
    r.failure = failure;
    r.message = message;
    return r;
}

QString linkText(const QString &path)
{
    // readlink gives the link's text without a terminator, so only the n bytes it returns are
    // taken; a failure gives an empty text, which the caller refuses.
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer.data(), size_t(buffer.size()));
    return n < 0 ? QString() : QFile::decodeName(buffer.left(n));
}

Resolution resolve(const QString &given, WholeFile::Target target)
{
    const QFileInfo info(given);
    QString name = info.fileName();
    // The name is empty when the path ends in a slash.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return refused(WholeFile::Failure::NotRegularFile,
                       QStringLiteral("%1 is not a file; choose another name.").arg(native(given)));
    // Only the folder is canonicalized, so the last component can be examined with lstat rather
    // than followed unseen.
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return refused(WholeFile::Failure::NoFolder, QStringLiteral("The folder %1 does not exist: %2 was not written.")
                                                         .arg(native(info.absolutePath()), native(given)));
    Resolution r;
    // Each pass looks at folder/name without following it: a free name ends the loop (a new file),
    // a regular file ends it with its mode, and a link of ours is followed one hop. Example:
    // /tmp/out.pdf linking to "../home/u/out.pdf" gives name out.pdf and folder /home/u for the
    // next pass.
    for (int hop = 0;; ++hop) {
        r.path = folder + QLatin1Char('/') + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(r.path).constData(), &st) != 0) {
            // ENOENT means the name is free and the file will be created; any other error refuses.
            if (errno != ENOENT)
                return refused(WholeFile::Failure::Io, QStringLiteral("%1 cannot be written: %2.")
                                                           .arg(native(given), QString::fromLocal8Bit(strerror(errno))));
            break;
        }
        if (S_ISREG(st.st_mode)) {
            r.exists = true;
            r.mode = st.st_mode & 07777;
            break;
        }
        if (!S_ISLNK(st.st_mode))
            return refused(WholeFile::Failure::NotRegularFile,
                           QStringLiteral("%1 is not a regular file; choose another name.").arg(native(given)));
        // A link someone else planted (in /tmp, say) must not steer our
        // bytes into a file of the user's; the kernel's guard for sticky
        // folders never sees a rename over the link's target.
        if (st.st_uid != ::geteuid())
            return refused(WholeFile::Failure::ForeignLink,
                           QStringLiteral("The file %1 is a link owned by another user; choose another name.")
                               .arg(native(given)));
        const QString text = linkText(r.path);
        // After kMostLinks hops the chain is refused.
        if (text.isEmpty() || hop >= kMostLinks)
            return refused(WholeFile::Failure::Io,
                           QStringLiteral("%1 cannot be written: the link cannot be followed.").arg(native(given)));
        // Absolute link text stays as it is; relative text is taken from the link's own folder.
        const QFileInfo next(QDir(folder).absoluteFilePath(text));
        name = next.fileName();
        folder = QFileInfo(next.absolutePath()).canonicalFilePath();
        if (folder.isEmpty() || name.isEmpty())
            return refused(WholeFile::Failure::NoFolder,
                           QStringLiteral("The folder %1 does not exist: %2 was not written.")
                               .arg(native(next.absolutePath()), native(given)));
    }
    // An OfficeOwn target is written even inside an office. A Backup target passes only inside the
    // Backup folder, and a UserChosen target is refused anywhere in an office, Backup included.
    if (target != WholeFile::Target::OfficeOwn) {
        bool inBackups = false;
        const QString office = officeOf(r.path, &inBackups);
        if (!office.isEmpty() && !(inBackups && target == WholeFile::Target::OfficeBackup))
            return refused(WholeFile::Failure::OfficeFile,
                           QStringLiteral("The file %1 belongs to the office in %2; choose another name.")
                               .arg(native(given), native(office)));
    }
    return r;
}

// The temporary file is hidden in the target's folder, so the rename stays within one file system;
// the name is cut to 64 characters and gets a random base-36 number.
QString temporaryName(const QString &target)
{
    const QFileInfo info(target);
    // Short enough for any file system's name limit, whatever the target's.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName().left(64) + QLatin1Char('.') +
           QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".part");
}

} // namespace

WholeFile::WholeFile(const QString &path, QObject *parent) : WholeFile(path, Options(), parent) {}

WholeFile::WholeFile(const QString &path, Options options, QObject *parent)
    : QIODevice(parent), m_path(path), m_options(options)
{
}

WholeFile::~WholeFile()
{
    // An uncommitted temporary file is removed here.
    discard();
}

void WholeFile::protectOffice(const QString &folder)
{
    const QMutexLocker lock(&registryMutex());
    // Paths are stored as given and compared exactly; officeOf() resolves them when it checks.
    if (!protectedFolders().contains(folder))
        protectedFolders() << folder;
}

void WholeFile::protectFile(const QString &path)
{
    const QMutexLocker lock(&registryMutex());
    if (!protectedFiles().contains(path))
        protectedFiles() << path;
}

QString WholeFile::refusal(const QString &path, Target target)
{
    const Resolution r = resolve(path, target);
    // Only refusals about the target itself are returned; an Io failure gives an empty text and
    // shows up when open() runs.
    switch (r.failure) {
    case Failure::OfficeFile:
    case Failure::ForeignLink:
    case Failure::NotRegularFile:
    case Failure::NoFolder: return r.message;
    default: return {};
    }
}

bool WholeFile::open(OpenMode mode)
{
    // After a failed write the device stays open, so it cannot be reopened until commit(),
    // cancel() or close().
    if (isOpen() || m_fd >= 0)
        return fail(Failure::Io, QStringLiteral("%1 is already open.").arg(native(m_path)));
    // Only plain WriteOnly passes: ReadWrite, Append or ExistingOnly are refused.
    if ((mode & ReadOnly) || !(mode & WriteOnly) || (mode & (Append | ExistingOnly)))
        return fail(Failure::Io, QStringLiteral("%1 can only be written whole.").arg(native(m_path)));
    // State left over from an earlier use of the device is reset.
    m_failure = Failure::None;
    m_written = 0;
    m_buffer.clear();
    const Resolution r = resolve(m_path, m_options.target);
    if (r.failure != Failure::None)
        return fail(r.failure, r.message);
    m_target = r.path;
    m_exists = r.exists;
    m_existingMode = r.mode;
    // This is an early refusal; commit() checks again with RENAME_NOREPLACE in case the file
    // appears meanwhile.
    if (m_exists && m_options.existing == Existing::Keep)
        return fail(Failure::Exists, QStringLiteral("%1 exists and is kept.").arg(native(m_path)));

    const mode_t newMode = m_options.mode == Mode::Private ? 0600 : 0666; // less the umask
    // O_EXCL and O_NOFOLLOW never open an existing file or follow a link at the temporary name;
    // EEXIST retries with a new random name, up to 100 times.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temp = temporaryName(m_target);
        m_fd = ::open(QFile::encodeName(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      newMode);
        // Any error but EEXIST stops at once.
        if (m_fd < 0 && errno != EEXIST) {
            const int error = errno;
            m_temp.clear();
            return failErrno(error);
        }
    }
    if (m_fd < 0) {
        m_temp.clear();
        return failErrno(EEXIST);
    }
    // A file replaced keeps the mode it had, as an editor would leave it.
    if (m_exists && m_options.mode == Mode::Default)
        ::fchmod(m_fd, mode_t(m_existingMode));
    m_buffer.reserve(kBufferSize);
    // Unbuffered makes QIODevice hand each write straight to writeData(), which does its own
    // buffering.
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 WholeFile::readData(char *, qint64)
{
    return -1;
}

qint64 WholeFile::writeData(const char *data, qint64 size)
{
    // Before open() and after a failure, every write gives -1.
    if (m_fd < 0 || m_failure != Failure::None)
        return -1;
    m_buffer.append(data, size);
    // m_written counts every byte accepted; size() reports it and commit() compares it with the
    // size on disk.
    m_written += size;
    // Small writes accumulate: 4 KiB writes are flushed at the 64th, when the buffer reaches 256
    // KiB.
    if (m_buffer.size() >= kBufferSize && !flushBuffer())
        return -1;
    return size;
}

bool WholeFile::flushBuffer()
{
    const char *at = m_buffer.constData();
    qint64 left = m_buffer.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, at, size_t(left));
        // An interrupted write is retried, and a short write continues where it stopped.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is taken as a full disk.
        if (n <= 0)
            return failErrno(n < 0 ? errno : ENOSPC);
        at += n;
        left -= n;
    }
    m_buffer.clear();
    return true;
}

bool WholeFile::commit()
{
    // The first failure's message stays in errorString(); discard() closes the device.
    if (m_failure != Failure::None) {
        discard();
        return false;
    }
    if (m_fd < 0)
        return fail(Failure::Io, QStringLiteral("%1 was not opened.").arg(native(m_path)));
    if (!flushBuffer())
        return false;
    // Bytes reach the disk before the rename, so the name never points at unsynced data.
    if (::fsync(m_fd) != 0)
        return failErrno(errno);
    struct stat st {};
    // The file's size on disk must equal every byte accepted.
    if (::fstat(m_fd, &st) != 0 || st.st_size != m_written)
        return fail(Failure::Io, QStringLiteral("%1 was not written whole; the earlier file is kept.").arg(native(m_path)));
    const int fd = m_fd;
    // Cleared first so a failing close is not closed again by release(), which still unlinks the
    // temporary file.
    m_fd = -1;
    if (::close(fd) != 0)
        return failErrno(errno);

    const QByteArray from = QFile::encodeName(m_temp);
    const QByteArray to = QFile::encodeName(m_target);
    int result = 0;
    if (m_options.existing == Existing::Keep) {
        // RENAME_NOREPLACE fails with EEXIST when the target appeared after open().
        result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the flag: a hard link refuses an
            // existing name just as well.
            result = ::link(from.constData(), to.constData());
            // The link made, the temporary name is dropped; the target keeps the bytes.
            if (result == 0)
                ::unlink(from.constData());
        }
    } else {
        result = ::rename(from.constData(), to.constData());
    }
    if (result != 0) {
        // EEXIST from either the rename or the link is reported as Exists; fail() removes the
        // temporary file.
        if (errno == EEXIST)
            return fail(Failure::Exists, QStringLiteral("%1 exists and is kept.").arg(native(m_path)));
        return failErrno(errno);
    }
    // The temporary name is now the target, so release() must not unlink it.
    m_temp.clear();
    // The rename itself is made lasting by the folder's fsync. A file system
    // that cannot sync a folder (EINVAL) has nothing more to offer; the file
    // has its name and its bytes either way.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    QIODevice::close();
    return true;
}

void WholeFile::cancel()
{
    discard();
}

void WholeFile::close()
{
    discard();
}

bool WholeFile::fail(Failure failure, const QString &message)
{
    // Later failures keep the first failure and its message.
    if (m_failure == Failure::None) {
        m_failure = failure;
        setErrorString(message);
    }
    // The device stays open until commit() or cancel(), so a writer that
    // goes on writing (QPdfWriter does) only gets -1.
    release();
    return false;
}

bool WholeFile::failErrno(int error)
{
    // The resolved target's folder once known, otherwise the folder of the given path.
    const QString where = native(QFileInfo(m_target.isEmpty() ? m_path : m_target).absolutePath());
    // An exhausted quota is reported as a full disk too.
    if (error == ENOSPC || error == EDQUOT)
        return fail(Failure::DiskFull, QStringLiteral("The disk holding %1 is full: %2 was not written; the earlier "
                                                      "file is kept.")
                                           .arg(where, native(m_path)));
    return fail(Failure::Io, QStringLiteral("%1 cannot be written: %2; the earlier file is kept.")
                                 .arg(native(m_path), QString::fromLocal8Bit(strerror(error))));
}

void WholeFile::discard()
{
    release();
    if (isOpen())
        QIODevice::close();
}

void WholeFile::release()
{
    // release() leaves m_failure and the device's open state alone; discard() also closes the
    // device.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
    m_buffer.clear();
}

QString WholeFile::save(const QString &path, const QByteArray &bytes)
{
    // Default options: UserChosen, Replace and the umask's mode.
    return save(path, bytes, Options());
}

QString WholeFile::save(const QString &path, const QByteArray &bytes, Options options)
{
    // The device lives on the stack, so its destructor discards the temporary file on every early
    // return.
    WholeFile file(path, options);
    if (!file.open(WriteOnly))
        return file.errorString();
    // A short write skips commit(); the destructor then removes the temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}
