#include "Velto_diaButt.h"
#include "Velto_winMain.h"
#include "titles.h"
#include "uitest.h"

#include <QLabel>
#include <QTimer>

// Timed playback of a SubRip file, driven tick by tick: the tests call the tick slot
// themselves and keep the real timer from firing, so every figure is exact.
class tst_playback : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void walk_data();
    void walk();
    void oneReusedTimer();
    void startClosesWindows();
    void noFile();

private:
    void press(const QString& pWhat);
    QString value(const QString& pKey) const;
};

namespace {

// The titles of a short film scene; title 1's times are those of a real subtitle file.
QList<titles::Title> film() {
    return {{"00:01:10,680", "00:01:12,477", {"Soon it's summer holidays!"}},
            {"00:01:13,000", "00:01:15,500", {"First line", "<i>Second line</i>"}},
            {"00:01:16,000", "00:01:18,250", {"Last title"}}};
}

// Three short titles close together, then one after a gap.
QList<titles::Title> quick() {
    return {{"00:00:01,000", "00:00:01,200", {"A"}},
            {"00:00:01,300", "00:00:01,500", {"B"}},
            {"00:00:01,600", "00:00:01,800", {"C"}},
            {"00:00:05,000", "00:00:06,000", {"D"}}};
}

QList<titles::Title> nearZero() {
    return {{"00:00:00,100", "00:00:02,000", {"Early"}}, {"00:00:03,000", "00:00:04,000", {"Later"}}};
}

// Title 2's times are out of range (the reader lists them, and loads the title all the same).
QList<titles::Title> broken() {
    return {{"00:00:01,000", "00:00:02,000", {"Fine"}}, {"00:61:00,000", "00:62:00,000", {"Broken"}}};
}

bool sameIcon(const QIcon& pIcon, const char* pFile) {
    const QImage want = QPixmap(pFile).toImage().convertToFormat(QImage::Format_ARGB32);
    return pIcon.pixmap(want.size()).toImage().convertToFormat(QImage::Format_ARGB32) == want;
}

} // namespace

void tst_playback::init() {
    QVERIFY(start());
}

void tst_playback::cleanup() {
    stop();
}

void tst_playback::press(const QString& pWhat) {
    QWidget* table = w->griText;
    struct Key {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
    };
    static const Key kKeys[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier},
        {"KP0", Qt::Key_0, Qt::KeypadModifier},
        {"KPIns", Qt::Key_Insert, Qt::KeypadModifier},
        {"Right", Qt::Key_Right, Qt::NoModifier},
        {"Left", Qt::Key_Left, Qt::NoModifier},
        {"KP6", Qt::Key_6, Qt::KeypadModifier},
        {"KP4", Qt::Key_4, Qt::KeypadModifier},
        {"KPRight", Qt::Key_Right, Qt::KeypadModifier},
        {"KPLeft", Qt::Key_Left, Qt::KeypadModifier},
        {"+", Qt::Key_Plus, Qt::NoModifier},
        {"Shift+", Qt::Key_Plus, Qt::ShiftModifier},
        {"P", Qt::Key_P, Qt::NoModifier},
        {"ShiftP", Qt::Key_P, Qt::ShiftModifier},
        {"KP+", Qt::Key_Plus, Qt::KeypadModifier},
        {"-", Qt::Key_Minus, Qt::NoModifier},
        {"M", Qt::Key_M, Qt::NoModifier},
        {"ShiftM", Qt::Key_M, Qt::ShiftModifier},
        {"KP-", Qt::Key_Minus, Qt::KeypadModifier},
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"Up", Qt::Key_Up, Qt::NoModifier},
        {"X", Qt::Key_X, Qt::NoModifier},
    };
    for (const Key& k : kKeys) {
        if (pWhat == k.name) {
            QTest::keyClick(table, Qt::Key(k.key), k.mods);
            return;
        }
    }
    const QMap<QString, QToolButton*> lButt = {{"butPlay", w->butProjPlay},
                                               {"butAcce", w->butProjAcce},
                                               {"butDece", w->butProjDece},
                                               {"butJump", w->butProjJump},
                                               {"butBack", w->butProjBack}};
    if (lButt.contains(pWhat)) {
        QVERIFY2(lButt[pWhat]->isVisible(), qPrintable(pWhat));
        QTest::mouseClick(lButt[pWhat], Qt::LeftButton);
        return;
    }
    // "tick*17": seventeen ticks; likewise for the slots.
    const QStringList lTimes = pWhat.split('*');
    const QString sWhat = lTimes.first();
    const int iTimes = lTimes.size() > 1 ? lTimes.at(1).toInt() : 1;
    for (int i = 0; i < iTimes; ++i) {
        if (sWhat == "tick")
            w->fAutoClok();
        else if (sWhat == "star")
            w->fAutoStar();
        else if (sWhat == "acce")
            w->fAutoAcce();
        else if (sWhat == "dece")
            w->fAutoDece();
        else if (sWhat == "jump")
            w->fAutoJump();
        else if (sWhat == "back")
            w->fAutoBack();
        else if (sWhat == "next")
            w->fButtNext();
        else if (sWhat == "prev")
            w->fButtPrev();
        else if (sWhat.startsWith("base="))
            w->fJumpBase(sWhat.mid(5).toDouble());
        else if (sWhat.startsWith("click")) {
            // "click3": a text cell of row 3; "clickT3": its time in; "clickM3": its mark cell.
            const QChar c = sWhat.at(5);
            const int iCol = c == 'T' ? 1 : c == 'M' ? 0 : 3;
            const int iRow = sWhat.mid(c.isDigit() ? 5 : 6).toInt();
            diaGridC* t = w->griText;
            const QRect cell = t->visualRect(t->model()->index(iRow, iCol));
            QVERIFY(cell.isValid());
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        } else
            QFAIL(qPrintable("unknown press " + pWhat));
    }
}

QString tst_playback::value(const QString& pKey) const {
    auto b = [](bool v) { return QString::number(int(v)); };
    if (pKey == "clock") return w->timAuto.toString("hh:mm:ss.zzz");
    if (pKey == "time") return w->labTime->text();
    if (pKey == "row") return QString::number(w->griText->currentRow());
    if (pKey == "line") return w->objRow1.text;
    if (pKey == "rows") return QString::number(w->gRows);
    if (pKey == "play") return b(w->gPlay);
    if (pKey == "init") return b(w->gInit);
    if (pKey == "timer") return b(w->tmrAuto && w->tmrAuto->isActive());
    if (pKey == "puls") return w->labPuls->text();
    if (pKey == "jump") return w->labJump->text();
    if (pKey == "gjump") return QString::number(w->gJump);
    if (pKey == "acce") return QString::number(w->gAcce / double(kRateStep)); // in steps of the keys
    if (pKey == "shown") return b(w->fraRows->isVisible());
    if (pKey == "edit") {
        const bool bIcon = sameIcon(w->butGridEdit->icon(), w->gGridEdit ? ":/Imag/Velto_edit_enab.png"
                                                                         : ":/Imag/Velto_edit_disa.png");
        return bIcon ? b(w->gGridEdit) : "icon does not follow";
    }
    if (pKey == "flag2") return w->griText->item(2, 0)->text();
    if (pKey == "icon") {
        if (sameIcon(w->butProjPlay->icon(), ":/Imag/Velto_play.png")) return "play";
        if (sameIcon(w->butProjPlay->icon(), ":/Imag/Velto_paus.png")) return "paus";
        return "other";
    }
    return "unknown key " + pKey;
}

// A walk: "press|key=value,..." after every press; the keys are those of value().
void tst_playback::walk_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("titles come and go on time")
        << "film"
        << QStringList{
               "load|clock=00:00:00.000,time=00:00:00,row=0,play=0,init=0,timer=0,icon=play",
               // start right after loading: the clock jumps to title 1's time in
               "Space|clock=00:01:10.680,time=00:01:10,row=0,line=,play=1,init=1,timer=1,icon=paus,edit=0",
               // shown at the first tick, cleared at the 18th, past 00:01:12,477
               "tick|clock=00:01:10.780,row=1,line=Soon it's summer holidays!,rows=1",
               "tick*16|clock=00:01:12.380,row=1,line=Soon it's summer holidays!,rows=1",
               "tick|clock=00:01:12.480,time=00:01:12,row=1,line=,rows=2",
               // the gap: nothing changes until title 2's time in is reached
               "tick*5|clock=00:01:12.980,row=1,line=,rows=2",
               "tick|clock=00:01:13.080,row=2,line=First line,rows=2",
               "tick*24|clock=00:01:15.480,line=First line",
               "tick|clock=00:01:15.580,row=2,line=,rows=3",
               "tick*4|clock=00:01:15.980,line=,rows=3",
               "tick|clock=00:01:16.080,row=3,line=Last title",
               "tick*21|clock=00:01:18.180,line=Last title",
               "tick|clock=00:01:18.280,row=3,line=,rows=4",
               // the end row's times count as over, then the file ends: paused on the end row
               "tick|clock=00:01:18.380,row=3,line=,rows=5,play=1,timer=1",
               "tick|clock=00:01:18.480,row=4,line=,rows=4,play=0,timer=0,icon=play,init=1,edit=1",
               // starting again without re-synchronising runs into the end two ticks later
               "Space|play=1,timer=1,icon=paus",
               "tick|rows=5,play=1",
               "tick|row=4,rows=4,play=0,timer=0,line=",
               // stepping back to a title sets the clock to it; start goes on from there
               "prev|row=4,line=",
               "prev|row=3,line=Last title,clock=00:01:16.000,time=00:01:16,rows=3",
               "Space|play=1,clock=00:01:16.000",
               "tick|clock=00:01:16.100,row=3,line=Last title,rows=3",
           };

    QTest::newRow("pause and resume")
        << "film"
        << QStringList{
               "X|shown=0,edit=1",
               // starting shows a hidden display again; editing waits for the pause
               "star|shown=1,play=1,timer=1,edit=0",
               "tick*3|clock=00:01:10.980,line=Soon it's summer holidays!",
               "KP0|play=0,timer=0,icon=play,edit=1,clock=00:01:10.980,line=Soon it's summer holidays!",
               // jumps do nothing while paused
               "Right|gjump=0",
               "butBack|gjump=0",
               "KPIns|play=1,timer=1,icon=paus,clock=00:01:10.980,init=1",
               "tick|clock=00:01:11.080,line=Soon it's summer holidays!",
               "butPlay|play=0,timer=0,icon=play",
               "butPlay|play=1,timer=1,icon=paus",
           };

    QTest::newRow("speed") << "film"
                           << QStringList{
                                  // the speed changes before the start too
                                  "acce*3|acce=3,puls=1.03",
                                  "star|clock=00:01:10.680",
                                  "tick|clock=00:01:10.783,puls=1.03",
                                  "tick|clock=00:01:10.886",
                                  "dece*3|acce=0,puls=",
                                  "tick|clock=00:01:10.986,puls=",
                                  "dece*3|acce=-3,puls=0.97",
                                  "tick|clock=00:01:11.083",
                                  // 801 presses from 0 stop at 800, 51 presses down from 0 at -50
                                  "acce*3|acce=0",
                                  "acce*801|acce=800,puls=9.00",
                                  "tick|clock=00:01:11.983",
                                  "dece*800|acce=0,puls=",
                                  "dece*51|acce=-50,puls=0.50",
                                  "tick|clock=00:01:12.033",
                                  // keys and buttons
                                  "+|acce=-49",
                                  "P|acce=-48",
                                  "KP+|acce=-47",
                                  "Shift+|acce=-46",
                                  "butAcce|acce=-45",
                                  "ShiftP|acce=-45",
                                  "-|acce=-46",
                                  "M|acce=-47",
                                  "KP-|acce=-48",
                                  "butDece|acce=-49",
                                  "ShiftM|acce=-49",
                              };

    QTest::newRow("jumps and their read-out") << "film"
                                              << QStringList{
                                                     "star",
                                                     "tick|clock=00:01:10.780",
                                                     // a jump waits for the next tick, on top of its beat
                                                     "Right|gjump=200,clock=00:01:10.780,jump=",
                                                     "tick|clock=00:01:11.080,jump=+0.2,gjump=0",
                                                     "tick*25|jump=+0.2,clock=00:01:13.580",
                                                     "tick|jump=",
                                                     // a second press before the tick replaces the first
                                                     "jump|gjump=200",
                                                     "Left|gjump=-200",
                                                     "KP6|gjump=200",
                                                     "KP4|gjump=-200",
                                                     "KPRight|gjump=200",
                                                     "KPLeft|gjump=-200",
                                                     "butJump|gjump=200",
                                                     "butBack|gjump=-200",
                                                     "tick|jump=-0.2,gjump=0",
                                                     "base=0.5",
                                                     "jump|gjump=500",
                                                     "tick|jump=+0.5",
                                                     "base=1.0",
                                                     "back|gjump=-1000",
                                                     "tick|jump=-1.0",
                                                 };

    QTest::newRow("backward jumps")
        << "film"
        << QStringList{
               "star",
               "tick*24|clock=00:01:13.080,row=2,line=First line,rows=2",
               // into the gap before the current title: nothing changes
               "back",
               "tick|clock=00:01:12.980,row=2,line=First line,rows=2",
               // from just inside title 2 into title 1: title 1 again
               "tick|clock=00:01:13.080",
               "base=1.0",
               "back",
               "tick|clock=00:01:12.180,row=1,line=Soon it's summer holidays!,rows=1",
               "tick*3|clock=00:01:12.480,row=1,line=,rows=2",
               // from the empty line after title 1 back into it: title 1 again
               "base=0.5",
               "tick|clock=00:01:12.580,line=,rows=2",
               "back",
               "tick|clock=00:01:12.180,row=1,line=Soon it's summer holidays!,rows=1",
               // two presses before a tick jump once
               "tick*9|clock=00:01:13.080,row=2,line=First line",
               "base=1.0",
               "back",
               "back",
               "tick|clock=00:01:12.180,row=1,line=Soon it's summer holidays!",
               "base=1.0",
               "back",
               "tick|clock=00:01:11.280,row=1,rows=1",
           };

    QTest::newRow("forward jump past titles")
        << "quick"
        << QStringList{
               "star|clock=00:00:01.000",
               "tick|row=1,line=A",
               "base=1.0",
               "jump",
               "tick|clock=00:00:02.200,row=1,line=,rows=2",
               // one row a tick; titles whose time out the clock has passed are never shown
               "tick|clock=00:00:02.300,row=1,line=,rows=3",
               "tick|row=1,line=,rows=4",
               "tick*25|clock=00:00:04.900,row=1,line=,rows=4",
               "tick|clock=00:00:05.000,row=4,line=D,rows=4",
           };

    QTest::newRow("a backward jump stops at zero")
        << "nearZero"
        << QStringList{
               "star|clock=00:00:00.100",
               "tick|clock=00:00:00.200,row=1,line=Early",
               "base=1.0",
               "back",
               "tick|clock=00:00:00.000,time=00:00:00,row=1,line=Early,rows=1",
               "tick|clock=00:00:00.100,row=1,line=Early,play=1",
               "tick*19|clock=00:00:02.000,line=Early",
               "tick|clock=00:00:02.100,line=,rows=2",
               "tick*9|clock=00:00:03.000,row=2,line=Later,play=1",
           };

    QTest::newRow("stepping while playing")
        << "film"
        << QStringList{
               "Space",
               "tick|row=1,line=Soon it's summer holidays!",
               // the loading state: the first step clears, the second shows the next title
               "Down|line=,row=1",
               "Down|row=2,line=First line,clock=00:01:13.000,rows=2,play=1,timer=1",
               "tick|clock=00:01:13.100,row=2,line=First line",
               // an empty line after title 2, and title 2 ends behind it: a step back still
               // brings title 2, not the one the clock waits for
               "Down|line=",
               "tick*25|clock=00:01:15.600,line=,rows=3",
               "Up|row=2,line=First line,clock=00:01:13.000,rows=2",
               "tick|clock=00:01:13.100,row=2,line=First line",
               // back across the empty line before it to title 1
               "prev|line=",
               "prev|row=1,line=Soon it's summer holidays!,clock=00:01:10.680,rows=1",
               "tick|clock=00:01:10.780,row=1,line=Soon it's summer holidays!",
           };

    QTest::newRow("clicks move the playback start")
        << "film"
        << QStringList{
               // before the first start: the start goes to the clicked title
               "click2|row=2,line=First line,clock=00:01:13.000,time=00:01:13,rows=2,init=0",
               "Space|clock=00:01:13.000,play=1",
               "tick|clock=00:01:13.100,row=2,line=First line",
               // while running: the clock goes to the title and keeps running
               "clickT3|row=3,line=Last title,clock=00:01:16.000,rows=3,play=1,timer=1",
               "tick|clock=00:01:16.100,row=3,line=Last title",
               // paused: start goes on from the clicked title
               "Space|play=0",
               "click1|row=1,line=Soon it's summer holidays!,clock=00:01:10.680,timer=0",
               "Space|play=1,clock=00:01:10.680",
               "tick|clock=00:01:10.780,row=1",
               // the mark column flags the row; the playback start stays where it was
               "clickM2|flag2=I,row=2,line=First line,clock=00:01:10.780,rows=1,timer=1",
               "tick|clock=00:01:10.880,row=1,line=Soon it's summer holidays!",
               // the start row plays title 1
               "click0|row=0,clock=00:01:10.680,rows=1",
               "tick|row=1,line=Soon it's summer holidays!",
           };

    QTest::newRow("unreadable time in")
        << "broken"
        << QStringList{
               // the clock starts from zero and runs; the broken title passes, the file ends
               "click2|row=2,line=Broken,clock=00:00:00.000,rows=2",
               "Space",
               "tick|clock=00:00:00.100,row=2,line=,rows=3",
               "tick|row=2,rows=4",
               "tick|row=3,rows=3,play=0,line=",
           };
}

void tst_playback::walk() {
    QFETCH(QString, set);
    QFETCH(QStringList, steps);
    const QList<titles::Title> lTitl = set == "film"       ? film()
                                       : set == "quick"    ? quick()
                                       : set == "nearZero" ? nearZero()
                                                           : broken();
    titles::load(*w, lTitl, true);
    w->fAutoInit();
    for (int i = 0; i < steps.size(); ++i) {
        const QString sStep = steps.at(i);
        const qsizetype iBar = sStep.indexOf('|');
        const QString sPress = sStep.left(iBar);
        if (sPress != "load") press(sPress);
        if (QTest::currentTestFailed()) return;
        // The real timer never fires here: the ticks are the walk's own.
        if (w->tmrAuto) w->tmrAuto->blockSignals(true);
        if (iBar < 0) continue;
        for (const QString& sCheck : sStep.mid(iBar + 1).split(',')) {
            const QString sKey = sCheck.section('=', 0, 0);
            const QString sWant = sCheck.section('=', 1);
            const QString sGot = value(sKey);
            QVERIFY2(sGot == sWant, qPrintable(QString("step %1 (%2): %3 is '%4', expected '%5'")
                                                   .arg(i)
                                                   .arg(sPress, sKey, sGot, sWant)));
        }
    }
}

// One timer for every start, precise to the millisecond; loading a file stops it.
void tst_playback::oneReusedTimer() {
    titles::load(*w, film(), true);
    w->fAutoInit();
    QVERIFY(!w->tmrAuto || !w->tmrAuto->isActive());
    w->fAutoStar();
    QTimer* oTimer = w->tmrAuto;
    QVERIFY(oTimer);
    oTimer->blockSignals(true);
    QCOMPARE(oTimer->timerType(), Qt::PreciseTimer);
    QCOMPARE(oTimer->interval(), 100);
    QVERIFY(oTimer->isActive());
    QCOMPARE(oTimer->parent(), w.get());
    w->fAutoStar();
    QVERIFY(!oTimer->isActive());
    w->fAutoStar();
    QVERIFY(oTimer->isActive());
    // Another file: the clock stops and the next start sets the same timer up again.
    titles::load(*w, nearZero(), true);
    w->fAutoInit();
    QVERIFY(!oTimer->isActive());
    QVERIFY(!w->gInit);
    QCOMPARE(w->butProjPlay->isVisible(), true);
    QVERIFY(sameIcon(w->butProjPlay->icon(), ":/Imag/Velto_play.png"));
    w->fAutoStar();
    QCOMPARE(w->tmrAuto, oTimer);
    QVERIFY(oTimer->isActive());
    QCOMPARE(w->timAuto, QTime(0, 0, 0, 100));
    QCOMPARE(w->findChildren<QTimer*>().count(oTimer), 1);
}

// Starting closes the file info and help windows, which do not open again until the pause.
void tst_playback::startClosesWindows() {
    titles::load(*w, film(), true);
    w->fAutoInit();
    w->fFileInfoDial();
    w->fHelpDial();
    QVERIFY(w->gInfoDial && w->gHelpDial);
    QVERIFY(w->diaInfo && w->diaInfo->isVisible());
    QVERIFY(w->diaHelp && w->diaHelp->isVisible());
    w->fAutoStar();
    w->tmrAuto->blockSignals(true);
    QVERIFY(!w->gInfoDial && !w->gHelpDial);
    QVERIFY(!w->diaInfo || !w->diaInfo->isVisible());
    QVERIFY(!w->diaHelp || !w->diaHelp->isVisible());
    w->fFileInfoDial();
    QTest::keyClick(w->griText, Qt::Key_F1);
    QVERIFY(!w->gInfoDial && !w->gHelpDial);
    w->fAutoStar();
    w->fFileInfoDial();
    QTest::keyClick(w->griText, Qt::Key_F1);
    QVERIFY(w->gInfoDial && w->gHelpDial);
}

// Without a title file there is nothing to play; the speed still changes.
void tst_playback::noFile() {
    w->fAutoStar();
    QTest::keyClick(w->winWind, Qt::Key_Space);
    QVERIFY(!w->gPlay);
    QVERIFY(!w->tmrAuto);
    w->fAutoJump();
    QCOMPARE(w->gJump, 0);
    w->fAutoAcce();
    QCOMPARE(w->gAcce, kRateStep);
    QCOMPARE(w->labPuls->text(), QString("1.01"));
    QTest::keyClick(w->winWind, Qt::Key_M);
    QCOMPARE(w->gAcce, 0);
    QCOMPARE(w->labPuls->text(), QString());
}

QTEST_MAIN(tst_playback)
#include "tst_playback.moc"
