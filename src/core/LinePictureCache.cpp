// The last pictures drawn for each display line.

#include "LineRenderer.h"

#include <algorithm>

// Compared field by field, the text first (it differs most often), so that looking a line up
// costs no more than a few comparisons: the projector waits for it.
bool LinePictureCache::Entry::drawnAs(const objRows& pRow, int pW, int pH) const {
    return w == pW && h == pH && look.text == pRow.text && look.hori == pRow.hori && look.vert == pRow.vert &&
           look.outl == pRow.outl && look.rota == pRow.rota && look.colB.rgba() == pRow.colB.rgba() &&
           look.colF.rgba() == pRow.colF.rgba() && look.colO.rgba() == pRow.colO.rgba() &&
           look.font == pRow.font;
}

QPixmap LinePictureCache::picture(const objRows& pRow, int w, int h) {
    if (w <= 0 || h <= 0) return QPixmap();
    for (size_t i = 0; i < lEntries.size(); ++i) {
        if (!lEntries[i].drawnAs(pRow, w, h)) continue;
        if (i > 0)
            std::rotate(lEntries.begin(), lEntries.begin() + qsizetype(i),
                        lEntries.begin() + qsizetype(i) + 1);
        return lEntries.front().pix;
    }
    Entry e{pRow, w, h, renderLinePixmap(pRow, w, h)};
    if (lEntries.size() >= kSize) lEntries.pop_back();
    lEntries.insert(lEntries.begin(), std::move(e));
    return lEntries.front().pix;
}

QPixmap LinePictureCache::held(const objRows& pRow, int w, int h) const {
    for (const Entry& e : lEntries)
        if (e.drawnAs(pRow, w, h)) return e.pix;
    return QPixmap();
}
