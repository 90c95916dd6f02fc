#include "core/common/OfficeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace OfficeFiles {

void makePrivate(const QString &path)
{
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    if (QFileInfo(path).isDir())
        p |= QFile::ExeOwner | QFile::ExeUser;
    QFile::setPermissions(path, p);
}

bool readableByOthers(const QString &path)
{
    const QFile::Permissions p = QFileInfo(path).permissions();
    return p.testAnyFlags(QFile::ReadGroup | QFile::ReadOther);
}

QString writeWhole(const QString &path, const QByteArray &bytes, bool overwrite)
{
    if (!overwrite && QFileInfo::exists(path))
        return QStringLiteral("the file exists");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    // QSaveFile gives a new file the umask's permissions; narrow them on the
    // temporary file before it takes the real name.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace OfficeFiles
