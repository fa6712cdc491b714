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
