#include "LineWidth.h"
#include "TitleReader.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>

namespace {

QByteArray fixture(const QString& sName) {
    QFile oFile(QStringLiteral(VELTO_TEST_DATA "/") + sName);
    if (!oFile.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(sName));
    return oFile.readAll();
}

TitleFileResult readTxt(const QByteArray& oBytes, const TitleReadOptions& oOpts = {}) {
    TitleReadState oState;
    return readTitleBytes(oBytes, false, oState, oOpts);
}

} // namespace

class tst_textreader : public QObject {
    Q_OBJECT
private slots:
    void fivePartsKeepFour();
    void blankLineIsTitleWithoutText();
    void emptyFile();
    void lineEnds_data();
    void lineEnds();
    void progressRange();
    void measuresUsedPartsOnly();
    void tooWideNamesFileLine();
    void widthLimit_data();
    void widthLimit();
    void measuresInDisplayFont();
    void loadFailures();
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
    QCOMPARE(oRead.fileLines, firstLines.size());
}

void tst_textreader::progressRange() {
    QList<QPair<int, int>> lSteps;
    TitleReadOptions oOpts;
    oOpts.progress = [&](int iDone, int iTotal) { lSteps << qMakePair(iDone, iTotal); };
    const TitleFileResult oRead = readTxt("one\ntwo\\2\nthree\n", oOpts);
    QCOMPARE(oRead.titles.size(), 3);
    QCOMPARE(oRead.gridCols, 2);
    QCOMPARE(lSteps, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}, {3, 3}}));
}

void tst_textreader::measuresUsedPartsOnly() {
    QList<LineMeasure> lSeen;
    TitleReadOptions oOpts;
    oOpts.measure = [&](const LineMeasure& m) {
        lSeen << m;
        return false;
    };
    TitleReadState oState;
    const TitleFileResult oRead = readTitleBytes("x\n<i>( a \\b</i>\n", false, oState, oOpts);
    QCOMPARE(lSeen.size(), 3);
    QCOMPARE(lSeen[1].row, 2);
    QCOMPARE(lSeen[1].line, 2);
    QCOMPARE(lSeen[1].column, 3);
    QCOMPARE(lSeen[1].text, "<i>(a</i>");
    QCOMPARE(lSeen[1].bare, "( a"); // measured on the part as read, not as formatted
    QCOMPARE(lSeen[2].column, 4);
    QCOMPARE(lSeen[2].text, "<i>b</i>");
    QCOMPARE(oRead.titles[1].bare, (QStringList{"( a", "b", "", ""}));
}

void tst_textreader::tooWideNamesFileLine() {
    TitleReadOptions oOpts;
    oOpts.measure = [](const LineMeasure& m) { return m.bare.startsWith("wide"); };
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
    QCOMPARE(LineWidthCheck::isTooWide(pixels, 1918), tooWide);
}

void tst_textreader::measuresInDisplayFont() {
    const QFont oFont = LineWidthCheck::defaultDisplayFont();
    QCOMPARE(oFont.pointSize(), 22);
    QCOMPARE(oFont.weight(), QFont::Normal);
    QCOMPARE(oFont.family(), QGuiApplication::font().family());
    const LineWidthCheck oWide(oFont, 1918);
    const QString sShort = "Soon it's summer holidays!";
    QCOMPARE(oWide.displayWidth(sShort), QFontMetrics(oFont).horizontalAdvance(sShort));
    QCOMPARE(oWide.displayWidth(QString()), 0);
    QVERIFY(!oWide.tooWide(sShort));
    QVERIFY(oWide.tooWide(QString(400, 'W')));
    QCOMPARE(LineWidthCheck::tooWideProblem(45), "|45 - Line is too wide");
}

void tst_textreader::loadFailures() {
    QByteArray oBytes;
    QString sReason;
    QVERIFY(loadTitleFile(QStringLiteral(VELTO_TEST_DATA "/srt_example.srt"), oBytes, sReason));
    QVERIFY(oBytes.startsWith("1\n"));
    QVERIFY(!loadTitleFile(QStringLiteral(VELTO_TEST_DATA "/no such file.srt"), oBytes, sReason));
    QVERIFY(!sReason.isEmpty());
    QVERIFY(oBytes.isEmpty());
    QVERIFY(!loadTitleFile(QStringLiteral(VELTO_TEST_DATA), oBytes, sReason));
    QCOMPARE(sReason, "Is a directory");
}

QTEST_MAIN(tst_textreader)
#include "tst_textreader.moc"
