#include "TitleReader.h"

#include "BoundedFile.h"

#include "TitlePaths.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <limits>
#include <utility>

namespace {

const QString kArrow = QStringLiteral(" --> ");

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A line of digits only, as a title number is written.
bool isNumberLine(QStringView s) {
    if (s.isEmpty() || s.size() > 18 || !isDigit(s.front())) return false;
    for (QChar c : s)
        if (!isDigit(c)) return false;
    return true;
}

// A line built like a timecode line, readable or not: "-->" (or "->") with nothing but digits,
// separators, signs and blanks before it ("--> 00:00:05,000" has lost its time in), and a digit.
bool looksLikeTimecode(QStringView s) {
    const qsizetype iArrow = s.indexOf(QLatin1String("->"));
    if (iArrow < 0) return false;
    for (QChar c : s.first(iArrow))
        if (!isDigit(c) && !QStringView(u":,.- ").contains(c)) return false;
    for (QChar c : s)
        if (isDigit(c)) return true;
    return false;
}

// QStringView::trimmed, answered at once when both ends are printable ASCII.
QStringView trimView(QStringView s) {
    auto plain = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    if (s.isEmpty() || (plain(s.front()) && plain(s.back()))) return s;
    return s.trimmed();
}

// Where the first " --> " of a line starts, or -1.
qsizetype arrowIn(QStringView sText) {
    const char16_t* p = sText.utf16();
    const qsizetype n = sText.size();
    for (qsizetype i = 0; i + 5 <= n; ++i)
        if (p[i] == u' ' && p[i + 1] == u'-' && p[i + 2] == u'-' && p[i + 3] == u'>' && p[i + 4] == u' ')
            return i;
    return -1;
}

// Empties a string, keeping its buffer when it is its own.
void empty(QString& s) {
    if (s.isDetached())
        s.truncate(0);
    else
        s = QString();
}

// Makes pOut a copy of sText, in pOut's own buffer when it has one.
void assign(QString& pOut, QStringView sText) {
    if (sText.isEmpty()) return empty(pOut);
    memcpy(writableText(pOut, sText.size()), sText.utf16(), size_t(sText.size()) * sizeof(char16_t));
}

void report(const TitleReadOptions& pOpts, int iDone, int iTotal) {
    if (pOpts.progress) pOpts.progress(iDone, iTotal);
}

void pause(const TitleReadOptions& pOpts) {
    if (pOpts.pause) pOpts.pause();
}

// Measures one stored line into pWidest and records a too wide line in its place among the
// problems; the measurer is made at the first line with text.
void measure(const TitleReadOptions& pOpts, std::unique_ptr<LineJudge>& pMeasurer, const QString& sText,
             const QString& sBare, int iRow, int iLine, int iColumn, WidestLines& pWidest, QString& sProblems,
             QList<int>& pProbRows, bool& bWarn) {
    if (!pOpts.measurer || (sText.isEmpty() && sBare.isEmpty())) return;
    if (!pMeasurer) pMeasurer = pOpts.measurer();
    // a file only checked keeps no ranking
    if (pMeasurer->measure(sText, sBare, iRow, iLine, iColumn, pOpts.keepTitles ? &pWidest : nullptr)) {
        sProblems += linerule::tooWideProblem(iLine);
        pProbRows << iRow;
        bWarn = true;
    }
}

} // namespace

namespace {

// One time of a timecode line from s[i] on: [h:]m:s with 1..3 digits a field, then ",", "." or
// ":" and 0..3 fraction digits; i moves past it. lRepairs gets what differs from "HH:MM:SS,mmm".
bool readTime(QStringView s, qsizetype& i, QString& pOut, QStringList& lRepairs) {
    int lField[4] = {}, lDigits[4] = {};
    int nField = 0;
    QChar cFrac;
    while (nField < 4) {
        int iDigits = 0, iValue = 0;
        while (i < s.size() && isDigit(s[i]) && iDigits < 4) {
            iValue = iValue * 10 + (s[i].unicode() - '0');
            ++iDigits;
            ++i;
        }
        if (iDigits == 0 || iDigits > 3) return false;
        lField[nField] = iValue;
        lDigits[nField] = iDigits;
        ++nField;
        if (i < s.size() && s[i] == QLatin1Char(':') && nField < 4) {
            ++i;
            continue;
        }
        break;
    }
    // a fourth field is the fraction after a colon
    int iFrac = 0, iFracDigits = 0;
    if (nField == 4) {
        cFrac = QLatin1Char(':');
        iFrac = lField[3];
        iFracDigits = lDigits[3];
        nField = 3;
    } else if (i < s.size() && (s[i] == QLatin1Char(',') || s[i] == QLatin1Char('.'))) {
        cFrac = s[i];
        ++i;
        while (i < s.size() && isDigit(s[i]) && iFracDigits < 4) {
            iFrac = iFrac * 10 + (s[i].unicode() - '0');
            ++iFracDigits;
            ++i;
        }
        if (iFracDigits > 3) return false;
    }
    if (nField < 2) return false;
    if (i < s.size() && isDigit(s[i])) return false;
    const bool bHours = nField == 3;
    const int iH = bHours ? lField[0] : 0, iM = lField[bHours ? 1 : 0], iS = lField[bHours ? 2 : 1];
    if (iH > 99 || iM > 99 || iS > 99) return false;
    int iMs = iFrac;
    for (int k = iFracDigits; k < 3; ++k)
        iMs *= 10; // a fraction: ",5" is half a second
    if (!bHours)
        lRepairs << QStringLiteral("no hours");
    else if (lDigits[0] != 2)
        lRepairs << QStringLiteral("hours of %1 digit%2").arg(lDigits[0]).arg(lDigits[0] == 1 ? "" : "s");
    const int iMd = lDigits[bHours ? 1 : 0], iSd = lDigits[bHours ? 2 : 1];
    if (iMd != 2) lRepairs << QStringLiteral("minutes of %1 digit%2").arg(iMd).arg(iMd == 1 ? "" : "s");
    if (iSd != 2) lRepairs << QStringLiteral("seconds of %1 digit%2").arg(iSd).arg(iSd == 1 ? "" : "s");
    if (iFracDigits == 0)
        lRepairs << QStringLiteral("no milliseconds");
    else if (iFracDigits != 3)
        lRepairs
            << QStringLiteral("milliseconds of %1 digit%2").arg(iFracDigits).arg(iFracDigits == 1 ? "" : "s");
    if (!cFrac.isNull() && cFrac != QLatin1Char(','))
        lRepairs << QStringLiteral("'%1' before the milliseconds").arg(cFrac);
    pOut += QStringLiteral("%1:%2:%3,%4")
                .arg(iH, 2, 10, QLatin1Char('0'))
                .arg(iM, 2, 10, QLatin1Char('0'))
                .arg(iS, 2, 10, QLatin1Char('0'))
                .arg(iMs, 3, 10, QLatin1Char('0'));
    return true;
}

} // namespace

bool readTimecodeLine(QStringView pText, QString& pLine, QStringList& pRepairs) {
    pLine.clear();
    pRepairs.clear();
    QStringList lIn, lOut;
    qsizetype i = 0;
    if (!readTime(pText, i, pLine, lIn)) return false;
    const qsizetype iBlank = i;
    while (i < pText.size() && pText[i].isSpace())
        ++i;
    // the arrow, or the short one some files have
    const bool bLong = pText.sliced(i).startsWith(QLatin1String("-->"));
    if (!bLong && !pText.sliced(i).startsWith(QLatin1String("->"))) return false;
    const qsizetype iArrow = i;
    i += bLong ? 3 : 2;
    const bool bSpaces = iArrow - iBlank == 1 && pText[iBlank] == QLatin1Char(' ') && i < pText.size() &&
                         pText[i] == QLatin1Char(' ');
    while (i < pText.size() && pText[i].isSpace())
        ++i;
    const bool bOneAfter = bSpaces && i == iArrow + (bLong ? 4 : 3);
    pLine += kArrow;
    if (!readTime(pText, i, pLine, lOut)) return false;
    // what the two times got wrong, each once
    for (const QString& sRepair : std::as_const(lOut))
        if (!lIn.contains(sRepair)) lIn << sRepair;
    pRepairs = lIn;
    if (!bLong) pRepairs << QStringLiteral("arrow written '->'");
    if (!bOneAfter) pRepairs << QStringLiteral("spaces around the arrow");
    if (i < pText.size()) {
        if (!pText[i].isSpace()) return false;
        pRepairs << QStringLiteral("text after the timecode");
    }
    return true;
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
    return readRegularFile(pPath, kMaxTitleFileBytes, pBytes, pReason);
}

namespace {

// estimateTitleCount of one part: the arrows that start in its first n bytes (it has two more
// where it is not the last), or its LF and CR bytes.
void countTitles(const unsigned char* p, qsizetype n, qsizetype iEnd, bool pSrt, qint64& iArrows, qint64& iLf,
                 qint64& iCr) {
    // Without branches on the bytes, so that the compiler can take many at a time.
    if (pSrt) {
        // "-->" cannot overlap itself: every place it starts is one more
        qsizetype i = 0;
#ifdef __SSE2__
        // sixteen places at a time, each place's three bytes compared at once
        for (; i + 16 <= n && i + 18 <= iEnd; i += 16) {
            auto at = [&](int k, char c) {
                return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k)),
                                      _mm_set1_epi8(c));
            };
            const __m128i oArrow = _mm_and_si128(_mm_and_si128(at(0, '-'), at(1, '-')), at(2, '>'));
            const __m128i oSums = _mm_sad_epu8(_mm_and_si128(oArrow, _mm_set1_epi8(1)), _mm_setzero_si128());
            iArrows += _mm_cvtsi128_si32(oSums) + _mm_cvtsi128_si32(_mm_srli_si128(oSums, 8));
        }
#endif
        for (; i < n && i + 2 < iEnd; ++i)
            iArrows += qint64(p[i] == '-') & qint64(p[i + 1] == '-') & qint64(p[i + 2] == '>');
        return;
    }
    for (qsizetype i = 0; i < n; ++i) {
        iLf += qint64(p[i] == '\n');
        iCr += qint64(p[i] == '\r');
    }
}

} // namespace

qint64 estimateTitleCount(const QByteArray& pBytes, bool pSrt) {
    TitleBytes oBytes(pBytes);
    return estimateTitleCount(oBytes, pSrt);
}

qint64 estimateTitleCount(TitleBytes& pBytes, bool pSrt) {
    constexpr qsizetype kPart = 1 << 20;
    qint64 iArrows = 0, iLf = 0, iCr = 0;
    for (qsizetype iFrom = 0; iFrom < pBytes.size(); iFrom += kPart) {
        // two bytes more, for an arrow that starts in the last two
        const QByteArrayView w = pBytes.at(iFrom, kPart + 2);
        if (w.isEmpty()) break;
        countTitles(reinterpret_cast<const unsigned char*>(w.data()), qMin(kPart, w.size()), w.size(), pSrt,
                    iArrows, iLf, iCr);
        if (w.size() <= kPart) break;
    }
    // LF, CRLF or CR line ends: the larger count of the two characters is the line count.
    return pSrt ? iArrows : qMax(iLf, iCr) + 1;
}

bool titleFileFits(const QByteArray& pBytes, bool pSrt, const TitleReadOptions& pOptions, qint64 pFree,
                   QString& pReason) {
    TitleBytes oBytes(pBytes);
    return titleFileFits(oBytes, pSrt, pOptions, pFree, pReason);
}

bool titleFileFits(TitleBytes& pBytes, bool pSrt, const TitleReadOptions& pOptions, qint64 pFree,
                   QString& pReason) {
    if (pFree < 0) return true;
    // the titles are counted only when they are kept, or for the message
    qint64 iTitles = pOptions.keepTitles ? estimateTitleCount(pBytes, pSrt) : -1;
    // room for the bytes and their text whole (two bytes a character at most), as a reading that
    // held them would take, and the titles' keeping
    qint64 iNeed = 3 * qint64(pBytes.size());
    if (pOptions.keepTitles) iNeed += iTitles * pOptions.bytesPerTitle;
    if (iNeed <= pFree) return true;
    if (iTitles < 0) iTitles = estimateTitleCount(pBytes, pSrt);
    pReason = QStringLiteral("Not enough memory: about %1 titles need about %2 MB, %3 MB are free")
                  .arg(iTitles)
                  .arg(iNeed >> 20)
                  .arg(pFree >> 20);
    return false;
}

namespace {

const QString kInvalidUtf8 = QStringLiteral("invalid UTF-8");
const QString kLineCut = QStringLiteral("line cut at %1 characters").arg(kTitleLineChars);
const QString kMarkupBound =
    QStringLiteral("more than %1 styles open or %2 style tags, the rest shown as text")
        .arg(kMarkupDepth)
        .arg(kMarkupTags);

} // namespace

TitleFileResult readTitleText(TitleText& pText, const TitleEncoding& pEnco, bool pSrt, TitleReadState& pState,
                              const TitleReadOptions& pOptions) {
    TitleReadOptions oOpts = pOptions;
    oOpts.markInvalid = pEnco.invalid > 0;
    TitleFileResult oRead;
    if (!pSrt)
        oRead = readPlainText(pText, pState, oOpts);
    else if (oOpts.repair)
        oRead = SubRipReader(pState, oOpts).readRepaired(pText);
    else
        oRead = SubRipReader(pState, oOpts).read(pText);
    oRead.encoding = pEnco;
    return oRead;
}

namespace {

// The encoding of a file: the one the options name, else the one its bytes tell.
bool chooseEncoding(TitleBytes& pBytes, const TitleReadOptions& pOptions, TitleEncoding& pEnco,
                    QString& pReason) {
    if (pOptions.encoding.isEmpty()) {
        pEnco = fFileEncoding(pBytes);
        return true;
    }
    if (namedEncoding(pOptions.encoding, pBytes, pEnco)) return true;
    pReason = QStringLiteral("Unknown encoding: %1").arg(pOptions.encoding);
    return false;
}

} // namespace

TitleFileResult readTitleBytes(const QByteArray& pBytes, bool pSrt, TitleReadState& pState,
                               const TitleReadOptions& pOptions) {
    TitleBytes oBytes(pBytes);
    TitleEncoding oEnco;
    TitleFileResult oFail;
    oFail.loaded = false;
    if (!chooseEncoding(oBytes, pOptions, oEnco, oFail.reason)) return oFail;
    TitleText oText(oBytes, oEnco);
    return readTitleText(oText, oEnco, pSrt, pState, pOptions);
}

TitleFileResult readTitleFile(const QString& pPath, TitleReadState& pState,
                              const TitleReadOptions& pOptions) {
    TitleFileResult oFail;
    oFail.loaded = false;
    // The file is read a part at a time, never held whole: once to count its titles, once to
    // decide its encoding, and once as its text is read.
    BoundedFile oFile;
    if (!oFile.open(pPath, kMaxTitleFileBytes, oFail.reason)) return oFail;
    TitleBytes oBytes(oFile);
    const bool bSrt = isSubRipPath(pPath);
    const bool bFits = titleFileFits(oBytes, bSrt, pOptions, availableMemory(), oFail.reason);
    if (!oBytes.error().isEmpty()) oFail.reason = oBytes.error();
    pause(pOptions);
    if (!bFits || !oBytes.error().isEmpty()) return oFail;
    TitleEncoding oEnco;
    if (!chooseEncoding(oBytes, pOptions, oEnco, oFail.reason)) return oFail;
    pause(pOptions);
    TitleText oText(oBytes, oEnco);
    return readTitleText(oText, oEnco, bSrt, pState, pOptions);
}

// ------------------------------------------------------------------------------------ plain text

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
        if (pOptions.keepTitles) oRead.titles.append(std::move(oTitl));
    }
    report(pOptions, oRead.fileLines, oRead.fileLines);
    return oRead;
}

// --------------------------------------------------------------------------------------- SubRip

SubRipReader::SubRipReader(TitleReadState& pState, TitleReadOptions pOptions)
    : oState(pState), oOpts(std::move(pOptions)) {}

void SubRipReader::addProblem(int pLine, int pRows, const QString& sDesc) {
    sProblems += QStringLiteral("|%1 (file line %2) - ").arg(pLine).arg(pRows) + sDesc;
    lProbRows << iStoredRows + 1;
}

void SubRipReader::addStop(int pLine, int pRows) {
    addProblem(pLine, pRows, QStringLiteral("STOPPED BEFORE END OF FILE"));
}

int SubRipReader::fFileSrtxVeriNumb(int iRows, QStringView sText, int pLine) {
    if (sText.isEmpty()) {
        addProblem(pLine, iRows, QStringLiteral("Title number · unexpected empty line"));
        addStop(pLine, iRows);
        return -1;
    }
    if (!isDigit(sText.front())) {
        addProblem(pLine, iRows, QStringLiteral("Title number · expected: %1").arg(pLine));
        addStop(pLine, iRows);
        return -1;
    }
    int iRead = 0;
    bool bDigits = sText.size() <= 9; // all digits and short enough: the value is read here
    for (qsizetype i = 0; bDigits && i < sText.size(); ++i) {
        bDigits = isDigit(sText[i]);
        iRead = iRead * 10 + (sText[i].unicode() - '0');
    }
    if (!bDigits) {
        bool bNumb = false;
        iRead = sText.toInt(&bNumb, 10);
        if (!bNumb) iRead = 0;
    }
    const qint64 iWant = pLine == 0 ? qint64(iRead) : qint64(pLine) + 1;
    if (iRead == iWant) return iRead;
    sProblems += QStringLiteral("|%1 (file line %2) - Title number · read: %3, expected: %1")
                     .arg(iWant)
                     .arg(iRows)
                     .arg(iRead);
    lProbRows << iStoredRows + 1;
    bWarn = true;
    return iRead;
}

bool SubRipReader::fFileSrtxVeriHour(int iRows, QStringView sText, int pLine) {
    if (pLine == 1) oState.iPrev = 0;
    if (sText.isEmpty()) {
        addProblem(pLine, iRows, QStringLiteral("Timecode · unexpected empty line"));
        addStop(pLine, iRows);
        return false;
    }
    if (sText.size() != 29) {
        addProblem(pLine, iRows, QStringLiteral("Timecode · wrong length (should be 29 char.)"));
        addStop(pLine, iRows);
        return false;
    }
    // A well-formed timecode passes every rule below; one look at its characters tells.
    static const char kForm[] = "dd:dd:dd,ddd --> dd:dd:dd,ddd";
#ifdef __SSE2__
    // Eight characters at a time, the last eight overlapping: each lane either a digit or the
    // character the form has there.
    struct Lanes {
        __m128i want[4], digit[4];
    };
    static const Lanes kLanes = [] {
        Lanes o;
        for (int b = 0; b < 4; ++b) {
            alignas(16) short lWant[8], lDigit[8];
            for (int k = 0; k < 8; ++k) {
                const char c = kForm[(b < 3 ? 8 * b : 21) + k];
                lDigit[k] = c == 'd' ? -1 : 0;
                lWant[k] = c == 'd' ? 0 : short(c);
            }
            o.want[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(lWant));
            o.digit[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(lDigit));
        }
        return o;
    }();
    __m128i oAll = _mm_set1_epi16(-1);
    for (int b = 0; b < 4; ++b) {
        const __m128i x =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(sText.utf16() + (b < 3 ? 8 * b : 21)));
        // c - '0' below 10, unsigned: as signed with the top bit flipped
        const __m128i oDigit = _mm_cmplt_epi16(
            _mm_xor_si128(_mm_sub_epi16(x, _mm_set1_epi16('0')), _mm_set1_epi16(short(0x8000))),
            _mm_set1_epi16(short(10 ^ 0x8000)));
        const __m128i oSame = _mm_cmpeq_epi16(x, kLanes.want[b]);
        oAll = _mm_and_si128(oAll, _mm_or_si128(_mm_and_si128(kLanes.digit[b], oDigit),
                                                _mm_andnot_si128(kLanes.digit[b], oSame)));
    }
    const bool bForm = _mm_movemask_epi8(oAll) == 0xFFFF;
#else
    bool bForm = true;
    for (int i = 0; i < 29; ++i) {
        const char16_t c = sText[i].unicode();
        bForm &= kForm[i] == 'd' ? c >= u'0' && c <= u'9' : c == char16_t(kForm[i]);
    }
#endif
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
        if (bForm) break;
        for (int k = 0; k < oRule.count; ++k) {
            const QChar c = sText[oRule.at[k]];
            if (oRule.must == 'd' ? isDigit(c) : c == QLatin1Char(oRule.must)) continue;
            addProblem(pLine, iRows, QString::fromUtf8(oRule.desc));
            bWarn = true;
            return true;
        }
    }
    if (!bForm && sText.sliced(12, 5) != QLatin1StringView(" --> ")) {
        addProblem(pLine, iRows,
                   QStringLiteral("Timecode · wrong 'time in' - 'time out' separator, expected ' --> '"));
        bWarn = true;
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
        addProblem(pLine, iRows, QStringLiteral("Timecode · time in >= time out"));
        bWarn = true;
    } else if (iTimeIn < oState.iPrev) {
        addProblem(pLine, iRows, QStringLiteral("Timecode · time in < previous time out"));
        bWarn = true;
    } else {
        oState.iPrev = iTimeOut;
    }
    return true;
}

bool SubRipReader::fFileSrtxVeriText(int iRows, QStringView sText, int pLine) {
    return verifyText(iRows, sText, pLine, linerule::scanCharacters(sText));
}

bool SubRipReader::verifyText(int iRows, QStringView sText, int pLine,
                              const linerule::LineCharacters& pChars) {
    if (sText.isEmpty()) {
        addProblem(pLine, iRows, QStringLiteral("Text line · unexpected empty line"));
        addStop(pLine, iRows);
        return false;
    }
    if (sText.size() >= 100) {
        addProblem(pLine, iRows, QStringLiteral("Text line · line length > 99 char."));
        bWarn = true;
        return true;
    }
    // nearly every line is printable ASCII, Latin-1 and Latin Extended-A only
    if (pChars.printableLatin) return true;
    // Judged by code point, so that a character outside the basic plane (a surrogate pair) is
    // printable when its code point is; the position is the index in the line.
    const qsizetype n = sText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sText[i];
        const char16_t u = c.unicode();
        if (char16_t(u - 0x20) < 0x5F) continue;            // printable ASCII
        if (u >= 0xA0 && u <= 0x17F && u != 0xAD) continue; // printable Latin-1 and Latin Extended-A
        char32_t uCode = c.unicode();
        const bool bPair = c.isHighSurrogate() && i + 1 < n && sText[i + 1].isLowSurrogate();
        if (bPair) uCode = QChar::surrogateToUcs4(c, sText[i + 1]);
        if (!QChar::isPrint(uCode)) {
            addProblem(pLine, iRows, QStringLiteral("Text line · non-printable character (at %1)").arg(i));
            bWarn = true;
            return true;
        }
        if (bPair) ++i;
    }
    return true;
}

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

bool SubRipReader::fFileSrtxVeriBlan(int iRows, QStringView sText, int pLine) {
    if (sText.isEmpty()) return true;
    addProblem(pLine, iRows, QStringLiteral("Line break not found, empty line expected"));
    addStop(pLine, iRows);
    return false;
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

// ------------------------------------------------------------------------------ SubRip, repaired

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
