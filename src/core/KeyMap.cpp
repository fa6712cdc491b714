/*
 * Turns key presses into commands in two steps: latinKey brings a key typed on a non-Latin layout
 * back to its Latin letter, and keyCommand looks up key and modifier state in one constant table,
 * which keyBindings also hands out whole. latinKey draws on two keymaps held in function statics:
 * the US layout, built once, and the X server's, which is replaced when a key press no longer fits
 * it. Where a keymap cannot be had, the key is judged by what is left or stays as it is.
 */
#include "KeyMap.h"

#include "KeyboardLetters.h"

#include <QKeyEvent>

#include <memory>

namespace {

using K = Command;
using S = KeyState;

// The whole key table. The keypad rows give each physical key twice: with Num Lock on
// (digits, point) and off (Insert, End, arrows, ...); both arrive with the keypad flag.
constexpr KeyBinding kTable[] = {
    // no modifier
    {S::None, Qt::Key_Space, K::None, true, false},
    {S::None, Qt::Key_Down, K::ButtNext, false, false},
    {S::None, Qt::Key_Up, K::ButtPrev, false, false},
    {S::None, Qt::Key_Right, K::AutoJump, false, false},
    {S::None, Qt::Key_Left, K::AutoBack, false, false},
    {S::None, Qt::Key_Plus, K::AutoAcce, false, false},
    {S::None, Qt::Key_P, K::AutoAcce, false, false},
    {S::None, Qt::Key_Minus, K::AutoDece, false, false},
    {S::None, Qt::Key_M, K::AutoDece, false, false},
    {S::None, Qt::Key_X, K::RowsShow, false, false},
    {S::None, Qt::Key_PageUp, K::RowsLocU, false, false},
    {S::None, Qt::Key_PageDown, K::RowsLocD, false, false},
    {S::None, Qt::Key_Home, K::RowsLocL, false, false},
    {S::None, Qt::Key_End, K::RowsLocR, false, false},
    {S::None, Qt::Key_F1, K::HelpDial, false, false},
    {S::None, Qt::Key_R, K::AutoRateMenu, false, false},
    {S::None, Qt::Key_L, K::AutoLearn, false, false},
    // Shift
    {S::Shift, Qt::Key_Plus, K::AutoAcce, false, false},
    {S::Shift, Qt::Key_PageUp, K::RowsLocUFast, false, false},
    {S::Shift, Qt::Key_PageDown, K::RowsLocDFast, false, false},
    {S::Shift, Qt::Key_Home, K::RowsLocLFast, false, false},
    {S::Shift, Qt::Key_End, K::RowsLocRFast, false, false},
    // Ctrl
    {S::Ctrl, Qt::Key_C, K::ClearGrid, false, false},
    {S::Ctrl, Qt::Key_E, K::GridEditButt, false, false},
    {S::Ctrl, Qt::Key_F, K::GridFind, false, false},
    {S::Ctrl, Qt::Key_G, K::GridGoto, false, false},
    {S::Ctrl, Qt::Key_I, K::FileInfoDial, false, false},
    {S::Ctrl, Qt::Key_O, K::FileDial, false, false},
    {S::Ctrl, Qt::Key_Q, K::WindExitDial, false, false},
    {S::Ctrl, Qt::Key_S, K::SettShow, false, false},
    {S::Ctrl, Qt::Key_T, K::TestTogg, false, false},
    {S::Ctrl, Qt::Key_Z, K::GridUndo, false, false},
    {S::Ctrl, Qt::Key_Up, K::RowsLocU, false, false},
    {S::Ctrl, Qt::Key_Down, K::RowsLocD, false, false},
    {S::Ctrl, Qt::Key_Left, K::RowsLocL, false, false},
    {S::Ctrl, Qt::Key_Right, K::RowsLocR, false, false},
    {S::Ctrl, Qt::Key_R, K::RecoTogg, false, false},
    // keypad
    {S::Keypad, Qt::Key_0, K::None, true, false},
    {S::Keypad, Qt::Key_Insert, K::None, true, false},
    {S::Keypad, Qt::Key_2, K::ButtNext, false, false},
    {S::Keypad, Qt::Key_Down, K::ButtNext, false, false},
    {S::Keypad, Qt::Key_8, K::ButtPrev, false, false},
    {S::Keypad, Qt::Key_Up, K::ButtPrev, false, false},
    {S::Keypad, Qt::Key_6, K::AutoJump, false, false},
    {S::Keypad, Qt::Key_Right, K::AutoJump, false, false},
    {S::Keypad, Qt::Key_4, K::AutoBack, false, false},
    {S::Keypad, Qt::Key_Left, K::AutoBack, false, false},
    {S::Keypad, Qt::Key_9, K::RowsLocU, false, false},
    {S::Keypad, Qt::Key_PageUp, K::RowsLocU, false, false},
    {S::Keypad, Qt::Key_3, K::RowsLocD, false, false},
    {S::Keypad, Qt::Key_PageDown, K::RowsLocD, false, false},
    {S::Keypad, Qt::Key_7, K::RowsLocL, false, false},
    {S::Keypad, Qt::Key_Home, K::RowsLocL, false, false},
    {S::Keypad, Qt::Key_1, K::RowsLocR, false, false},
    {S::Keypad, Qt::Key_End, K::RowsLocR, false, false},
    {S::Keypad, Qt::Key_Period, K::RowsShow, false, false},
    {S::Keypad, Qt::Key_Delete, K::RowsShow, false, false},
    {S::Keypad, Qt::Key_Plus, K::AutoAcce, false, false},
    {S::Keypad, Qt::Key_Minus, K::AutoDece, false, false},
    {S::Keypad, Qt::Key_Slash, K::None, false, true},
    // keypad 5 gives Clear with Num Lock off
    {S::Keypad, Qt::Key_5, K::AutoLearn, false, false},
    {S::Keypad, Qt::Key_Clear, K::AutoLearn, false, false},
    {S::Keypad, Qt::Key_Asterisk, K::RecoTogg, false, false},
};

} // namespace

// Compares for equality instead of testing single flags, so Ctrl+Shift+C is Other and does not
// clear the grid as Ctrl+C does.
KeyState keyState(Qt::KeyboardModifiers pMods) {
    if (pMods == Qt::NoModifier) return KeyState::None;
    if (pMods == Qt::ShiftModifier) return KeyState::Shift;
    if (pMods == Qt::ControlModifier) return KeyState::Ctrl;
    if (pMods == Qt::KeypadModifier) return KeyState::Keypad;
    return KeyState::Other;
}

Command keyCommand(int pKey, Qt::KeyboardModifiers pMods, bool pAuto, bool pGridShow) {
    const KeyState state = keyState(pMods);
    if (state == KeyState::Other) return Command::None;
    // The first row that matches both state and key decides; a second row for the same pair would
    // never be reached.
    for (const KeyBinding& e : kTable) {
        if (e.state != state || e.key != pKey) continue;
        // The two flags come before e.command, because their rows hold Command::None there. Keypad
        // 0 gives AutoStar with pAuto set and ButtNext without; the 0 of the main row lacks the
        // keypad flag and finds no row.
        if (e.startOrNext) return pAuto ? Command::AutoStar : Command::ButtNext;
        if (e.markLoaded) return pGridShow ? Command::GridMarkRows : Command::None;
        return e.command;
    }
    return Command::None;
}

// The array is static, so the pointer stays valid and is not to be freed. pCount may be null.
const KeyBinding* keyBindings(int* pCount) {
    if (pCount) *pCount = int(sizeof kTable / sizeof kTable[0]);
    return kTable;
}

namespace {

// The US layout, where each key has its Latin letter by which the shortcuts are known.
const KeyboardLetters* usLetters() {
    // Tried once only: if the layout cannot be built, the null is kept and latinKey does without
    // it.
    static const std::unique_ptr<KeyboardLetters> us = KeyboardLetters::fromNames(QStringLiteral("us"));
    return us.get();
}

// Letters, named keys, keypad keys and synthetic presses are what they say.
bool keyStands(const QKeyEvent& pEvent) {
    const int iKey = pEvent.key();
    // Qt numbers its named keys from Key_Escape (0x01000000) up, above any Unicode character.
    // Digits, Space, punctuation and letters of other scripts fall through and are looked up by
    // their place.
    return (iKey >= Qt::Key_A && iKey <= Qt::Key_Z) || iKey >= Qt::Key_Escape ||
           pEvent.nativeScanCode() == 0 || (pEvent.modifiers() & Qt::KeypadModifier);
}

} // namespace

int latinKey(const QKeyEvent& pEvent) {
    // The server's keymap is read once and again whenever a key shows that it has changed.
    static std::unique_ptr<KeyboardLetters> server = KeyboardLetters::fromServer();
    // Remembers whether the first read worked. Without an X server it stays false, so later
    // presses do not try again; with one, a reread that fails leaves server null and the next
    // press that gets this far tries once more.
    static bool bServer = bool(server);
    if (keyStands(pEvent)) return pEvent.key();
    if (bServer && (!server || server->groupOf(pEvent.nativeScanCode(), pEvent.nativeVirtualKey()) < 0))
        server = KeyboardLetters::fromServer();
    return latinKey(pEvent, server.get());
}

int latinKey(const QKeyEvent& pEvent, const KeyboardLetters* pLayouts) {
    const int iKey = pEvent.key();
    const quint32 iCode = pEvent.nativeScanCode();
    // Tested again because this overload can be called directly.
    if (keyStands(pEvent)) return iKey;
    // Without the layouts a punctuation mark cannot be told from the same mark on a Latin layout.
    if (!pLayouts && iKey < 0x80) return iKey;
    // The first group with a letter on this key wins. With "gr,us" the Q key gives a semicolon in
    // group 0, hence 0, and then Key_Q in group 1.
    int iLett = 0;
    if (pLayouts)
        for (int g = 0; g < pLayouts->groups(iCode) && !iLett; ++g)
            iLett = pLayouts->letterAt(iCode, g);
    const KeyboardLetters* us = usLetters();
    if (!iLett && us) iLett = us->letterAt(iCode, 0);
    // No letter in this place on any layout asked, as on a digit key.
    if (!iLett) return iKey;
    if (pLayouts) {
        // The keysym tells the group best; the event's state is asked only when the keymap does
        // not know the keysym. A state of 0x2000 gives group 1.
        int iGrou = pLayouts->groupOf(iCode, pEvent.nativeVirtualKey());
        // X11 keeps the group in bits 13 and 14 of the state
        if (iGrou < 0) iGrou = int((pEvent.nativeModifiers() >> 13) & 3);
        // On a French layout the comma sits where the US layout has M, so iLett is M; the layout
        // has an M key elsewhere and the comma stays. A Greek group has no key for Q, so its
        // semicolon goes on to become Q.
        if (pLayouts->groupHasLetter(iGrou, iLett)) return iKey;
    }
    return iLett;
}
