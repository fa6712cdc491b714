// The main window's half of the command table: the operation of each command and the one place
// that decides whether a command may run now, for the keys, the control bar and the remote alike.

#include "Velto_winMain.h"

#include "CommandTable.h"
#include "LineForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableWidget>

namespace {

using C = Command;
using Run = void (*)(winMain&, int);

struct CommandRow {
    Command id;
    Run run;
};

// In the order of the ids; pV is the value the command was given with (0 from a key or a button).
constexpr CommandRow kRows[] = {
    {C::None, nullptr},
    {C::ButtNext, [](winMain& w, int) { w.fButtNext(); }},
    {C::ButtPrev, [](winMain& w, int) { w.fButtPrev(); }},
    {C::ButtBlan, [](winMain& w, int) { w.fButtBlan(); }},
    {C::AutoStar, [](winMain& w, int) { w.fAutoStar(); }},
    {C::AutoPlay, [](winMain& w, int) { w.fAutoStar(); }},
    {C::AutoPaus, [](winMain& w, int) { w.fAutoStar(); }},
    {C::AutoJump, [](winMain& w, int) { w.fAutoJump(); }},
    {C::AutoBack, [](winMain& w, int) { w.fAutoBack(); }},
    {C::AutoAcce, [](winMain& w, int) { w.fAutoAcce(); }},
    {C::AutoDece, [](winMain& w, int) { w.fAutoDece(); }},
    {C::AutoRate, [](winMain& w, int pV) { w.fAutoRate(pV); }},
    {C::AutoRateMenu, [](winMain& w, int) { w.fAutoRateMenu(); }},
    {C::AutoLearn, [](winMain& w, int) { w.fAutoLearn(); }},
    {C::RowsShow, [](winMain& w, int) { w.fRowsShow(-1); }},
    {C::RowsShowOn, [](winMain& w, int) { w.fRowsShow(-1); }},
    {C::RowsHide, [](winMain& w, int) { w.fRowsShow(-1); }},
    {C::RowsLocU, [](winMain& w, int) { w.fRowsLocU(); }},
    {C::RowsLocD, [](winMain& w, int) { w.fRowsLocD(); }},
    {C::RowsLocL, [](winMain& w, int) { w.fRowsLocL(); }},
    {C::RowsLocR, [](winMain& w, int) { w.fRowsLocR(); }},
    {C::RowsLocUFast, [](winMain& w, int) { w.fRowsLocUFast(); }},
    {C::RowsLocDFast, [](winMain& w, int) { w.fRowsLocDFast(); }},
    {C::RowsLocLFast, [](winMain& w, int) { w.fRowsLocLFast(); }},
    {C::RowsLocRFast, [](winMain& w, int) { w.fRowsLocRFast(); }},
    {C::HelpDial, [](winMain& w, int) { w.fHelpDial(); }},
    {C::ClearGrid,
     [](winMain& w, int pV) {
         if (pV == 1)
             w.fClearGridSile();
         else
             w.fClearGrid();
     }},
    {C::GridEditButt, [](winMain& w, int) { w.fGridEditButt(); }},
    {C::FileInfoDial, [](winMain& w, int) { w.fFileInfoDial(); }},
    {C::FileDial, [](winMain& w, int) { w.fFileDial(); }},
    {C::WindExitDial, [](winMain& w, int) { w.fWindExitDial(); }},
    // Ctrl+S opens the settings also before a file is read.
    {C::SettShow,
     [](winMain& w, int) {
         w.gSett = true;
         w.fSettShow();
     }},
    {C::TestTogg, [](winMain& w, int) { w.fTestTogg(); }},
    {C::GridUndo, [](winMain& w, int) { w.fGridUndo(); }},
    {C::GridMarkRows, [](winMain& w, int) { w.fGridMarkRows(w.griText->currentRow()); }},
    {C::GridGoto, [](winMain& w, int) { w.fGridGoto(); }},
    // As a click on the row's first time column: the press makes the row current, the click
    // follows.
    {C::GridGotoRow,
     [](winMain& w, int pV) {
         if (pV < 1 || pV >= w.gRowsMaxi || pV >= w.griText->rowCount()) return;
         w.griText->setCurrentCell(pV, 1);
         w.griText->scrollTo(w.griText->model()->index(pV, 1), QAbstractItemView::PositionAtCenter);
         w.fGridClic(pV, 1);
     }},
    {C::GridFind, [](winMain& w, int) { w.fGridFind(); }},
    {C::RecoTogg, [](winMain& w, int) { w.fRecoTogg(); }},
};

constexpr bool inOrder() {
    for (int i = 0; i < int(sizeof kRows / sizeof kRows[0]); ++i)
        if (int(kRows[i].id) != i || (i > 0 && !kRows[i].run)) return false;
    return int(sizeof kRows / sizeof kRows[0]) == int(Command::Count);
}
static_assert(inOrder(), "one operation per command, in the order of the ids");

} // namespace

bool winMain::commandBound(Command pId) {
    const int i = int(pId);
    return i > 0 && i < int(Command::Count) && kRows[i].run;
}

bool winMain::commandOpen() const {
    // While a file loads the table is half filled.
    if (gLoad) return false;
    // The quit dialog and the settings choice hand their keys on to the key map; message boxes
    // and the table's own dialogs wait for their answer.
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal->inherits("diaExitSkin") || modal->inherits("diaConfSkin");
}

bool winMain::commandMay(Command pId) const {
    if (!commandBound(pId) || !commandOpen()) return false;
    switch (commandName(pId).when) {
    case CommandWhen::Always:
        return true;
    case CommandWhen::Loaded:
        return gGridShow;
    case CommandWhen::Stopped:
        return gAuto && !gPlay;
    case CommandWhen::Playing:
        return gAuto && gPlay;
    case CommandWhen::Hidden:
        return sShow != 1;
    case CommandWhen::Shown:
        return sShow == 1;
    }
    return false;
}

bool winMain::runCommand(Command pId, int pValue) {
    if (!commandMay(pId)) return false;
    kRows[int(pId)].run(*this, pValue);
    return true;
}

void winMain::bindCommand(QAbstractButton* pButt, Command pId) {
    connect(pButt, &QAbstractButton::clicked, this, [this, pId]() { runCommand(pId); });
}

ShownView winMain::shownView() {
    ShownView v;
    if (!griText) return v;
    v.ready = true;
    v.state = "none";
    if (gWork && gGridShow) v.state = gAuto ? (gPlay ? "playing" : "paused") : "manual";
    // What the audience sees: nothing while the display is hidden or between two titles.
    bool bText = false;
    for (int n = 1; n <= 4; ++n) {
        const objRows& r = lineRecord(n);
        if (r.show && !r.text.isEmpty()) bText = true;
    }
    if (gGridShow && sShow == 1 && bText) {
        v.row = qMax(0, griText->currentRow());
        if (const QTableWidgetItem* item = griText->item(v.row, 3))
            v.text = fGridTextClean(item->text()).left(2000);
    }
    return v;
}

int winMain::shownTitles() const {
    return gGridShow && !gLoad ? qMax(0, gRowsMaxi - 1) : 0;
}

void winMain::watchShown(QObject* pContext, std::function<void()> pShown, std::function<void()> pSpeed,
                         std::function<void()> pSuggest) {
    connect(this, &winMain::sRowsChan, pContext, std::move(pShown));
    connect(this, &winMain::sSpeedChan, pContext, std::move(pSpeed));
    connect(this, &winMain::sSuggChan, pContext, std::move(pSuggest));
}
