#include "LineWidth.h"

#include <QGuiApplication>

namespace {
constexpr char16_t kLatinEnd = 0x250; // end of Latin Extended-B
constexpr int kUnmeasured = -1, kNotSimple = -2;
} // namespace

LineWidthCheck::LineWidthCheck(const QFont& pDisplayFont, int pBasW)
    : oMetr(pDisplayFont), iBasW(pBasW), lAdvance(kLatinEnd, kUnmeasured) {
    // Latin letters, digits and punctuation only: not the control characters nor the soft hyphen,
    // which a shaped line may show otherwise than the character measured alone.
    for (char16_t u = 0; u < 0x20; ++u)
        lAdvance[u] = kNotSimple;
    for (char16_t u = 0x7F; u <= 0x9F; ++u)
        lAdvance[u] = kNotSimple;
    lAdvance[0xAD] = kNotSimple;
}

bool LineWidthCheck::tooWide(const QString& pBare) const {
    return !fitsByCharacters(pBare) && isTooWide(displayWidth(pBare), iBasW);
}

bool LineWidthCheck::tooWide(QStringView pBare) const {
    return !fitsByCharacters(pBare) && isTooWide(displayWidth(pBare.toString()), iBasW);
}

bool LineWidthCheck::fitsByCharacters(QStringView pBare) const {
    // Kerning moves a Latin line by a few pixels; it never doubles it. So a line whose characters,
    // measured one by one, add up to less than half the limit cannot be too wide.
    const qint64 iLimit = (qint64(iBasW) + 1) * 5 / 4; // at most the smallest pixel width that is too wide
    qint64 iSum = 0;
    bool bPlain = true;
    int* pAdvance = lAdvance.data();
    for (const QChar c : pBare) {
        const char16_t u = c.unicode();
        int iAdv = u < kLatinEnd ? pAdvance[u] : kNotSimple;
        if (iAdv == kUnmeasured) iAdv = pAdvance[u] = oMetr.horizontalAdvance(c);
        if (iAdv == kNotSimple) {
            bPlain = false;
            break;
        }
        iSum += iAdv;
    }
    return bPlain && iSum * 2 < iLimit;
}

int LineWidthCheck::displayWidth(const QString& pBare) const {
    return pBare.isEmpty() ? 0 : oMetr.horizontalAdvance(pBare);
}

QString LineWidthCheck::tooWideProblem(int pLine) {
    return QStringLiteral("|%1 - Line is too wide").arg(pLine);
}

QFont LineWidthCheck::defaultDisplayFont() {
    return QFont(QGuiApplication::font().family(), 22, QFont::Normal);
}
