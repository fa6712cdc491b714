/*
 * Checks how raw bytes become text: which encoding is chosen, what the bytes decode to and what a
 * title read reports about it. Hand-made byte strings pin the borders between Unicode and 8-bit
 * text, and go through both the two-step path and the one-step decodeTitleBytes(), which must
 * agree. Generated files then carry the same questions through readTitleBytes(), where broken
 * sequences turn into problems and code pages are detected. The last tests cover the paths beside
 * a title file, the SubRip suffix and the home folder, for which HOME is changed and put back.
 */
#include "TitleEncoding.h"
#include "TitlePaths.h"
#include "TitleReader.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs a slot once per row of the slot of the same name ending in _data; a slot without
// one runs once. Values enter a row through << in the order and types of the addColumn calls and
// are fetched by column name.
class tst_encoding : public QObject {
    Q_OBJECT
private slots:
    void decides_data();
    void decides();
    void decodesEveryCodePoint();
    void damagedUtf8_data();
    void damagedUtf8();
    void codePages_data();
    void codePages();
    void namedEncodings_data();
    void namedEncodings();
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
    QTest::newRow("pure ASCII") << QByteArray("plain\n") << "ANSI" << true << "plain\n";
    // C3 A9 carries the bits 00011 and 101001, together 0xE9, é. One good sequence with nothing
    // broken beside it is enough for UTF-8.
    QTest::newRow("UTF-8 without mark") << QByteArray("caf\xC3\xA9") << "UTF8" << false << "caf" + e;
    QTest::newRow("UTF-8 mark, ASCII body") << QByteArray("\xEF\xBB\xBFok") << "UTF8" << false << "ok";
    QTest::newRow("UTF-8 mark then a second one")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << "UTF8" << false << QString(QChar(0xFEFF)) + "x";
    // Bytes the old byte test mistook for UTF-8: 0x9C and 0xC3 in 8-bit text.
    QTest::newRow("Latin-1 e acute") << QByteArray("caf\xE9") << "ANSI" << true << "caf" + e;
    QTest::newRow("cp1252 oe ligature") << QByteArray("c\x9C"
                                                      "ur")
                                        << "ANSI" << true << "c" + QString(QChar(0x0153)) + "ur";
    // One good sequence, C3 A9, against one bad byte, E9, is not evidence enough: the whole text
    // falls back to 8-bit and C3 A9 reads as two characters. damagedUtf8() has the opposite case,
    // many good sequences and few bad bytes.
    QTest::newRow("cp1252 A tilde then copyright")
        << QByteArray("\xC3\xA9t\xE9") << "ANSI" << true << QString(QChar(0xC3)) + QChar(0xA9) + "t" + e;
    QTest::newRow("cp1252 euro and quotes")
        << QByteArray("\x80 \x93x\x94") << "ANSI" << true
        << QString(QChar(0x20AC)) + " " + QChar(0x201C) + "x" + QChar(0x201D);
    QTest::newRow("UTF-8 cut in a sequence")
        << QByteArray("caf\xC3") << "ANSI" << true << "caf" + QString(QChar(0xC3));
    // C0 AF would work out as 0x2F, a slash, which fits in one byte. UTF-8 demands the shortest
    // form, so the bytes are read as 8-bit text.
    QTest::newRow("overlong UTF-8 is not UTF-8")
        << QByteArray("\xC0\xAF") << "ANSI" << true << QString(QChar(0xC0)) + QChar(0xAF);
    // ED A0 80 works out as 0xD800, the first surrogate, which UTF-8 may not carry. Byte 80 is the
    // euro sign in windows-1252.
    QTest::newRow("UTF-8 surrogate is not UTF-8")
        << QByteArray("\xED\xA0\x80") << "ANSI" << true << QString(QChar(0xED)) + QChar(0xA0) + QChar(0x20AC);
    // F4 90 80 80 works out as 0x110000, one past the last code point. windows-1252 assigns no
    // character to byte 90, and it is expected as U+0090.
    QTest::newRow("above U+10FFFF is not UTF-8")
        << QByteArray("\xF4\x90\x80\x80") << "ANSI" << true
        << QString(QChar(0xF4)) + QChar(0x0090) + QChar(0x20AC) + QChar(0x20AC);
    QTest::newRow("overlong three bytes is not UTF-8")
        << QByteArray("\xE0\x80\xAF") << "ANSI" << true << QString(QChar(0xE0)) + QChar(0x20AC) + QChar(0xAF);
    QTest::newRow("stray continuation byte")
        << QByteArray("a\xA9") << "ANSI" << true << "a" + QString(QChar(0xA9));
    // F0 9F 98 80 gives 0x1F600, which is above 0xFFFF, so this one character takes two QChars in
    // the expected text.
    QTest::newRow("UTF-8 four bytes")
        << QByteArray("\xF0\x9F\x98\x80") << "UTF8" << false << QString::fromUcs4(U"\U0001F600", 1);
    // The length is given because the bytes hold NULs, at which a plain literal would end. The
    // literal is split after FE since the A would otherwise be read as one more hex digit.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "A\0\xE9\0",
                                             6)
                               << "UTF16" << false << "A" + e;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0A\0\xE9", 6) << "UTF16" << false << "A" + e;
    QTest::newRow("UTF-16 LE, odd length") << QByteArray("\xFF\xFE"
                                                         "A\0B",
                                                         5)
                                           << "UTF16" << false << "A" + QString(QChar(0xFFFD));
    // FF FE 00 00 starts with the UTF-16 LE mark, so the longer mark has to win; taken as UTF-16,
    // the text would come out as NUL, A, NUL.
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
    QCOMPARE(oOnce.bomLength, oEnco.bomLength);
    // the same after a run of ASCII of any length, which the decoder takes eight bytes at a time
    if (oEnco.bomLength > 0) return;
    // Lengths 1 to 17 put the first byte of the row at each place within a step of eight, after up
    // to two full steps. Rows with a mark have returned by now, since a mark means something only
    // at the start of the bytes.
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
    QString sText;
    for (char32_t u = 0x80; u <= 0x10FFFF; ++u) {
        if (u == 0xD800) u = 0xE000; // no surrogates
        sText += QString::fromUcs4(&u, 1);
        // Code points divisible by seven are followed by u % 10 letters, so the runs go from none
        // to nine: 133 is 7 × 19 and adds "aaa".
        if (u % 7 == 0) sText += QString(int(u % 10), QLatin1Char('a'));
    }
    TitleEncoding oEnco;
    QCOMPARE(decodeTitleBytes(sText.toUtf8(), oEnco), sText);
    QCOMPARE(oEnco.name, "UTF8");
}

// A UTF-8 file with a few broken bytes stays UTF-8: each broken sequence reads as U+FFFD and is
// a problem on its file line. Good multi-byte sequences are the evidence, short file or long.
void tst_encoding::damagedUtf8_data() {
    QTest::addColumn<bool>("srt");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("badLine");
    QTest::addColumn<int>("bad");
    QTest::addColumn<QString>("problems");
    QTest::newRow(".txt, one bad byte") << false << 1000 << 500 << 1 << "|500 - invalid UTF-8";
    // The invalid count takes in both bytes, yet the line gets a single problem.
    QTest::newRow(".txt, two bad bytes on a line") << false << 1000 << 500 << 2 << "|500 - invalid UTF-8";
    QTest::newRow(".txt, one bad byte among a hundred") << false << 100 << 50 << 1 << "|50 - invalid UTF-8";
    QTest::newRow(".srt, one bad byte") << true << 1000 << 499 << 1 << "|125 (file line 499) - invalid UTF-8";
    QTest::newRow(".srt, one bad byte among a hundred")
        << true << 80 << 43 << 1 << "|11 (file line 43) - invalid UTF-8";
}

void tst_encoding::damagedUtf8() {
    QFETCH(bool, srt);
    QFETCH(int, lines);
    QFETCH(int, badLine);
    QFETCH(int, bad);
    QFETCH(QString, problems);
    // .txt: a line of one accented letter each; .srt: titles of one text line of five accented
    // letters; the bad bytes on line badLine
    QByteArray oBytes;
    for (int i = 1; i <= lines; ++i) {
        QByteArray sLine = "caf\xC3\xA9";
        if (srt) {
            // k is the place within a title of four lines, in the order number, timing, text,
            // empty line; t is the title number from 1 and also its start in seconds. Title 125
            // runs from 00:02:05,000 to 00:02:05,500.
            const int k = (i - 1) % 4;
            const int t = (i - 1) / 4 + 1;
            if (k == 0) sLine = QByteArray::number(t);
            if (k == 1)
                sLine = QString("00:%1:%2,000 --> 00:%1:%2,500")
                            .arg(t / 60, 2, 10, QChar('0'))
                            .arg(t % 60, 2, 10, QChar('0'))
                            .toLatin1();
            if (k == 2) sLine = QByteArray("caf\xC3\xA9").repeated(5);
            if (k == 3) sLine = "";
        }
        // FF occurs in no UTF-8 sequence, so each one added is a broken sequence of its own and
        // the invalid count must equal bad. For an .srt, badLine has to be a text line, where k is
        // 2.
        if (i == badLine) sLine += QByteArray(bad, '\xFF');
        oBytes += sLine + "\n";
    }
    TitleReadState oState;
    const TitleFileResult oRead = readTitleBytes(oBytes, srt, oState);
    QCOMPARE(oRead.encoding.name, "UTF8");
    QCOMPARE(oRead.encoding.invalid, bad);
    const TitleRecord& oTitl = oRead.titles.at(srt ? (badLine - 1) / 4 : badLine - 1);
    QVERIFY(oTitl.lines.at(0).contains(QChar::ReplacementCharacter));
    QVERIFY(oTitl.lines.at(0).startsWith(QString("caf") + QChar(0xE9)));
    QCOMPARE(oRead.problems, problems);
    QCOMPARE(oRead.warn, !problems.isEmpty());
}

namespace {

// A SubRip file of the given titles, one or two lines each, separated by "|".
QString subRip(const QStringList& lTitles) {
    QString sText;
    // The title at index i starts at second i + 1 and lasts 0.9 s; the seconds are never carried
    // into minutes, so a list must stay below 60 titles. The text goes in last so that a % in it
    // cannot be taken for a place marker.
    for (int i = 0; i < lTitles.size(); ++i)
        sText += QStringLiteral("%1\r\n00:00:%2,000 --> 00:00:%2,900\r\n%3\r\n\r\n")
                     .arg(i + 1)
                     .arg(i + 1, 2, 10, QLatin1Char('0'))
                     .arg(QString(lTitles[i]).replace('|', "\r\n"));
    return sText;
}

QByteArray encodedIn(const char* pCodec, const QString& sText) {
    QStringEncoder oEnco(pCodec);
    if (!oEnco.isValid()) qFatal("no converter for %s", pCodec);
    const QByteArray oBytes = oEnco.encode(sText);
    // encode() converts when its result is stored in the byte array, so the error can be asked for
    // only after that. A letter the code page lacks would otherwise be replaced and quietly change
    // the test data.
    if (oEnco.hasError()) qFatal("%s cannot hold the text", pCodec);
    return oBytes;
}

} // namespace

// Files in the code pages translators send, a few titles each: the detector names the code page,
// every letter reads as it was written, and no letter is a non-printable character.
void tst_encoding::codePages_data() {
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("Russian") << QByteArray("windows-1251")
                             << subRip({"Привет! Как у тебя дела?|— Всё хорошо, спасибо.",
                                        "Мы опоздали на поезд, придётся ждать до утра.",
                                        "«Не говори никому», — сказала она тихо.",
                                        "Сегодня вечером мы идём в театр."})
                             << "windows-1251";
    QTest::newRow("Serbian Cyrillic")
        << QByteArray("windows-1251")
        << subRip({"Добар дан, како сте данас?", "Љубав је најважнија ствар на свету.",
                   "Ђорђе је рекао да ће доћи сутра у подне.", "Њена кућа је на крају улице, иза цркве."})
        << "windows-1251";
    QTest::newRow("Croatian") << QByteArray("windows-1250")
                              << subRip({"Dobar dan, kako ste? Čuo sam da ste bili bolesni.",
                                         "Šuma je bila tiha, samo se čulo žuborenje potoka.",
                                         "Đak je učio cijelu noć za sutrašnji ispit.",
                                         "Žena je rekla: „Hvala lijepa, vidimo se sutra.“"})
                              << "windows-1250";
    QTest::newRow("Czech") << QByteArray("windows-1250")
                           << subRip({"Příliš žluťoučký kůň úpěl ďábelské ódy.", "Dobrý den, jak se máte?",
                                      "Šťastnou cestu a brzy se vraťte domů.",
                                      "Řekl jsem ti, že tam nepůjdu!"})
                           << "windows-1250";
    QTest::newRow("Polish") << QByteArray("windows-1250")
                            << subRip({"Zażółć gęślą jaźń.", "Dzień dobry, jak się pan czuje?",
                                       "Śpieszmy się kochać ludzi, tak szybko odchodzą.",
                                       "Źle zrobiłeś, że nie przyszedłeś wczoraj."})
                            << "windows-1250";
    QTest::newRow("Greek") << QByteArray("windows-1253")
                           << subRip({"Καλημέρα σας, τι κάνετε σήμερα;", "Ευχαριστώ πολύ, είμαι καλά…",
                                      "Η θάλασσα ήταν ήσυχη και ο ουρανός καθαρός.",
                                      "Θα σε δω αύριο το πρωί στο λιμάνι."})
                           << "windows-1253";
    // Written with GB18030, which contains GB2312 with the same bytes; the name expected is that
    // of the smaller set.
    QTest::newRow("Chinese, GB2312") << QByteArray("GB18030")
                                     << subRip({"你好，世界！这是一个测试。|我们今天去看电影吧。",
                                                "中华人民共和国成立于一九四九年。",
                                                "他说：“明天见，不要迟到。”", "这部电影的字幕是我翻译的。"})
                                     << "GB2312";
    QTest::newRow("Chinese, Big5") << QByteArray("Big5")
                                   << subRip({"你好，世界！這是一個測試。|我們今天去看電影吧。",
                                              "臺灣的夜市非常熱鬧，有很多好吃的東西。",
                                              "他說：「明天見，不要遲到。」", "這部電影的字幕是我翻譯的。"})
                                   << "Big5";
    QTest::newRow("Japanese") << QByteArray("Shift_JIS")
                              << subRip({"こんにちは、世界。これはテストです。",
                                         "日本語の字幕ファイルを読みます。", "明日の朝、駅で会いましょう。",
                                         "「ありがとう」と彼女は言った。"})
                              << "Shift_JIS";
    QTest::newRow("Korean") << QByteArray("EUC-KR")
                            << subRip({"안녕하세요, 만나서 반갑습니다.", "오늘 저녁에 영화를 보러 갈까요?",
                                       "내일 아침에 역에서 만나요.", "감사합니다, 안녕히 가세요."})
                            << "CP949"; // Windows' superset of EUC-KR
    // Western text is reported as ANSI, as in decides_data(), and not under its code page name.
    QTest::newRow("French, Western") << QByteArray("windows-1252")
                                     << subRip({"Où est la gare ? Je ne sais pas, désolé.",
                                                "C'était un été très chaud… Noël arrive bientôt.",
                                                "« Ça va très bien, merci beaucoup. »",
                                                "Il a mangé une crème brûlée."})
                                     << "ANSI";
}

void tst_encoding::codePages() {
    QFETCH(QByteArray, codec);
    QFETCH(QString, text);
    QFETCH(QString, name);
    const QByteArray oBytes = encodedIn(codec.constData(), text);
    // Taken before the read, because only the growth of the counter tells something: one detection
    // for this read and none for the UTF-8 read further down.
    const int iRuns = codePageDetections();
    TitleReadState oState;
    const TitleFileResult oRead = readTitleBytes(oBytes, true, oState);
    QCOMPARE(codePageDetections(), iRuns + 1);
    QCOMPARE(oRead.encoding.name, name);
    QVERIFY(oRead.encoding.isAnsi());
    QCOMPARE(oRead.problems, QString());
    // the titles hold the text as it was written
    TitleReadState oUtf8State;
    const TitleFileResult oUtf8 = readTitleBytes(text.toUtf8(), true, oUtf8State);
    QCOMPARE(codePageDetections(), iRuns + 1); // never for a UTF-8 file
    QCOMPARE(oRead.titles.size(), oUtf8.titles.size());
    for (int i = 0; i < oRead.titles.size(); ++i)
        QCOMPARE(oRead.titles[i].lines, oUtf8.titles[i].lines);
    // the one-step path and the whole-text decoder read the same
    TitleEncoding oOnce;
    QCOMPARE(decodeTitleBytes(oBytes, oOnce), text);
    QCOMPARE(oOnce.name, name);
}

// The encoding the operator names for a file, over what the detector found.
void tst_encoding::namedEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("invalid");
    const QString sCyr = QString::fromUtf8("Жизнь");
    const QByteArray o1251 = encodedIn("windows-1251", sCyr);
    QTest::newRow("a code page") << o1251 << "windows-1251" << true << "windows-1251" << sCyr << 0;
    // A given name is obeyed even when it yields the wrong letters: expected is what Qt makes of
    // these windows-1251 bytes when they are taken as KOI8-R.
    QTest::newRow("another code page")
        << o1251 << "KOI8-R" << true << "KOI8-R" << QString(QStringDecoder("KOI8-R").decode(o1251)) << 0;
    QTest::newRow("ANSI") << o1251 << "ANSI" << true << "ANSI"
                          << QString(QStringDecoder("windows-1252").decode(o1251)) << 0;
    // The mark EF BB BF is skipped, FF and FE each read as U+FFFD and count as invalid, and C3 A9
    // between them still gives é.
    QTest::newRow("UTF-8 with its bad bytes counted")
        << QByteArray("\xEF\xBB\xBF"
                      "a\xFF\xC3\xA9\xFE")
        << "utf-8" << true << "UTF8" << QString("a") + QChar(0xFFFD) + QChar(0xE9) + QChar(0xFFFD) << 2;
    // 16 04 with the low byte first is 0x0416, Ж. With no mark in the bytes, the byte order comes
    // from the name alone.
    QTest::newRow("UTF-16 LE without a mark")
        << QByteArray("A\0\x16\x04", 4) << "UTF-16LE" << true << "UTF16" << QString("A") + QChar(0x0416) << 0;
    QTest::newRow("UTF-16 BE, its mark skipped")
        << QByteArray("\xFE\xFF\0A", 4) << "UTF-16BE" << true << "UTF16"
        << "A" << 0;
    QTest::newRow("unknown") << o1251 << "no-such-code-page" << false << ""
                             << "" << 0;
    QTest::newRow("empty name") << o1251 << " " << false << ""
                                << "" << 0;
}

void tst_encoding::namedEncodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    QFETCH(bool, known);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, invalid);
    TitleBytes oBytes(bytes);
    TitleEncoding oEnco;
    QCOMPARE(namedEncoding(named, oBytes, oEnco), known);
    // An unknown name leaves no encoding to look at; the remaining values in those rows only fill
    // the columns.
    if (!known) return;
    QCOMPARE(oEnco.name, name);
    QCOMPARE(oEnco.invalid, invalid);
    QCOMPARE(decodeTitleText(bytes, oEnco), text);
}

void tst_encoding::sidePaths_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("path");
    QTest::newRow("srt") << "/show/film.srt"
                         << ".cfg"
                         << "/show/film.cfg";
    // film.srt and film.txt in one folder lead to the same side file.
    QTest::newRow("txt shares the log") << "/show/film.txt"
                                        << ".log"
                                        << "/show/film.log";
    QTest::newRow("two-letter suffix") << "/show/film.tx"
                                       << ".cfg"
                                       << "/show/film.cfg";
    QTest::newRow("long suffix") << "/show/film.subrip"
                                 << ".log"
                                 << "/show/film.log";
    QTest::newRow("two dots") << "/show/act.1.srt"
                              << ".cfg"
                              << "/show/act.1.cfg";
    QTest::newRow("no suffix") << "/show/film"
                               << ".cfg"
                               << "/show/film.cfg";
    QTest::newRow("dot in the folder only") << "/show.d/film"
                                            << ".cfg"
                                            << "/show.d/film.cfg";
    QTest::newRow("relative") << "film.srt"
                              << ".log"
                              << "film.log";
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
    // FOLDER is a marker that userHome() swaps for its temporary folder, which does not exist yet
    // when the rows are built.
    QTest::newRow("a folder") << "FOLDER" << true;
    QTest::newRow("unset") << "" << false;
    QTest::newRow("the root") << "/" << false;
    QTest::newRow("relative") << "some/where" << false;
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
    // HOME is put back before the checks because a failing QCOMPARE or QVERIFY returns from the
    // function at once, and later rows would then run with the changed value.
    qputenv("HOME", sOld);
    if (taken) {
        QCOMPARE(sGot, QDir::cleanPath(home));
    } else {
        // What the fallback answers depends on the machine, so only its form is checked: not the
        // root, not the rejected HOME and, if not empty, an existing folder with an absolute path.
        QVERIFY(sGot != "/");
        QVERIFY(sGot != home);
        QVERIFY(sGot.isEmpty() || (QDir::isAbsolutePath(sGot) && QFileInfo(sGot).isDir()));
    }
}

QTEST_GUILESS_MAIN(tst_encoding)
#include "tst_encoding.moc"
