#pragma once

#include <QImage>
#include <QRect>

class QColor;

// The steps of drawing a line's outline.

// The glyphs' coverage: the alpha of pArea of a premultiplied layer, with pBorder empty pixels
// around it (and wherever pArea lies outside the layer), so that growing it needs no test at its
// edges. The mask's pixel (pBorder, pBorder) is the layer's pixel pArea.topLeft().
QImage coverageMask(const QImage& pLayer, const QRect& pArea, int pBorder);

// The smallest rectangle holding every covered pixel of an 8-bit mask; empty when none is.
QRect maskBounds(const QImage& pMask);

// Grows the coverage of an 8-bit mask by pR pixels in every direction, over pArea of the mask
// (which holds pArea widened by pR + 1 on every side): the grown pArea, as a mask of its size.
QImage growMask(const QImage& pMask, double pR, const QRect& pArea);

// Lays the outline, pMask (of pArea's size) in colour pColo, over pArea of pImage as the
// painter lays one picture over another. pImage shows the background pBack there.
void layOutline(QImage& pImage, const QRect& pArea, const QImage& pMask, const QColor& pColo,
                const QColor& pBack);
