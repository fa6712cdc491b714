#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

// One display line. Geometry is in pixels, relative to the display frame.
struct objRows {
    bool show = true;
    QString text; // markup as the rich-text engine draws it
    QFont font;
    QColor colB; // box background
    QColor colF; // text
    QColor colO; // outline
    int x = 0;
    int y = 0;
    int widt = 0;
    int heig = 0; // 0 while hidden
    int spac = 0; // below the line; 0 while hidden, never set for line 4
    int savH = 0; // height recorded when last hidden or set by the height setters
    int savS = 0; // spacing kept while hidden
    int hori = 0; // -1 left, 0 centre, 1 right
    int vert = 0; // 1 top, 0 centre, -1 bottom
    int outl = 0; // outline thickness, 0 = none
    double rota = 0.0;
};

// Chains lines 2..4 below their predecessors (hidden lines have height and spacing 0, so the
// next shown line takes their place) and returns the frame height: the bottom of the last
// shown line of 2..4, else line 1's height.
int layOutLines(objRows& r1, objRows& r2, objRows& r3, objRows& r4);

// The display frame's rectangle and the centre it is placed around, in screen pixels.
struct FramePlacement {
    int iX = 0;
    int iY = 0;
    int iW = 0;
    int iH = 0;
    int hcen = 0;
    int vcen = 0;
};

// Places the frame around (hcen, vcen) and keeps it one pixel clear of every screen edge.
// Each clamp re-derives both centre coordinates from the frame as it stands at that moment,
// so a horizontal clamp keeps the frame's previous top rather than its vertical centre.
FramePlacement placeFrame(FramePlacement p, int pScreW, int pScreH);

// Moves the frame pStep pixels in one direction (pDx, pDy: -1, 0 or 1, one of them 0) and
// clamps it one pixel inside the screen. A frame already at that margin stays where it is and
// the step is refused: false, pFram unchanged.
bool stepFrame(FramePlacement& pFram, int pDx, int pDy, int pStep, int pScreW, int pScreH);

// Line height that fits a font whose point size is drawn as pixels, capped at pMaxi.
int lineHeightForFont(const QFont& pFont, int pMaxi);

// The largest of pBase and pFonts by point size; on equal sizes the earlier font wins.
QFont largestFont(const QFont& pBase, const QList<QFont>& pFonts);

// Width of bare text on the display, measured in pFont: its advance in points-as-pixels
// terms, i.e. the screen advance divided by 1.1 and truncated.
int displayTextLength(const QString& pBare, const QFont& pFont);

// Display width for a widest-line length: made even and at least pMini.
int displayWidthFor(int pLeng, int pMini);
