#include "TitleScan.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace titlescan {

bool looksLikeTimecode(QStringView s) {
    const qsizetype iArrow = s.indexOf(QLatin1String("->"));
    if (iArrow < 0) return false;
    for (QChar c : s.first(iArrow))
        if (!isDigit(c) && !QStringView(u":,.- ").contains(c)) return false;
    for (QChar c : s)
        if (isDigit(c)) return true;
    return false;
}

bool timecodeForm(QStringView sText) {
    static const char kForm[] = "dd:dd:dd,ddd --> dd:dd:dd,ddd";
#ifdef __SSE2__
    // Eight characters at a time, the last eight overlapping: each lane either a digit or the
    // character the form has there.
    struct Lanes {
        __m128i want[4], digit[4];
    };
    static const Lanes kLanes = [] {
        Lanes o;
        for (int b = 0; b < 4; ++b) {
            alignas(16) short lWant[8], lDigit[8];
            for (int k = 0; k < 8; ++k) {
                const char c = kForm[(b < 3 ? 8 * b : 21) + k];
                lDigit[k] = c == 'd' ? -1 : 0;
                lWant[k] = c == 'd' ? 0 : short(c);
            }
            o.want[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(lWant));
            o.digit[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(lDigit));
        }
        return o;
    }();
    __m128i oAll = _mm_set1_epi16(-1);
    for (int b = 0; b < 4; ++b) {
        const __m128i x =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(sText.utf16() + (b < 3 ? 8 * b : 21)));
        // c - '0' below 10, unsigned: as signed with the top bit flipped
        const __m128i oDigit = _mm_cmplt_epi16(
            _mm_xor_si128(_mm_sub_epi16(x, _mm_set1_epi16('0')), _mm_set1_epi16(short(0x8000))),
            _mm_set1_epi16(short(10 ^ 0x8000)));
        const __m128i oSame = _mm_cmpeq_epi16(x, kLanes.want[b]);
        oAll = _mm_and_si128(oAll, _mm_or_si128(_mm_and_si128(kLanes.digit[b], oDigit),
                                                _mm_andnot_si128(kLanes.digit[b], oSame)));
    }
    return _mm_movemask_epi8(oAll) == 0xFFFF;
#else
    bool bForm = true;
    for (int i = 0; i < 29; ++i) {
        const char16_t c = sText[i].unicode();
        bForm &= kForm[i] == 'd' ? c >= u'0' && c <= u'9' : c == char16_t(kForm[i]);
    }
    return bForm;
#endif
}

void countTitleMarks(const unsigned char* p, qsizetype n, qsizetype iEnd, bool pSrt, qint64& iArrows,
                     qint64& iLf, qint64& iCr) {
    // Without branches on the bytes, so that the compiler can take many at a time.
    if (pSrt) {
        // "-->" cannot overlap itself: every place it starts is one more
        qsizetype i = 0;
#ifdef __SSE2__
        // sixteen places at a time, each place's three bytes compared at once
        for (; i + 16 <= n && i + 18 <= iEnd; i += 16) {
            auto at = [&](int k, char c) {
                return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k)),
                                      _mm_set1_epi8(c));
            };
            const __m128i oArrow = _mm_and_si128(_mm_and_si128(at(0, '-'), at(1, '-')), at(2, '>'));
            const __m128i oSums = _mm_sad_epu8(_mm_and_si128(oArrow, _mm_set1_epi8(1)), _mm_setzero_si128());
            iArrows += _mm_cvtsi128_si32(oSums) + _mm_cvtsi128_si32(_mm_srli_si128(oSums, 8));
        }
#endif
        for (; i < n && i + 2 < iEnd; ++i)
            iArrows += qint64(p[i] == '-') & qint64(p[i + 1] == '-') & qint64(p[i + 2] == '>');
        return;
    }
    for (qsizetype i = 0; i < n; ++i) {
        iLf += qint64(p[i] == '\n');
        iCr += qint64(p[i] == '\r');
    }
}

} // namespace titlescan
