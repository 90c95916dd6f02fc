/*
 * Sets owner-only permissions, reports whether group or others may read a file, and writes whole
 * office files through WholeFile.
 */
#include "core/common/OfficeFiles.h"

#include "core/common/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace OfficeFiles {

void makePrivate(const QString &path)
{
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    // A folder also needs the execute bits, or its owner could not enter it.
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
    // OfficeOwn skips the office-file refusal; overwrite picks Replace or Keep, and Private gives
    // the new file 0600.
    return WholeFile::save(path, bytes,
                           {WholeFile::Target::OfficeOwn,
                            overwrite ? WholeFile::Existing::Replace : WholeFile::Existing::Keep,
                            WholeFile::Mode::Private});
}

} // namespace OfficeFiles
