#include "TitleReader.h"

#include "TitleScan.h"

// The memory check before a read: the titles of a file counted from its bytes, without reading
// them, and what keeping them would take.

qint64 estimateTitleCount(const QByteArray& pBytes, bool pSrt) {
    TitleBytes oBytes(pBytes);
    return estimateTitleCount(oBytes, pSrt);
}

qint64 estimateTitleCount(TitleBytes& pBytes, bool pSrt) {
    constexpr qsizetype kPart = 1 << 20;
    qint64 iArrows = 0, iLf = 0, iCr = 0;
    for (qsizetype iFrom = 0; iFrom < pBytes.size(); iFrom += kPart) {
        // two bytes more, for an arrow that starts in the last two
        const QByteArrayView w = pBytes.at(iFrom, kPart + 2);
        if (w.isEmpty()) break;
        titlescan::countTitleMarks(reinterpret_cast<const unsigned char*>(w.data()), qMin(kPart, w.size()),
                                   w.size(), pSrt, iArrows, iLf, iCr);
        if (w.size() <= kPart) break;
    }
    // LF, CRLF or CR line ends: the larger count of the two characters is the line count.
    return pSrt ? iArrows : qMax(iLf, iCr) + 1;
}

bool titleFileFits(const QByteArray& pBytes, bool pSrt, const TitleReadOptions& pOptions, qint64 pFree,
                   QString& pReason) {
    TitleBytes oBytes(pBytes);
    return titleFileFits(oBytes, pSrt, pOptions, pFree, pReason);
}

qint64 titleFileNeed(TitleBytes& pBytes, bool pSrt, const TitleReadOptions& pOptions) {
    if (!pOptions.keepTitles) return 0;
    const TitleCost& oCost = pOptions.keepCost;
    const qint64 iBytes = qint64(double(pBytes.size()) * oCost.perByte);
    if (oCost.perTitle == 0) return iBytes;
    return estimateTitleCount(pBytes, pSrt) * oCost.perTitle + iBytes;
}

bool titleFileFits(TitleBytes& pBytes, bool pSrt, const TitleReadOptions& pOptions, qint64 pFree,
                   QString& pReason) {
    if (pFree < 0) return true;
    const qint64 iNeed = titleFileNeed(pBytes, pSrt, pOptions);
    if (iNeed <= pFree) return true;
    pReason = QStringLiteral("Not enough memory: about %1 titles need about %2 MB, %3 MB are free")
                  .arg(estimateTitleCount(pBytes, pSrt))
                  .arg(iNeed >> 20)
                  .arg(pFree >> 20);
    return false;
}
