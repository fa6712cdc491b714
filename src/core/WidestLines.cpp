#include "WidestLines.h"

#include "LineJudge.h"

void WidestLines::reset() {
    for (int& v : colu)
        v = 0;
    for (int i = 0; i < kRanks; ++i) {
        grid[i] = 0;
        leng[i] = 0;
        chars[i] = 0;
        rows[i] = 0;
        colo[i] = 0;
        line[i] = 0;
    }
}

void WidestLines::record(int pGrid, int pLeng, int pChar, int pRows, int pLine, int pColu) {
    const int iLeng = linerule::displayLength(pLeng);

    if (pColu >= 3 && pColu <= 6 && pGrid > colu[pColu - 3]) colu[pColu - 3] = pGrid;

    // Of equally wide lines the first recorded keeps its place; a wider one pushes the last out.
    for (int i = 0; i < kRanks; ++i) {
        if (leng[i] == iLeng) break;
        if (leng[i] < iLeng) {
            for (int j = kRanks - 1; j > i; --j) {
                grid[j] = grid[j - 1];
                leng[j] = leng[j - 1];
                chars[j] = chars[j - 1];
                rows[j] = rows[j - 1];
                colo[j] = colo[j - 1];
                line[j] = line[j - 1];
            }
            grid[i] = pGrid;
            leng[i] = iLeng;
            chars[i] = pChar;
            rows[i] = pRows;
            colo[i] = pColu;
            line[i] = pLine;
            break;
        }
    }
}

bool WidestLines::mayChange(int pGrid, int pLeng, int pColu) const {
    if (pGrid < 0 || pLeng < 0) return true;
    // The ranking is strictly decreasing: a key not above its last entry is entered nowhere.
    if (linerule::displayLength(pLeng) > leng[kRanks - 1]) return true;
    return pColu >= 3 && pColu <= 6 && pGrid > colu[pColu - 3];
}
