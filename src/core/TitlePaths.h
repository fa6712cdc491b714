#pragma once

#include <QString>

// The path of a file kept beside a title file: the title file's folder, its file name up to the
// last dot (the whole name when it has none), then pSuffix (".cfg" for its settings, ".log" for
// its log). "/show/film.srt" and "/show/film.txt" both give "/show/film.cfg"; "/show.d/film" gives
// "/show.d/film.cfg"; an empty title path gives the bare pSuffix.
QString titleSidePath(const QString& pTitleFile, const QString& pSuffix);

// Whether a title file is read as SubRip: its suffix, lower-cased, is "srt". Any other suffix, or
// none, is read as plain text.
bool isSubRipPath(const QString& pTitleFile);

// The user's home folder: HOME when it is an absolute path, else the one the password database
// gives. Empty when neither does; the file system root never counts as a home.
QString userHomeFolder();

// File names as the system holds them: bytes, which need not be valid UTF-8 (an old archive's
// "caf\xe9.srt" under a UTF-8 locale). fileNameFromSystem decodes them without loss: valid UTF-8
// as usual, each byte that is not part of it as the lone surrogate U+DC80 + (byte - 0x80).
// fileSystemName gives the same bytes back. Every path the program opens goes through
// fileSystemName; for names in valid UTF-8 both are QFile::decodeName and QFile::encodeName.
QString fileNameFromSystem(const QByteArray& pName);
QByteArray fileSystemName(const QString& pPath);

// Qt lists no entry whose name is not valid UTF-8 and names such bytes U+FFFD. resolveFileName
// takes a path as Qt's dialogs give it, or as typed: each part that names nothing on the disk is
// matched against the entries of its folder that are not UTF-8, as Qt would show them (U+FFFD)
// or, with pLatin1, also read as Latin-1 ("caf\xe9.srt" typed as "café.srt", for a file to be
// opened); the one entry that matches is taken. Without one such match, or for a path that
// exists, the path comes back as it is.
QString resolveFileName(const QString& pPath, bool pLatin1 = false);

// The entries of pFolder that Qt does not list, their names not being UTF-8, as fileNameFromSystem
// gives them; sorted by their bytes.
QStringList unlistedNames(const QString& pFolder);

// A path to show the operator: every byte that is not UTF-8 shows as U+FFFD.
QString displayFileName(const QString& pPath);

// Whether pPath is a regular file (after links), for a path of fileNameFromSystem's kind.
bool isRegularFilePath(const QString& pPath);

// What tells one state of a file from another: its size, modification time and identity, for a
// path of fileNameFromSystem's kind. A file that is not there gives a stamp that is not valid.
struct FileStamp {
    bool valid = false;
    qint64 size = 0;
    qint64 modifiedNs = 0; // since the epoch
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp& o) const {
        return valid == o.valid && size == o.size && modifiedNs == o.modifiedNs && device == o.device &&
               inode == o.inode;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};
FileStamp fileStamp(const QString& pPath);
