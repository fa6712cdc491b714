#include "TitleEncoding.h"

#include "BoundedFile.h"
#include "LineForm.h"

#include <QStringDecoder>
#include <QtAlgorithms>
#include <QtEndian>

#include <uchardet/uchardet.h>

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <atomic>
#include <limits>
#include <memory>

namespace {

// Decodes strict UTF-8 (the rule of tallyUtf8) from p[0, n) into q, which has room for n units;
// returns the units written, or -1 at the first malformed sequence. bHigh: a byte of 0x80 or above
// was read.
qsizetype decodeStrictUtf8(const unsigned char* p, qsizetype n, char16_t* q, bool& bHigh) {
    bHigh = false;
    // Every byte gives at most one UTF-16 unit (a four-byte sequence gives two).
    char16_t* const q0 = q;
    qsizetype i = 0;
    while (i < n) {
#ifdef __SSE2__
        // Sixteen bytes at a time while they hold ASCII and two-byte sequences only (Latin text),
        // checked as tallyUtf8 does; a lead byte in the last place waits for the next sixteen.
        if (n - i >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i oZero = _mm_setzero_si128();
            const unsigned uHigh = unsigned(_mm_movemask_epi8(x));
            if (!uHigh) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_unpacklo_epi8(x, oZero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(q + 8), _mm_unpackhi_epi8(x, oZero));
                q += 16;
                i += 16;
                continue;
            }
            const unsigned uCont = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(char(0xC0)))));
            const __m128i oLead = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(char(0xC1))),
                                                _mm_cmplt_epi8(x, _mm_set1_epi8(char(0xE0))));
            const unsigned uLead = unsigned(_mm_movemask_epi8(oLead));
            if ((uCont | uLead) == uHigh && uCont == ((uLead << 1) & 0xFFFF)) {
                bHigh = true;
                // every place as the character starting there: a lead byte with the byte after it,
                // ASCII as it is; the continuation bytes are left out below
                const __m128i oNext = _mm_srli_si128(x, 1);
                const __m128i oPair = _mm_and_si128(x, _mm_set1_epi8(0x1F));
                alignas(16) char16_t lChar[16];
                for (int h = 0; h < 2; ++h) {
                    auto widen = [&](__m128i v) {
                        return h ? _mm_unpackhi_epi8(v, oZero) : _mm_unpacklo_epi8(v, oZero);
                    };
                    const __m128i oTwo = _mm_or_si128(_mm_slli_epi16(widen(oPair), 6),
                                                      widen(_mm_and_si128(oNext, _mm_set1_epi8(0x3F))));
                    const __m128i oIsLead = widen(oLead);
                    const __m128i oIsLead16 = _mm_cmpgt_epi16(oIsLead, oZero);
                    _mm_store_si128(
                        reinterpret_cast<__m128i*>(lChar + 8 * h),
                        _mm_or_si128(_mm_and_si128(oIsLead16, oTwo), _mm_andnot_si128(oIsLead16, widen(x))));
                }
                const int iTake = uLead & 0x8000 ? 15 : 16;
                int j = 0;
                for (int k = 0; k < iTake; ++k) {
                    q[j] = lChar[k];
                    j += int(~uCont >> k & 1);
                }
                q += j;
                i += iTake;
                continue;
            }
        }
#endif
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
            if (n - i < 2 || (p[i + 1] & 0xC0) != 0x80) return -1;
            *q++ = char16_t(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (n - i < 3) return -1;
            const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            if (p[i + 1] < lo || p[i + 1] > hi || (p[i + 2] & 0xC0) != 0x80) return -1;
            *q++ = char16_t(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (n - i < 4) return -1;
            const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            if (p[i + 1] < lo || p[i + 1] > hi || (p[i + 2] & 0xC0) != 0x80 || (p[i + 3] & 0xC0) != 0x80)
                return -1;
            const char32_t u =
                ((c & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
            *q++ = QChar::highSurrogate(u);
            *q++ = QChar::lowSurrogate(u);
            i += 4;
        } else {
            return -1;
        }
    }
    return q - q0;
}

// The whole text as strict UTF-8; false when it is not.
bool decodeStrictUtf8(const QByteArray& pBytes, QString& pText, bool& bHigh) {
    const qsizetype n = pBytes.size();
    char16_t* q = writableText(pText, n);
    adviseLargeBuffer(q, n * qint64(sizeof(char16_t)));
    const qsizetype m =
        decodeStrictUtf8(reinterpret_cast<const unsigned char*>(pBytes.constData()), n, q, bHigh);
    if (m < 0) return false;
    pText.truncate(m);
    return true;
}

// Counts the well-formed non-ASCII sequences and the malformed ones of a text read as strict
// UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF); a malformed sequence is skipped
// with the continuation bytes that follow it.
// A part of a text at a time: p[0, n) from where the last part stopped; bLast, the text ends with
// it. Returns how many bytes were taken: a sequence that the part cuts off is left for the next,
// and bSkip says that the part ended among the continuation bytes of a broken sequence.
qsizetype tallyUtf8(const unsigned char* p, qsizetype n, bool bLast, qsizetype& pGood, qsizetype& pBad,
                    bool& bSkip) {
    qsizetype i = 0;
    if (bSkip) {
        while (i < n && (p[i] & 0xC0) == 0x80)
            ++i;
        bSkip = i == n;
    }
    while (i < n) {
#ifdef __SSE2__
        // Sixteen bytes at a time while they hold ASCII and two-byte sequences only (Latin text):
        // then they are well-formed when every continuation byte follows a lead byte and every
        // lead byte is followed by one. A lead byte in the last place waits for the next sixteen.
        if (n - i >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const unsigned uHigh = unsigned(_mm_movemask_epi8(x));
            if (!uHigh) {
                i += 16;
                continue;
            }
            // as signed bytes: continuation 0x80..0xBF below 0xC0, two-byte lead 0xC2..0xDF
            const unsigned uCont = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(char(0xC0)))));
            const __m128i oLead = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(char(0xC1))),
                                                _mm_cmplt_epi8(x, _mm_set1_epi8(char(0xE0))));
            const unsigned uLead = unsigned(_mm_movemask_epi8(oLead));
            if ((uCont | uLead) == uHigh && uCont == ((uLead << 1) & 0xFFFF)) {
                const bool bLastLead = uLead & 0x8000;
                // the lead bytes counted as ones added up
                const __m128i oSums =
                    _mm_sad_epu8(_mm_and_si128(oLead, _mm_set1_epi8(1)), _mm_setzero_si128());
                pGood +=
                    _mm_cvtsi128_si32(oSums) + _mm_cvtsi128_si32(_mm_srli_si128(oSums, 8)) - int(bLastLead);
                i += bLastLead ? 15 : 16;
                continue;
            }
        }
#endif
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
        if (iMore > 0 && n - i <= iMore && !bLast) return i; // the rest comes with the next part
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
            bSkip = i == n;
        }
    }
    return n;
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

TitleEncoding damagedUtf8(qsizetype iBad) {
    TitleEncoding oEnco = make(TitleEncoding::Utf8, 0, "UTF8");
    oEnco.invalid = int(qMin<qsizetype>(iBad, std::numeric_limits<int>::max()));
    return oEnco;
}

// Index of the first byte of 0x80 or above in p[0, n), or n.
qsizetype firstHighByte(const unsigned char* p, qsizetype n) {
    qsizetype i = 0;
    for (; n - i >= 8; i += 8) {
        quint64 uWord;
        memcpy(&uWord, p + i, 8);
        if (uWord & 0x8080808080808080ULL) break;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

// Malformed sequences of the bytes from pFrom on, read as UTF-8.
int malformedUtf8(TitleBytes& pBytes, qsizetype pFrom) {
    constexpr qsizetype kPart = 1 << 20;
    qsizetype iGood = 0, iBad = 0;
    bool bSkip = false;
    for (qsizetype iFrom = pFrom; iFrom < pBytes.size();) {
        const QByteArrayView w = pBytes.at(iFrom, kPart);
        if (w.isEmpty()) break;
        const bool bLast = iFrom + w.size() >= pBytes.size();
        const qsizetype iTaken =
            tallyUtf8(reinterpret_cast<const unsigned char*>(w.data()), w.size(), bLast, iGood, iBad, bSkip);
        if (iTaken == 0) break;
        iFrom += iTaken;
    }
    return int(qMin<qsizetype>(iBad, std::numeric_limits<int>::max()));
}

// The file info's name of a code page: the converter's own standard name where it has one
// ("windows-1251", "Shift_JIS", "Big5"), else the name it was found by.
QString codePageName(const QByteArray& sCodec) {
    const QStringDecoder oDecoder(sCodec.constData());
    const char* pName = oDecoder.name();
    if (pName && *pName) return QString::fromLatin1(pName);
    return QString::fromLatin1(sCodec);
}

} // namespace

TitleEncoding fFileEncoding(const QByteArray& pBytes) {
    TitleBytes oBytes(pBytes);
    return fFileEncoding(oBytes);
}

namespace {

// The encoding a byte order mark at the start of oHead names; bomLength 0 when there is none.
TitleEncoding byteOrderMark(const QByteArray& oHead) {
    if (startsWith(oHead, "\xEF\xBB\xBF", 3)) return make(TitleEncoding::Utf8, 3, "UTF8");
    if (startsWith(oHead, "\xFF\xFE\x00\x00", 4)) return make(TitleEncoding::Utf32LE, 4, "UTF32");
    if (startsWith(oHead, "\x00\x00\xFE\xFF", 4)) return make(TitleEncoding::Utf32BE, 4, "UTF32");
    if (startsWith(oHead, "\xFF\xFE", 2)) return make(TitleEncoding::Utf16LE, 2, "UTF16");
    if (startsWith(oHead, "\xFE\xFF", 2)) return make(TitleEncoding::Utf16BE, 2, "UTF16");
    return TitleEncoding();
}

} // namespace

bool startsWithByteOrderMark(TitleBytes& pBytes) {
    return byteOrderMark(pBytes.at(0, 4).toByteArray()).bomLength > 0;
}

TitleEncoding strictUtf8Encoding(bool pNonAscii) {
    return pNonAscii ? damagedUtf8(0) : TitleEncoding();
}

TitleEncoding fFileEncoding(TitleBytes& pBytes) {
    const TitleEncoding oMark = byteOrderMark(pBytes.at(0, 4).toByteArray());
    if (oMark.bomLength > 0) return oMark;
    // a part at a time; a part that cuts a sequence off leaves it for the next
    constexpr qsizetype kPart = 1 << 20;
    qsizetype iGood = 0, iBad = 0;
    bool bSkip = false;
    for (qsizetype iFrom = 0; iFrom < pBytes.size();) {
        const QByteArrayView w = pBytes.at(iFrom, kPart);
        if (w.isEmpty()) break;
        const bool bLast = iFrom + w.size() >= pBytes.size();
        const qsizetype iTaken =
            tallyUtf8(reinterpret_cast<const unsigned char*>(w.data()), w.size(), bLast, iGood, iBad, bSkip);
        iFrom += qMax<qsizetype>(iTaken, 1);
        if (iTaken == 0) break; // cannot happen: a part is longer than a sequence
        // so many bad sequences that the rest, all good, could not make it UTF-8 any more
        if (iBad * 4 > iGood + (pBytes.size() - iFrom) / 2) break;
    }
    // valid UTF-8 with a non-ASCII character, or a damaged one: well-formed multi-byte sequences
    // are all but never legacy text, so four good in five decide
    if (iGood > 0 && iBad * 4 <= iGood) return damagedUtf8(iBad);
    if (iBad == 0) return TitleEncoding(); // pure ASCII
    // The detector looks from a little before the first byte that is not ASCII: what comes before
    // is timecodes and numbers, which tell it nothing.
    qsizetype iHigh = 0;
    for (qsizetype iFrom = 0; iFrom < pBytes.size();) {
        const QByteArrayView w = pBytes.at(iFrom, 1 << 20);
        if (w.isEmpty()) break;
        const qsizetype i = firstHighByte(reinterpret_cast<const unsigned char*>(w.data()), w.size());
        if (i < w.size()) {
            iHigh = iFrom + i;
            break;
        }
        iFrom += w.size();
    }
    return detectCodePage(pBytes, qMax<qsizetype>(0, iHigh - 4096));
}

namespace {

// A Western code page, read as Windows-1252 as a file without a mark always was.
bool isWestern(const QByteArray& sName) {
    for (const char* pName : {"", "ASCII", "WINDOWS-1252", "ISO-8859-1", "ISO-8859-15"})
        if (sName == pName) return true;
    return false;
}

// What the file info calls a GB18030 file: "GB2312" when every double-byte character lies in
// that standard's rows (the common case, and the name the file's maker knows), "GBK" when they
// are all double-byte characters, else "GB18030".
QString chineseName(TitleBytes& pBytes, qsizetype pFrom) {
    bool bGb2312 = true;
    int iAfter = 0; // bytes of the current double-byte character still to come
    unsigned char uLead = 0;
    for (qsizetype iFrom = pFrom; iFrom < pBytes.size();) {
        const QByteArrayView w = pBytes.at(iFrom, 1 << 20);
        if (w.isEmpty()) break;
        const auto* p = reinterpret_cast<const unsigned char*>(w.data());
        for (qsizetype i = 0; i < w.size(); ++i) {
            const unsigned char c = p[i];
            if (iAfter) {
                iAfter = 0;
                if (c < 0x40 || c == 0x7F || c == 0xFF) return QStringLiteral("GB18030");
                bGb2312 = bGb2312 && uLead >= 0xA1 && uLead <= 0xF7 && c >= 0xA1 && c <= 0xFE;
            } else if (c >= 0x81) {
                if (c == 0xFF) return QStringLiteral("GB18030");
                uLead = c;
                iAfter = 1;
            }
        }
        iFrom += w.size();
    }
    return bGb2312 ? QStringLiteral("GB2312") : QStringLiteral("GBK");
}

} // namespace

namespace {
std::atomic<int> gDetections{0};
} // namespace

int codePageDetections() {
    return gDetections.load();
}

TitleEncoding detectCodePage(TitleBytes& pBytes, qsizetype pFrom) {
    ++gDetections;
    // Half a megabyte of text from where its letters start settles any code page the detector
    // knows: thousands of subtitle lines.
    constexpr qsizetype kSample = 512 * 1024, kPart = 64 * 1024;
    QByteArray sFound;
    qsizetype iHigh = 0, iControl = 0; // bytes of 0x80 and above, and those of 0x80..0x9F
    {
        const std::unique_ptr<uchardet, void (*)(uchardet_t)> pDetector(uchardet_new(), uchardet_delete);
        if (!pDetector) return TitleEncoding();
        for (qsizetype iFrom = pFrom; iFrom < pBytes.size() && iFrom - pFrom < kSample;) {
            const QByteArrayView w = pBytes.at(iFrom, kPart);
            if (w.isEmpty()) break;
            for (const char c : w) {
                iHigh += qsizetype(uchar(c) >= 0x80);
                iControl += qsizetype(uchar(c) >= 0x80 && uchar(c) < 0xA0);
            }
            if (uchardet_handle_data(pDetector.get(), w.data(), size_t(w.size())) != 0) break;
            iFrom += w.size();
        }
        uchardet_data_end(pDetector.get());
        const char* pName = uchardet_get_charset(pDetector.get());
        sFound = QByteArray(pName ? pName : "").toUpper();
    }
    // A handful of letters is no evidence for any detector; nor does it know UTF-8 better than
    // the count of sequences that sent the bytes here.
    if (iHigh < 4 || sFound == "UTF-8" || isWestern(sFound)) return TitleEncoding();
    if (sFound == "UHC") sFound = "CP949"; // the detector's name for Windows' Korean code page
    // Bytes 0x80..0x9F are control characters in the ISO code pages, printable letters in their
    // Windows siblings: text that holds them was written in the Windows one.
    if (iControl > 0) {
        static const char* const kSibling[][2] = {{"ISO-8859-2", "WINDOWS-1250"},
                                                  {"ISO-8859-7", "WINDOWS-1253"},
                                                  {"ISO-8859-8", "WINDOWS-1255"},
                                                  {"ISO-8859-9", "WINDOWS-1254"},
                                                  {"ISO-8859-13", "WINDOWS-1257"}};
        for (const auto& lPair : kSibling)
            if (sFound == lPair[0]) sFound = lPair[1];
    }
    // A name Qt's converters do not know reads as the Western code page.
    const QStringDecoder oTry(sFound.constData());
    if (!oTry.isValid()) return TitleEncoding();
    TitleEncoding oEnco;
    oEnco.kind = TitleEncoding::CodePage;
    oEnco.codec = sFound;
    oEnco.name = codePageName(sFound);
    if (sFound == "GB18030") oEnco.name = chineseName(pBytes, pFrom);
    return oEnco;
}

bool namedEncoding(const QString& pName, TitleBytes& pBytes, TitleEncoding& pEnco) {
    const QString sName = pName.trimmed();
    const QString sKey = sName.toUpper().remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    const QByteArray oHead = pBytes.at(0, 4).toByteArray();
    struct Unicode {
        const char* key;
        TitleEncoding::Kind kind;
        const char* mark;
        int markLength;
        const char* name;
    };
    static const Unicode kUnicode[] = {
        {"UTF8", TitleEncoding::Utf8, "\xEF\xBB\xBF", 3, "UTF8"},
        {"UTF16LE", TitleEncoding::Utf16LE, "\xFF\xFE", 2, "UTF16"},
        {"UTF16BE", TitleEncoding::Utf16BE, "\xFE\xFF", 2, "UTF16"},
        {"UTF32LE", TitleEncoding::Utf32LE, "\xFF\xFE\x00\x00", 4, "UTF32"},
        {"UTF32BE", TitleEncoding::Utf32BE, "\x00\x00\xFE\xFF", 4, "UTF32"},
    };
    for (const Unicode& oForm : kUnicode) {
        if (sKey != QLatin1String(oForm.key)) continue;
        pEnco = make(oForm.kind, startsWith(oHead, oForm.mark, oForm.markLength) ? oForm.markLength : 0,
                     oForm.name);
        if (oForm.kind == TitleEncoding::Utf8) pEnco.invalid = malformedUtf8(pBytes, pEnco.bomLength);
        return true;
    }
    if (sKey == QLatin1String("ANSI") || sKey == QLatin1String("WINDOWS1252") ||
        sKey == QLatin1String("CP1252")) {
        pEnco = TitleEncoding();
        return true;
    }
    const QByteArray sCodec = sName.toLatin1();
    if (sCodec.isEmpty() || !QStringDecoder(sCodec.constData()).isValid()) return false;
    pEnco = TitleEncoding();
    pEnco.kind = TitleEncoding::CodePage;
    pEnco.codec = sCodec;
    pEnco.name = codePageName(sCodec);
    return true;
}

namespace {

// The Qt decoder of an encoding. The mark is already cut off, and a second one belongs to the
// text; stateless, so that a sequence cut off at the end of the file becomes U+FFFD rather than
// vanishing, and so that parts of a text decode one after the other as the whole would.
QStringDecoder qtDecoder(const TitleEncoding& pEnco) {
    const auto eFlags = QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless;
    switch (pEnco.kind) {
    case TitleEncoding::Utf8:
        return QStringDecoder(QStringConverter::Utf8, eFlags);
    case TitleEncoding::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE, eFlags);
    case TitleEncoding::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE, eFlags);
    case TitleEncoding::Utf32LE:
        return QStringDecoder(QStringConverter::Utf32LE, eFlags);
    case TitleEncoding::Utf32BE:
        return QStringDecoder(QStringConverter::Utf32BE, eFlags);
    case TitleEncoding::CodePage: {
        QStringDecoder oPage(pEnco.codec.constData(), eFlags);
        if (oPage.isValid()) return oPage;
        break;
    }
    case TitleEncoding::Ansi:
        break;
    }
    QStringDecoder oAnsi("windows-1252", eFlags);
    if (oAnsi.isValid()) return oAnsi;
    return QStringDecoder(QStringConverter::Latin1, eFlags);
}

} // namespace

QString decodeTitleText(const QByteArray& pBytes, const TitleEncoding& pEnco) {
    const QByteArrayView oBody =
        QByteArrayView(pBytes).sliced(qMin<qsizetype>(pEnco.bomLength, pBytes.size()));
    return qtDecoder(pEnco).decode(oBody);
}

QString decodeTitleBytes(const QByteArray& pBytes, TitleEncoding& pEnco) {
    pEnco = byteOrderMark(pBytes.left(4));
    if (pEnco.bomLength > 0) return decodeTitleText(pBytes, pEnco);
    // Validating and decoding in one pass; only a file that fails goes to the detector.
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
    // A damaged UTF-8 file, or one in a legacy code page.
    pEnco = fFileEncoding(pBytes);
    return decodeTitleText(pBytes, pEnco);
}

namespace {

// Whether ASCII bytes are the same characters in the encoding: true of every code page but the
// 7-bit ones that switch alphabets with escape sequences.
bool asciiIsItself(const TitleEncoding& pEnco) {
    if (pEnco.kind == TitleEncoding::Ansi) return true;
    if (pEnco.kind != TitleEncoding::CodePage) return false;
    const QByteArray sName = pEnco.codec.toUpper();
    return !sName.startsWith("ISO-2022") && !sName.startsWith("HZ") && !sName.startsWith("UTF-7");
}

} // namespace

TitleDecoder::TitleDecoder(const TitleEncoding& pEnco)
    : eKind(pEnco.kind), bAscii(asciiIsItself(pEnco)), oQt(qtDecoder(pEnco)) {}

TitleDecoder TitleDecoder::strictUtf8() {
    TitleDecoder oDecoder(strictUtf8Encoding(true));
    oDecoder.bStrict = true;
    return oDecoder;
}

void TitleDecoder::decode(QByteArrayView pBytes, QString& pOut) {
    const qsizetype n = pBytes.size();
    // Valid UTF-8 decodes the same whoever decodes it, and ASCII is the same in the 8-bit encoding.
    if (eKind == TitleEncoding::Utf8 || bAscii) {
        bool bHigh = false;
        const qsizetype m = decodeStrictUtf8(reinterpret_cast<const unsigned char*>(pBytes.data()), n,
                                             writableText(pOut, n), bHigh);
        if (bStrict) {
            bFailed = bFailed || m < 0;
            bNonAscii = bNonAscii || bHigh;
            pOut.truncate(bFailed ? 0 : m);
            return;
        }
        if (m >= 0 && (eKind == TitleEncoding::Utf8 || !bHigh)) {
            pOut.truncate(m);
            return;
        }
    }
    // Even a stateless Qt decoder keeps the bytes of a unit cut off at the end for the next call.
    oQt.resetState();
    QChar* q = reinterpret_cast<QChar*>(writableText(pOut, oQt.requiredSpace(n)));
    pOut.truncate(oQt.appendToBuffer(q, pBytes) - q);
}
