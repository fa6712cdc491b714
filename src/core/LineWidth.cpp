#include "LineWidth.h"

#include "LineForm.h"
#include "WidestLines.h"

#include <QGuiApplication>

#include <limits>

namespace {
constexpr char16_t kLatinEnd = 0x250; // Basic Latin to Latin Extended-B
constexpr qsizetype kMeasured = 8192;
constexpr qsizetype kKnown = 4096; // widths kept; then the store starts again
} // namespace

LineWidth::LineWidth(const QFont& pFont) : oExact(pFont), oChar(pFont), lAdvance(kLatinEnd, -1.0) {}

int LineWidth::exact(const QString& pLine) const {
    if (pLine.isEmpty()) return 0;
    if (const auto it = oKnown.constFind(pLine); it != oKnown.cend()) return *it;
    const int iWidth = oExact.horizontalAdvance(pLine);
    if (oKnown.size() >= kKnown) oKnown.clear();
    oKnown.insert(pLine, iWidth);
    return iWidth;
}

int LineWidth::bound(QStringView pLine) {
    double dSum = 0.0;
    double* pAdvance = lAdvance.data();
    for (const QChar c : pLine) {
        const char16_t u = c.unicode();
        // control characters, C1 controls and the soft hyphen a shaped line may show otherwise
        // than the character measured alone
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u >= kLatinEnd) return -1;
        double& dAdv = pAdvance[u];
        if (dAdv < 0.0) dAdv = oChar.horizontalAdvance(c);
        dSum += dAdv;
    }
    return int(dSum * 1.1) + 3;
}

QFont LineWidth::defaultDisplayFont() {
    return QFont(QGuiApplication::font().family(), 22, QFont::Normal);
}

QFont LineWidth::defaultGridFont() {
    return QFont(QGuiApplication::font().family(), 9, QFont::Normal);
}

LineMeasurer::LineMeasurer(const TitleMetrics& pMetrics)
    : oDisplay(pMetrics.display), oGrid(pMetrics.grid), iBasW(pMetrics.basW), bExact(pMetrics.exact) {}

bool LineMeasurer::measure(const QString& pText, const QString& pBare, int pRow, int pLine, int pColumn,
                           WidestLines* pRank) {
    // A line without text is 0 wide: it changes nothing.
    if (pText.isEmpty() && pBare.isEmpty()) return false;
    // Cues and tags other than the styles are not drawn, so they take no width either; from the
    // markup bound on, the display draws the rest of the line as text.
    if (pBare.contains(QLatin1Char('<')))
        return measureDrawn(pText, drawnText(markupBoundAt(pText) >= 0 ? pText : pBare), pRow, pLine, pColumn,
                            pRank);
    return measureDrawn(pText, pBare, pRow, pLine, pColumn, pRank);
}

bool LineMeasurer::measureDrawn(const QString& pText, const QString& pBare, int pRow, int pLine, int pColumn,
                                WidestLines* pRank) {
    if (!bExact) {
        const int iDispBound = oDisplay.bound(pBare);
        if (iDispBound >= 0 && !LineWidth::isTooWide(iDispBound, iBasW) &&
            (!pRank || !pRank->mayChange(oGrid.bound(pText), iDispBound, pColumn)))
            return false;
    }
    // Shaping costs in proportion to the length: a line of megabytes is measured by its first
    // kMeasured characters, which already fill many screens (widths only grow with the text).
    const int iDisp = oDisplay.exact(pBare.size() > kMeasured ? pBare.left(kMeasured) : pBare);
    if (pRank) {
        const int iGrid = oGrid.exact(pText.size() > kMeasured ? pText.left(kMeasured) : pText);
        pRank->record(iGrid, iDisp, int(qMin<qsizetype>(pBare.size(), std::numeric_limits<int>::max())), pRow,
                      pLine, pColumn);
    }
    return LineWidth::isTooWide(iDisp, iBasW);
}

std::function<std::unique_ptr<LineJudge>()> measureLines(std::function<TitleMetrics()> pMetrics) {
    return [pMetrics = std::move(pMetrics)]() -> std::unique_ptr<LineJudge> {
        return std::make_unique<LineMeasurer>(pMetrics());
    };
}
