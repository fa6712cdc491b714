#pragma once

// Widest-line statistics of a title file: per line column the widest grid text, and a
// ranking of the nine lines that are widest on the display. The arrays are parallel:
// index 0 is the widest line, an empty entry is all zeros. Whether a line fits on the screen
// is not decided here (LineWidth does).
class WidestLines {
public:
    static constexpr int kColumns = 4; // line columns 3 to 6 of the title table
    static constexpr int kRanks = 9;

    WidestLines() { reset(); }

    // Every column maximum and every ranking entry back to 0.
    void reset();

    // Records one line: pGrid its width in the grid font, pLeng its width in the display font
    // (both in pixels; the ranking key is the display length, linerule::displayLength(pLeng)),
    // pChar its character count, pRows its table row, pLine the line number the reader counts
    // (file line or title number), pColu its table column (3 to 6).
    void record(int pGrid, int pLeng, int pChar, int pRows, int pLine, int pColu);

    // Whether recording a line at most pGrid wide in the grid font and pLeng in the display font
    // could change anything; a negative width is not known, and may.
    bool mayChange(int pGrid, int pLeng, int pColu) const;

    int colu[kColumns];
    int grid[kRanks];
    int leng[kRanks];
    int chars[kRanks];
    int rows[kRanks];
    int colo[kRanks];
    int line[kRanks];
};
