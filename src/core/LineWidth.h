#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QString>

// The "line too wide for the screen" test applied to every line a reader stores.
//
// A line's display width is its bare text (fGridTextClean) measured in the display font, divided by
// 1.25 and truncated; the line is too wide when that is greater than the usable display width basW
// (screen width - 2). Needs a QGuiApplication (fonts).
//
//     LineWidthCheck oWide(gRowsFont, objWind.basW);
//     int iPix = oWide.displayWidth(sBare);      // pixels, for the widest-line ranking as well
//     if (LineWidthCheck::isTooWide(iPix, objWind.basW)) ...
class LineWidthCheck {
public:
    LineWidthCheck(const QFont& pDisplayFont, int pBasW);

    // Width of the bare text in the display font, in pixels.
    int displayWidth(const QString& pBare) const;
    // Same answer as isTooWide(displayWidth(pBare), basW()), but a line of plain Latin characters
    // whose summed character widths are under half the limit is passed without shaping it.
    bool tooWide(const QString& pBare) const;
    int basW() const { return iBasW; }

    static int displayLength(int pPixels) { return int(pPixels / 1.25); }
    static bool isTooWide(int pPixels, int pBasW) { return displayLength(pPixels) > pBasW; }
    // The problem entry for a too wide line: "|%1 - Line is too wide", pLine being the file line
    // (.txt) or the title number (.srt).
    static QString tooWideProblem(int pLine);
    // The display font of the built-in settings: the application's font family, 22 points, normal.
    static QFont defaultDisplayFont();

private:
    QFontMetrics oMetr;
    int iBasW;
    mutable QList<int> lAdvance; // width of each character U+0000..U+024F, -1 until measured
};
