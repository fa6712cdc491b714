#pragma once

// The lines of the test card in one direction across a screen of pSize pixels.
struct TestCardLines {
    int spacing = 20;
    int count = 0;
    // Line i at i * spacing; the last one a pixel earlier, so that it lies on the screen's last
    // pixel row or column when the size is a multiple of the spacing.
    int position(int i) const { return i == count - 1 ? i * spacing - 1 : i * spacing; }
    // The lighter centre line.
    int middle() const { return count / 2; }
};

// Spacing 20 on a size that is a multiple of 10, else 16 on a multiple of 8, else pKeep (the
// other direction's spacing) when given, else 20; as many lines as the size needs.
TestCardLines testCardLines(int pSize, int pKeep);
