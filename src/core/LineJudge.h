#pragma once

#include <QString>
#include <QStringView>

class WidestLines;

// Decides, for the lines a title reader stores, whether each is too wide for the screen and ranks
// it among the widest lines. LineMeasurer (LineWidth.h) does it with fonts; this header needs Qt
// Core only, so that a reader can be linked without the GUI library.
class LineJudge {
public:
    virtual ~LineJudge() = default;
    // Records the line (its formatted cell text pText, its bare text pBare, table row pRow, the
    // line number the reader counts pLine, table column pColumn 3..6) in pRank; returns whether it
    // is too wide for the screen. Without a ranking (a file only checked) only that is decided.
    virtual bool measure(const QString& pText, const QString& pBare, int pRow, int pLine, int pColumn,
                         WidestLines* pRank) = 0;
    // Whether a line that is not ranked is surely narrow enough, known from the sum of its
    // characters' half ems alone (linerule::scanCharacters of its bare text; -1 unknown): then a
    // file only checked needs neither its bare text nor a measure. False when only a measure can tell.
    virtual bool fitsByCharacters(qint64 /*pHalves*/) const { return false; }
};

// The rule a measured width is judged by: a line's display length is its display-font width
// divided by 1.25 and truncated; the line is too wide when that is greater than the usable
// display width basW (screen width - 2).
namespace linerule {
inline int displayLength(int pPixels) {
    return int(pPixels / 1.25);
}
inline bool isTooWide(int pPixels, int pBasW) {
    return displayLength(pPixels) > pBasW;
}
// The problem entry for a too wide line, pLine being the file line (.txt) or the title number
// (.srt): "|<line> - Line is too wide".
QString tooWideProblem(int pLine);

// The most a line can be wide, in pixels, in any text font whose size is pEm pixels, known from its
// characters alone: no character of the plain Latin blocks advances more than 1.5 em (printable
// ASCII; the widest glyphs of common fonts, "W", "M" and "@", take 1.0 to 1.15 em) or 2.5 em (Latin-1
// and Latin Extended-A and -B; the digraphs such as U+01C4 take up to 1.6 em), and shaping moves a
// Latin line by less than a tenth. -1 when the line holds any other character (or a control
// character or soft hyphen): only the fonts can tell.
int fontFreeBound(QStringView pLine, double pEm);

// What one pass over a line's characters tells.
struct LineCharacters {
    // the sum fontFreeBound starts from, in half ems: 3 for each printable ASCII character, 5 for
    // each of the Latin blocks; -1 when any other character is there
    qint64 halves = -1;
    // every character is printable ASCII, Latin-1 or Latin Extended-A, so that none can be a
    // non-printable one (the soft hyphen is not among them)
    bool printableLatin = false;
};
LineCharacters scanCharacters(QStringView pLine);
// fontFreeBound of a line whose characters sum up to pHalves (scanCharacters); -1 for -1.
int boundOfHalves(qint64 pHalves, double pEm);
} // namespace linerule
