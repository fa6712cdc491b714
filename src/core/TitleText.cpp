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

TitleText::TitleText(TitleBytes& pBytes, const TitleEncoding& pEnco, qsizetype pPieceBytes)
    : rBytes(pBytes), iBom(qMin<qsizetype>(pEnco.bomLength, pBytes.size())), eKind(pEnco.kind),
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

TitleText TitleText::strictUtf8(TitleBytes& pBytes, qsizetype pPieceBytes) {
    TitleText oText(pBytes, strictUtf8Encoding(true), pPieceBytes);
    oText.oDecoder = TitleDecoder::strictUtf8();
    return oText;
}

// The code unit whose bytes start at p.
char32_t TitleText::unitAt(const unsigned char* p) const {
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
qsizetype TitleText::pieceEnd(qsizetype iFrom) {
    const qsizetype iTo = iFrom + iPiece;
    oWindow = QByteArrayView();
    if (iTo >= bytes()) return bytes();
    // after a line end at unit i of the bytes w (from iW on): a CR directly followed by an LF ends
    // with the LF; bytes too few for a unit after it go with it (alone, Qt's decoders would drop
    // them instead of giving U+FFFD)
    auto after = [&](QByteArrayView w, qsizetype iW, qsizetype i) {
        const auto* p = reinterpret_cast<const unsigned char*>(w.data());
        if (unitAt(p + i) == u'\r' && i + 2 * iUnit <= w.size() && unitAt(p + i + iUnit) == u'\n') i += iUnit;
        const qsizetype iEnd = iW + i + iUnit;
        return bytes() - iEnd < iUnit ? bytes() : iEnd;
    };
    // backwards from iTo, with two units more to see a CR's LF; the piece is then decoded from
    // these bytes
    {
        const QByteArrayView w = oWindow = body(iFrom, iPiece + 2 * iUnit);
        const auto* p = reinterpret_cast<const unsigned char*>(w.data());
        for (qsizetype i = qMin(iPiece, w.size()) - iUnit; i >= 0; i -= iUnit) {
            const char32_t u = unitAt(p + i);
            if (u == u'\n' || u == u'\r') return after(w, iFrom, i);
        }
    }
    // forwards, a window at a time (windows overlap by a unit, for a CR's LF)
    oWindow = QByteArrayView();
    for (qsizetype iW = iTo; iW < bytes(); iW += iPiece) {
        const QByteArrayView w = body(iW, iPiece + iUnit);
        const auto* p = reinterpret_cast<const unsigned char*>(w.data());
        for (qsizetype i = 0; i < iPiece && i + iUnit <= w.size(); i += iUnit) {
            const char32_t u = unitAt(p + i);
            if (u == u'\n' || u == u'\r') return after(w, iW, i);
        }
    }
    return bytes();
}

// The bytes of the piece [iFrom, iEnd) that pieceEnd(iFrom) found: still in the bytes it looked
// at when the piece ends among them.
QByteArrayView TitleText::piece(qsizetype iFrom, qsizetype iEnd) {
    if (iEnd - iFrom <= oWindow.size()) return oWindow.first(iEnd - iFrom);
    return body(iFrom, iEnd - iFrom);
}

bool TitleText::fill() {
    while (oCurs.atEnd() && iNext < bytes()) {
        const qsizetype iEnd = pieceEnd(iNext);
        oDecoder.decode(piece(iNext, iEnd), sPiece);
        iNext = oDecoder.failed() ? bytes() : qMin(iEnd, bytes());
        oCurs = LineCursor(sPiece);
    }
    return !oCurs.atEnd();
}

bool TitleText::restIsBlank() {
    if (!QStringView(sPiece).sliced(oCurs.position()).trimmed().isEmpty()) return false;
    // the pieces that follow, decoded for a look only
    QString sMore;
    for (qsizetype i = iNext; i < bytes();) {
        const qsizetype iEnd = pieceEnd(i);
        oDecoder.decode(piece(i, iEnd), sMore);
        if (oDecoder.failed()) return true; // the reading ends here, and starts again
        if (!QStringView(sMore).trimmed().isEmpty()) return false;
        i = iEnd;
    }
    return true;
}

void TitleText::decodeRest() {
    QString sMore;
    while (iNext < bytes() && !oDecoder.failed()) {
        const qsizetype iEnd = pieceEnd(iNext);
        oDecoder.decode(piece(iNext, iEnd), sMore);
        iNext = qMin(iEnd, bytes());
    }
}

// fFileSize of the text the bytes from iFrom on give: every LF and CR unit there is one in
// those characters (and no other unit or sequence gives one), so the count is the same.
qint64 TitleText::countLines(qsizetype iFrom) {
    if (iFrom >= bytes()) return 0;
    constexpr qsizetype kWindow = 1 << 20;
    qint64 iEnds = 0;
    qsizetype iWhole = 0; // whole units seen
    char32_t uLast = 0;   // the last of them
    // A window at a time, a unit more to see what follows its last unit.
    for (qsizetype iW = iFrom; iW < bytes(); iW += kWindow) {
        const QByteArrayView w = body(iW, kWindow + iUnit);
        const auto* p = reinterpret_cast<const unsigned char*>(w.data());
        const qsizetype n = qMin(kWindow, w.size()) / iUnit * iUnit; // this window's whole units
        if (n == 0) break;
        if (iUnit == 1) {
            // branch-free, so that the compiler can take many bytes at a time
            for (qsizetype i = 0; i + 1 < n; ++i)
                iEnds += qint64(p[i] == '\n') | (qint64(p[i] == '\r') & qint64(p[i + 1] != '\n'));
        } else {
            for (qsizetype i = 0; i + iUnit < n; i += iUnit) {
                const char32_t u = unitAt(p + i);
                iEnds += qint64(u == u'\n') | (qint64(u == u'\r') & qint64(unitAt(p + i + iUnit) != u'\n'));
            }
        }
        // the window's last unit, with what follows it
        uLast = unitAt(p + n - iUnit);
        const bool bNextLf = n + iUnit <= w.size() && unitAt(p + n) == u'\n';
        iEnds += qint64(uLast == u'\n') | (qint64(uLast == u'\r') & qint64(!bNextLf));
        iWhole += n / iUnit;
        if (w.size() <= kWindow) break;
    }
    if (iWhole == 0) return 0; // a part of one unit only, which decodes to nothing
    // the last character: the last unit, or the U+FFFD of bytes after it too few for a unit
    const bool bPart = (bytes() - iFrom) % iUnit != 0;
    return iEnds + ((bPart || (uLast != u'\n' && uLast != u'\r')) ? 1 : 0);
}

qint64 TitleText::restLines() {
    return fFileSize(QStringView(sPiece).sliced(oCurs.position())) + countLines(iNext);
}

qint64 TitleText::lineCount() {
    return countLines(0);
}
