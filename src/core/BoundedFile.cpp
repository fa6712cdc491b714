/*
 * Reads files either whole into memory or piece by piece, with the size checked against a limit
 * when the file is opened. readRegularFile opens a BoundedFile, sizes the caller's buffer from it
 * and fills it through readAt; TitleBytes::at uses the same readAt, or slices bytes it holds in
 * memory. BoundedFile must be opened before it is read. Its size is the one found at opening and
 * shrinks when a read fails or ends early, so later reads stop there.
 */
#include "BoundedFile.h"

#include "TitlePaths.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString systemReason(int iErr) {
    return QString::fromLocal8Bit(std::strerror(iErr));
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// A number from a /proc file line "Key:   1234 kB", in bytes; -1 when the key is missing.
qint64 procKiB(const QByteArray& pText, const QByteArray& pKey) {
    // The key counts only at the start of a line, never inside a longer name; the first line has
    // no newline before it and needs its own test.
    const qsizetype i = pText.indexOf("\n" + pKey + ":");
    const qsizetype iAt = i < 0 ? (pText.startsWith(pKey + ":") ? 0 : -1) : i + 1;
    if (iAt < 0) return -1;
    qsizetype iNum = iAt + pKey.size() + 1;
    while (iNum < pText.size() && pText[iNum] == ' ')
        ++iNum;
    qsizetype iEnd = iNum;
    while (iEnd < pText.size() && pText[iEnd] >= '0' && pText[iEnd] <= '9')
        ++iEnd;
    bool bOk = false;
    const qint64 iVal = pText.mid(iNum, iEnd - iNum).toLongLong(&bOk);
    return bOk ? iVal * 1024 : -1;
}

// The kernel's own files report no size; they are small and never block.
QByteArray procFile(const char* pPath) {
    QFile oFile(QString::fromLatin1(pPath));
    if (!oFile.open(QIODevice::ReadOnly)) return QByteArray();
    // Asks for up to 1 MiB instead of relying on the size.
    return oFile.read(1 << 20);
}

} // namespace

bool readRegularFile(const QString& pPath, qint64 pLimit, QByteArray& pBytes, QString& pReason) {
    pBytes.clear();
    BoundedFile oFile;
    if (!oFile.open(pPath, pLimit, pReason)) return false;
    const qint64 iSize = oFile.size();
    pBytes.resize(iSize);
    // Comes before the first write to the buffer, because the kernel picks the page size when a
    // page is first touched.
    adviseLargeBuffer(pBytes.data(), iSize);
    const qsizetype iDone = oFile.readAt(0, qsizetype(iSize), pBytes.data());
    if (iDone < 0) {
        pReason = oFile.reason();
        pBytes.clear();
        return false;
    }
    pBytes.truncate(iDone); // the file shrank while it was read
    return true;
}

bool readInputFile(const QString& pPath, qint64 pLimit, QByteArray& pBytes, QString& pReason) {
    // A leading ':' marks a Qt resource, which has no descriptor to open; pLimit applies only to
    // other paths.
    if (!pPath.startsWith(QLatin1Char(':'))) return readRegularFile(pPath, pLimit, pBytes, pReason);
    QFile oFile(pPath);
    if (!oFile.open(QIODevice::ReadOnly)) {
        pReason = oFile.errorString();
        pBytes.clear();
        return false;
    }
    pBytes = oFile.readAll();
    return true;
}

qint64 availableMemory() {
    qint64 iFree = procKiB(procFile("/proc/meminfo"), "MemAvailable");
    struct rlimit oLimit {};
    if (::getrlimit(RLIMIT_AS, &oLimit) == 0 && oLimit.rlim_cur != RLIM_INFINITY) {
        const qint64 iUsed = procKiB(procFile("/proc/self/status"), "VmSize");
        const qint64 iLeft = qint64(oLimit.rlim_cur) - qMax<qint64>(iUsed, 0);
        // An unknown MemAvailable is -1 and would win in qMin, so it is left out. The result stays
        // -1 when neither source gives a number.
        iFree = iFree < 0 ? qMax<qint64>(iLeft, 0) : qMin(iFree, qMax<qint64>(iLeft, 0));
    }
    return iFree;
}

void adviseLargeBuffer(void* pData, qint64 pSize) {
#ifdef MADV_HUGEPAGE
    constexpr quintptr kHuge = quintptr(2) << 20;
    if (pSize < qint64(4 * kHuge)) return;
    // the whole huge pages inside the buffer
    const quintptr uFrom = (quintptr(pData) + kHuge - 1) & ~(kHuge - 1);
    // A buffer at 3 MiB of 10 MiB length gives 4 to 12 MiB: rounding inwards leaves neighbouring
    // memory alone.
    const quintptr uTo = (quintptr(pData) + quintptr(pSize)) & ~(kHuge - 1);
    if (uTo > uFrom) ::madvise(reinterpret_cast<void*>(uFrom), size_t(uTo - uFrom), MADV_HUGEPAGE);
#else
    Q_UNUSED(pData);
    Q_UNUSED(pSize);
#endif
}

BoundedFile::~BoundedFile() {
    if (iFd >= 0) ::close(iFd);
}

bool BoundedFile::open(const QString& pPath, qint64 pLimit, QString& pReason) {
    const QByteArray sName = fileSystemName(pPath);
    Descriptor oFd;
    // Non-blocking: opening a FIFO that nobody writes to returns at once instead of waiting.
    do {
        oFd.fd = ::open(sName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (oFd.fd < 0 && errno == EINTR);
    if (oFd.fd < 0) {
        // errno is read here, before closing a descriptor could change it.
        pReason = systemReason(errno);
        return false;
    }
    struct stat oStat {};
    // Asks the descriptor, not the path, so the checks hold for the very file that is read.
    if (::fstat(oFd.fd, &oStat) != 0) {
        pReason = systemReason(errno);
        return false;
    }
    if (S_ISDIR(oStat.st_mode)) {
        pReason = QStringLiteral("Is a directory");
        return false;
    }
    if (!S_ISREG(oStat.st_mode)) {
        pReason = QStringLiteral("Not a regular file");
        return false;
    }
    if (qint64(oStat.st_size) > pLimit) {
        // Rounds up, so one byte over 100 MB reads as 101 MB, not 100.
        pReason = QStringLiteral("File too large (%1 MB, more than %2 MB)")
                      .arg((qint64(oStat.st_size) + (1 << 20) - 1) >> 20)
                      .arg(pLimit >> 20);
        return false;
    }
    // The previous file is given up only now, so a failed open leaves it usable.
    if (iFd >= 0) ::close(iFd);
    iFd = std::exchange(oFd.fd, -1);
    iSize = qint64(oStat.st_size);
    sReason.clear();
    return true;
}

qsizetype BoundedFile::readAt(qint64 pFrom, qsizetype pLen, char* pBuffer) {
    // With size 100, 20 bytes from 90 become 10, and from 120 none.
    pLen = qsizetype(qBound<qint64>(0, qMin<qint64>(pLen, iSize - pFrom), iSize));
    qsizetype iDone = 0;
    while (iDone < pLen) {
        const ssize_t iRead = ::pread(iFd, pBuffer + iDone, size_t(pLen - iDone), off_t(pFrom + iDone));
        if (iRead < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            sReason = systemReason(errno);
            // Bytes read before the error are not reported, but the size keeps them.
            iSize = pFrom + iDone;
            return -1;
        }
        if (iRead == 0) { // the file shrank while it was read
            iSize = pFrom + iDone;
            break;
        }
        iDone += iRead;
    }
    return iDone;
}

// A view from a file points into oBuffer and holds only until the next call. With size 1000,
// at(900, 200) asks for 100; if 40 arrive, the view has 40 and the size becomes 940.
QByteArrayView TitleBytes::at(qsizetype pFrom, qsizetype pLen) {
    pLen = qMax<qsizetype>(0, qMin(pLen, iSize - pFrom));
    if (!pFile) return oMem.sliced(pFrom, pLen);
    if (oBuffer.size() < pLen) oBuffer.resize(pLen);
    const qsizetype iGot = pFile->readAt(pFrom, pLen, oBuffer.data());
    if (iGot < pLen) iSize = pFrom + qMax<qsizetype>(iGot, 0); // it ends here
    return QByteArrayView(oBuffer.constData(), qMax<qsizetype>(iGot, 0));
}
