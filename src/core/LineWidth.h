#pragma once

#include "LineJudge.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// Widths of title lines in one font, in pixels, and the rule that says whether a line fits on the
// screen: its display length is its display-font width divided by 1.25 and truncated, and the line
// is too wide when that is greater than the usable display width basW (screen width - 2).
// Needs a QGuiApplication (fonts).
class LineWidth {
public:
    explicit LineWidth(const QFont& pFont);

    // The width of the line as drawn (shaped), 0 for an empty line. Files repeat lines (a name,
    // "Yes."), so the widths of the lines shaped last are kept and a repeated line is not shaped
    // again.
    int exact(const QString& pLine) const;
    // At least exact(pLine), from the characters' own advances: shaping a line costs far more
    // than adding up the widths of its characters, and kerning and ligatures move a Latin line by
    // much less than the headroom. -1 when the line holds a character outside the plain Latin
    // blocks (or a control character or soft hyphen), whose shaped width could be larger.
    int bound(QStringView pLine);

    static int displayLength(int pPixels) { return linerule::displayLength(pPixels); }
    static bool isTooWide(int pPixels, int pBasW) { return linerule::isTooWide(pPixels, pBasW); }
    // The problem entry for a too wide line, pLine being the file line (.txt) or the title number
    // (.srt): "|<line> - Line is too wide".
    static QString tooWideProblem(int pLine) { return linerule::tooWideProblem(pLine); }
    // The fonts of the built-in settings: the application's font family, normal weight, 22 points
    // for the display and 9 for the grid.
    static QFont defaultDisplayFont();
    static QFont defaultGridFont();

private:
    QFontMetrics oExact;
    QFontMetricsF oChar;
    std::vector<double> lAdvance;       // per character below kLatinEnd, measured alone; -1 until measured
    mutable QHash<QString, int> oKnown; // widths of lines shaped lately
};

// The fonts and the screen width the lines of a title file are measured with.
struct TitleMetrics {
    QFont display;      // the display font: the "too wide" test and the ranking
    QFont grid;         // the grid font: the column widths
    int basW = 0;       // the usable display width
    bool exact = false; // shape every line, without the bounds: slower, the same result
};

// Measures the lines a reader stores, in reading order: each is ranked among the widest lines and
// tested against the screen width. Only a line that could change the ranking or be too wide is
// shaped; every other one is settled by its bounds.
class LineMeasurer : public LineJudge {
public:
    explicit LineMeasurer(const TitleMetrics& pMetrics);

    bool measure(const QString& pText, const QString& pBare, int pRow, int pLine, int pColumn,
                 WidestLines* pRank) override;

private:
    // measure with pDrawn the characters the display draws of the line
    bool measureDrawn(const QString& pText, const QString& pDrawn, int pRow, int pLine, int pColumn,
                      WidestLines* pRank);

    LineWidth oDisplay;
    LineWidth oGrid;
    int iBasW;
    bool bExact;
};

// What a title reader measures its lines with (TitleReadOptions::measurer): a LineMeasurer on the
// fonts and width pMetrics gives, asked for at the first line that has text.
std::function<std::unique_ptr<LineJudge>()> measureLines(std::function<TitleMetrics()> pMetrics);
