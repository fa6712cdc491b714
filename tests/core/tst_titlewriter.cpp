/*
 * Feeds titles to subRipBytes and plainTextBytes and checks the bytes they return, either against
 * stored files or by reading them back with readTitleBytes. Titles come from files, from edited()
 * or from title(), and texts() flattens what was read into strings that compare in one step. Real
 * files are filtered while the rows are built, so the round trip sees clean ones alone. TitleLog
 * is checked apart from the writers, by replaying problems and marks and comparing its bytes. No
 * state passes between the tests, so they can run singly.
 */
#include "corpus.h"
#include "TitlePaths.h"
#include "TitleReader.h"
#include "TitleWriter.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

// The title writers against golden files, a read-write-read round trip of real files, and the
// log's entries.
namespace {

// The file is opened without QIODevice::Text, so CR and LF reach the comparison as stored. qFatal
// ends the whole run: an empty result for a missing golden file could otherwise equal an empty
// output.
QByteArray bytesOf(const QString& sPath) {
    QFile oFile(sPath);
    if (!oFile.open(QIODevice::ReadOnly)) qFatal("missing file %s", qPrintable(sPath));
    return oFile.readAll();
}

// VELTO_TEST_DATA has to be a string literal, because it is joined to "/write/" by the compiler.
QString data(const QString& sName) {
    return QStringLiteral(VELTO_TEST_DATA "/write/") + sName;
}

// Each call starts from a new TitleReadState and drops it afterwards, so a tag left open or a last
// time out in one text can't affect how the next one is read.
TitleFileResult readBytes(const QByteArray& oBytes, bool bSrt) {
    TitleReadState oState;
    return readTitleBytes(oBytes, bSrt, oState);
}

// Pads the lines with empty strings to four, the shape in which the reader returns titles, so
// {"next"} becomes next and three empty lines. A longer list is not cut.
TitleRecord title(const QString& sIn, const QString& sOut, const QStringList& lLines) {
    TitleRecord t;
    t.timeIn = sIn;
    t.timeOut = sOut;
    t.lines = lLines;
    while (t.lines.size() < 4)
        t.lines << QString();
    return t;
}

// Titles only an edit can give: lines 1 and 3 without line 2, a lone line 2, no text at all.
QList<TitleRecord> edited() {
    return {title("00:00:01,000", "00:00:02,000", {"One", "", "Three"}),
            title("00:00:03,000", "00:00:04,000", {"", "Only line two"}),
            title("00:00:05,000", "00:00:06,000", {}),
            title("00:00:07,000", "00:00:08,000", {"a", "b", "c", "d"})};
}

// One string per title, times first, then the lines joined by bars. The title number is left out,
// so a difference in numbering doesn't show here.
QStringList texts(const TitleFileResult& oRead) {
    QStringList l;
    for (const TitleRecord& t : oRead.titles)
        l << t.timeIn + "|" + t.timeOut + "|" + t.lines.join('|');
    return l;
}

} // namespace

// Qt Test finds a test's rows by name: the slot with _data appended runs first and fills the
// table. Renaming one of a pair means renaming both.
class tst_titlewriter : public QObject {
    Q_OBJECT
private slots:
    void readWriteGolden_data();
    void readWriteGolden();
    void editedGolden_data();
    void editedGolden();
    void linesOneAndThreeReadBack();
    void lineBreakInCell();
    void corpusRoundTrip_data();
    void corpusRoundTrip();
    void logEntries_data();
    void logEntries();
};

void tst_titlewriter::readWriteGolden_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("golden");
    // The 4 has no effect in this row, as the line count goes to plainTextBytes alone.
    QTest::newRow("srt: renumbered, a tag per line, UTF-8, a title without text")
        << "renumber.srt" << 4 << "renumber.golden.srt";
    QTest::newRow("txt on a display of two lines") << "fourlines.txt" << 2 << "fourlines2.golden.txt";
    QTest::newRow("txt on a display of four lines") << "fourlines.txt" << 4 << "fourlines4.golden.txt";
}

void tst_titlewriter::readWriteGolden() {
    QFETCH(QString, input);
    QFETCH(int, lines);
    QFETCH(QString, golden);
    // The extension in the input column picks both the reader and the writer.
    const bool bSrt = isSubRipPath(input);
    const TitleFileResult oRead = readBytes(bytesOf(data(input)), bSrt);
    QVERIFY(!oRead.stopped); // the numbers 5, 6, 8 are a problem that lets the reading go on
    const QByteArray oOut =
        bSrt ? subRipBytes(oRead.titles, false) : plainTextBytes(oRead.titles, lines, false);
    QCOMPARE(oOut, bytesOf(data(golden)));
}

void tst_titlewriter::editedGolden_data() {
    QTest::addColumn<bool>("srt");
    QTest::addColumn<bool>("seco");
    QTest::addColumn<QString>("golden");
    QTest::newRow("srt") << true << false << "edited.golden.srt";
    // SubRip writes no empty line, so moving a lone line 2 up changes nothing there.
    QTest::newRow("srt, lone line to the top") << true << true << "edited.golden.srt";
    QTest::newRow("txt") << false << false << "edited.golden.txt";
    QTest::newRow("txt, lone line to the top") << false << true << "edited_seco.golden.txt";
}

void tst_titlewriter::editedGolden() {
    QFETCH(bool, srt);
    QFETCH(bool, seco);
    QFETCH(QString, golden);
    const QByteArray oOut = srt ? subRipBytes(edited(), seco) : plainTextBytes(edited(), 4, seco);
    QCOMPARE(oOut, bytesOf(data(golden)));
}

// The empty line 2 is not written, so the third line comes back as the second.
void tst_titlewriter::linesOneAndThreeReadBack() {
    const TitleFileResult oRead = readBytes(subRipBytes(edited().mid(0, 1), false), true);
    QCOMPARE(oRead.titles.size(), 1);
    QCOMPARE(oRead.titles.at(0).lines, QStringList({"One", "Three", "", ""}));
}

// A line break inside a cell would cut the title in two, or end the SubRip block early.
void tst_titlewriter::lineBreakInCell() {
    // A CR LF has to come back as one space, not two. The second title shows that the break
    // neither ended the first one early nor shifted what follows.
    const QList<TitleRecord> lTitl = {title("00:00:01,000", "00:00:02,000", {"first\r\nsecond", "b\nc"}),
                                      title("00:00:03,000", "00:00:04,000", {"next"})};
    const TitleFileResult oSrt = readBytes(subRipBytes(lTitl, false), true);
    QVERIFY2(oSrt.problems.isEmpty(), qPrintable(oSrt.problems));
    QCOMPARE(texts(oSrt), QStringList({"00:00:01,000|00:00:02,000|first second|b c||",
                                       "00:00:03,000|00:00:04,000|next|||"}));
    const TitleFileResult oTxt = readBytes(plainTextBytes(lTitl, 4, false), false);
    // Plain text carries no timecodes, so both times are empty and each string starts with two
    // bars.
    QCOMPARE(texts(oTxt), QStringList({"||first second|b c||", "||next|||"}));
}

void tst_titlewriter::corpusRoundTrip_data() {
    VELTO_NEED_CORPUS();
    QTest::addColumn<QString>("path");
    QDirIterator oIter(corpusdir::folder(), QDir::Files, QDirIterator::Subdirectories);
    int iClean = 0;
    while (oIter.hasNext()) {
        const QString sPath = oIter.next();
        if (sPath.endsWith(".md")) continue;
        const TitleFileResult oRead = readBytes(bytesOf(sPath), isSubRipPath(sPath));
        // A file with problems may rightly change when written, as wrong title numbers do, so it
        // can't serve for an exact round trip.
        if (!oRead.problems.isEmpty() || oRead.stopped) continue;
        // The row is named by the path below the corpus folder; the 1 skips the slash. With folder
        // "a/b", "a/b/c.srt" gives mid(4), which is "c.srt".
        QTest::newRow(qPrintable(sPath.mid(corpusdir::folder().size() + 1))) << sPath;
        ++iClean;
    }
    // Stops the run when every file was filtered out, for instance because the reader now reports
    // problems everywhere.
    if (iClean == 0) qFatal("no corpus file reads clean");
}

// Every real file that reads without a problem (the others are left out) is written and read again to the
// same titles, and writing those gives the same bytes: nothing is lost or changed on the way.
void tst_titlewriter::corpusRoundTrip() {
    QFETCH(QString, path);
    const bool bSrt = isSubRipPath(path);
    const TitleFileResult oFirst = readBytes(bytesOf(path), bSrt);
    // At least one line, even if the file gave no columns. The count from the first reading serves
    // both writings, so their bytes can be compared.
    const int iLines = qMax(1, oFirst.gridCols);
    const QByteArray oOut =
        bSrt ? subRipBytes(oFirst.titles, false) : plainTextBytes(oFirst.titles, iLines, false);
    QVERIFY(!oOut.startsWith("\xEF\xBB\xBF"));
    const TitleFileResult oAgain = readBytes(oOut, bSrt);
    QVERIFY2(oAgain.problems.isEmpty(), qPrintable(oAgain.problems));
    QCOMPARE(texts(oAgain), texts(oFirst));
    // Compared with the first output, not with the file itself, whose encoding or line ends may
    // differ.
    QCOMPARE(bSrt ? subRipBytes(oAgain.titles, false) : plainTextBytes(oAgain.titles, iLines, false), oOut);
}

void tst_titlewriter::logEntries_data() {
    QTest::addColumn<bool>("srt");
    QTest::addColumn<QString>("problems");
    QTest::addColumn<QStringList>(
        "marks"); // "F<tab>row<tab>line 1" or "E<tab>row<tab>column<tab>old<tab>new"
    QTest::addColumn<QByteArray>("log");
    QTest::newRow("nothing: no text") << true << "" << QStringList() << QByteArray();
    QTest::newRow("title-number problem")
        << true << "|7 (file line 45) - Title number should be 6" << QStringList()
        << QByteArray("[Error] Row 7 (file line 45) - Title number should be 6\r\n");
    QTest::newRow("two problems in their order")
        << false << "|3 - Line is too wide|9 - Line is too wide" << QStringList()
        << QByteArray("[Error] Row 3 - Line is too wide\r\n[Error] Row 9 - Line is too wide\r\n");
    // The %1 in the text must come out unchanged, not be taken for a QString::arg placeholder.
    QTest::newRow("flag on row 12") << true << "" << QStringList({"F\t12\tHello <i>you</i> 100%1"})
                                    << QByteArray(
                                           "[Flag] Row 12 Col 1 : Text [Hello <i>you</i> 100%1...]\r\n");
    QTest::newRow("line 2 of row 7, srt: table column")
        << true << "" << QStringList({"E\t7\t4\told\tnew"})
        << QByteArray("[Edit] Row 7 Col 4 : [old]? [new]\r\n");
    QTest::newRow("line 2 of row 7, txt: line number") << false << "" << QStringList({"E\t7\t4\told\tnew"})
                                                       << QByteArray("[Edit] Row 7 Col 2 : [old]? [new]\r\n");
    QTest::newRow("time in of a srt title, emptied line")
        << true << "" << QStringList({"E\t2\t1\t00:00:01,000\t00:00:01,500", "E\t2\t3\tgone\t"})
        << QByteArray("[Edit] Row 2 Col 1 : [00:00:01,000]? [00:00:01,500]\r\n"
                      "[Edit] Row 2 Col 3 : [gone]? []\r\n");
    QTest::newRow("problems, then flags and edits as added, UTF-8")
        << true << "|1 (file line 2) - x"
        << QStringList({"F\t3\t\u00c9t\u00e9", "E\t5\t3\ta\tb", "E\t5\t3\tb\tc"})
        << QByteArray("[Error] Row 1 (file line 2) - x\r\n"
                      "[Flag] Row 3 Col 1 : Text [\xC3\x89t\xC3\xA9...]\r\n"
                      "[Edit] Row 5 Col 3 : [a]? [b]\r\n"
                      "[Edit] Row 5 Col 3 : [b]? [c]\r\n");
}

void tst_titlewriter::logEntries() {
    QFETCH(bool, srt);
    QFETCH(QString, problems);
    QFETCH(QStringList, marks);
    QFETCH(QByteArray, log);
    TitleLog oLog(srt);
    oLog.addProblems(problems);
    for (const QString& m : marks) {
        // split keeps empty parts, so the trailing tab of an emptied line still gives a fifth
        // part, p.at(4), as an empty string.
        const QStringList p = m.split('\t');
        if (p.at(0) == "F")
            oLog.addFlag(p.at(1).toInt(), p.at(2));
        else
            oLog.addEdit(p.at(1).toInt(), p.at(2).toInt(), p.at(3), p.at(4));
    }
    QCOMPARE(oLog.isEmpty(), log.isEmpty());
    QCOMPARE(oLog.bytes(), log);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_titlewriter)
#include "tst_titlewriter.moc"
