#pragma once

// Drawing a display line, in files by job: LineMarkup (a title's markup as the display's HTML),
// LinePaint (painting a line, laid out by its HTML document: the reference), LineDirect (the same
// layout without the document, the optimisation the render tests hold identical to it),
// LineOutline (growing and laying the outline) and LinePictureCache.

#include "DisplayLayout.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include <vector>

// The HTML head of a display line: a style sheet carrying the font (its point size used as a
// pixel size), the text colour and the paragraph's alignment; the line's text follows it.
QString lineStyleHead(const QFont& pFont, const QColor& pColF, int pHori);

// A title line as the display's markup: the style tags <b>, <i>, <u> and their closing forms, and
// <font color=...> with a valid colour, take effect; any other text between "<" and ">" (a cue) is
// left out, and a cue left open runs to the end of the line; every other ">" and "&" is drawn as
// the character it is. No other HTML reaches
// the document. At most pMaxChars characters of text are kept: what lies beyond cannot be seen.
// The markup is read within the bounds of markupBoundAt (LineForm.h): from there on the rest is
// text, so that the document never gets more than a few hundred tags nested a few dozen deep.
QString titleMarkupHtml(QStringView pText, qsizetype pMaxChars);

// The text as the display reads its markup, for a widget that may take it as rich text: the style
// tags (in lower case), <font> and <font color="#rrggbb"> stay, any other text between "<" and
// ">" is left out and a cue left open runs to the end; from the markup bound on the text ends.
// Nothing in it can make a widget load a picture or a file.
QString titleMarkupText(QStringView pText);

// The complete document of one line: head, the text as display markup (as much of it as the box
// can show), closing paragraph tag.
QString lineDocumentHtml(const objRows& pRow, int w = 0, int h = 0);

// How a line's text is laid out: Direct takes the text engine straight from the markup where
// that gives the very picture of the line's HTML document (most titles), and the document
// otherwise; Document always goes through the document.
enum class LinePath { Direct, Document };

// Whether the direct way draws this line.
bool lineDrawnDirectly(const objRows& pRow, int w, int h);

// Paints line pRow over the whole of pImage, a picture of Format_RGB32 or
// Format_ARGB32_Premultiplied: background, vertical placement, rotation about the box's centre,
// the outline and the text.
void paintLine(QImage& pImage, const objRows& pRow, LinePath pPath = LinePath::Direct);

// Whether the outline is grown with the processor's 32-byte instructions (AVX2), where it has
// them; otherwise with the 16-byte ones every x86-64 processor has. Both give the same picture.
// Returns the previous setting; for tests that compare the two.
bool useWideOutlineGrowth(bool pOn);

// The line drawn into a new w x h picture; empty when the box has no area.
QImage renderLineImage(const objRows& pRow, int w, int h, LinePath pPath = LinePath::Direct);
QPixmap renderLinePixmap(const objRows& pRow, int w, int h);

// The last pictures drawn for one display line, each under everything that decides it: text,
// font, colours, alignment, rotation, outline and box size. A line drawn again as it was (the
// empty line between two titles, a title stepped back to) is taken from here.
class LinePictureCache {
public:
    QPixmap picture(const objRows& pRow, int w, int h);
    // The picture kept for that line, or a null one; draws nothing.
    QPixmap held(const objRows& pRow, int w, int h) const;

private:
    struct Entry {
        objRows look; // the fields that decide the picture are compared, the others are not
        int w = 0;
        int h = 0;
        QPixmap pix;
        bool drawnAs(const objRows& pRow, int pW, int pH) const;
    };
    static constexpr size_t kSize = 6;
    std::vector<Entry> lEntries; // most recent first
};

// Inverts the italics of a second line: a text holding "<i>" loses every "<i>" and "</i>",
// any other text is wrapped in them.
QString invertItalic(const QString& pText);

// Applies the second-line options to a title's first two display lines, for a file with
// pCols lines per title: with pSecoText an empty second line takes the first line's text
// (the first becomes empty); with pSecoItal the second line's italics are then inverted.
void applySecondLineOptions(QString& pLine1, QString& pLine2, int pCols, bool pSecoText, bool pSecoItal);
