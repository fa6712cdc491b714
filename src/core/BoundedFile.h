#pragma once

#include <QByteArray>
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
