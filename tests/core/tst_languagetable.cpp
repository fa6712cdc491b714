/*
 * Checks how the lines of a language file become a table of keyed texts, from splitting one line
 * up to reading whole files. Slots ending in _data fill rows, and Qt Test runs the slot of the
 * same name once for each row. The whole-file tests build their input with padKey, feed it to a
 * LanguageTable through a QBuffer or as bytes, then query the name, codes and texts. Each test
 * makes its own tables, so the slots share no state and need no order.
 */
#include "LanguageTable.h"

#include <QBuffer>
#include <QtTest>

class tst_languagetable : public QObject {
    Q_OBJECT
private slots:
    void entryColumns_data();
    void entryColumns();
    void headerName_data();
    void headerName();
    void readFile();
    void readKeepsGoingPastBadBytes();
    void readEmptyAndHeaderless();
    void readBytesAsDevice_data();
    void readBytesAsDevice();
    void textsCarryOnlyTitleMarkup_data();
    void textsCarryOnlyTitleMarkup();
};

namespace {

// Puts the text at column 20, where splitEntry looks for it: "butExit" has 7 characters and gets
// 13 blanks. A key longer than 20 would come back uncut and push the text to the right.
QString padKey(const QString& key) {
    return key.leftJustified(20, ' ');
}

} // namespace

void tst_languagetable::entryColumns_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    // 120 characters, so the row that uses it goes past the 99 a text may keep.
    const QString text120 = QString("0123456789").repeated(12);
    QTest::newRow("padded") << padKey("butExit") + "Quit [Ctrl+Q]" << true << "butExit"
                            << "Quit [Ctrl+Q]";
    // Blanks before the key are dropped before columns are counted; otherwise these four would
    // shift the text away from column 20.
    QTest::newRow("indented") << "\t   " + padKey("butExit") + "Quit  " << true << "butExit"
                              << "Quit";
    QTest::newRow("line end CR LF") << padKey("butOkOk") + "OK\r\n"
                                    << true << "butOkOk"
                                    << "OK";
    QTest::newRow("key only") << "butNoNo" << true << "butNoNo"
                              << "";
    // The key takes columns 0 to 18 (a to s), column 19 (the T) belongs to neither part, and the
    // text starts at column 20.
    QTest::newRow("key of 20 chars") << "abcdefghijklmnopqrsTtext" << true << "abcdefghijklmnopqrs"
                                     << "text";
    // The split goes by column alone: with no blank in the line, t falls on column 19 and is lost.
    QTest::newRow("no separator") << "abcdefghijklmnopqrstuvwxyz" << true << "abcdefghijklmnopqrs"
                                  << "uvwxyz";
    QTest::newRow("text of 120 chars")
        << padKey("widInfoProb") + text120 << true << "widInfoProb" << text120.left(99);
    QTest::newRow("inner blanks kept") << padKey("butProjDece") + "by 1%  [-]" << true << "butProjDece"
                                       << "by 1%  [-]";
    QTest::newRow("arrow") << padKey("labGridFind") + "F3 → next" << true << "labGridFind"
                           << "F3 → next";
    // 100 characters outside the basic plane: cut after the 99th, never inside a pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xAC");
    // Each of these takes two QChars, so the expected text is 198 QChars long: the limit counts
    // characters, not QChars.
    QTest::newRow("astral characters")
        << padKey("butRoll") + emoji.repeated(100) << true << "butRoll" << emoji.repeated(99);
    QTest::newRow("blank") << " \t  " << false << ""
                           << "";
    QTest::newRow("empty") << "" << false << ""
                           << "";
}

void tst_languagetable::entryColumns() {
    QFETCH(QString, line);
    QFETCH(bool, entry);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QString k;
    QString t;
    QCOMPARE(LanguageTable::splitEntry(line, &k, &t), entry);
    // For a line that is no entry the outputs are not compared, so the empty key and text in those
    // rows are mere fillers.
    if (!entry) return;
    QCOMPARE(k, key);
    QCOMPARE(t, text);
}

void tst_languagetable::headerName_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::newRow("English") << "[English]"
                             << "English";
    // Outer blanks and the line end go first; otherwise the cut at both ends would take them
    // instead of the brackets.
    QTest::newRow("blanks around") << "  [Deutsch] \r\n"
                                   << "Deutsch";
    QTest::newRow("17 chars") << "[ABCDEFGHIJKLMNOPQ]"
                              << "ABCDEFGHIJKLMNOPQ";
    QTest::newRow("20 chars cut to 17") << "[ABCDEFGHIJKLMNOPQRST]"
                                        << "ABCDEFGHIJKLMNOPQ";
    // The first and last characters are dropped whatever they are, so a name without brackets
    // loses two letters.
    QTest::newRow("no brackets") << "Français"
                                 << "rançai";
    QTest::newRow("empty") << ""
                           << "";
    // One character is both the first and the last, so nothing is left between them.
    QTest::newRow("one char") << "["
                              << "";
}

void tst_languagetable::headerName() {
    QFETCH(QString, line);
    QFETCH(QString, name);
    QCOMPARE(LanguageTable::headerName(line), name);
}

void tst_languagetable::readFile() {
    // Packs the edge cases into one file: a byte order mark before the header, an empty and a
    // blank line, a CR LF end, a repeated key, and a last line with neither text nor line feed.
    QByteArray file = "\xEF\xBB\xBF[Deutsch]\n"
                      "\n" +
                      padKey("butExit").toUtf8() + "Beenden\r\n" + "   \n" + padKey("butExit").toUtf8() +
                      "Schluss\n" + padKey("butHelp").toUtf8() + "Hilfe [F1] \xE2\x86\x92\n" + "butNoNo";
    // Opened without the Text flag, so the CR after "Beenden" reaches the table, which has to drop
    // it itself.
    QBuffer buf(&file);
    QVERIFY(buf.open(QIODevice::ReadOnly));
    LanguageTable table;
    QVERIFY(table.read(buf));
    QCOMPARE(table.name(), QString("Deutsch"));
    // Codes keep file order and list a repeated key twice, although a lookup finds one text for
    // it.
    QCOMPARE(table.codes(), QStringList({"butExit", "butExit", "butHelp", "butNoNo"}));
    QCOMPARE(table.text("butExit"), QString("Beenden")); // the first entry wins
    QCOMPARE(table.text("butHelp"), QString("Hilfe [F1] →"));
    // A key present without text gives an empty string, while an unknown key, as below, gives back
    // the key itself.
    QCOMPARE(table.text("butNoNo"), QString(""));
    QCOMPARE(table.text("butexit"), QString("butexit")); // keys are case-sensitive
    QCOMPARE(table.text("missing"), QString("missing"));
}

void tst_languagetable::readKeepsGoingPastBadBytes() {
    // "enden" is a literal of its own because a hex escape takes in all hex digits that follow,
    // and e is one.
    QByteArray file = "[Test]\n" + padKey("butExit").toUtf8() + "Be\xFF\xC3" + "enden\n" +
                      padKey("butHelp").toUtf8() + "\xC3\xA9t\xC3\xA9\n" + QByteArray(5000, '\x80') + "\n";
    QBuffer buf(&file);
    QVERIFY(buf.open(QIODevice::ReadOnly));
    LanguageTable table;
    QVERIFY(table.read(buf));
    // Only the two ends are compared, which leaves open what the two bad bytes between them turn
    // into.
    QVERIFY(table.text("butExit").startsWith("Be"));
    QVERIFY(table.text("butExit").endsWith("enden"));
    QCOMPARE(table.text("butHelp"), QString("été")); // the line after the broken one is whole
    // The line of 5000 stray continuation bytes is not blank, so it counts as the third entry.
    QCOMPARE(table.codes().size(), 3);
}

void tst_languagetable::readEmptyAndHeaderless() {
    QByteArray empty;
    QBuffer buf(&empty);
    QVERIFY(buf.open(QIODevice::ReadOnly));
    LanguageTable table;
    // An empty file is a successful read that yields no entries, and lookups then fall back to the
    // key.
    QVERIFY(table.read(buf));
    QVERIFY(table.codes().isEmpty());
    QCOMPARE(table.text("butExit"), QString("butExit"));

    // Without a header the first entry stands in for it and is not an entry.
    QByteArray noHead = padKey("butExit").toUtf8() + "Beenden\n" + padKey("butHelp").toUtf8() + "Hilfe\n";
    QBuffer buf2(&noHead);
    QVERIFY(buf2.open(QIODevice::ReadOnly));
    QVERIFY(table.read(buf2));
    QCOMPARE(table.codes(), QStringList({"butHelp"}));
    QCOMPARE(table.text("butExit"), QString("butExit"));
}

// Rows hold no expected values: they pick line ends and bytes on which the two ways of reading
// could drift apart.
void tst_languagetable::readBytesAsDevice_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray exit = padKey("butExit").toUtf8(), help = padKey("butHelp").toUtf8();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header alone") << QByteArray("[Deutsch]");
    QTest::newRow("line feeds") << "[Deutsch]\n" + exit + "Beenden\n" + help + "Hilfe\n";
    QTest::newRow("no last line feed") << "[Deutsch]\n" + exit + "Beenden\n" + help + "Hilfe";
    QTest::newRow("CR LF") << "[Deutsch]\r\n\r\n" + exit + "Beenden\r\n" + help + "Hilfe\r\n";
    QTest::newRow("CR alone") << "[Deutsch]\r" + exit + "Beenden\r" + help + "Hilfe\r";
    QTest::newRow("CR inside") << "[Deutsch]\n" + exit + "Bee\rnden\n\r\n" + help + "\rHilfe \r\n";
    // A second byte order mark opens the entry line, where it is not at the start of the file.
    QTest::newRow("marks and bad bytes")
        << "\xEF\xBB\xBF[T]\n\xEF\xBB\xBF" + exit + "B\xFF\xC3n\n" + help + "\xC3\xA9\n";
    QTest::newRow("blank lines") << "\n\n   \n" + exit + "x\n\n";
}

// The program reads its language file from memory; it gets the table a text-mode device gives.
void tst_languagetable::readBytesAsDevice() {
    QFETCH(QByteArray, file);
    QBuffer buf(&file);
    // With the Text flag the device translates line ends before the table sees them, while the
    // bytes read below still hold each CR.
    QVERIFY(buf.open(QIODevice::ReadOnly | QIODevice::Text));
    LanguageTable device, bytes;
    QVERIFY(device.read(buf));
    bytes.read(file);
    QCOMPARE(bytes.name(), device.name());
    QCOMPARE(bytes.codes(), device.codes());
    QCOMPARE(bytes.texts(), device.texts());
}

// A label or a tool tip may take a text as rich text: what reaches it is what a title's line may
// carry on the display, so that no text can make a widget load a picture, a device or a pipe.
void tst_languagetable::textsCarryOnlyTitleMarkup_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Open [Ctrl+O] & more > less"
                           << "Open [Ctrl+O] & more > less";
    QTest::newRow("a picture of a device") << "<img src=\"/dev/zero\">Open"
                                           << "Open";
    QTest::newRow("a picture of a pipe") << "Open<img src=fifo>"
                                         << "Open";
    QTest::newRow("a link and a style") << "<a href=x><span style=\"background:url(/dev/zero)\">Go</span></a>"
                                        << "Go";
    // Style tags are written back in lower case, even where only the opening one was upper case.
    QTest::newRow("styles kept") << "<B>Bold</b> <i>it</i> <u>un</u>"
                                 << "<b>Bold</b> <i>it</i> <u>un</u>";
    // A colour name comes out as a quoted hex value, so the stored text can differ from the typed
    // one.
    QTest::newRow("a colour kept") << "<font color=red>red</font>"
                                   << "<font color=\"#ff0000\">red</font>";
    QTest::newRow("a colour tag with more is a cue")
        << "<font color=red style=\"x:url(/dev/zero)\">red</font>"
        << "red</font>";
    // The blank after "Quit" stays: end blanks are trimmed before the cue is cut off, and not
    // again afterwards.
    QTest::newRow("a cue left open runs to the end") << "Quit <img src=/dev/zero"
                                                     << "Quit ";
}

void tst_languagetable::textsCarryOnlyTitleMarkup() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    LanguageTable table;
    // The header line is needed, since the first line is taken as the name and the entry would be
    // lost.
    table.read("[Test]\n" + (padKey("butExit") + text).toUtf8() + "\n");
    QCOMPARE(table.text("butExit"), shown);
}

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_languagetable)
#include "tst_languagetable.moc"
