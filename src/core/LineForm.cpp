#include "LineForm.h"

#include <QtAlgorithms>

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The six style tags as bits of a mask.
constexpr unsigned kOpenB = 1, kOpenI = 4, kOpenU = 16; // each closing tag is the bit above

// Which of the six tags occur in the text, found in one pass.
unsigned tagMask(QStringView sText) {
    unsigned uMask = 0;
    const char16_t* p = sText.utf16();
    const qsizetype n = sText.size();
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (p[i] != u'<') continue;
        const bool bClose = p[i + 1] == u'/';
        const qsizetype k = bClose ? i + 2 : i + 1;
        if (k + 1 >= n || p[k + 1] != u'>') continue;
        const char16_t c = p[k];
        const unsigned uBit = c == u'b' ? kOpenB : c == u'i' ? kOpenI : c == u'u' ? kOpenU : 0;
        uMask |= bClose ? uBit << 1 : uBit;
    }
    return uMask;
}

// Removes every occurrence of one tag, left to right, in place.
void removeTag(QString& sText, QLatin1StringView sTag) {
    const qsizetype n = sText.size(), m = sTag.size();
    QChar* p = sText.data();
    auto isTag = [&](qsizetype i) {
        if (i + m > n) return false;
        for (qsizetype k = 0; k < m; ++k)
            if (p[i + k] != QLatin1Char(sTag[k])) return false;
        return true;
    };
    qsizetype iOut = 0;
    for (qsizetype i = 0; i < n;) {
        if (p[i] == QLatin1Char('<') && isTag(i)) {
            i += m;
            continue;
        }
        p[iOut++] = p[i++];
    }
    sText.truncate(iOut);
}

// The blank and bracket passes, each one left-to-right pass (QString::replace never rescans what
// it produced): tabs to blanks, two blanks to one, no blank inside brackets, "<<" and ">>" folded.
void tidy(QString& sForm) {
    sForm.replace(QLatin1Char('\t'), QLatin1Char(' '));
    sForm.replace(QLatin1String("  "), QLatin1String(" "));
    sForm.replace(QLatin1String("( "), QLatin1String("("));
    sForm.replace(QLatin1String(" )"), QLatin1String(")"));
    sForm.replace(QLatin1String("[ "), QLatin1String("["));
    sForm.replace(QLatin1String(" ]"), QLatin1String("]"));
    sForm.replace(QLatin1String("{ "), QLatin1String("{"));
    sForm.replace(QLatin1String(" }"), QLatin1String("}"));
    sForm.replace(QLatin1String("<<"), QLatin1String("<"));
    sForm.replace(QLatin1String(">>"), QLatin1String(">"));
}

// Whether any tidying pass would change the line (a tab, or two neighbours forming one of the
// patterns the passes replace; when none is there every pass leaves the line as it is), and
// whether the line holds a "<" at all.
bool scanLine(QStringView sLine, bool& bAngle) {
    const char16_t* p = sLine.utf16();
    const qsizetype n = sLine.size();
    // Without branches on the characters: a pair c, d of neighbours, or a last character c alone
    // (d 0), and whether they call for tidying.
    auto pair = [](char16_t c, char16_t d) {
        const unsigned uOpen =
            unsigned(c == u' ') | unsigned(c == u'(') | unsigned(c == u'[') | unsigned(c == u'{');
        const unsigned uClose = unsigned(d == u')') | unsigned(d == u']') | unsigned(d == u'}');
        return unsigned(c == u'\t') | (uOpen & unsigned(d == u' ')) | (unsigned(c == u' ') & uClose) |
               ((unsigned(c == u'<') | unsigned(c == u'>')) & unsigned(d == c));
    };
    unsigned uTidy = 0, uAngle = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    if (n >= 9) {
        // Eight pairs at a time; the last eight pairs overlap those before them.
        auto is = [](__m128i x, char16_t c) { return _mm_cmpeq_epi16(x, _mm_set1_epi16(short(c))); };
        __m128i oTidy = _mm_setzero_si128(), oAngle = _mm_setzero_si128();
        for (qsizetype k = 0;; k += 8) {
            if (k + 9 > n) k = n - 9;
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 1));
            const __m128i cBlank = is(c, u' '), cLess = is(c, u'<');
            const __m128i cOpen =
                _mm_or_si128(_mm_or_si128(cBlank, is(c, u'(')), _mm_or_si128(is(c, u'['), is(c, u'{')));
            const __m128i dClose = _mm_or_si128(is(d, u')'), _mm_or_si128(is(d, u']'), is(d, u'}')));
            oTidy = _mm_or_si128(oTidy, _mm_or_si128(is(c, u'\t'), _mm_and_si128(cOpen, is(d, u' '))));
            oTidy = _mm_or_si128(oTidy, _mm_and_si128(cBlank, dClose));
            oTidy =
                _mm_or_si128(oTidy, _mm_and_si128(_mm_or_si128(cLess, is(c, u'>')), _mm_cmpeq_epi16(c, d)));
            oAngle = _mm_or_si128(oAngle, cLess);
            if (k + 9 == n) break;
        }
        uTidy = unsigned(_mm_movemask_epi8(oTidy) != 0);
        uAngle = unsigned(_mm_movemask_epi8(oAngle) != 0);
        i = n - 1; // the last character
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = p[i];
        uTidy |= pair(c, i + 1 < n ? p[i + 1] : u'\0');
        uAngle |= unsigned(c == u'<');
    }
    bAngle = uAngle != 0;
    return uTidy != 0;
}

} // namespace

namespace {

// Where the formatter's own work ends and the copy begins: the styles to put in front of and after
// the tidied line, as Latin-1 tag texts.
struct Wrap {
    char front[12];
    char back[15];
    int nFront = 0, nBack = 0;
    void prepend(const char* s) { // in front of what is already in front
        const int n = int(strlen(s));
        memmove(front + n, front, size_t(nFront));
        memcpy(front, s, size_t(n));
        nFront += n;
    }
    void append(const char* s) {
        const int n = int(strlen(s));
        memcpy(back + nBack, s, size_t(n));
        nBack += n;
    }
};

// Completes one style whose partner tag is missing. Returns whether a tag was added.
bool completeStyle(Wrap& oWrap, unsigned& uMask, unsigned uOpen, const char* sOpen, const char* sClose,
                   bool& bOpen) {
    const unsigned uClose = uOpen << 1;
    bool bDone = false;
    if ((uMask & uOpen) && !(uMask & uClose)) {
        oWrap.append(sClose);
        uMask |= uClose;
        bOpen = true;
        bDone = true;
    }
    if ((uMask & uClose) && !(uMask & uOpen)) {
        oWrap.prepend(sOpen);
        uMask |= uOpen;
        bOpen = false;
        bDone = true;
    }
    return bDone;
}

// The style tags to add around a tidied line whose tags are uMask (tagMask). Updates pState.
Wrap styleWrap(unsigned uMask, LineFormState& pState) {
    Wrap oWrap;
    bool bD = false;
    if (uMask) {
        bD |= completeStyle(oWrap, uMask, kOpenB, "<b>", "</b>", pState.bB);
        bD |= completeStyle(oWrap, uMask, kOpenI, "<i>", "</i>", pState.bI);
        bD |= completeStyle(oWrap, uMask, kOpenU, "<u>", "</u>", pState.bU);
    }
    if (!bD) {
        if (pState.bB) oWrap.prepend("<b>"), oWrap.append("</b>");
        if (pState.bI) oWrap.prepend("<i>"), oWrap.append("</i>");
        if (pState.bU) oWrap.prepend("<u>"), oWrap.append("</u>");
    }
    return oWrap;
}

// The index of the first "<" at or after i, or n.
qsizetype nextLess(const char16_t* p, qsizetype i, qsizetype n) {
#ifdef __SSE2__
    for (; i + 8 <= n; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int iMask = _mm_movemask_epi8(_mm_cmpeq_epi16(x, _mm_set1_epi16(short(u'<'))));
        if (iMask) return i + qCountTrailingZeroBits(unsigned(iMask)) / 2;
    }
#endif
    while (i < n && p[i] != u'<')
        ++i;
    return i;
}

// The tag starting at p[i] (a "<"): its length, or 0 when none of the six starts there.
int tagAt(const char16_t* p, qsizetype i, qsizetype n) {
    const bool bClose = i + 1 < n && p[i + 1] == u'/';
    const qsizetype k = bClose ? i + 2 : i + 1;
    if (k + 1 >= n || p[k + 1] != u'>') return 0;
    const char16_t c = p[k];
    return (c == u'b' || c == u'i' || c == u'u') ? int(k + 2 - i) : 0;
}

// One pass over a line's tags: which occur (as tagMask), how many characters they take, and
// whether every "<" starts one.
void scanTags(QStringView sText, unsigned& uMask, qsizetype& iTagChars, bool& bPlain) {
    const char16_t* p = sText.utf16();
    const qsizetype n = sText.size();
    uMask = 0;
    iTagChars = 0;
    bPlain = true;
    for (qsizetype i = nextLess(p, 0, n); i < n; i = nextLess(p, i + 1, n)) {
        const int iLen = tagAt(p, i, n);
        if (iLen == 0) {
            bPlain = false;
            continue;
        }
        const char16_t c = p[i + iLen - 2];
        const unsigned uBit = c == u'b' ? kOpenB : c == u'i' ? kOpenI : kOpenU;
        uMask |= iLen == 4 ? uBit << 1 : uBit;
        iTagChars += iLen;
        i += iLen - 1;
    }
}

// QStringView::trimmed, answered at once when neither end can be white space: printable ASCII, or
// a character from U+00A1 up to the first space beyond (U+1680).
QStringView trimView(QStringView s) {
    auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        return (u > 0x20 && u < 0x7F) || (u > 0xA0 && u < 0x1680);
    };
    if (s.isEmpty() || (plain(s.front()) && plain(s.back()))) return s;
    return s.trimmed();
}

// Empties pOut, keeping its buffer when it is its own.
void empty(QString& pOut) {
    if (pOut.isDetached())
        pOut.truncate(0);
    else
        pOut = QString();
}

void copyInto(QString& pOut, QStringView sText) {
    if (sText.isEmpty()) return empty(pOut);
    memcpy(writableText(pOut, sText.size()), sText.utf16(), size_t(sText.size()) * sizeof(char16_t));
}

// The text without its tags, written into pOut; every "<" of it starts a tag (scanTags).
void removeTagsInto(QStringView sText, qsizetype iTagChars, QString& pOut) {
    const char16_t* p = sText.utf16();
    const qsizetype n = sText.size();
    if (iTagChars == n) return empty(pOut);
    char16_t* q = writableText(pOut, n - iTagChars);
    for (qsizetype i = 0; i < n;) {
        // the run up to the next tag, in one copy
        const qsizetype j = nextLess(p, i, n);
        memcpy(q, p + i, size_t(j - i) * sizeof(char16_t));
        q += j - i;
        i = j < n ? j + tagAt(p, j, n) : n;
    }
}

// fGridTextClean into pOut.
void cleanInto(QStringView sText, QString& pOut) {
    const QStringView sTrim = trimView(sText);
    const char16_t* p = sTrim.utf16();
    const qsizetype n = sTrim.size();
    // When every "<" starts one of the six tags, removing some of them can never join the text around
    // them into a new tag, so removing them all in one pass gives what removing them one kind after
    // the other gives.
    qsizetype iTags = 0;
    bool bPlain = true;
    for (qsizetype i = nextLess(p, 0, n); i < n; i = nextLess(p, i + 1, n)) {
        const int iLen = tagAt(p, i, n);
        if (iLen == 0) {
            bPlain = false;
            break;
        }
        iTags += iLen;
        i += iLen - 1;
    }
    if (bPlain) return iTags == 0 ? copyInto(pOut, sTrim) : removeTagsInto(sTrim, iTags, pOut);
    QString sBare = sTrim.toString();
    // One tag after the other, as a removal may join the text around it into another tag.
    static const char* const kTags[] = {"<b>", "</b>", "<i>", "</i>", "<u>", "</u>"};
    unsigned uMask = tagMask(sBare);
    for (int k = 0; k < 6 && uMask; ++k) {
        if (!(uMask & (1u << k))) continue;
        removeTag(sBare, QLatin1StringView(kTags[k]));
        uMask = tagMask(sBare);
    }
    pOut = std::move(sBare);
}

} // namespace

namespace {

// Returns false when the bare text is the formatted line itself and pBare was left as it was.
// Without pBare, pBareLen receives what formatLineInto says of the bare text's length.
bool formatLine(QStringView sLine, LineFormState& pState, QString& pForm, QString* pBare,
                qsizetype* pBareLen = nullptr) {
    QStringView sForm = trimView(sLine);
    bool bAngle = false;
    QString sTidy;
    if (scanLine(sForm, bAngle)) {
        sTidy = sForm.toString();
        tidy(sTidy);
        bAngle = sTidy.contains(QLatin1Char('<'));
        sForm = sTidy;
    }
    unsigned uMask = 0;
    qsizetype iTagChars = 0;
    bool bPlain = true;
    if (bAngle) {
        scanTags(sForm, uMask, iTagChars, bPlain);
        if (!bPlain) uMask = tagMask(sForm);
    }
    const Wrap oWrap = styleWrap(uMask, pState);
    if (sForm.isEmpty() && oWrap.nFront == 0) {
        empty(pForm);
    } else {
        char16_t* q = writableText(pForm, oWrap.nFront + sForm.size() + oWrap.nBack);
        for (int k = 0; k < oWrap.nFront; ++k)
            *q++ = char16_t(oWrap.front[k]);
        if (!sForm.isEmpty()) memcpy(q, sForm.utf16(), size_t(sForm.size()) * sizeof(char16_t));
        q += sForm.size();
        for (int k = 0; k < oWrap.nBack; ++k)
            *q++ = char16_t(oWrap.back[k]);
    }
    if (!pBare) {
        if (pBareLen) *pBareLen = !bAngle ? sForm.size() : bPlain ? sForm.size() - iTagChars : -1;
        return false;
    }
    // When every "<" of the tidied line starts a tag, the tags added around it cannot join its text
    // into another tag, and its bare text is the tidied line without its tags.
    if (bAngle && bPlain)
        removeTagsInto(sForm, iTagChars, *pBare);
    else if (bAngle)
        cleanInto(pForm, *pBare);
    else if (oWrap.nFront == 0)
        return false; // without any "<" and not wrapped: the line is its own bare text
    else
        copyInto(*pBare, sForm); // without any "<" the line is its own bare text, wrapped or not
    return true;
}

} // namespace

bool formatLineInto(QStringView sLine, LineFormState& pState, QString& pForm, QString& pBare) {
    return formatLine(sLine, pState, pForm, &pBare);
}

qsizetype formatLineInto(QStringView sLine, LineFormState& pState, QString& pForm) {
    qsizetype iBare = -1;
    formatLine(sLine, pState, pForm, nullptr, &iBare);
    return iBare;
}

QString fFileLineForm(const QString& sLine, LineFormState& pState, QString* pBare) {
    QString sForm, sBare;
    const bool bOwn = formatLineInto(sLine, pState, sForm, sBare);
    if (pBare) *pBare = bOwn ? std::move(sBare) : sForm;
    return sForm;
}

QString tidyLine(QStringView sLine) {
    QString s = trimView(sLine).toString();
    tidy(s);
    return s;
}

QString fGridTextClean(QStringView sText) {
    QString sBare;
    cleanInto(sText, sBare);
    return sBare;
}

void bareTextInto(QStringView sText, QString& pBare) {
    cleanInto(sText, pBare);
}

QString fGridTextClean(const QString& sText) {
    if (sText.isEmpty()) return sText;
    const QStringView sTrim = trimView(sText);
    if (sTrim.size() == sText.size() && !sTrim.contains(QLatin1Char('<'))) return sText; // nothing to do
    QString sBare;
    cleanInto(sTrim, sBare);
    return sBare;
}

QString drawnText(QStringView pText) {
    QString sOut;
    sOut.reserve(pText.size());
    const qsizetype iBound = markupBoundAt(pText);
    qsizetype i = 0;
    while (i < pText.size()) {
        const qsizetype iOpen = pText.indexOf(QLatin1Char('<'), i);
        if (iOpen < 0 || (iBound >= 0 && iOpen >= iBound)) {
            sOut += pText.sliced(i);
            break;
        }
        sOut += pText.sliced(i, iOpen - i);
        const qsizetype iClose = pText.indexOf(QLatin1Char('>'), iOpen + 1);
        if (iClose < 0) break;
        i = iClose + 1;
    }
    return sOut;
}

MarkupTag markupTag(QStringView pInner) {
    const QStringView sTag = pInner.trimmed();
    const bool bClose = sTag.startsWith(QLatin1Char('/'));
    const QStringView sName = bClose ? sTag.sliced(1) : sTag;
    if (sName.size() == 1) {
        const char16_t c = QChar(sName.front()).toLower().unicode();
        if (c == u'b' || c == u'i' || c == u'u') return bClose ? MarkupTag::Close : MarkupTag::Open;
        return MarkupTag::None;
    }
    if (!sName.startsWith(QLatin1String("font"), Qt::CaseInsensitive)) return MarkupTag::None;
    if (bClose) return sName.size() == 4 ? MarkupTag::Close : MarkupTag::None;
    return sName.size() == 4 || sName[4].isSpace() ? MarkupTag::Open : MarkupTag::None;
}

qsizetype markupBoundAt(QStringView pText) {
    const char16_t* p = pText.utf16();
    const qsizetype n = pText.size();
    // Either bound takes more than kMarkupDepth tags, each starting with a "<": a line with fewer
    // (nearly every line) is settled by counting them.
    int iLess = 0;
    for (qsizetype i = nextLess(p, 0, n); i < n && iLess <= kMarkupDepth; i = nextLess(p, i + 1, n))
        ++iLess;
    if (iLess <= kMarkupDepth) return -1;
    int iDepth = 0, iTags = 0;
    for (qsizetype i = nextLess(p, 0, n); i < n; i = nextLess(p, i + 1, n)) {
        const qsizetype iEnd = pText.indexOf(QLatin1Char('>'), i + 1);
        if (iEnd < 0) return -1; // a cue left open: the rest is left out
        const MarkupTag eTag = markupTag(pText.sliced(i + 1, iEnd - i - 1));
        if (eTag != MarkupTag::None) {
            if (iTags == kMarkupTags || (eTag == MarkupTag::Open && iDepth == kMarkupDepth)) return i;
            ++iTags;
            iDepth = eTag == MarkupTag::Open ? iDepth + 1 : qMax(0, iDepth - 1);
        }
        i = iEnd;
    }
    return -1;
}

QStringView titleLineCut(QStringView pText, bool& pCut) {
    pCut = pText.size() > kTitleLineChars;
    if (!pCut) return pText;
    qsizetype n = kTitleLineChars;
    if (pText[n - 1].isHighSurrogate() && pText[n].isLowSurrogate()) --n;
    return pText.first(n);
}
