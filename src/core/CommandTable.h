#pragma once

#include <QByteArray>

// The operator's commands, one id each, whatever path gives them (a key, a button of the control
// bar, a remote message). The operations themselves are bound by the main window.
enum class Command : int {
    None,
    ButtNext,     // step forward
    ButtPrev,     // step backward
    ButtBlan,     // the empty line after the title shown
    AutoStar,     // start / pause timed playback
    AutoPlay,     // start timed playback (when it is not running)
    AutoPaus,     // pause timed playback (when it runs)
    AutoJump,     // jump forward while playing
    AutoBack,     // jump backward while playing
    AutoAcce,     // timer speed +1 %
    AutoDece,     // timer speed -1 %
    AutoRate,     // the clock's speed, given in ten-thousandths
    AutoRateMenu, // the frame-rate ratios for the clock's speed
    AutoLearn,    // take the speed the re-syncs suggest
    RowsShow,     // hide / show the display
    RowsShowOn,   // show the display (when it is hidden)
    RowsHide,     // hide the display (when it is shown)
    RowsLocU,     // move the display one pixel
    RowsLocD,
    RowsLocL,
    RowsLocR,
    RowsLocUFast, // move the display five pixels
    RowsLocDFast,
    RowsLocLFast,
    RowsLocRFast,
    HelpDial,
    ClearGrid, // the reset; with the value 1 without its question
    GridEditButt,
    FileInfoDial,
    FileDial,
    WindExitDial,
    SettShow,
    TestTogg,
    GridUndo,
    GridMarkRows, // flag / unflag the current row
    GridGoto,     // go to a title by its number, asked for
    GridGotoRow,  // go to the title the value names, as a click on its row
    GridFind,     // find a text in the titles
    RecoTogg,     // start / stop recording a rehearsal
    Count
};

// When a command may run. No command runs while a file loads or while a question of the program
// waits for its answer; these hold on top of that.
enum class CommandWhen : int {
    Always,
    Loaded,  // a title file is loaded
    Stopped, // a SubRip file is loaded and its clock is not running
    Playing, // a SubRip file is loaded and its clock is running
    Hidden,  // the display is hidden
    Shown,   // the display is shown
};

// Why a command may not run now.
enum class CommandRefusal : int {
    None,
    Loading,     // a title file is being read
    Question,    // a question of the program waits for its answer
    NoFile,      // Loaded: no title file
    NotTimed,    // Stopped, Playing: not a SubRip file
    Playing,     // Stopped: the clock runs
    NotPlaying,  // Playing: the clock does not run
    Hidden,      // Shown: the display is hidden
    Shown,       // Hidden: the display is shown
    NoSuchTitle, // GridGotoRow: the value names no title
    Unbound,     // no operation
};
// The reason in a few words ("a question is open").
const char* commandRefusalText(CommandRefusal pWhy);

// What arguments a remote message of the command takes.
enum class CommandArgs : int {
    Button, // none, or a tablet button's press (not zero, T) or release (zero, F)
    Row,    // one integer
    Rate,   // one number from 0.5 to 9
    Clear,  // as Button, or one int32 that is kept (1: without the question)
};

struct CommandName {
    Command id;
    const char* name;    // what the operator calls it
    const char* address; // its OSC address, or nullptr when the remote does not give it
    CommandWhen when;
    CommandArgs args;
    // It opens a question or a window that waits for its answer: refused while the quit question
    // or the settings choice is up, as every command is under any other question. Quitting is not
    // among them: its key closes the quit question again, and it may be asked at any time.
    bool asks;
};

// The row of a command; the row of Command::None for an id out of range.
const CommandName& commandName(Command pId);
// The command of an OSC address as it stands (no patterns); Command::None when none has it.
Command commandAt(const QByteArray& pAddress);
