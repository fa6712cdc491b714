#pragma once

#include <QByteArray>
#include <QString>

// The one way the program writes a file: titles, settings, the log and every file of its own go
// through writeFileWhole. Nothing else opens a file for writing.

// Replaces the file pPath with pBytes, or leaves it as it was. The bytes go to a new file in the
// same folder; every byte is written and checked, the new file is synced to the disk and closed,
// renamed over pPath, and the folder is synced. On any failure the new file is removed, pPath is
// byte-identical to what it was (or still absent), and pReason holds the system's reason
// ("No space left on device", "Read-only file system", "Permission denied", ...); only a folder
// that cannot be synced after the rename is reported with the new file in place. pPath may hold
// a name that is not valid in the locale's encoding (see fileSystemName). A link is followed: the
// file it points to is replaced. A replaced file keeps its permissions; a new one gets the
// process's default. pReason is left untouched on success.
bool writeFileWhole(const QString& pPath, const QByteArray& pBytes, QString& pReason);

// Writes pBytes whole to the open descriptor pFd, going on after a short write or a signal.
// False with the system's reason when the system refuses a byte of them (ENOSPC on a full disk).
bool writeAllBytes(int pFd, const QByteArray& pBytes, QString& pReason);

// The system's wording of the error number pErr ("No space left on device").
QString systemReason(int pErr);
