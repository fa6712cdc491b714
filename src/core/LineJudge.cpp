#include "LineJudge.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

QString linerule::tooWideProblem(int pLine) {
    return QStringLiteral("|%1 - Line is too wide").arg(pLine);
}

int linerule::fontFreeBound(QStringView pLine, double pEm) {
    // in half em, so that the sum stays an integer; without branches on the characters, so that
    // the compiler can vectorise the loop
    const char16_t* p = pLine.utf16();
    const qsizetype n = pLine.size();
    quint64 uHalves = 0;
    unsigned uOther = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    if (n >= 8) {
        // Eight at a time; the last eight overlap those before them, whose lanes are left out.
        // Unsigned comparisons of 16-bit lanes, as signed ones with the top bit flipped.
        const __m128i oFlip = _mm_set1_epi16(short(0x8000));
        auto below = [oFlip](__m128i x, int iLimit) {
            return _mm_cmplt_epi16(_mm_xor_si128(x, oFlip), _mm_set1_epi16(short(iLimit ^ 0x8000)));
        };
        __m128i oSum = _mm_setzero_si128(), oKnown = _mm_set1_epi16(-1);
        __m128i oLanes = _mm_set1_epi16(-1);
        for (qsizetype k = 0;; k += 8) {
            if (k + 8 > n) {
                // lanes below 8 - (n - k) were counted already
                oLanes = _mm_cmpgt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7),
                                         _mm_set1_epi16(short(7 - (n - k))));
                k = n - 8;
            }
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            const __m128i oAscii = _mm_and_si128(oLanes, below(_mm_sub_epi16(x, _mm_set1_epi16(0x20)), 0x5F));
            const __m128i oLatin =
                _mm_and_si128(oLanes, _mm_andnot_si128(_mm_cmpeq_epi16(x, _mm_set1_epi16(0xAD)),
                                                       below(_mm_sub_epi16(x, _mm_set1_epi16(0xA0)), 0x1B0)));
            oKnown = _mm_and_si128(oKnown, _mm_or_si128(_mm_or_si128(oAscii, oLatin),
                                                        _mm_andnot_si128(oLanes, _mm_set1_epi16(-1))));
            const __m128i oHalves = _mm_or_si128(_mm_and_si128(oAscii, _mm_set1_epi16(3)),
                                                 _mm_and_si128(oLatin, _mm_set1_epi16(5)));
            oSum = _mm_add_epi32(oSum, _mm_madd_epi16(oHalves, _mm_set1_epi16(1))); // in 32-bit lanes
            if (k + 8 == n) break;
        }
        uOther = unsigned(_mm_movemask_epi8(oKnown) != 0xFFFF);
        alignas(16) quint32 lSum[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lSum), oSum);
        uHalves = quint64(lSum[0]) + lSum[1] + lSum[2] + lSum[3];
        i = n;
    }
#endif
    for (; i < n; ++i) {
        const char16_t u = p[i];
        const unsigned uAscii = unsigned(char16_t(u - 0x20) < 0x5F);
        const unsigned uLatin = unsigned(char16_t(u - 0xA0) < 0x1B0) & unsigned(u != 0xAD);
        uOther |= (uAscii | uLatin) ^ 1u;
        uHalves += 3 * uAscii + 5 * uLatin;
    }
    if (uOther) return -1;
    const double dBound = double(uHalves) / 2.0 * pEm * 1.1 + 3.0;
    return dBound >= 2147483647.0 ? 2147483647 : int(dBound) + 1;
}
