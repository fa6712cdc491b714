// The floors' judging of a title line against the screen width: the display font of the built-in
// settings (the application's family at 22 points), and the rule that a line is too wide when its
// width in that font, divided by 1.25 and truncated, is greater than the usable width (the screen's
// width less 2 pixels). Needs a QGuiApplication.
#pragma once

#include <QChar>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>

#include <cmath>
#include <type_traits>
#include <vector>

namespace floorfit {

inline QFont displayFont() {
    return QFont(QGuiApplication::font().family(), 22);
}

inline bool isTooWide(int pPixels, int pUsable) {
    return int(pPixels / 1.25) > pUsable;
}

// What one line of a title is found to be.
struct LineVerdict {
    bool tooWide = false;
    bool unprintable = false; // a control character, a soft hyphen or another character not printed
};

// Judges lines as a careful Qt program does without shaping each: the advances of the Latin
// characters (below U+0250), each measured alone the first time it comes and kept in 64ths of a
// pixel rounded up, are summed with a tenth and 3 pixels of headroom for kerning; only a line that this bound
// cannot clear, or that holds another character, is shaped with QFontMetrics::horizontalAdvance. Markup tags
// ("<i>", any
// "<...>") are not drawn, so they are not measured.
class LineFit {
public:
    explicit LineFit(int pUsable)
        : oExact(displayFont()), oChar(displayFont()), lAdvance(0x250, -1), iUsable(pUsable) {}

    // pText: the line's characters, bytes of ASCII or Latin-1 (char) or UTF-16 (char16_t).
    template <class C> LineVerdict judge(const C* pText, qsizetype pSize) {
        using U = std::make_unsigned_t<C>;
        LineVerdict o;
        qint64 iSum = 0; // 64ths of a pixel
        bool bShape = false;
        for (qsizetype i = 0; i < pSize; ++i) {
            const char16_t u = char16_t(U(pText[i]));
            if (const qsizetype iEnd = tagEnd(pText, i, pSize); iEnd > 0) {
                i = iEnd;
                continue;
            }
            if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD) {
                o.unprintable = bShape = true;
            } else if (u >= 0x250) {
                bShape = true;
                char32_t uCode = u;
                if (QChar::isHighSurrogate(u) && i + 1 < pSize &&
                    QChar::isLowSurrogate(char16_t(U(pText[i + 1]))))
                    uCode = QChar::surrogateToUcs4(u, char16_t(U(pText[++i])));
                if (!QChar::isPrint(uCode)) o.unprintable = true;
                continue;
            }
            qint32& iAdvance = lAdvance[u];
            if (iAdvance < 0) iAdvance = qint32(std::ceil(oChar.horizontalAdvance(QChar(u)) * 64.0));
            iSum += iAdvance;
        }
        if (bShape || isTooWide(int(double(iSum) / 64.0 * 1.1) + 3, iUsable))
            o.tooWide = isTooWide(shaped(pText, pSize), iUsable);
        return o;
    }

private:
    // Where the tag that opens at pText[i] ends (its ">"), or -1 when no tag opens there.
    template <class C> static qsizetype tagEnd(const C* pText, qsizetype i, qsizetype pSize) {
        if (pText[i] != C('<')) return -1;
        for (qsizetype j = i + 1; j < pSize; ++j)
            if (pText[j] == C('>')) return j;
        return -1;
    }

    template <class C> int shaped(const C* pText, qsizetype pSize) const {
        using U = std::make_unsigned_t<C>;
        QString sDrawn;
        sDrawn.reserve(pSize);
        for (qsizetype i = 0; i < pSize; ++i) {
            if (const qsizetype iEnd = tagEnd(pText, i, pSize); iEnd > 0) {
                i = iEnd;
                continue;
            }
            sDrawn += QChar(char16_t(U(pText[i])));
        }
        return oExact.horizontalAdvance(sDrawn);
    }

    QFontMetrics oExact;
    QFontMetricsF oChar;
    std::vector<qint32> lAdvance; // by character below U+0250, in 64ths of a pixel; -1 until measured
    int iUsable;
};

} // namespace floorfit
