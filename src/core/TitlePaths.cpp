#include "TitlePaths.h"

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
