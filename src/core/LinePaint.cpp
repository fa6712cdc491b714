// Painting a line: background, placement, rotation, outline and text, laid out by the line's
// HTML document or, where it gives the same picture, directly.

#include "LineRenderer.h"

#include "LineDirect.h"
#include "LineMarkup.h"
#include "LineOutline.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

// A document that never loads anything: no file, no built-in picture, no link target.
class ClosedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

void setUpDocument(QTextDocument& pDoc, const QString& pHtml, int w, int h) {
    pDoc.setDocumentMargin(0);
    pDoc.setPageSize(QSizeF(w, h));
    pDoc.setTextWidth(w);
    pDoc.setHtml(pHtml);
}

// The transparent picture an outlined line's glyphs are drawn into, kept between lines: the
// display draws its lines one after the other, mostly in boxes of one size. Its memory grows to
// the largest box drawn and is all zero between uses, each use clearing what it drew.
class ScratchLayer {
public:
    // A w x h view of the layer, all transparent.
    ScratchLayer(int w, int h);
    ~ScratchLayer();
    ScratchLayer(const ScratchLayer&) = delete;
    ScratchLayer& operator=(const ScratchLayer&) = delete;

    // Makes the view all transparent again.
    void clear();

    QImage image;
    QRect drawn; // holds every pixel drawn into the view

private:
    static std::vector<quint32>& memory();
};

std::vector<quint32>& ScratchLayer::memory() {
    thread_local std::vector<quint32> lMemory;
    return lMemory;
}

ScratchLayer::ScratchLayer(int w, int h) {
    std::vector<quint32>& lMemory = memory();
    const size_t n = size_t(w) * size_t(h);
    if (lMemory.size() < n) {
        lMemory.clear();
        lMemory.shrink_to_fit();
        lMemory.resize(n, 0);
    }
    image = QImage(reinterpret_cast<uchar*>(lMemory.data()), w, h, qsizetype(w) * 4,
                   QImage::Format_ARGB32_Premultiplied);
    drawn = QRect();
}

ScratchLayer::~ScratchLayer() {
    clear();
}

void ScratchLayer::clear() {
    const QRect r = drawn & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memset(image.scanLine(y) + qsizetype(r.left()) * 4, 0, size_t(r.width()) * 4);
    drawn = QRect();
}

} // namespace

void paintLine(QImage& pImage, const objRows& pRow, LinePath pPath) {
    Q_ASSERT(pImage.format() == QImage::Format_RGB32 ||
             pImage.format() == QImage::Format_ARGB32_Premultiplied);
    const int w = pImage.width();
    const int h = pImage.height();
    QPainter painter(&pImage);
    painter.fillRect(QRect(0, 0, w, h), pRow.colB);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Most titles are laid out directly; the rest go through their HTML document.
    PlainLine oPlain;
    std::optional<ClosedDocument> oDocu;
    const bool bPlain = pPath == LinePath::Direct && oPlain.build(pRow, w, h);
    if (!bPlain) {
        oDocu.emplace();
        setUpDocument(*oDocu, lineDocumentHtml(pRow, w, h), w, h);
    }
    // The text cut at pClip, within whatever the painter already cuts it to.
    auto drawText = [&](QPainter& pOn, const QRectF& pClip) {
        if (bPlain) {
            oPlain.draw(pOn, pClip);
            return;
        }
        pOn.save();
        pOn.setClipRect(pClip, Qt::IntersectClip);
        QAbstractTextDocumentLayout::PaintContext oCont;
        oCont.clip = pClip;
        oDocu->documentLayout()->draw(&pOn, oCont);
        pOn.restore();
    };

    // The text is shifted into place first and then turned about the box's centre: the
    // rotation is set up before the shift, since a painter applies the last transformation
    // it was given first.
    QTransform local;
    if (pRow.rota != 0.0) {
        local.translate(w / 2, h / 2);
        local.rotate(pRow.rota);
        local.translate(-(w / 2), -(h / 2));
    }
    const qreal H = bPlain ? oPlain.height() : oDocu->size().height();
    if (pRow.vert == 0)
        local.translate(0, h / 2 - H / 2.0);
    else if (pRow.vert < 0)
        local.translate(0, h - H);
    // The box, in document coordinates: the document is cut at the box's edges only.
    const QRectF clip = local.inverted().mapRect(QRectF(0, 0, w, h));

    if (pRow.outl <= 0) {
        painter.setWorldTransform(local);
        drawText(painter, clip);
        return;
    }

    // The outline is the outer half of a pen of width outl around every glyph (the fill covers
    // the inner half): the glyphs' coverage grown by outl / 2 pixels, in colO. The glyphs are
    // drawn once, into a transparent layer: its alpha is their coverage, and laid over the
    // outline it gives the pixels the glyphs drawn there would. They are drawn within the
    // text's place, widened by half the font's size (italics, accents and descenders reach
    // beyond it) and turned with the text; should a glyph reach the edge of that (a font of
    // unusual overhangs), the whole box is drawn instead.
    ScratchLayer layer(w, h);
    const QRect box(0, 0, w, h);
    const int iSize = pRow.font.pointSize() > 0 ? pRow.font.pointSize() : pRow.font.pixelSize();
    const qreal pad = qMax(2, iSize / 2 + 1);
    const QRectF text = bPlain ? oPlain.textRect() : QRectF(0, 0, w, H);
    QRect place = local.mapRect(text.adjusted(-pad, -pad, pad, pad)).toAlignedRect() & box;
    // The outline reaches m pixels beyond the ink, and is grown from what lies m pixels beyond that.
    const double reach = pRow.outl / 2.0;
    const int m = int(std::ceil(reach + 1.0));
    const int border = 2 * m;
    QImage mask;
    QRect ink;
    for (;;) {
        {
            QPainter lp(&layer.image);
            lp.setRenderHint(QPainter::Antialiasing);
            lp.setRenderHint(QPainter::TextAntialiasing);
            lp.setClipRect(place);
            lp.setWorldTransform(local);
            drawText(lp, clip);
        }
        mask = coverageMask(layer.image, place, border);
        ink = maskBounds(mask).translated(place.topLeft() - QPoint(border, border));
        layer.drawn = ink; // all the glyphs left lies within their ink
        const bool bCut = !ink.isEmpty() && ((ink.left() == place.left() && place.left() > 0) ||
                                             (ink.top() == place.top() && place.top() > 0) ||
                                             (ink.right() == place.right() && place.right() < w - 1) ||
                                             (ink.bottom() == place.bottom() && place.bottom() < h - 1));
        if (!bCut) break;
        layer.clear();
        place = box;
    }
    if (!ink.isEmpty()) {
        const QRect area = ink.adjusted(-m, -m, m, m) & box;
        const QRect inMask = area.translated(QPoint(border, border) - place.topLeft());
        layOutline(pImage, area, growMask(mask, reach, inMask), pRow.colO, pRow.colB);
        painter.drawImage(ink.topLeft(), layer.image, ink);
    }
}

QImage renderLineImage(const objRows& pRow, int w, int h, LinePath pPath) {
    if (w <= 0 || h <= 0) return QImage();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    paintLine(img, pRow, pPath);
    return img;
}

QPixmap renderLinePixmap(const objRows& pRow, int w, int h) {
    if (w <= 0 || h <= 0) return QPixmap();
    // drawn in the format the screens give an opaque picture, which the pixmap takes over as it is
    QImage img(w, h, QImage::Format_RGB32);
    paintLine(img, pRow);
    return QPixmap::fromImage(std::move(img));
}
