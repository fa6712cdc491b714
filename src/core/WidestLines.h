#pragma once

#include <QString>

// Widest-line statistics of a title file: per line column the widest grid text, and a
// ranking of the nine lines that are widest on the display. The arrays are parallel:
// index 0 is the widest line, an empty entry is all zeros.
class WidestLines {
public:
    static constexpr int kColumns = 4; // line columns 3 to 6 of the title table
    static constexpr int kRanks = 9;

    WidestLines() { reset(); }

    // Every column maximum and every ranking entry back to 0.
    void reset();

    // Records one line: pGrid its width in the grid font, pLeng its width in the display font
    // (both in pixels), pChar its character count, pRows its table row, pLine the line number the
    // reader counts (file line or title number), pColu its table column (3 to 6).
    // Returns the problem entry "|<line> - Line is too wide" when the line, at 1/1.25 of its
    // display-font width, is wider than pBasW; an empty string otherwise.
    QString record(int pGrid, int pLeng, int pChar, int pRows, int pLine, int pColu, int pBasW);

    int colu[kColumns];
    int grid[kRanks];
    int leng[kRanks];
    int chars[kRanks];
    int rows[kRanks];
    int colo[kRanks];
    int line[kRanks];
};
