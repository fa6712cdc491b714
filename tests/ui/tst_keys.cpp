#include "Velto_diaButt.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "titles.h"
#include "uitest.h"

#include <QMainWindow>

// The keyboard map at work in the main window: a key reaches the operation the table
// names, whichever widget has the focus, and keys outside the table do nothing.
class tst_keys : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dispatch_data();
    void dispatch();
    void sameCommandFromEveryFocus_data();
    void sameCommandFromEveryFocus();
    void keypadSlashFlags();

private:
    // Loads three titles and shows title 1.
    void titleOneShown(bool pSrt);
};

void tst_keys::init() {
    QVERIFY(start());
}

void tst_keys::cleanup() {
    stop();
}

void tst_keys::titleOneShown(bool pSrt) {
    titles::load(*w, titles::three(), pSrt);
    w->fButtNext();
    if (pSrt) w->fButtNext();
    QCOMPARE(w->objRow1.text, QString("One"));
    QVERIFY(!w->gShow);
}

void tst_keys::dispatch_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<bool>("srt");
    QTest::addColumn<QString>("want"); // next, prev, hide, up or down (the display one pixel), play or none
    const Qt::KeyboardModifiers none, pad(Qt::KeypadModifier), shift(Qt::ShiftModifier),
        ctrl(Qt::ControlModifier);
    auto row = [](const char* name, int key, Qt::KeyboardModifiers mods, bool srt, const char* want) {
        QTest::newRow(name) << key << mods << srt << QString(want);
    };
    row("Down", Qt::Key_Down, none, false, "next");
    row("Down, timed", Qt::Key_Down, none, true, "next");
    row("Space steps a text file", Qt::Key_Space, none, false, "next");
    row("KP 2", Qt::Key_2, pad, false, "next");
    row("KP Down", Qt::Key_Down, pad, false, "next");
    row("KP 0", Qt::Key_0, pad, false, "next");
    row("KP Insert", Qt::Key_Insert, pad, false, "next");
    row("Up", Qt::Key_Up, none, false, "prev");
    row("KP 8", Qt::Key_8, pad, false, "prev");
    row("KP Up", Qt::Key_Up, pad, false, "prev");
    row("KP 8, timed", Qt::Key_8, pad, true, "prev");
    row("X", Qt::Key_X, none, false, "hide");
    row("KP point", Qt::Key_Period, pad, false, "hide");
    row("KP Delete", Qt::Key_Delete, pad, false, "hide");
    // Moving the display, start / pause and the speed are not stepping.
    row("Ctrl Up moves, does not step", Qt::Key_Up, ctrl, false, "up");
    row("Ctrl Down moves, does not step", Qt::Key_Down, ctrl, false, "down");
    row("Space, timed", Qt::Key_Space, none, true, "play");
    row("KP Insert, timed", Qt::Key_Insert, pad, true, "play");
    row("KP 0, timed", Qt::Key_0, pad, true, "play");
    row("Shift P", Qt::Key_P, shift, false, "none");
    row("Shift M", Qt::Key_M, shift, false, "none");
    row("Shift Down", Qt::Key_Down, shift, false, "none");
    row("Shift X", Qt::Key_X, shift, false, "none");
    row("Alt Down", Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier), false, "none");
    row("Shift KP Insert", Qt::Key_Insert, pad | shift, false, "none");
    row("Insert off the keypad", Qt::Key_Insert, none, false, "none");
    row("Delete off the keypad", Qt::Key_Delete, none, false, "none");
    row("KP 5", Qt::Key_5, pad, false, "none");
    row("KP Enter", Qt::Key_Enter, pad, false, "none");
}

void tst_keys::dispatch() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(bool, srt);
    QFETCH(QString, want);
    titleOneShown(srt);
    const QRect frame = w->fraRows->geometry();
    QTest::keyClick(w->winWind, Qt::Key(key), mods);
    QCOMPARE(w->griText->currentRow(), 1);
    QCOMPARE(w->gShow, want == "next" || want == "prev");
    QCOMPARE(w->gShowButt, want != "prev");
    QCOMPARE(w->objRow1.text, want == "next" || want == "prev" ? QString() : QString("One"));
    QCOMPARE(w->fraRows->isVisible(), want != "hide");
    const int iMove = want == "down" ? 1 : want == "up" ? -1 : 0;
    QCOMPARE(w->fraRows->geometry(), frame.translated(0, iMove));
    QCOMPARE(w->gAcce, 0);
    QCOMPARE(w->gPlay, want == "play");
}

// Keypad slash flags and unflags the current row while a file is loaded; with none it does nothing.
void tst_keys::keypadSlashFlags() {
    const Qt::KeyboardModifiers pad(Qt::KeypadModifier);
    QTest::keyClick(w->winWind, Qt::Key_Slash, pad);
    QCOMPARE(w->gGridMark, 0);
    titleOneShown(false);
    QTest::keyClick(w->winWind, Qt::Key_Slash, pad);
    QCOMPARE(w->griText->item(1, 0)->text(), QString("I"));
    QCOMPARE(w->gGridMark, 1);
    QTest::keyClick(w->fraRows, Qt::Key_Slash, pad);
    QCOMPARE(w->griText->item(1, 0)->text(), QString());
    QCOMPARE(w->gGridMark, 0);
    QTest::keyClick(w->winWind, Qt::Key_Slash); // the slash off the keypad is no command
    QCOMPARE(w->gGridMark, 0);
    QCOMPARE(w->objRow1.text, QString("One"));
}

void tst_keys::sameCommandFromEveryFocus_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("background") << "background";
    QTest::newRow("display frame") << "display";
    QTest::newRow("control bar button") << "button";
    QTest::newRow("spin box") << "spin";
    QTest::newRow("title table") << "table";
}

// The same keys pressed wherever the focus is reach the same commands.
void tst_keys::sameCommandFromEveryFocus() {
    QFETCH(QString, where);
    titleOneShown(false);
    QWidget* target = w->winWind;
    if (where == "display") target = w->fraRows;
    if (where == "button") target = w->butFile;
    if (where == "spin") target = new butSpin(w->winWind, 10, 10, 0, 100, 1, 50);
    if (where == "table") target = w->griText;
    // A tool button uses the arrows itself to move the focus (as Space does), a spin box
    // keeps the digits for its value; every other key goes on to the keyboard map.
    const bool button = where == "button";
    const bool spin = where == "spin";
    const Qt::KeyboardModifiers pad(Qt::KeypadModifier);
    target->setFocus();
    QTest::keyClick(target, spin ? Qt::Key_Down : Qt::Key_2, spin ? Qt::NoModifier : pad);
    QVERIFY(w->gShow);
    QCOMPARE(w->objRow1.text, QString());
    QTest::keyClick(target, button ? Qt::Key_2 : Qt::Key_Down, button ? pad : Qt::NoModifier);
    QCOMPARE(w->objRow1.text, QString("Two"));
    QTest::keyClick(target, button ? Qt::Key_8 : Qt::Key_Up, button ? pad : Qt::NoModifier);
    QCOMPARE(w->objRow1.text, QString());
    QCOMPARE(w->griText->currentRow(), 2);
    QTest::keyClick(target, Qt::Key_X);
    QVERIFY(!w->fraRows->isVisible());
    QTest::keyClick(target, Qt::Key_Period, Qt::KeypadModifier);
    QVERIFY(w->fraRows->isVisible());
    if (auto* spin = qobject_cast<butSpin*>(target)) {
        // The spin box keeps its editing keys: a digit edits the value and reaches no command.
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_7);
        QCOMPARE(spin->value(), 7);
        QCOMPARE(w->objRow1.text, QString());
    }
}

QTEST_MAIN(tst_keys)
#include "tst_keys.moc"
