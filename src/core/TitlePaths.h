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

// A path as Qt's own file dialogs and QDir give it, where such bytes became U+FFFD: each part that
// names nothing on the disk is matched against its folder's entries as Qt would show them, and
// takes the one entry that matches. A path without U+FFFD, or without one such match, comes back
// as it is.
QString resolveFileName(const QString& pPath);

// A path to show the operator: every byte that is not UTF-8 shows as U+FFFD.
QString displayFileName(const QString& pPath);

// Whether pPath is a regular file (after links), for a path of fileNameFromSystem's kind.
bool isRegularFilePath(const QString& pPath);
