#pragma once

#include "LineForm.h"
#include "LineJudge.h"
#include "TitleEncoding.h"
#include "TitleText.h"
#include "WidestLines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>

// Title file readers: a plain text (.txt) file or a SubRip (.srt) file in, plain title records, the
// widest-line statistics and the problem list out. No widgets: the main window fills its title
// table from the result. readTitleFile is the one way a title file is read, by the program and by
// velto-check alike:
//
//     TitleReadOptions oOpts;
//     oOpts.progress = [&](int iDone, int iTotal) { bar->setRange(0, iTotal); bar->setValue(iDone); };
//     oOpts.measurer = measureLines([&] { return TitleMetrics{gRowsFont, gGridFont, objWind.basW}; });
//     const TitleFileResult oRead = readTitleFile(gFile, gReadState, oOpts);
//     if (!oRead.loaded) { /* "FileProbWarnMess" | gFile | oRead.reason */ }
//     // row 0: start row (times oRead.boundaryTime()), rows 1..N: oRead.titles[k - 1],
//     // row N + 1: end row (times oRead.boundaryTime(true));
//     // gFileErro = oRead.problems, gFileEnco = oRead.encoding.isAnsi(), objFileMaxi = oRead.widest,
//     // gRowsMaxi = oRead.rowsMaxi(), gGridCols = oRead.gridCols, gSrtxStop = oRead.lastTimeOut
//     if (oRead.needsMessage()) { /* "FileProbCritMess" */ }
//
// The program keeps one TitleReadState for its whole run; velto-check starts each file with a new one.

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
    int lineCount = 0; // lines the title uses: .txt its parts (1..4), .srt its text lines (0..4)
    int number = 0;    // the number problems of this title carry: .txt file line, .srt title number
};

// What keeping a file's titles costs, in bytes: a share for each title and one for each byte of
// the file.
struct TitleCost {
    qint64 perTitle = 0;
    double perByte = 0.0;
};

struct TitleReadOptions {
    // Called for each file line read with (lines read so far, lines of the file), and once more
    // with (total, total) at the end.
    std::function<void(int, int)> progress;
    // Called between the long steps before the first line (the bytes read, the memory checked,
    // the text decoded, its lines counted), so that a program can draw meanwhile.
    std::function<void()> pause;
    // What the lines are measured with (measureLines in LineWidth.h: the fonts and the screen
    // width), made once, at the first line that has text: a file without text needs no fonts.
    // Without it no line is measured (no ranking, no "too wide").
    std::function<std::unique_ptr<LineJudge>()> measurer;
    // false: only check the file; titles and the ranking stay empty, titleCount still counts the
    // titles and the problems are all found.
    bool keepTitles = true;
    // What holding the titles costs their keeper (gridTitleCost for the program). Before a file
    // is read its titles are counted roughly, and a file whose titles would not fit in the memory
    // left is refused (loaded false) instead of exhausting it. Nothing: nothing is counted.
    TitleCost keepCost;
    // Set by the readers' own entry for a UTF-8 file whose few malformed sequences were replaced:
    // every line holding a replacement character becomes an "invalid UTF-8" problem.
    bool markInvalid = false;
    // A .srt file is read to its end, repairing what real files get wrong instead of stopping
    // (SubRipReader::readRepaired); each repair is a problem on its line.
    bool repair = false;
    // The encoding to read the file in, by name (namedEncoding); empty: decided from the bytes.
    QString encoding;
};

struct TitleFileResult {
    bool loaded = true; // false: the file could not be read, for the system's reason
    QString reason;
    bool srt = false;
    TitleEncoding encoding;
    QList<TitleRecord> titles; // in file order; every title read before a stop
    int titleCount = 0;        // number of titles read (also when they are not kept)
    QString problems;          // each problem introduced by "|"; empty when none
    QList<int> problemRows;    // the table row of the title each problem belongs to, in their order
    bool warn = false;         // a problem that let the reading go on was recorded
    bool stopped = false;      // the reading stopped before the end of the file
    bool repaired = false;     // read with repairs (TitleReadOptions::repair)
    int repairs = 0;           // repairs made, skipped titles included
    int skipped = 0;           // titles that could not be repaired and were left out
    QString lastTimeOut;       // time out of the last stored .srt title; empty for .txt
    int gridCols = 0;          // most lines of any title (0 for an empty file)
    int fileLines = 0;         // lines of the file (the progress bar's range)
    WidestLines widest;        // every stored line ranked, when lines were measured and titles kept

    int rowsMaxi() const { return titleCount + 1; } // index of the end row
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

// Titles a file's bytes hold at most, counted without reading them: a SubRip title has a "-->",
// a text file's title is a line.
qint64 estimateTitleCount(const QByteArray& pBytes, bool pSrt);
qint64 estimateTitleCount(TitleBytes& pBytes, bool pSrt);

// The memory reading these bytes and keeping their titles takes, as pOptions.keepCost counts it:
// 0 when the titles are not kept. The file's text is never held whole: it is read in pieces.
qint64 titleFileNeed(TitleBytes& pBytes, bool pSrt, const TitleReadOptions& pOptions);

// Whether reading these bytes fits in pFree bytes of memory (pFree < 0: unknown, it fits); if not,
// pReason says how much it would take.
bool titleFileFits(const QByteArray& pBytes, bool pSrt, const TitleReadOptions& pOptions, qint64 pFree,
                   QString& pReason);
bool titleFileFits(TitleBytes& pBytes, bool pSrt, const TitleReadOptions& pOptions, qint64 pFree,
                   QString& pReason);

// Reads a title file: its bytes, their encoding, the titles as SubRip (a ".srt" suffix in any case)
// or as plain text (any other), the widths of their lines, the ranking and the problems.
TitleFileResult readTitleFile(const QString& pPath, TitleReadState& pState,
                              const TitleReadOptions& pOptions = {});

// readTitleFile on bytes already read: decides the encoding, decodes, and reads the titles as
// SubRip (pSrt) or as plain text.
TitleFileResult readTitleBytes(const QByteArray& pBytes, bool pSrt, TitleReadState& pState,
                               const TitleReadOptions& pOptions = {});

// readTitleBytes on the text of bytes whose encoding pEnco is already decided.
TitleFileResult readTitleText(TitleText& pText, const TitleEncoding& pEnco, bool pSrt, TitleReadState& pState,
                              const TitleReadOptions& pOptions = {});

// Plain text reader: every file line is one title, its lines separated by "\" (at most four kept).
// Never stops early; the only problem it records is a line too wide for the screen.
TitleFileResult readPlainText(TitleText& pText, TitleReadState& pState,
                              const TitleReadOptions& pOptions = {});

// SubRip reader and validator. The four checks are public so that they can be driven one line at a
// time; each appends its problems to problems() in the form
// "|<title number> (file line <n>) - <description>", and a check that stops the reading adds
// "|<title number> (file line <n>) - STOPPED BEFORE END OF FILE".
class SubRipReader {
public:
    explicit SubRipReader(TitleReadState& pState, TitleReadOptions pOptions = {});

    // Reads a whole .srt text. A reader is used for one file.
    TitleFileResult read(TitleText& pText);
    // Reads a whole .srt text to its end, repairing what can be repaired: one- or three-digit hours
    // (and minutes, seconds of one digit, no hours at all), one, two or no millisecond digits, a
    // full stop or colon before them, other spaces around the arrow, text after the timecode; a
    // missing, wrong or out-of-order number (titles numbered in file order); more than four text
    // lines (the rest joined into line 4); an empty line inside a title (text where a number is due
    // and no timecode after it joins the title before); a missing empty line before a number and
    // timecode; extra empty lines; byte order marks inside the text. A title without a readable
    // timecode is skipped. Every repair and skip is a problem "Repaired · ..." or "Skipped · ...";
    // the checks of times and text lines report as in read().
    TitleFileResult readRepaired(TitleText& pText);

    // A title number line: returns the title number to go on with, or -1 to stop.
    int fFileSrtxVeriNumb(int iRows, QStringView sText, int iLine);
    // A timecode line (trimmed): false stops; malformed contents only record a problem.
    bool fFileSrtxVeriHour(int iRows, QStringView sText, int iLine);
    // A formatted text line: too long or not printable records a problem; the result is not used.
    bool fFileSrtxVeriText(int iRows, QStringView sText, int iLine);
    // The line after a fourth text line: anything but an empty line stops.
    bool fFileSrtxVeriBlan(int iRows, QStringView sText, int iLine);

    const QString& problems() const { return sProblems; }
    // The table row each problem belongs to: the title being read when it was found.
    const QList<int>& problemRows() const { return lProbRows; }
    bool warn() const { return bWarn; }

private:
    void addProblem(int iLine, int iRows, const QString& sDesc);
    void addStop(int iLine, int iRows);
    void storeTitle(TitleFileResult& oRead);
    void addRepair(int iLine, int iRows, const QString& sDesc);
    // fFileSrtxVeriText on a line whose characters were scanned already
    bool verifyText(int iRows, QStringView sText, int iLine, const linerule::LineCharacters& pChars);
    // Line k of the title being read: cut, formatted, checked and measured.
    void takeTextLine(int k, QStringView sText, int iRows, int pLine);

    TitleReadState& oState;
    TitleReadOptions oOpts;
    std::unique_ptr<LineJudge> pMeasurer; // made at the first line with text
    WidestLines oWidest;
    QString sProblems;
    QList<int> lProbRows;
    int iStoredRows = 0; // titles stored so far; the title being read takes the next row
    bool bWarn = false;
    int iRepairs = 0, iSkipped = 0;

    // the title being collected
    int iLine = 0;
    bool bPending = false; // a title number has been read and its title not stored yet
    QString sStar, sStop;  // time in and time out
    QString sLast;         // time out of the last stored title
    bool bStored = false;
    QString lText[4];                     // the formatted lines of the title being collected
    QString lBare[4];                     // and their bare texts
    bool bOwnBare[4] = {};                // false: the bare text is the formatted line itself
    qint64 lHalves[4] = {-1, -1, -1, -1}; // a file only checked: the bare texts' sums of half ems, or -1
    int iCount = 0; // lines of the title collected so far; lText and lBare from here on are stale
};

// Reads a SubRip timecode line as real files write it: times of [h:]m:s with one to three digits
// a field (hours at most 99), and after them a comma, full stop or colon with up to three
// fraction digits (".05" is 50 ms); spaces or none around "-->", any text after the time out
// left out. pLine gets the line as "HH:MM:SS,mmm --> HH:MM:SS,mmm" and pRepairs what had to be
// changed (empty for a line that was right). false for a line with a time that cannot be read.
bool readTimecodeLine(QStringView pText, QString& pLine, QStringList& pRepairs);
