// The main window's half of the command table: the operation of each command and the one place
// that decides whether a command may run now, for the keys, the control bar and the remote alike.

#include "Velto_winMain.h"

#include "CommandTable.h"
#include "LineForm.h"
#include "QrCode.h"
#include "Velto_diaSkin.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QLabel>
#include <QApplication>
#include <QFileInfo>
#include <QTableWidget>

#include <algorithm>

namespace {

using C = Command;
using Run = void (*)(winMain&, int);

constexpr int kLineNumbers[] = {1, 2, 3, 4};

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
    return commandGate() == CommandRefusal::None;
}

CommandRefusal winMain::commandGate() const {
    // While a file loads the table is half filled.
    if (gLoad) return CommandRefusal::Loading;
    // The quit dialog and the settings choice hand their keys on to the key map; message boxes
    // and the table's own dialogs wait for their answer.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && !modal->inherits("diaExitSkin") && !modal->inherits("diaConfSkin"))
        return CommandRefusal::Question;
    return CommandRefusal::None;
}

CommandRefusal winMain::commandState(Command pId) const {
    if (!commandBound(pId)) return CommandRefusal::Unbound;
    if (const CommandRefusal r = commandGate(); r != CommandRefusal::None) return r;
    // Under the quit question or the settings choice the show goes on, but nothing opens a
    // second question over them (a file picked there would be read inside the first reading).
    if (commandName(pId).asks && QApplication::activeModalWidget()) return CommandRefusal::Question;
    switch (commandName(pId).when) {
    case CommandWhen::Always:
        return CommandRefusal::None;
    case CommandWhen::Loaded:
        return gGridShow ? CommandRefusal::None : CommandRefusal::NoFile;
    case CommandWhen::Stopped:
        return !gAuto ? CommandRefusal::NotTimed : gPlay ? CommandRefusal::Playing : CommandRefusal::None;
    case CommandWhen::Playing:
        return !gAuto ? CommandRefusal::NotTimed : !gPlay ? CommandRefusal::NotPlaying : CommandRefusal::None;
    case CommandWhen::Hidden:
        return sShow != 1 ? CommandRefusal::None : CommandRefusal::Shown;
    case CommandWhen::Shown:
        return sShow == 1 ? CommandRefusal::None : CommandRefusal::Hidden;
    }
    return CommandRefusal::Unbound;
}

bool winMain::commandMay(Command pId) const {
    return commandState(pId) == CommandRefusal::None;
}

CommandRefusal winMain::commandRefusal(Command pId, int pValue) const {
    const CommandRefusal r = commandState(pId);
    if (r != CommandRefusal::None || pId != Command::GridGotoRow) return r;
    // The titles lie between the start row and the end row.
    return pValue < 1 || pValue >= gRowsMaxi || pValue >= griText->rowCount() ? CommandRefusal::NoSuchTitle
                                                                              : CommandRefusal::None;
}

bool winMain::runCommand(Command pId, int pValue) {
    if (commandRefusal(pId, pValue) != CommandRefusal::None) return false;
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
    v.hidden = sShow != 1;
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
        // The lines of the file's columns as drawn; a line switched off shows nothing.
        for (int n = 1; n <= qBound(1, gGridCols, 4); ++n) {
            const objRows& r = lineRecord(n);
            v.lines << (r.show ? fGridTextClean(r.text).left(2000) : QString());
        }
        while (v.lines.size() > 1 && v.lines.last().isEmpty())
            v.lines.removeLast();
    }
    if (gGridShow) {
        v.current = qMax(0, griText->currentRow());
        v.file = QFileInfo(gFile).fileName();
    }
    v.jump = gJumpBase;
    return v;
}

void winMain::fWebsShow(const QString& pAddress) {
    if (!fraMenu) return;
    // With its QR code, for the phone's camera.
    QString sTip = QStringLiteral("<qt>Web remote: %1").arg(pAddress.toHtmlEscaped());
    const QrCode oCode = QrCode::encode(pAddress.toUtf8());
    QByteArray oPng;
    QBuffer oBuff(&oPng);
    if (oCode.size() > 0 && oBuff.open(QIODevice::WriteOnly) && oCode.image(4).save(&oBuff, "PNG"))
        sTip += QStringLiteral("<br><img src=\"data:image/png;base64,%1\">")
                    .arg(QString::fromLatin1(oPng.toBase64()));
    fraMenu->setToolTip(sTip + QStringLiteral("</qt>"));
}

QString winMain::pageClock() {
    if (!labTime || !labClok) return QString();
    return gAuto && gGridShow ? labTime->text() : labClok->text();
}

PageView winMain::pageView() {
    PageView v;
    const ShownView oShow = shownView();
    if (!oShow.ready) return v;
    v.ready = true;
    v.state = oShow.state;
    v.hidden = oShow.hidden;
    v.clock = pageClock();
    if (!gGridShow) return v;
    v.row = qMax(0, griText->currentRow());
    v.count = qMax(0, gRowsMaxi - 1);
    if (const QTableWidgetItem* oMark = griText->item(v.row, 0))
        v.flagged = oMark->text() == QLatin1String("I");
    // A title is up (or would be, were the display not hidden).
    const bool bText = std::any_of(kLineNumbers, kLineNumbers + 4, [this](int n) {
        return lineRecord(n).show && !lineRecord(n).text.isEmpty();
    });
    if (bText)
        for (int n = 1; n <= qMin(4, gGridCols); ++n)
            if (lineRecord(n).show) v.lines << titleRuns(lineRecord(n));
    // The one the running clock awaits; else the one the next step shows, or the one after the
    // empty line that step shows.
    const int iStep = nextStepRow();
    const int iNext = gAuto && gPlay && !bText ? gRows : !bText && iStep >= 0 ? iStep : v.row + 1;
    if (iNext >= 1 && iNext < gRowsMaxi) {
        v.nextRow = iNext;
        const QStringList lText = rowLines(iNext);
        for (int n = 1; n <= lText.size(); ++n) {
            if (!lineRecord(n).show) continue;
            objRows r = lineRecord(n);
            r.text = lText.at(n - 1);
            v.next << titleRuns(r);
        }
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

void winMain::watchJump(QObject* pContext, std::function<void()> pJump) {
    connect(this, &winMain::sJumpChan, pContext, std::move(pJump));
}

void winMain::watchMarks(QObject* pContext, std::function<void()> pMark) {
    connect(this, &winMain::sMarkChan, pContext, std::move(pMark));
}
