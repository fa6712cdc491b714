/*
 * Reads titles from plain text and SRT files and checks what comes back: the split into lines and
 * parts, the counts, the width warnings, the load failures and the bounds on long lines. Most
 * tests pass bytes, written inline or loaded from the test data, through one helper that reads
 * them with a fresh state and then compare fields of the result. Others call the line cursor, the
 * width functions or the file loader directly. Display widths are measured with real fonts, so the
 * program runs with a GUI application.
 */
#include "LineWidth.h"
#include "TitleReader.h"
#include "WidestLines.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

namespace {

// VELTO_TEST_DATA has to be a string literal, since it is joined to the "/" at compile time. A
// file that can't be opened ends the whole program through qFatal, so a missing fixture never
// passes for an empty one.
QByteArray fixture(const QString& sName) {
    QFile oFile(QStringLiteral(VELTO_TEST_DATA "/") + sName);
    if (!oFile.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(sName));
    return oFile.readAll();
}

// The state lives for one call, so nothing carries over from one read to the next.
TitleFileResult readTxt(const QByteArray& oBytes, const TitleReadOptions& oOpts = {}) {
    TitleReadState oState;
    return readTitleBytes(oBytes, false, oState, oOpts);
}

} // namespace

// QTest runs a slot once for each row added by the slot of the same name ending in _data; the two
// exchange values by column name, so a name in addColumn must match its QFETCH.
class tst_textreader : public QObject {
    Q_OBJECT
private slots:
    void fivePartsKeepFour();
    void blankLineIsTitleWithoutText();
    void emptyFile();
    void lineEnds_data();
    void lineEnds();
    void cursorFindsEveryLineEnd();
    void progressRange();
    void tooWideNamesFileLine();
    void widthLimit_data();
    void widthLimit();
    void measuresInDisplayFont();
    void loadFailures();
    void boundedLines_data();
    void boundedLines();
};

void tst_textreader::fivePartsKeepFour() {
    const TitleFileResult oRead = readTxt(fixture("txt_five_parts.txt"));
    QCOMPARE(oRead.titles.size(), 1);
    QCOMPARE(oRead.titles[0].lines, (QStringList{"One", "Two", "Three", "Four"}));
    QCOMPARE(oRead.titles[0].lineCount, 4);
    QCOMPARE(oRead.gridCols, 4);
    QCOMPARE(oRead.problems, QString());
    QVERIFY(!oRead.srt);
    QCOMPARE(oRead.boundaryTime(), QString());
    QCOMPARE(oRead.boundaryTime(true), QString());
}

// An empty line still counts as a title: it takes number 2, so "Third" keeps number 3. Its four
// parts are present but empty, and its lineCount is 1, not 0.
void tst_textreader::blankLineIsTitleWithoutText() {
    const TitleFileResult oRead = readTxt(fixture("txt_blank_line.txt"));
    QCOMPARE(oRead.titles.size(), 3);
    QCOMPARE(oRead.rowsMaxi(), 4);
    QCOMPARE(oRead.titles[1].lines, (QStringList{"", "", "", ""}));
    QCOMPARE(oRead.titles[1].lineCount, 1);
    QCOMPARE(oRead.titles[2].lines[0], "Third");
    QCOMPARE(oRead.titles[2].number, 3);
    QCOMPARE(oRead.titles[0].timeIn, QString());
}

void tst_textreader::emptyFile() {
    const TitleFileResult oRead = readTxt(fixture("txt_empty.txt"));
    QCOMPARE(oRead.titles.size(), 0);
    // One more than the number of titles, here 0 + 1, as the three titles of the test above give
    // 4.
    QCOMPARE(oRead.rowsMaxi(), 1);
    QCOMPARE(oRead.gridCols, 0);
    QCOMPARE(oRead.fileLines, 0);
    QVERIFY(!oRead.needsMessage());
}

void tst_textreader::lineEnds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("firstLines");
    QTest::newRow("LF") << QByteArray("a\\b\nc\n") << QStringList{"a", "c"};
    QTest::newRow("CRLF") << QByteArray("a\\b\r\nc\r\n") << QStringList{"a", "c"};
    QTest::newRow("CR only") << QByteArray("a\\b\rc\r") << QStringList{"a", "c"};
    // CR LF is one end, and the CR after it ends an empty line: "a", "", "c", then "d", which
    // counts although nothing ends it.
    QTest::newRow("mixed, no final end") << QByteArray("a\r\n\rc\nd") << QStringList{"a", "", "c", "d"};
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rc") << QStringList{"a", "", "c"};
    QTest::newRow("blanks around the line and the backslash")
        << QByteArray("  a  \\  b \t\n") << QStringList{"a"};
}

void tst_textreader::lineEnds() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, firstLines);
    const TitleFileResult oRead = readTxt(bytes);
    QStringList lGot;
    for (const TitleRecord& oTitl : oRead.titles)
        lGot << oTitl.lines[0];
    QCOMPARE(lGot, firstLines);
    // An end after the last line opens no further line: "a\\b\nc\n" counts 2, not 3.
    QCOMPARE(oRead.fileLines, firstLines.size());
}

// Lines of every length up to nine, each ended by LF, CRLF and CR, so that the ends fall at every
// place of the cursor's steps of four characters.
void tst_textreader::cursorFindsEveryLineEnd() {
    QString sText;
    QStringList lWant;
    for (int iLen = 0; iLen <= 9; ++iLen) {
        // The order matters for the empty lines of length 0: a lone CR followed by an empty line
        // ended by LF would read as a single CRLF, one line fewer than lWant holds. With LF first,
        // the CR is followed by the "b" of the next length.
        for (const char* sEnd : {"\n", "\r\n", "\r"}) {
            const QString sLine(iLen, QChar('a' + iLen));
            sText += sLine + QLatin1String(sEnd);
            lWant << sLine;
        }
    }
    sText += "last";
    lWant << "last";
    LineCursor oCurs(sText);
    QStringList lGot;
    while (!oCurs.atEnd())
        lGot << oCurs.next().toString();
    QCOMPARE(lGot, lWant);
    // The count must agree with the cursor: ten lengths by three ends, plus the unended "last",
    // make 31.
    QCOMPARE(fFileSize(sText), lWant.size());
}

void tst_textreader::progressRange() {
    QList<QPair<int, int>> lSteps;
    TitleReadOptions oOpts;
    oOpts.progress = [&](int iDone, int iTotal) { lSteps << qMakePair(iDone, iTotal); };
    const TitleFileResult oRead = readTxt("one\ntwo\\2\nthree\n", oOpts);
    QCOMPARE(oRead.titles.size(), 3);
    QCOMPARE(oRead.gridCols, 2);
    // One call for each line of the file, counted from 1 with the total already known, then a
    // closing call that repeats the full count.
    QCOMPARE(lSteps, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}, {3, 3}}));
}

void tst_textreader::tooWideNamesFileLine() {
    const QFont oFont = LineWidth::defaultDisplayFont();
    const QFontMetrics oMetr(oFont);
    const int iWide = qMin(oMetr.horizontalAdvance("wide one"), oMetr.horizontalAdvance("wide two"));
    // The limit is one below the display width of the narrower text, so both wide texts exceed it
    // whatever font the machine has. The check on "ok" makes sure that the limit still lets a
    // short text pass.
    const int iBasW = LineWidth::displayLength(iWide) - 1;
    QVERIFY(!LineWidth::isTooWide(oMetr.horizontalAdvance("ok"), iBasW));
    TitleReadOptions oOpts;
    oOpts.measurer = measureLines([&] { return TitleMetrics{oFont, LineWidth::defaultGridFont(), iBasW}; });
    const TitleFileResult oRead = readTxt("ok\nok\\wide one\nwide two\n", oOpts);
    QCOMPARE(oRead.problems, "|2 - Line is too wide|3 - Line is too wide");
    QVERIFY(oRead.warn);
    QVERIFY(!oRead.stopped);
    QCOMPARE(oRead.titles.size(), 3);
}

void tst_textreader::widthLimit_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("tooWide");
    // basW 1918: a display width of 1918 (after dividing by 1.25, truncated) passes, 1919 does not
    QTest::newRow("zero") << 0 << false;
    QTest::newRow("exactly basW") << 2398 << false;  // 1918.4
    QTest::newRow("one pixel more") << 2399 << true; // 1919.2
    QTest::newRow("truncated, not rounded") << 2397 << false;
}

void tst_textreader::widthLimit() {
    QFETCH(int, pixels);
    QFETCH(bool, tooWide);
    QCOMPARE(LineWidth::isTooWide(pixels, 1918), tooWide);
}

void tst_textreader::measuresInDisplayFont() {
    const QFont oFont = LineWidth::defaultDisplayFont();
    QCOMPARE(oFont.pointSize(), 22);
    QCOMPARE(oFont.weight(), QFont::Normal);
    QCOMPARE(oFont.family(), QGuiApplication::font().family());
    QCOMPARE(LineWidth::defaultGridFont().pointSize(), 9);
    QCOMPARE(LineWidth::defaultGridFont().family(), oFont.family());
    const LineWidth oWidth(oFont);
    const QString sShort = "Soon it's summer holidays!";
    QCOMPARE(oWidth.exact(sShort), QFontMetrics(oFont).horizontalAdvance(sShort));
    QCOMPARE(oWidth.exact(QString()), 0);
    WidestLines oRank;
    LineMeasurer oMeas({oFont, LineWidth::defaultGridFont(), 1918});
    QVERIFY(!oMeas.measure(sShort, sShort, 1, 1, 3, &oRank));
    // True means too wide: 400 letters W exceed the limit of 1918, while the short sentence above
    // stays within it.
    QVERIFY(oMeas.measure(QString(400, 'W'), QString(400, 'W'), 2, 2, 3, &oRank));
    QCOMPARE(LineWidth::tooWideProblem(45), "|45 - Line is too wide");
}

void tst_textreader::loadFailures() {
    QByteArray oBytes;
    QString sReason;
    QVERIFY(loadTitleFile(QStringLiteral(VELTO_TEST_DATA "/srt_example.srt"), oBytes, sReason));
    QVERIFY(oBytes.startsWith("1\n"));
    QVERIFY(!loadTitleFile(QStringLiteral(VELTO_TEST_DATA "/no such file.srt"), oBytes, sReason));
    QVERIFY(!sReason.isEmpty());
    // The bytes of the successful load above were still in oBytes, so a failed load has to clear
    // them.
    QVERIFY(oBytes.isEmpty());
    QVERIFY(!loadTitleFile(QStringLiteral(VELTO_TEST_DATA), oBytes, sReason));
    QCOMPARE(sReason, "Is a directory");

    // the reading entry: the same reasons, and the reader chosen by the suffix
    TitleReadState oState;
    const TitleFileResult oDir = readTitleFile(QStringLiteral(VELTO_TEST_DATA), oState);
    QVERIFY(!oDir.loaded);
    QCOMPARE(oDir.reason, "Is a directory");
    QCOMPARE(oDir.titleCount, 0);
    // The state that went through the failed read is used again here, and the read must still
    // succeed.
    const TitleFileResult oSrt = readTitleFile(QStringLiteral(VELTO_TEST_DATA "/srt_example.srt"), oState);
    QVERIFY(oSrt.loaded);
    QVERIFY(oSrt.srt);
    QCOMPARE(oSrt.titles.size(), 1);
    QCOMPARE(oSrt.titles[0].timeIn, "00:01:10,680");
    QCOMPARE(oSrt.encoding.name, "ANSI");
}

// Font metrics need a QGuiApplication, which QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(tst_textreader)
#include "tst_textreader.moc"

// A line is kept to what the display can show, its markup to what the display reads; each is one
// problem of the line's title, and the reading goes on.
void tst_textreader::boundedLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Counted in UTF-16 units, not bytes. In the row with the pair, 3999 letters and the two units
    // of the emoji make 4001; a cut at 4000 would keep half of the pair, so 3999 remain.
    QTest::addColumn<int>("length");
    // The number in front is the title's: the line under test follows "first" and so is title 2.
    QTest::addColumn<QStringList>("problems");
    const QString sCut = "2 - line cut at 4000 characters";
    const QString sDeep = "2 - more than 32 styles open or 256 style tags, the rest shown as text";
    QTest::newRow("a line of 8 MB") << "first\n" + QByteArray(8 << 20, 'w') + "\nlast\n"
                                    << 4000 << QStringList{sCut};
    QTest::newRow("a line of exactly the bound") << "first\n" + QByteArray(4000, 'w') + "\n"
                                                 << 4000 << QStringList();
    QTest::newRow("a part of a title cut, the next kept") << "first\n" + QByteArray(5000, 'w') + "\\short\n"
                                                          << 4000 << QStringList{sCut};
    // a pair of surrogates is never cut in two
    QTest::newRow("cut before a pair") << "first\n" + QByteArray(3999, 'w') + "\xF0\x9F\x98\x80" + "\n"
                                       << 3999 << QStringList{sCut};
    // Each tag has 16 characters, so the 4000 that are kept hold 250 tags: under the 256 tags
    // allowed, but far over the 32 open styles. The cut is listed before the depth.
    QTest::newRow("100,000 open colours")
        << "first\n" + QByteArray("<font color=red>").repeated(100000) + "x\n"
        << 4000 << QStringList{sCut, sDeep};
    // One style over the bound. The expected length is four more than the 33 * 3 + 1 characters in
    // the file.
    QTest::newRow("33 styles open") << "first\n" + QByteArray("<b>").repeated(33) + "x\n"
                                    << 33 * 3 + 1 + 4 << QStringList{sDeep};
    // Opening and closing tags both count: 129 pairs make 258, while 128 would give exactly 256.
    // At most one style is open at a time, so only the number of tags can raise the problem.
    QTest::newRow("257 style tags, never deep") << "first\n" + QByteArray("<u></u>").repeated(129) + "\n"
                                                << 129 * 7 << QStringList{sDeep};
    // Exactly at the bound of 32, so no problem is expected.
    QTest::newRow("32 styles open, then text") << "first\n" + QByteArray("<i>").repeated(32) + "x\n"
                                               << 32 * 3 + 1 + 4 << QStringList();
}

void tst_textreader::boundedLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    QFETCH(QStringList, problems);
    const TitleFileResult oRead = readTxt(bytes);
    // Guards the index below, as QVERIFY leaves the function when it fails. The row with "last"
    // has three titles, the others two.
    QVERIFY(oRead.titles.size() >= 2);
    QCOMPARE(oRead.titles[1].lines[0].size(), length);
    QCOMPARE(oRead.problemList(), problems);
    QCOMPARE(oRead.warn, !problems.isEmpty());
    QCOMPARE(oRead.titles[0].lines[0], "first");
}
