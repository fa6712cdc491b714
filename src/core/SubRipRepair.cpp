#include "TitleReader.h"

#include "TitleReadSteps.h"
#include "TitleScan.h"

#include <limits>
#include <utility>

// The SubRip reader that reads a file to its end, repairing what real files get wrong.

using namespace titleread;
using titlescan::isNumberLine;
using titlescan::kArrow;
using titlescan::looksLikeTimecode;

void SubRipReader::addRepair(int pLine, int pRows, const QString& sDesc) {
    addProblem(pLine, pRows, QStringLiteral("Repaired · ") + sDesc);
    ++iRepairs;
    bWarn = true;
}

TitleFileResult SubRipReader::readRepaired(TitleText& pText) {
    TitleFileResult oRead;
    oRead.srt = true;
    oRead.repaired = true;
    if (oOpts.keepTitles) oRead.titles.reserve(pText.bytes() / 64);
    if (oOpts.progress)
        oRead.fileLines = int(qMin<qint64>(pText.lineCount(), std::numeric_limits<int>::max()));
    pause(oOpts);

    // The lines one ahead: whether a line starts a title depends on the line after it.
    struct Line {
        QString text;
        int row = 0;
        bool valid = false;
        bool mark = false;    // held byte order marks, taken out
        bool invalid = false; // held malformed UTF-8
    };
    int iRows = 0;
    auto fetch = [&](Line& o) {
        o.valid = !pText.atEnd();
        if (!o.valid) return;
        ++iRows;
        report(oOpts, iRows, oRead.fileLines);
        o.row = iRows;
        o.text = pText.next().toString();
        o.mark = o.text.contains(QChar(0xFEFF));
        if (o.mark) o.text.remove(QChar(0xFEFF));
        o.text = o.text.trimmed();
        o.invalid = oOpts.markInvalid && o.text.contains(QChar::ReplacementCharacter);
    };
    Line oCur, oNext;
    fetch(oCur);
    fetch(oNext);
    auto step = [&] {
        std::swap(oCur, oNext);
        fetch(oNext);
    };
    // what a line of title pNumb brings to the problem list besides its own kind
    auto note = [&](const Line& o, int pNumb) {
        if (o.mark) addRepair(pNumb, o.row, QStringLiteral("byte order mark inside the text removed"));
        if (o.invalid) {
            addProblem(pNumb, o.row, kInvalidUtf8);
            bWarn = true;
        }
    };

    // The title read last stays open until the next one starts: text after an empty line may
    // still belong to it.
    QStringList lRaw;
    QList<int> lRawRow;
    bool bOpen = false;
    int iFileNumb = -1; // the number the file gave the last title, -1 when it gave none
    auto close = [&] {
        if (!bOpen) return;
        bOpen = false;
        if (lRaw.size() > 4) {
            addRepair(iLine, lRawRow[4], QStringLiteral("%1 text lines joined into 4").arg(lRaw.size()));
            // a title of very many lines (a file that lost its empty lines) in one pass
            if (lRaw.size() > 16) {
                lRaw[3] = lRaw.mid(3).join(QLatin1Char(' '));
                lRaw.resize(4);
                lRawRow.resize(4);
            }
            // the two neighbours that make the shortest line, until four are left
            while (lRaw.size() > 4) {
                qsizetype iBest = 0;
                for (qsizetype k = 1; k + 1 < lRaw.size(); ++k)
                    if (lRaw[k].size() + lRaw[k + 1].size() < lRaw[iBest].size() + lRaw[iBest + 1].size())
                        iBest = k;
                lRaw[iBest] += QLatin1Char(' ') + lRaw[iBest + 1];
                lRaw.removeAt(iBest + 1);
                lRawRow.removeAt(iBest + 1);
            }
        }
        iCount = int(lRaw.size());
        for (int k = 0; k < iCount; ++k) {
            takeTextLine(k, lRaw[k], lRawRow[k], iLine);
        }
        storeTitle(oRead);
        lRaw.clear();
        lRawRow.clear();
    };
    // Text lines up to an empty line, or up to the next title when its empty line is missing.
    auto takeText = [&](int pNumb) {
        while (oCur.valid && !oCur.text.isEmpty()) {
            const bool bNumbered = isNumberLine(oCur.text) && oNext.valid && looksLikeTimecode(oNext.text);
            if (bNumbered || looksLikeTimecode(oCur.text)) {
                addRepair(pNumb, oCur.row, QStringLiteral("empty line missing before the next title"));
                return;
            }
            note(oCur, pNumb);
            lRaw << oCur.text;
            lRawRow << oCur.row;
            step();
        }
    };
    // A title that cannot be repaired: its lines up to the next empty line are left out.
    auto skip = [&](const QString& sWhy) {
        close();
        addProblem(iLine + 1, oCur.row, QStringLiteral("Skipped · ") + sWhy);
        ++iSkipped;
        bWarn = true;
        note(oCur, iLine + 1);
        step();
        while (oCur.valid && !oCur.text.isEmpty() &&
               !(isNumberLine(oCur.text) && oNext.valid && looksLikeTimecode(oNext.text)) &&
               !looksLikeTimecode(oCur.text)) {
            note(oCur, iLine + 1);
            step();
        }
    };

    bool bGap = true; // an empty line has ended the last title (or none has started)
    while (oCur.valid) {
        if (oCur.text.isEmpty()) {
            note(oCur, iLine);
            // one empty line ends a title; more are a slip, unless nothing but blanks follows
            if (!bGap && (bOpen || bStored)) {
                bGap = true;
            } else if (oNext.valid && !(oNext.text.isEmpty() && pText.restIsBlank())) {
                addRepair(iLine, oCur.row, QStringLiteral("extra empty line left out"));
                while (oNext.valid && oNext.text.isEmpty())
                    step();
            }
            step();
            continue;
        }
        bGap = false;
        const int iNumb = iLine + 1;
        const bool bNextTime = oNext.valid && looksLikeTimecode(oNext.text);
        QString sNumbRepair;
        int iRead = -1;
        if (isNumberLine(oCur.text) && bNextTime) {
            bool bNumb = false;
            iRead = oCur.text.toInt(&bNumb);
            if (!bNumb) iRead = -1;
            if (iFileNumb >= 0 && iRead != iFileNumb + 1 && iRead != iNumb)
                sNumbRepair = QStringLiteral("title number read: %1, now: %2").arg(oCur.text).arg(iNumb);
        } else if (looksLikeTimecode(oCur.text)) {
            sNumbRepair = QStringLiteral("title number missing, now: %1").arg(iNumb);
        } else if (bNextTime) {
            sNumbRepair = QStringLiteral("title number read: '%1', now: %2").arg(oCur.text).arg(iNumb);
        } else if (!isNumberLine(oCur.text) && bOpen) {
            // an empty line inside the title before: its text goes on
            addRepair(iLine, oCur.row,
                      QStringLiteral("empty line inside the title, the text after it joined"));
            takeText(iLine);
            continue;
        } else {
            skip(isNumberLine(oCur.text) ? QStringLiteral("title without a timecode")
                                         : QStringLiteral("text outside a title"));
            continue;
        }
        // the number line, if any, and then the timecode line
        Line oNumb;
        if (!looksLikeTimecode(oCur.text)) {
            oNumb = oCur;
            step();
        }
        QString sTime;
        QStringList lRepairs;
        if (!readTimecodeLine(oCur.text, sTime, lRepairs)) {
            if (oNumb.valid) note(oNumb, iNumb);
            skip(QStringLiteral("timecode that cannot be read"));
            continue;
        }
        close();
        iLine = iNumb;
        iFileNumb = iRead >= 0 ? iRead : -1;
        if (oNumb.valid) note(oNumb, iLine);
        if (!sNumbRepair.isEmpty()) addRepair(iLine, oNumb.valid ? oNumb.row : oCur.row, sNumbRepair);
        if (!lRepairs.isEmpty())
            addRepair(iLine, oCur.row, QStringLiteral("timecode: ") + lRepairs.join(", "));
        note(oCur, iLine);
        fFileSrtxVeriHour(oCur.row, sTime, iLine);
        const qsizetype iArrow = sTime.indexOf(kArrow);
        if (oOpts.keepTitles) sStar = sTime.left(iArrow);
        sStop = sTime.mid(iArrow + kArrow.size());
        bPending = true;
        bOpen = true;
        step();
        takeText(iLine);
    }
    close();
    if (bStored) oRead.lastTimeOut = sLast;
    if (!oOpts.progress) oRead.fileLines = iRows;
    report(oOpts, oRead.fileLines, oRead.fileLines);
    oRead.problems = sProblems;
    oRead.problemRows = lProbRows;
    oRead.warn = bWarn;
    oRead.widest = oWidest;
    oRead.repairs = iRepairs + iSkipped;
    oRead.skipped = iSkipped;
    return oRead;
}
