#include "CommandTable.h"

#include <cstring>

namespace {

using C = Command;
using W = CommandWhen;
using A = CommandArgs;

// In the order of the ids.
constexpr CommandName kNames[] = {
    {C::None, "nothing", nullptr, W::Always, A::Button},
    {C::ButtNext, "step forward", "/velto/next", W::Always, A::Button},
    {C::ButtPrev, "step backward", "/velto/prev", W::Always, A::Button},
    {C::ButtBlan, "blank", "/velto/blank", W::Always, A::Button},
    {C::AutoStar, "play / pause", nullptr, W::Always, A::Button},
    {C::AutoPlay, "play", "/velto/play", W::Stopped, A::Button},
    {C::AutoPaus, "pause", "/velto/pause", W::Playing, A::Button},
    {C::AutoJump, "jump forward", "/velto/jump", W::Playing, A::Button},
    {C::AutoBack, "jump backward", "/velto/back", W::Playing, A::Button},
    {C::AutoAcce, "faster", "/velto/faster", W::Always, A::Button},
    {C::AutoDece, "slower", "/velto/slower", W::Always, A::Button},
    {C::AutoRate, "speed", "/velto/rate", W::Always, A::Rate},
    {C::AutoRateMenu, "frame-rate ratios", nullptr, W::Always, A::Button},
    {C::AutoLearn, "learn the speed", "/velto/learn", W::Always, A::Button},
    {C::RowsShow, "hide / show", nullptr, W::Always, A::Button},
    {C::RowsShowOn, "show", "/velto/show", W::Hidden, A::Button},
    {C::RowsHide, "hide", "/velto/hide", W::Shown, A::Button},
    {C::RowsLocU, "display up", nullptr, W::Always, A::Button},
    {C::RowsLocD, "display down", nullptr, W::Always, A::Button},
    {C::RowsLocL, "display left", nullptr, W::Always, A::Button},
    {C::RowsLocR, "display right", nullptr, W::Always, A::Button},
    {C::RowsLocUFast, "display up, fast", nullptr, W::Always, A::Button},
    {C::RowsLocDFast, "display down, fast", nullptr, W::Always, A::Button},
    {C::RowsLocLFast, "display left, fast", nullptr, W::Always, A::Button},
    {C::RowsLocRFast, "display right, fast", nullptr, W::Always, A::Button},
    {C::HelpDial, "help", nullptr, W::Always, A::Button},
    {C::ClearGrid, "clear", "/velto/clear", W::Always, A::Clear},
    {C::GridEditButt, "edit", nullptr, W::Always, A::Button},
    {C::FileInfoDial, "file info", nullptr, W::Always, A::Button},
    {C::FileDial, "open", nullptr, W::Always, A::Button},
    {C::WindExitDial, "quit", nullptr, W::Always, A::Button},
    {C::SettShow, "settings", nullptr, W::Always, A::Button},
    {C::TestTogg, "test card", nullptr, W::Always, A::Button},
    {C::GridUndo, "undo", nullptr, W::Always, A::Button},
    {C::GridMarkRows, "flag the row", nullptr, W::Loaded, A::Button},
    {C::GridGoto, "go to a title", nullptr, W::Always, A::Button},
    {C::GridGotoRow, "go to title", "/velto/goto", W::Loaded, A::Row},
    {C::GridFind, "find", nullptr, W::Always, A::Button},
    {C::RecoTogg, "record", "/velto/record", W::Always, A::Button},
};

constexpr bool inOrder() {
    for (int i = 0; i < int(sizeof kNames / sizeof kNames[0]); ++i)
        if (int(kNames[i].id) != i) return false;
    return int(sizeof kNames / sizeof kNames[0]) == int(Command::Count);
}
static_assert(inOrder(), "one row per command, in the order of the ids");

} // namespace

const CommandName& commandName(Command pId) {
    const int i = int(pId);
    return i > 0 && i < int(Command::Count) ? kNames[i] : kNames[0];
}

Command commandAt(const QByteArray& pAddress) {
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
    return "not now";
}
