/*
 * Judges single lines of a SubRip file for read(), which picks the check by the line's place in
 * the title: number, timecode, text or blank. Findings go as text into sProblems, with a matching
 * row in lProbRows. A break in the structure adds a stop entry and returns -1 or false, on which
 * read() ends; a flaw in the content sets bWarn and reading goes on. Timecodes must be checked in
 * file order, because each is compared with the time out kept in oState.iPrev.
 */
#include "TitleReader.h"

#include "TitleScan.h"

#include <utility>

// The SubRip reader's checks of a title's lines, each one problem list entry where a line is
// not what the format wants.

using titlescan::isDigit;

SubRipReader::SubRipReader(TitleReadState& pState, TitleReadOptions pOptions)
    : oState(pState), oOpts(std::move(pOptions)) {}

// pLine is the title's number and pRows the line in the file. The title being read is not stored
// yet, so with 4 stored its problems point at row 5. Text and row must be added together to stay
// in step.
void SubRipReader::addProblem(int pLine, int pRows, const QString& sDesc) {
    sProblems += QStringLiteral("|%1 (file line %2) - ").arg(pLine).arg(pRows) + sDesc;
    lProbRows << iStoredRows + 1;
}

void SubRipReader::addStop(int pLine, int pRows) {
    addProblem(pLine, pRows, QStringLiteral("STOPPED BEFORE END OF FILE"));
}

// pLine is the number of the title before. A wrong number is only a warning and becomes the new
// base: after 3, a 7 is reported with 4 expected, and the next title should be 8.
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
    // Nine digits reach 999999999 at most, which fits an int. Longer text, or text with another
    // character in it, goes to toInt() below, and what was summed so far is dropped.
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
    // After 0, which is also the state before the first title, any number is accepted. The sum is
    // made in 64 bits so that the largest int plus one does not overflow.
    const qint64 iWant = pLine == 0 ? qint64(iRead) : qint64(pLine) + 1;
    if (iRead == iWant) return iRead;
    // Written out here because the entry opens with the expected number, not pLine; iWant fills
    // both places marked %1.
    sProblems += QStringLiteral("|%1 (file line %2) - Title number · read: %3, expected: %1")
                     .arg(iWant)
                     .arg(iRows)
                     .arg(iRead);
    lProbRows << iStoredRows + 1;
    bWarn = true;
    return iRead;
}

bool SubRipReader::fFileSrtxVeriHour(int iRows, QStringView sText, int pLine) {
    // A title numbered 1 starts afresh, so its time in cannot lie before an earlier time out.
    if (pLine == 1) oState.iPrev = 0;
    if (sText.isEmpty()) {
        addProblem(pLine, iRows, QStringLiteral("Timecode · unexpected empty line"));
        addStop(pLine, iRows);
        return false;
    }
    // The exact length is what makes the fixed positions below, up to 28, valid to read.
    if (sText.size() != 29) {
        addProblem(pLine, iRows, QStringLiteral("Timecode · wrong length (should be 29 char.)"));
        addStop(pLine, iRows);
        return false;
    }
    // A well-formed timecode passes every rule below; one look at its characters tells.
    const bool bForm = titlescan::timecodeForm(sText);
    // Two times of 12 characters stand around an arrow of 5, so each position in the second time
    // is that of the first plus 17.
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
            // The first broken rule ends the check: one entry for the line, iPrev untouched, and
            // the title's text is still read.
            return true;
        }
    }
    if (!bForm && sText.sliced(12, 5) != QLatin1StringView(" --> ")) {
        addProblem(pLine, iRows,
                   QStringLiteral("Timecode · wrong 'time in' - 'time out' separator, expected ' --> '"));
        bWarn = true;
        return true;
    }
    // Runs the nine digits together, so 00:01:02,500 gives 102500. This serves for comparing, not
    // as a duration; 999999999 still fits an int.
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
        // Moves on only after a timecode in order. With 5000 kept, a title from 4000 to 6000 is
        // reported and 5000 stays, so a next time in of 5500 passes. A time in equal to the kept
        // time out is accepted.
        oState.iPrev = iTimeOut;
    }
    return true;
}

bool SubRipReader::fFileSrtxVeriText(int iRows, QStringView sText, int pLine) {
    return verifyText(iRows, sText, pLine, linerule::scanCharacters(sText));
}

// pChars must come from scanning this same sText, since its printableLatin flag skips the search
// below. At most one flaw is reported for a line.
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
        // Below 0x20 the subtraction wraps round to a large value, so one comparison tests both
        // ends: a tab gives 0xFFE9 and 0x7F gives 0x5F, and neither passes.
        if (char16_t(u - 0x20) < 0x5F) continue;            // printable ASCII
        if (u >= 0xA0 && u <= 0x17F && u != 0xAD) continue; // printable Latin-1 and Latin Extended-A
        char32_t uCode = c.unicode();
        const bool bPair = c.isHighSurrogate() && i + 1 < n && sText[i + 1].isLowSurrogate();
        // A surrogate without its partner keeps its own value, which isPrint() does not accept.
        if (bPair) uCode = QChar::surrogateToUcs4(c, sText[i + 1]);
        if (!QChar::isPrint(uCode)) {
            addProblem(pLine, iRows, QStringLiteral("Text line · non-printable character (at %1)").arg(i));
            bWarn = true;
            return true;
        }
        // Without this step the low half would be judged alone and reported as non-printable.
        if (bPair) ++i;
    }
    return true;
}

// Needed only after a fourth text line; after fewer, read() takes the empty line itself as the
// title's end.
bool SubRipReader::fFileSrtxVeriBlan(int iRows, QStringView sText, int pLine) {
    if (sText.isEmpty()) return true;
    addProblem(pLine, iRows, QStringLiteral("Line break not found, empty line expected"));
    addStop(pLine, iRows);
    return false;
}
