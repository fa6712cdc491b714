#include "KeyMap.h"

#include "KeyboardLetters.h"

#include <QKeyEvent>

#include <memory>

namespace {

// Placeholders for the two entries whose command depends on the program's mode.
enum Flagged : int { kStartOrNext = -1, kMarkWhenLoaded = -2 };

struct KeyEntry {
    KeyState state;
    int key;
    int command; // a KeyCommand, or a Flagged placeholder
};

constexpr int C(KeyCommand c) {
    return static_cast<int>(c);
}

using K = KeyCommand;
using S = KeyState;

// The whole key table. The keypad rows give each physical key twice: with Num Lock on
// (digits, point) and off (Insert, End, arrows, ...); both arrive with the keypad flag.
constexpr KeyEntry kTable[] = {
    // no modifier
    {S::None, Qt::Key_Space, kStartOrNext},
    {S::None, Qt::Key_Down, C(K::ButtNext)},
    {S::None, Qt::Key_Up, C(K::ButtPrev)},
    {S::None, Qt::Key_Right, C(K::AutoJump)},
    {S::None, Qt::Key_Left, C(K::AutoBack)},
    {S::None, Qt::Key_Plus, C(K::AutoAcce)},
    {S::None, Qt::Key_P, C(K::AutoAcce)},
    {S::None, Qt::Key_Minus, C(K::AutoDece)},
    {S::None, Qt::Key_M, C(K::AutoDece)},
    {S::None, Qt::Key_X, C(K::RowsShow)},
    {S::None, Qt::Key_PageUp, C(K::RowsLocU)},
    {S::None, Qt::Key_PageDown, C(K::RowsLocD)},
    {S::None, Qt::Key_Home, C(K::RowsLocL)},
    {S::None, Qt::Key_End, C(K::RowsLocR)},
    {S::None, Qt::Key_F1, C(K::HelpDial)},
    {S::None, Qt::Key_R, C(K::AutoRateMenu)},
    {S::None, Qt::Key_L, C(K::AutoLearn)},
    // Shift
    {S::Shift, Qt::Key_Plus, C(K::AutoAcce)},
    {S::Shift, Qt::Key_PageUp, C(K::RowsLocUFast)},
    {S::Shift, Qt::Key_PageDown, C(K::RowsLocDFast)},
    {S::Shift, Qt::Key_Home, C(K::RowsLocLFast)},
    {S::Shift, Qt::Key_End, C(K::RowsLocRFast)},
    // Ctrl
    {S::Ctrl, Qt::Key_C, C(K::ClearGrid)},
    {S::Ctrl, Qt::Key_E, C(K::GridEditButt)},
    {S::Ctrl, Qt::Key_F, C(K::GridFind)},
    {S::Ctrl, Qt::Key_G, C(K::GridGoto)},
    {S::Ctrl, Qt::Key_I, C(K::FileInfoDial)},
    {S::Ctrl, Qt::Key_O, C(K::FileDial)},
    {S::Ctrl, Qt::Key_Q, C(K::WindExitDial)},
    {S::Ctrl, Qt::Key_S, C(K::SettShow)},
    {S::Ctrl, Qt::Key_T, C(K::TestTogg)},
    {S::Ctrl, Qt::Key_Z, C(K::GridUndo)},
    {S::Ctrl, Qt::Key_Up, C(K::RowsLocU)},
    {S::Ctrl, Qt::Key_Down, C(K::RowsLocD)},
    {S::Ctrl, Qt::Key_Left, C(K::RowsLocL)},
    {S::Ctrl, Qt::Key_Right, C(K::RowsLocR)},
    {S::Ctrl, Qt::Key_R, C(K::RecoTogg)},
    // keypad
    {S::Keypad, Qt::Key_0, kStartOrNext},
    {S::Keypad, Qt::Key_Insert, kStartOrNext},
    {S::Keypad, Qt::Key_2, C(K::ButtNext)},
    {S::Keypad, Qt::Key_Down, C(K::ButtNext)},
    {S::Keypad, Qt::Key_8, C(K::ButtPrev)},
    {S::Keypad, Qt::Key_Up, C(K::ButtPrev)},
    {S::Keypad, Qt::Key_6, C(K::AutoJump)},
    {S::Keypad, Qt::Key_Right, C(K::AutoJump)},
    {S::Keypad, Qt::Key_4, C(K::AutoBack)},
    {S::Keypad, Qt::Key_Left, C(K::AutoBack)},
    {S::Keypad, Qt::Key_9, C(K::RowsLocU)},
    {S::Keypad, Qt::Key_PageUp, C(K::RowsLocU)},
    {S::Keypad, Qt::Key_3, C(K::RowsLocD)},
    {S::Keypad, Qt::Key_PageDown, C(K::RowsLocD)},
    {S::Keypad, Qt::Key_7, C(K::RowsLocL)},
    {S::Keypad, Qt::Key_Home, C(K::RowsLocL)},
    {S::Keypad, Qt::Key_1, C(K::RowsLocR)},
    {S::Keypad, Qt::Key_End, C(K::RowsLocR)},
    {S::Keypad, Qt::Key_Period, C(K::RowsShow)},
    {S::Keypad, Qt::Key_Delete, C(K::RowsShow)},
    {S::Keypad, Qt::Key_Plus, C(K::AutoAcce)},
    {S::Keypad, Qt::Key_Minus, C(K::AutoDece)},
    {S::Keypad, Qt::Key_Slash, kMarkWhenLoaded},
    // keypad 5 gives Clear with Num Lock off
    {S::Keypad, Qt::Key_5, C(K::AutoLearn)},
    {S::Keypad, Qt::Key_Clear, C(K::AutoLearn)},
    {S::Keypad, Qt::Key_Asterisk, C(K::RecoTogg)},
};

} // namespace

KeyState keyState(Qt::KeyboardModifiers pMods) {
    if (pMods == Qt::NoModifier) return KeyState::None;
    if (pMods == Qt::ShiftModifier) return KeyState::Shift;
    if (pMods == Qt::ControlModifier) return KeyState::Ctrl;
    if (pMods == Qt::KeypadModifier) return KeyState::Keypad;
    return KeyState::Other;
}

KeyCommand keyCommand(int pKey, Qt::KeyboardModifiers pMods, bool pAuto, bool pGridShow) {
    const KeyState state = keyState(pMods);
    if (state == KeyState::Other) return KeyCommand::None;
    for (const KeyEntry& e : kTable) {
        if (e.state != state || e.key != pKey) continue;
        switch (e.command) {
        case kStartOrNext:
            return pAuto ? KeyCommand::AutoStar : KeyCommand::ButtNext;
        case kMarkWhenLoaded:
            return pGridShow ? KeyCommand::GridMarkRows : KeyCommand::None;
        default:
            return static_cast<KeyCommand>(e.command);
        }
    }
    return KeyCommand::None;
}

namespace {

// The US layout, where each key has its Latin letter by which the shortcuts are known.
const KeyboardLetters* usLetters() {
    static const std::unique_ptr<KeyboardLetters> us = KeyboardLetters::fromNames(QStringLiteral("us"));
    return us.get();
}

// Letters, named keys, keypad keys and synthetic presses are what they say.
bool keyStands(const QKeyEvent& pEvent) {
    const int iKey = pEvent.key();
    return (iKey >= Qt::Key_A && iKey <= Qt::Key_Z) || iKey >= Qt::Key_Escape ||
           pEvent.nativeScanCode() == 0 || (pEvent.modifiers() & Qt::KeypadModifier);
}

} // namespace

int latinKey(const QKeyEvent& pEvent) {
    // The server's keymap is read once and again whenever a key shows that it has changed.
    static std::unique_ptr<KeyboardLetters> server = KeyboardLetters::fromServer();
    static bool bServer = bool(server);
    if (keyStands(pEvent)) return pEvent.key();
    if (bServer && (!server || server->groupOf(pEvent.nativeScanCode(), pEvent.nativeVirtualKey()) < 0))
        server = KeyboardLetters::fromServer();
    return latinKey(pEvent, server.get());
}

int latinKey(const QKeyEvent& pEvent, const KeyboardLetters* pLayouts) {
    const int iKey = pEvent.key();
    const quint32 iCode = pEvent.nativeScanCode();
    if (keyStands(pEvent)) return iKey;
    // Without the layouts a punctuation mark cannot be told from the same mark on a Latin layout.
    if (!pLayouts && iKey < 0x80) return iKey;
    int iLett = 0;
    if (pLayouts)
        for (int g = 0; g < pLayouts->groups(iCode) && !iLett; ++g)
            iLett = pLayouts->letterAt(iCode, g);
    const KeyboardLetters* us = usLetters();
    if (!iLett && us) iLett = us->letterAt(iCode, 0);
    if (!iLett) return iKey;
    if (pLayouts) {
        int iGrou = pLayouts->groupOf(iCode, pEvent.nativeVirtualKey());
        // X11 keeps the group in bits 13 and 14 of the state
        if (iGrou < 0) iGrou = int((pEvent.nativeModifiers() >> 13) & 3);
        if (pLayouts->groupHasLetter(iGrou, iLett)) return iKey;
    }
    return iLett;
}
