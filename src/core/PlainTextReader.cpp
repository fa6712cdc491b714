/*
 * Turns a text file into titles, one for each line, whose parts between backslashes become at most
 * four display lines. Each part is cut if need be, then formatted, then checked and measured, so
 * each of these steps works on what the one before left. Counts, problems and the widest lines
 * gather in one result, which is filled even when the titles themselves are not kept.
 */
#include "TitleReader.h"

#include "TitleReadSteps.h"
#include "TitleScan.h"

#include <limits>
#include <utility>

using namespace titleread;
using titlescan::trimView;

TitleFileResult readPlainText(TitleText& pText, TitleReadState& pState, const TitleReadOptions& pOptions) {
    TitleFileResult oRead;
    std::unique_ptr<LineJudge> pMeasurer;
    QString sBare;
    oRead.fileLines = int(qMin<qint64>(pText.lineCount(), std::numeric_limits<int>::max()));
    if (pOptions.keepTitles) oRead.titles.reserve(oRead.fileLines); // one title a line
    pause(pOptions);
    int iLine = 0;
    while (!pText.atEnd()) {
        ++iLine;
        report(pOptions, iLine, oRead.fileLines);
        // its parts between the "\\", the first four of them
        const QStringView sTitle = trimView(pText.next());
        if (pOptions.markInvalid && sTitle.contains(QChar::ReplacementCharacter)) {
            oRead.problems += QStringLiteral("|%1 - ").arg(iLine) + kInvalidUtf8;
            oRead.warn = true;
        }
        QStringView lPart[4];
        int nPart = 0;
        // An empty line still gives one empty part, so the title number stays equal to the line
        // number. A backslash at the end adds an empty part, and text after a fourth backslash is
        // dropped: a\b\c\d\e yields a to d.
        for (qsizetype iFrom = 0; nPart < 4;) {
            const qsizetype iSep = sTitle.indexOf(QLatin1Char('\\'), iFrom);
            lPart[nPart++] = sTitle.sliced(iFrom, (iSep < 0 ? sTitle.size() : iSep) - iFrom);
            if (iSep < 0) break;
            iFrom = iSep + 1;
        }
        TitleRecord oTitl;
        oTitl.number = iLine;
        oTitl.lineCount = nPart;
        oTitl.lines.resize(4);
        const int iRow = ++oRead.titleCount;
        for (int k = 0; k < oTitl.lineCount; ++k) {
            bool bCut = false;
            lPart[k] = titleLineCut(lPart[k], bCut);
            formatLineInto(lPart[k], pState.form, oTitl.lines[k]);
            // One part can give both problems; a null pointer stands for one that is absent.
            for (const QString* pProb :
                 {bCut ? &kLineCut : nullptr, markupBoundAt(oTitl.lines[k]) >= 0 ? &kMarkupBound : nullptr}) {
                if (!pProb) continue;
                oRead.problems += QStringLiteral("|%1 - ").arg(iLine) + *pProb;
                oRead.problemRows << iRow;
                oRead.warn = true;
            }
            // a .txt line is measured as read
            if (pOptions.measurer) bareTextInto(lPart[k], sBare);
            measure(pOptions, pMeasurer, oTitl.lines[k], sBare, iRow, iLine, 3 + k, oRead.widest,
                    oRead.problems, oRead.problemRows, oRead.warn);
        }
        oRead.gridCols = qMax(oRead.gridCols, oTitl.lineCount);
        // The move empties oTitl, so it has to follow the last read of it.
        if (pOptions.keepTitles) oRead.titles.append(std::move(oTitl));
    }
    report(pOptions, oRead.fileLines, oRead.fileLines);
    return oRead;
}
