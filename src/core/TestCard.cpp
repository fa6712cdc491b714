/*
 * Chooses the line spacing for one screen direction and counts the lines.
 */
#include "TestCard.h"

TestCardLines testCardLines(int pSize, int pKeep) {
    TestCardLines lines;
    if (pSize % 10 == 0)
        lines.spacing = 20;
    else if (pSize % 8 == 0)
        lines.spacing = 16;
    else
        lines.spacing = pKeep > 0 ? pKeep : 20;
    // 1080 pixels at 20 give 55 lines, the last at 1079.
    lines.count = pSize > 0 ? pSize / lines.spacing + 1 : 0;
    return lines;
}
