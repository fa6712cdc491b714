// A title line's markup: the style tags it may carry, read into the display's HTML or into the
// rich text of a widget, and the second-line options.

#include "LineMarkup.h"

#include "LineForm.h"

// Reads a title line's tags into two outputs: a whole HTML paragraph (lineDocumentHtml, which
// closes the "<p>" that lineStyleHead leaves open) and a bare rich text string (titleMarkupText).
// Both walk from "<" to ">", hand what lies between to displayTag, and stop reading tags at
// markupBoundAt. They differ in the plain text: the HTML path escapes it and stops after a number
// of characters, the other copies it unescaped and whole. The second-line options edit the tagged
// text itself.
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

// An opening "font" is missing here because it may carry a colour; displayTag handles it after
// this test.
bool isStyleTag(QStringView pTag) {
    static const char* const kTags[] = {"b", "i", "u", "/b", "/i", "/u", "/font"};
    for (const char* t : kTags)
        if (pTag.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString fontColour(QStringView pTag) {
    // The size test must come before pTag[4], as a bare "font" has no fifth character.
    if (!pTag.startsWith(QLatin1String("font"), Qt::CaseInsensitive) || pTag.size() < 5 || !pTag[4].isSpace())
        return QString();
    QStringView sRest = pTag.mid(5).trimmed();
    // The colour must come first and alone: "font size=3 color=red" and "font color=red size=3"
    // both give an empty string.
    if (!sRest.startsWith(QLatin1String("color"), Qt::CaseInsensitive)) return QString();
    sRest = sRest.mid(5).trimmed();
    if (!sRest.startsWith(QLatin1Char('='))) return QString();
    sRest = sRest.mid(1).trimmed();
    // A lone quote is both first and last character, hence the minimum of two.
    if (sRest.size() >= 2 && (sRest.front() == QLatin1Char('"') || sRest.front() == QLatin1Char('\'')) &&
        sRest.back() == sRest.front())
        sRest = sRest.mid(1, sRest.size() - 2);
    const QColor oColo = QColor::fromString(sRest.toString());
    return oColo.isValid() ? oColo.name() : QString();
}

namespace {

// The text between "<" and ">" as the display's markup writes it: a style tag in lower case, a
// font tag with its valid colour alone; empty for a cue.
QString displayTag(QStringView pInner) {
    const QStringView sTag = pInner.trimmed();
    if (isStyleTag(sTag)) return QLatin1Char('<') + sTag.toString().toLower() + QLatin1Char('>');
    const QString sColo = fontColour(sTag);
    if (!sColo.isEmpty()) return QStringLiteral("<font color=\"%1\">").arg(sColo);
    // Kept without a colour so that a later "</font>", which isStyleTag accepts, still has its
    // partner.
    if (sTag.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0) return QStringLiteral("<font>");
    return QString();
}

// A "<" gets here only from the markup bound on; before it, titleMarkupHtml takes each one as a
// tag or stops.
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

} // namespace

qsizetype visibleChars(const QFont& pFont, int w, int h) {
    if (w <= 0 || h <= 0) return kTitleLineChars;
    const int iSize = qMax(4, pFont.pointSize() > 0 ? pFont.pointSize() : pFont.pixelSize());
    // Counts a character as a quarter of the font size wide, then doubles the total: w 800, h 100,
    // size 20 give 161 per line, 7 lines and 2254 characters.
    const qsizetype iPerLine = qsizetype(w) * 4 / iSize + 1;
    const qsizetype iLines = h / iSize + 2;
    return qMin(kTitleLineChars, 2 * iPerLine * iLines);
}

QString titleMarkupHtml(QStringView pText, qsizetype pMaxChars) {
    QString sOut;
    sOut.reserve(qMin<qsizetype>(pText.size(), pMaxChars) + 16);
    qsizetype iChars = 0;
    qsizetype i = 0;
    const qsizetype n = pText.size();
    // from the bound on, the markup is read as text
    const qsizetype iBound = markupBoundAt(pText);
    // Only drawn characters count, so "<b>Hi</b>" with a limit of 2 ends as "<b>Hi", its closing
    // tag unread.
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
        // Tags are consumed whole, so i never passes iBound and the slice below cannot get a
        // negative length.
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

QString invertItalic(const QString& pText) {
    // One "<i>" anywhere makes the whole line upright: "a <i>b</i>" becomes "a b", the parts are
    // not swapped.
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
    // Must follow the move above: invertItalic turns an empty line into "<i></i>", which would no
    // longer count as empty.
    if (pSecoItal) pLine2 = invertItalic(pLine2);
}
