#include "LineRenderer.h"

#include "LineForm.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPen>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

QString lineStyleHead(const QFont& pFont, const QColor& pColF, int pHori) {
    QString s = QStringLiteral("<body><style>body{border:none;background-color:transparent;}p{border:none;");
    s += QStringLiteral("color:%1;").arg(pColF.name());
    s += QStringLiteral("font-family:%1;").arg(pFont.family());
    const int size = pFont.pointSize() > 0 ? pFont.pointSize() : pFont.pixelSize();
    s += QStringLiteral("font-size:%1px;").arg(size);
    if (pFont.weight() > QFont::Normal) s += QStringLiteral("font-weight:bold;");
    if (pFont.italic()) s += QStringLiteral("font-style:italic;");
    if (pFont.underline()) s += QStringLiteral("text-decoration:underline;");
    s += QStringLiteral("}</style>");
    if (pHori < 0)
        s += QStringLiteral("<p align=left>");
    else if (pHori == 0)
        s += QStringLiteral("<p align=center>");
    else
        s += QStringLiteral("<p align=right>");
    return s;
}

namespace {

// The six style tags, any case; and a <font> tag's colour when it is one.
bool isStyleTag(QStringView pTag) {
    static const char* const kTags[] = {"b", "i", "u", "/b", "/i", "/u", "/font"};
    for (const char* t : kTags)
        if (pTag.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString fontColour(QStringView pTag) {
    if (!pTag.startsWith(QLatin1String("font"), Qt::CaseInsensitive) || pTag.size() < 5 || !pTag[4].isSpace())
        return QString();
    QStringView sRest = pTag.mid(5).trimmed();
    if (!sRest.startsWith(QLatin1String("color"), Qt::CaseInsensitive)) return QString();
    sRest = sRest.mid(5).trimmed();
    if (!sRest.startsWith(QLatin1Char('='))) return QString();
    sRest = sRest.mid(1).trimmed();
    if (sRest.size() >= 2 && (sRest.front() == QLatin1Char('"') || sRest.front() == QLatin1Char('\'')) &&
        sRest.back() == sRest.front())
        sRest = sRest.mid(1, sRest.size() - 2);
    const QColor oColo = QColor::fromString(sRest.toString());
    return oColo.isValid() ? oColo.name() : QString();
}

// The text between "<" and ">" as the display's markup writes it: a style tag in lower case, a
// font tag with its valid colour alone; empty for a cue.
QString displayTag(QStringView pInner) {
    const QStringView sTag = pInner.trimmed();
    if (isStyleTag(sTag)) return QLatin1Char('<') + sTag.toString().toLower() + QLatin1Char('>');
    const QString sColo = fontColour(sTag);
    if (!sColo.isEmpty()) return QStringLiteral("<font color=\"%1\">").arg(sColo);
    if (sTag.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0) return QStringLiteral("<font>");
    return QString();
}

void appendEscaped(QString& pOut, QChar c) {
    if (c == QLatin1Char('&'))
        pOut += QLatin1String("&amp;");
    else if (c == QLatin1Char('<'))
        pOut += QLatin1String("&lt;");
    else if (c == QLatin1Char('>'))
        pOut += QLatin1String("&gt;");
    else if (c == QLatin1Char('"'))
        pOut += QLatin1String("&quot;");
    else
        pOut += c;
}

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

// Characters a w x h box can show at most in this font: lines of its height, each as full of the
// narrowest characters as they come (a quarter of the font's size), twice over for safety.
// Never more than a title line holds.
qsizetype visibleChars(const QFont& pFont, int w, int h) {
    if (w <= 0 || h <= 0) return kTitleLineChars;
    const int iSize = qMax(4, pFont.pointSize() > 0 ? pFont.pointSize() : pFont.pixelSize());
    const qsizetype iPerLine = qsizetype(w) * 4 / iSize + 1;
    const qsizetype iLines = h / iSize + 2;
    return qMin(kTitleLineChars, 2 * iPerLine * iLines);
}

} // namespace

QString titleMarkupHtml(QStringView pText, qsizetype pMaxChars) {
    QString sOut;
    sOut.reserve(qMin<qsizetype>(pText.size(), pMaxChars) + 16);
    qsizetype iChars = 0;
    qsizetype i = 0;
    const qsizetype n = pText.size();
    // from the bound on, the markup is read as text
    const qsizetype iBound = markupBoundAt(pText);
    while (i < n && iChars < pMaxChars) {
        const QChar c = pText[i];
        if (c == QLatin1Char('<') && (iBound < 0 || i < iBound)) {
            // a cue left open runs to the end of the line
            const qsizetype iEnd = pText.indexOf(QLatin1Char('>'), i + 1);
            if (iEnd < 0) break;
            sOut += displayTag(pText.sliced(i + 1, iEnd - i - 1));
            i = iEnd + 1;
            continue;
        }
        appendEscaped(sOut, c);
        ++iChars;
        ++i;
    }
    return sOut;
}

QString titleMarkupText(QStringView pText) {
    if (!pText.contains(QLatin1Char('<'))) return pText.toString();
    QString sOut;
    const qsizetype iBound = markupBoundAt(pText);
    qsizetype i = 0;
    while (i < pText.size()) {
        const qsizetype iOpen = pText.indexOf(QLatin1Char('<'), i);
        if (iOpen < 0 || (iBound >= 0 && iOpen >= iBound)) {
            // past the bound a "<" is only drawn, and would be read as markup again
            sOut += (iOpen < 0 ? pText.sliced(i) : pText.sliced(i, iBound - i)).toString();
            break;
        }
        sOut += pText.sliced(i, iOpen - i);
        const qsizetype iClose = pText.indexOf(QLatin1Char('>'), iOpen + 1);
        if (iClose < 0) break;
        sOut += displayTag(pText.sliced(iOpen + 1, iClose - iOpen - 1));
        i = iClose + 1;
    }
    return sOut;
}

QString lineDocumentHtml(const objRows& pRow, int w, int h) {
    return lineStyleHead(pRow.font, pRow.colF, pRow.hori) +
           titleMarkupHtml(pRow.text, visibleChars(pRow.font, w, h)) + QStringLiteral("</p>");
}

namespace {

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

} // namespace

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

namespace {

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

bool plainFamily(const QString& pFamily) {
    if (pFamily.isEmpty() || pFamily.front().isSpace() || pFamily.back().isSpace()) return false;
    for (QChar c : pFamily)
        if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
              c == QLatin1Char('_')) ||
            c.unicode() > 0x7f)
            return false;
    return !pFamily.contains(QLatin1String("  "));
}

// Characters whose HTML reading or layout the literal path does not reproduce.
bool plainChar(QChar c) {
    if (c.isSurrogate() || c.unicode() < 0x20) return false;
    if (c.isSpace() && c != QLatin1Char(' ') && c.unicode() != 0xa0) return false;
    switch (c.direction()) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirPDF:
    case QChar::DirRLI:
    case QChar::DirLRI:
    case QChar::DirFSI:
    case QChar::DirPDI:
    case QChar::DirNSM:
        return false;
    default:
        return true;
    }
}

} // namespace

bool lineDrawnDirectly(const objRows& pRow, int w, int h) {
    PlainLine oPlain;
    return oPlain.build(pRow, w, h);
}

namespace {

bool PlainLine::build(const objRows& pRow, int w, int h) {
    const QString sFamily = pRow.font.family();
    if (!plainFamily(sFamily)) return false;
    QFont oBase;
    oBase.setFamilies({sFamily});
    oBase.setPixelSize(qMax(1, pRow.font.pointSize() > 0 ? pRow.font.pointSize() : pRow.font.pixelSize()));
    if (pRow.font.weight() > QFont::Normal) oBase.setWeight(QFont::Bold);
    if (pRow.font.italic()) oBase.setItalic(true);
    if (pRow.font.underline()) oBase.setUnderline(true);

    // The markup read as the document reads it: a stack of open style tags; a closing tag
    // must close the innermost one.
    struct Open {
        char kind; // 'b', 'i', 'u' or 'f'
        QColor colo;
    };
    QVarLengthArray<Open, 8> lOpen;
    QString sText;
    QList<QTextLayout::FormatRange> lRanges;
    auto formatNow = [&]() {
        QTextCharFormat f;
        f.setForeground(pRow.colF);
        for (const Open& o : lOpen) {
            if (o.kind == 'b') f.setFontWeight(QFont::Bold);
            if (o.kind == 'i') f.setFontItalic(true);
            if (o.kind == 'u') f.setFontUnderline(true);
            if (o.kind == 'f' && o.colo.isValid()) f.setForeground(o.colo);
        }
        return f;
    };
    QTextCharFormat oNow = formatNow();
    qsizetype iRunStart = 0;
    auto closeRun = [&]() {
        if (sText.size() > iRunStart) lRanges.append({int(iRunStart), int(sText.size() - iRunStart), oNow});
        iRunStart = sText.size();
    };

    const QStringView sIn(pRow.text);
    const qsizetype iMax = visibleChars(pRow.font, w, h);
    const qsizetype iBound = markupBoundAt(sIn);
    qsizetype iChars = 0;
    qsizetype i = 0;
    while (i < sIn.size() && iChars < iMax) {
        const QChar c = sIn[i];
        if (c == QLatin1Char('<') && (iBound < 0 || i < iBound)) {
            const qsizetype iEnd = sIn.indexOf(QLatin1Char('>'), i + 1);
            if (iEnd < 0) break;
            const QStringView sTag = sIn.sliced(i + 1, iEnd - i - 1).trimmed();
            i = iEnd + 1;
            char kind = 0;
            bool bClose = false;
            QColor oColo;
            if (isStyleTag(sTag)) {
                bClose = sTag.startsWith(QLatin1Char('/'));
                kind = char(sTag.at(bClose ? 1 : 0).toLower().toLatin1());
                if (kind == 'f') kind = 'f';
            } else {
                const QString sColo = fontColour(sTag);
                if (!sColo.isEmpty()) {
                    kind = 'f';
                    oColo = QColor(sColo);
                } else if (sTag.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0) {
                    kind = 'f';
                }
            }
            if (!kind) continue; // a cue: nothing drawn
            if (bClose) {
                if (lOpen.isEmpty() || lOpen.back().kind != kind) return false;
                closeRun();
                lOpen.pop_back();
            } else {
                closeRun();
                lOpen.append({kind, oColo});
            }
            oNow = formatNow();
            continue;
        }
        if (!plainChar(c)) return false;
        if (c == QLatin1Char(' ') && (sText.isEmpty() || sText.back() == QLatin1Char(' '))) return false;
        sText += c;
        ++iChars;
        ++i;
    }
    if (sText.endsWith(QLatin1Char(' '))) return false;
    closeRun();

    QTextOption oOpt;
    oOpt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    oOpt.setAlignment(pRow.hori < 0    ? Qt::AlignLeft | Qt::AlignAbsolute
                      : pRow.hori == 0 ? Qt::AlignHCenter
                                       : Qt::AlignRight | Qt::AlignAbsolute);
    oOpt.setTextDirection(Qt::LeftToRight);
    oLayout.setFont(oBase);
    oLayout.setText(sText);
    oLayout.setTextOption(oOpt);
    oLayout.setFormats(lRanges);
    oLayout.setCacheEnabled(true);
    oLayout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = oLayout.createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        line.setLineWidth(w);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    oLayout.endLayout();
    dHeig = y;
    return true;
}

QRectF PlainLine::textRect() const {
    QRectF r;
    for (int i = 0; i < oLayout.lineCount(); ++i)
        r |= oLayout.lineAt(i).naturalTextRect();
    return r;
}

void PlainLine::draw(QPainter& pPainter, const QRectF& pClip) const {
    pPainter.save();
    pPainter.setClipRect(pClip, Qt::IntersectClip);
    oLayout.draw(&pPainter, QPointF(0, 0), {}, pClip);
    pPainter.restore();
}

} // namespace

namespace {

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

QString invertItalic(const QString& pText) {
    if (pText.contains(QLatin1String("<i>"))) {
        QString s = pText;
        s.remove(QLatin1String("<i>"));
        s.remove(QLatin1String("</i>"));
        return s;
    }
    return QStringLiteral("<i>") + pText + QStringLiteral("</i>");
}

void applySecondLineOptions(QString& pLine1, QString& pLine2, int pCols, bool pSecoText, bool pSecoItal) {
    if (pCols < 2) return;
    if (pSecoText && pLine2.isEmpty()) {
        pLine2 = pLine1;
        pLine1.clear();
    }
    if (pSecoItal) pLine2 = invertItalic(pLine2);
}
