#include "TitleEncoding.h"

#include "BoundedFile.h"

#include <QStringDecoder>
#include <QtAlgorithms>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// Decodes strict UTF-8 (the rule of tallyUtf8) into pText; false at the first malformed sequence.
bool decodeStrictUtf8(const QByteArray& pBytes, QString& pText, bool& bHigh) {
    const auto* p = reinterpret_cast<const unsigned char*>(pBytes.constData());
    const qsizetype n = pBytes.size();
    bHigh = false;
    // Every byte gives at most one UTF-16 unit (a four-byte sequence gives two).
    pText = QString(n, Qt::Uninitialized);
    char16_t* q = reinterpret_cast<char16_t*>(pText.data());
    adviseLargeBuffer(q, n * qint64(sizeof(char16_t)));
    char16_t* const q0 = q;
    qsizetype i = 0;
    while (i < n) {
        // eight bytes at a time, up to the first byte of 0x80 or above
        if (n - i >= 8) {
            const quint64 uHigh = qFromLittleEndian<quint64>(p + i) & 0x8080808080808080ULL;
            const int iAscii = uHigh ? int(qCountTrailingZeroBits(uHigh)) / 8 : 8;
            for (int k = 0; k < 8; ++k)
                q[k] = p[i + k]; // all eight: what lies past iAscii is overwritten or cut off below
            q += iAscii;
            i += iAscii;
            if (iAscii == 8) continue;
        }
        const unsigned c = p[i];
        if (c < 0x80) {
            *q++ = char16_t(c);
            ++i;
            continue;
        }
        bHigh = true;
        if (c >= 0xC2 && c <= 0xDF) {
            if (n - i < 2 || (p[i + 1] & 0xC0) != 0x80) return false;
            *q++ = char16_t(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (n - i < 3) return false;
            const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            if (p[i + 1] < lo || p[i + 1] > hi || (p[i + 2] & 0xC0) != 0x80) return false;
            *q++ = char16_t(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (n - i < 4) return false;
            const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            if (p[i + 1] < lo || p[i + 1] > hi || (p[i + 2] & 0xC0) != 0x80 || (p[i + 3] & 0xC0) != 0x80)
                return false;
            const char32_t u =
                ((c & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
            *q++ = QChar::highSurrogate(u);
            *q++ = QChar::lowSurrogate(u);
            i += 4;
        } else {
            return false;
        }
    }
    pText.truncate(q - q0);
    return true;
}

// Counts the well-formed non-ASCII sequences and the malformed ones of a text read as strict
// UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF); a malformed sequence is skipped
// with the continuation bytes that follow it.
void tallyUtf8(const QByteArray& pBytes, qsizetype& pGood, qsizetype& pBad) {
    const auto* p = reinterpret_cast<const unsigned char*>(pBytes.constData());
    const qsizetype n = pBytes.size();
    pGood = pBad = 0;
    qsizetype i = 0;
    while (i < n) {
        // eight ASCII bytes at a time
        if (n - i >= 8) {
            quint64 uWord;
            memcpy(&uWord, p + i, 8);
            if (!(uWord & 0x8080808080808080ULL)) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int iMore = -1;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            iMore = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            iMore = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            iMore = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        }
        bool bOk = iMore > 0 && n - i > iMore && p[i + 1] >= lo && p[i + 1] <= hi;
        for (int k = 2; bOk && k <= iMore; ++k)
            bOk = (p[i + k] & 0xC0) == 0x80;
        if (bOk) {
            ++pGood;
            i += iMore + 1;
        } else {
            ++pBad;
            // the bytes that continued the broken sequence belong to it
            ++i;
            while (i < n && (p[i] & 0xC0) == 0x80)
                ++i;
        }
    }
}

bool startsWith(const QByteArray& pBytes, const char* pMark, int iLen) {
    return pBytes.size() >= iLen && memcmp(pBytes.constData(), pMark, size_t(iLen)) == 0;
}

TitleEncoding make(TitleEncoding::Kind eKind, int iBom, const char* sName) {
    TitleEncoding oEnco;
    oEnco.kind = eKind;
    oEnco.bomLength = iBom;
    oEnco.name = QString::fromLatin1(sName);
    return oEnco;
}

} // namespace

TitleEncoding fFileEncoding(const QByteArray& pBytes) {
    if (startsWith(pBytes, "\xEF\xBB\xBF", 3)) return make(TitleEncoding::Utf8, 3, "UTF8");
    if (startsWith(pBytes, "\xFF\xFE\x00\x00", 4)) return make(TitleEncoding::Utf32LE, 4, "UTF32");
    if (startsWith(pBytes, "\x00\x00\xFE\xFF", 4)) return make(TitleEncoding::Utf32BE, 4, "UTF32");
    if (startsWith(pBytes, "\xFF\xFE", 2)) return make(TitleEncoding::Utf16LE, 2, "UTF16");
    if (startsWith(pBytes, "\xFE\xFF", 2)) return make(TitleEncoding::Utf16BE, 2, "UTF16");
    qsizetype iGood = 0, iBad = 0;
    tallyUtf8(pBytes, iGood, iBad);
    // valid UTF-8 with a non-ASCII character, or a damaged one with few broken sequences
    if (iGood > 0 && iBad * 1000 <= iGood) {
        TitleEncoding oEnco = make(TitleEncoding::Utf8, 0, "UTF8");
        oEnco.invalid = int(qMin<qsizetype>(iBad, std::numeric_limits<int>::max()));
        return oEnco;
    }
    return TitleEncoding();
}

QString decodeTitleText(const QByteArray& pBytes, const TitleEncoding& pEnco) {
    const QByteArrayView oBody =
        QByteArrayView(pBytes).sliced(qMin<qsizetype>(pEnco.bomLength, pBytes.size()));
    // The mark is already cut off, and a second one belongs to the text; stateless, so that a
    // sequence cut off at the end of the file becomes U+FFFD rather than vanishing.
    const auto eFlags = QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless;
    switch (pEnco.kind) {
    case TitleEncoding::Utf8:
        return QStringDecoder(QStringConverter::Utf8, eFlags).decode(oBody);
    case TitleEncoding::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE, eFlags).decode(oBody);
    case TitleEncoding::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE, eFlags).decode(oBody);
    case TitleEncoding::Utf32LE:
        return QStringDecoder(QStringConverter::Utf32LE, eFlags).decode(oBody);
    case TitleEncoding::Utf32BE:
        return QStringDecoder(QStringConverter::Utf32BE, eFlags).decode(oBody);
    case TitleEncoding::Ansi:
        break;
    }
    QStringDecoder oAnsi("windows-1252", eFlags);
    if (oAnsi.isValid()) return oAnsi.decode(oBody);
    return QStringDecoder(QStringConverter::Latin1, eFlags).decode(oBody);
}

QString decodeTitleBytes(const QByteArray& pBytes, TitleEncoding& pEnco) {
    pEnco = fFileEncoding(pBytes.left(4)); // the byte order mark, if any
    if (pEnco.bomLength > 0) return decodeTitleText(pBytes, pEnco);
    // Validating and decoding in one pass; a file that fails is read as 8-bit.
    QString sText;
    bool bHigh = false;
    if (decodeStrictUtf8(pBytes, sText, bHigh)) {
        if (bHigh) {
            pEnco = make(TitleEncoding::Utf8, 0, "UTF8");
        } else {
            pEnco = TitleEncoding(); // pure ASCII: "ANSI", and the same text in Windows-1252
        }
        return sText;
    }
    // A few broken sequences in a file of many good ones: UTF-8 that was damaged, not 8-bit text.
    pEnco = fFileEncoding(pBytes);
    return decodeTitleText(pBytes, pEnco);
}
