#pragma once

#include "BoundedFile.h"
#include "TitleEncoding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtAlgorithms>

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Lines of a text; LF, CRLF and CR each end a line; a last line without an end counts; "" has 0.
int fFileSize(QStringView pText);

// Walks the lines of a text, with LF, CRLF or CR as line ends.
class LineCursor {
public:
    explicit LineCursor(QStringView pText = {}) : oText(pText) {}
    bool atEnd() const { return iPos >= oText.size(); }
    qsizetype position() const { return iPos; }
    QStringView next();

private:
    QStringView oText;
    qsizetype iPos = 0;
};

namespace titletext {

// Index of the first LF or CR at or after i, or n.
inline qsizetype lineEnd(const char16_t* p, qsizetype i, qsizetype n) {
#ifdef __SSE2__
    // Eight characters at a time; a line of subtitles is found in a few steps.
    const __m128i oLf = _mm_set1_epi16(u'\n'), oCr = _mm_set1_epi16(u'\r');
    for (; n - i >= 8; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int iMask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(x, oLf), _mm_cmpeq_epi16(x, oCr)));
        if (iMask) return i + qCountTrailingZeroBits(unsigned(iMask)) / 2;
    }
#else
    // Four characters at a time: a lane below U+000E has its top bit set in
    // (x - 0x000E...) & ~x & 0x8000...; only then are the four looked at one by one.
    constexpr quint64 kOnes = 0x000E000E000E000EULL, kHigh = 0x8000800080008000ULL;
    for (; n - i >= 4; i += 4) {
        quint64 x;
        memcpy(&x, p + i, sizeof x);
        if (((x - kOnes) & ~x & kHigh) == 0) continue;
        for (int k = 0; k < 4; ++k)
            if (p[i + k] == u'\n' || p[i + k] == u'\r') return i + k;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == u'\n' || p[i] == u'\r') return i;
    return n;
}

} // namespace titletext

inline QStringView LineCursor::next() {
    const qsizetype n = oText.size();
    const char16_t* p = oText.utf16();
    const qsizetype iEnd = titletext::lineEnd(p, iPos, n);
    const QStringView oLine = oText.sliced(iPos, iEnd - iPos);
    if (iEnd == n)
        iPos = n;
    else if (p[iEnd] == u'\r' && iEnd + 1 < n && p[iEnd + 1] == u'\n')
        iPos = iEnd + 2; // CR LF
    else
        iPos = iEnd + 1;
    return oLine;
}

// A title file's text, decoded a piece at a time and walked line by line, so that a large file's
// text is never held whole beside its bytes. Each piece ends after a line end (never between a CR
// and its LF), where no encoding is in the middle of a character: the lines and their characters
// are those of decodeTitleText on the whole file. A line longer than a piece makes its piece longer.
class TitleText {
public:
    static constexpr qsizetype kPieceBytes = 64 * 1024;

    // pBytes: the whole file, its byte order mark included; they must outlive the text.
    TitleText(TitleBytes& pBytes, const TitleEncoding& pEnco, qsizetype pPieceBytes = kPieceBytes);
    // The text of bytes without a byte order mark, as strict UTF-8 while they are: the text ends at
    // the first piece that is not, and failed() tells so.
    static TitleText strictUtf8(TitleBytes& pBytes, qsizetype pPieceBytes = kPieceBytes);

    bool atEnd() { return oCurs.atEnd() && !fill(); }
    // The next line, without its line end; valid until the next call of next() or restIsBlank().
    QStringView next() { return atEnd() ? QStringView() : oCurs.next(); }
    // Whether all that follows the lines given so far is white space (as QString::trimmed sees it).
    bool restIsBlank();
    // Lines that follow the lines given so far: fFileSize of the rest of the text.
    qint64 restLines();
    // Lines of the whole text: fFileSize of decodeTitleText, counted on the bytes.
    qint64 lineCount();
    // Bytes of the text, without the byte order mark.
    qsizetype bytes() const { return rBytes.size() - iBom; }
    // strictUtf8: a malformed sequence was met, so the text is not what its bytes hold.
    bool failed() const { return oDecoder.failed(); }
    // strictUtf8: the bytes after the lines given so far decoded for a look, so that failed() and
    // strictEncoding() tell of the whole file also when its reading stopped early.
    void decodeRest();
    // strictUtf8: the encoding fFileEncoding gives these bytes, once the text was read (or
    // decodeRest looked) to its end without failing.
    TitleEncoding strictEncoding() const { return strictUtf8Encoding(oDecoder.sawNonAscii()); }

private:
    bool fill(); // decodes the next piece with a line: false at the end of the text
    qsizetype pieceEnd(qsizetype iFrom);
    QByteArrayView piece(qsizetype iFrom, qsizetype iEnd);
    char32_t unitAt(const unsigned char* p) const;
    qint64 countLines(qsizetype iFrom);
    QByteArrayView body(qsizetype iFrom, qsizetype iLen) { return rBytes.at(iBom + iFrom, iLen); }

    TitleBytes& rBytes;
    qsizetype iBom; // bytes of the byte order mark; positions below are counted after it
    TitleEncoding::Kind eKind;
    int iUnit = 1;       // bytes of one code unit
    qsizetype iPiece;    // bytes a piece takes at least, whole units
    qsizetype iNext = 0; // the first byte not decoded yet
    TitleDecoder oDecoder;
    QByteArrayView oWindow; // the bytes pieceEnd looked at last, from the piece's start
    QString sPiece;         // the piece being walked
    LineCursor oCurs;       // in sPiece
};
