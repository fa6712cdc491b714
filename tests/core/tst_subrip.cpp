/*
 * Feeds SubRip text to the reader and compares what it stores and reports, from single lines up to
 * whole files. The single-line tests call the methods of SubRipReader directly and look at the
 * problem string, the return value, the warning and the time kept in a TitleReadState. The
 * whole-file tests go through readTitleBytes, mostly with a fresh state; one test carries a state
 * from file to file on purpose. Repairs are checked in a circle: the repaired titles are written
 * by subRipBytes and read again. Reads that do not keep their titles are held against reads that
 * do, for problems and for the lines measured.
 */
#include "LineForm.h"
#include "TitleReader.h"
#include "TitleWriter.h"

#include <QFile>
#include <QTest>

namespace {

// Ends the second of the two entries a stop records: the first names the reason, the second says
// that reading ended there.
const QString kStop = QStringLiteral(" - STOPPED BEFORE END OF FILE");

// The directory is a string literal defined by the build, joined to the slash at compile time. A
// missing file ends the whole run through qFatal, since QVERIFY returns without a value and cannot
// be used in a function that returns one.
QByteArray fixture(const QString& sName) {
    QFile oFile(QStringLiteral(VELTO_TEST_DATA "/") + sName);
    if (!oFile.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(sName));
    return oFile.readAll();
}

// Each call has its own state, so no previous time out and no open style reaches it from an
// earlier read. Tests about carrying over call readTitleBytes themselves.
TitleFileResult readSrt(const QByteArray& oBytes, TitleReadOptions oOpts = {}) {
    TitleReadState oState;
    return readTitleBytes(oBytes, true, oState, oOpts);
}

} // namespace

class tst_subrip : public QObject {
    Q_OBJECT
private slots:
    void characterClassesAtEveryPlace();
    void checkedFileSettlesFromCharacters();
    void timecodeBrokenAtEveryPlace();
    void checks_data();
    void checks();
    void wholeFiles_data();
    void wholeFiles();
    void swallowedNextTitle_data();
    void swallowedNextTitle();
    void repairs_data();
    void repairs();
    void cleanFileNeedsNoRepair();
    void exampleTitle();
    void numberingFromTheFile();
    void cueLineCountsAsLine();
    void fifthLineStoresFourLines();
    void timesStoredAsRead();
    void previousTimeOutSurvivesFiles();
    void reportsProgress();
    void hostileInputs_data();
    void hostileInputs();
};

// One check on one line: the state it meets (title number, previous time out), the exact problem
// entries it records, its result (the number, or 1/0 for go on/stop), gWarn and the time out kept.
void tst_subrip::checks_data() {
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("line");
    // For "numb" this is the number of the title before, 0 when there is none yet; for "hour" it
    // is the number of the title whose timecode is read.
    QTest::addColumn<int>("iLine");
    QTest::addColumn<int>("prevIn");
    QTest::addColumn<QString>("problems");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<int>("prevOut");
    // One text on each side of the length limit: 99 characters pass, 100 are reported.
    const QString s99(99, 'a'), s100(100, 'a');
    // Puts the values in the order of the columns above. The problems are the reader's raw string,
    // in which every entry starts with '|', so a stop shows as two entries and a clean line as an
    // empty string.
    auto row = [](const char* name, const char* check, const QString& line, int iLine, int prevIn,
                  const QString& problems, int result, bool warn, int prevOut) {
        QTest::newRow(name) << QString(check) << line << iLine << prevIn << problems << result << warn
                            << prevOut;
    };
    // title number, file line 7
    row("numb empty", "numb", "", 3, 0,
        "|3 (file line 7) - Title number · unexpected empty line|3 (file line 7)" + kStop, -1, false, 0);
    row("numb letter first", "numb", "x", 0, 0,
        "|0 (file line 7) - Title number · expected: 0|0 (file line 7)" + kStop, -1, false, 0);
    row("numb letter later", "numb", "a4", 4, 0,
        "|4 (file line 7) - Title number · expected: 4|4 (file line 7)" + kStop, -1, false, 0);
    row("numb sign", "numb", "-1", 2, 0,
        "|2 (file line 7) - Title number · expected: 2|2 (file line 7)" + kStop, -1, false, 0);
    // With no title before it, any number is accepted, so a file may start at 5 without a problem.
    row("numb first takes any", "numb", "5", 0, 0, "", 5, false, 0);
    row("numb next", "numb", "8", 7, 0, "", 8, false, 0);
    row("numb leading zeros", "numb", "007", 6, 0, "", 7, false, 0);
    // A jump is reported but does not stop: the number read is returned, and counting goes on from
    // 9.
    row("numb jump", "numb", "9", 7, 0, "|8 (file line 7) - Title number · read: 9, expected: 8", 9, true, 0);
    // The line starts with a digit, so it is no stop like "x" or "a4"; the conversion of the whole
    // line fails and gives 0, which is then reported as a wrong number.
    row("numb not a number as a whole", "numb", "12ab", 11, 0,
        "|12 (file line 7) - Title number · read: 0, expected: 12", 0, true, 0);
    row("numb twenty digits", "numb", "12345678901234567890", 3, 0,
        "|4 (file line 7) - Title number · read: 0, expected: 4", 0, true, 0);
    // The number expected after 2147483647 is one more than an int can hold, so the reader has to
    // work it out in a wider type for the message to show 2147483648.
    row("numb largest int", "numb", "2147483647", 2147483647, 0,
        "|2147483648 (file line 7) - Title number · read: 2147483647, expected: 2147483648", 2147483647, true,
        0);
    // timecode, file line 7
    const char* kGood = "00:01:10,680 --> 00:01:12,477";
    // The kept time is the timecode's digits read as one number, not milliseconds: 00:01:12,477
    // becomes 112477, where milliseconds would give 72477. Such numbers still compare in the order
    // of the times.
    row("hour valid", "hour", kGood, 2, 0, "", 1, false, 112477);
    // The previous time out, 5000000, stands for 00:50:00,000 and would make one second look out
    // of order. Title 1 starts the comparison afresh, so there is no problem, and 2000 is kept.
    row("hour title 1 resets previous", "hour", "00:00:01,000 --> 00:00:02,000", 1, 5000000, "", 1, false,
        2000);
    row("hour empty", "hour", "", 2, 9,
        "|2 (file line 7) - Timecode · unexpected empty line|2 (file line 7)" + kStop, 0, false, 9);
    // A wrong length stops the reading, while the wrong characters in the rows below only warn. In
    // both cases the previous time out stays at 9.
    row("hour 28 chars", "hour", "00:01:10,68 --> 00:01:12,477", 2, 9,
        "|2 (file line 7) - Timecode · wrong length (should be 29 char.)|2 (file line 7)" + kStop, 0, false,
        9);
    row("hour 30 chars", "hour", "00:01:10,680 --> 00:01:12,4770", 2, 9,
        "|2 (file line 7) - Timecode · wrong length (should be 29 char.)|2 (file line 7)" + kStop, 0, false,
        9);
    row("hour hours in", "hour", "0a:01:10,680 --> 00:01:12,477", 2, 9,
        "|2 (file line 7) - Timecode · wrong hours format", 1, true, 9);
    row("hour hours out", "hour", "00:01:10,680 --> 0 :01:12,477", 2, 9,
        "|2 (file line 7) - Timecode · wrong hours format", 1, true, 9);
    // Hours and minutes are both wrong here, but one entry is recorded: the checks of a timecode
    // end at the first failure.
    row("hour first failure only", "hour", "0a:0b:10,680 --> 00:01:12,477", 2, 9,
        "|2 (file line 7) - Timecode · wrong hours format", 1, true, 9);
    row("hour separator 2", "hour", "00;01:10,680 --> 00:01:12,477", 2, 9,
        "|2 (file line 7) - Timecode · wrong separator, expected ':'", 1, true, 9);
    row("hour minutes", "hour", "00:01:10,680 --> 00:x1:12,477", 2, 9,
        "|2 (file line 7) - Timecode · wrong minutes format", 1, true, 9);
    row("hour separator 5", "hour", "00:01:10,680 --> 00:01.12,477", 2, 9,
        "|2 (file line 7) - Timecode · wrong separator, expected ':'", 1, true, 9);
    // The seconds end in a capital letter O instead of a zero.
    row("hour seconds", "hour", "00:01:1O,680 --> 00:01:12,477", 2, 9,
        "|2 (file line 7) - Timecode · wrong seconds format", 1, true, 9);
    row("hour comma", "hour", "00:01:10.680 --> 00:01:12,477", 2, 9,
        "|2 (file line 7) - Timecode · wrong separator, expected ','", 1, true, 9);
    row("hour milliseconds", "hour", "00:01:10,680 --> 00:01:12,47x", 2, 9,
        "|2 (file line 7) - Timecode · wrong milliseconds format", 1, true, 9);
    row("hour arrow", "hour", "00:01:10,680 ->> 00:01:12,477", 2, 9,
        "|2 (file line 7) - Timecode · wrong 'time in' - 'time out' separator, expected ' --> '", 1, true, 9);
    row("hour garbage of the right length", "hour", QString(29, '#'), 2, 9,
        "|2 (file line 7) - Timecode · wrong hours format", 1, true, 9);
    // Equal times are a problem, and the time out of such a title is not kept: the next title is
    // still compared with the 9 from before.
    row("hour equal", "hour", "00:00:05,000 --> 00:00:05,000", 2, 9,
        "|2 (file line 7) - Timecode · time in >= time out", 1, true, 9);
    row("hour before previous", "hour", "00:00:04,000 --> 00:00:06,000", 3, 5000,
        "|3 (file line 7) - Timecode · time in < previous time out", 1, true, 5000);
    // Starting exactly when the title before ends is in order; only an earlier start is reported.
    row("hour at previous", "hour", "00:00:05,000 --> 00:00:06,000", 3, 5000, "", 1, false, 6000);
    // The largest number a timecode can give here, 995959999, still fits an int.
    row("hour largest", "hour", "99:59:59,998 --> 99:59:59,999", 3, 0, "", 1, false, 995959999);
    // text line, file line 7
    row("text empty", "text", "", 2, 0,
        "|2 (file line 7) - Text line · unexpected empty line|2 (file line 7)" + kStop, 0, false, 0);
    row("text 99 chars", "text", s99, 2, 0, "", 1, false, 0);
    row("text 100 chars", "text", s100, 2, 0, "|2 (file line 7) - Text line · line length > 99 char.", 1,
        true, 0);
    // Places are counted from 0, so the control character after two letters is at 2.
    row("text control", "text", "ab\x01", 2, 0,
        "|2 (file line 7) - Text line · non-printable character (at 2)", 1, true, 0);
    // The string is put together from a QChar because a C string would end at the NUL and the line
    // would arrive empty.
    row("text NUL", "text", QString(QChar(0)) + "x", 2, 0,
        "|2 (file line 7) - Text line · non-printable character (at 0)", 1, true, 0);
    row("text soft hyphen", "text", "ab" + QString(QChar(0xAD)) + "c", 2, 0,
        "|2 (file line 7) - Text line · non-printable character (at 2)", 1, true, 0);
    row("text Latin letters printable", "text", QString::fromUtf8("ŒŸ ñ ß"), 2, 0, "", 1, false, 0);
    // The emoji takes two UTF-16 units. Judged one by one, each would be a surrogate and not
    // printable, so the pair has to be put together first; the row with a lone surrogate shows the
    // other side.
    row("text emoji is printable", "text", "ok " + QString::fromUcs4(U"\U0001F600", 1), 2, 0, "", 1, false,
        0);
    row("text control after eight letters", "text", "abcdefgh\x01", 2, 0,
        "|2 (file line 7) - Text line · non-printable character (at 8)", 1, true, 0);
    row("text DEL", "text", "a\x7F", 2, 0, "|2 (file line 7) - Text line · non-printable character (at 1)", 1,
        true, 0);
    row("text C1 control", "text", "ab" + QString(QChar(0x85)), 2, 0,
        "|2 (file line 7) - Text line · non-printable character (at 2)", 1, true, 0);
    row("text Latin Extended-B printable", "text", QString::fromUtf8("ƀ ɏ Ș"), 2, 0, "", 1, false, 0);
    row("text lone surrogate", "text", "a" + QString(QChar(0xD800)), 2, 0,
        "|2 (file line 7) - Text line · non-printable character (at 1)", 1, true, 0);
    // blank after a fourth text line
    row("blan empty", "blan", "", 2, 0, "", 1, false, 0);
    // After four text lines an empty line is the only thing accepted; a fifth line of text is a
    // stop, not a warning.
    row("blan fifth line", "blan", "L5", 2, 0,
        "|2 (file line 7) - Line break not found, empty line expected|2 (file line 7)" + kStop, 0, false, 0);
}

void tst_subrip::checks() {
    QFETCH(QString, check);
    QFETCH(QString, line);
    QFETCH(int, iLine);
    QFETCH(int, prevIn);
    QFETCH(QString, problems);
    QFETCH(int, result);
    QFETCH(bool, warn);
    QFETCH(int, prevOut);
    TitleReadState oState;
    // The reader works on this state by reference: the time has to be set before the check runs,
    // and the same field is read afterwards to see what the check kept.
    oState.iPrev = prevIn;
    SubRipReader oRead(oState);
    // Holds either a title number or a yes/no answer, which turns into 1 or 0, so one result
    // column serves all four checks.
    int iGot = 0;
    if (check == "numb")
        iGot = oRead.fFileSrtxVeriNumb(7, line, iLine);
    else if (check == "hour")
        iGot = oRead.fFileSrtxVeriHour(7, line, iLine);
    else if (check == "text")
        iGot = oRead.fFileSrtxVeriText(7, line, iLine);
    else
        iGot = oRead.fFileSrtxVeriBlan(7, line, iLine);
    QCOMPARE(oRead.problems(), problems);
    QCOMPARE(iGot, result);
    QCOMPARE(oRead.warn(), warn);
    QCOMPARE(oState.iPrev, prevOut);
}

void tst_subrip::wholeFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<int>("titles");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("lastTimeOut");
    // In these files the value follows the largest number of text lines in a title: 2 for the one
    // with the 99 and 100 character lines, 4 for the one with a fifth line, which is not counted.
    QTest::addColumn<int>("gridCols");
    // The row of the title each problem belongs to: the title being read, whatever it is numbered;
    // a stop where the next title's number is due points past the last title.
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("example") << "srt_example.srt" << QStringList() << 1 << false << "00:01:12,477" << 1
                             << QList<int>{};
    // Row and number differ here: the titles are numbered 5, 6, 7, 9, 10, so the title read where
    // 8 was expected is in row 4.
    QTest::newRow("starts at 5, jumps 7 to 9")
        << "srt_start5_jump.srt" << QStringList{"8 (file line 13) - Title number · read: 9, expected: 8"} << 5
        << false << "00:00:10,000" << 1 << QList<int>{4};
    // Both entries carry the number 2, the last title read, but row 3: the stop comes where the
    // third title's number was due.
    QTest::newRow("two blank lines") << "srt_two_blanks.srt"
                                     << QStringList{"2 (file line 9) - Title number · unexpected empty line",
                                                    "2 (file line 9) - STOPPED BEFORE END OF FILE"}
                                     << 2 << true << "00:00:04,000" << 1 << QList<int>{3, 3};
    QTest::newRow("full stop before milliseconds")
        << "srt_dot_millis.srt" << QStringList{"1 (file line 2) - Timecode · wrong separator, expected ','"}
        << 1 << false << "00:00:02,000" << 1 << QList<int>{1};
    // The first title's time out is not kept, since its times are equal; the second title's is,
    // and the third one starts before it.
    QTest::newRow("time in equal to time out")
        << "srt_equal_times.srt"
        << QStringList{"1 (file line 2) - Timecode · time in >= time out",
                       "3 (file line 10) - Timecode · time in < previous time out"}
        << 3 << false << "00:00:07,000" << 1 << QList<int>{1, 3};
    // The end of the file closes the last title as well as an empty line does.
    QTest::newRow("no final blank line")
        << "srt_no_final_blank.srt" << QStringList() << 2 << false << "00:00:04,500" << 1 << QList<int>{};
    QTest::newRow("99 and 100 characters")
        << "srt_99_100.srt" << QStringList{"1 (file line 4) - Text line · line length > 99 char."} << 1
        << false << "00:00:02,000" << 2 << QList<int>{1};
    QTest::newRow("fifth text line")
        << "srt_fifth_line.srt"
        << QStringList{"1 (file line 7) - Line break not found, empty line expected",
                       "1 (file line 7) - STOPPED BEFORE END OF FILE"}
        << 1 << true << "00:00:02,000" << 4 << QList<int>{1, 1};
    QTest::newRow("CR-only line ends")
        << "srt_cr_only.srt" << QStringList() << 2 << false << "00:00:04,000" << 1 << QList<int>{};
}

void tst_subrip::wholeFiles() {
    QFETCH(QString, file);
    QFETCH(QStringList, problems);
    QFETCH(int, titles);
    QFETCH(bool, stopped);
    QFETCH(QString, lastTimeOut);
    QFETCH(int, gridCols);
    QFETCH(QList<int>, rows);
    const TitleFileResult oRead = readSrt(fixture(file));
    QCOMPARE(oRead.problemList(), problems);
    QCOMPARE(oRead.problemRows, rows);
    QCOMPARE(oRead.titles.size(), titles);
    QCOMPARE(oRead.stopped, stopped);
    QCOMPARE(oRead.lastTimeOut, lastTimeOut);
    QCOMPARE(oRead.gridCols, gridCols);
    // One row more than there are titles, which leaves a place for a problem found after the last
    // title, such as row 3 in a file that stopped after two.
    QCOMPARE(oRead.rowsMaxi(), titles + 1);
    QCOMPARE(oRead.needsMessage(), !problems.isEmpty());
}

// A number line and a timecode line among a title's text lines are the next title, whose empty
// line is missing: a stop there, never a clean file, and the number is not shown as text.
void tst_subrip::swallowedNextTitle_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QStringList>("lastLines");
    const QByteArray sHead = "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n";
    QTest::newRow("after a text line")
        << sHead + "2\n00:00:03,000 --> 00:00:04,000\nTwo\n3\n00:00:05,000 --> "
                   "00:00:06,000\nThree\n"
        << QStringList{"2 (file line 8) - Line break not found, empty line expected",
                       "2 (file line 8) - STOPPED BEFORE END OF FILE"}
        << QStringList{"Two", "", "", ""};
    // The number directly follows the timecode, so the second title is kept with four empty lines.
    QTest::newRow("a title without text")
        << sHead + "2\n00:00:03,000 --> 00:00:04,000\n3\n00:00:05,000 --> "
                   "00:00:06,000\nThree\n"
        << QStringList{"2 (file line 7) - Line break not found, empty line expected",
                       "2 (file line 7) - STOPPED BEFORE END OF FILE"}
        << QStringList{"", "", "", ""};
    // The stray number stands in the place of a fourth text line and must not be stored as one, so
    // that place stays empty.
    QTest::newRow("after four lines")
        << sHead + "2\n00:00:03,000 --> 00:00:04,000\na\nb\nc\n3\n00:00:05,000 --> 00:00:06,000\nThree\n"
        << QStringList{"2 (file line 10) - Line break not found, empty line expected",
                       "2 (file line 10) - STOPPED BEFORE END OF FILE"}
        << QStringList{"a", "b", "c", ""};
    // An empty line follows 1984, not a timecode, so it stays text; without looking at the line
    // after a number, years and counts in the dialogue would stop the reading.
    QTest::newRow("a number alone is text")
        << sHead + "2\n00:00:03,000 --> 00:00:04,000\nIn\n1984\n\n3\n00:00:05,000 --> 00:00:06,000\nThree\n"
        << QStringList{} << QStringList{"Three", "", "", ""};
}

void tst_subrip::swallowedNextTitle() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, lastLines);
    const TitleFileResult oRead = readSrt(bytes);
    QCOMPARE(oRead.problemList(), problems);
    QCOMPARE(oRead.stopped, !problems.isEmpty());
    QCOMPARE(oRead.titles.last().lines, lastLines);
    // a file only checked finds the same
    TitleReadOptions oOpts;
    // Reads the file without storing its titles. Problems and grid columns have to come out the
    // same, so they may not be worked out from the stored titles.
    oOpts.keepTitles = false;
    const TitleFileResult oCheck = readSrt(bytes, oOpts);
    QCOMPARE(oCheck.problemList(), problems);
    QCOMPARE(oCheck.gridCols, oRead.gridCols);
}

namespace {

// "time in|time out|line 1/line 2..." of every title
QStringList titleTexts(const TitleFileResult& oRead) {
    // The list of lines has four entries, filled up with empty strings, so it is cut to the line
    // count; otherwise a title of one line would end in three slashes.
    QStringList lText;
    for (const TitleRecord& oTitl : oRead.titles)
        lText << oTitl.timeIn + "|" + oTitl.timeOut + "|" + oTitl.lines.mid(0, oTitl.lineCount).join('/');
    return lText;
}

TitleFileResult readRepaired(const QByteArray& oBytes) {
    TitleReadOptions oOpts;
    oOpts.repair = true;
    return readSrt(oBytes, oOpts);
}

} // namespace

// One defect a row, in the middle of a file of three titles: the repaired read goes on to the
// last title, lists the repair on its line, and what it writes reads back without a stop or a
// repair.
void tst_subrip::repairs_data() {
    QTest::addColumn<QByteArray>("middle");
    QTest::addColumn<QStringList>("titles"); // the middle ones
    QTest::addColumn<QStringList>("problems");
    const QString sMid = "00:00:05,000|00:00:06,000|Middle";
    auto timecode = [&](const char* pName, const char* pLine, const char* pRepair) {
        QTest::newRow(pName) << "2\n" + QByteArray(pLine) + "\nMiddle\n\n"
                             << QStringList{sMid}
                             << QStringList{QString("2 (file line 6) - Repaired · timecode: ") + pRepair};
    };
    // The defect is in both times but is named once in the entry.
    timecode("one-digit hours", "0:00:05,000 --> 0:00:06,000", "hours of 1 digit");
    timecode("three-digit hours", "000:00:05,000 --> 000:00:06,000", "hours of 3 digits");
    timecode("no hours", "00:05,000 --> 00:06,000", "no hours");
    // Different defects of one timecode are listed in a single entry, separated by commas, in the
    // order of the fields.
    timecode("one-digit fields", "0:0:5,000 --> 0:0:6,000",
             "hours of 1 digit, minutes of 1 digit, seconds of 1 digit");
    // Missing milliseconds count as 000.
    timecode("no milliseconds", "00:00:05 --> 00:00:06", "no milliseconds");
    timecode("full stop before milliseconds", "00:00:05.000 --> 00:00:06.000", "'.' before the milliseconds");
    timecode("colon before milliseconds", "00:00:05:000 --> 00:00:06:000", "':' before the milliseconds");
    timecode("spaces around the arrow", "00:00:05,000  -->00:00:06,000", "spaces around the arrow");
    timecode("short arrow", "00:00:05,000 -> 00:00:06,000", "arrow written '->'");
    timecode("coordinates after the timecode", "00:00:05,000 --> 00:00:06,000  X1:100 X2:600 Y1:20 Y2:80",
             "text after the timecode");
    // Short milliseconds are read as a decimal fraction and filled up on the right: ",5" becomes
    // 500 and ",05" becomes 050, not 005 for both.
    QTest::newRow("one or two millisecond digits")
        << QByteArray("2\n00:00:05,5 --> 00:00:06,05\nMiddle\n\n")
        << QStringList{"00:00:05,500|00:00:06,050|Middle"}
        << QStringList{
               "2 (file line 6) - Repaired · timecode: milliseconds of 1 digit, milliseconds of 2 digits"};
    QTest::newRow("missing number") << QByteArray("00:00:05,000 --> 00:00:06,000\nMiddle\n\n")
                                    << QStringList{sMid}
                                    << QStringList{
                                           "2 (file line 5) - Repaired · title number missing, now: 2"};
    // The number is not taken over as it would be without repairs; the title gets the one after
    // its predecessor, so the 3 that follows fits again.
    QTest::newRow("wrong number") << QByteArray("7\n00:00:05,000 --> 00:00:06,000\nMiddle\n\n")
                                  << QStringList{sMid}
                                  << QStringList{"2 (file line 5) - Repaired · title number read: 7, now: 2"};
    QTest::newRow("text for a number")
        << QByteArray("two\n00:00:05,000 --> 00:00:06,000\nMiddle\n\n") << QStringList{sMid}
        << QStringList{"2 (file line 5) - Repaired · title number read: 'two', now: 2"};
    QTest::newRow("five lines") << QByteArray("2\n00:00:05,000 --> 00:00:06,000\nMiddle\nb\nc\nd\ne\n\n")
                                << QStringList{"00:00:05,000|00:00:06,000|Middle/b c/d/e"}
                                << QStringList{"2 (file line 11) - Repaired · 5 text lines joined into 4"};
    QTest::newRow("empty line inside a title")
        << QByteArray("2\n00:00:05,000 --> 00:00:06,000\nMiddle\n\nmore\n\n")
        << QStringList{"00:00:05,000|00:00:06,000|Middle/more"}
        << QStringList{"2 (file line 9) - Repaired · empty line inside the title, the text after it joined"};
    QTest::newRow("missing empty line")
        << QByteArray("2\n00:00:05,000 --> 00:00:06,000\nMiddle\n") << QStringList{sMid}
        << QStringList{"2 (file line 8) - Repaired · empty line missing before the next title"};
    QTest::newRow("missing empty line and number")
        << QByteArray("2\n00:00:05,000 --> 00:00:06,000\nMiddle\n"
                      "00:00:07,000 --> 00:00:08,000\nMore\n\n")
        << QStringList{sMid, "00:00:07,000|00:00:08,000|More"}
        << QStringList{"2 (file line 8) - Repaired · empty line missing before the next title",
                       "3 (file line 8) - Repaired · title number missing, now: 3"};
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // written together, \xBF and the 2 would be read as one escape.
    QTest::newRow("byte order mark inside")
        << QByteArray("\xEF\xBB\xBF"
                      "2\n00:00:05,000 --> 00:00:06,000\nMiddle\n\n")
        << QStringList{sMid}
        << QStringList{"2 (file line 5) - Repaired · byte order mark inside the text removed"};
    QTest::newRow("extra empty lines")
        << QByteArray("\n\n2\n00:00:05,000 --> 00:00:06,000\nMiddle\n\n") << QStringList{sMid}
        << QStringList{"1 (file line 5) - Repaired · extra empty line left out"};
    // Title 2 starts at 0.5 s, before title 1 ends at 2 s. The times are reported as a problem,
    // not changed, and the title is kept.
    QTest::newRow("times out of order stay")
        << QByteArray("2\n00:00:00,500 --> 00:00:00,900\nMiddle\n\n")
        << QStringList{"00:00:00,500|00:00:00,900|Middle"}
        << QStringList{"2 (file line 6) - Timecode · time in < previous time out"};
    QTest::newRow("unreadable timecode skipped")
        << QByteArray("2\n--> 00:00:06,000\nMiddle\n\n") << QStringList{}
        << QStringList{"2 (file line 6) - Skipped · timecode that cannot be read",
                       "2 (file line 9) - Repaired · title number read: 3, now: 2"};
    QTest::newRow("negative time skipped")
        << QByteArray("2\n-00:00:05,000 --> 00:00:06,000\nMiddle\n\n") << QStringList{}
        << QStringList{"2 (file line 6) - Skipped · timecode that cannot be read",
                       "2 (file line 9) - Repaired · title number read: 3, now: 2"};
    // The same when there is no timecode at all; the skip is listed on the number's line, 5, and
    // the next title starts at 8.
    QTest::newRow("number without timecode skipped")
        << QByteArray("2\nMiddle\n\n") << QStringList{}
        << QStringList{"2 (file line 5) - Skipped · title without a timecode",
                       "2 (file line 8) - Repaired · title number read: 3, now: 2"};
}

void tst_subrip::repairs() {
    QFETCH(QByteArray, middle);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, problems);
    const QByteArray oBytes =
        "1\n00:00:01,000 --> 00:00:02,000\nFirst\n\n" + middle + "3\n00:00:09,000 --> 00:00:10,000\nLast\n";
    const TitleFileResult oRead = readRepaired(oBytes);
    QCOMPARE(oRead.problemList(), problems);
    QCOMPARE(titleTexts(oRead), QStringList{"00:00:01,000|00:00:02,000|First"} + titles +
                                    QStringList{"00:00:09,000|00:00:10,000|Last"});
    QVERIFY(!oRead.stopped);
    // True in every row, also where the times are only reported: it says that the file was read
    // with repairs, while the count of repairs actually made is in repairs.
    QVERIFY(oRead.repaired);
    QCOMPARE(oRead.warn, !problems.isEmpty());
    QCOMPARE(oRead.titleCount, oRead.titles.size());
    QCOMPARE(oRead.lastTimeOut, "00:00:10,000");
    // the validator does not read such a file clean (a timecode without a number before it is a
    // text line to it)
    if (QByteArray(QTest::currentDataTag()) != "missing empty line and number")
        QVERIFY(readSrt(oBytes).needsMessage());
    // a file only checked finds the same
    TitleReadOptions oOpts;
    oOpts.repair = true;
    oOpts.keepTitles = false;
    // Nothing is stored in this read, so the title count has to be kept separately from the list
    // of titles.
    const TitleFileResult oCheck = readSrt(oBytes, oOpts);
    QCOMPARE(oCheck.problems, oRead.problems);
    QCOMPARE(oCheck.titleCount, oRead.titleCount);
    // written, it reads back with the same titles, no stop and nothing to repair
    const QByteArray oWritten = subRipBytes(oRead.titles, false);
    const TitleFileResult oBack = readSrt(oWritten);
    // Only a stop is ruled out, not every problem: times out of order are written as they are and
    // are reported again.
    QVERIFY(!oBack.stopped);
    QCOMPARE(titleTexts(oBack), titleTexts(oRead));
    QCOMPARE(readRepaired(oWritten).repairs, 0);
}

// A file the validator reads clean reads the same with repairs, and needs none.
void tst_subrip::cleanFileNeedsNoRepair() {
    // The four files cover a normal end, a missing last empty line, CR-only line ends and a first
    // line stored as "<".
    for (const char* pName :
         {"srt_example.srt", "srt_no_final_blank.srt", "srt_cr_only.srt", "srt_cue_line.srt"}) {
        const QByteArray oBytes = fixture(pName);
        const TitleFileResult oPlain = readSrt(oBytes), oRead = readRepaired(oBytes);
        QVERIFY2(!oPlain.needsMessage(), pName);
        QCOMPARE(oRead.repairs, 0);
        QCOMPARE(oRead.problems, QString());
        QCOMPARE(titleTexts(oRead), titleTexts(oPlain));
        QCOMPARE(oRead.lastTimeOut, oPlain.lastTimeOut);
        QCOMPARE(oRead.gridCols, oPlain.gridCols);
    }
}

void tst_subrip::exampleTitle() {
    const TitleFileResult oRead = readSrt(fixture("srt_example.srt"));
    QVERIFY(oRead.srt);
    // The two bounds for the display of a file's times. As text, every timecode of two, two, two
    // and three digits sorts between them.
    QCOMPARE(oRead.boundaryTime(), "00:00:00,000");
    QCOMPARE(oRead.boundaryTime(true), "99:99:99,999");
    QCOMPARE(oRead.titles.size(), 1);
    const TitleRecord& oTitl = oRead.titles[0];
    QCOMPARE(oTitl.timeIn, "00:01:10,680");
    QCOMPARE(oTitl.timeOut, "00:01:12,477");
    QCOMPARE(oTitl.lines, (QStringList{"Soon it's summer holidays!", "", "", ""}));
    QCOMPARE(oTitl.lineCount, 1);
    QCOMPARE(oTitl.number, 1);
    QCOMPARE(oRead.fileLines, 4);
    QCOMPARE(oRead.encoding.name, "ANSI");
}

void tst_subrip::numberingFromTheFile() {
    const TitleFileResult oRead = readSrt(fixture("srt_start5_jump.srt"));
    QList<int> lNumb;
    for (const TitleRecord& oTitl : oRead.titles)
        lNumb << oTitl.number;
    // After the jump the reader counts on from the 9 it read, so 10 is as expected and the file
    // has just one problem.
    QCOMPARE(lNumb, (QList<int>{5, 6, 7, 9, 10}));
    QCOMPARE(oRead.titles[3].lines[0], "Nine");
}

void tst_subrip::cueLineCountsAsLine() {
    const TitleFileResult oRead = readSrt(fixture("srt_cue_line.srt"));
    QCOMPARE(oRead.problems, QString());
    // The first line is stored as "<" and keeps its place, so the real text is the second line and
    // the count is 2.
    QCOMPARE(oRead.titles[0].lines, (QStringList{"<", "The real text", "", ""}));
    QCOMPARE(oRead.titles[0].lineCount, 2);
    QCOMPARE(oRead.gridCols, 2);
}

void tst_subrip::fifthLineStoresFourLines() {
    const TitleFileResult oRead = readSrt(fixture("srt_fifth_line.srt"));
    // The four lines before the stop are kept; the fifth is in the problem list only.
    QCOMPARE(oRead.titles[0].lines, (QStringList{"L1", "L2", "L3", "L4"}));
}

void tst_subrip::timesStoredAsRead() {
    // The full stop is reported as a wrong separator but stays in the stored time: without repairs
    // nothing in a timecode is rewritten.
    QCOMPARE(readSrt(fixture("srt_dot_millis.srt")).titles[0].timeIn, "00:00:01.000");
    // a malformed arrow leaves the whole line as time in
    const TitleFileResult oRead = readSrt("1\n00:00:01,000 ->> 00:00:02,000\nx\n");
    // The split looks for " --> ". A line without it has no second part, which leaves the time out
    // empty.
    QCOMPARE(oRead.titles[0].timeIn, "00:00:01,000 ->> 00:00:02,000");
    QCOMPARE(oRead.titles[0].timeOut, "");
    // split at the first arrow, time out up to the next one, also on a line of the right length
    const struct {
        const char* line;
        const char* timeIn;
        const char* timeOut;
    } kSplit[] = {
        {"ab --> cdefg --> hijklmnopqrs", "ab", "cdefg"},
        {"00:00:01 --> --> 00:00:02,000", "00:00:01", "--> 00:00:02,000"},
        {"00:00:01,000 --> 0 --> 2,000x", "00:00:01,000", "0"},
    };
    // Each line is 29 characters long, because another length would stop the reading before the
    // times are stored. In the second case the first arrow uses up the space after it, so the next
    // "-->" has none in front, is not taken for an arrow and stays in the time out.
    for (const auto& oCase : kSplit) {
        const TitleFileResult oSplit = readSrt(QByteArray("1\n") + oCase.line + "\nx\n");
        QCOMPARE(oSplit.titles[0].timeIn, oCase.timeIn);
        QCOMPARE(oSplit.titles[0].timeOut, oCase.timeOut);
    }
    // a stop at the timecode stores the title with its number only
    const TitleFileResult oStop =
        readSrt("1\n00:00:01,000 --> 00:00:02,000\nx\n\n2\n00:00:03 --> 00:00:04\ny\n");
    QCOMPARE(oStop.titles.size(), 2);
    QCOMPARE(oStop.titles[1].timeIn, "");
    QCOMPARE(oStop.titles[1].lines, (QStringList{"", "", "", ""}));
    // This is the time out of the last title stored, here the one cut off at its timecode, and not
    // the last one that could be read.
    QCOMPARE(oStop.lastTimeOut, ""); // the last stored title has no time out
}

void tst_subrip::previousTimeOutSurvivesFiles() {
    TitleReadState oState;
    readTitleBytes("1\n00:00:01,000 --> 00:00:09,000\na\n", true, oState);
    // Nine seconds, kept in the state after the read has returned.
    QCOMPARE(oState.iPrev, 9000);
    // a file starting at title 5 is compared with the last file's time out
    const TitleFileResult oNext = readTitleBytes("5\n00:00:02,000 --> 00:00:03,000\nb\n", true, oState);
    QCOMPARE(oNext.problemList(), QStringList{"5 (file line 2) - Timecode · time in < previous time out"});
    // one starting at title 1 begins afresh
    QCOMPARE(readTitleBytes("1\n00:00:02,000 --> 00:00:03,000\nb\n", true, oState).problems, QString());
    // the open styles carry over too
    readTitleBytes("1\n00:00:01,000 --> 00:00:02,000\n<i>open\n", true, oState);
    // The <i> left open in one file covers the next file's text, and the stored line has both tags
    // completed. Title number 1 resets the previous time out but not the styles.
    QCOMPARE(readTitleBytes("1\n00:00:01,000 --> 00:00:02,000\nstill\n", true, oState).titles[0].lines[0],
             "<i>still</i>");
}

void tst_subrip::reportsProgress() {
    QList<QPair<int, int>> lSteps;
    TitleReadOptions oOpts;
    // Called while readSrt runs, so it may hold the local list by reference.
    oOpts.progress = [&](int iDone, int iTotal) { lSteps << qMakePair(iDone, iTotal); };
    readSrt(fixture("srt_example.srt"), oOpts);
    // One call for each of the four lines and a last one at the end. The total is right from the
    // first call, so with a progress report the lines are counted before reading.
    QCOMPARE(lSteps, (QList<QPair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 4}}));
}

// Whatever the bytes, the reader finishes and says what it found.
void tst_subrip::hostileInputs_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("titles");
    QTest::addColumn<QStringList>("problems");
    const QByteArray sHead("1\n00:00:01,000 --> 00:00:02,000\n");
    // The length is given because the NUL would otherwise end the bytes after the "a".
    QTest::newRow("NUL bytes") << sHead + QByteArray("a\0b\n", 4) << 1
                               << QStringList{"1 (file line 3) - Text line · non-printable character (at 1)"};
    QTest::newRow("NUL in the number") << QByteArray("\0\n", 2) << 0
                                       << QStringList{"0 (file line 1) - Title number · expected: 0",
                                                      "0 (file line 1) - STOPPED BEFORE END OF FILE"};
    // The cut comes first and is reported first; the 4000 characters left are still over the limit
    // of 99, which gives the second entry.
    QTest::newRow("line of a megabyte")
        << sHead + QByteArray(1 << 20, 'x') + "\n"
        << 1
        << QStringList{"1 (file line 3) - Text line · line cut at 4000 characters",
                       "1 (file line 3) - Text line · line length > 99 char."};
    // The tag has 16 characters, so the line cut at 4000 holds 250 of them. That is below 256
    // tags, so here it is the bound of 32 open styles that is passed.
    QTest::newRow("styles nested beyond the display's bound")
        << sHead + QByteArray("<font color=red>").repeated(100000) + "x\n"
        << 1
        << QStringList{"1 (file line 3) - Text line · line cut at 4000 characters",
                       "1 (file line 3) - Text line · line length > 99 char.",
                       "1 (file line 3) - Text line · more than 32 styles open or 256 style tags, the rest "
                       "shown as text"};
    // As read, the line has 32 * 3 + 1 = 97 characters. It is over 99 only with its styles closed,
    // 32 closing tags of 4 characters more, so the length is judged on the completed line.
    QTest::newRow("thirty-two styles open are read")
        << sHead + QByteArray("<b>").repeated(32) + "x\n"
        << 1 << QStringList{"1 (file line 3) - Text line · line length > 99 char."};
    // The first title may have any number, and one too large for an int reads as 0 without a
    // problem. What is reported is the timecode that does not come.
    QTest::newRow("megabyte number line")
        << QByteArray(1 << 20, '7') << 1 << QStringList{"0 (file line 2) - Timecode · unexpected empty line"};
    // The missing timecode is reported as an empty line, but without the entry for a stop, since
    // no lines are left. The title is stored with its number.
    QTest::newRow("ends after the number")
        << QByteArray("1\n") << 1 << QStringList{"1 (file line 2) - Timecode · unexpected empty line"};
    QTest::newRow("ends after the timecode") << sHead << 1 << QStringList();
    QTest::newRow("ends inside a text line") << sHead + "half a li" << 1 << QStringList();
    // Empty lines, also those of spaces only, are no problem when nothing but such lines follows.
    QTest::newRow("trailing blank lines end the file") << sHead + "x\n\n\n  \n\n" << 1 << QStringList();
    QTest::newRow("CRLF") << QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n") << 1
                          << QStringList();
    QTest::newRow("twenty digit number")
        << QByteArray("12345678901234567890\n00:00:01,000 --> 00:00:02,000\nx\n") << 1 << QStringList();
    QTest::newRow("stops with lines left")
        << sHead + "x\n\n\n2\r\n3\r4\n"
        << 1
        << QStringList{"1 (file line 5) - Title number · unexpected empty line",
                       "1 (file line 5) - STOPPED BEFORE END OF FILE"};
    QTest::newRow("only blank lines") << QByteArray("\n\n\n") << 0 << QStringList();
    QByteArray sNoise;
    // A fixed start value and plain unsigned arithmetic, which wraps around, give the same noise
    // in every run, so a failure can be repeated.
    quint32 uSeed = 12345;
    for (int i = 0; i < 4096; ++i) {
        uSeed = uSeed * 1103515245u + 12345u;
        // Takes the top byte, since the low bits of such a generator repeat after a few steps.
        sNoise += char(uSeed >> 24);
    }
    // -1 stands for no expectation about titles or problems.
    QTest::newRow("noise") << sNoise << -1 << QStringList();
}

void tst_subrip::hostileInputs() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, titles);
    QFETCH(QStringList, problems);
    const TitleFileResult oRead = readSrt(bytes);
    // without a progress report the lines are counted after reading, also when it stopped early
    TitleEncoding oEnco;
    // The line count of the result has to match the count made directly on the decoded text, so
    // the lines after a stop are included.
    QCOMPARE(oRead.fileLines, fFileSize(decodeTitleBytes(bytes, oEnco)));
    if (titles < 0) { // only finishing matters
        QVERIFY(oRead.fileLines >= 0);
        return;
    }
    QCOMPARE(oRead.titles.size(), titles);
    QCOMPARE(oRead.problemList(), problems);
    for (const TitleRecord& oTitl : oRead.titles)
        QCOMPARE(oTitl.lines.size(), 4);
}

// The printable check and the font-free width bound take several characters at a time: a character
// of each class at every place of lines of many lengths is judged as it is alone.
void tst_subrip::characterClassesAtEveryPlace() {
    // Characters on both sides of the borders between the classes: control and printable ASCII at
    // 0x1F and 0x20, 0x7E and 0x7F, Latin from 0xA0 up to 0x24F, and 0xAD, the soft hyphen, as the
    // exception within it.
    const char16_t lChar[] = {0x1F, 0x20,  0x41,  0x7E,  0x7F,  0x9F,   0xA0,  0xAD,
                              0xE9, 0x17F, 0x180, 0x24F, 0x250, 0x2028, 0xFFFD};
    const double dEm = 29.0;
    for (const char16_t c : lChar) {
        const bool bAscii = c >= 0x20 && c < 0x7F, bLatin = c >= 0xA0 && c < 0x250 && c != 0xAD;
        // Lengths up to 20 and every place in them put the character inside a group that is taken
        // in one step as well as among those left over at the end.
        for (int iLen = 1; iLen <= 20; ++iLen) {
            for (int iAt = 0; iAt < iLen; ++iAt) {
                QString sLine(iLen, QLatin1Char('a'));
                sLine[iAt] = QChar(c);
                // font-free bound: 1.5 em for printable ASCII, 2.5 em for Latin, -1 for anything else
                const int iWant = bAscii || bLatin
                                      ? int(((iLen - 1) * 3 + (bAscii ? 3 : 5)) / 2.0 * dEm * 1.1 + 3.0) + 1
                                      : -1;
                // A single "a" gives 1.5 * 29 * 1.1 + 3 = 50.85, cut to 50, plus 1: 51. A single
                // "é" gives 2.5 * 29 * 1.1 + 3 = 82.75, so 83. One character outside both classes
                // makes the whole line -1.
                QCOMPARE(linerule::fontFreeBound(sLine, dEm), iWant);
                TitleReadState oState;
                SubRipReader oRead(oState);
                // True for every character: one that cannot be printed is recorded as a problem
                // but does not end the reading.
                QVERIFY(oRead.fFileSrtxVeriText(7, sLine, 2));
                const QString sWant =
                    QChar::isPrint(char32_t(c))
                        ? QString()
                        : QStringLiteral("|2 (file line 7) - Text line · non-printable character (at %1)")
                              .arg(iAt);
                QCOMPARE(oRead.problems(), sWant);
            }
        }
    }
}

// A file only checked does not make a line's bare text when its characters settle the line: the
// sum the reader offers for it is the one of the bare text the program makes, styles carried over,
// completed, or tags that are not styles among them; and a line it does not settle is measured
// with that bare text.
void tst_subrip::checkedFileSettlesFromCharacters() {
    struct Seen {
        QList<qint64> offered; // the sums asked about, in order
        QStringList measured;  // the bare texts measured, in order
    };
    // Stands in for the real measuring: it notes what it is asked and gives fixed answers, so no
    // font is needed.
    class Judge : public LineJudge {
    public:
        // The record is held by reference because the reader gets the judge as a unique_ptr and
        // may destroy it before the test looks at what was seen.
        Judge(Seen& pSeen, bool pFits) : rSeen(pSeen), bFits(pFits) {}
        bool measure(const QString&, const QString& pBare, int, int, int, WidestLines*) override {
            rSeen.measured << pBare;
            return false;
        }
        // May add to the record although it is const, since that covers the reference and not the
        // object behind it. A sum below 0 means unknown and settles nothing, even when the judge
        // says that lines fit.
        bool fitsByCharacters(qint64 pHalves) const override {
            rSeen.offered << pHalves;
            return bFits && pHalves >= 0;
        }

    private:
        Seen& rSeen;
        bool bFits;
    };
    // Six text lines: a plain one, a style left open, a title that inherits it, a tag that is no
    // style, a closing tag that does not match with spacing to tidy, and letters beyond ASCII.
    const QByteArray oFile =
        "1\n00:00:01,000 --> 00:00:02,000\nplain line\n<i>Zürich</i>, <b>naïve\n\n"
        "2\n00:00:03,000 --> 00:00:04,000\nstill bold\n<font color=red>red</font> text\n\n"
        "3\n00:00:05,000 --> 00:00:06,000\n<u>x</b>  tidied ( here )\n\u0394elta \xC7\x84\n";
    // what the program reads, bare texts included
    Seen oAll;
    TitleReadOptions oKeep;
    oKeep.measurer = [&oAll] { return std::make_unique<Judge>(oAll, false); };
    readSrt(oFile, oKeep);
    // A read that keeps its titles makes every bare text anyway, so it measures all lines and asks
    // for no sum. Its texts are then the standard for the reads below.
    QCOMPARE(oAll.offered, QList<qint64>());
    QCOMPARE(oAll.measured.size(), 6);
    QCOMPARE(oAll.measured[1], QString::fromUtf8("Zürich, naïve"));
    QCOMPARE(oAll.measured[2], QStringLiteral("still bold"));
    QCOMPARE(oAll.measured[3], QStringLiteral("<font color=red>red</font> text"));
    // With false no sum settles a line, so all six are measured; with true only those with an
    // unknown sum are. The sums offered have to be the same in both rounds.
    for (const bool bFits : {false, true}) {
        Seen oSeen;
        TitleReadOptions oCheck;
        oCheck.keepTitles = false;
        oCheck.measurer = [&oSeen, bFits] { return std::make_unique<Judge>(oSeen, bFits); };
        readSrt(oFile, oCheck);
        QList<qint64> lWant;
        QStringList lMeasured;
        for (const QString& sBare : oAll.measured) {
            // a cue leaves the sum unknown: that line is measured
            const bool bCue = sBare.contains(QLatin1Char('<'));
            const qint64 iHalves = bCue ? -1 : linerule::scanCharacters(sBare).halves;
            lWant << iHalves;
            if (!bFits || iHalves < 0) lMeasured << sBare;
        }
        QCOMPARE(oSeen.offered, lWant);
        QCOMPARE(oSeen.measured, lMeasured);
    }
}

// A timecode is judged in one look when it has its form: a wrong character at any place of it
// is still found, and named by the rule it breaks.
void tst_subrip::timecodeBrokenAtEveryPlace() {
    const QString sGood = QStringLiteral("00:00:01,000 --> 00:00:02,500");
    {
        TitleReadState oState;
        SubRipReader oRead(oState);
        QVERIFY(oRead.fFileSrtxVeriHour(7, sGood, 2));
        QCOMPARE(oRead.problems(), QString());
    }
    for (int iAt = 0; iAt < sGood.size(); ++iAt) {
        // Besides a letter these are the neighbours of the digits, '/' just below '0' and ':' just
        // above '9', then a valid digit for the places of separators, and U+0660, a digit in
        // Unicode but not in a timecode.
        for (const QChar c : {QChar(u'x'), QChar(u'/'), QChar(u':'), QChar(u'5'), QChar(0x0660)}) {
            // Leaves out changes that keep the form: the same character again, or an ASCII digit
            // in place of a digit.
            if (c == sGood[iAt] || (sGood[iAt].isDigit() && c.unicode() >= '0' && c.unicode() <= '9'))
                continue;
            QString sLine = sGood;
            sLine[iAt] = c;
            TitleReadState oState;
            SubRipReader oRead(oState);
            // The length is still 29, so the check reports the character and goes on instead of
            // stopping.
            QVERIFY(oRead.fFileSrtxVeriHour(7, sLine, 2));
            QVERIFY2(oRead.problems().contains(QStringLiteral("Timecode · wrong")), qPrintable(sLine));
            QVERIFY(oRead.warn());
        }
    }
}

// Starts a core application without a GUI, so nothing in these tests may need a font or a window.
QTEST_GUILESS_MAIN(tst_subrip)
#include "tst_subrip.moc"
