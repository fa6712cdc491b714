#pragma once

#include <QFont>

// Settings files keep font weights on the old 0..99 scale (50 normal, 75 bold);
// these convert to and from Qt's OpenType weights (100..900), nearest step wins.
QFont::Weight legacyToWeight(int pLegacy);
int weightToLegacy(int pWeight);
