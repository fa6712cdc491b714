/*
 * Checks how title bytes are recognised and decoded, and how paths beside a title file and the
 * home folder are worked out. The encoding tests go from raw bytes to fFileEncoding() and
 * decodeTitleText(), then demand the same from decodeTitleBytes(), which does both in one step.
 * The damage test goes through readTitleBytes(), so it also covers how bad bytes become problems
 * with line numbers. The home test changes the HOME variable of the whole process and sets it
 * again before it checks anything.
 */
#include "TitleEncoding.h"
#include "TitlePaths.h"
#include "TitleReader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_encoding : public QObject {
    Q_OBJECT
private slots:
    void decides_data();
    void decides();
    void decodesEveryCodePoint();
    void damagedUtf8_data();
    void damagedUtf8();
    void sidePaths_data();
    void sidePaths();
    void subRipSuffix();
    void userHome_data();
    void userHome();
};

void tst_encoding::decides_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ansi");
    QTest::addColumn<QString>("text");
    const QString e = QString(QChar(0xE9));
    QTest::newRow("empty") << QByteArray() << "ANSI" << true << "";
    // ASCII alone gives no sign of UTF-8, so it counts as ANSI; the text is the same either way.
    QTest::newRow("pure ASCII") << QByteArray("plain\n") << "ANSI" << true << "plain\n";
    QTest::newRow("UTF-8 without mark") << QByteArray("caf\xC3\xA9") << "UTF8" << false << "caf" + e;
    // The mark alone decides, even with nothing but ASCII after it, and is not part of the text.
    QTest::newRow("UTF-8 mark, ASCII body") << QByteArray("\xEF\xBB\xBFok") << "UTF8" << false << "ok";
    // Only the first mark is removed; a second one is text and stays as U+FEFF.
    QTest::newRow("UTF-8 mark then a second one")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << "UTF8" << false << QString(QChar(0xFEFF)) + "x";
    // Bytes the old byte test mistook for UTF-8: 0x9C and 0xC3 in 8-bit text.
    QTest::newRow("Latin-1 e acute") << QByteArray("caf\xE9") << "ANSI" << true << "caf" + e;
    QTest::newRow("cp1252 oe ligature") << QByteArray("c\x9C"
                                                      "ur")
                                        << "ANSI" << true << "c" + QString(QChar(0x0153)) + "ur";
    // C3 A9 is a good UTF-8 sequence, but the lone E9 at the end is not. One bad against one good
    // is far too many, so the whole text is 8-bit and C3 A9 reads as two characters.
    QTest::newRow("cp1252 A tilde then copyright")
        << QByteArray("\xC3\xA9t\xE9") << "ANSI" << true << QString(QChar(0xC3)) + QChar(0xA9) + "t" + e;
    QTest::newRow("cp1252 euro and quotes")
        << QByteArray("\x80 \x93x\x94") << "ANSI" << true
        << QString(QChar(0x20AC)) + " " + QChar(0x201C) + "x" + QChar(0x201D);
    QTest::newRow("UTF-8 cut in a sequence")
        << QByteArray("caf\xC3") << "ANSI" << true << "caf" + QString(QChar(0xC3));
    // C0 AF would be a two-byte form of 0x2F, the slash, which UTF-8 allows only as a single byte.
    QTest::newRow("overlong UTF-8 is not UTF-8")
        << QByteArray("\xC0\xAF") << "ANSI" << true << QString(QChar(0xC0)) + QChar(0xAF);
    // These bytes would give U+D800, half of a surrogate pair, which UTF-8 forbids.
    QTest::newRow("UTF-8 surrogate is not UTF-8")
        << QByteArray("\xED\xA0\x80") << "ANSI" << true << QString(QChar(0xED)) + QChar(0xA0) + QChar(0x20AC);
    // These bytes would give U+110000, one past the last code point. As 8-bit text, 0x90 has no
    // character in cp1252 and is kept as U+0090.
    QTest::newRow("above U+10FFFF is not UTF-8")
        << QByteArray("\xF4\x90\x80\x80") << "ANSI" << true
        << QString(QChar(0xF4)) + QChar(0x0090) + QChar(0x20AC) + QChar(0x20AC);
    QTest::newRow("overlong three bytes is not UTF-8")
        << QByteArray("\xE0\x80\xAF") << "ANSI" << true << QString(QChar(0xE0)) + QChar(0x20AC) + QChar(0xAF);
    QTest::newRow("stray continuation byte")
        << QByteArray("a\xA9") << "ANSI" << true << "a" + QString(QChar(0xA9));
    QTest::newRow("UTF-8 four bytes")
        << QByteArray("\xF0\x9F\x98\x80") << "UTF8" << false << QString::fromUcs4(U"\U0001F600", 1);
    // The literal is split because a hex escape takes in all hex digits that follow, and "A" is
    // one. The length is given because the text holds NUL bytes, at which the plain constructor
    // would stop.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "A\0\xE9\0",
                                             6)
                               << "UTF16" << false << "A" + e;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0A\0\xE9", 6) << "UTF16" << false << "A" + e;
    // The last byte has no partner, so it becomes U+FFFD and is not dropped.
    QTest::newRow("UTF-16 LE, odd length") << QByteArray("\xFF\xFE"
                                                         "A\0B",
                                                         5)
                                           << "UTF16" << false << "A" + QString(QChar(0xFFFD));
    // FF FE 00 00 also begins with the UTF-16 LE mark FF FE, so the longer mark has to be tried
    // first; otherwise this would read as UTF-16 with a NUL in front.
    QTest::newRow("UTF-32 LE before UTF-16 LE")
        << QByteArray("\xFF\xFE\0\0A\0\0\0", 8) << "UTF32" << false << "A";
    QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xFE\xFF\0\0\0A", 8) << "UTF32" << false << "A";
    QTest::newRow("NUL bytes stay") << QByteArray("a\0b", 3) << "ANSI" << true
                                    << QString("a") + QChar(0) + "b";
}

void tst_encoding::decides() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(bool, ansi);
    QFETCH(QString, text);
    const TitleEncoding oEnco = fFileEncoding(bytes);
    QCOMPARE(oEnco.name, name);
    QCOMPARE(oEnco.isAnsi(), ansi);
    QCOMPARE(decodeTitleText(bytes, oEnco), text);
    // the readers' one-step path decides and decodes the same
    TitleEncoding oOnce;
    QCOMPARE(decodeTitleBytes(bytes, oOnce), text);
    QCOMPARE(oOnce.kind, oEnco.kind);
    QCOMPARE(oOnce.name, name);
    // A mark counts only at the very start, so rows that have one can't take the ASCII prefix
    // below and end here.
    QCOMPARE(oOnce.bomLength, oEnco.bomLength);
    // the same after a run of ASCII of any length, which the decoder takes eight bytes at a time
    if (oEnco.bomLength > 0) return;
    // Lengths 1 to 17 cover no, one and two full blocks of eight, so the row's bytes begin at each
    // of the eight places in a block. ASCII adds neither good nor bad sequences, so the expected
    // encoding stays the same.
    for (int iLen = 1; iLen <= 17; ++iLen) {
        const QByteArray sRun = QByteArray("abcdefghijklmnopq").left(iLen);
        TitleEncoding oRun;
        QCOMPARE(decodeTitleBytes(sRun + bytes, oRun), QString::fromLatin1(sRun) + text);
        QCOMPARE(oRun.name, name);
    }
}

// Every code point written as UTF-8, among ASCII runs of every length up to nine, reads back as it
// was written.
void tst_encoding::decodesEveryCodePoint() {
    // The text starts with U+0080, so U+FEFF, when its turn comes, lies in the middle and is not
    // taken for a mark.
    QString sText;
    for (char32_t u = 0x80; u <= 0x10FFFF; ++u) {
        // Jumps over U+D800 to U+DFFF, which can't be written in UTF-8.
        if (u == 0xD800) u = 0xE000; // no surrogates
        sText += QString::fromUcs4(&u, 1);
        // After each seventh code point comes a run of zero to nine letters. The first is U+0085,
        // 133 in decimal: 133 % 7 is 0 and 133 % 10 is 3, so three letters follow. As 7 and 10
        // share no factor, all ten lengths occur.
        if (u % 7 == 0) sText += QString(int(u % 10), QLatin1Char('a'));
    }
    TitleEncoding oEnco;
    QCOMPARE(decodeTitleBytes(sText.toUtf8(), oEnco), sText);
    QCOMPARE(oEnco.name, "UTF8");
}

// A UTF-8 file with a few broken bytes stays UTF-8: each broken sequence reads as U+FFFD and is
// a problem on its file line; a file with more than one in a thousand is 8-bit text.
void tst_encoding::damagedUtf8_data() {
    QTest::addColumn<bool>("srt");
    QTest::addColumn<int>("bad");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problems");
    // One bad against 1000 good sequences is exactly one in a thousand and still passes as UTF-8;
    // the next row has two and falls to ANSI. There the bad bytes are ordinary 8-bit characters,
    // so no problem is expected.
    QTest::newRow(".txt, one bad byte") << false << 1 << "UTF8"
                                        << "|500 - invalid UTF-8";
    QTest::newRow(".txt, two bad bytes") << false << 2 << "ANSI"
                                         << "";
    QTest::newRow(".srt, one bad byte") << true << 1 << "UTF8"
                                        << "|125 (file line 499) - invalid UTF-8";
}

void tst_encoding::damagedUtf8() {
    QFETCH(bool, srt);
    QFETCH(int, bad);
    QFETCH(QString, name);
    QFETCH(QString, problems);
    // .txt: 1000 lines of one accented letter each, 1000 good sequences, the bad bytes on line 500;
    // .srt: 250 titles, the bad bytes on the text line 499 of title 125
    QByteArray oBytes;
    for (int i = 1; i <= 1000; ++i) {
        QByteArray sLine = "caf\xC3\xA9";
        // 0xFF can't occur in UTF-8 at all, so each one added is a broken sequence of its own.
        if (i == 500) sLine += QByteArray(bad, '\xFF');
        if (srt) {
            // k is the place in a block of four lines (number, timecode, text, empty) and t the
            // title. For i = 499, k = 498 % 4 = 2 and t = 498 / 4 + 1 = 125, the text line of
            // title 125.
            const int k = (i - 1) % 4;
            const int t = (i - 1) / 4 + 1;
            if (k == 0) sLine = QByteArray::number(t);
            // Titles start a second apart and last half a second, so they don't overlap and the
            // bad bytes stay the only problem. Title 125 starts at 00:02:05,000. Each arg() fills
            // both places of its number.
            if (k == 1)
                sLine = QString("00:%1:%2,000 --> 00:%1:%2,500")
                            .arg(t / 60, 2, 10, QChar('0'))
                            .arg(t % 60, 2, 10, QChar('0'))
                            .toLatin1();
            if (k == 2) sLine = QByteArray("caf\xC3\xA9").repeated(5); // 1250 good sequences in all
            if (k == 3) sLine = "";
            if (i == 500) sLine = "";
            // Must come after the block above, which replaces the whole line and would wipe out
            // bytes added earlier.
            if (i == 499) sLine += QByteArray(bad, '\xFF');
        }
        oBytes += sLine + "\n";
    }
    TitleReadState oState;
    const TitleFileResult oRead = readTitleBytes(oBytes, srt, oState);
    QCOMPARE(oRead.encoding.name, name);
    if (name == "UTF8") {
        QCOMPARE(oRead.encoding.invalid, bad);
        const TitleRecord& oTitl = oRead.titles.at(srt ? 124 : 499);
        QVERIFY(oTitl.lines.at(0).contains(QChar::ReplacementCharacter));
        // Damage must not spread: the good letters before the bad bytes still read correctly.
        QVERIFY(oTitl.lines.at(0).startsWith(QString("caf") + QChar(0xE9)));
    }
    QCOMPARE(oRead.problems, problems);
    QCOMPARE(oRead.warn, !problems.isEmpty());
}

void tst_encoding::sidePaths_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("path");
    QTest::newRow("srt") << "/show/film.srt"
                         << ".cfg"
                         << "/show/film.cfg";
    QTest::newRow("txt shares the log") << "/show/film.txt"
                                        << ".log"
                                        << "/show/film.log";
    QTest::newRow("two-letter suffix") << "/show/film.tx"
                                       << ".cfg"
                                       << "/show/film.cfg";
    QTest::newRow("long suffix") << "/show/film.subrip"
                                 << ".log"
                                 << "/show/film.log";
    // Only the last suffix is replaced, so "act.1" keeps its own dot.
    QTest::newRow("two dots") << "/show/act.1.srt"
                              << ".cfg"
                              << "/show/act.1.cfg";
    QTest::newRow("no suffix") << "/show/film"
                               << ".cfg"
                               << "/show/film.cfg";
    // A dot in a folder name is no suffix; cutting there would put the file in another folder.
    QTest::newRow("dot in the folder only") << "/show.d/film"
                                            << ".cfg"
                                            << "/show.d/film.cfg";
    QTest::newRow("relative") << "film.srt"
                              << ".log"
                              << "film.log";
    // With no title path the result is the bare suffix, a relative path.
    QTest::newRow("no title file") << ""
                                   << ".cfg"
                                   << ".cfg";
}

void tst_encoding::sidePaths() {
    QFETCH(QString, title);
    QFETCH(QString, suffix);
    QFETCH(QString, path);
    QCOMPARE(titleSidePath(title, suffix), path);
}

// The suffix counts in either case, but only at the very end of the file name: a folder called
// "a.srt" or a further ".bak" does not make it SubRip.
void tst_encoding::subRipSuffix() {
    QVERIFY(isSubRipPath("/a/film.srt"));
    QVERIFY(isSubRipPath("/a/FILM.SRT"));
    QVERIFY(!isSubRipPath("/a/film.txt"));
    QVERIFY(!isSubRipPath("/a/film"));
    QVERIFY(!isSubRipPath("/a.srt/film"));
    QVERIFY(!isSubRipPath("/a/film.srt.bak"));
}

// The home the settings folder goes into: HOME when it is an absolute path, else the password
// database's; never the root, never a relative path.
void tst_encoding::userHome_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("taken");
    // "FOLDER" is a placeholder; the test puts its own temporary folder there, whose path isn't
    // known when the rows are made.
    QTest::newRow("a folder") << "FOLDER" << true;
    QTest::newRow("unset") << "" << false;
    QTest::newRow("the root") << "/" << false;
    QTest::newRow("relative") << "some/where" << false;
    // An absolute HOME is taken even if the folder doesn't exist yet.
    QTest::newRow("missing: made when saving") << "/no/such/folder/anywhere" << true;
}

void tst_encoding::userHome() {
    QFETCH(QString, home);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QByteArray sOld = qgetenv("HOME");
    if (home == "FOLDER") home = dir.path();
    if (home.isEmpty())
        qunsetenv("HOME");
    else
        qputenv("HOME", QFile::encodeName(home));
    const QString sGot = userHomeFolder();
    // Done before the checks, because a failed one leaves the function at once and later code
    // would run with the changed HOME.
    qputenv("HOME", sOld);
    if (taken) {
        QCOMPARE(sGot, QDir::cleanPath(home));
    } else {
        QVERIFY(sGot != "/");
        // In the unset row home is an empty string, so there this also demands an answer that is
        // not empty.
        QVERIFY(sGot != home);
        // A fallback, when there is one, must be an existing folder, unlike a HOME that was taken
        // as it is.
        QVERIFY(sGot.isEmpty() || (QDir::isAbsolutePath(sGot) && QFileInfo(sGot).isDir()));
    }
}

QTEST_GUILESS_MAIN(tst_encoding)
#include "tst_encoding.moc"
