#pragma once

#include "DisplayLayout.h"

#include <QPainter>
#include <QRectF>
#include <QTextLayout>

// A line laid out for drawing: the document's own engine (QTextLayout) fed directly, without
// the HTML round trip, for the markup a title carries. It yields the same glyphs, lines and
// positions as the line's HTML document does; texts whose HTML reading would differ from a
// literal one (runs of white space, tabs, right-to-left scripts, crossed tags, a family name
// that is no plain word list) are left to the document.
class PlainLine {
public:
    bool build(const objRows& pRow, int w, int h);
    qreal height() const { return dHeig; }
    // The lines' text, as its advances and line heights place it.
    QRectF textRect() const;
    void draw(QPainter& pPainter, const QRectF& pClip) const;

private:
    QTextLayout oLayout;
    qreal dHeig = 0;
};
