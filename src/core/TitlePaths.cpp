#include "TitlePaths.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

QString titleSidePath(const QString& pTitleFile, const QString& pSuffix) {
    const qsizetype iName = pTitleFile.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype iDot = pTitleFile.lastIndexOf(QLatin1Char('.'));
    const qsizetype iEnd = iDot >= iName ? iDot : pTitleFile.size();
    return pTitleFile.left(iEnd) + pSuffix;
}

bool isSubRipPath(const QString& pTitleFile) {
    const qsizetype iName = pTitleFile.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype iDot = pTitleFile.lastIndexOf(QLatin1Char('.'));
    return iDot >= iName && pTitleFile.mid(iDot + 1).compare(QLatin1String("srt"), Qt::CaseInsensitive) == 0;
}

namespace {

// A path that can serve as a home: absolute and not the root. Whether its settings folder can be
// made there shows when the settings are saved.
QString usableHome(const QString& pPath) {
    if (pPath.isEmpty() || !QDir::isAbsolutePath(pPath)) return QString();
    const QString sPath = QDir::cleanPath(pPath);
    return sPath == QLatin1String("/") ? QString() : sPath;
}

} // namespace

QString userHomeFolder() {
    const QString sHome = usableHome(QFile::decodeName(qgetenv("HOME")));
    if (!sHome.isEmpty()) return sHome;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return usableHome(QFile::decodeName(QByteArray(pw->pw_dir)));
    return QString();
}
