#include "TitleReader.h"

#include "TitleReadSteps.h"
#include "TitleScan.h"

#include <limits>

// The SubRip reader: a .srt text read line by line as the format wants it, stopping where its
// structure breaks.

using namespace titleread;
using titlescan::arrowIn;
using titlescan::isNumberLine;
using titlescan::kArrow;
using titlescan::trimView;

void SubRipReader::takeTextLine(int k, QStringView sText, int iRows, int pLine) {
    bool bCut = false;
    const QStringView sLine = titleLineCut(sText, bCut);
    if (bCut) {
        addProblem(pLine, iRows, QStringLiteral("Text line · ") + kLineCut);
        bWarn = true;
    }
    // a file only checked makes a line's bare text when a measure needs it (storeTitle)
    qsizetype iBare = -1;
    if (oOpts.keepTitles)
        bOwnBare[k] = formatLineInto(sLine, oState.form, lText[k], lBare[k]);
    else
        iBare = formatLineInto(sLine, oState.form, lText[k]);
    const linerule::LineCharacters oChars = linerule::scanCharacters(lText[k]);
    verifyText(iRows, lText[k], pLine, oChars);
    if (markupBoundAt(lText[k]) >= 0) {
        addProblem(pLine, iRows, QStringLiteral("Text line · ") + kMarkupBound);
        bWarn = true;
    }
    // the bare text's sum: the formatted line's without its tags, 3 halves each character
    lHalves[k] = iBare >= 0 && oChars.halves >= 0 ? oChars.halves - 3 * (lText[k].size() - iBare) : -1;
}

void SubRipReader::storeTitle(TitleFileResult& oRead) {
    const int iRow = ++oRead.titleCount;
    oRead.gridCols = qMax(oRead.gridCols, iCount);
    iStoredRows = iRow;
    // lines from iCount on hold what an earlier title left there: this title has none
    static const QString kNone;
    auto text = [this](int k) -> const QString& { return k < iCount ? lText[k] : kNone; };
    // a line without text changes nothing
    for (int k = 0; k < iCount; ++k) {
        if (!oOpts.keepTitles && oOpts.measurer) {
            // a file only checked: the bare text is made only for a line its characters do not settle
            if (!pMeasurer) pMeasurer = oOpts.measurer();
            if (pMeasurer->fitsByCharacters(lHalves[k])) continue;
            bareTextInto(lText[k], lBare[k]);
            bOwnBare[k] = true;
        }
        measure(oOpts, pMeasurer, text(k), bOwnBare[k] ? lBare[k] : lText[k], iRow, iLine, 3 + k, oWidest,
                sProblems, lProbRows, bWarn);
    }
    if (oOpts.keepTitles) {
        TitleRecord oTitl;
        oTitl.timeIn = sStar;
        oTitl.timeOut = sStop;
        oTitl.number = iLine;
        oTitl.lineCount = iCount;
        oTitl.lines = QStringList{text(0), text(1), text(2), text(3)};
        oRead.titles.append(std::move(oTitl));
    }
    sLast.swap(sStop);
    bStored = true;
    bPending = false;
    empty(sStar);
    empty(sStop);
    iCount = 0;
}

TitleFileResult SubRipReader::read(TitleText& pText) {
    TitleFileResult oRead;
    oRead.srt = true;
    if (oOpts.keepTitles) oRead.titles.reserve(pText.bytes() / 64); // a title takes some 90 bytes
    // The line count is due before the first line only for the progress report; without one it is
    // the lines read plus those left unread.
    if (oOpts.progress)
        oRead.fileLines = int(qMin<qint64>(pText.lineCount(), std::numeric_limits<int>::max()));
    pause(oOpts);
    int iStru = 1, iRows = 0;
    bool bOk = true;
    // The last text line was a number: a timecode after it is the next title, whose empty line
    // before it is missing. The number line leaves the title it was read into, and the reading
    // stops there as at any missing empty line.
    bool bNumberBefore = false;
    auto swallowsNext = [&](QStringView sLine) {
        QString sTime;
        QStringList lRepairs;
        if (sLine.isEmpty() || !readTimecodeLine(sLine, sTime, lRepairs)) return false;
        --iCount;
        addProblem(iLine, iRows - 1, QStringLiteral("Line break not found, empty line expected"));
        addStop(iLine, iRows - 1);
        return true;
    };
    while (bOk && !pText.atEnd()) {
        ++iRows;
        report(oOpts, iRows, oRead.fileLines);
        const QStringView sText = trimView(pText.next());
        if (oOpts.markInvalid && sText.contains(QChar::ReplacementCharacter)) {
            addProblem(iStru == 1 ? iLine + 1 : iLine, iRows, kInvalidUtf8);
            bWarn = true;
        }
        // Blank lines after the last title end the file; they are not a missing title.
        if (iStru == 1 && sText.isEmpty() && pText.restIsBlank()) break;
        if (iStru == 1 && bPending) storeTitle(oRead);
        switch (iStru) {
        case 1: {
            bNumberBefore = false;
            const int iNumb = fFileSrtxVeriNumb(iRows, sText, iLine);
            if (iNumb < 0) {
                bOk = false;
                break;
            }
            iLine = iNumb;
            bPending = true;
            iStru = 2;
            break;
        }
        case 2: {
            if (!fFileSrtxVeriHour(iRows, sText, iLine)) {
                bOk = false;
                break;
            }
            // the first arrow: a malformed line may hold one before position 12
            const qsizetype iArrow = arrowIn(sText);
            // the time in is kept with the title only
            if (iArrow < 0) {
                if (oOpts.keepTitles) assign(sStar, sText);
                empty(sStop);
            } else {
                if (oOpts.keepTitles) assign(sStar, sText.left(iArrow));
                const QStringView sRest = sText.sliced(iArrow + kArrow.size());
                const qsizetype iNext = arrowIn(sRest);
                assign(sStop, iNext < 0 ? sRest : sRest.left(iNext));
            }
            iStru = 3;
            break;
        }
        case 3:
        case 4:
        case 5:
        case 6: {
            const int k = iStru - 3;
            if (bNumberBefore && swallowsNext(sText)) {
                bOk = false;
                break;
            }
            if (sText.isEmpty()) {
                iStru = 1;
            } else {
                takeTextLine(k, sText, iRows, iLine);
                iCount = k + 1;
                ++iStru;
                bNumberBefore = isNumberLine(sText);
            }
            break;
        }
        default:
            if (bNumberBefore && swallowsNext(sText)) {
                bOk = false;
                break;
            }
            if (!fFileSrtxVeriBlan(iRows, sText, iLine))
                bOk = false;
            else
                iStru = 1;
            break;
        }
    }
    // A file that ends where a timecode is due has lost the rest of its last title.
    if (bOk && iStru == 2) {
        addProblem(iLine, iRows + 1, QStringLiteral("Timecode · unexpected empty line"));
        bWarn = true;
    }
    if (bPending) storeTitle(oRead);
    if (bStored) oRead.lastTimeOut = sLast;
    if (!oOpts.progress)
        oRead.fileLines =
            int(qMin<qint64>(qint64(iRows) + pText.restLines(), std::numeric_limits<int>::max()));
    report(oOpts, oRead.fileLines, oRead.fileLines);
    oRead.problems = sProblems;
    oRead.problemRows = lProbRows;
    oRead.warn = bWarn;
    oRead.widest = oWidest;
    oRead.stopped = !bOk;
    return oRead;
}
