/*
 * Reads one timecode line leniently and rebuilds it with fixed-width times, noting in words each
 * way the line differed. A single index runs through the line: the first time, blanks, the arrow,
 * blanks, the second time, each step starting where the last one stopped. Both times are appended
 * to the same output string with the arrow between them. Only a true result makes the outputs
 * usable, as a failure midway can leave them partly filled.
 */
#include "TitleReader.h"

#include "TitleScan.h"

#include <utility>

// Timecode lines as real SubRip files write them, read into the form the format wants.

using titlescan::isDigit;
using titlescan::kArrow;

namespace {

// One time of a timecode line from s[i] on: [h:]m:s with 1..3 digits a field, then ",", "." or
// ":" and 0..3 fraction digits; i moves past it. lRepairs gets what differs from "HH:MM:SS,mmm".
bool readTime(QStringView s, qsizetype& i, QString& pOut, QStringList& lRepairs) {
    int lField[4] = {}, lDigits[4] = {};
    int nField = 0;
    QChar cFrac;
    while (nField < 4) {
        int iDigits = 0, iValue = 0;
        // A fourth digit is taken only so that the field can be refused below; stopping there also
        // keeps a long run of digits from overflowing iValue.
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
    // Only a time with hours can have its fraction after a colon: "00:01:02:5" gives 500 ms, but
    // "01:02:500" is read as 500 seconds and refused below.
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
    // The limit is two digits, not the clock: "075" minutes pass and stay 75, with no carry into
    // the hours, while "100" is refused.
    if (iH > 99 || iM > 99 || iS > 99) return false;
    int iMs = iFrac;
    // Leading zeros count through iFracDigits: ",05" is 5 with two digits, multiplied once to 50
    // ms.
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
    // Appended only once every check has passed, so a refused time adds nothing to pOut.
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
    // No blanks are skipped first, so the line has to begin with a digit.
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
    // Exactly one blank was skipped after the arrow: with "-->" at 13 the second time must start
    // at 17.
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
        // Text must be set off by a blank: "00:00:02,000x" is refused, while "00:00:02,000 x"
        // passes and the "x" is left out of pLine.
        if (!pText[i].isSpace()) return false;
        pRepairs << QStringLiteral("text after the timecode");
    }
    return true;
}
