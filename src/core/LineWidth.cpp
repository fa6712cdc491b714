#include "LineWidth.h"

#include <QGuiApplication>

namespace {
constexpr char16_t kLatinEnd = 0x250; // end of Latin Extended-B
}

LineWidthCheck::LineWidthCheck(const QFont& pDisplayFont, int pBasW)
    : oMetr(pDisplayFont), iBasW(pBasW), lAdvance(kLatinEnd, -1) {}

bool LineWidthCheck::tooWide(const QString& pBare) const {
    // Kerning moves a Latin line by a few pixels; it never doubles it. So a line whose characters,
    // measured one by one, add up to less than half the limit cannot be too wide.
    const qint64 iLimit = (qint64(iBasW) + 1) * 5 / 4; // the smallest pixel width that is too wide
    qint64 iSum = 0;
    bool bPlain = true;
    for (const QChar c : pBare) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= kLatinEnd) {
            bPlain = false;
            break;
        }
        int& iAdv = lAdvance[u];
        if (iAdv < 0) iAdv = oMetr.horizontalAdvance(c);
        iSum += iAdv;
    }
    if (bPlain && iSum * 2 < iLimit) return false;
    return isTooWide(displayWidth(pBare), iBasW);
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
