#include "LineForm.h"

#include <array>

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

// Completes one style whose partner tag is missing. Returns whether a tag was added.
bool completeStyle(QString& sLine, unsigned& uMask, unsigned uOpen, QLatin1StringView sOpen,
                   QLatin1StringView sClose, bool& bOpen) {
    const unsigned uClose = uOpen << 1;
    bool bDone = false;
    if ((uMask & uOpen) && !(uMask & uClose)) {
        sLine.append(sClose);
        uMask |= uClose;
        bOpen = true;
        bDone = true;
    }
    if ((uMask & uClose) && !(uMask & uOpen)) {
        sLine.prepend(sOpen);
        uMask |= uOpen;
        bOpen = false;
        bDone = true;
    }
    return bDone;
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
bool scanLine(const QString& sLine, bool& bAngle) {
    // the characters any pattern starts with
    static constexpr auto kStart = [] {
        std::array<bool, 128> a{};
        for (char c : {'\t', ' ', '(', '[', '{', '<', '>'})
            a[size_t(c)] = true;
        return a;
    }();
    const auto* p = reinterpret_cast<const char16_t*>(sLine.constData());
    const qsizetype n = sLine.size();
    bAngle = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 128 || !kStart[c]) continue;
        if (c == u'\t') return true;
        if (c == u'<') bAngle = true;
        if (i + 1 == n) break;
        const char16_t d = p[i + 1];
        if (d == u' ' && (c == u' ' || c == u'(' || c == u'[' || c == u'{')) return true;
        if (c == u' ' && (d == u')' || d == u']' || d == u'}')) return true;
        if ((c == u'<' || c == u'>') && d == c) return true;
    }
    return false;
}

} // namespace

QString fFileLineForm(const QString& sLine, LineFormState& pState, QString* pBare) {
    QString sForm = sLine.trimmed();
    bool bAngle = false;
    if (scanLine(sForm, bAngle)) {
        tidy(sForm);
        bAngle = sForm.contains(QLatin1Char('<'));
    }

    // Without any "<" the line is its own bare text, whatever wrapping follows.
    if (pBare && !bAngle) *pBare = sForm;
    bool bD = false;
    unsigned uMask = bAngle ? tagMask(sForm) : 0;
    if (uMask) {
        bD |= completeStyle(sForm, uMask, kOpenB, QLatin1StringView("<b>"), QLatin1StringView("</b>"),
                            pState.bB);
        bD |= completeStyle(sForm, uMask, kOpenI, QLatin1StringView("<i>"), QLatin1StringView("</i>"),
                            pState.bI);
        bD |= completeStyle(sForm, uMask, kOpenU, QLatin1StringView("<u>"), QLatin1StringView("</u>"),
                            pState.bU);
    }
    if (!bD) {
        if (pState.bB) sForm = QLatin1String("<b>") + sForm + QLatin1String("</b>");
        if (pState.bI) sForm = QLatin1String("<i>") + sForm + QLatin1String("</i>");
        if (pState.bU) sForm = QLatin1String("<u>") + sForm + QLatin1String("</u>");
    }
    if (pBare && bAngle) *pBare = fGridTextClean(sForm);
    return sForm;
}

QString fGridTextClean(const QString& sText) {
    if (sText.isEmpty()) return sText;
    QString sBare = sText.trimmed();
    // One tag after the other, as a removal may join the text around it into another tag.
    static const char* const kTags[] = {"<b>", "</b>", "<i>", "</i>", "<u>", "</u>"};
    unsigned uMask = tagMask(sBare);
    for (int k = 0; k < 6 && uMask; ++k) {
        if (!(uMask & (1u << k))) continue;
        removeTag(sBare, QLatin1StringView(kTags[k]));
        uMask = tagMask(sBare);
    }
    return sBare;
}
