/*
 * Builds the main window in a fresh sandbox for each test and checks what construction alone
 * leaves behind: geometry, start values and the settings folder under the home path. No test shows
 * the window or loads a title file. The sandbox is declared before the window, so it is destroyed
 * after it and outlives it.
 */
#include "Velto_winMain.h"
#include "uitest.h"

#include <QMainWindow>

class tst_startup : public QObject {
    Q_OBJECT
private slots:
    void windowCoversScreen();
    void startState();
    void settingsFolderCreatedOnce();
    void settingsFolderCannotBeMade();
};

void tst_startup::windowCoversScreen() {
    uitest::Sandbox box;
    winMain w;
    QCOMPARE(w.geometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(w.objRowsWidt.maxi, 1918);
    QVERIFY(QDir(box.homePath() + "/.velto").exists());
}

void tst_startup::startState() {
    uitest::Sandbox box;
    winMain w;
    QCOMPARE(w.objWind.widt, 1920);
    QCOMPARE(w.objWind.heig, 1080);
    QCOMPARE(w.objWind.midW, 960);
    QCOMPARE(w.objWind.midH, 540);
    // The base size is the screen less 2 pixels each way: 1920 - 2 = 1918 and 1080 - 2 = 1078. The
    // row width starts at this maximum.
    QCOMPARE(w.objWind.basW, 1918);
    QCOMPARE(w.objWind.basH, 1078);
    QCOMPARE(w.objRowsWidt.mini, 100);
    QCOMPARE(w.objRowsWidt.maxi, 1918);
    QCOMPARE(w.objRowsWidt.val0, 1918);
    QCOMPARE(w.objRowsWidt.valu, 1918);
    QCOMPARE(w.objRowsRota.dmin, -5.0);
    QCOMPARE(w.objRowsRota.dstp, 0.1);

    // The frame is embedded (no window of its own), so keys travel up to the main window.
    QVERIFY(!w.winFram->isWindow());
    QCOMPARE(w.winFram->parentWidget(), &w);
    QCOMPARE(w.winFram->centralWidget(), w.winWind);
    QCOMPARE(w.winWind->geometry(), QRect(0, 0, 1920, 1080));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);

    QCOMPARE(w.gRowsFont.family(), QApplication::font().family());
    QCOMPARE(w.gRowsFont.pointSize(), 22);
    QCOMPARE(w.gRowsFont.weight(), QFont::Normal);
    QVERIFY(!w.gRowsFont.italic());
    QCOMPARE(w.gGridFont.pointSize(), 9);
    // The path ends in a slash because file names are appended to it directly.
    QCOMPARE(w.gHome, box.homePath() + "/.velto/");
    QCOMPARE(w.gLang, 0);
    QCOMPARE(w.fL("butExit"), QString("Quit [Ctrl+Q]")); // the table is read before any widget
    QCOMPARE(w.gVers, QString("2.9.4"));
}

void tst_startup::settingsFolderCreatedOnce() {
    uitest::Sandbox box;
    const QString folder = box.homePath() + "/.velto";
    // Without this check, a folder already present would let the next one pass for nothing.
    QVERIFY(!QDir(folder).exists());
    { winMain w; }
    QVERIFY(QDir(folder).exists());
    QFile cfg(folder + "/velto.cfg");
    QVERIFY(cfg.open(QIODevice::WriteOnly));
    cfg.write("Lang=0\n");
    cfg.close();
    { winMain w; }
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"velto.cfg"}));
    // The 7 bytes are "Lang=0" and its newline, so a second start that rewrote the file at another
    // length would fail here.
    QCOMPARE(QFileInfo(folder + "/velto.cfg").size(), 7);
}

void tst_startup::settingsFolderCannotBeMade() {
    uitest::Sandbox box;
    // HOME is a plain file: the folder cannot be made, which is not reported.
    const QString file = box.workPath() + "/home-is-a-file";
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // HOME has to change before the window is constructed, since gHome is already set from it
    // afterwards.
    qputenv("HOME", file.toLocal8Bit());
    winMain w;
    QCOMPARE(w.gHome, file + "/.velto/");
    QVERIFY(!QFileInfo::exists(file + "/.velto"));
}

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
