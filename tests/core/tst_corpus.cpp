/*
 * Reads the files below the corpus folder, except .md ones, with both readers and holds each
 * result to rules that apply whatever the file contains, then checks a few files against exact
 * titles, times and problems. The helpers turn a relative name into bytes, a finished read and a
 * list of comparable strings. The sweep over the folder runs twice: once without repairs, where a
 * read may stop early, and once with them, where it must reach the end and survive being written
 * and read back.
 */
#include "corpus.h"
#include "TitlePaths.h"
#include "TitleReader.h"
#include "TitleWriter.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Real title files written by others: every one reads to the end, with either reader, and a few
// telling ones read exactly right.
namespace {

// Must not end in a slash: corpus() adds one, and everyFileReads_data() cuts size() + 1 characters
// off each path to get the name, so a slash here would cost each name its first letter.
const QString kCorpus = corpusdir::folder();

// sName is relative to the corpus folder. A file that cannot be opened aborts the run; readAll()
// would otherwise return an empty array that reads like an empty file.
QByteArray corpus(const QString& sName) {
    QFile oFile(kCorpus + QLatin1Char('/') + sName);
    if (!oFile.open(QIODevice::ReadOnly)) qFatal("missing corpus file %s", qPrintable(sName));
    return oFile.readAll();
}

TitleFileResult readAs(const QString& sName, bool bSrt) {
    TitleReadState oState;
    return readTitleBytes(corpus(sName), bSrt, oState);
}

// One string per title, times first and then its line slots, so comparing two lists covers timing
// and text at once and a mismatch points to the title's index.
QStringList texts(const TitleFileResult& oRead) {
    QStringList lText;
    for (const TitleRecord& oTitl : oRead.titles)
        lText << oTitl.timeIn + oTitl.timeOut + oTitl.lines.join('|');
    return lText;
}

} // namespace

class tst_corpus : public QObject {
    Q_OBJECT
private slots:
    void everyFileReads_data();
    void everyFileReads();
    void everyTitleWithRepairs_data();
    void everyTitleWithRepairs();
    void unicodeFilesMatchTheirUtf8Twin_data();
    void unicodeFilesMatchTheirUtf8Twin();
    void windows1252MatchesUtf8();
    void carriageReturnOnly();
    void fourLinesAndAFifth();
};

void tst_corpus::everyFileReads_data() {
    VELTO_NEED_CORPUS();
    QTest::addColumn<QString>("name");
    QDirIterator oIter(kCorpus, QDir::Files, QDirIterator::Subdirectories);
    int iFiles = 0;
    while (oIter.hasNext()) {
        const QString sPath = oIter.next();
        if (sPath.endsWith(".md")) continue;
        const QString sName = sPath.mid(kCorpus.size() + 1);
        QTest::newRow(qPrintable(sName)) << sName;
        ++iFiles;
    }
    if (iFiles == 0) qFatal("no corpus files in %s", qPrintable(kCorpus));
}

void tst_corpus::everyFileReads() {
    QFETCH(QString, name);
    // Both readers get every file, whatever its suffix, so SubRip files also go through the other
    // reader and the checks below must hold for mismatched input too.
    for (bool bSrt : {false, true}) {
        const TitleFileResult oRead = readAs(name, bSrt);
        QCOMPARE(oRead.titleCount, oRead.titles.size());
        QCOMPARE(oRead.rowsMaxi(), oRead.titleCount + 1);
        QVERIFY(oRead.gridCols >= 0 && oRead.gridCols <= 4);
        for (const TitleRecord& oTitl : oRead.titles)
            QCOMPARE(oTitl.lines.size(), 4);
        // every stop leaves its entry at the end of the list
        if (oRead.stopped) QVERIFY(oRead.problems.endsWith(" - STOPPED BEFORE END OF FILE"));
        // checking only, as velto-check does, finds the same
        TitleReadState oState;
        TitleReadOptions oOpts;
        // Titles are counted but not kept: titleCount must still match while the list stays empty,
        // and problems, columns and last time must not depend on the list.
        oOpts.keepTitles = false;
        const TitleFileResult oCheck = readTitleBytes(corpus(name), bSrt, oState, oOpts);
        QCOMPARE(oCheck.titleCount, oRead.titleCount);
        QCOMPARE(oCheck.titles.size(), 0);
        QCOMPARE(oCheck.problems, oRead.problems);
        QCOMPARE(oCheck.gridCols, oRead.gridCols);
        QCOMPARE(oCheck.lastTimeOut, oRead.lastTimeOut);
    }
}

// The reference a repaired read is held to: a title is a timing line, two times of [h:]m:s with a
// fraction after ",", "." or ":", joined by "-->", whatever is around it.
int referenceTitles(const QByteArray& oBytes) {
    // Hours, the fraction and its digits may each be missing, and text after the second time is
    // accepted only behind a blank: "1:02,5 --> 1:04 X1:10" matches, "1:02,5 --> 1:04X" does not.
    static const QRegularExpression kTiming(QStringLiteral(
        "^\\s*(\\d+:)?\\d+:\\d+([,.:]\\d*)?\\s*-->\\s*(\\d+:)?\\d+:\\d+([,.:]\\d*)?(\\s.*)?$"));
    const QString sText = decodeTitleText(oBytes, fFileEncoding(oBytes));
    int iTitles = 0;
    for (const QString& sLine : sText.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n"))))
        iTitles += kTiming.match(sLine).hasMatch() ? 1 : 0;
    return iTitles;
}

void tst_corpus::everyTitleWithRepairs_data() {
    everyFileReads_data();
}

// Read on with repairs, every file has as many titles as its timing lines, and what that read
// writes reads back without a stop and with nothing to repair.
void tst_corpus::everyTitleWithRepairs() {
    QFETCH(QString, name);
    const QByteArray oBytes = corpus(name);
    TitleReadState oState;
    TitleReadOptions oOpts;
    oOpts.repair = true;
    // The SubRip reader takes every file here and none may stop it. Its count is held to
    // referenceTitles(), which looks at timing lines alone and ignores title numbers and empty
    // lines.
    const TitleFileResult oRead = readTitleBytes(oBytes, true, oState, oOpts);
    QVERIFY(!oRead.stopped);
    QCOMPARE(oRead.titleCount, referenceTitles(oBytes));
    // the problems are the repairs and what the checks of times and lines find, nothing else
    for (const QString& sProb : oRead.problemList())
        QVERIFY2(QRegularExpression(
                     QStringLiteral(" - (Repaired|Skipped|Timecode · time in|Text line ·|Line is too wide)"))
                     .match(sProb)
                     .hasMatch(),
                 qPrintable(sProb));
    const QByteArray oWritten = subRipBytes(oRead.titles, false);
    TitleReadState oBackState;
    // This read has default options, so a defect in the written file would show as a stop or a
    // problem instead of being mended unseen.
    const TitleFileResult oBack = readTitleBytes(oWritten, true, oBackState);
    QVERIFY(!oBack.stopped);
    QCOMPARE(oBack.titleCount, oRead.titleCount);
    // the same titles; runs of blanks are halved at every reading, so they are left out of it
    auto simple = [](QStringList lText) {
        for (QString& sText : lText)
            sText = sText.simplified();
        return lText;
    };
    QCOMPARE(simple(texts(oBack)), simple(texts(oRead)));
    for (const QString& sProb : oBack.problemList())
        QVERIFY2(QRegularExpression(QStringLiteral(" - (Timecode · time in|Text line ·|Line is too wide)"))
                     .match(sProb)
                     .hasMatch(),
                 qPrintable(sProb));
    TitleReadState oAgainState;
    // oOpts still asks for repairs, so zero means that none were needed, not that none were tried.
    QCOMPARE(readTitleBytes(oWritten, true, oAgainState, oOpts).repairs, 0);
}

void tst_corpus::unicodeFilesMatchTheirUtf8Twin_data() {
    VELTO_NEED_CORPUS();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("UTF-16 LE") << "pysrt/bom-utf-16-le.srt"
                               << "pysrt/bom-utf-8.srt"
                               << "UTF16";
    QTest::newRow("UTF-16 BE") << "pysrt/bom-utf-16-be.srt"
                               << "pysrt/bom-utf-8.srt"
                               << "UTF16";
    QTest::newRow("UTF-32 LE") << "pysrt/bom-utf-32-le.srt"
                               << "pysrt/bom-utf-8.srt"
                               << "UTF32";
    QTest::newRow("UTF-32 BE") << "pysrt/bom-utf-32-be.srt"
                               << "pysrt/bom-utf-8.srt"
                               << "UTF32";
    QTest::newRow("UTF-16 LE, no final end") << "ExoPlayer/typical_utf16le"
                                             << "ExoPlayer/typical"
                                             << "UTF16";
    QTest::newRow("UTF-16 BE, no final end") << "ExoPlayer/typical_utf16be"
                                             << "ExoPlayer/typical"
                                             << "UTF16";
}

void tst_corpus::unicodeFilesMatchTheirUtf8Twin() {
    QFETCH(QString, name);
    QFETCH(QString, twin);
    QFETCH(QString, encoding);
    const TitleFileResult oRead = readAs(name, true), oTwin = readAs(twin, true);
    QCOMPARE(oRead.encoding.name, encoding);
    QVERIFY(!oRead.encoding.isAnsi());
    // Two reads that both came back empty would compare equal below; this rules that out.
    QVERIFY(oRead.titles.size() >= 3);
    QCOMPARE(texts(oRead), texts(oTwin));
    QCOMPARE(oRead.problems, oTwin.problems);
}

void tst_corpus::windows1252MatchesUtf8() {
    VELTO_NEED_CORPUS();
    const TitleFileResult oAnsi = readAs("pysrt/windows-1252.srt", true),
                          oUtf8 = readAs("pysrt/utf-8.srt", true);
    QCOMPARE(oAnsi.encoding.name, "ANSI");
    QVERIFY(oAnsi.encoding.isAnsi());
    QCOMPARE(oUtf8.encoding.name, "UTF8");
    QCOMPARE(oAnsi.titles.size(), 1332);
    QCOMPARE(oAnsi.problems, QString());
    QCOMPARE(texts(oAnsi), texts(oUtf8));
    // Pure ASCII reads alike in both encodings, so the comparison above proves something only if
    // an accented letter is there.
    QVERIFY(texts(oAnsi).join('\n').contains(QString::fromUtf8("é")));
    QCOMPARE(oAnsi.lastTimeOut, oUtf8.lastTimeOut);
}

void tst_corpus::carriageReturnOnly() {
    VELTO_NEED_CORPUS();
    const TitleFileResult oRead = readAs("go-astisub/example-in-carriage-return.srt", true);
    QCOMPARE(oRead.encoding.name, "UTF8");
    QCOMPARE(oRead.titles.size(), 3);
    // The timing lines are at 2, 7 and 12, five lines apart, so three titles of five lines each
    // fill 15.
    QCOMPARE(oRead.fileLines, 15); // the last line end is CR LF after a CR
    // its timecodes use a full stop before the milliseconds
    QCOMPARE(oRead.problemList(),
             (QStringList{"1 (file line 2) - Timecode · wrong separator, expected ','",
                          "2 (file line 7) - Timecode · wrong separator, expected ','",
                          "3 (file line 12) - Timecode · wrong separator, expected ','"}));
    QCOMPARE(oRead.titles[2].lines.mid(0, 2),
             (QStringList{"at a busy bus stop or anywhere", "else for that matter."}));
}

void tst_corpus::fourLinesAndAFifth() {
    VELTO_NEED_CORPUS();
    // The third title is kept with its four lines although the read stops right after them, and
    // the stop adds its own entry behind the cause. The pysrt UTF-16 and UTF-32 rows use this file
    // as their twin, so they compare these two entries as well.
    const TitleFileResult oRead = readAs("pysrt/bom-utf-8.srt", true);
    QCOMPARE(oRead.titles.size(), 3);
    QCOMPARE(oRead.titles[2].lineCount, 4);
    QCOMPARE(oRead.problemList(), (QStringList{"3 (file line 18) - Line break not found, empty line expected",
                                               "3 (file line 18) - STOPPED BEFORE END OF FILE"}));
}

QTEST_GUILESS_MAIN(tst_corpus)
#include "tst_corpus.moc"
