#pragma once

#include <QString>
#include <QStringView>

// The character and byte scans the title readers share: what a line is (a number, a timecode, its
// arrow), trimming, and the counts over a file's bytes that run sixteen bytes at a time where the
// processor can.
namespace titlescan {

inline const QString kArrow = QStringLiteral(" --> ");

inline bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A line of digits only, as a title number is written.
inline bool isNumberLine(QStringView s) {
    if (s.isEmpty() || s.size() > 18 || !isDigit(s.front())) return false;
    for (QChar c : s)
        if (!isDigit(c)) return false;
    return true;
}

// A line built like a timecode line, readable or not: "-->" (or "->") with nothing but digits,
// separators, signs and blanks before it ("--> 00:00:05,000" has lost its time in), and a digit.
bool looksLikeTimecode(QStringView s);

// QStringView::trimmed, answered at once when neither end can be white space: printable ASCII, or
// a character from U+00A1 up to the first space beyond (U+1680).
inline QStringView trimView(QStringView s) {
    auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        return (u > 0x20 && u < 0x7F) || (u > 0xA0 && u < 0x1680);
    };
    if (s.isEmpty() || (plain(s.front()) && plain(s.back()))) return s;
    return s.trimmed();
}

// Where the first " --> " of a line starts, or -1.
inline qsizetype arrowIn(QStringView sText) {
    const char16_t* p = sText.utf16();
    const qsizetype n = sText.size();
    for (qsizetype i = 0; i + 5 <= n; ++i)
        if (p[i] == u' ' && p[i + 1] == u'-' && p[i + 2] == u'-' && p[i + 3] == u'>' && p[i + 4] == u' ')
            return i;
    return -1;
}

// Whether a line of 29 characters is a well-formed timecode, "dd:dd:dd,ddd --> dd:dd:dd,ddd" with
// d a decimal digit, looked at in one pass.
bool timecodeForm(QStringView sText);

// Of n bytes at p (iEnd of them readable, two more where a part follows): with pSrt, the places
// "-->" starts, added to iArrows; else the LF and the CR bytes, added to iLf and iCr.
void countTitleMarks(const unsigned char* p, qsizetype n, qsizetype iEnd, bool pSrt, qint64& iArrows,
                     qint64& iLf, qint64& iCr);

} // namespace titlescan
