// The settings file format: splitting lines into key and value, the value rules, the written
// line layout, and the built-in default file.

#include "SettingsFile.h"

#include <QFile>
#include <QtTest>

// Runs the static functions of SettingsFile on small texts and then on the default file from the
// source tree. Reading goes from bytes to lines to entries, with values staying text until a
// conversion is asked for; writing goes from a key=value text and a comment to a padded line, and
// then to bytes. The tests follow both directions and join them where a written line is parsed
// again. Tables in the _data slots feed the slots of the same name, row by row. Nothing is written
// to disk and no state is kept between tests.
class tst_settingsfile : public QObject {
    Q_OBJECT
private slots:
    void parseLine_data();
    void parseLine();
    void lineEnds();
    void values_data();
    void values();
    void colours_data();
    void colours();
    void writtenLine_data();
    void writtenLine();
    void writtenForms();
    void builtInFile();
};

// The value runs from the first = to the next = or to the ' that opens the comment, and outer
// blanks are dropped from key and value.
void tst_settingsfile::parseLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("written form") << "Row0FontSize=22                        '      font size" << true
                                  << "Row0FontSize"
                                  << "22";
    QTest::newRow("no comment") << "Grid-H=160" << true << "Grid-H"
                                << "160";
    QTest::newRow("blanks around") << "  Grid-W =  1278  ' width" << true << "Grid-W"
                                   << "1278";
    // The = inside the comment must not count as a second separator or reach the value.
    QTest::newRow("comment holding =") << "Lang=0          ' 0=english,1=other" << true << "Lang"
                                       << "0";
    // Whatever follows a second = is lost, so a value cannot contain one.
    QTest::newRow("second = cuts the value") << "Key=a=b" << true << "Key"
                                             << "a";
    // An empty value is still an entry, so the key is reported; only a line without = is refused.
    QTest::newRow("empty value") << "Rows-X=   ' left" << true << "Rows-X"
                                 << "";
    QTest::newRow("tab inside the value") << "Row1FontName=DejaVu\tSans ' font" << true << "Row1FontName"
                                          << "DejaVu Sans";
    // Each pair of blanks becomes one, in a single pass: four give two, not one. A font name with
    // doubled blanks therefore does not come back as it was.
    QTest::newRow("doubled blanks halved") << "Row1FontName=A    B" << true << "Row1FontName"
                                           << "A  B";
    QTest::newRow("no tags added") << "Row1FontName=<b>Bold" << true << "Row1FontName"
                                   << "<b>Bold";
    QTest::newRow("key only") << "Grid-H" << false << ""
                              << "";
    QTest::newRow("empty") << "" << false << ""
                           << "";
    QTest::newRow("blanks only") << " \t  " << false << ""
                                 << "";
}

// For refused lines only the return value counts; what the entry then holds is left open.
void tst_settingsfile::parseLine() {
    QFETCH(QString, line);
    QFETCH(bool, entry);
    QFETCH(QString, key);
    QFETCH(QString, value);
    SettingsEntry e;
    QCOMPARE(SettingsFile::parseLine(line, e), entry);
    if (!entry) return;
    QCOMPARE(e.key, key);
    QCOMPARE(e.value, value);
}

// Every line end ends a line; a byte order mark does not become part of the first key; bytes that
// are not UTF-8 do not stop the reading.
void tst_settingsfile::lineEnds() {
    // The literal is split after the mark on purpose: a hex escape takes in every hex digit that
    // follows, so \xBF directly before A would be read as one number too large for a byte.
    const QByteArray oBytes = "\xEF\xBB\xBF"
                              "A=1\r\nB=2\nC=3\rD=4\r\n\r\nnothing\n\xFF\xFE=5\nE=\xC3\xA9";
    const QList<SettingsEntry> l = SettingsFile::parse(oBytes);
    QStringList lKeys, lValu;
    for (const SettingsEntry& e : l) {
        lKeys << e.key;
        lValu << e.value;
    }
    // The line "nothing" and the empty one yield no entry and do not stop the lines after them.
    // The two bytes that are not UTF-8 become one replacement character each. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(lKeys, (QStringList{"A", "B", "C", "D", QString(2, QChar(0xFFFD)), "E"}));
    QCOMPARE(lValu, (QStringList{"1", "2", "3", "4", "5", QString::fromUtf8("\xC3\xA9")}));
    QVERIFY(SettingsFile::parse(QByteArray()).isEmpty());
    // Zero bytes form no entry, so a file filled with them reads like an empty one.
    QVERIFY(SettingsFile::parse(QByteArray(1000, '\0')).isEmpty());
}

// Each text goes through all three conversions, so a row also shows what the wrong one makes of
// it. Unusable text gives 0, false or 0.0 without any report, which a caller cannot tell from a
// stored zero.
void tst_settingsfile::values_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<double>("decimal");
    QTest::newRow("integer") << "22" << 22 << false << 22.0;
    QTest::newRow("negative") << "-1" << -1 << false << -1.0;
    // A fraction is not cut to 1 but refused as a whole number, giving 0.
    QTest::newRow("decimal is no integer") << "1.5" << 0 << false << 1.5;
    QTest::newRow("minus two and a half") << "-2.5" << 0 << false << -2.5;
    QTest::newRow("true") << "true" << 0 << true << 0.0;
    // Only the exact lower-case word is true; a file edited by hand with another spelling turns
    // the setting off.
    QTest::newRow("TRUE is false") << "TRUE" << 0 << false << 0.0;
    QTest::newRow("True is false") << "True" << 0 << false << 0.0;
    QTest::newRow("text") << "abc" << 0 << false << 0.0;
    QTest::newRow("empty") << "" << 0 << false << 0.0;
    // The number does not fit a 32-bit int, so toInt gives 0 and not a wrapped value, while the
    // decimal still holds it.
    QTest::newRow("too large") << "99999999999" << 0 << false << 99999999999.0;
    // These are texts a number parser may accept; here they give 0, so no later calculation meets
    // a value that is not finite.
    QTest::newRow("nan") << "nan" << 0 << false << 0.0;
    QTest::newRow("inf") << "inf" << 0 << false << 0.0;
    QTest::newRow("decimal comma") << "0,5" << 0 << false << 0.0;
}

void tst_settingsfile::values() {
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(bool, flag);
    QFETCH(double, decimal);
    QCOMPARE(SettingsFile::toInt(text), integer);
    QCOMPARE(SettingsFile::toBool(text), flag);
    QCOMPARE(SettingsFile::toDecimal(text), decimal);
}

// Two readers are compared: toColour falls back to the colour it is given, toScreenColour to
// black. The second returns accepted text as it stands, upper case included.
void tst_settingsfile::colours_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour"); // as written back
    QTest::addColumn<QString>("screen");
    QTest::newRow("lower case") << "#12ab34"
                                << "#12ab34"
                                << "#12ab34";
    QTest::newRow("upper case written lower") << "#12AB34"
                                              << "#12ab34"
                                              << "#12AB34";
    // Seven characters long, so a check of the length alone would accept it; the leading # is
    // needed as well.
    QTest::newRow("no hash") << "ffffff0"
                             << "#00ff00"
                             << "#000000";
    QTest::newRow("six digits without hash") << "ff0000"
                                             << "#00ff00"
                                             << "#000000";
    QTest::newRow("short form") << "#fff"
                                << "#00ff00"
                                << "#000000";
    // With # and seven characters the form is right, so the fallback is not used. The digits give
    // no valid colour, which is written back as black, while the screen reader passes the text on
    // unchanged.
    QTest::newRow("bad digits") << "#gg0000"
                                << "#000000"
                                << "#gg0000";
    QTest::newRow("empty") << ""
                           << "#00ff00"
                           << "#000000";
}

void tst_settingsfile::colours() {
    QFETCH(QString, text);
    QFETCH(QString, colour);
    QFETCH(QString, screen);
    // Green serves as the fallback because it differs from black: the result tells a refused text
    // from an invalid colour.
    QCOMPARE(SettingsFile::colourText(SettingsFile::toColour(text, "#00ff00")), colour);
    QCOMPARE(SettingsFile::toScreenColour(text), screen);
}

// The comment mark belongs after 39 characters, and at least one blank always stands before it.
// Text of 15 characters gets 24 blanks, 38 gets one, and 39 also gets one, which moves the mark
// along by one.
void tst_settingsfile::writtenLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("line");
    QTest::newRow("padded to the comment column")
        << "Row0FontSize=22"
        << "     font size" << QString("Row0FontSize=22") + QString(24, ' ') + "'      font size\n";
    QTest::newRow("38 long") << "Key=" + QString(34, 'v') << "c"
                             << "Key=" + QString(34, 'v') + " ' c\n";
    QTest::newRow("39 long, one blank") << "Key=" + QString(35, 'v') << "c"
                                        << "Key=" + QString(35, 'v') + " ' c\n";
    // The text is 53 characters long and is not shortened to save the column; cutting it would
    // change the stored font name.
    QTest::newRow("longer kept whole") << "Row0FontName=" + QString(40, 'F') << "     font"
                                       << "Row0FontName=" + QString(40, 'F') + " '      font\n";
}

void tst_settingsfile::writtenLine() {
    QFETCH(QString, text);
    QFETCH(QString, comment);
    QFETCH(QString, line);
    const QString s = SettingsFile::line(text, comment);
    QCOMPARE(s, line);
    // What is written reads back as it was.
    SettingsEntry e;
    // The last character is the line feed, which parseLine is not given because parse() splits the
    // lines before. The view points into s, so s has to live through the call.
    QVERIFY(SettingsFile::parseLine(QStringView(s).chopped(1), e));
    QCOMPARE(e.key + "=" + e.value, text);
}

void tst_settingsfile::writtenForms() {
    QCOMPARE(SettingsFile::rotationText(0.0), QString("0"));
    // Negative zero compares equal to zero but would normally print with its sign.
    QCOMPARE(SettingsFile::rotationText(-0.0), QString("0"));
    QCOMPARE(SettingsFile::rotationText(1.5), QString("1.5"));
    QCOMPARE(SettingsFile::rotationText(-2.5), QString("-2.5"));
    // The sum is 0.30000000000000004 as a double; the text is rounded so that such noise does not
    // reach the file.
    QCOMPARE(SettingsFile::rotationText(0.1 + 0.2), QString("0.3"));
    QCOMPARE(SettingsFile::jumpText(0.2), QString("0.2"));
    // A jump keeps its one decimal even when it is whole, while a rotation drops it.
    QCOMPARE(SettingsFile::jumpText(1.0), QString("1.0"));
    QCOMPARE(SettingsFile::boolText(true), QString("true"));
    QCOMPARE(SettingsFile::boolText(false), QString("false"));
    QCOMPARE(SettingsFile::colourText(QColor()), QString("#000000"));
    // Inside the program lines end in LF; CR is added only when the bytes are made.
    QCOMPARE(SettingsFile::fileBytes("a\nb\n"), QByteArray("a\r\nb\r\n"));
    QCOMPARE(SettingsFile::fileBytes(QString::fromUtf8("\xC3\xA9\n")), QByteArray("\xC3\xA9\r\n"));
    // A value out of range is replaced by the default and not moved to the nearest limit: 250
    // gives 30, not 100. Both limits belong to the range.
    QCOMPARE(SettingsFile::inRange(250, 0, 100, 30), 30);
    QCOMPARE(SettingsFile::inRange(100, 0, 100, 30), 100);
    QCOMPARE(SettingsFile::inRange(0, 0, 100, 30), 0);
    QCOMPARE(SettingsFile::inRange(-1, 0, 100, 30), 30);
}

// The built-in file, line by line: its keys in order, their values and comments, the layout.
void tst_settingsfile::builtInFile() {
    struct Line {
        QString key, value, comment;
    };
    // Order matters, since the file is compared with this list by position. A setting added to the
    // file needs its line here at the same place, and the three counts of 109 changed.
    QList<Line> lWant = {
        {"Cent-H", "-1", "center left"},
        {"Cent-V", "-1", "center top"},
        {"Grid-H", "160", "grid frame height"},
        {"Grid-W", "1278", "grid frame width"},
        {"Grid-X", "-1", "grid frame left"},
        {"Grid-Y", "-1", "grid frame top"},
        {"GridFontFami", "?", "grid font"},
        {"GridFontSize", "9", "grid font size"},
        {"JumpBase", "0.2", "jump base (1/10 sec.)"},
        {"Lang", "0", "0=english,1=other (from Velto_Lang.txt)"},
        {"MenuLink", "true", "menu linked to grid"},
        {"Menu-H", "40", "menu height"},
        {"Menu-W", "-1", "menu width"},
        {"Menu-X", "-1", "menu left"},
        {"Menu-Y", "-1", "menu top"},
    };
    // Tops grow by the row height of 30 from row 1 on; row 0 shares the top 0 with row 1.
    const int lTop[5] = {0, 0, 30, 60, 90};
    for (int r = 0; r <= 4; ++r) {
        const QString R = "Row" + QString::number(r);
        // These five blanks are part of the comment text in the file and set a row's further lines
        // in under its first.
        const QString B = "     ";
        lWant += {{R + "BackColo", "#000000", "line " + QString::number(r) + " background color"},
                  {R + "FontItal", "false", B + "font italic"},
                  {R + "FontName", "?", B + "font"},
                  {R + "FontSize", "22", B + "font size"},
                  {R + "FontWeig", "50", B + "font weight"},
                  {R + "Heig", "30", B + "height"},
                  {R + "Hori", "0", B + "alignment hori. (left=-1,center=0,right=1)"},
                  {R + "Outl", "0", B + "outline thickness"},
                  {R + "OutlColo", "#ffff00", B + "outline color"},
                  {R + "Rota", "0", B + "rotation"},
                  {R + "Show", "true", B + "shown"}};
        // Row 4 has no spacing line, so it adds 16 lines where the others add 17.
        if (r != 4) lWant += {R + "Spac", "0", B + "spacing"};
        lWant += {{R + "TextColo", "#ffffff", B + "text colour"},
                  {R + "Vert", "0", B + "alignment vert. (top=1,center=0,bottom=-1)"},
                  {R + "Widt", "-1", B + "width"},
                  {R + "-X", "0", B + "left (always 0)"},
                  {R + "-Y", QString::number(lTop[r]), B + "top"}};
    }
    lWant += {
        {"RowsHone", "30", "height of one row"},
        {"RowsNumb", "4", "number of rows (min=1,max=4)"},
        {"RowsSpac", "0", "space between rows"},
        {"Rows-H", "120", "rows frame height"},
        {"Rows-W", "-1", "rows frame width"},
        {"Rows-X", "1", "rows frame left"},
        {"Rows-Y", "1", "rows frame top"},
        {"TextSecoItal", "false", "Second text line in italic"},
        {"TextSecoText", "false", "Single text line displayed on second line"},
        {"WindBack", "#000000", "screen background color"},
    };
    // 15 lines before the rows, 4 * 17 + 16 = 84 for them and 10 after make 109. This checks the
    // list itself before the file is held against it.
    QCOMPARE(lWant.size(), 109);

    // VELTO_SOURCE_DIR has to be defined by the build as a string literal, because it is joined to
    // the path at compile time. The file is opened without text mode, so CR LF arrives unchanged.
    QFile f(VELTO_SOURCE_DIR "/Help/Velto_Default.cfg");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray oBytes = f.readAll();
    QVERIFY(oBytes.endsWith("\r\n"));
    QVERIFY(!oBytes.startsWith("\xEF\xBB\xBF"));
    // Splitting at LF leaves the CR on each piece and an empty piece after the last line end. That
    // piece is taken off before counting, or there would be 110.
    QList<QByteArray> lLine = oBytes.split('\n');
    QCOMPARE(lLine.takeLast(), QByteArray()); // the last line ends like every other
    QCOMPARE(lLine.size(), 109);
    for (int i = 0; i < lLine.size(); ++i) {
        const QByteArray& b = lLine.at(i);
        // The count catches a doubled or stray CR inside a line, which the check of the ending
        // would miss.
        QVERIFY2(b.endsWith('\r') && b.count('\r') == 1,
                 qPrintable(QString("line %1 ends in CR LF").arg(i + 1)));
        const Line& w = lWant.at(i);
        // The layout is built here by hand and not with SettingsFile::line(), so a fault in that
        // function cannot hide one in the file. The index is covered, as both lists were found to
        // have 109 lines.
        const QString sWant = (w.key + "=" + w.value).leftJustified(39) + "' " + w.comment + "\r";
        QCOMPARE(QString::fromUtf8(b), sWant);
    }
    // The reader takes every line as the key and value it names.
    const QList<SettingsEntry> lRead = SettingsFile::parse(oBytes);
    // Several comments contain = or commas, such as "min=1,max=4", so this also shows that none of
    // them leaks into a value of the real file.
    QCOMPARE(lRead.size(), 109);
    for (int i = 0; i < lRead.size(); ++i) {
        QCOMPARE(lRead.at(i).key, lWant.at(i).key);
        QCOMPARE(lRead.at(i).value, lWant.at(i).value);
    }
}

// A core application is enough, although colours are used: QColor is a plain value type and needs
// no window system.
QTEST_GUILESS_MAIN(tst_settingsfile)
#include "tst_settingsfile.moc"
