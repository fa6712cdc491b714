// The direct way of laying out a line: the text engine fed straight from the markup, for the
// titles where that gives the very picture the line's HTML document gives. The document is the
// reference; the render tests hold the two identical.

#include "LineDirect.h"

#include "LineForm.h"
#include "LineMarkup.h"

#include <QPainter>
#include <QTextCharFormat>
#include <QVarLengthArray>

namespace {

// Lets through only names of ASCII letters, digits, hyphens, underscores and single inner blanks:
// "Noto Sans" passes, with two blanks it does not. The empty test must come first, as front and
// back need a character.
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
    // The no-break space (0xa0) may stay, because HTML does not collapse it as it does ordinary
    // blanks.
    if (c.isSpace() && c != QLatin1Char(' ') && c.unicode() != 0xa0) return false;
    // Right-to-left characters, direction controls and combining marks are refused; the layout
    // below is fixed to left to right.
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

// Lays the whole line out and throws the result away, so the answer cannot differ from that of
// build.
bool lineDrawnDirectly(const objRows& pRow, int w, int h) {
    PlainLine oPlain;
    return oPlain.build(pRow, w, h);
}

// Returns false for a line that must go through the HTML document. Each refusal comes before
// oLayout and dHeig are touched, so an earlier layout survives a failed call.
bool PlainLine::build(const objRows& pRow, int w, int h) {
    const QString sFamily = pRow.font.family();
    if (!plainFamily(sFamily)) return false;
    QFont oBase;
    oBase.setFamilies({sFamily});
    // A point size is taken as a number of pixels: 40 points give 40 pixels. A font set in pixels
    // reports -1 points, and its pixel size is used instead.
    oBase.setPixelSize(qMax(1, pRow.font.pointSize() > 0 ? pRow.font.pointSize() : pRow.font.pixelSize()));
    // Weights have two steps here: anything above Normal, such as 500, is drawn bold.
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
    // Builds the format anew from the open tags, outermost first, so the innermost colour wins and
    // a font tag without a valid colour keeps the one around it.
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
    // Must run before the stack changes, while oNow still describes the text behind it.
    // "a<b>b</b>" gives the ranges 0 to 1 plain and 1 to 2 bold, counted in sText without the
    // tags.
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
        // From iBound on, a "<" is ordinary text; a negative bound means there is no such place.
        // Tags do not count towards iMax.
        if (c == QLatin1Char('<') && (iBound < 0 || i < iBound)) {
            const qsizetype iEnd = sIn.indexOf(QLatin1Char('>'), i + 1);
            // A "<" without its ">" ends the line; the text before it is kept.
            if (iEnd < 0) break;
            const QStringView sTag = sIn.sliced(i + 1, iEnd - i - 1).trimmed();
            i = iEnd + 1;
            char kind = 0;
            bool bClose = false;
            QColor oColo;
            if (isStyleTag(sTag)) {
                bClose = sTag.startsWith(QLatin1Char('/'));
                // The first letter stands for the tag, in lower case so that "</B>" closes "<b>".
                kind = char(sTag.at(bClose ? 1 : 0).toLower().toLatin1());
                if (kind == 'f') kind = 'f';
            } else {
                const QString sColo = fontColour(sTag);
                if (!sColo.isEmpty()) {
                    kind = 'f';
                    oColo = QColor(sColo);
                } else if (sTag.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0) {
                    // Kept on the stack even without a colour, so that its closing tag finds a
                    // partner.
                    kind = 'f';
                }
            }
            if (!kind) continue; // a cue: nothing drawn
            if (bClose) {
                // In "<b><i></b>" the innermost open tag is i, so the line is refused.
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
        // HTML drops a leading blank and joins doubled ones. Comparing with sText also finds
        // blanks that only a tag separates, as in "a <b> b".
        if (c == QLatin1Char(' ') && (sText.isEmpty() || sText.back() == QLatin1Char(' '))) return false;
        sText += c;
        ++iChars;
        ++i;
    }
    // Also catches a line that iMax cut off right behind a blank.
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
        // The width decides how much text the line takes, so it has to be set before the height is
        // read to place the next line.
        line.setLineWidth(w);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    oLayout.endLayout();
    dHeig = y;
    return true;
}

QRectF PlainLine::textRect() const {
    // Starts as a null rectangle, which a union ignores, so the origin is not drawn into the
    // result.
    QRectF r;
    for (int i = 0; i < oLayout.lineCount(); ++i)
        r |= oLayout.lineAt(i).naturalTextRect();
    return r;
}

void PlainLine::draw(QPainter& pPainter, const QRectF& pClip) const {
    pPainter.save();
    // Narrows the caller's clip instead of replacing it; the save and restore around it keep the
    // change from outlasting the call.
    pPainter.setClipRect(pClip, Qt::IntersectClip);
    oLayout.draw(&pPainter, QPointF(0, 0), {}, pClip);
    pPainter.restore();
}
