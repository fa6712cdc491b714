#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "uitest.h"

#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QTimer>

class tst_menu : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void shrinksAndRecentres();
    void fileSettingsKeepPosition();
    void takesGridBinding();
    void buttonsAndClock();
    void clockShowsTimeOfDay();
    void startupStepsOnThirdTick();
    void languageChangeRelabels();
    void shownFirstEndsAsBuiltAtOnce();
};

namespace {

QMap<QString, QWidget*> barWidgets(winMain& w) {
    return {{"butRoll", w.butRoll},         {"butProjUpup", w.butProjUpup}, {"butProjDown", w.butProjDown},
            {"labTime", w.labTime},         {"butProjPlay", w.butProjPlay}, {"butProjDece", w.butProjDece},
            {"texPuls", w.texPuls},         {"labPuls", w.labPuls},         {"butProjAcce", w.butProjAcce},
            {"butProjBack", w.butProjBack}, {"texJump", w.texJump},         {"labJump", w.labJump},
            {"butProjJump", w.butProjJump}, {"labClok", w.labClok},         {"butSett", w.butSett},
            {"butFile", w.butFile},         {"butHelp", w.butHelp},         {"butExit", w.butExit}};
}

using Places = QMap<QString, QPoint>;

// The bar's widgets that take the focus, in the order Tab walks them.
QStringList barFocusOrder(winMain& w) {
    const auto all = barWidgets(w);
    QStringList out;
    QWidget* f = &w; // the chain is a ring: walked from the window
    for (int i = 0; f && i < 5000; ++i, f = f->nextInFocusChain())
        if (const QString k = all.key(f);
            !k.isEmpty() && !out.contains(k) && (f->focusPolicy() & Qt::TabFocus))
            out << k;
    return out;
}

} // namespace

void tst_menu::layout_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<Places>("places"); // every widget not listed must be hidden
    const Places common0 = {{"labClok", {15, 10}},
                            {"butSett", {84, 6}},
                            {"butFile", {122, 6}},
                            {"butHelp", {160, 6}},
                            {"butExit", {198, 6}}};
    Places manual = {{"butRoll", {10, 3}},   {"butProjUpup", {60, 3}}, {"butProjDown", {105, 3}},
                     {"labClok", {155, 10}}, {"butSett", {224, 6}},    {"butFile", {262, 6}},
                     {"butHelp", {300, 6}},  {"butExit", {338, 6}}};
    Places timed = {{"butRoll", {10, 3}},      {"butProjUpup", {60, 3}},  {"butProjDown", {105, 3}},
                    {"labTime", {155, 10}},    {"butProjPlay", {240, 3}}, {"butProjDece", {320, 3}},
                    {"texPuls", {358, 1}},     {"labPuls", {360, 16}},    {"butProjAcce", {391, 3}},
                    {"butProjBack", {436, 3}}, {"texJump", {476, 1}},     {"labJump", {476, 16}},
                    {"butProjJump", {507, 3}}, {"labClok", {557, 10}},    {"butSett", {626, 6}},
                    {"butFile", {664, 6}},     {"butHelp", {702, 6}},     {"butExit", {740, 6}}};
    QTest::newRow("0 no file") << 0 << 236 << common0;
    QTest::newRow("1 text file") << 1 << 376 << manual;
    QTest::newRow("2 SubRip file") << 2 << 778 << timed;
}

void tst_menu::layout() {
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(Places, places);
    uitest::Sandbox box;
    winMain w;
    w.show();
    w.fMenuAdapt(2); // start from the fullest layout so that hiding is checked too
    w.fMenuAdapt(mode);
    QCOMPARE(w.fraMenu->width(), width);
    QCOMPARE(w.fraMenu->iW, width);
    QCOMPARE(w.fraMenu->height(), 40);
    QCOMPARE(w.fraMenu->x(), (1920 - width) / 2);
    QCOMPARE(w.fraMenu->y(), 1080 - 40); // the built-in settings put it on the bottom edge
    const auto all = barWidgets(w);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        QVERIFY2(it.value()->isVisible() == places.contains(it.key()), qPrintable(it.key()));
        if (places.contains(it.key())) QCOMPARE(it.value()->pos(), places.value(it.key()));
    }
}

void tst_menu::shrinksAndRecentres() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    w.fraMenu->iY = 500;
    w.fMenuAdapt(2);
    QCOMPARE(w.fraMenu->geometry(), QRect((1920 - 778) / 2, 500, 778, 40));
    w.fMenuAdapt(1);
    QCOMPARE(w.fraMenu->geometry(), QRect((1920 - 376) / 2, 500, 376, 40));
    QCOMPARE(w.fraMenu->iX, (1920 - 376) / 2);
    QVERIFY(!w.labTime->isVisible() && !w.butProjJump->isVisible());
}

void tst_menu::fileSettingsKeepPosition() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    w.gConf = 2;
    w.fraMenu->iX = 40;
    w.fraMenu->iY = 70;
    w.fraMenu->move(40, 70);
    w.fMenuAdapt(2);
    QCOMPARE(w.fraMenu->geometry(), QRect(40, 70, 778, 40));
    w.fMenuAdapt(1);
    QCOMPARE(w.fraMenu->geometry(), QRect(40, 70, 376, 40));
}

// With a file loaded the bar follows the grid's binding; without one it stays free.
void tst_menu::takesGridBinding() {
    uitest::Sandbox box;
    winMain w;
    QVERIFY(w.diaGrid->bLink);
    QVERIFY(!w.fraMenu->bLink);
    w.fMenuAdapt(1);
    QVERIFY(w.fraMenu->bLink);
    w.diaGrid->bLink = false;
    w.fMenuAdapt(2);
    QVERIFY(!w.fraMenu->bLink);
}

void tst_menu::buttonsAndClock() {
    uitest::Sandbox box;
    winMain w;
    QCOMPARE(w.butRoll->size(), QSize(35, 35));
    QCOMPARE(w.butProjPlay->size(), QSize(65, 35));
    QCOMPARE(w.butExit->size(), QSize(28, 28));
    QCOMPARE(w.butProjDown->text(), w.fL("butProjDown"));
    // Stepping and speed buttons repeat while held; start/pause and the jumps do not.
    QVERIFY(w.butProjUpup->autoRepeat() && w.butProjDown->autoRepeat());
    QVERIFY(w.butProjDece->autoRepeat() && w.butProjAcce->autoRepeat());
    QVERIFY(!w.butProjPlay->autoRepeat() && !w.butProjJump->autoRepeat() && !w.butProjBack->autoRepeat());
    QCOMPARE(w.butProjDown->autoRepeatDelay(), 200);
    QCOMPARE(w.butProjDown->autoRepeatInterval(), 50);
    QCOMPARE(w.labClok->toolTip(), w.fL("labClok"));
    QCOMPARE(w.labClok->alignment(), Qt::AlignCenter);
    QVERIFY(w.tmrClok->isActive());
    QCOMPARE(w.tmrClok->interval(), 1000);
}

void tst_menu::clockShowsTimeOfDay() {
    uitest::Sandbox box;
    winMain w;
    const QString before = QTime::currentTime().toString("hh:mm:ss");
    w.fMenuClok();
    const QString after = QTime::currentTime().toString("hh:mm:ss");
    const QString shown = w.labClok->text();
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(shown).hasMatch());
    QVERIFY2(shown == before || shown == after, qPrintable(shown));
}

// The third tick ends the start-up: the background takes the screen colour in force.
void tst_menu::startupStepsOnThirdTick() {
    uitest::Sandbox box;
    winMain w;
    w.gWindBack = "#123456";
    const QString initial = w.winWind->styleSheet();
    w.fMenuClok();
    w.fMenuClok();
    QCOMPARE(w.winWind->styleSheet(), initial);
    w.fMenuClok();
    QCOMPARE(w.winWind->styleSheet(), QString("background-color:#123456;color:#ffffff;border:none;"));
    w.gWindBack = "#654321";
    for (int i = 0; i < 5; ++i)
        w.fMenuClok();
    QCOMPARE(w.winWind->styleSheet(), QString("background-color:#123456;color:#ffffff;border:none;"));
}

// A new table reaches the bar's tooltips and captions, the grid bar and the grid's copies.
void tst_menu::languageChangeRelabels() {
    uitest::Sandbox box;
    winMain w;
    w.gLangCode = QStringList{"butProjDown", "labClok", "texPuls", "butLink", "diaGridTitlLine"};
    w.gLangText = QStringList{"Weiter", "Uhr", "Tempo", "Binden", "Titel"};
    w.relabelWidgets(w.labelledWidgets());
    QCOMPARE(w.butProjDown->text(), QString("Weiter"));
    QCOMPARE(w.labClok->toolTip(), QString("Uhr"));
    QCOMPARE(w.labClok->text(), QString("00:00:00")); // the clock keeps its figures
    QCOMPARE(w.texPuls->text(), QString("Tempo"));
    QCOMPARE(w.butGridLink->text(), QString("Binden"));
    w.gFile = "/f/a.txt";
    w.gRowsMaxi = 3;
    w.gGridShow = true;
    w.copyLanguageToGrid();
    QVERIFY(w.diaGrid->labTitl->text().contains(" 2 Titel ("));
    QCOMPARE(w.diaGrid->fL("butLink"), QString("Binden"));
}

QTEST_MAIN(tst_menu)
#include "tst_menu.moc"

// A start that shows the first picture before building the rest ends with the same bar as one
// that builds everything at once: the same widgets in the same places, shown or hidden alike,
// in the same focus order and with the same look.
void tst_menu::shownFirstEndsAsBuiltAtOnce() {
    uitest::Sandbox box;
    winMain whole;
    whole.show();
    winMain first(winMain::StartShownFirst);
    QVERIFY(!first.butRoll && !first.labTime); // not part of the first picture
    first.show();
    // the first picture's bar is where the built-in settings put it: it does not move after
    const QRect bar = first.fraMenu->geometry();
    QCOMPARE(bar, QRect((1920 - 236) / 2, 1080 - 40, 236, 40));
    first.fStarRest();
    QCOMPARE(first.fraMenu->geometry(), bar);
    QCOMPARE(whole.fraMenu->geometry(), bar);
    const auto a = barWidgets(whole), b = barWidgets(first);
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        QWidget* other = b.value(it.key());
        QVERIFY2(other, qPrintable(it.key()));
        QCOMPARE(other->geometry(), it.value()->geometry());
        QVERIFY2(other->isVisible() == it.value()->isVisible(), qPrintable(it.key()));
        QCOMPARE(other->styleSheet(), it.value()->styleSheet());
        QCOMPARE(other->toolTip(), it.value()->toolTip());
    }
    // left to right, as they stand in the fullest bar
    const QStringList order = {"butRoll",     "butProjUpup", "butProjDown", "butProjPlay",
                               "butProjDece", "butProjAcce", "butProjBack", "butProjJump",
                               "butSett",     "butFile",     "butHelp",     "butExit"};
    QCOMPARE(barFocusOrder(whole), order);
    QCOMPARE(barFocusOrder(first), order);
    for (winMain* w : {&whole, &first}) {
        w->fMenuAdapt(2);
        QCOMPARE(w->fraMenu->width(), 778);
    }
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        QCOMPARE(b.value(it.key())->geometry(), it.value()->geometry());
}
