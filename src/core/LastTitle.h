#pragma once

#include <QByteArray>
#include <QString>

// The title file opened last, kept for the next opening: the file picker starts in its folder
// with it chosen, so the last show opens again with Return. It lives in a small file of its own
// beside the general settings, so the settings files keep their layout. The file holds the path
// as the file system names it, then a line end: any name a title file can have comes back
// exactly (quotes, "=", blanks and names that are not valid UTF-8 included).
namespace LastTitle {
QString fileName();
// The path the file's bytes hold; empty for an empty file.
QString read(const QByteArray& pBytes);
QByteArray bytes(const QString& pPath);
} // namespace LastTitle
