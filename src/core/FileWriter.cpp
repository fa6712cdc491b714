#include "FileWriter.h"

#include "TitlePaths.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file's own name may use the whole NAME_MAX; the temporary name beside it adds ".", "." and
// eight characters, so a long name is cut for it.
constexpr qsizetype kTempStem = NAME_MAX - 16;

// The file a link points to, else pName itself.
QByteArray linkTarget(const QByteArray& pName) {
    struct stat oStat {};
    if (::lstat(pName.constData(), &oStat) != 0 || !S_ISLNK(oStat.st_mode)) return pName;
    char* sReal = ::realpath(pName.constData(), nullptr);
    if (!sReal) return pName;
    QByteArray sOut(sReal);
    std::free(sReal);
    return sOut;
}

// A new, empty file in pFolder whose name starts with pStem; -1 with errno set when none can be
// made.
int createTemporary(const QByteArray& pFolder, const QByteArray& pStem, QByteArray& pTemp) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int iTry = 0; iTry < 100; ++iTry) {
        QByteArray sTail(8, '0');
        for (char& c : sTail)
            c = kChars[QRandomGenerator::global()->bounded(int(sizeof(kChars) - 1))];
        pTemp = pFolder + '.' + pStem + '.' + sTail;
        int iFd;
        do {
            // 0666 under the process's umask, as any new file of the program
            iFd = ::open(pTemp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        } while (iFd < 0 && errno == EINTR);
        if (iFd >= 0 || errno != EEXIST) return iFd;
    }
    return -1;
}

} // namespace

QString systemReason(int pErr) {
    char sBuffer[256];
    // the GNU form: returns the text, which need not be in sBuffer
    const char* sText = ::strerror_r(pErr, sBuffer, sizeof sBuffer);
    return QString::fromLocal8Bit(sText);
}

bool writeAllBytes(int pFd, const QByteArray& pBytes, QString& pReason) {
    const char* p = pBytes.constData();
    qsizetype iLeft = pBytes.size();
    while (iLeft > 0) {
        const ssize_t iDone = ::write(pFd, p, size_t(iLeft));
        if (iDone < 0) {
            if (errno == EINTR) continue;
            pReason = systemReason(errno);
            return false;
        }
        if (iDone == 0) { // no progress and no reason: the device takes nothing more
            pReason = systemReason(ENOSPC);
            return false;
        }
        p += iDone;
        iLeft -= iDone;
    }
    return true;
}

bool writeFileWhole(const QString& pPath, const QByteArray& pBytes, QString& pReason) {
    const QByteArray sTarget = linkTarget(fileSystemName(pPath));
    if (sTarget.isEmpty() || sTarget.endsWith('/')) {
        pReason = systemReason(sTarget.isEmpty() ? ENOENT : EISDIR);
        return false;
    }
    const qsizetype iSlash = sTarget.lastIndexOf('/');
    const QByteArray sFolder = iSlash < 0 ? QByteArray() : sTarget.left(iSlash + 1);
    const QByteArray sName = sTarget.mid(iSlash + 1);

    // Only a regular file is replaced; its permissions go over to the new one.
    struct stat oOld {};
    const bool bOld = ::stat(sTarget.constData(), &oOld) == 0;
    if (bOld && !S_ISREG(oOld.st_mode)) {
        pReason = S_ISDIR(oOld.st_mode) ? systemReason(EISDIR) : QStringLiteral("Not a regular file");
        return false;
    }

    QByteArray sTemp;
    const int iFd = createTemporary(sFolder, sName.left(kTempStem), sTemp);
    if (iFd < 0) {
        pReason = systemReason(errno);
        return false;
    }
    // pErr 0: pReason already holds the reason.
    auto fail = [&](int pErr) {
        if (pErr != 0) pReason = systemReason(pErr);
        ::unlink(sTemp.constData());
        return false;
    };
    if (bOld && ::fchmod(iFd, oOld.st_mode & 07777) != 0) {
        const int iErr = errno;
        ::close(iFd);
        return fail(iErr);
    }
    if (!writeAllBytes(iFd, pBytes, pReason)) {
        ::close(iFd);
        return fail(0);
    }
    // The data is on the disk before the name points to it: a crash leaves the old file or the new.
    if (::fsync(iFd) != 0) {
        const int iErr = errno;
        ::close(iFd);
        return fail(iErr);
    }
    // Linux frees the descriptor even when close reports an error: it is never closed twice.
    if (::close(iFd) != 0) return fail(errno);
    if (::rename(sTemp.constData(), sTarget.constData()) != 0) return fail(errno);

    // The rename itself reaches the disk with the folder. A file system that cannot sync a folder
    // has nothing to sync.
    const QByteArray sSync = sFolder.isEmpty() ? QByteArrayLiteral(".") : sFolder;
    const int iDir = ::open(sSync.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iDir >= 0) {
        const bool bSync = ::fsync(iDir) == 0 || errno == EINVAL || errno == ENOTSUP;
        const int iErr = errno;
        ::close(iDir);
        if (!bSync) {
            pReason = systemReason(iErr);
            return false;
        }
    }
    return true;
}
