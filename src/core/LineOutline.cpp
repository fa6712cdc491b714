// The outline of a line's glyphs: their coverage grown by the outline's reach (with the
// processor's 32-byte or 16-byte instructions where it has them, else a byte at a time) and laid
// in the outline's colour under the glyphs.

#include "LineOutline.h"

#include <QColor>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// The glyphs' coverage: the alpha of pArea of a premultiplied layer, with pBorder empty pixels
// around it (and wherever pArea lies outside the layer), so that growing it needs no test at its
// edges. The mask's pixel (pBorder, pBorder) is the layer's pixel pArea.topLeft().
QImage coverageMask(const QImage& pLayer, const QRect& pArea, int pBorder) {
    QImage mask(pArea.width() + 2 * pBorder, pArea.height() + 2 * pBorder, QImage::Format_Alpha8);
    mask.fill(0);
    const QRect r = pArea & pLayer.rect();
    const int n = r.width();
    const uchar* const pIn = pLayer.constBits();
    const qsizetype iInLine = pLayer.bytesPerLine();
    uchar* const pOut = mask.bits();
    const qsizetype iOutLine = mask.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(pIn + y * iInLine) + r.left();
        uchar* dst = pOut + (y - pArea.top() + pBorder) * iOutLine + (r.left() - pArea.left() + pBorder);
        for (int x = 0; x < n; ++x)
            dst[x] = uchar(qAlpha(src[x]));
    }
    return mask;
}

// The smallest rectangle holding every covered pixel of an 8-bit mask; empty when none is. The
// rows are searched eight pixels at a time: most of a display line is empty.
QRect maskBounds(const QImage& pMask) {
    const int w = pMask.width();
    const int h = pMask.height();
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const uchar* row = pMask.constScanLine(y);
        int first = 0;
        while (first + 8 <= w) {
            quint64 v;
            std::memcpy(&v, row + first, 8);
            if (v) break;
            first += 8;
        }
        while (first < w && !row[first])
            ++first;
        if (first == w) continue;
        int last = w - 1;
        while (last - 8 >= first) {
            quint64 v;
            std::memcpy(&v, row + last - 7, 8);
            if (v) break;
            last -= 8;
        }
        while (!row[last])
            --last;
        x0 = qMin(x0, first);
        x1 = qMax(x1, last);
        y0 = qMin(y0, y);
        y1 = y;
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

namespace {

// dst[i] = the largest of src[k][i] - pen[k] for every k < pCount (pCount > 0), for i < n: each
// subtraction saturating at 0. Taking a maximum twice changes nothing, so the rows' last
// pixels are done as a whole step again where n is no multiple of the step.
void maxOfLoweredPlain(uchar* dst, const uchar* const* src, const uchar* pen, int pCount, int i, int n) {
    for (; i < n; ++i) {
        uchar v = 0;
        for (int k = 0; k < pCount; ++k) {
            const uchar s = src[k][i] > pen[k] ? uchar(src[k][i] - pen[k]) : uchar(0);
            if (s > v) v = s;
        }
        dst[i] = v;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Thirty-two pixels at a time, for processors that have AVX2; n >= 32.
__attribute__((target("avx2"))) void maxOfLoweredWide(uchar* dst, const uchar* const* src, const uchar* pen,
                                                      int pCount, int n) {
    int i = 0;
    for (;;) {
        __m256i v = _mm256_setzero_si256();
        for (int k = 0; k < pCount; ++k) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src[k] + i));
            v = _mm256_max_epu8(v, _mm256_subs_epu8(s, _mm256_set1_epi8(char(pen[k]))));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
        if (i + 32 == n) break;
        i = i + 64 <= n ? i + 32 : n - 32;
    }
}

const bool kHasWide = __builtin_cpu_supports("avx2");
bool gWide = kHasWide;
#endif

void maxOfLowered(uchar* dst, const uchar* const* src, const uchar* pen, int pCount, int n) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (gWide && n >= 32) {
        maxOfLoweredWide(dst, src, pen, pCount, n);
        return;
    }
#endif
    int i = 0;
#if defined(__SSE2__)
    if (n >= 16) {
        for (;;) {
            __m128i v = _mm_setzero_si128();
            for (int k = 0; k < pCount; ++k) {
                const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src[k] + i));
                v = _mm_max_epu8(v, _mm_subs_epu8(s, _mm_set1_epi8(char(pen[k]))));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
            if (i + 16 == n) return;
            i = i + 32 <= n ? i + 16 : n - 16;
        }
    }
#endif
    maxOfLoweredPlain(dst, src, pen, pCount, i, n);
}

} // namespace

// Grows the coverage of an 8-bit mask by pR pixels in every direction, over pArea of the mask
// (which holds pArea widened by pR + 1 on every side): the grown pArea, as a mask of its size.
// A grey-level dilation whose structuring function falls off linearly beyond pR, so fractional
// radii still show as partly covered pixels.
QImage growMask(const QImage& pMask, double pR, const QRect& pArea) {
    const int R = int(std::ceil(pR + 1.0));
    Q_ASSERT(pMask.rect().contains(pArea.adjusted(-R, -R, R, R)));
    const int W = pArea.width();
    const int H = pArea.height();
    const qsizetype iLine = pMask.bytesPerLine();
    const uchar* const pIn = pMask.constBits() + pArea.top() * iLine + pArea.left(); // at pArea's corner
    // The square of offsets that all lie within the radius takes no penalty: its maximum is taken
    // along the rows first, into hor (k rows more above and below), and then down the columns,
    // with the offsets around the square, each with its penalty, in one pass for every row.
    const int k = int(std::floor(pR / std::sqrt(2.0) + 1e-9));
    std::vector<uchar> hor(size_t(H + 2 * k) * size_t(W));
    std::vector<const uchar*> lSrc;
    std::vector<uchar> lPen(size_t(2 * k + 1), 0);
    for (int r = 0; r < H + 2 * k; ++r) {
        lSrc.clear();
        for (int dx = -k; dx <= k; ++dx)
            lSrc.push_back(pIn + (r - k) * iLine + dx);
        maxOfLowered(hor.data() + size_t(r) * size_t(W), lSrc.data(), lPen.data(), int(lSrc.size()), W);
    }
    // Every source of output row y is a row at y * its step from its start.
    std::vector<const uchar*> lStart;
    std::vector<qsizetype> lStep;
    for (int dy = -k; dy <= k; ++dy) {
        lStart.push_back(hor.data() + size_t(dy + k) * size_t(W));
        lStep.push_back(W);
    }
    for (int dy = -R; dy <= R; ++dy) {
        for (int dx = -R; dx <= R; ++dx) {
            if (qAbs(dx) <= k && qAbs(dy) <= k) continue;
            const double d = std::sqrt(double(dx * dx + dy * dy));
            const long pen = std::lround(255.0 * qMax(0.0, d - pR));
            if (pen >= 255) continue;
            lStart.push_back(pIn + dy * iLine + dx);
            lStep.push_back(iLine);
            lPen.push_back(uchar(pen));
        }
    }
    QImage out(W, H, QImage::Format_Alpha8);
    uchar* const pOut = out.bits();
    const qsizetype iOutLine = out.bytesPerLine();
    lSrc.resize(lStart.size());
    for (int y = 0; y < H; ++y) {
        for (size_t i = 0; i < lStart.size(); ++i)
            lSrc[i] = lStart[i] + y * lStep[i];
        maxOfLowered(pOut + y * iOutLine, lSrc.data(), lPen.data(), int(lSrc.size()), W);
    }
    return out;
}

namespace {

// The four channels of x times a / 255, rounded as the painter rounds them when it lays one
// premultiplied pixel over another.
quint32 byteMul(quint32 x, quint32 a) {
    quint32 rb = (x & 0xff00ffu) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    quint32 ag = ((x >> 8) & 0xff00ffu) * a;
    ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return ag | rb;
}

// Premultiplied p laid over q.
quint32 over(quint32 p, quint32 q) {
    return p + byteMul(q, 255 - qAlpha(p));
}

} // namespace

// Lays the outline, pMask (of pArea's size) in colour pColo, over pArea of pImage as the
// painter lays one picture over another. pImage shows the background pBack there, which the
// outline's every shade is laid over once for all where it is opaque.
void layOutline(QImage& pImage, const QRect& pArea, const QImage& pMask, const QColor& pColo,
                const QColor& pBack) {
    const bool bFlat = pBack.alpha() == 255;
    const QRgb back = pBack.rgba();
    QRgb shade[256];
    QRgb under[256];
    const QRgb c = pColo.rgba();
    for (int k = 0; k < 256; ++k) {
        const int a = k * qAlpha(c) / 255;
        shade[k] = qRgba(qRed(c) * a / 255, qGreen(c) * a / 255, qBlue(c) * a / 255, a);
        under[k] = over(shade[k], back);
    }
    const uchar* const pIn = pMask.constBits();
    const qsizetype iInLine = pMask.bytesPerLine();
    uchar* const pOut = pImage.bits();
    const qsizetype iOutLine = pImage.bytesPerLine();
    const int w = pArea.width();
    for (int y = 0; y < pArea.height(); ++y) {
        const uchar* m = pIn + y * iInLine;
        auto* dst = reinterpret_cast<QRgb*>(pOut + (pArea.top() + y) * iOutLine) + pArea.left();
        if (bFlat) {
            for (int x = 0; x < w; ++x)
                dst[x] = under[m[x]];
        } else {
            for (int x = 0; x < w; ++x)
                dst[x] = over(shade[m[x]], dst[x]);
        }
    }
}

bool useWideOutlineGrowth(bool pOn) {
#if defined(__x86_64__) && defined(__GNUC__)
    const bool bWas = gWide;
    gWide = pOn && kHasWide;
    return bWas;
#else
    Q_UNUSED(pOn);
    return false;
#endif
}
