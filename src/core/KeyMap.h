#pragma once

#include <Qt>

class KeyboardLetters;
class QKeyEvent;

// The keyboard commands of the main window, one per operation a key can reach.
enum class KeyCommand : int {
    None,
    AutoStar, // start / pause timed playback
    ButtNext, // step forward
    ButtPrev, // step backward
    AutoJump, // jump forward while playing
    AutoBack, // jump backward while playing
    AutoAcce, // timer speed +1 %
    AutoDece, // timer speed -1 %
    RowsShow, // hide / show the display
    RowsLocU, // move the display one pixel
    RowsLocD,
    RowsLocL,
    RowsLocR,
    RowsLocUFast, // move the display five pixels
    RowsLocDFast,
    RowsLocLFast,
    RowsLocRFast,
    HelpDial,
    ClearGrid,
    GridEditButt,
    FileInfoDial,
    FileDial,
    WindExitDial,
    SettShow,
    TestTogg,
    GridUndo,
    GridMarkRows, // flag / unflag the current row
    GridGoto,     // go to a title by its number
    GridFind,     // find a text in the titles
    AutoRateMenu, // the frame-rate ratios for the clock's speed
    AutoLearn,    // take the speed the re-syncs suggest
    RecoTogg,     // start / stop recording a rehearsal
};

// The four modifier states a key is looked up in; anything else is Other and maps to nothing.
enum class KeyState : int { None, Shift, Ctrl, Keypad, Other };

// Exactly no modifier, Shift alone, Ctrl alone or the keypad flag alone; never a superset.
KeyState keyState(Qt::KeyboardModifiers pMods);

// The command of a key press. pAuto: a SubRip file drives the display by time (Space and
// keypad 0 / Insert start or pause instead of stepping). pGridShow: a title file is loaded
// (keypad slash flags rows only then).
KeyCommand keyCommand(int pKey, Qt::KeyboardModifiers pMods, bool pAuto, bool pGridShow);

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
