// Settings files in the main window: the built-in defaults at start-up, the general settings
// when the logo goes, reading hand-edited lines, writing and reading back, a write that fails,
// the settings choice at each opening and the presets.

#include "FontWeight.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "openhelp.h"
#include "uitest.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QRadioButton>

#include <sys/stat.h>

namespace {

QString generalPath() {
    return QDir::homePath() + "/.velto/velto.cfg";
}

// Writes lines as a settings file (CR LF line ends).
bool writeLines(const QString& pPath, const QStringList& pLines) {
    QDir().mkpath(QFileInfo(pPath).path());
    return writeFile(pPath, (pLines.join("\r\n") + "\r\n").toUtf8());
}

// One named piece of the state, as text, so that a table can name what it expects.
QString probe(winMain& w, const QString& pWhat) {
    auto n = [](int i) { return QString::number(i); };
    const QMap<QString, std::function<QString()>> lProbe = {
        {"row1.heig", [&] { return n(w.objRow1.heig) + "/" + n(w.objRow1.savH); }},
        {"row4.spac", [&] { return n(w.objRow4.spac) + "/" + n(w.objRow4.savS); }},
        {"row1.outl", [&] { return n(w.objRow1.outl); }},
        {"row1.rota", [&] { return QString::number(w.objRow1.rota); }},
        {"row2.widt", [&] { return n(w.objRow2.widt); }},
        {"row0.colF", [&] { return w.objRow0.colF.name(); }},
        {"row1.font",
         [&] {
             return w.objRow1.font.family() + "/" + n(w.objRow1.font.pointSize()) + "/" +
                    (w.objRow1.font.italic() ? "italic" : "upright");
         }},
        {"rows.iW", [&] { return n(w.fraRows->iW); }},
        {"centre", [&] { return n(w.gRowsHcen) + "," + n(w.gRowsVcen); }},
        {"lang", [&] { return n(w.gLang); }},
        {"link",
         [&] {
             return QString(w.diaGrid->bLink ? "true" : "false") + "/" +
                    (w.fraMenu->bLink ? "true" : "false");
         }},
        {"grid.xy", [&] { return n(w.diaGrid->iX) + "," + n(w.diaGrid->iY); }},
        {"menu.x", [&] { return n(w.fraMenu->iX); }},
        {"seco",
         [&] {
             return QString(w.gSecoText ? "on" : "off") + "/" +
                    (w.chkSecoText->isChecked() ? "checked" : "unchecked");
         }},
        {"screen", [&] { return w.gWindBack; }},
        {"numbers",
         [&] { return n(w.objRowsNumb.valu) + "," + n(w.objRowsHeig.valu) + "," + n(w.objRowsSpac.valu); }},
        {"jump",
         [&] { return QString::number(w.gJumpBase) + "/" + QString::number(w.spiJumpBase->value()); }},
    };
    return lProbe.value(pWhat, [&] { return QString("unknown probe " + pWhat); })();
}

// Stand-ins for the settings window's controls that the reader sets.
void addControls(winMain& w) {
    auto* host = new QWidget(w.winWind);
    w.chkSecoText = new QCheckBox(host);
    w.chkSecoItal = new QCheckBox(host);
    w.spiJumpBase = new QDoubleSpinBox(host);
    w.spiJumpBase->setRange(0.1, 1.0);
    w.spiJumpBase->setSingleStep(0.1);
    w.spiJumpBase->setDecimals(1);
    w.spiJumpBase->setValue(0.2);
}

// The settings choice of the next opening, through pOp: what each of its four buttons offers, then
// a click on the button named pPick (none: as preselected) and on Confirm.
struct ChoiceSeen {
    QString enabled; // one letter per button, in the order file, general, current, default
    QString checked;
};

void answerChoice(uitest::Operator& pOp, winMain& w, ChoiceSeen& pSeen, QRadioButton* winMain::*pPick) {
    pOp.onNext = [&w, &pSeen, pPick](QWidget* modal) {
        QVERIFY(modal->inherits("diaConfSkin"));
        const QList<QRadioButton*> lRad = {w.radConfFile, w.radConfGene, w.radConfCurr, w.radConfDefa};
        const QString sName = "FGCD";
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(lRad[i]->parentWidget(), modal);
            if (lRad[i]->isEnabled()) pSeen.enabled += sName[i];
            if (lRad[i]->isChecked()) pSeen.checked += sName[i];
        }
        if (pPick) (w.*pPick)->setChecked(true);
        w.butConfOkok->click();
    };
}

} // namespace

class tst_settingsfiles : public QObject {
    Q_OBJECT
private slots:
    void startUpDefaults();
    void generalSettingsWhenLogoGoes();
    void readLines_data();
    void readLines();
    void sourcesNotRead_data();
    void sourcesNotRead();
    void writtenFile();
    void roundTrip();
    void unusedLinesWrittenFromAllLines();
    void writeFailureTold_data();
    void writeFailureTold();
    void settingsChoice_data();
    void settingsChoice();
    void currentSettingsKeepSource();
    void fileSettingsComeBack();
    void presetLoad_data();
    void presetLoad();
    void presetsWithoutTitleFile();
    void presetOffersToSaveEdits();
    void numbersHeldToTheirRanges_data();
    void numbersHeldToTheirRanges();
};

// The built-in file is in force right after construction.
void tst_settingsfiles::startUpDefaults() {
    uitest::Sandbox box;
    winMain w;
    QCOMPARE(w.gConf, 0);
    QCOMPARE(w.diaGrid->iW, 1278);
    QCOMPARE(w.diaGrid->iH, 160);
    QCOMPARE(w.diaGrid->iX, 321);
    QCOMPARE(w.diaGrid->iY, 1080 - 40 - 160);
    QCOMPARE(w.diaGrid->geometry(), QRect(321, 880, 1278, 160));
    QCOMPARE(w.fraMenu->iY, 1040);
    QCOMPARE(w.fraMenu->pos(), QPoint((1920 - w.fraMenu->iW) / 2, 1040));
    QCOMPARE(w.fraRows->iW, 1918);
    QCOMPARE(w.objRow3.y, 60);
    QCOMPARE(w.objRow1.font.family(), w.gSystFontFami);
    QCOMPARE(w.objRow1.font.pointSize(), 22);
    QCOMPARE(w.objRow1.colO.name(), QString("#ffff00"));
    QCOMPARE(w.gJumpBase, 0.2);
    QCOMPARE(w.gRowsFont, w.objRow0.font);
    QVERIFY(!w.gSettGene);
}

// The general settings are read at the third clock tick, and only while no title file is loaded.
void tst_settingsfiles::generalSettingsWhenLogoGoes() {
    uitest::Sandbox box;
    QVERIFY(writeLines(generalPath(), {"Row1Outl=4", "WindBack=#102030"}));
    winMain w;
    w.fMenuClok();
    w.fMenuClok();
    QCOMPARE(w.objRow1.outl, 0);
    QCOMPARE(w.gConf, 0);
    w.fMenuClok();
    QCOMPARE(w.gConf, 1);
    QVERIFY(w.gSettGene);
    QCOMPARE(w.objRow1.outl, 4);
    QVERIFY(w.winWind->styleSheet().contains("#102030"));

    // With a title file loaded the logo's end reads nothing.
    QVERIFY(writeLines(generalPath(), {"Row1Outl=7"}));
    w.gWork = true;
    w.fWindInit();
    QCOMPARE(w.objRow1.outl, 4);
}

// Hand-edited lines: each row is a file and one piece of the state it must leave.
void tst_settingsfiles::readLines_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    QTest::newRow("height 250 out of range") << 1 << QStringList{"Row1Heig=250"} << "row1.heig"
                                             << "30/30";
    QTest::newRow("height 100 taken") << 1 << QStringList{"Row1Heig=100"} << "row1.heig"
                                      << "100/100";
    QTest::newRow("height not a number") << 1 << QStringList{"Row1Heig=1.5"} << "row1.heig"
                                         << "0/0";
    QTest::newRow("frame width -1") << 1 << QStringList{"Rows-W=-1"} << "rows.iW"
                                    << "1918";
    QTest::newRow("frame width 50") << 1 << QStringList{"Rows-W=50"} << "rows.iW"
                                    << "1918";
    QTest::newRow("frame width 800") << 1 << QStringList{"Rows-W=800"} << "rows.iW"
                                     << "800";
    QTest::newRow("line width -1") << 1 << QStringList{"Row2Widt=-1"} << "row2.widt"
                                   << "1918";
    QTest::newRow("line width 50") << 1 << QStringList{"Row2Widt=50"} << "row2.widt"
                                   << "1918";
    QTest::newRow("colour without #") << 1 << QStringList{"Row0TextColo=ff0000"} << "row0.colF"
                                      << "#ffffff";
    QTest::newRow("colour #fff") << 1 << QStringList{"Row0TextColo=#fff"} << "row0.colF"
                                 << "#ffffff";
    QTest::newRow("colour upper case") << 1 << QStringList{"Row0TextColo=#12AB34"} << "row0.colF"
                                       << "#12ab34";
    QTest::newRow("screen colour #fff") << 1 << QStringList{"WindBack=#fff"} << "screen"
                                        << "#000000";
    QTest::newRow("language 2") << 1 << QStringList{"Lang=2"} << "lang"
                                << "0";
    QTest::newRow("link TRUE is false before the first file") << 1 << QStringList{"MenuLink=TRUE"} << "link"
                                                              << "false/false";
    QTest::newRow("link true, the bar stays free before the first file")
        << 1 << QStringList{"MenuLink=false", "MenuLink=true"} << "link"
        << "true/false";
    QTest::newRow("grid left -1") << 1 << QStringList{"Grid-W=1278", "Grid-X=-1"} << "grid.xy"
                                  << "321,880";
    QTest::newRow("grid top -1 uses the bar's height so far")
        << 1 << QStringList{"Grid-H=200", "Grid-Y=-1", "Menu-H=60"} << "grid.xy"
        << "321,840";
    QTest::newRow("bar left in general settings is centred") << 1 << QStringList{"Menu-X=100"} << "menu.x"
                                                             << "CENTRED";
    QTest::newRow("bar left in file settings is taken") << 2 << QStringList{"Menu-X=100"} << "menu.x"
                                                        << "100";
    QTest::newRow("line 4 spacing not read") << 1 << QStringList{"Row4Spac=15"} << "row4.spac"
                                             << "0/0";
    QTest::newRow("centre not read") << 1 << QStringList{"Cent-H=5", "Cent-V=7"} << "centre"
                                     << "960,61";
    QTest::newRow("second line: off after on leaves the box checked")
        << 1 << QStringList{"TextSecoText=true", "TextSecoText=false"} << "seco"
        << "off/checked";
    QTest::newRow("second line: off alone") << 1 << QStringList{"TextSecoText=yes"} << "seco"
                                            << "off/unchecked";
    QTest::newRow("comment holding =")
        << 1 << QStringList{"Row1Outl=3              ' a=b, c=d"} << "row1.outl"
        << "3";
    QTest::newRow("key without =") << 1 << QStringList{"Row1Outl", "Row1Outl 5"} << "row1.outl"
                                   << "0";
    QTest::newRow("later line wins") << 1 << QStringList{"Row1Outl=3", "Row1Outl=6"} << "row1.outl"
                                     << "6";
    QTest::newRow("keys are case-sensitive") << 1 << QStringList{"row1outl=3"} << "row1.outl"
                                             << "0";
    QTest::newRow("rotation -2.5") << 1 << QStringList{"Row1Rota=-2.5"} << "row1.rota"
                                   << "-2.5";
    QTest::newRow("rotation not a number") << 1 << QStringList{"Row1Rota=x"} << "row1.rota"
                                           << "0";
    QTest::newRow("font ? and size 0 kept")
        << 1 << QStringList{"Row1FontName=?", "Row1FontSize=0", "Row1FontItal=true"} << "row1.font"
        << "SYSTEM/22/italic";
    QTest::newRow("font named") << 1 << QStringList{"Row1FontName=Liberation Serif", "Row1FontSize=30"}
                                << "row1.font"
                                << "Liberation Serif/30/upright";
    QTest::newRow("ranges fall back")
        << 1 << QStringList{"RowsNumb=7", "RowsHone=101", "RowsSpac=-21"} << "numbers"
        << "4,30,0";
    QTest::newRow("ranges taken") << 1 << QStringList{"RowsNumb=2", "RowsHone=0", "RowsSpac=200"} << "numbers"
                                  << "2,0,200";
    QTest::newRow("jump step clamped by its box") << 1 << QStringList{"JumpBase=5"} << "jump"
                                                  << "1/1";
    QTest::newRow("jump step above the box's value clamped too")
        << 1 << QStringList{"JumpBase=0.2", "JumpBase=0.9", "JumpBase=7"} << "jump"
        << "1/1";
    QTest::newRow("jump step rounded by its box") << 1 << QStringList{"JumpBase=0.44"} << "jump"
                                                  << "0.4/0.4";
    QTest::newRow("jump step not a number") << 1 << QStringList{"JumpBase=abc"} << "jump"
                                            << "0.1/0.1";
}

void tst_settingsfiles::readLines() {
    QFETCH(int, source);
    QFETCH(QStringList, lines);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    uitest::Sandbox box;
    winMain w;
    addControls(w);
    w.gFile = box.workPath() + "/film.srt";
    QVERIFY(writeLines(source == 1 ? generalPath() : box.workPath() + "/film.cfg", lines));
    w.gConf = source;
    w.fConfRead();
    if (expected == "CENTRED") expected = QString::number((1920 - w.fraMenu->iW) / 2);
    expected.replace("SYSTEM", w.gSystFontFami);
    QCOMPARE(probe(w, what), expected);
}

// A source that is missing or no regular file is skipped at once: nothing changes, nothing is
// spread, and a pipe does not make the program wait for a writer.
void tst_settingsfiles::sourcesNotRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("device") << "device";
}

void tst_settingsfiles::sourcesNotRead() {
    QFETCH(QString, kind);
    uitest::Sandbox box;
    winMain w;
    const QString sPath = box.workPath() + "/film.cfg";
    if (kind == "folder") QVERIFY(QDir().mkdir(sPath));
    if (kind == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(sPath).constData(), 0600), 0);
    if (kind == "device") QVERIFY(QFile::link("/dev/zero", sPath));
    w.gFile = box.workPath() + "/film.srt";
    w.gWindBack = "#123456"; // would reach the screen if anything were spread
    w.fraMenu->iX = 5;
    w.gConf = 2;
    w.fConfRead();
    QCOMPARE(w.fraMenu->iX, 5);
    QVERIFY(!w.winWind->styleSheet().contains("#123456"));
    // The settings choice offers no file that is not a regular file.
    w.fConfDialRepo(); // without an open choice: nothing
    ChoiceSeen oSeen;
    uitest::Operator oOp;
    answerChoice(oOp, w, oSeen, nullptr);
    w.fConfDial();
    QCOMPARE(oSeen.enabled, QString("CD"));
    QVERIFY(!w.gSettFile);
}

// A written file: 110 lines in the built-in file's order with line 4's spacing added, the comment
// column at 40, CR LF line ends, the program's own wordings, and the confirmation.
void tst_settingsfiles::writtenFile() {
    uitest::Sandbox box;
    winMain w;
    uitest::Operator mess;
    w.fSettSaveGene();
    QCOMPARE(mess.lSeen, QStringList{"Settings saved."});
    QCOMPARE(w.gConf, 1);
    QVERIFY(w.gSettGene);

    const QByteArray oBytes = readFile(generalPath());
    QVERIFY(oBytes.endsWith("\r\n"));
    QList<QByteArray> lLine = oBytes.split('\n');
    lLine.removeLast();
    QCOMPARE(lLine.size(), 110);
    QFile fBase(":/Help/Velto_Default.cfg");
    QVERIFY(fBase.open(QIODevice::ReadOnly));
    QList<QByteArray> lBase = fBase.readAll().split('\n');
    lBase.removeLast();
    QStringList lKeys, lBaseKeys;
    for (const QByteArray& b : lLine) {
        QVERIFY2(b.endsWith('\r') && b.indexOf('\r') == b.size() - 1, b.constData());
        QCOMPARE(b.mid(39, 2), QByteArray("' "));
        QVERIFY2(b.at(38) == ' ', b.constData());
        lKeys << QString::fromUtf8(b.left(b.indexOf('=')));
    }
    for (const QByteArray& b : lBase)
        lBaseKeys << QString::fromUtf8(b.left(b.indexOf('=')));
    lBaseKeys.insert(lBaseKeys.indexOf("Row4TextColo"), "Row4Spac");
    QCOMPARE(lKeys, lBaseKeys);

    auto lineOf = [&](const QString& pKey) {
        return QString::fromUtf8(lLine.at(lKeys.indexOf(pKey))).trimmed();
    };
    QCOMPARE(lineOf("RowsHone"), QString("RowsHone=30").leftJustified(39) + "' height of one line");
    QCOMPARE(lineOf("RowsNumb"), QString("RowsNumb=4").leftJustified(39) + "' number of lines (min=1,max=4)");
    QCOMPARE(lineOf("RowsSpac"), QString("RowsSpac=0").leftJustified(39) + "' space between lines");
    QCOMPARE(lineOf("Rows-H"), QString("Rows-H=" + QString::number(w.fraRows->iH)).leftJustified(39) +
                                   "' display frame height");
    QCOMPARE(lineOf("Rows-W"), QString("Rows-W=1918").leftJustified(39) + "' display frame width");
    QVERIFY(lineOf("Rows-X").endsWith("' display frame left"));
    QVERIFY(lineOf("Rows-Y").endsWith("' display frame top"));
    QCOMPARE(lineOf("Row4Spac"), QString("Row4Spac=0").leftJustified(39) + "'      spacing");
    QCOMPARE(lineOf("Row2BackColo"),
             QString("Row2BackColo=#000000").leftJustified(39) + "' line 2 background color");
    QCOMPARE(lineOf("GridFontFami"),
             QString("GridFontFami=" + w.gGridFont.family()).leftJustified(39) + "' grid font");
    QCOMPARE(lineOf("Row0FontName"),
             QString("Row0FontName=" + w.gSystFontFami).leftJustified(39) + "'      font");
    QCOMPARE(lineOf("JumpBase"), QString("JumpBase=0.2").leftJustified(39) + "' jump base (1/10 sec.)");
    QCOMPARE(lineOf("Grid-X"), QString("Grid-X=321").leftJustified(39) + "' grid frame left");
    QCOMPARE(lineOf("Cent-H"), QString("Cent-H=960").leftJustified(39) + "' center left");
}

// Every key that is read comes back as it was written, rotations with a decimal part included:
// the file written by a window that read it is the file it read.
void tst_settingsfiles::roundTrip() {
    uitest::Sandbox box;
    const QString sTitl = box.workPath() + "/film.txt";
    QByteArray oFirst;
    {
        winMain w;
        addControls(w);
        w.gFile = sTitl;
        w.gWork = true; // the file settings of a loaded file
        w.diaGrid->iX = 40;
        w.diaGrid->iY = 500;
        w.diaGrid->iW = 900;
        w.diaGrid->iH = 210;
        w.diaGrid->bLink = false;
        w.gGridFont = QFont("Liberation Mono", 12);
        w.gJumpBase = 0.7;
        w.fraMenu->iX = 33;
        w.fraMenu->iY = 44;
        w.fraMenu->iW = 555;
        w.fraMenu->iH = 41;
        for (int r = 0; r <= 4; ++r) {
            objRows& o = w.lineRecord(r);
            o.colB = QColor(10 * r, 20, 30);
            o.colF = QColor(200, 10 * r, 100);
            o.colO = QColor(1, 2, 3 + r);
            o.font = QFont(r % 2 ? "Liberation Serif" : "Liberation Sans", 20 + r);
            o.font.setItalic(r == 2);
            o.font.setWeight(r == 3 ? QFont::Bold : QFont::Normal);
            o.heig = 25 + r;
            o.spac = r == 4 ? 0 : r - 2;
            o.hori = r % 3 - 1;
            o.vert = 1 - r % 3;
            o.outl = r;
            o.rota = r == 1 ? 1.5 : r == 2 ? -2.5 : r == 3 ? 0.3 : 0.0;
            o.show = r != 3;
            o.widt = 1000 + r;
        }
        w.objRowsHeig.valu = 27;
        w.objRowsNumb.valu = 3;
        w.objRowsSpac.valu = -4;
        w.fraRows->iX = 300;
        w.fraRows->iY = 200;
        w.fraRows->iW = 1004;
        w.gSecoItal = true;
        w.gSecoText = true;
        w.gWindBack = "#334455";
        w.fConfSprd(); // the layout as the reader leaves it
        uitest::Operator mess;
        w.fSettSaveFile();
        QCOMPARE(mess.lSeen, QStringList{"Settings saved."});
        QVERIFY(w.gSettFile);
        oFirst = readFile(box.workPath() + "/film.cfg");
    }
    QVERIFY(oFirst.contains("Row1Rota=1.5 "));
    QVERIFY(oFirst.contains("Row2Rota=-2.5 "));
    QVERIFY(oFirst.contains("Row3FontWeig=75 "));

    winMain w2;
    addControls(w2);
    w2.gFile = sTitl;
    w2.gWork = true;
    w2.gConf = 2;
    w2.fConfRead();
    QCOMPARE(w2.objRow1.rota, 1.5);
    QCOMPARE(w2.objRow2.rota, -2.5);
    QCOMPARE(w2.objRow2.font.italic(), true);
    QCOMPARE(w2.objRow3.show, false);
    QCOMPARE(w2.gJumpBase, 0.7);
    QCOMPARE(w2.gWindBack, QString("#334455"));
    QVERIFY(w2.chkSecoItal->isChecked());
    uitest::Operator mess;
    w2.fSettSaveFile();
    QCOMPARE(QString::fromUtf8(readFile(box.workPath() + "/film.cfg")), QString::fromUtf8(oFirst));
}

// A file using at most two lines per title writes lines 3 and 4 with the all-lines record.
void tst_settingsfiles::unusedLinesWrittenFromAllLines() {
    uitest::Sandbox box;
    winMain w;
    w.gGridCols = 2;
    w.objRow0.outl = 9;
    w.objRow2.outl = 5;
    w.objRow3.outl = 6;
    w.objRow4.outl = 7;
    uitest::Operator mess;
    w.fSettSaveGene();
    const QString s = QString::fromUtf8(readFile(generalPath()));
    for (const char* sLine : {"Row0Outl=9 ", "Row2Outl=5 ", "Row3Outl=9 ", "Row4Outl=9 "})
        QVERIFY2(s.contains(sLine), sLine);
}

// A settings file that cannot be written says so with its path and the reason, leaves what was
// there, and does not count as existing.
void tst_settingsfiles::writeFailureTold_data() {
    QTest::addColumn<int>("source");
    QTest::newRow("general settings") << 1;
    QTest::newRow("file settings") << 2;
}

void tst_settingsfiles::writeFailureTold() {
    QFETCH(int, source);
    uitest::Sandbox box;
    winMain w;
    w.gFile = box.workPath() + "/film.srt";
    w.gWork = true;
    QString sPath;
    if (source == 1) {
        // The settings folder is a plain file: nothing can be created inside it.
        QVERIFY(QDir(QDir::homePath() + "/.velto").removeRecursively());
        QVERIFY(writeFile(QDir::homePath() + "/.velto", "keep"));
        sPath = generalPath();
    } else {
        // A folder stands where the file settings would go.
        sPath = box.workPath() + "/film.cfg";
        QVERIFY(QDir().mkdir(sPath));
    }
    uitest::Operator mess;
    if (source == 1)
        w.fSettSaveGene();
    else
        w.fSettSaveFile();
    QCOMPARE(mess.lSeen.size(), 1);
    const QStringList lLine = mess.lSeen.first().split('|');
    QCOMPARE(lLine.size(), 3);
    QCOMPARE(lLine[0], QString("The settings could not be saved:"));
    QCOMPARE(lLine[1], sPath);
    QVERIFY(!lLine[2].isEmpty());
    QVERIFY(!w.gSettGene);
    QVERIFY(!w.gSettFile);
    if (source == 1) QCOMPARE(readFile(QDir::homePath() + "/.velto"), QByteArray("keep"));
    QVERIFY(QFileInfo(sPath).isDir() == (source == 2));
}

// Which sets the choice offers and preselects, for each combination of existing files; the
// preselected set is the one read.
void tst_settingsfiles::settingsChoice_data() {
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("file");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("conf");
    QTest::addColumn<int>("outline");
    QTest::newRow("neither") << false << false << "CD"
                             << "C" << 0 << 0;
    QTest::newRow("general only") << true << false << "GCD"
                                  << "G" << 1 << 1;
    QTest::newRow("file only") << false << true << "FCD"
                               << "F" << 2 << 2;
    QTest::newRow("both") << true << true << "FGCD"
                          << "F" << 2 << 2;
}

void tst_settingsfiles::settingsChoice() {
    QFETCH(bool, general);
    QFETCH(bool, file);
    QFETCH(QString, enabled);
    QFETCH(QString, checked);
    QFETCH(int, conf);
    QFETCH(int, outline);
    uitest::Sandbox box;
    const QString sTitl = box.workPath() + "/film.txt";
    QVERIFY(writeFile(sTitl, readFile(fixture("open_three.txt"))));
    if (general) QVERIFY(writeLines(generalPath(), {"Row1Outl=1"}));
    if (file) QVERIFY(writeLines(box.workPath() + "/film.cfg", {"Row1Outl=2"}));
    winMain w;
    w.show();
    ChoiceSeen oSeen;
    uitest::Operator oOp;
    answerChoice(oOp, w, oSeen, nullptr);
    w.fFileDialRepo(sTitl);
    QCOMPARE(oSeen.enabled, enabled);
    QCOMPARE(oSeen.checked, checked);
    QCOMPARE(w.gSettGene, general);
    QCOMPARE(w.gSettFile, file);
    QCOMPARE(w.gConf, conf);
    QCOMPARE(w.objRow1.outl, outline);
    QVERIFY(w.gWork);
    QVERIFY(!w.gConfDial);
}

// "Current settings" reads nothing and keeps the source of the last read; "Default settings"
// reads the built-in file.
void tst_settingsfiles::currentSettingsKeepSource() {
    uitest::Sandbox box;
    const QString sTitl = box.workPath() + "/film.txt";
    QVERIFY(writeFile(sTitl, readFile(fixture("open_three.txt"))));
    QVERIFY(writeLines(generalPath(), {"Row1Outl=5"}));
    winMain w;
    w.show();
    w.fMenuClok();
    w.fMenuClok();
    w.fMenuClok();
    QCOMPARE(w.gConf, 1);
    ChoiceSeen oSeen;
    uitest::Operator oOp;
    answerChoice(oOp, w, oSeen, &winMain::radConfCurr);
    w.fFileDialRepo(sTitl);
    QCOMPARE(w.gConf, 1);
    QCOMPARE(w.objRow1.outl, 5);
    // With a file loaded nothing rereads the general settings: "Current" keeps what is in force.
    QVERIFY(writeLines(generalPath(), {"Row1Outl=8"}));
    answerChoice(oOp, w, oSeen, &winMain::radConfCurr);
    w.fFileDialRepo(sTitl);
    QCOMPARE(w.gConf, 1);
    QCOMPARE(w.objRow1.outl, 5);

    answerChoice(oOp, w, oSeen, &winMain::radConfDefa);
    w.fFileDialRepo(sTitl);
    QCOMPARE(w.gConf, 0);
    QCOMPARE(w.objRow1.outl, 0);
}

// File settings saved for a title file are offered, preselected, the next time it is opened, and
// bring back the display they saved.
void tst_settingsfiles::fileSettingsComeBack() {
    uitest::Sandbox box;
    const QString sTitl = box.workPath() + "/film.txt";
    QVERIFY(writeFile(sTitl, readFile(fixture("open_three.txt"))));
    winMain w;
    w.show();
    {
        uitest::Operator mess;
        w.fFileDialRepo(sTitl);
        QCOMPARE(mess.iConf, 1);
    }
    QVERIFY(w.gWork);
    w.fRowsDimV(44);
    w.objRow2.colF = QColor("#00ff00");
    w.fraRows->iY = 300;
    w.fRowsFramCent();
    w.fRowsAdapt();
    const QRect oFram = w.fraRows->geometry();
    const QPoint oCent(w.gRowsHcen, w.gRowsVcen);
    {
        uitest::Operator mess;
        w.fSettSaveFile();
        QCOMPARE(mess.lSeen, QStringList{"Settings saved."});
    }
    QVERIFY(QFileInfo::exists(box.workPath() + "/film.cfg"));

    winMain w2;
    w2.show();
    ChoiceSeen oSeen;
    uitest::Operator oOp;
    answerChoice(oOp, w2, oSeen, nullptr);
    w2.fFileDialRepo(sTitl);
    QCOMPARE(oSeen.checked, QString("F"));
    QCOMPARE(w2.gConf, 2);
    QCOMPARE(w2.objRow1.heig, 44);
    QCOMPARE(w2.objRow2.colF.name(), QString("#00ff00"));
    // The frame keeps its place; its width is the file's widest line, measured by the reader.
    QCOMPARE(QPoint(w2.gRowsHcen, w2.gRowsVcen), oCent);
    QCOMPARE(w2.fraRows->geometry().top(), oFram.top());
    QCOMPARE(w2.fraRows->height(), oFram.height());
}

// A preset: Cancel changes nothing; Confirm resets the language to the one the set names, reads
// the set and reads the title file again.
void tst_settingsfiles::presetLoad_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("general, cancelled") << 1 << false;
    QTest::newRow("general") << 1 << true;
    QTest::newRow("file") << 2 << true;
    QTest::newRow("default") << 0 << true;
    QTest::newRow("default, cancelled") << 0 << false;
}

void tst_settingsfiles::presetLoad() {
    QFETCH(int, source);
    QFETCH(bool, confirm);
    uitest::Sandbox box;
    const QString sTitl = box.workPath() + "/film.srt";
    QVERIFY(writeFile(sTitl, readFile(fixture("open_three.srt"))));
    QVERIFY(writeLines(generalPath(), {"Row1Outl=1"}));
    QVERIFY(writeLines(box.workPath() + "/film.cfg", {"Row1Outl=2"}));
    winMain w;
    w.show();
    {
        uitest::Operator mess;
        w.fFileDialRepo(sTitl);
    }
    QCOMPARE(w.gConf, 2);
    w.objRow1.outl = 7;
    w.gGridMark = 3;
    w.gJumpBase = 0.9;
    w.griText->setCurrentCell(2, 3);

    uitest::Operator mess(confirm ? "Confirm" : "Cancel");
    if (source == 1) w.fSettGeneDial();
    if (source == 2) w.fSettFileDial();
    if (source == 0) w.fSettBaseDial();
    QCOMPARE(mess.lSeen, QStringList{"Current settings will be lost."});
    if (!confirm) {
        QCOMPARE(w.gConf, 2);
        QCOMPARE(w.objRow1.outl, 7);
        QCOMPARE(w.gGridMark, 3);
        QCOMPARE(w.griText->currentRow(), 2);
        return;
    }
    QCOMPARE(w.gConf, source);
    QCOMPARE(w.objRow1.outl, source);
    QCOMPARE(w.gJumpBase, 0.2);
    QCOMPARE(w.gGridMark, 0);
    QCOMPARE(w.gLang, 0);
    // The title file is read again: loaded, at its start row, in timed mode.
    QVERIFY(w.gWork);
    QVERIFY(w.gAuto);
    QCOMPARE(w.gRowsMaxi, 4);
    QCOMPARE(w.griText->currentRow(), 0);
    QCOMPARE(mess.iConf, 0); // a preset asks no settings choice
}

// Without a title file the file settings are neither saved nor loaded, and a preset reads no
// title file (so no "Can't read file:").
void tst_settingsfiles::presetsWithoutTitleFile() {
    uitest::Sandbox box;
    QVERIFY(writeLines(generalPath(), {"Row1Outl=3"}));
    winMain w;
    w.show();
    uitest::Operator mess("Confirm");
    w.fSettSaveFile();
    w.fSettFileDial();
    QVERIFY(mess.lSeen.isEmpty());
    QVERIFY(!QFileInfo::exists(box.workPath() + "/.cfg"));
    QVERIFY(!w.gSettFile);

    w.fSettGeneDial();
    QCOMPARE(mess.lSeen, QStringList{"Current settings will be lost."});
    QCOMPARE(w.gConf, 1);
    QCOMPARE(w.objRow1.outl, 3);
    QVERIFY(!w.gWork);
    QVERIFY(!w.gGridShow);

    w.fSettBaseDial();
    QCOMPARE(mess.lSeen.size(), 2);
    QCOMPARE(w.gConf, 0);
    QCOMPARE(w.objRow1.outl, 0);
}

// Unsaved title edits are offered for saving before a confirmed preset reads the file again;
// declined, the file is read as it stands on disk.
void tst_settingsfiles::presetOffersToSaveEdits() {
    uitest::Sandbox box;
    const QString sTitl = box.workPath() + "/film.txt";
    QVERIFY(writeFile(sTitl, readFile(fixture("open_three.txt"))));
    winMain w;
    w.show();
    {
        uitest::Operator mess;
        w.fFileDialRepo(sTitl);
    }
    const QString sOld = cell(w, 1, 3);
    w.griText->item(1, 3)->setText("edited");
    w.gGridSave = true;
    w.gGridModi = 1;

    {
        uitest::Operator mess("Cancel");
        w.fSettBaseDial();
        QCOMPARE(mess.lSeen, QStringList{"Current settings will be lost."});
        QCOMPARE(cell(w, 1, 3), QString("edited"));
        QVERIFY(w.gGridSave);
    }
    uitest::Operator mess("No"); // the preset's box has no "No": its first button, Confirm, is pressed
    w.fSettBaseDial();
    QCOMPARE(mess.lSeen, (QStringList{"Current settings will be lost.",
                                      "The title file has been edited.|Save changes?"}));
    QCOMPARE(cell(w, 1, 3), sOld);
    QVERIFY(!w.gGridSave);
    QVERIFY(w.gWork);
}

QTEST_MAIN(tst_settingsfiles)
// Every numeric key, with values far beyond what its control allows, on the 1920 x 1080 desktop
// of the tests: held to the control's range, or back to its default where out-of-range values
// always fell back. A value as read from a file settings source (2), without spreading it.
void tst_settingsfiles::numbersHeldToTheirRanges_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    const QString sHuge = "2147483647", sLow = "-2147483648";
    auto row = [](const char* k, const QString& v, const char* e) {
        QTest::newRow(qPrintable(QString(k) + "=" + v)) << QString(k) << v << QString(e);
    };
    row("Row1FontSize", sHuge, "512");
    row("Row1FontSize", "3", "8");
    row("Row1FontSize", sLow, "22");  // 0 or less: unchanged
    row("Row1FontWeig", sHuge, "50"); // off the scale: unchanged
    row("Row1Heig", sHuge, "30");
    row("Row1Hori", sHuge, "1");
    row("Row1Hori", sLow, "-1");
    row("Row1Vert", sHuge, "1");
    row("Row1Vert", sLow, "-1");
    row("Row1Outl", "100000", "30");
    row("Row1Outl", sLow, "0");
    row("Row1Rota", "1e300", "5");
    row("Row1Rota", "-7.5", "-5");
    row("Row1Rota", "inf", "0");
    row("Row1Spac", sHuge, "0");
    row("Row1Widt", sHuge, "1918");
    row("Row1-X", sHuge, "1920");
    row("Row1-X", sLow, "0");
    row("Row1-Y", sHuge, "1080");
    row("Grid-H", sHuge, "1080");
    row("Grid-W", sHuge, "1920");
    row("Grid-X", sHuge, "1920");
    row("Grid-Y", sHuge, "1080");
    row("GridFontSize", sHuge, "16");
    row("GridFontSize", "2", "8");
    row("JumpBase", "1e300", "1");
    row("Lang", sHuge, "0");
    row("Menu-H", sHuge, "1080");
    row("Menu-W", sHuge, "1920");
    row("Menu-W", "-1", "-1"); // as read
    row("Menu-X", sHuge, "1920");
    row("Menu-Y", sHuge, "1080");
    row("RowsHone", sHuge, "30");
    row("RowsNumb", sHuge, "4");
    row("RowsSpac", sLow, "0");
    row("Rows-H", sHuge, "1080");
    row("Rows-W", sHuge, "1918");
    row("Rows-X", sHuge, "1920");
    row("Rows-X", sLow, "0");
    row("Rows-Y", sHuge, "1080");
}

void tst_settingsfiles::numbersHeldToTheirRanges() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    uitest::Sandbox box;
    winMain w;
    addControls(w);
    w.gConf = 2;
    w.gWork = true;
    w.fConfConf(key, value);
    auto n = [](int i) { return QString::number(i); };
    const QMap<QString, std::function<QString()>> lField = {
        {"Row1FontSize", [&] { return n(w.objRow1.font.pointSize()); }},
        {"Row1FontWeig", [&] { return n(weightToLegacy(w.objRow1.font.weight())); }},
        {"Row1Heig", [&] { return n(w.objRow1.heig); }},
        {"Row1Hori", [&] { return n(w.objRow1.hori); }},
        {"Row1Vert", [&] { return n(w.objRow1.vert); }},
        {"Row1Outl", [&] { return n(w.objRow1.outl); }},
        {"Row1Rota", [&] { return QString::number(w.objRow1.rota); }},
        {"Row1Spac", [&] { return n(w.objRow1.spac); }},
        {"Row1Widt", [&] { return n(w.objRow1.widt); }},
        {"Row1-X", [&] { return n(w.objRow1.x); }},
        {"Row1-Y", [&] { return n(w.objRow1.y); }},
        {"Grid-H", [&] { return n(w.diaGrid->iH); }},
        {"Grid-W", [&] { return n(w.diaGrid->iW); }},
        {"Grid-X", [&] { return n(w.diaGrid->iX); }},
        {"Grid-Y", [&] { return n(w.diaGrid->iY); }},
        {"GridFontSize", [&] { return n(w.gGridFont.pointSize()); }},
        {"JumpBase", [&] { return QString::number(w.gJumpBase); }},
        {"Lang", [&] { return n(w.gLang); }},
        {"Menu-H", [&] { return n(w.fraMenu->iH); }},
        {"Menu-W", [&] { return n(w.fraMenu->iW); }},
        {"Menu-X", [&] { return n(w.fraMenu->iX); }},
        {"Menu-Y", [&] { return n(w.fraMenu->iY); }},
        {"RowsHone", [&] { return n(w.objRowsHeig.valu); }},
        {"RowsNumb", [&] { return n(w.objRowsNumb.valu); }},
        {"RowsSpac", [&] { return n(w.objRowsSpac.valu); }},
        {"Rows-H", [&] { return n(w.fraRows->iH); }},
        {"Rows-W", [&] { return n(w.fraRows->iW); }},
        {"Rows-X", [&] { return n(w.fraRows->iX); }},
        {"Rows-Y", [&] { return n(w.fraRows->iY); }},
    };
    QVERIFY(lField.contains(key));
    QCOMPARE(lField.value(key)(), expected);
}

#include "tst_settingsfiles.moc"
