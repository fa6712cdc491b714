#pragma once

#include "CommandTable.h"

#include <Qt>

class KeyboardLetters;
class QKeyEvent;

// The four modifier states a key is looked up in; anything else is Other and maps to nothing.
enum class KeyState : int { None, Shift, Ctrl, Keypad, Other };

// Exactly no modifier, Shift alone, Ctrl alone or the keypad flag alone; never a superset.
KeyState keyState(Qt::KeyboardModifiers pMods);

// The command of a key press. pAuto: a SubRip file drives the display by time (Space and
// keypad 0 / Insert start or pause instead of stepping). pGridShow: a title file is loaded
// (keypad slash flags rows only then).
Command keyCommand(int pKey, Qt::KeyboardModifiers pMods, bool pAuto, bool pGridShow);

// One row of the key table. command is the command of the key, or Command::None for the keys whose
// command depends on the mode: Space and keypad 0 / Insert (startOrNext), keypad slash (markLoaded).
struct KeyBinding {
    KeyState state;
    int key;
    Command command;
    bool startOrNext;
    bool markLoaded;
};
// The whole key table, pCount receiving its length.
const KeyBinding* keyBindings(int* pCount);

// The key of a key press as the key table knows it. On a layout whose letter keys give other
// scripts (Greek, Russian, Hebrew, ...) a letter key gives a non-Latin key, or a punctuation mark
// (the Greek and Hebrew Q keys); it is taken by its Latin name instead: the letter the key gives
// in the first layout group that has a Latin letter there, else on the standard US layout (the
// keys are told by the window system's key code the event carries). A key stays as it is when the
// layout it was pressed in has a key of its own for that letter, so a French comma stays a comma.
// Letters, named keys, keypad keys and events without a key code stay as they are.
int latinKey(const QKeyEvent& pEvent);
// The same with the keyboard's layouts given; without them (null) only keys of other scripts than
// Latin are taken by their place on the US layout.
int latinKey(const QKeyEvent& pEvent, const KeyboardLetters* pLayouts);
