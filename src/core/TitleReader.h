#pragma once

#include "LineForm.h"
#include "TitleEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// Title file readers: a plain text (.txt) file or a SubRip (.srt) file in, plain title records and
// the problem list out. No widgets: the main window fills its title table from the result.
//
// Usage (the main window keeps one TitleReadState for the whole run):
//
//     QByteArray oBytes;
//     QString sReason;
//     if (!loadTitleFile(gFile, oBytes, sReason)) { /* "FileProbWarnMess" | gFile | sReason */ }
//     TitleReadOptions oOpts;
//     oOpts.progress = [&](int iDone, int iTotal) { bar->setRange(0, iTotal); bar->setValue(iDone); };
//     oOpts.measure = [&](const LineMeasure& m) {        // every stored line, in reading order
//         const int iPix = oWide.displayWidth(m.bare);   // LineWidthCheck on the display font
//         const int iGrid = oGridMetrics.horizontalAdvance(m.text);
//         // true: the line is too wide, and the reader itself records "|<line> - Line is too wide"
//         // in its place in the problem list (so do not append WidestLines' entry as well)
//         return !gWidest.record(iGrid, iPix, m.bare.size(), m.row, m.line, m.column,
//         objWind.basW).isEmpty();
//     };
//     const TitleFileResult oRead = readTitleBytes(oBytes, isSubRipPath(gFile), gReadState, oOpts);
//     // row 0: start row (times oRead.boundaryTime()), rows 1..N: oRead.titles[k - 1],
//     // row N + 1: end row (times oRead.boundaryTime(true)); gRowsMaxi = oRead.rowsMaxi(), ...
//     if (oRead.needsMessage()) { /* "FileProbCritMess" */ }

// State that outlives one file: the open styles of the line formatter and the time out of the last
// SubRip title whose timecode passed every test. The program keeps one for its whole run.
struct TitleReadState {
    LineFormState form;
    int iPrev = 0; // HHMMSSmmm; set to 0 when a title numbered 1 is checked
};

// One title as the table stores it (row k holds titles[k - 1]).
struct TitleRecord {
    QString timeIn;    // column 1: .srt text before " --> ", as read; empty for .txt
    QString timeOut;   // column 2: the text after " --> "
    QStringList lines; // columns 3..6: always four entries, formatted; "" where the title has no line
    QStringList bare;  // the four texts measured for the display width (tags removed)
    int lineCount = 0; // lines the title uses: .txt its parts (1..4), .srt its text lines (0..4)
    int measured = 0;  // columns measured for the statistics: .txt lineCount, .srt always 4
    int number = 0;    // the number problems of this title carry: .txt file line, .srt title number
};

// One stored line handed to TitleReadOptions::measure.
struct LineMeasure {
    int row = 0;    // table row of the title (1..N)
    int column = 0; // table column 3..6 (line 1..4)
    int line = 0;   // file line (.txt) or title number (.srt)
    QString text;   // the cell text, formatted; measured in the grid font
    QString bare;   // measured in the display font; its size() is the character count
};

struct TitleReadOptions {
    // Called for each file line read with (lines read so far, lines of the file), and once more
    // with (total, total) at the end.
    std::function<void(int, int)> progress;
    // Called for each stored line, in reading order; returns true when the line is too wide for
    // the screen, and the reader then appends LineWidthCheck::tooWideProblem(line) to the problems.
    std::function<bool(const LineMeasure&)> measure;
    // false: only check the file; titles stays empty and titleCount still counts them.
    bool keepTitles = true;
};

struct TitleFileResult {
    bool srt = false;
    TitleEncoding encoding;    // encoding.name for the file info, encoding.gFileEnco() for gFileEnco
    QList<TitleRecord> titles; // in file order; every title read before a stop
    int titleCount = 0;        // number of titles read (also when they are not kept)
    QString problems;          // gFileErro: each problem introduced by "|"; empty when none
    bool warn = false;         // gWarn: a problem that let the reading go on was recorded
    bool stopped = false;      // the reading stopped before the end of the file
    QString lastTimeOut;       // gSrtxStop: time out of the last stored .srt title; empty for .txt
    int gridCols = 0;          // gGridCols: most lines of any title (0 for an empty file)
    int fileLines = 0;         // lines of the file (the progress bar's range)

    int rowsMaxi() const { return titleCount + 1; } // gRowsMaxi: index of the end row
    // The problems as the file info window lists them: the texts between the "|".
    QStringList problemList() const;
    // Whether the "FileProbCritMess" message is due after reading.
    bool needsMessage() const { return warn || stopped; }
    // Time in and time out of the start row ("00:00:00,000") or the end row ("99:99:99,999") of a
    // .srt file; empty for a .txt file. All other cells of those rows are empty.
    QString boundaryTime(bool pEndRow = false) const;
};

// Reads a title file's bytes. Returns false with the system's reason when it cannot be read
// (missing, not a regular file, no permission, larger than kMaxTitleFileBytes).
constexpr qint64 kMaxTitleFileBytes = 256LL * 1024 * 1024;
bool loadTitleFile(const QString& pPath, QByteArray& pBytes, QString& pReason);

// Decides the encoding, decodes, and reads the titles as SubRip (pSrt) or as plain text.
TitleFileResult readTitleBytes(const QByteArray& pBytes, bool pSrt, TitleReadState& pState,
                               const TitleReadOptions& pOptions = {});

// Lines of a text; LF, CRLF and CR each end a line; a last line without an end counts; "" has 0.
int fFileSize(QStringView pText);

// Walks the lines of a text, with LF, CRLF or CR as line ends.
class LineCursor {
public:
    explicit LineCursor(QStringView pText) : oText(pText) {}
    bool atEnd() const { return iPos >= oText.size(); }
    qsizetype position() const { return iPos; }
    QStringView next();

private:
    QStringView oText;
    qsizetype iPos = 0;
    qsizetype iNextLf = -1, iNextCr = -1; // next LF and CR at or after iPos, size() when none
};

// Plain text reader: every file line is one title, its lines separated by "\" (at most four kept).
// Never stops early; the only problem it records is a line too wide for the screen.
TitleFileResult fFileRead(const QString& pText, TitleReadState& pState,
                          const TitleReadOptions& pOptions = {});

// SubRip reader and validator. The four checks are public so that they can be driven one line at a
// time; each appends its problems to problems() in the form
// "|<title number> (file line <n>) - <description>", and a check that stops the reading adds
// "|<title number> (file line <n>) - STOPPED BEFORE END OF FILE".
class SubRipReader {
public:
    explicit SubRipReader(TitleReadState& pState, TitleReadOptions pOptions = {});

    // Reads a whole decoded .srt text. A reader is used for one file.
    TitleFileResult fFileReadSrtx(const QString& pText);

    // A title number line: returns the title number to go on with, or -1 to stop.
    int fFileSrtxVeriNumb(int iRows, QStringView sText, int iLine);
    // A timecode line (trimmed): false stops; malformed contents only record a problem.
    bool fFileSrtxVeriHour(int iRows, QStringView sText, int iLine);
    // A formatted text line: too long or not printable records a problem; the result is not used.
    bool fFileSrtxVeriText(int iRows, QStringView sText, int iLine);
    // The line after a fourth text line: anything but an empty line stops.
    bool fFileSrtxVeriBlan(int iRows, QStringView sText, int iLine);

    const QString& problems() const { return gFileErro; }
    bool warn() const { return gWarn; }

private:
    void fProb(int iLine, int iRows, const QString& sDesc);
    void fStop(int iLine, int iRows);
    void fStore(TitleFileResult& oRead);

    TitleReadState& oState;
    TitleReadOptions oOpts;
    QString gFileErro;
    bool gWarn = false;

    // the title being collected
    int iLine = 0;
    bool bPending = false; // a title number has been read and its title not stored yet
    QString sStar, sStop;
    QString sTex[4], sBare[4]; // formatted lines and their bare texts
    int iCount = 0;
};
