/*
 * Holds one constant row per command and answers lookups on it by id and by address. A row's
 * position in the table is its id, a rule checked at compile time, so the id lookup is a plain
 * index while the address lookup walks the rows. Neither lookup can fail: both fall back to
 * Command::None. A separate switch turns refusal codes into short phrases for the operator.
 */
#include "CommandTable.h"

#include <cstring>

namespace {

using C = Command;
using W = CommandWhen;
using A = CommandArgs;

// In the order of the ids.
constexpr CommandName kNames[] = {
    {C::None, "nothing", nullptr, W::Always, A::Button, false},
    {C::ButtNext, "step forward", "/velto/next", W::Always, A::Button, false},
    {C::ButtPrev, "step backward", "/velto/prev", W::Always, A::Button, false},
    {C::ButtBlan, "blank", "/velto/blank", W::Always, A::Button, false},
    {C::AutoStar, "play / pause", nullptr, W::Always, A::Button, false},
    {C::AutoPlay, "play", "/velto/play", W::Stopped, A::Button, false},
    {C::AutoPaus, "pause", "/velto/pause", W::Playing, A::Button, false},
    {C::AutoJump, "jump forward", "/velto/jump", W::Playing, A::Button, false},
    {C::AutoBack, "jump backward", "/velto/back", W::Playing, A::Button, false},
    {C::AutoAcce, "faster", "/velto/faster", W::Always, A::Button, false},
    {C::AutoDece, "slower", "/velto/slower", W::Always, A::Button, false},
    {C::AutoRate, "speed", "/velto/rate", W::Always, A::Rate, false},
    {C::AutoRateMenu, "frame-rate ratios", nullptr, W::Always, A::Button, true},
    {C::AutoLearn, "learn the speed", "/velto/learn", W::Always, A::Button, false},
    {C::RowsShow, "hide / show", nullptr, W::Always, A::Button, false},
    {C::RowsShowOn, "show", "/velto/show", W::Hidden, A::Button, false},
    {C::RowsHide, "hide", "/velto/hide", W::Shown, A::Button, false},
    {C::RowsLocU, "display up", nullptr, W::Always, A::Button, false},
    {C::RowsLocD, "display down", nullptr, W::Always, A::Button, false},
    {C::RowsLocL, "display left", nullptr, W::Always, A::Button, false},
    {C::RowsLocR, "display right", nullptr, W::Always, A::Button, false},
    {C::RowsLocUFast, "display up, fast", nullptr, W::Always, A::Button, false},
    {C::RowsLocDFast, "display down, fast", nullptr, W::Always, A::Button, false},
    {C::RowsLocLFast, "display left, fast", nullptr, W::Always, A::Button, false},
    {C::RowsLocRFast, "display right, fast", nullptr, W::Always, A::Button, false},
    {C::HelpDial, "help", nullptr, W::Always, A::Button, false},
    {C::ClearGrid, "clear", "/velto/clear", W::Always, A::Clear, true},
    {C::GridEditButt, "edit", nullptr, W::Always, A::Button, false},
    {C::FileInfoDial, "file info", nullptr, W::Always, A::Button, true},
    {C::FileDial, "open", nullptr, W::Always, A::Button, true},
    {C::WindExitDial, "quit", nullptr, W::Always, A::Button, false},
    {C::SettShow, "settings", nullptr, W::Always, A::Button, true},
    {C::TestTogg, "test card", nullptr, W::Always, A::Button, false},
    {C::GridUndo, "undo", nullptr, W::Always, A::Button, false},
    {C::GridMarkRows, "flag the row", nullptr, W::Loaded, A::Button, false},
    {C::GridGoto, "go to a title", nullptr, W::Always, A::Button, true},
    {C::GridGotoRow, "go to title", "/velto/goto", W::Loaded, A::Row, false},
    {C::GridFind, "find", nullptr, W::Always, A::Button, true},
    {C::RecoTogg, "record", "/velto/record", W::Always, A::Button, true},
};

// Evaluated by the compiler through the static_assert below, so a misplaced row stops the build
// instead of giving a command another one's name and conditions.
constexpr bool inOrder() {
    for (int i = 0; i < int(sizeof kNames / sizeof kNames[0]); ++i)
        if (int(kNames[i].id) != i) return false;
    // The loop alone would accept a table that lacks its last rows. Comparing the size with Count
    // catches an id added to the enum without a row, for which commandName would index past the
    // end.
    return int(sizeof kNames / sizeof kNames[0]) == int(Command::Count);
}
static_assert(inOrder(), "one row per command, in the order of the ids");

} // namespace

const CommandName& commandName(Command pId) {
    const int i = int(pId);
    // Negative ids, None and Count or above all end at row 0. The reference is to static data, so
    // callers may keep it.
    return i > 0 && i < int(Command::Count) ? kNames[i] : kNames[0];
}

Command commandAt(const QByteArray& pAddress) {
    // Rows without an address are skipped, so a command such as AutoStar cannot be reached from
    // here. The whole address must match, case included: "/velto/goto" gives GridGotoRow,
    // "/velto/goto/" gives None.
    for (const CommandName& c : kNames)
        if (c.address && pAddress == c.address) return c.id;
    return Command::None;
}

const char* commandRefusalText(CommandRefusal pWhy) {
    switch (pWhy) {
    case CommandRefusal::None:
        return "";
    case CommandRefusal::Loading:
        return "a title file is loading";
    case CommandRefusal::Question:
        return "a question is open";
    case CommandRefusal::NoFile:
        return "no title file is loaded";
    case CommandRefusal::NotTimed:
        return "not a timed (.srt) file";
    // These reasons name the state found, not the one required: AutoPlay needs a stopped clock and
    // is refused with Playing, as RowsHide is with Hidden.
    case CommandRefusal::Playing:
        return "the clock is running";
    case CommandRefusal::NotPlaying:
        return "the clock is not running";
    case CommandRefusal::Hidden:
        return "the display is hidden";
    case CommandRefusal::Shown:
        return "the display is shown";
    case CommandRefusal::NoSuchTitle:
        return "no such title";
    case CommandRefusal::Unbound:
        return "not available";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new reason lacks its text.
    return "not now";
}
