#pragma once

#include <QString>
#include <QTemporaryDir>

// A tiny tmpfs mounted on a temporary folder, to see what the program does
// when the disk fills up. Mounting needs root (CI runs so); elsewhere
// `mounted()` is false and `whyNot()` says why, for QSKIP.
class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes = 256);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &whyNot() const { return m_whyNot; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes every free byte with a filler file. True when the disk is full.
    bool fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};
