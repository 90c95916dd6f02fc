#include "core/printing/PrintOption.h"

#include "core/app/Session.h"
#include "core/app/SettingsFiles.h"
#include "core/app/Startup.h"
#include "core/common/QuorvaneError.h"
#include "core/printing/PaperMemory.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

const QString kSource = QStringLiteral("Print option");

qint16 readBack(Session &session)
{
    const Settings file(session.pathOf(SettingsFiles::PrintingIni));
    const qint16 mode =
        Startup::toInt16(file.readValue(SettingsFiles::Version200Section, SettingsFiles::OptionKey),
                         QStringLiteral("The print option (Option in Printing.ini)"));
    session.setPrintMode(mode);
    return mode;
}

[[noreturn]] void cannotWrite(const QString &path, const QString &why)
{
    throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                        QStringLiteral("The settings file \"%1\" cannot be written: %2")
                            .arg(QDir::toNativeSeparators(path), why));
}

} // namespace

namespace PrintOption {

std::optional<qint16> load(Session &session)
{
    if (!QFileInfo::exists(session.pathOf(SettingsFiles::PrintingIni)))
        return std::nullopt;
    return readBack(session);
}

bool choose(Session &session, qint16 mode)
{
    const QString path = session.pathOf(SettingsFiles::PrintingIni);
    if (!QFileInfo::exists(path))
        return false;
    // The new file is made beside the old one and then takes its place in
    // one step, so a failure half-way never leaves an empty Printing.ini
    // that the next start-up could not read.
    QTemporaryFile fresh(QDir(session.programDir()).filePath(QStringLiteral("Printing.XXXXXX.tmp")));
    if (!fresh.open())
        cannotWrite(path, fresh.errorString());
    fresh.close();
    if (!Settings(fresh.fileName())
             .writeValue(SettingsFiles::Version200Section, SettingsFiles::OptionKey, QString::number(mode)))
        cannotWrite(path, QStringLiteral("the new file cannot be written"));
    // The papers remembered beside the option stay: only the option is
    // chosen here.
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly))
        cannotWrite(path, old.errorString());
    const QByteArray papers = PaperMemory::sectionOf(old.readAll());
    old.close();
    if (!papers.isEmpty()) {
        QFile tail(fresh.fileName());
        if (!tail.open(QIODevice::Append) || tail.write(papers) != papers.size() || !tail.flush())
            cannotWrite(path, tail.errorString());
        tail.close();
    }
    // On the disk before it takes the old one's name, or a power cut could
    // leave an empty Printing.ini behind the rename.
    {
        QFile synced(fresh.fileName());
        if (!synced.open(QIODevice::ReadOnly) || ::fsync(synced.handle()) != 0)
            cannotWrite(path, QStringLiteral("the new file cannot be synced"));
    }
    fresh.setPermissions(QFileInfo(path).permissions());
    if (std::rename(QFile::encodeName(fresh.fileName()).constData(), QFile::encodeName(path).constData()) !=
        0)
        cannotWrite(path, QString::fromLocal8Bit(std::strerror(errno)));
    fresh.setAutoRemove(false);
    readBack(session);
    return true;
}

} // namespace PrintOption
