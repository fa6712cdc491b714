#pragma once

#include <QString>
#include <QStringView>

// Styles left open at the end of the last formatted line. Never reset by the program: the styles
// carry over from line to line, title to title and file to file, so whoever formats lines (the
// title readers, the settings reader) must keep one instance for the whole run and pass it in.
struct LineFormState {
    bool bB = false; // bold is open
    bool bI = false; // italic is open
    bool bU = false; // underline is open
};

// Makes one line read from a title file self-contained: trims it, turns tabs into blanks, halves
// runs of blanks (one pass), drops the blank inside brackets, folds "<<" and ">>", then completes a
// "<b>", "<i>" or "<u>" tag whose partner is missing on the line, or, when no tag of the line had to
// be completed, wraps the line in every style still open (underline outermost, bold innermost).
// Updates pState. When pBare is given, it receives fGridTextClean of the result.
QString fFileLineForm(const QString& sLine, LineFormState& pState, QString* pBare = nullptr);
// The same, writing the line into pForm and its bare text into pBare; a string that is the only one
// holding its buffer keeps it, so that a reader going through a file allocates little. Returns
// false when the bare text is pForm itself (a line without tags, not wrapped): pBare is then left
// as it was.
bool formatLineInto(QStringView sLine, LineFormState& pState, QString& pForm, QString& pBare);
// The same without the bare text. Returns the length of the bare text when it is pForm without its
// style tags (none of them holds more than the six tags, and a line without any "<" is one of
// these), -1 otherwise.
qsizetype formatLineInto(QStringView sLine, LineFormState& pState, QString& pForm);

// The blank and bracket tidying of fFileLineForm alone, without any tag work: trimmed, tabs to
// blanks, runs of blanks halved, no blank inside brackets, "<<" and ">>" folded.
QString tidyLine(QStringView sLine);

// The bare text of a line: trimmed, with the six style tags removed. Used to measure and count.
QString fGridTextClean(const QString& sText);
QString fGridTextClean(QStringView sText);
// fGridTextClean into pBare, whose buffer is reused when it is its own.
void bareTextInto(QStringView sText, QString& pBare);

// The characters of a line that the display draws: every text between "<" and ">" left out (the
// style tags and any cue), and a "<" without its ">" hides the rest of the line. Used to measure
// a line as it is drawn. From the markup bound (markupBoundAt) on, the rest is drawn as it is.
QString drawnText(QStringView pText);

// The display's markup is read within two bounds: at most kMarkupDepth styles open at once and at
// most kMarkupTags style tags on a line (the display's styles are bold, italic, underline and
// colour; beyond a few dozen they mean nothing). From the tag that would pass either bound on, the
// rest of the line is read as text, so that reading a line takes time linear in its length.
constexpr int kMarkupDepth = 32;
constexpr int kMarkupTags = 256;
// A title line is kept to at most this many characters: more than the widest screen shows in
// the smallest font. The rest of a longer line is cut as it is read.
constexpr qsizetype kTitleLineChars = 4000;

// How the display takes the text between a "<" and its ">" (trimmed, any case): an opening style
// ("b", "i", "u", "font" alone or followed by a blank and attributes), a closing one ("/b", "/i",
// "/u", "/font"), or neither (a cue, which is left out).
enum class MarkupTag { None, Open, Close };
MarkupTag markupTag(QStringView pInner);
// The index of the "<" from which the display reads pText as text, as the bounds above say; -1
// when it reads all of its markup.
qsizetype markupBoundAt(QStringView pText);
// pText cut to at most kTitleLineChars characters, never between the two halves of a surrogate
// pair; pCut tells whether anything was cut.
QStringView titleLineCut(QStringView pText, bool& pCut);

// Makes pOut n characters long and returns its characters to fill in; its buffer is reused when
// pOut is the only one holding it.
inline char16_t* writableText(QString& pOut, qsizetype n) {
    if (pOut.isDetached())
        pOut.resize(n);
    else
        pOut = QString(n, Qt::Uninitialized);
    return reinterpret_cast<char16_t*>(pOut.data());
}
