#include "KeyMap.h"

#include <QtTest>

Q_DECLARE_METATYPE(KeyCommand)

// The keyboard command map as data: every mapped key in each of its four modifier
// states, both halves of each keypad pair, the mode-dependent keys, and the presses
// that must do nothing.
class tst_keymap : public QObject {
    Q_OBJECT
private slots:
    void command_data();
    void command();
    void modifierStates_data();
    void modifierStates();
    void latinFallback_data();
    void latinFallback();
};

namespace {
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;
} // namespace

void tst_keymap::command_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<bool>("autoMode");
    QTest::addColumn<bool>("gridShow");
    QTest::addColumn<KeyCommand>("want");
    using K = KeyCommand;
    auto row = [](const char* name, int key, Qt::KeyboardModifiers mods, K want, bool autoMode = false,
                  bool gridShow = true) {
        QTest::newRow(name) << key << mods << autoMode << gridShow << want;
    };

    // No modifier.
    row("Space, text file", Qt::Key_Space, kNone, K::ButtNext);
    row("Space, timed", Qt::Key_Space, kNone, K::AutoStar, true);
    row("Down", Qt::Key_Down, kNone, K::ButtNext);
    row("Down, timed", Qt::Key_Down, kNone, K::ButtNext, true);
    row("Up", Qt::Key_Up, kNone, K::ButtPrev);
    row("Right", Qt::Key_Right, kNone, K::AutoJump);
    row("Left", Qt::Key_Left, kNone, K::AutoBack);
    row("+", Qt::Key_Plus, kNone, K::AutoAcce);
    row("P", Qt::Key_P, kNone, K::AutoAcce);
    row("-", Qt::Key_Minus, kNone, K::AutoDece);
    row("M", Qt::Key_M, kNone, K::AutoDece);
    row("X", Qt::Key_X, kNone, K::RowsShow);
    row("Page Up", Qt::Key_PageUp, kNone, K::RowsLocU);
    row("Page Down", Qt::Key_PageDown, kNone, K::RowsLocD);
    row("Home", Qt::Key_Home, kNone, K::RowsLocL);
    row("End", Qt::Key_End, kNone, K::RowsLocR);
    row("F1", Qt::Key_F1, kNone, K::HelpDial);

    // Shift.
    row("Shift +", Qt::Key_Plus, kShift, K::AutoAcce);
    row("Shift Page Up", Qt::Key_PageUp, kShift, K::RowsLocUFast);
    row("Shift Page Down", Qt::Key_PageDown, kShift, K::RowsLocDFast);
    row("Shift Home", Qt::Key_Home, kShift, K::RowsLocLFast);
    row("Shift End", Qt::Key_End, kShift, K::RowsLocRFast);

    // Ctrl.
    row("Ctrl C", Qt::Key_C, kCtrl, K::ClearGrid);
    row("Ctrl E", Qt::Key_E, kCtrl, K::GridEditButt);
    row("Ctrl F", Qt::Key_F, kCtrl, K::GridFind);
    row("Ctrl G", Qt::Key_G, kCtrl, K::GridGoto);
    row("Ctrl I", Qt::Key_I, kCtrl, K::FileInfoDial);
    row("Ctrl O", Qt::Key_O, kCtrl, K::FileDial);
    row("Ctrl O, no file", Qt::Key_O, kCtrl, K::FileDial, false, false);
    row("Ctrl Q", Qt::Key_Q, kCtrl, K::WindExitDial);
    row("Ctrl S", Qt::Key_S, kCtrl, K::SettShow);
    row("Ctrl S, no file", Qt::Key_S, kCtrl, K::SettShow, false, false);
    row("Ctrl T", Qt::Key_T, kCtrl, K::TestTogg);
    row("Ctrl Z", Qt::Key_Z, kCtrl, K::GridUndo);
    row("Ctrl Up moves, Up steps", Qt::Key_Up, kCtrl, K::RowsLocU);
    row("Ctrl Down", Qt::Key_Down, kCtrl, K::RowsLocD);
    row("Ctrl Left", Qt::Key_Left, kCtrl, K::RowsLocL);
    row("Ctrl Right", Qt::Key_Right, kCtrl, K::RowsLocR);

    // Keypad, Num Lock on and off.
    row("KP 0", Qt::Key_0, kPad, K::ButtNext);
    row("KP Insert", Qt::Key_Insert, kPad, K::ButtNext);
    row("KP 0, timed", Qt::Key_0, kPad, K::AutoStar, true);
    row("KP Insert, timed", Qt::Key_Insert, kPad, K::AutoStar, true);
    row("KP 2", Qt::Key_2, kPad, K::ButtNext);
    row("KP Down", Qt::Key_Down, kPad, K::ButtNext);
    row("KP 8", Qt::Key_8, kPad, K::ButtPrev);
    row("KP Up", Qt::Key_Up, kPad, K::ButtPrev);
    row("KP 6", Qt::Key_6, kPad, K::AutoJump);
    row("KP Right", Qt::Key_Right, kPad, K::AutoJump);
    row("KP 4", Qt::Key_4, kPad, K::AutoBack);
    row("KP Left", Qt::Key_Left, kPad, K::AutoBack);
    row("KP 9", Qt::Key_9, kPad, K::RowsLocU);
    row("KP Page Up", Qt::Key_PageUp, kPad, K::RowsLocU);
    row("KP 3", Qt::Key_3, kPad, K::RowsLocD);
    row("KP Page Down", Qt::Key_PageDown, kPad, K::RowsLocD);
    row("KP 7", Qt::Key_7, kPad, K::RowsLocL);
    row("KP Home", Qt::Key_Home, kPad, K::RowsLocL);
    row("KP 1", Qt::Key_1, kPad, K::RowsLocR);
    row("KP End", Qt::Key_End, kPad, K::RowsLocR);
    row("KP .", Qt::Key_Period, kPad, K::RowsShow);
    row("KP Delete", Qt::Key_Delete, kPad, K::RowsShow);
    row("KP +", Qt::Key_Plus, kPad, K::AutoAcce);
    row("KP -", Qt::Key_Minus, kPad, K::AutoDece);
    row("KP /, file loaded", Qt::Key_Slash, kPad, K::GridMarkRows);
    row("KP /, timed", Qt::Key_Slash, kPad, K::GridMarkRows, true);
    row("KP /, no file", Qt::Key_Slash, kPad, K::None, false, false);
    row("KP 5", Qt::Key_5, kPad, K::AutoLearn, true);
    row("KP 5, Num Lock off", Qt::Key_Clear, kPad, K::AutoLearn, true);
    row("KP *", Qt::Key_Asterisk, kPad, K::RecoTogg);
    // The clock's speed: the frame-rate ratios, the learned speed; recording a rehearsal.
    row("R", Qt::Key_R, kNone, K::AutoRateMenu, true);
    row("L", Qt::Key_L, kNone, K::AutoLearn, true);
    row("Ctrl R", Qt::Key_R, kCtrl, K::RecoTogg);
    row("Shift R", Qt::Key_R, kShift, K::None);
    row("Ctrl L", Qt::Key_L, kCtrl, K::None);

    // Presses that do nothing.
    row("Shift P", Qt::Key_P, kShift, K::None);
    row("Shift M", Qt::Key_M, kShift, K::None);
    row("Shift X", Qt::Key_X, kShift, K::None);
    row("Shift Down", Qt::Key_Down, kShift, K::None);
    row("Shift Space", Qt::Key_Space, kShift, K::None);
    row("Ctrl P", Qt::Key_P, kCtrl, K::None);
    row("Ctrl Space", Qt::Key_Space, kCtrl, K::None);
    row("Ctrl Page Up", Qt::Key_PageUp, kCtrl, K::None);
    row("O alone", Qt::Key_O, kNone, K::None);
    row("C alone", Qt::Key_C, kNone, K::None);
    row("Ctrl Shift O", Qt::Key_O, kCtrl | kShift, K::None);
    row("Alt Down", Qt::Key_Down, Qt::AltModifier, K::None);
    row("Meta Up", Qt::Key_Up, Qt::MetaModifier, K::None);
    row("Alt F1", Qt::Key_F1, Qt::AltModifier, K::None);
    row("Shift KP Insert", Qt::Key_Insert, kPad | kShift, K::None);
    row("Ctrl KP 2", Qt::Key_2, kPad | kCtrl, K::None);
    row("Shift KP +", Qt::Key_Plus, kPad | kShift, K::None);
    row("Insert off the keypad", Qt::Key_Insert, kNone, K::None);
    row("Delete off the keypad", Qt::Key_Delete, kNone, K::None);
    row("digit 2 off the keypad", Qt::Key_2, kNone, K::None);
    row("slash off the keypad", Qt::Key_Slash, kNone, K::None);
    row("period off the keypad", Qt::Key_Period, kNone, K::None);
    row("KP Enter", Qt::Key_Enter, kPad, K::None);
    row("Return", Qt::Key_Return, kNone, K::None);
    row("KP X is no key", Qt::Key_X, kPad, K::None);
    row("KP F1 is no key", Qt::Key_F1, kPad, K::None);
    row("Escape", Qt::Key_Escape, kNone, K::None);
    row("Exclamation", Qt::Key_Exclam, kNone, K::None);
    row("F3", Qt::Key_F3, kNone, K::None);
    row("F alone", Qt::Key_F, kNone, K::None);
    row("Ctrl Shift G", Qt::Key_G, kCtrl | kShift, K::None);
}

void tst_keymap::command() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(bool, autoMode);
    QFETCH(bool, gridShow);
    QFETCH(KeyCommand, want);
    QCOMPARE(int(keyCommand(key, mods, autoMode, gridShow)), int(want));
}

void tst_keymap::modifierStates_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<int>("want");
    QTest::newRow("none") << kNone << int(KeyState::None);
    QTest::newRow("Shift") << kShift << int(KeyState::Shift);
    QTest::newRow("Ctrl") << kCtrl << int(KeyState::Ctrl);
    QTest::newRow("keypad") << kPad << int(KeyState::Keypad);
    QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier) << int(KeyState::Other);
    QTest::newRow("Ctrl Shift") << (kCtrl | kShift) << int(KeyState::Other);
    QTest::newRow("keypad Shift") << (kPad | kShift) << int(KeyState::Other);
    QTest::newRow("keypad Ctrl") << (kPad | kCtrl) << int(KeyState::Other);
    QTest::newRow("group switch") << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << int(KeyState::Other);
}

void tst_keymap::modifierStates() {
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(int, want);
    QCOMPARE(int(keyState(mods)), want);
}

// Letter keys on other scripts' layouts are taken by their place on the keyboard; Latin keys, named
// keys and keys without a letter place stay as they are.
void tst_keymap::latinFallback_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("want");
    // Russian: O is Щ, Q is Й, X is Ч, P is З, M is Ь, F is А
    QTest::newRow("ru Ctrl+O") << 0x0429 << 32u << int(Qt::Key_O);
    QTest::newRow("ru Ctrl+Q") << 0x0419 << 24u << int(Qt::Key_Q);
    QTest::newRow("ru X") << 0x0427 << 53u << int(Qt::Key_X);
    QTest::newRow("ru P") << 0x0417 << 33u << int(Qt::Key_P);
    QTest::newRow("ru M") << 0x042C << 58u << int(Qt::Key_M);
    QTest::newRow("ru Ctrl+F") << 0x0410 << 41u << int(Qt::Key_F);
    QTest::newRow("ru Ctrl+L") << 0x0414 << 46u << int(Qt::Key_L);
    // Greek: T is Τ, Z is Ζ, S is Σ, C is Ψ
    QTest::newRow("el Ctrl+T") << 0x03A4 << 28u << int(Qt::Key_T);
    QTest::newRow("el Ctrl+Z") << 0x0396 << 52u << int(Qt::Key_Z);
    QTest::newRow("el Ctrl+S") << 0x03A3 << 39u << int(Qt::Key_S);
    QTest::newRow("el Ctrl+C") << 0x03A8 << 54u << int(Qt::Key_C);
    // Latin layouts are never moved: a French A sits where Q is on a US keyboard.
    QTest::newRow("fr A on the Q key") << int(Qt::Key_A) << 24u << int(Qt::Key_A);
    QTest::newRow("de Z on the Y key") << int(Qt::Key_Z) << 29u << int(Qt::Key_Z);
    QTest::newRow("named key") << int(Qt::Key_F1) << 67u << int(Qt::Key_F1);
    QTest::newRow("keypad Insert") << int(Qt::Key_Insert) << 90u << int(Qt::Key_Insert);
    // A non-Latin key off the letter rows, or with no key code (a synthetic event), stays.
    QTest::newRow("ru ё") << 0x0401 << 49u << 0x0401;
    QTest::newRow("no key code") << 0x0429 << 0u << 0x0429;
    QTest::newRow("past the last row") << 0x0416 << 59u << 0x0416;
}

void tst_keymap::latinFallback() {
    QFETCH(int, key);
    QFETCH(uint, code);
    QFETCH(int, want);
    QCOMPARE(latinKey(key, code), want);
}

QTEST_GUILESS_MAIN(tst_keymap)
#include "tst_keymap.moc"
