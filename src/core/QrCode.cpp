/*
 * Builds a QR code as a square grid of modules: the text becomes a bit stream, then data
 * codewords, then interleaved blocks with error correction, which are laid around the fixed
 * patterns and masked. The steps share two flat arrays indexed y * iSize + x, one for the colour
 * and one that marks function modules. Their order in encode matters: the function patterns must
 * be marked before the codewords are placed, since placing and masking both skip marked modules,
 * and the format bits are written again for each mask.
 */
#include "QrCode.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Level M, versions 1 to 10: error correction codewords per block and the number of blocks.
constexpr std::array<int, 11> kEccPerBlock = {0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26};
constexpr std::array<int, 11> kBlocks = {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5};

// Modules of a version left for data and error correction, all function patterns taken out.
int rawModules(int v) {
    int n = (16 * v + 128) * v + 64;
    if (v >= 2) {
        const int iAlign = v / 7 + 2;
        n -= (25 * iAlign - 10) * iAlign - 55;
        if (v >= 7) n -= 36;
    }
    return n;
}

// The division drops bits that do not fill a codeword. Version 2 has 359 modules, so 44 codewords:
// 16 for error correction and 28 for data.
int dataCodewords(int v) {
    return rawModules(v) / 8 - kEccPerBlock[v] * kBlocks[v];
}

// The centres of the alignment patterns along one side.
QVector<int> alignmentPositions(int v) {
    if (v == 1) return {};
    const int iAlign = v / 7 + 2;
    // The step is rounded up to an even number and the centres are counted back from the far edge.
    // Version 7 gives (28 + 6 + 1) / 4 * 2 = 16, so the centres are 6, 22 and 38.
    const int iStep = (v * 4 + iAlign * 2 + 1) / (iAlign * 2 - 2) * 2;
    QVector<int> l(iAlign);
    l[0] = 6;
    for (int i = iAlign - 1, pos = v * 4 + 10; i >= 1; --i, pos -= iStep)
        l[i] = pos;
    return l;
}

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
quint8 gfMultiply(quint8 a, quint8 b) {
    int z = 0;
    for (int i = 7; i >= 0; --i) {
        // Doubles z and, when bit 7 moves out, folds it back with 0x11D, so z stays below 256:
        // 0x80 becomes 0x100 ^ 0x11D = 0x1D.
        z = (z << 1) ^ ((z >> 7) * 0x11D);
        z ^= ((b >> i) & 1) * a;
    }
    return quint8(z);
}

// The Reed-Solomon divisor of the degree, highest power first without its leading 1.
QVector<quint8> rsDivisor(int pDegree) {
    QVector<quint8> l(pDegree, 0);
    l[pDegree - 1] = 1;
    quint8 root = 1;
    // Each pass multiplies the polynomial by (x - root), with root running through the powers of 2
    // from 1 on. Degree 2 ends as 3, 2, which stands for x^2 + 3x + 2.
    for (int i = 0; i < pDegree; ++i) {
        for (int j = 0; j < pDegree; ++j) {
            l[j] = gfMultiply(l[j], root);
            if (j + 1 < pDegree) l[j] ^= l[j + 1];
        }
        root = gfMultiply(root, 0x02);
    }
    return l;
}

// Polynomial long division, a byte at a time: the byte and the leading term make the factor, the
// register shifts by one, and the divisor times that factor is added in. What remains is the error
// correction of the block.
QVector<quint8> rsRemainder(const QByteArray& pData, const QVector<quint8>& pDivisor) {
    QVector<quint8> l(pDivisor.size(), 0);
    for (const char c : pData) {
        const quint8 f = quint8(c) ^ l[0];
        l.removeFirst();
        l.append(0);
        for (int i = 0; i < l.size(); ++i)
            l[i] ^= gfMultiply(pDivisor[i], f);
    }
    return l;
}

} // namespace

void QrCode::set(int x, int y, bool pDark, bool pFunction) {
    lDark[y * iSize + x] = pDark;
    if (pFunction) lFunc[y * iSize + x] = true;
}

QrCode QrCode::encode(const QByteArray& pData) {
    QrCode q;
    int v = 1;
    // mode (4 bits), count (8 bits up to version 9, 16 from 10), the bytes
    auto bitsFor = [&pData](int ver) { return 4 + (ver < 10 ? 8 : 16) + 8 * int(pData.size()); };
    // The width of the count depends on the version, so each version is tried with its own. At 213
    // bytes version 10 needs 4 + 16 + 1704 = 1724 of its 1728 bits.
    while (v <= 10 && bitsFor(v) > dataCodewords(v) * 8)
        ++v;
    if (v > 10) return q;
    q.iVersion = v;
    q.iSize = v * 4 + 17;
    q.lDark = QVector<bool>(q.iSize * q.iSize, false);
    q.lFunc = q.lDark;

    // The data bits, then the terminator, the byte boundary and the pad bytes.
    const int iCap = dataCodewords(v) * 8;
    QVector<bool> lBits;
    auto put = [&lBits](quint32 pValue, int pCount) {
        for (int i = pCount - 1; i >= 0; --i)
            lBits << bool((pValue >> i) & 1);
    };
    put(0x4, 4);
    put(quint32(pData.size()), v < 10 ? 8 : 16);
    for (const char c : pData)
        put(quint8(c), 8);
    // The terminator is shortened when fewer than four bits are left. The line after it fills up
    // to a whole byte, so the pad bytes start on a byte boundary and end exactly at iCap.
    put(0, std::min(4, iCap - int(lBits.size())));
    put(0, (8 - int(lBits.size()) % 8) % 8);
    for (quint8 pad = 0xEC; lBits.size() < iCap; pad ^= 0xEC ^ 0x11)
        put(pad, 8);
    QByteArray oData(iCap / 8, '\0');
    for (int i = 0; i < lBits.size(); ++i)
        if (lBits[i]) oData[i / 8] = char(quint8(oData[i / 8]) | (0x80 >> (i % 8)));

    // Split into blocks, each with its error correction, and interleave them.
    const int iBlocks = kBlocks[v];
    const int iEcc = kEccPerBlock[v];
    const int iRaw = rawModules(v) / 8;
    // Blocks differ by at most one data byte, the short ones first. Version 8 spreads 242
    // codewords over 4 blocks: two of 60 and two of 61, with 38 and 39 data bytes.
    const int iShort = iBlocks - iRaw % iBlocks;
    const int iShortLen = iRaw / iBlocks;
    const QVector<quint8> lDiv = rsDivisor(iEcc);
    QVector<QByteArray> lBlock;
    for (int i = 0, k = 0; i < iBlocks; ++i) {
        const int n = iShortLen - iEcc + (i < iShort ? 0 : 1);
        QByteArray b = oData.mid(k, n);
        k += n;
        const QVector<quint8> ecc = rsRemainder(b, lDiv);
        // It gives all blocks one length, so the error correction starts at the same index in
        // each. It has to come after rsRemainder, or it would change the result.
        if (i < iShort) b.append('\0'); // a place holder, skipped below
        for (const quint8 e : ecc)
            b.append(char(e));
        lBlock << b;
    }
    QByteArray oAll;
    for (int i = 0; i < lBlock[0].size(); ++i)
        for (int j = 0; j < iBlocks; ++j)
            if (i != iShortLen - iEcc || j >= iShort) oAll.append(lBlock[j][i]);

    q.fillFunctions();
    q.fillCodewords(oAll);
    int iBest = 0;
    long iLeast = -1;
    // Each mask is judged together with its own format bits, as these count in the penalty too.
    // Only a strictly smaller penalty replaces the best, so a tie keeps the lower mask number.
    for (int m = 0; m < 8; ++m) {
        q.applyMask(m);
        q.fillFormat(m);
        const long p = q.penalty();
        if (iLeast < 0 || p < iLeast) {
            iLeast = p;
            iBest = m;
        }
        q.applyMask(m); // a mask undoes itself
    }
    // The loop leaves the data unmasked but the format of mask 7 in place, so both steps are
    // needed for the winner.
    q.applyMask(iBest);
    q.fillFormat(iBest);
    return q;
}

void QrCode::fillFunctions() {
    for (int i = 0; i < iSize; ++i) {
        set(6, i, i % 2 == 0);
        set(i, 6, i % 2 == 0);
    }
    // The three finders with their separators.
    for (const auto& c : {std::array<int, 2>{3, 3}, {iSize - 4, 3}, {3, iSize - 4}})
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = c[0] + dx, y = c[1] + dy;
                if (x < 0 || y < 0 || x >= iSize || y >= iSize) continue;
                const int d = std::max(std::abs(dx), std::abs(dy));
                set(x, y, d != 2 && d != 4);
            }
    const QVector<int> lAlign = alignmentPositions(iVersion);
    for (int i = 0; i < lAlign.size(); ++i)
        for (int j = 0; j < lAlign.size(); ++j) {
            // not over the finders
            if ((i == 0 && j == 0) || (i == 0 && j == lAlign.size() - 1) ||
                (i == lAlign.size() - 1 && j == 0))
                continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    set(lAlign[i] + dx, lAlign[j] + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    // The format areas are reserved here and written with the mask.
    fillFormat(0);
    if (iVersion >= 7) {
        // Puts a 12-bit BCH remainder behind the 6-bit version, which makes 0x07C94 for version 7.
        // The 18 bits are drawn twice, mirrored about the diagonal.
        int rem = iVersion;
        for (int i = 0; i < 12; ++i)
            rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
        const long bits = long(iVersion) << 12 | rem;
        for (int i = 0; i < 18; ++i) {
            const bool b = (bits >> i) & 1;
            const int a = iSize - 11 + i % 3, c = i / 3;
            set(a, c, b);
            set(c, a, b);
        }
    }
}

void QrCode::fillFormat(int pMask) {
    // level M is 00
    const int data = pMask;
    // A BCH remainder of ten bits follows the five data bits. The fixed xor keeps the field from
    // being all light: mask 0 gives 0x5412.
    int rem = data;
    for (int i = 0; i < 10; ++i)
        rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    const int bits = (data << 10 | rem) ^ 0x5412;
    auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i)
        set(8, i, bit(i));
    set(8, 7, bit(6));
    set(8, 8, bit(7));
    set(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        set(14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i)
        set(iSize - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        set(8, iSize - 15 + i, bit(i));
    set(8, iSize - 8, true); // the dark module
}

void QrCode::fillCodewords(const QByteArray& pCodewords) {
    int i = 0;
    const int iBits = int(pCodewords.size()) * 8;
    // Two columns at a time from the right, up and down in turn, the timing column skipped.
    for (int right = iSize - 1; right >= 1; right -= 2) {
        // Starting the pair at 5 steps over column 6 and shifts all later pairs by one, so the
        // last pair is columns 1 and 0.
        if (right == 6) right = 5;
        for (int vert = 0; vert < iSize; ++vert)
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                const bool bUp = ((right + 1) & 2) == 0;
                const int y = bUp ? iSize - 1 - vert : vert;
                // Modules left after the last codeword stay light until the mask is applied;
                // version 2 has 359 - 352 = 7 of them.
                if (lFunc[y * iSize + x] || i >= iBits) continue;
                lDark[y * iSize + x] = (quint8(pCodewords[i / 8]) >> (7 - i % 8)) & 1;
                ++i;
            }
    }
}

void QrCode::applyMask(int pMask) {
    for (int y = 0; y < iSize; ++y)
        for (int x = 0; x < iSize; ++x) {
            bool b = false;
            switch (pMask) {
            case 0:
                b = (x + y) % 2 == 0;
                break;
            case 1:
                b = y % 2 == 0;
                break;
            case 2:
                b = x % 3 == 0;
                break;
            case 3:
                b = (x + y) % 3 == 0;
                break;
            case 4:
                b = (x / 3 + y / 2) % 2 == 0;
                break;
            case 5:
                b = x * y % 2 + x * y % 3 == 0;
                break;
            case 6:
                b = (x * y % 2 + x * y % 3) % 2 == 0;
                break;
            default:
                b = ((x + y) % 2 + x * y % 3) % 2 == 0;
                break;
            }
            if (b && !lFunc[y * iSize + x]) lDark[y * iSize + x] = !lDark[y * iSize + x];
        }
}

long QrCode::penalty() const {
    long p = 0;
    auto at = [this](int a, int b, bool pRows) { return pRows ? dark(b, a) : dark(a, b); };
    for (const bool bRows : {true, false})
        for (int a = 0; a < iSize; ++a) {
            // runs of five or more of one colour
            int iRun = 1;
            for (int b = 1; b < iSize; ++b) {
                if (at(a, b, bRows) == at(a, b - 1, bRows)) {
                    ++iRun;
                    if (iRun == 5)
                        p += 3;
                    else if (iRun > 5)
                        ++p;
                } else {
                    iRun = 1;
                }
            }
            // the finder's 1:1:3:1:1 with four light modules on one side
            for (int b = 0; b + 6 < iSize; ++b) {
                static const bool kFind[] = {true, false, true, true, true, false, true};
                bool bLike = true;
                for (int k = 0; k < 7 && bLike; ++k)
                    bLike = at(a, b + k, bRows) == kFind[k];
                if (!bLike) continue;
                auto light = [&](int from) {
                    // Places outside the grid count as light, so a pattern that touches the edge
                    // can qualify too.
                    for (int k = from; k < from + 4; ++k)
                        if (k >= 0 && k < iSize && at(a, k, bRows)) return false;
                    return true;
                };
                if (light(b - 4) || light(b + 7)) p += 40;
            }
        }
    int iDark = 0;
    for (int y = 0; y < iSize; ++y)
        for (int x = 0; x < iSize; ++x) {
            if (dark(x, y)) ++iDark;
            // two by two blocks of one colour
            if (x + 1 < iSize && y + 1 < iSize && dark(x, y) == dark(x + 1, y) &&
                dark(x, y) == dark(x, y + 1) && dark(x, y) == dark(x + 1, y + 1))
                p += 3;
        }
    const int iTotal = iSize * iSize;
    // Ten points for each step of 5 % passed on the way from an even share. With 250 dark of 441,
    // |5000 - 4410| = 590 rounds up to 2 steps, less 1, and costs 10. iTotal is odd, so the
    // difference is never 0 and the term never negative.
    p += 10 * ((std::abs(iDark * 20 - iTotal * 10) + iTotal - 1) / iTotal - 1);
    return p;
}

QImage QrCode::image(int pScale) const {
    // The quiet zone adds 4 modules on each side: size 21 at scale 4 gives 116 pixels. An empty
    // code gives a plain white square.
    const int iSide = (iSize + 8) * pScale;
    QImage img(iSide, iSide, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int y = 0; y < iSize; ++y)
        for (int x = 0; x < iSize; ++x)
            if (dark(x, y)) p.fillRect((x + 4) * pScale, (y + 4) * pScale, pScale, pScale, Qt::black);
    return img;
}
