#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reading files that come from outside: only regular files, never blocking on a pipe or a device,
// and never more than the size the file had when it was opened, nor more than a limit.

// Reads the whole regular file pPath, at most pLimit bytes. A FIFO, a device, a socket or a
// folder is refused at once ("Not a regular file", "Is a directory"), as is a file larger than
// pLimit; a file that grows while it is read is cut at the size it had when opened. Returns false
// with a reason the operator can read.
bool readRegularFile(const QString& pPath, qint64 pLimit, QByteArray& pBytes, QString& pReason);

// readRegularFile for a file of the disk; a built-in resource (a path starting with ":") is read
// whole, as it is part of the program.
bool readInputFile(const QString& pPath, qint64 pLimit, QByteArray& pBytes, QString& pReason);

// Memory this process can still take, in bytes: what the system has available, within the
// process's own address-space limit. -1 when it cannot be told.
qint64 availableMemory();

// Asks the system to back a large buffer that is about to be written whole with huge pages, so
// that filling it takes a few page faults instead of one every 4 KB. Advice only: nothing changes
// where the system has no such pages to give.
void adviseLargeBuffer(void* pData, qint64 pSize);

// A file that readRegularFile would read, opened to be read a part at a time by position, within
// the size it had when it was opened.
class BoundedFile {
public:
    BoundedFile() = default;
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    // Opens pPath, refusing it as readRegularFile does (false with the reason).
    bool open(const QString& pPath, qint64 pLimit, QString& pReason);
    qint64 size() const { return iSize; }
    // Reads up to pLen bytes from pFrom into pBuffer; fewer at the end, or where the file shrank
    // since it was opened (the file is then that much shorter from here on). -1 with reason() on
    // a read error.
    qsizetype readAt(qint64 pFrom, qsizetype pLen, char* pBuffer);
    const QString& reason() const { return sReason; }

private:
    int iFd = -1;
    qint64 iSize = 0;
    QString sReason;
};

// The bytes of a title file: in memory, or read from an open file a window at a time, so that a
// large file is never held whole.
class TitleBytes {
public:
    explicit TitleBytes(QByteArrayView pBytes) : oMem(pBytes), iSize(pBytes.size()) {}
    explicit TitleBytes(BoundedFile& pFile) : pFile(&pFile), iSize(pFile.size()) {}
    qsizetype size() const { return iSize; }
    // The bytes [pFrom, pFrom + pLen), fewer at the end; valid until the next call. A file that
    // cannot be read (any more) ends where it could not be read.
    QByteArrayView at(qsizetype pFrom, qsizetype pLen);
    // Why the file ended before its size; empty when it did not.
    QString error() const { return pFile ? pFile->reason() : QString(); }

private:
    QByteArrayView oMem;
    BoundedFile* pFile = nullptr;
    qsizetype iSize = 0;
    QByteArray oBuffer;
};
