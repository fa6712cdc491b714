/*
 * Computes the display's geometry: line stacking, frame placement and movement, and sizes derived
 * from fonts and text. The functions keep no state; they work on the structs and values passed in.
 */
#include "DisplayLayout.h"

#include <QFontMetrics>

int layOutLines(objRows& r1, objRows& r2, objRows& r3, objRows& r4) {
    r2.y = r1.y + r1.heig + r1.spac;
    r3.y = r2.y + r2.heig + r2.spac;
    r4.y = r3.y + r3.heig + r3.spac;
    if (r4.show) return r4.y + r4.heig;
    if (r3.show) return r3.y + r3.heig;
    if (r2.show) return r2.y + r2.heig;
    return r1.heig;
}

namespace {

void centreFromFrame(FramePlacement& p) {
    p.hcen = p.iX + p.iW / 2;
    p.vcen = p.iY + p.iH / 2;
}

// Keeps one edge pos of a frame of the given size off the screen's first pixel and one pixel inside
// its far edge; the centre follows every correction.
void clampEdge(FramePlacement& p, int& pos, int pSize, int pScre) {
    if (pos <= 0) {
        pos = 1;
        centreFromFrame(p);
    }
    // Tested after the near edge, so the far edge wins for a frame that is too large: size 1920 on
    // 1920 pixels goes from 1 to -1.
    if (pos + pSize >= pScre) {
        pos = pScre - pSize - 1;
        centreFromFrame(p);
    }
}

} // namespace

FramePlacement placeFrame(FramePlacement p, int pScreW, int pScreH) {
    p.iX = p.hcen - p.iW / 2;
    clampEdge(p, p.iX, p.iW, pScreW);
    // Must follow the horizontal clamp, which may just have rewritten vcen from the old iY.
    p.iY = p.vcen - p.iH / 2;
    clampEdge(p, p.iY, p.iH, pScreH);
    centreFromFrame(p);
    return p;
}

bool stepFrame(FramePlacement& pFram, int pDx, int pDy, int pStep, int pScreW, int pScreH) {
    int& pos = pDx != 0 ? pFram.iX : pFram.iY;
    const int dir = pDx != 0 ? pDx : pDy;
    // A 400-pixel frame on a 1920-pixel screen stops at 1519. Only iX or iY moves; hcen and vcen
    // keep their values.
    const int last = (pDx != 0 ? pScreW - pFram.iW : pScreH - pFram.iH) - 1; // greatest position
    if (dir < 0) {
        if (pos < 2) return false;
        pos -= pStep;
        if (pos <= 0) pos = 1;
    } else if (dir > 0) {
        if (pos >= last) return false;
        pos += pStep;
        if (pos > last) pos = last;
    } else {
        return false;
    }
    return true;
}

int lineHeightForFont(const QFont& pFont, int pMaxi) {
    const int h = int((2.0 * pFont.pointSize()) / 1.3);
    return h > pMaxi ? pMaxi : h;
}

QFont largestFont(const QFont& pBase, const QList<QFont>& pFonts) {
    QFont f = pBase;
    for (const QFont& g : pFonts)
        if (g.pointSize() > f.pointSize()) f = g;
    return f;
}

int displayTextLength(const QString& pBare, const QFont& pFont) {
    return int(QFontMetrics(pFont).horizontalAdvance(pBare) / 1.1);
}

int displayWidthFor(int pLeng, int pMini) {
    int w = pLeng;
    // Rounds up, 301 to 302; pMini itself is returned as given, even when odd.
    if (w % 2 != 0) w += 1;
    return w < pMini ? pMini : w;
}
