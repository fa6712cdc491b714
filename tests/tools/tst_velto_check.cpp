#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kData = QStringLiteral(VELTO_TEST_DATA);

struct Run {
    int exit = -1;
    QString out, err;
};

Run check(const QStringList& lArgs, bool bKeepPlatform = true, const QStringList& lEnv = {}) {
    QProcess oProc;
    QProcessEnvironment oEnv = QProcessEnvironment::systemEnvironment();
    if (!bKeepPlatform) oEnv.remove("QT_QPA_PLATFORM");
    for (const QString& sVar : lEnv)
        oEnv.insert(sVar.section('=', 0, 0), sVar.section('=', 1));
    oProc.setProcessEnvironment(oEnv);
    oProc.start(QStringLiteral(VELTO_CHECK_BIN), lArgs);
    if (!oProc.waitForFinished(120000)) qFatal("velto-check did not finish");
    Run oRun;
    oRun.exit = oProc.exitStatus() == QProcess::NormalExit ? oProc.exitCode() : -1;
    oRun.out = QString::fromUtf8(oProc.readAllStandardOutput());
    oRun.err = QString::fromUtf8(oProc.readAllStandardError());
    return oRun;
}

} // namespace

class tst_velto_check : public QObject {
    Q_OBJECT
private slots:
    void cleanFile();
    void problemsExitOne();
    void unreadableExitTwo();
    void widthOption();
    void tooWideInReadingOrder();
    void qtOptionsAreTakenOut();
    void fontsOnlyWhereNeeded();
    void textFileAndHelp();
    void badCommandLines_data();
    void badCommandLines();
    void textAsTheProgramKeepsIt();
    void namedEncoding();
    void repairAndWrite();
    void cleanFileWrittenUnchanged();
};

void tst_velto_check::cleanFile() {
    const Run oRun = check({kData + "/srt_example.srt"}, false); // sets the offscreen platform itself
    QCOMPARE(oRun.exit, 0);
    QCOMPARE(oRun.out, kData + "/srt_example.srt\n"
                               "  File name: srt_example.srt\n"
                               "  File encoding: ANSI\n"
                               "  Number of titles: 1\n"
                               "  Max. number of lines per title: 1\n"
                               "  Last timecode: 00:01:12\n"
                               "  Problems found in title file: 0\n");
    QCOMPARE(oRun.err, QString());
}

void tst_velto_check::problemsExitOne() {
    const Run oRun = check({kData + "/srt_example.srt", kData + "/srt_two_blanks.srt"});
    QCOMPARE(oRun.exit, 1);
    QVERIFY2(oRun.out.endsWith("  Problems found in title file: 2\n"
                               "    2 (file line 9) - Title number · unexpected empty line\n"
                               "    2 (file line 9) - STOPPED BEFORE END OF FILE\n"),
             qPrintable(oRun.out));
    QVERIFY(oRun.out.contains("  Number of titles: 2\n"));
}

void tst_velto_check::unreadableExitTwo() {
    const QString sMissing = kData + "/no such file.srt";
    const Run oRun = check({kData + "/srt_two_blanks.srt", sMissing, kData + "/srt_example.srt"});
    QCOMPARE(oRun.exit, 2);
    QCOMPARE(oRun.err, "velto-check: can't read file: " + sMissing + ": No such file or directory\n");
    // the files around it are still checked
    QVERIFY(oRun.out.contains("File name: srt_two_blanks.srt"));
    QVERIFY(oRun.out.contains("File name: srt_example.srt"));
}

void tst_velto_check::widthOption() {
    // The example line is some 300 pixels wide at 22 points: too wide for a 200-pixel screen.
    const Run oNarrow = check({"--width", "200", kData + "/srt_example.srt"});
    QCOMPARE(oNarrow.exit, 1);
    QVERIFY2(oNarrow.out.contains("    1 - Line is too wide\n"), qPrintable(oNarrow.out));
    QCOMPARE(check({"--width=4000", kData + "/srt_example.srt"}).exit, 0);
}

// The too wide entries stand where the reader finds them: a title's lines are measured when the
// title is complete, after the problems of its own lines and before those of the next title.
void tst_velto_check::tooWideInReadingOrder() {
    QTemporaryDir oDir;
    QVERIFY(oDir.isValid());
    const QString sSrt = oDir.filePath("wide.srt"), sTxt = oDir.filePath("blank.txt");
    QFile oSrt(sSrt), oTxt(sTxt);
    QVERIFY(oSrt.open(QIODevice::WriteOnly) && oTxt.open(QIODevice::WriteOnly));
    oSrt.write("1\n00:00:01,000 --> 00:00:02,000\nA line long enough to be too wide\nshort\n\n"
               "2\n00:00:03,000 --> 00:00:02,500\nAnother line far too wide for it\n\n"
               "3\n00:00:05,000 --> 00:00:06,000\nok\n");
    oTxt.write("\n\n\n"); // three titles of one empty line: nothing to measure
    oSrt.close();
    oTxt.close();
    const Run oRun = check({"--width", "200", sSrt, sTxt});
    QCOMPARE(oRun.exit, 1);
    QVERIFY2(oRun.out.contains("  Problems found in title file: 3\n"
                               "    1 - Line is too wide\n"
                               "    2 (file line 7) - Timecode · time in >= time out\n"
                               "    2 - Line is too wide\n" +
                               sTxt + "\n"),
             qPrintable(oRun.out));
    QVERIFY2(oRun.out.endsWith("  Number of titles: 3\n"
                               "  Max. number of lines per title: 1\n"
                               "  Problems found in title file: 0\n"),
             qPrintable(oRun.out));
}

// Options of Qt's own are taken out of the command line by the application, as in the program.
void tst_velto_check::qtOptionsAreTakenOut() {
    const Run oRun = check({"-reverse", kData + "/srt_example.srt"});
    QCOMPARE(oRun.exit, 0);
    QVERIFY2(oRun.out.contains("  File name: srt_example.srt\n"), qPrintable(oRun.out));
    QCOMPARE(oRun.err, QString());
}

// The GUI library and the fonts are loaded only for a line whose characters cannot settle its
// width: a file without text, or with only short Latin lines, is checked with Qt Core alone, and
// every answer is the one the fonts give (the same run with the fonts for every line, which a
// font resolution of its own in the environment asks for).
void tst_velto_check::fontsOnlyWhereNeeded() {
    QTemporaryDir oDir;
    QVERIFY(oDir.isValid());
    auto write = [&oDir](const char* pName, const QByteArray& pBytes) {
        QFile oFile(oDir.filePath(pName));
        if (!oFile.open(QIODevice::WriteOnly) || oFile.write(pBytes) != pBytes.size()) qFatal("cannot write");
        return oFile.fileName();
    };
    const QString sEmpty = write("empty.txt", "\n\n");
    const QString sShort =
        write("short.srt", "1\n00:00:01,000 --> 00:00:02,000\n<i>Zürich, naïveté</i>\n- Ǆ œuvre!\n\n"
                           "2\n00:00:03,000 --> 00:00:04,000\n<font color=red>short</font>\n");
    // a long line of narrow letters that fits, one of wide letters that does not, a Greek line
    const QByteArray sNarrow(250, 'i'), sWide(120, 'W');
    const QString sLong =
        write("long.txt", "short\n" + sNarrow + "\n" + sWide + "\n" + QByteArray("Καλημέρα κόσμε") + "\n");
    const QStringList lFonts{"LD_DEBUG=files"};
    for (const QString& sPath : {sEmpty, sShort}) {
        const Run oRun = check({sPath}, false, lFonts);
        QVERIFY2(oRun.exit == 0 || oRun.exit == 1, qPrintable(oRun.err));
        QVERIFY2(!oRun.err.contains("libQt6Gui"), qPrintable(sPath));
        QVERIFY2(!oRun.err.contains("velto-check-fonts"), qPrintable(sPath));
    }
    const Run oLong = check({sLong}, false, lFonts);
    QVERIFY2(oLong.err.contains("velto-check-fonts.so") && oLong.err.contains("libQt6Gui"),
             qPrintable(oLong.out));
    QVERIFY2(oLong.out.endsWith("  Problems found in title file: 1\n    3 - Line is too wide\n"),
             qPrintable(oLong.out));

    for (const char* sWidth : {"--width=1920", "--width=300", "--width=90"}) {
        const QStringList lArgs{sWidth, sEmpty, sShort, sLong};
        const Run oSettled = check(lArgs, false);
        const Run oMeasured = check(lArgs, false, {"QT_FONT_DPI=96"});
        QCOMPARE(oSettled.out, oMeasured.out);
        QCOMPARE(oSettled.exit, oMeasured.exit);
        QCOMPARE(oSettled.err, QString());
    }
    QVERIFY(check({"--width=90", sShort}, false).out.contains("1 - Line is too wide"));
}

void tst_velto_check::textFileAndHelp() {
    const Run oRun = check({kData + "/txt_five_parts.txt"});
    QCOMPARE(oRun.exit, 0);
    QVERIFY(oRun.out.contains("  Max. number of lines per title: 4\n"));
    QVERIFY(!oRun.out.contains("Last timecode"));
    const Run oHelp = check({"--help"});
    QCOMPARE(oHelp.exit, 0);
    QVERIFY(oHelp.out.startsWith("Usage: velto-check [--width N] [--encoding NAME] [--repair] [--text] "
                                 "[--write OUT] FILE..."));
    QVERIFY(oHelp.out.contains("Exit status"));
}

void tst_velto_check::badCommandLines_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no file") << QStringList();
    QTest::newRow("width without number") << QStringList{"--width", "wide", kData + "/srt_example.srt"};
    QTest::newRow("width missing") << QStringList{kData + "/srt_example.srt", "--width"};
    QTest::newRow("unknown option") << QStringList{"--fast", kData + "/srt_example.srt"};
    QTest::newRow("encoding without name") << QStringList{kData + "/srt_example.srt", "--encoding"};
    QTest::newRow("unknown encoding")
        << QStringList{"--encoding", "no-such-page", kData + "/srt_example.srt"};
    QTest::newRow("write without file") << QStringList{kData + "/srt_example.srt", "--write"};
    QTest::newRow("write from two files") << QStringList{
        "--write", "/nonexistent/out.srt", kData + "/srt_example.srt", kData + "/srt_example.srt"};
}

void tst_velto_check::badCommandLines() {
    QFETCH(QStringList, args);
    const Run oRun = check(args);
    QCOMPARE(oRun.exit, 2);
    QVERIFY(!oRun.err.isEmpty());
    QCOMPARE(oRun.out, QString());
}

namespace {

QString writeFile(const QTemporaryDir& oDir, const QString& sName, const QByteArray& oBytes) {
    const QString sPath = oDir.filePath(sName);
    QFile oFile(sPath);
    if (!oFile.open(QIODevice::WriteOnly) || oFile.write(oBytes) != oBytes.size())
        qFatal("cannot write %s", qPrintable(sPath));
    return sPath;
}

QByteArray readFile(const QString& sPath) {
    QFile oFile(sPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

} // namespace

// Titles in UTF-8 whatever the file's encoding: number, times, and the lines as they are drawn,
// without style tags or cues; the report goes to standard error.
void tst_velto_check::textAsTheProgramKeepsIt() {
    QTemporaryDir oDir;
    const QString sText = QString::fromUtf8("1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Привет,</i> мир!\r\n"
                                            "Это <font color=red>тест</font> {cue}<b>текста</b>.\r\n\r\n"
                                            "2\r\n00:00:03,000 --> 00:00:04,000\r\n<Шёпот> Как дела?\r\n");
    const QString sPath = writeFile(oDir, "ru.srt", QStringEncoder("windows-1251").encode(sText));
    const Run oRun = check({"--text", sPath});
    QCOMPARE(oRun.exit, 0);
    QCOMPARE(oRun.out,
             QString::fromUtf8(
                 "1\n00:00:01,000 --> 00:00:02,500\nПривет, мир!\nЭто тест {cue}текста.\n\n"
                 "2\n00:00:03,000 --> 00:00:04,000\n Как дела?\n\n")); // the blank after a cue is drawn
    QVERIFY(oRun.err.contains("  File encoding: windows-1251\n"));
    QVERIFY(oRun.err.contains("  Problems found in title file: 0\n"));
    // a .txt file: number and lines
    const QString sTxt = writeFile(oDir, "a.txt", "one\\two\nthree\n");
    QCOMPARE(check({"--text", sTxt}).out, QString("1\none\ntwo\n\n2\nthree\n\n"));
}

// The encoding named on the command line is the one the file is read in.
void tst_velto_check::namedEncoding() {
    QTemporaryDir oDir;
    const QString sPath = writeFile(
        oDir, "t.srt",
        QStringEncoder("KOI8-R").encode(QString::fromUtf8("1\n00:00:01,000 --> 00:00:02,000\nДа\n")));
    const Run oRun = check({"--encoding", "KOI8-R", "--text", sPath});
    QCOMPARE(oRun.exit, 0);
    QVERIFY(oRun.out.contains(QString::fromUtf8("\nДа\n")));
    QVERIFY(oRun.err.contains("  File encoding: KOI8-R\n"));
}

// A stopped file read on with repairs; what it writes reads back without a stop or a repair and
// holds the same titles.
void tst_velto_check::repairAndWrite() {
    QTemporaryDir oDir;
    const QString sPath =
        writeFile(oDir, "sloppy.srt",
                  "1\n0:00:01.5 --> 0:00:02.75 X1:10 X2:20\nOne\n\n"
                  "00:00:03,000-->00:00:04,000\nTwo\n3\n00:00:05,000 --> 00:00:06,000\nThree\n");
    const Run oPlain = check({sPath});
    QCOMPARE(oPlain.exit, 1);
    QVERIFY(oPlain.out.contains("STOPPED BEFORE END OF FILE"));
    const QString sOut = oDir.filePath("clean.srt");
    const Run oRun = check({"--repair", "--text", "--write", sOut, sPath});
    QCOMPARE(oRun.exit, 1); // the repairs are problems
    QCOMPARE(oRun.out,
             QString("1\n00:00:01,500 --> 00:00:02,750\nOne\n\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n\n"
                     "3\n00:00:05,000 --> 00:00:06,000\nThree\n\n"));
    QVERIFY(oRun.err.contains("  Read with repairs: 4 (titles skipped: 0)\n"));
    QVERIFY(oRun.err.contains(
        "1 (file line 2) - Repaired · timecode: hours of 1 digit, milliseconds of 1 digit, "
        "'.' before the milliseconds, milliseconds of 2 digits, text after the timecode\n"));
    QVERIFY(oRun.err.contains("2 (file line 5) - Repaired · title number missing, now: 2\n"));
    QVERIFY(oRun.err.contains("2 (file line 5) - Repaired · timecode: spaces around the arrow\n"));
    QVERIFY(oRun.err.contains("2 (file line 7) - Repaired · empty line missing before the next title\n"));
    QCOMPARE(readFile(sOut), QByteArray("1\r\n00:00:01,500 --> 00:00:02,750\r\nOne\r\n\r\n"
                                        "2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n\r\n"
                                        "3\r\n00:00:05,000 --> 00:00:06,000\r\nThree\r\n\r\n"));
    const Run oBack = check({sOut});
    QCOMPARE(oBack.exit, 0);
    QVERIFY(oBack.out.contains("  Problems found in title file: 0\n"));
}

// A file that reads clean is not touched by a repair: the written file is the same bytes, its
// own line ends and encoding kept.
void tst_velto_check::cleanFileWrittenUnchanged() {
    QTemporaryDir oDir;
    const QByteArray oBytes =
        QStringEncoder("windows-1250")
            .encode(QString::fromUtf8(
                "5\n00:00:01,000 --> 00:00:02,000\nDobrý den, jak se máte? Příliš žluťoučký kůň.\n\n"
                "6\n00:00:03,000 --> 00:00:04,000\nŠťastnou cestu!\n"));
    const QString sPath = writeFile(oDir, "clean.srt", oBytes);
    const QString sOut = oDir.filePath("out.srt");
    const Run oRun = check({"--repair", "--write", sOut, sPath});
    QCOMPARE(oRun.exit, 0);
    QVERIFY(oRun.out.contains("  Read with repairs: 0 (titles skipped: 0)\n"));
    QCOMPARE(readFile(sOut), oBytes);
}

QTEST_GUILESS_MAIN(tst_velto_check)
#include "tst_velto_check.moc"
