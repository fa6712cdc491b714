#pragma once

// A small tmpfs of its own for tests of a full or read-only disk: mounted on a temporary folder
// when the test runs as root, unmounted and removed when the object goes, also when the test
// failed on the way. Without root, or where mounting is refused, ok() is false and why() says so.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace smalldisk {

class Disk {
public:
    explicit Disk(qint64 pBytes) {
        if (::geteuid() != 0) {
            sWhy = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        const QByteArray sOpts = "size=" + QByteArray::number(pBytes) + ",mode=0777";
        if (::mount("tmpfs", QFile::encodeName(oDir.path()).constData(), "tmpfs", 0, sOpts.constData()) !=
            0) {
            sWhy = QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        bMounted = true;
    }
    ~Disk() {
        if (bMounted) ::umount2(QFile::encodeName(oDir.path()).constData(), MNT_DETACH);
    }
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    bool ok() const { return bMounted; }
    QString why() const { return sWhy; }
    QString path() const { return oDir.path(); }
    QString filePath(const QString& pName) const { return oDir.filePath(pName); }

    qint64 freeBytes() const {
        struct statvfs oStat {};
        if (::statvfs(QFile::encodeName(oDir.path()).constData(), &oStat) != 0) return -1;
        return qint64(oStat.f_bavail) * qint64(oStat.f_frsize);
    }

    // Fills the disk up to pLeft free bytes (rounded to its blocks) with a file of its own.
    bool fillTo(qint64 pLeft) {
        QFile oFill(filePath(QStringLiteral(".filler")));
        if (!oFill.open(QIODevice::Append)) return false;
        const QByteArray oBlock(4096, 'f');
        while (freeBytes() > pLeft) {
            const qint64 iMore = qMin<qint64>(oBlock.size(), freeBytes() - pLeft);
            if (oFill.write(oBlock.constData(), iMore) != iMore || !oFill.flush()) return false;
        }
        return true;
    }
    // Gives the filler's space back.
    void empty() { QFile::remove(filePath(QStringLiteral(".filler"))); }

    // Makes the disk read-only, or writable again.
    bool setReadOnly(bool pOn) {
        return ::mount("tmpfs", QFile::encodeName(oDir.path()).constData(), "tmpfs",
                       MS_REMOUNT | (pOn ? MS_RDONLY : 0), nullptr) == 0;
    }

private:
    QTemporaryDir oDir;
    QString sWhy;
    bool bMounted = false;
};

} // namespace smalldisk
