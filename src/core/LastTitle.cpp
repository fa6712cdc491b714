/*
 * Turns a title path into file bytes with a line end added, and back with just that one dropped.
 */
#include "LastTitle.h"

#include "TitlePaths.h"

namespace LastTitle {

QString fileName() {
    return QStringLiteral("last-title");
}

QString read(const QByteArray& pBytes) {
    QByteArray oPath = pBytes;
    if (oPath.endsWith('\n')) oPath.chop(1);
    return fileNameFromSystem(oPath);
}

QByteArray bytes(const QString& pPath) {
    return fileSystemName(pPath) + '\n';
}

} // namespace LastTitle
