// The text of a title file decoded a piece at a time: whatever the piece size, its lines, line
// counts and the readers' results are those of the text decoded whole.

#include "TitleReader.h"
#include "TitleText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A text of mixed line ends, characters of one to four bytes, a byte order mark inside, blanks.
QString mixedText() {
    QString s;
    const QString lLine[] = {QStringLiteral("caf\u00E9 cr\u00E8me"),
                             QStringLiteral("\u20AC 5"),
                             QString::fromUcs4(U"smile \U0001F600 there", 14),
                             QStringLiteral("\uFEFFmark"),
                             QStringLiteral("   "),
                             QString(),
                             QStringLiteral("plain ascii line")};
    // Seven lines and five ends have no common factor, so 35 rounds meet each pairing once and the
    // 40 rounds of the loop cover them all. "\n\n" adds an empty line, and "\r\r\n" is a CR
    // followed by a CR LF, again two ends.
    const char* const lEnd[] = {"\n", "\r\n", "\r", "\n\n", "\r\r\n"};
    for (int i = 0; i < 40; ++i)
        s += lLine[i % 7] + QLatin1String(lEnd[i % 5]);
    // The text stops without a line end, on a character of two bytes in UTF-8, so the last piece
    // must still give a line.
    return s + QStringLiteral("last \u00E9");
}

// Builds the bytes by hand, so the decoder is not tested against a codec that shares its rules.
// The UTF-16 and UTF-32 forms start with their byte order mark; UTF-8, the default case, gets
// none, and the callers add it where they want it.
QByteArray encoded(const QString& sText, TitleEncoding::Kind eKind) {
    switch (eKind) {
    case TitleEncoding::Utf16LE:
    case TitleEncoding::Utf16BE: {
        QByteArray o = eKind == TitleEncoding::Utf16LE ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        // Goes by UTF-16 units, so a character beyond U+FFFF is written as its two surrogates:
        // U+1F600 is D83D DE00, in little endian 3D D8 00 DE.
        for (const QChar c : sText) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            o += eKind == TitleEncoding::Utf16LE ? lo : hi;
            o += eKind == TitleEncoding::Utf16LE ? hi : lo;
        }
        return o;
    }
    case TitleEncoding::Utf32LE:
    case TitleEncoding::Utf32BE: {
        // The length is given because the marks contain zero bytes: without it the big endian mark
        // would end at its first byte and come out empty.
        QByteArray o =
            eKind == TitleEncoding::Utf32LE ? QByteArray("\xFF\xFE\0\0", 4) : QByteArray("\0\0\xFE\xFF", 4);
        // toUcs4 joins surrogate pairs first, so each character takes four bytes. For U+20AC the
        // shifts 0, 8, 16, 24 give AC 20 00 00 in little endian; big endian runs them the other
        // way, 00 00 20 AC.
        for (const char32_t u : sText.toUcs4()) {
            for (int k = 0; k < 4; ++k)
                o += char(u >> (8 * (eKind == TitleEncoding::Utf32LE ? k : 3 - k)));
        }
        return o;
    }
    default:
        return sText.toUtf8();
    }
}

} // namespace

class tst_titletext : public QObject {
    Q_OBJECT
private slots:
    void piecesReadAsWhole_data();
    void piecesReadAsWhole();
    void readersReadAsWhole_data();
    void readersReadAsWhole();
    void largeFilesReadInParts_data();
    void largeFilesReadInParts();
    void oneReadingWhereItCan_data();
    void oneReadingWhereItCan();
};

void tst_titletext::piecesReadAsWhole_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding"); // as decided, so that each row reads what it is named for
    const QString sText = mixedText();
    QTest::newRow("UTF-8") << encoded(sText, TitleEncoding::Utf8) << "UTF8";
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + encoded(sText, TitleEncoding::Utf8) << "UTF8";
    // one broken sequence among many good ones, one cut off at the very end, one before a CR LF
    QByteArray oDamaged = encoded(sText, TitleEncoding::Utf8).repeated(200);
    // C3 opens a two-byte sequence that r cannot continue. The text is repeated 200 times so that
    // the good sequences far outnumber the broken ones and the bytes are still taken for UTF-8.
    oDamaged.replace(900, 2, "c\xC3r");
    QTest::newRow("damaged UTF-8") << oDamaged + "\xE2\x82\r\n\xE2\x82"
                                   << "UTF8";
    // F0 9F is half of a four-byte character, cut off by a line end, and C3 is half of a two-byte
    // one, cut off by the end of the text.
    QTest::newRow("damaged UTF-8 with mark")
        << "\xEF\xBB\xBF" + encoded(sText, TitleEncoding::Utf8) + "\xF0\x9F\n\xC3"
        << "UTF8";
    // Pure ASCII has no sequence that speaks for UTF-8, and it is decided as ANSI.
    QTest::newRow("ASCII") << QByteArray("one\ntwo\r\nthree\rfour\n\n  \r\n") << "ANSI";
    // C3 A9 would be a good UTF-8 sequence, but the other high bytes around it are not, so the row
    // must still be decided as ANSI.
    QTest::newRow("Windows-1252") << QByteArray(
                                         "caf\xE9\r\n\x80 \x93x\x94\r\x9C\n\xA0\n\xC3\xA9 but not UTF-8\xFF")
                                  << "ANSI";
    QTest::newRow("UTF-16 LE") << encoded(sText, TitleEncoding::Utf16LE) << "UTF16";
    QTest::newRow("UTF-16 BE") << encoded(sText, TitleEncoding::Utf16BE) << "UTF16";
    QTest::newRow("UTF-16 LE, odd length") << encoded(sText, TitleEncoding::Utf16LE) + "x"
                                           << "UTF16";
    // The added units are a high surrogate followed by LF and a low surrogate followed by CR.
    // Neither has its partner, and the line ends after them must still be found.
    QTest::newRow("UTF-16 LE, lone surrogates")
        << encoded(sText, TitleEncoding::Utf16LE) + QByteArray("\x3D\xD8\n\0\0\xDC\r\0", 8) << "UTF16";
    QTest::newRow("UTF-32 LE") << encoded(sText, TitleEncoding::Utf32LE) << "UTF32";
    // The six bytes are a complete LF, 00 00 00 0A, and half a unit after it.
    QTest::newRow("UTF-32 BE, cut off")
        << encoded(sText, TitleEncoding::Utf32BE) + QByteArray("\0\0\0\n\0\0", 6) << "UTF32";
    // 00 00 11 00 in little endian is 0x110000, one past the last code point. An LF and a CR
    // follow, so a decoder that loses its place there gives other lines.
    QTest::newRow("UTF-32 LE, beyond U+10FFFF")
        << encoded(sText, TitleEncoding::Utf32LE) + QByteArray("\0\0\x11\0\n\0\0\0\r\0\0\0", 12) << "UTF32";
    // noise with many line ends: every decoder's error handling meets a piece boundary somewhere
    QByteArray oNoise;
    // The seed is fixed, so the noise is the same on each run and a failure can be repeated. The
    // unsigned product wraps around at 32 bits, which is well defined.
    quint32 uSeed = 7;
    for (int i = 0; i < 3000; ++i) {
        uSeed = uSeed * 1103515245u + 12345u;
        // The top byte, 0 to 255, chooses: 40 values give LF, 30 give CR, 10 give a blank, and the
        // rest take the byte below it. So nearly a third of the noise is line ends or blanks.
        const int iPick = int(uSeed >> 24);
        oNoise += iPick < 40 ? '\n' : iPick < 70 ? '\r' : iPick < 80 ? ' ' : char(uSeed >> 16);
    }
    QTest::newRow("noise as 8-bit") << oNoise << "ANSI";
    QTest::newRow("noise as UTF-16 LE") << "\xFF\xFE" + oNoise << "UTF16";
    QTest::newRow("noise as UTF-16 BE") << "\xFE\xFF" + oNoise << "UTF16";
    QTest::newRow("noise as UTF-32 LE") << QByteArray("\xFF\xFE\0\0", 4) + oNoise << "UTF32";
    QTest::newRow("noise as UTF-8 with mark") << "\xEF\xBB\xBF" + oNoise << "UTF8";
    QTest::newRow("UTF-16 BE, a byte after the last line end")
        << encoded("a\nb\r\n", TitleEncoding::Utf16BE) + "x"
        << "UTF16";
    // Four bytes of mark and a single byte of text: less than one unit, so no complete character
    // follows the mark.
    QTest::newRow("UTF-32 LE, one byte only") << QByteArray("\xFF\xFE\0\0\n", 5) << "UTF32";
    QTest::newRow("empty") << QByteArray() << "ANSI";
    // FF FE also begins the UTF-32 mark; without the two zero bytes after it, it must be read as
    // UTF-16.
    QTest::newRow("only a mark") << QByteArray("\xFF\xFE") << "UTF16";
}

void tst_titletext::piecesReadAsWhole() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    const TitleEncoding oEnco = fFileEncoding(bytes);
    QCOMPARE(oEnco.name, encoding);
    // The text decoded in one go is the reference. LineCursor splits it, and the lines and the
    // positions after them are what the pieces are measured against.
    const QString sWhole = decodeTitleText(bytes, oEnco);
    QStringList lWant;
    QList<qsizetype> lRest; // where each line's successor starts
    LineCursor oCurs(sWhole);
    while (!oCurs.atEnd()) {
        lWant << oCurs.next().toString();
        lRest << oCurs.position();
    }
    QTemporaryDir oDir;
    const QString sPath = oDir.filePath(QStringLiteral("text"));
    {
        // The block closes the file, and so flushes it, before it is opened again for reading.
        QFile oFile(sPath);
        QVERIFY(oFile.open(QIODevice::WriteOnly) && oFile.write(bytes) == bytes.size());
    }
    // The small sizes cut through characters and through CR LF pairs; the largest takes any of the
    // rows in one piece.
    for (const qsizetype iPiece : {1, 2, 3, 4, 5, 7, 8, 13, 64, 1000, 1 << 20}) {
        // in memory, or read from the file by position
        BoundedFile oFile;
        QString sReason;
        QVERIFY(oFile.open(sPath, 1 << 30, sReason));
        TitleBytes oMem(bytes), oRead(oFile);
        // Odd sizes read from the file, even ones from memory, so 1, 3, 5, 7 and 13 test the file
        // and the others the bytes.
        TitleText oText(iPiece % 2 ? oRead : oMem, oEnco, iPiece);
        QCOMPARE(oText.lineCount(), fFileSize(sWhole));
        QStringList lGot;
        while (!oText.atEnd()) {
            const int i = int(lGot.size());
            lGot << oText.next().toString();
            // Must stand before the comparison below, which would index past the end of lWant if
            // the pieces gave a line too many.
            QVERIFY2(i < lWant.size(), qPrintable(QStringLiteral("piece %1: too many lines").arg(iPiece)));
            QCOMPARE(lGot.last(), lWant[i]);
            QCOMPARE(oText.restLines(), lWant.size() - i - 1);
            // An empty rest counts as blank. In the ASCII row the line with index 5 is the last,
            // so nothing follows it and the answer is true; at index 0 text still follows and it
            // is false.
            if (i % 5 == 0)
                QCOMPARE(oText.restIsBlank(), QStringView(sWhole).sliced(lRest[i]).trimmed().isEmpty());
        }
        QCOMPARE(lGot.size(), lWant.size());
        QCOMPARE(oText.restLines(), 0);
    }
}

// The readers on pieces of a few bytes, where every title, timecode and line end meets a piece
// boundary, read what they read on the text in one piece.
void tst_titletext::readersReadAsWhole_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("srt");
    // Three titles ended by CR LF, LF and CR in turn. The tags in the first two are left open, and
    // the second timecode has something after it, so the reader meets problems and carried
    // formatting, not just clean titles.
    const QByteArray oSrt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n<i>caf\xC3\xA9\r\ntwo\r\n\r\n"
                            "2\n00:00:03,000 --> 00:00:04,000 --> x\n<b>open \xE2\x82\xAC\n\n"
                            "3\r00:00:05,000 --> 00:00:06,000\rstill open\r\r";
    QTest::newRow("srt") << oSrt << true;
    QTest::newRow("srt, blank lines at the end") << oSrt + "\n \r\n\t\n\n" << true;
    QTest::newRow("srt, a title after blank lines") << oSrt + "\n\n\n4\n" << true;
    QTest::newRow("srt, stopped") << oSrt + "x\n00:00:07,000 --> 00:00:08,000\nz\n\n" << true;
    // The repeats bring 800 good sequences against the one broken in the last line, which keeps
    // the bytes decided as UTF-8.
    QTest::newRow("srt, damaged UTF-8") << oSrt.repeated(400) + "4\n00:00:07,000 --> 00:00:08,000\nt\xC3o\n"
                                        << true;
    QTest::newRow("srt, UTF-16 LE") << encoded(QString::fromUtf8(oSrt), TitleEncoding::Utf16LE) << true;
    QTest::newRow("srt, cut in its timecode") << QByteArray("1\n00:00:01,000 --> 00:00:02") << true;
    QTest::newRow("txt") << QByteArray("one\\two\r\n<b>th\xC3\xA9\\four\rfive\n\n  six  \n\\\\\\\\\\")
                         << false;
    QTest::newRow("txt, UTF-32 BE") << encoded(QStringLiteral("a\\b\r\n\u00E9\n"), TitleEncoding::Utf32BE)
                                    << false;
}

void tst_titletext::readersReadAsWhole() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, srt);
    const TitleEncoding oEnco = fFileEncoding(bytes);
    TitleReadState oWholeState;
    TitleBytes oWholeBytes(bytes);
    // A piece larger than all the bytes: this read never meets a boundary and is the reference for
    // the others.
    TitleText oWholeText(oWholeBytes, oEnco, bytes.size() + 1);
    const TitleFileResult oWhole = readTitleText(oWholeText, oEnco, srt, oWholeState);
    // Each size is read without and with a progress callback, since asking for progress must not
    // change the result.
    for (const bool bProgress : {false, true}) {
        for (const qsizetype iPiece : {1, 3, 8, 17}) {
            TitleReadState oState;
            TitleReadOptions oOpts;
            // No line count is negative, so -1 left in place shows that the callback was never
            // called.
            int iTotal = -1;
            if (bProgress) oOpts.progress = [&](int, int pTotal) { iTotal = pTotal; };
            TitleBytes oBytes(bytes);
            TitleText oText(oBytes, oEnco, iPiece);
            const TitleFileResult oRead = readTitleText(oText, oEnco, srt, oState, oOpts);
            QCOMPARE(oRead.titleCount, oWhole.titleCount);
            for (int i = 0; i < oRead.titles.size(); ++i) {
                QCOMPARE(oRead.titles[i].timeIn, oWhole.titles[i].timeIn);
                QCOMPARE(oRead.titles[i].timeOut, oWhole.titles[i].timeOut);
                QCOMPARE(oRead.titles[i].lines, oWhole.titles[i].lines);
                QCOMPARE(oRead.titles[i].number, oWhole.titles[i].number);
            }
            QCOMPARE(oRead.problems, oWhole.problems);
            QCOMPARE(oRead.problemRows, oWhole.problemRows);
            QCOMPARE(oRead.lastTimeOut, oWhole.lastTimeOut);
            QCOMPARE(oRead.fileLines, oWhole.fileLines);
            QCOMPARE(oRead.stopped, oWhole.stopped);
            QCOMPARE(oRead.gridCols, oWhole.gridCols);
            // The state left after the read must agree as well, not only the titles it returned.
            QCOMPARE(oState.form.bB, oWholeState.form.bB);
            QCOMPARE(oState.iPrev, oWholeState.iPrev);
            if (bProgress) QCOMPARE(iTotal, oWhole.fileLines);
        }
    }
    // and the whole text is what the text decoded whole gives
    QCOMPARE(oWhole.fileLines, fFileSize(decodeTitleText(bytes, oEnco)));
}

// A file of megabytes is looked at a megabyte at a time, to decide its encoding and count its
// titles and lines: what straddles the boundary of two such parts counts as it is.
void tst_titletext::largeFilesReadInParts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("invalid");
    const qsizetype kPart = 1 << 20;
    // lines of ASCII, with pStraddle put where the first two parts meet, iAt bytes before
    auto file = [&](const QByteArray& pStraddle, int iAt) {
        QByteArray o;
        while (o.size() < 2 * kPart + 100)
            o += "ab caf\xC3\xA9 x\n"; // a good sequence every 12 bytes
        o.replace(kPart - iAt, pStraddle.size(), pStraddle);
        return o;
    };
    for (int iAt = 1; iAt <= 4; ++iAt) {
        const QByteArray sAt = QByteArray::number(iAt);
        QTest::newRow("three-byte character, " + sAt) << file("\xE2\x82\xAC", iAt) << "UTF8" << 0;
        QTest::newRow("four-byte character, " + sAt) << file("\xF0\x9F\x98\x80", iAt) << "UTF8" << 0;
        // FF and the continuation bytes behind it count as one broken run, wherever the boundary
        // cuts it; counting anew in the second part would give 2.
        QTest::newRow("broken run, " + sAt) << file("\xFF\x80\x80\x80\x80", iAt) << "UTF8" << 1;
        QTest::newRow("arrow, " + sAt) << file("-->", iAt) << "UTF8" << 0;
        QTest::newRow("CR LF, " + sAt) << file("\r\n\r", iAt) << "UTF8" << 0;
    }
    // Each E9 opens a sequence that the next byte does not continue, so these count as four and
    // not as one run.
    QTest::newRow("broken bytes past the first part") << file("caf\xE9\xE9\xE9\xE9", -100) << "UTF8" << 4;
}

void tst_titletext::largeFilesReadInParts() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(int, invalid);
    QTemporaryDir oDir;
    const QString sPath = oDir.filePath(QStringLiteral("titles.txt"));
    {
        QFile oFile(sPath);
        QVERIFY(oFile.open(QIODevice::WriteOnly) && oFile.write(bytes) == bytes.size());
    }
    BoundedFile oFile;
    QString sReason;
    QVERIFY(oFile.open(sPath, 1 << 30, sReason));
    TitleBytes oBytes(oFile);
    const TitleEncoding oEnco = fFileEncoding(oBytes);
    QCOMPARE(oEnco.name, encoding);
    QCOMPARE(oEnco.invalid, invalid);
    QCOMPARE(estimateTitleCount(oBytes, true), qint64(bytes.count("-->")));
    QCOMPARE(estimateTitleCount(oBytes, false), qMax(bytes.count('\n'), bytes.count('\r')) + 1);
    TitleText oText(oBytes, oEnco);
    QCOMPARE(oText.lineCount(), fFileSize(decodeTitleText(bytes, oEnco)));
    // and the file read as the program reads it is what its bytes read in memory give
    TitleReadState oState, oMemState;
    const TitleFileResult oRead = readTitleFile(sPath, oState),
                          oMem = readTitleBytes(bytes, false, oMemState);
    QVERIFY(oRead.loaded);
    QCOMPARE(oRead.encoding.name, oMem.encoding.name);
    QCOMPARE(oRead.encoding.invalid, oMem.encoding.invalid);
    QCOMPARE(oRead.titleCount, oMem.titleCount);
    QCOMPARE(oRead.fileLines, oMem.fileLines);
    QCOMPARE(oRead.problems, oMem.problems);
    for (const int i : {0, int(oMem.titles.size()) / 2, int(oMem.titles.size()) - 1})
        QCOMPARE(oRead.titles[i].lines, oMem.titles[i].lines);
}

// A file without a byte order mark is read as strict UTF-8 at once where no progress is shown, and
// read again on the encoding its bytes tell at the first malformed sequence: either way the result,
// and the state left for the next file, are those of the reading that decides the encoding first.
void tst_titletext::oneReadingWhereItCan_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("srt");
    QTest::addColumn<QString>("encoding");
    // more than a piece of text: a plain first line, then an italic left open, which goes on into the
    // lines after it, .srt titles numbered from 2 (the time out of the file before counts), and pLate
    // at the end
    auto file = [](bool bSrt, const QByteArray& pLine, const QByteArray& pLate) {
        QByteArray o =
            bSrt ? "2\n00:00:01,000 --> 00:00:02,000\nfirst\n\n3\n00:00:02,000 --> 00:00:03,000\n<i>open " +
                       pLine + "\n\n"
                 : "first\n<i>open " + pLine + "\n";
        for (int i = 4; o.size() < 3 * TitleText::kPieceBytes; ++i) {
            const QByteArray sNumb = QByteArray::number(i);
            o += bSrt ? sNumb + "\n00:00:0" + QByteArray::number(i % 2 + 3) + ",000 --> 00:00:05,000\n" +
                            pLine + "\n\n"
                      : pLine + " " + sNumb + "\n";
        }
        return o + pLate + "\n";
    };
    for (const bool bSrt : {false, true}) {
        const QByteArray sKind = bSrt ? ".srt, " : ".txt, ";
        QTest::newRow(sKind + "ASCII") << file(bSrt, "plain", "end") << bSrt << "ANSI";
        QTest::newRow(sKind + "UTF-8") << file(bSrt, "caf\xC3\xA9", "end") << bSrt << "UTF8";
        QTest::newRow(sKind + "UTF-8, broken at the end")
            << file(bSrt, "caf\xC3\xA9", "\xC3") << bSrt << "UTF8";
        QTest::newRow(sKind + "Windows-1252 at the end") << file(bSrt, "plain", "caf\xE9") << bSrt << "ANSI";
        QTest::newRow(sKind + "UTF-16 with mark") << QByteArray("\xFF\xFE"
                                                                "1\0\n\0",
                                                                6)
                                                  << bSrt << "UTF16";
    }
    // a .srt read that stops at its first line, its letters (Windows-1251) pieces later
    QTest::newRow(".srt stopped, Windows-1251 after")
        << QByteArray("not a number\n")
               .append(QByteArray("1\n00:00:01,000 --> 00:00:02,000\nplain\n\n").repeated(3000))
               .append(QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0, \xEA\xE0\xEA \xE4\xE5\xEB\xE0? ")
                           .repeated(20))
        << true << "windows-1251";
}

void tst_titletext::oneReadingWhereItCan() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, srt);
    QFETCH(QString, encoding);
    QTemporaryDir oDir;
    const QString sPath = oDir.filePath(srt ? QStringLiteral("titles.srt") : QStringLiteral("titles.txt"));
    {
        QFile oFile(sPath);
        QVERIFY(oFile.open(QIODevice::WriteOnly) && oFile.write(bytes) == bytes.size());
    }
    TitleReadState oOnce, oFirst;
    TitleReadOptions oShown;
    oShown.progress = [](int, int) {};
    const TitleFileResult oRead = readTitleFile(sPath, oOnce),
                          oDecided = readTitleFile(sPath, oFirst, oShown);
    QVERIFY(oRead.loaded && oDecided.loaded);
    QCOMPARE(oRead.encoding.name, encoding);
    QCOMPARE(oDecided.encoding.name, encoding);
    QCOMPARE(oRead.encoding.invalid, oDecided.encoding.invalid);
    QCOMPARE(oRead.titleCount, oDecided.titleCount);
    QCOMPARE(oRead.problems, oDecided.problems);
    QCOMPARE(oRead.fileLines, oDecided.fileLines);
    QCOMPARE(oRead.lastTimeOut, oDecided.lastTimeOut);
    for (qsizetype i = 0; i < oDecided.titles.size(); ++i)
        QCOMPARE(oRead.titles[i].lines, oDecided.titles[i].lines);
    QCOMPARE(oOnce.form.bI, oFirst.form.bI);
    QCOMPARE(oOnce.iPrev, oFirst.iPrev);
}

QTEST_GUILESS_MAIN(tst_titletext)
#include "tst_titletext.moc"
