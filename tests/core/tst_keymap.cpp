#include "KeyMap.h"

#include "KeyboardLetters.h"

#include <QKeyEvent>
#include <QtTest>

#include <xkbcommon/xkbcommon.h>

Q_DECLARE_METATYPE(Command)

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
    void latinLayouts_data();
    void latinLayouts();
    void latinLayoutsKept_data();
    void latinLayoutsKept();
    void latinKeypad();
};

namespace {
// These have the flag set type, not that of a single enumerator, because Qt Test checks each
// streamed value against the exact type of its column.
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
    QTest::addColumn<Command>("want");
    using K = Command;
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
    QFETCH(Command, want);
    QCOMPARE(int(keyCommand(key, mods, autoMode, gridShow)), int(want));
}

void tst_keymap::modifierStates_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    // Held as int, which spares KeyState the meta type registration that KeyCommand has.
    QTest::addColumn<int>("want");
    QTest::newRow("none") << kNone << int(KeyState::None);
    QTest::newRow("Shift") << kShift << int(KeyState::Shift);
    QTest::newRow("Ctrl") << kCtrl << int(KeyState::Ctrl);
    QTest::newRow("keypad") << kPad << int(KeyState::Keypad);
    QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier) << int(KeyState::Other);
    // Two modifiers never add up to one of the single states: Ctrl with Shift is Other, neither
    // Ctrl nor Shift.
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

// A press as the window system gives it: the Qt key, its key code, keysym and X state.
QKeyEvent press(int pKey, Qt::KeyboardModifiers pMods, quint32 pCode, quint32 pSym = 0, quint32 pState = 0) {
    return QKeyEvent(QEvent::KeyPress, pKey, pMods, pCode, pSym, pState, QString());
}

// Without the layouts (no X server) letter keys of other scripts are taken by their place on the
// US keyboard; Latin keys, punctuation, named keys and keys without a letter place stay.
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
    QTest::newRow("fr comma on the M key") << int(Qt::Key_Comma) << 58u << int(Qt::Key_Comma);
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
    if (!KeyboardLetters::fromNames("us")) QSKIP("no xkb data (package xkb-data)");
    QCOMPARE(latinKey(press(key, kCtrl, code), nullptr), want);
}

namespace {

// What a key of an xkb keymap gives without modifiers in one group: its keysym and the Qt key
// that Qt makes of it (the upper case of its character).
struct KeyOut {
    quint32 sym = 0;
    int key = 0;
};

class Xkb {
public:
    explicit Xkb(const char* pLayouts) {
        cont = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        xkb_rule_names names = {};
        names.rules = "evdev";
        names.model = "pc105";
        names.layout = pLayouts;
        if (cont) map = xkb_keymap_new_from_names(cont, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    ~Xkb() {
        xkb_keymap_unref(map);
        xkb_context_unref(cont);
    }
    KeyOut at(quint32 pCode, int pGroup) const {
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(map, pCode, xkb_layout_index_t(pGroup), 0, &syms) != 1)
            return {};
        const char32_t c = char32_t(xkb_keysym_to_utf32(syms[0]));
        return {syms[0], int(QChar::toUpper(c))};
    }
    // The key code of a letter on this keymap's first group.
    quint32 codeOf(char pLetter) const {
        for (xkb_keycode_t c = xkb_keymap_min_keycode(map); c <= xkb_keymap_max_keycode(map); ++c)
            if (at(c, 0).key == pLetter) return c;
        return 0;
    }
    xkb_context* cont = nullptr;
    xkb_keymap* map = nullptr;
};

// Every letter of the key map: Ctrl with C, E, F, G, I, O, Q, S, T, Z; P, M and X alone.
const char kLetters[] = "CEFGIOQSTZPMX";

} // namespace

// On each layout, every letter key of the key map is found by its Latin name from the key code
// the server sends with it, in the group the layout is in; with a Latin group first the letter is
// that group's.
void tst_keymap::latinLayouts_data() {
    QTest::addColumn<QString>("layouts");
    QTest::addColumn<int>("group");
    for (const char* l : {"gr", "ru", "ua", "il", "ara", "th"})
        QTest::newRow(l) << QString(l) << 0;
    QTest::newRow("us,gr in Greek") << QString("us,gr") << 1;
    QTest::newRow("us,ru in Russian") << QString("us,ru") << 1;
    QTest::newRow("us,il in Hebrew") << QString("us,il") << 1;
}

void tst_keymap::latinLayouts() {
    QFETCH(QString, layouts);
    QFETCH(int, group);
    const Xkb us("us");
    const Xkb layo(qPrintable(layouts));
    const auto letters = KeyboardLetters::fromNames(layouts);
    if (!us.map || !layo.map || !letters) QSKIP("no xkb data (package xkb-data)");
    for (const char* p = kLetters; *p; ++p) {
        const quint32 code = us.codeOf(*p);
        QVERIFY2(code != 0, p);
        const KeyOut out = layo.at(code, group);
        QVERIFY2(out.key != 0 && out.key != *p, qPrintable(QString("%1 gives %2").arg(*p).arg(out.key)));
        const QKeyEvent e = press(out.key, *p == 'P' || *p == 'M' || *p == 'X' ? kNone : kCtrl, code, out.sym,
                                  quint32(group) << 13);
        QCOMPARE(latinKey(e, letters.get()), int(*p));
    }
}

// Latin layouts keep their own keys: a letter stays that letter, and a mark where another layout
// has a letter stays the mark when the layout has that letter elsewhere.
void tst_keymap::latinLayoutsKept_data() {
    QTest::addColumn<QString>("layouts");
    QTest::addColumn<int>("group");
    QTest::addColumn<char>("letter"); // what the key gives on a US keyboard
    QTest::newRow("fr: comma where M is") << QString("fr") << 0 << 'M';
    QTest::newRow("fr: A where Q is") << QString("fr") << 0 << 'Q';
    QTest::newRow("de: Z where Y is") << QString("de") << 0 << 'Y';
    QTest::newRow("us: semicolon") << QString("us") << 0 << ';';
    QTest::newRow("de,ru in German: o umlaut") << QString("de,ru") << 0 << ';';
    QTest::newRow("gr: comma") << QString("gr") << 0 << ',';
}

void tst_keymap::latinLayoutsKept() {
    QFETCH(QString, layouts);
    QFETCH(int, group);
    QFETCH(char, letter);
    const Xkb us("us");
    const Xkb layo(qPrintable(layouts));
    const auto letters = KeyboardLetters::fromNames(layouts);
    if (!us.map || !layo.map || !letters) QSKIP("no xkb data (package xkb-data)");
    const quint32 code = letter == ';' ? 47 : letter == ',' ? 59 : us.codeOf(letter);
    const KeyOut out = layo.at(code, group);
    QVERIFY(out.key != 0);
    QCOMPARE(latinKey(press(out.key, kCtrl, code, out.sym, quint32(group) << 13), letters.get()), out.key);
}

// Keypad keys and synthetic presses are never moved, whatever the layout.
void tst_keymap::latinKeypad() {
    const auto gr = KeyboardLetters::fromNames("gr");
    if (!gr) QSKIP("no xkb data (package xkb-data)");
    QCOMPARE(latinKey(press(Qt::Key_2, kPad, 88, XKB_KEY_KP_2), gr.get()), int(Qt::Key_2));
    QCOMPARE(latinKey(press(';', kCtrl, 0), gr.get()), int(';'));
    QCOMPARE(latinKey(press(Qt::Key_Return, kNone, 36, XKB_KEY_Return), gr.get()), int(Qt::Key_Return));
}

// Runs with a QCoreApplication only, so no display is needed. The include below brings in the
// meta-object code that a Q_OBJECT class defined in a .cpp needs.
QTEST_GUILESS_MAIN(tst_keymap)
#include "tst_keymap.moc"
