#include "TitleReader.h"

#include "LineWidth.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

const QString kArrow = QStringLiteral(" --> ");

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Index (1-based) of the last line holding more than white space; 0 when there is none.
int lastContentLine(QStringView pText) {
    LineCursor oCurs(pText);
    int iLine = 0, iLast = 0;
    while (!oCurs.atEnd()) {
        ++iLine;
        if (!oCurs.next().trimmed().isEmpty()) iLast = iLine;
    }
    return iLast;
}

void report(const TitleReadOptions& pOpts, int iDone, int iTotal) {
    if (pOpts.progress) pOpts.progress(iDone, iTotal);
}

// Hands one stored line to the measuring callback and records a too wide line.
void measure(const TitleReadOptions& pOpts, const LineMeasure& oLine, QString& gFileErro, bool& gWarn) {
    if (pOpts.measure && pOpts.measure(oLine)) {
        gFileErro += LineWidthCheck::tooWideProblem(oLine.line);
        gWarn = true;
    }
}

} // namespace

QStringView LineCursor::next() {
    const qsizetype iFrom = iPos;
    const qsizetype n = oText.size();
    const QChar* p = oText.data();
    qsizetype i = iFrom;
    while (i < n && p[i] != QLatin1Char('\n') && p[i] != QLatin1Char('\r'))
        ++i;
    QStringView oLine = oText.sliced(iFrom, i - iFrom);
    if (i < n && p[i] == QLatin1Char('\r') && i + 1 < n && p[i + 1] == QLatin1Char('\n')) ++i;
    iPos = i < n ? i + 1 : n;
    return oLine;
}

int fFileSize(QStringView pText) {
    LineCursor oCurs(pText);
    int iLines = 0;
    while (!oCurs.atEnd()) {
        oCurs.next();
        ++iLines;
    }
    return iLines;
}

QStringList TitleFileResult::problemList() const {
    QStringList lProb = problems.split(QLatin1Char('|'));
    if (!lProb.isEmpty()) lProb.removeFirst();
    return lProb;
}

QString TitleFileResult::boundaryTime(bool pEndRow) const {
    if (!srt) return QString();
    return pEndRow ? QStringLiteral("99:99:99,999") : QStringLiteral("00:00:00,000");
}

bool loadTitleFile(const QString& pPath, QByteArray& pBytes, QString& pReason) {
    pBytes.clear();
    const QFileInfo oInfo(pPath);
    if (oInfo.exists() && oInfo.isDir()) {
        pReason = QStringLiteral("Is a directory");
        return false;
    }
    QFile oFile(pPath);
    if (!oFile.open(QIODevice::ReadOnly)) {
        pReason = oFile.errorString();
        return false;
    }
    if (oFile.size() > kMaxTitleFileBytes) {
        pReason = QStringLiteral("File too large (more than %1 MB)").arg(kMaxTitleFileBytes / (1024 * 1024));
        return false;
    }
    pBytes = oFile.readAll();
    if (oFile.error() != QFileDevice::NoError) {
        pReason = oFile.errorString();
        pBytes.clear();
        return false;
    }
    return true;
}

TitleFileResult readTitleBytes(const QByteArray& pBytes, bool pSrt, TitleReadState& pState,
                               const TitleReadOptions& pOptions) {
    const TitleEncoding oEnco = fFileEncoding(pBytes);
    const QString sText = decodeTitleText(pBytes, oEnco);
    TitleFileResult oRead =
        pSrt ? SubRipReader(pState, pOptions).fFileReadSrtx(sText) : fFileRead(sText, pState, pOptions);
    oRead.encoding = oEnco;
    return oRead;
}

// ------------------------------------------------------------------------------------ plain text

TitleFileResult fFileRead(const QString& pText, TitleReadState& pState, const TitleReadOptions& pOptions) {
    TitleFileResult oRead;
    oRead.fileLines = fFileSize(pText);
    LineCursor oCurs(pText);
    int iLine = 0;
    while (!oCurs.atEnd()) {
        ++iLine;
        report(pOptions, iLine, oRead.fileLines);
        const QList<QStringView> lPart = oCurs.next().trimmed().split(QLatin1Char('\\'));
        TitleRecord oTitl;
        oTitl.number = iLine;
        oTitl.lineCount = int(qMin<qsizetype>(lPart.size(), 4));
        oTitl.measured = oTitl.lineCount;
        oTitl.lines.resize(4);
        oTitl.bare.resize(4);
        const int iRow = int(oRead.titles.size()) + 1;
        for (int k = 0; k < oTitl.lineCount; ++k) {
            const QString sPart = lPart[k].toString();
            oTitl.lines[k] = fFileLineForm(sPart, pState.form);
            oTitl.bare[k] = fGridTextClean(sPart);
            measure(pOptions, {iRow, 3 + k, iLine, oTitl.lines[k], oTitl.bare[k]}, oRead.problems,
                    oRead.warn);
        }
        oRead.gridCols = qMax(oRead.gridCols, oTitl.lineCount);
        oRead.titles.append(std::move(oTitl));
    }
    report(pOptions, oRead.fileLines, oRead.fileLines);
    return oRead;
}

// --------------------------------------------------------------------------------------- SubRip

SubRipReader::SubRipReader(TitleReadState& pState, TitleReadOptions pOptions)
    : oState(pState), oOpts(std::move(pOptions)) {}

void SubRipReader::fProb(int pLine, int pRows, const QString& sDesc) {
    gFileErro += QStringLiteral("|%1 (file line %2) - ").arg(pLine).arg(pRows) + sDesc;
}

void SubRipReader::fStop(int pLine, int pRows) {
    fProb(pLine, pRows, QStringLiteral("STOPPED BEFORE END OF FILE"));
}

int SubRipReader::fFileSrtxVeriNumb(int iRows, const QString& sText, int pLine) {
    if (sText.isEmpty()) {
        fProb(pLine, iRows, QStringLiteral("Title number · unexpected empty line"));
        fStop(pLine, iRows);
        return -1;
    }
    if (!isDigit(sText.front())) {
        fProb(pLine, iRows, QStringLiteral("Title number · expected: %1").arg(pLine));
        fStop(pLine, iRows);
        return -1;
    }
    bool bNumb = false;
    int iRead = sText.toInt(&bNumb, 10);
    if (!bNumb) iRead = 0;
    const qint64 iWant = pLine == 0 ? qint64(iRead) : qint64(pLine) + 1;
    if (iRead == iWant) return iRead;
    gFileErro += QStringLiteral("|%1 (file line %2) - Title number · read: %3, expected: %1")
                     .arg(iWant)
                     .arg(iRows)
                     .arg(iRead);
    gWarn = true;
    return iRead;
}

bool SubRipReader::fFileSrtxVeriHour(int iRows, const QString& sText, int pLine) {
    if (pLine == 1) oState.iPrev = 0;
    if (sText.isEmpty()) {
        fProb(pLine, iRows, QStringLiteral("Timecode · unexpected empty line"));
        fStop(pLine, iRows);
        return false;
    }
    if (sText.size() != 29) {
        fProb(pLine, iRows, QStringLiteral("Timecode · wrong length (should be 29 char.)"));
        fStop(pLine, iRows);
        return false;
    }
    struct Rule {
        int count;
        int at[6];
        char must; // 'd' a decimal digit, else that character
        const char* desc;
    };
    static const Rule kRules[] = {
        {4, {0, 1, 17, 18}, 'd', "Timecode · wrong hours format"},
        {2, {2, 19}, ':', "Timecode · wrong separator, expected ':'"},
        {4, {3, 4, 20, 21}, 'd', "Timecode · wrong minutes format"},
        {2, {5, 22}, ':', "Timecode · wrong separator, expected ':'"},
        {4, {6, 7, 23, 24}, 'd', "Timecode · wrong seconds format"},
        {2, {8, 25}, ',', "Timecode · wrong separator, expected ','"},
        {6, {9, 10, 11, 26, 27, 28}, 'd', "Timecode · wrong milliseconds format"},
    };
    for (const Rule& oRule : kRules) {
        for (int k = 0; k < oRule.count; ++k) {
            const QChar c = sText[oRule.at[k]];
            if (oRule.must == 'd' ? isDigit(c) : c == QLatin1Char(oRule.must)) continue;
            fProb(pLine, iRows, QString::fromUtf8(oRule.desc));
            gWarn = true;
            return true;
        }
    }
    if (QStringView(sText).sliced(12, 5) != kArrow) {
        fProb(pLine, iRows,
              QStringLiteral("Timecode · wrong 'time in' - 'time out' separator, expected ' --> '"));
        gWarn = true;
        return true;
    }
    auto value = [&](int iFrom) {
        int iTime = 0;
        for (int i : {0, 1, 3, 4, 6, 7, 9, 10, 11})
            iTime = iTime * 10 + (sText[iFrom + i].unicode() - '0');
        return iTime;
    };
    const int iTimeIn = value(0), iTimeOut = value(17);
    if (iTimeIn >= iTimeOut) {
        fProb(pLine, iRows, QStringLiteral("Timecode · time in >= time out"));
        gWarn = true;
    } else if (iTimeIn < oState.iPrev) {
        fProb(pLine, iRows, QStringLiteral("Timecode · time in < previous time out"));
        gWarn = true;
    } else {
        oState.iPrev = iTimeOut;
    }
    return true;
}

bool SubRipReader::fFileSrtxVeriText(int iRows, const QString& sText, int pLine) {
    if (sText.isEmpty()) {
        fProb(pLine, iRows, QStringLiteral("Text line · unexpected empty line"));
        fStop(pLine, iRows);
        return false;
    }
    if (sText.size() >= 100) {
        fProb(pLine, iRows, QStringLiteral("Text line · line length > 99 char."));
        gWarn = true;
        return true;
    }
    // Judged by code point, so that a character outside the basic plane (a surrogate pair) is
    // printable when its code point is; the position is the index in the line.
    const qsizetype n = sText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sText[i];
        char32_t uCode = c.unicode();
        const bool bPair = c.isHighSurrogate() && i + 1 < n && sText[i + 1].isLowSurrogate();
        if (bPair) uCode = QChar::surrogateToUcs4(c, sText[i + 1]);
        if (!QChar::isPrint(uCode)) {
            fProb(pLine, iRows, QStringLiteral("Text line · non-printable character (at %1)").arg(i));
            gWarn = true;
            return true;
        }
        if (bPair) ++i;
    }
    return true;
}

bool SubRipReader::fFileSrtxVeriBlan(int iRows, const QString& sText, int pLine) {
    if (sText.isEmpty()) return true;
    fProb(pLine, iRows, QStringLiteral("Line break not found, empty line expected"));
    fStop(pLine, iRows);
    return false;
}

void SubRipReader::fStore(TitleFileResult& oRead) {
    TitleRecord oTitl;
    oTitl.timeIn = sStar;
    oTitl.timeOut = sStop;
    oTitl.number = iLine;
    oTitl.lineCount = iCount;
    oTitl.measured = 4;
    oTitl.lines.reserve(4);
    oTitl.bare.reserve(4);
    const int iRow = int(oRead.titles.size()) + 1;
    for (int k = 0; k < 4; ++k) {
        oTitl.lines.append(sTex[k]);
        oTitl.bare.append(fGridTextClean(sTex[k]));
        measure(oOpts, {iRow, 3 + k, iLine, oTitl.lines[k], oTitl.bare[k]}, gFileErro, gWarn);
    }
    oRead.lastTimeOut = sStop;
    oRead.titles.append(std::move(oTitl));
    sNumb.clear();
    sStar.clear();
    sStop.clear();
    for (QString& s : sTex)
        s.clear();
    iCount = 0;
}

TitleFileResult SubRipReader::fFileReadSrtx(const QString& pText) {
    TitleFileResult oRead;
    oRead.srt = true;
    oRead.fileLines = fFileSize(pText);
    // Blank lines after the last title end the file; they are not a missing title.
    const int iLast = lastContentLine(pText);
    LineCursor oCurs(pText);
    int iStru = 1, iRows = 0;
    bool bOk = true;
    while (bOk && !oCurs.atEnd()) {
        ++iRows;
        report(oOpts, iRows, oRead.fileLines);
        if (iStru == 1 && iRows > iLast) break;
        if (iStru == 1 && !sNumb.isEmpty()) fStore(oRead);
        const QString sText = oCurs.next().trimmed().toString();
        switch (iStru) {
        case 1: {
            const int iNumb = fFileSrtxVeriNumb(iRows, sText, iLine);
            if (iNumb < 0) {
                bOk = false;
                break;
            }
            iLine = iNumb;
            sNumb = sText;
            iStru = 2;
            break;
        }
        case 2: {
            if (!fFileSrtxVeriHour(iRows, sText, iLine)) {
                bOk = false;
                break;
            }
            const qsizetype iArrow = sText.indexOf(kArrow);
            if (iArrow < 0) {
                sStar = sText;
                sStop.clear();
            } else {
                sStar = sText.left(iArrow);
                const qsizetype iNext = sText.indexOf(kArrow, iArrow + kArrow.size());
                sStop = sText.mid(iArrow + kArrow.size(), iNext < 0 ? -1 : iNext - iArrow - kArrow.size());
            }
            iStru = 3;
            break;
        }
        case 3:
        case 4:
        case 5:
        case 6: {
            const int k = iStru - 3;
            if (sText.isEmpty()) {
                sTex[k].clear();
                iStru = 1;
            } else {
                sTex[k] = fFileLineForm(sText, oState.form);
                fFileSrtxVeriText(iRows, sTex[k], iLine);
                iCount = k + 1;
                oRead.gridCols = qMax(oRead.gridCols, iCount);
                ++iStru;
            }
            break;
        }
        default:
            if (!fFileSrtxVeriBlan(iRows, sText, iLine))
                bOk = false;
            else
                iStru = 1;
            break;
        }
    }
    // A file that ends where a timecode is due has lost the rest of its last title.
    if (bOk && iStru == 2) {
        fProb(iLine, iRows + 1, QStringLiteral("Timecode · unexpected empty line"));
        gWarn = true;
    }
    if (!sNumb.isEmpty()) fStore(oRead);
    report(oOpts, oRead.fileLines, oRead.fileLines);
    oRead.problems = gFileErro;
    oRead.warn = gWarn;
    oRead.stopped = !bOk;
    return oRead;
}
