/*
 * Sums up a line's characters in one pass and turns the sum into an upper bound on its pixel
 * width, so no font is needed. The scan takes eight characters at a time where SSE2 is there and
 * the line is long enough, else one by one, and both loops must apply the same ranges and weights.
 * One unknown character makes the sum -1, which passes through to the bound unchanged.
 */
#include "LineJudge.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

QString linerule::tooWideProblem(int pLine) {
    return QStringLiteral("|%1 - Line is too wide").arg(pLine);
}

linerule::LineCharacters linerule::scanCharacters(QStringView pLine) {
    // without branches on the characters, so that the compiler can vectorise the loop
    const char16_t* p = pLine.utf16();
    const qsizetype n = pLine.size();
    quint64 uHalves = 0;
    unsigned uOther = 0, uUnprintable = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    if (n >= 8) {
        // Eight at a time; the last eight overlap those before them, whose lanes are left out.
        // Unsigned comparisons of 16-bit lanes, as signed ones with the top bit flipped.
        const __m128i oFlip = _mm_set1_epi16(short(0x8000));
        auto below = [oFlip](__m128i x, int iLimit) {
            return _mm_cmplt_epi16(_mm_xor_si128(x, oFlip), _mm_set1_epi16(short(iLimit ^ 0x8000)));
        };
        const __m128i oOnes = _mm_set1_epi16(-1);
        __m128i oSum = _mm_setzero_si128(), oKnown = oOnes, oPrintable = oOnes;
        __m128i oLanes = oOnes;
        for (qsizetype k = 0;; k += 8) {
            // With n = 11 the second step has k = 8 and three characters left: lanes above 7 - 3 =
            // 4 stay on, k moves back to 3, and lanes 5 to 7 are characters 8 to 10.
            if (k + 8 > n) {
                // lanes below 8 - (n - k) were counted already
                oLanes = _mm_cmpgt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7),
                                         _mm_set1_epi16(short(7 - (n - k))));
                k = n - 8;
            }
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            const __m128i oOut = _mm_andnot_si128(oLanes, oOnes); // lanes counted already
            const __m128i oAscii = below(_mm_sub_epi16(x, _mm_set1_epi16(0x20)), 0x5F);
            const __m128i oNoShy = _mm_andnot_si128(_mm_cmpeq_epi16(x, _mm_set1_epi16(0xAD)), oOnes);
            const __m128i oFrom = _mm_sub_epi16(x, _mm_set1_epi16(0xA0));
            const __m128i oLatin = _mm_and_si128(oNoShy, below(oFrom, 0x1B0)); // to Latin Extended-B
            const __m128i oLatinA = _mm_and_si128(oNoShy, below(oFrom, 0xE0)); // to Latin Extended-A
            // A lane counted already passes as known here, and one failing lane stays cleared
            // through all later steps.
            oKnown = _mm_and_si128(oKnown, _mm_or_si128(_mm_or_si128(oAscii, oLatin), oOut));
            oPrintable = _mm_and_si128(oPrintable, _mm_or_si128(_mm_or_si128(oAscii, oLatinA), oOut));
            const __m128i oHalves =
                _mm_and_si128(oLanes, _mm_or_si128(_mm_and_si128(oAscii, _mm_set1_epi16(3)),
                                                   _mm_and_si128(oLatin, _mm_set1_epi16(5))));
            // Adding neighbouring pairs into 32 bits keeps long lines from overflowing 16-bit
            // lanes.
            oSum = _mm_add_epi32(oSum, _mm_madd_epi16(oHalves, _mm_set1_epi16(1))); // in 32-bit lanes
            if (k + 8 == n) break;
        }
        uOther = unsigned(_mm_movemask_epi8(oKnown) != 0xFFFF);
        uUnprintable = unsigned(_mm_movemask_epi8(oPrintable) != 0xFFFF);
        alignas(16) quint32 lSum[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lSum), oSum);
        uHalves = quint64(lSum[0]) + lSum[1] + lSum[2] + lSum[3];
        i = n;
    }
#endif
    for (; i < n; ++i) {
        const char16_t u = p[i];
        // The subtraction wraps in 16 bits, so one comparison tests both ends: 0x1F becomes 0xFFFF
        // and fails, while 0x20 to 0x7E pass.
        const unsigned uAscii = unsigned(char16_t(u - 0x20) < 0x5F);
        const unsigned uNoShy = unsigned(u != 0xAD);
        const unsigned uLatin = unsigned(char16_t(u - 0xA0) < 0x1B0) & uNoShy;
        const unsigned uLatinA = unsigned(char16_t(u - 0xA0) < 0xE0) & uNoShy;
        uOther |= (uAscii | uLatin) ^ 1u;
        uUnprintable |= (uAscii | uLatinA) ^ 1u;
        uHalves += 3 * uAscii + 5 * uLatin;
    }
    LineCharacters oChars;
    // An empty line gives 0, not -1.
    oChars.halves = uOther ? -1 : qint64(uHalves);
    oChars.printableLatin = !uUnprintable;
    return oChars;
}

int linerule::boundOfHalves(qint64 pHalves, double pEm) {
    if (pHalves < 0) return -1;
    // Ten ASCII letters at 20 pixels: 30 halves give 15 * 20 * 1.1 + 3 = 333, returned as 334.
    const double dBound = double(pHalves) / 2.0 * pEm * 1.1 + 3.0;
    // Capped before the cast, as converting a double beyond int's range is undefined; below the
    // cap the added 1 still fits.
    return dBound >= 2147483647.0 ? 2147483647 : int(dBound) + 1;
}

int linerule::fontFreeBound(QStringView pLine, double pEm) {
    return boundOfHalves(scanCharacters(pLine).halves, pEm);
}
