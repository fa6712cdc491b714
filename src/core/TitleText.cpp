#include "TitleText.h"

#include <limits>

int fFileSize(QStringView pText) {
    const qsizetype n = pText.size();
    if (n == 0) return 0;
    // Branch-free counts, so that the compiler can vectorise them: every LF and every CR ends a
    // line, except a CR directly followed by an LF.
    const char16_t* p = pText.utf16();
    qsizetype iEnds = 0;
    for (qsizetype i = 0; i + 1 < n; ++i)
        iEnds += qsizetype(p[i] == u'\n') | (qsizetype(p[i] == u'\r') & qsizetype(p[i + 1] != u'\n'));
    ++iEnds; // the last character either ends a line or belongs to a last line without an end
    return int(qMin<qsizetype>(iEnds, std::numeric_limits<int>::max()));
}

TitleText::TitleText(QByteArrayView pBytes, const TitleEncoding& pEnco, qsizetype pPieceBytes)
    : oBody(pBytes.sliced(qMin<qsizetype>(pEnco.bomLength, pBytes.size()))), eKind(pEnco.kind),
      oDecoder(pEnco) {
    switch (eKind) {
    case TitleEncoding::Utf16LE:
    case TitleEncoding::Utf16BE:
        iUnit = 2;
        break;
    case TitleEncoding::Utf32LE:
    case TitleEncoding::Utf32BE:
        iUnit = 4;
        break;
    default:
        iUnit = 1;
    }
    iPiece = qMax<qsizetype>(pPieceBytes / iUnit, 1) * iUnit;
}

// The code unit at byte i (i + iUnit <= the body's size).
char32_t TitleText::unitAt(qsizetype i) const {
    const auto* p = reinterpret_cast<const unsigned char*>(oBody.data()) + i;
    switch (eKind) {
    case TitleEncoding::Utf16LE:
        return char32_t(p[0] | p[1] << 8);
    case TitleEncoding::Utf16BE:
        return char32_t(p[0] << 8 | p[1]);
    case TitleEncoding::Utf32LE:
        return char32_t(p[0]) | char32_t(p[1]) << 8 | char32_t(p[2]) << 16 | char32_t(p[3]) << 24;
    case TitleEncoding::Utf32BE:
        return char32_t(p[0]) << 24 | char32_t(p[1]) << 16 | char32_t(p[2]) << 8 | char32_t(p[3]);
    default:
        return p[0];
    }
}

// Where the piece that starts at iFrom ends: after the last line end within iPiece bytes, or
// after the first one beyond when there is none; the end of the text when there is none at all.
qsizetype TitleText::pieceEnd(qsizetype iFrom) const {
    const qsizetype n = oBody.size();
    const qsizetype iTo = iFrom + iPiece;
    if (iTo >= n) return n;
    // after a line end at unit i: a CR directly followed by an LF ends with the LF; bytes too few
    // for a unit after it go with it (alone, Qt's decoders would drop them instead of giving U+FFFD)
    auto after = [&](qsizetype i) {
        if (unitAt(i) == u'\r' && i + 2 * iUnit <= n && unitAt(i + iUnit) == u'\n') i += iUnit;
        return n - (i + iUnit) < iUnit ? n : i + iUnit;
    };
    for (qsizetype i = iTo - iUnit; i >= iFrom; i -= iUnit) {
        const char32_t u = unitAt(i);
        if (u == u'\n' || u == u'\r') return after(i);
    }
    for (qsizetype i = iTo; i + iUnit <= n; i += iUnit) {
        const char32_t u = unitAt(i);
        if (u == u'\n' || u == u'\r') return after(i);
    }
    return n;
}

bool TitleText::fill() {
    while (oCurs.atEnd() && iNext < oBody.size()) {
        const qsizetype iEnd = pieceEnd(iNext);
        oDecoder.decode(oBody.sliced(iNext, iEnd - iNext), sPiece);
        iNext = iEnd;
        oCurs = LineCursor(sPiece);
    }
    return !oCurs.atEnd();
}

bool TitleText::restIsBlank() {
    if (!QStringView(sPiece).sliced(oCurs.position()).trimmed().isEmpty()) return false;
    // the pieces that follow, decoded for a look only
    QString sMore;
    for (qsizetype i = iNext; i < oBody.size();) {
        const qsizetype iEnd = pieceEnd(i);
        oDecoder.decode(oBody.sliced(i, iEnd - i), sMore);
        if (!QStringView(sMore).trimmed().isEmpty()) return false;
        i = iEnd;
    }
    return true;
}

// fFileSize of the text the bytes from iFrom on give: every LF and CR unit there is one in
// those characters (and no other unit or sequence gives one), so the count is the same.
qint64 TitleText::countLines(qsizetype iFrom) const {
    const qsizetype n = oBody.size();
    if (iFrom >= n) return 0;
    qint64 iEnds = 0;
    const qsizetype iLast = iFrom + (n - iFrom) / iUnit * iUnit - iUnit; // the last whole unit
    if (iUnit == 1) {
        // branch-free, so that the compiler can take many bytes at a time
        const auto* p = reinterpret_cast<const unsigned char*>(oBody.data());
        for (qsizetype i = iFrom; i < n - 1; ++i)
            iEnds += qint64(p[i] == '\n') | (qint64(p[i] == '\r') & qint64(p[i + 1] != '\n'));
        return iEnds + 1; // the last byte ends a line or belongs to a last line without an end
    }
    for (qsizetype i = iFrom; i < iLast; i += iUnit) {
        const char32_t u = unitAt(i);
        iEnds += qint64(u == u'\n') | (qint64(u == u'\r') & qint64(unitAt(i + iUnit) != u'\n'));
    }
    // the last character: the last unit, or the U+FFFD of the bytes after it that make no unit
    const bool bWhole = iLast + iUnit == n;
    if (iLast < iFrom) return 0; // a part of one unit only, which decodes to nothing
    const char32_t u = unitAt(iLast);
    if (bWhole) return iEnds + 1;
    return iEnds + qint64(u == u'\n' || u == u'\r') + 1;
}

qint64 TitleText::restLines() const {
    return fFileSize(QStringView(sPiece).sliced(oCurs.position())) + countLines(iNext);
}

qint64 TitleText::lineCount() const {
    return countLines(0);
}
