// Playback: manual stepping, timed playback and the control bar.

#include "Velto_winMain.h"

#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "PlayClock.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTime>
#include <QTimer>

// ================================================================ manual stepping

// Start state after a .txt file was read: the empty start row, the first step shows title 1.
void winMain::fManuInit() {
    gManu = true;
    gShow = false;
    gShowButt = true;
    gRows = griText->currentRow();
    fMenuAdapt(1);
    griText->setFocus();
    griText->setCurrentCell(0, 1);
    prepareNextStep();
}

// Puts row pRow's title on the display, then makes the row current and centres it in the table.
// The title goes up first: the projector does not wait for the table to follow. The move of the
// current row is not announced, as its title is up already (it would be drawn a second time).
void winMain::stepTo(int pRow) {
    fGridRows(pRow);
    {
        const QSignalBlocker oQuiet(griText);
        griText->setCurrentCell(pRow, 1);
    }
    griText->scrollTo(griText->model()->index(pRow, 1), QAbstractItemView::PositionAtCenter);
}

int winMain::nextStepRow() const {
    if (!gGridShow || !griText) return -1;
    const int iR = griText->currentRow();
    if (gManu && iR == 0) return 1 < gRowsMaxi ? 1 : -1; // title 1 at once
    if (!gShow || iR < 0 || iR >= gRowsMaxi) return -1;
    return gShowButt ? iR + 1 : iR;
}

namespace {

// Long enough for the step's own picture to be on the screen before the next one is drawn, well
// below the time between two presses of an operator.
constexpr int kPrepMs = 25;

} // namespace

void winMain::prepareNextStep() {
    if (!tmrPrep) {
        tmrPrep = new QTimer(this);
        tmrPrep->setSingleShot(true);
        tmrPrep->setInterval(kPrepMs);
        connect(tmrPrep, &QTimer::timeout, this, &winMain::fPrepNext);
    }
    tmrPrep->start();
}

void winMain::fPrepNext() {
    if (gLoad) return;
    const int iR = nextStepRow();
    if (iR >= 0 && iR < griText->rowCount()) fRowsTextPrep(rowLines(iR));
}

// One step forward. gShow: an empty line is on screen, so this step shows a title;
// gShowButt: that empty line lies after the current row (else before it).
void winMain::fButtNext() {
    if (!gGridShow) return;
    if (gManu && griText->currentRow() == 0) {
        // A text file's first step shows title 1 at once, with no empty line before it.
        gShow = true;
        gRows = 1;
        griText->setCurrentCell(1, 1);
        gShowButt = false;
    }
    const int iR = griText->currentRow();
    if (gShow) {
        if (iR < gRowsMaxi) {
            if (gShowButt) {
                gRows = iR + 1;
                stepTo(gRows);
            } else {
                // The title of the current row, also when the mouse moved it or the clock has
                // moved on to the title it awaits next.
                gRows = iR;
                fGridRows(gRows);
            }
            fGridFocus();
            if (gAuto) fAutoTimeInit();
        }
    } else {
        fRowsClear();
        fGridNext();
    }
    gShow = !gShow;
    gShowButt = true;
    prepareNextStep();
}

// One step backward, the mirror of fButtNext; nothing happens on the start row.
void winMain::fButtPrev() {
    if (!gGridShow) return;
    const int iR = griText->currentRow();
    if (iR <= 0) return;
    if (!gShow) {
        fRowsClear();
        gGridNext = iR - 1;
        paintNextMark(gGridNext, -1);
    } else {
        if (gShowButt) {
            gRows = iR;
            fGridRows(gRows);
        } else {
            gRows = iR - 1;
            stepTo(gRows);
        }
        fGridFocus();
        if (gAuto) fAutoTimeInit();
    }
    gShow = !gShow;
    gShowButt = false;
    prepareNextStep();
}

void winMain::fButtBlan() {
    if (!gGridShow) return;
    bool bText = false;
    for (int n = 1; n <= 4; ++n)
        if (!lineRecord(n).text.isEmpty()) bText = true;
    if (!bText) return;
    fRowsClear();
    fGridNext();
    gShow = true;
    gShowButt = true;
    prepareNextStep();
}

// ================================================================ timed playback

namespace {

const char* const kIconPlay = ":/Imag/Velto_play.png";
const char* const kIconPaus = ":/Imag/Velto_paus.png";

QString cellText(const QTableWidget* pTable, int pRow, int pCol) {
    const QTableWidgetItem* item = pTable->item(pRow, pCol);
    return item ? item->text() : QString();
}

} // namespace

// A SubRip file is loaded: paused at its start row in the timed layout of the control bar,
// stepping from the first title again.
void winMain::fAutoInit() {
    if (tmrAuto) tmrAuto->stop();
    gAuto = true;
    gShow = false;
    gShowButt = true;
    gPlay = false;
    gInit = false;
    gRows = 0;
    gAcce = 0;
    gJump = 0;
    gJumpTick = 0;
    timAuto = QTime(0, 0);
    butProjPlay->setIcon(QIcon(kIconPlay));
    labTime->setText(timAuto.toString("hh:mm:ss"));
    labJump->setText(QString());
    fAutoAcceShow();
    fMenuAdapt(2);
    diaGrid->fRePosi();
    griText->setFocus();
    griText->setCurrentCell(0, 1);
}

// Start or pause. The first start after loading takes the selected title (title 1 from the start
// row) and sets the clock to its time in; a later start goes on from where the pause left it.
void winMain::fAutoStar() {
    if (!gAuto) return;
    gPlay = !gPlay;
    if (!gPlay) {
        fAutoPaus();
        return;
    }
    // Neither window opens while the clock runs, nor can it be closed by its command then.
    if (gHelpDial) {
        gHelpDial = false;
        if (diaHelp) diaHelp->close();
    }
    if (gInfoDial) {
        gInfoDial = false;
        if (diaInfo) diaInfo->fGridClos();
    }
    fGridEditDisa();
    butProjPlay->setIcon(QIcon(kIconPaus));
    fRowsShow(1);
    if (gInit && tmrAuto) {
        tmrAuto->start(gPuls);
        return;
    }
    fAutoStarInit();
    if (!tmrAuto) {
        // One timer for the life of the program. A precise timer keeps its period to the
        // millisecond; a coarse one would let the clock settle tens of milliseconds off.
        tmrAuto = new QTimer(this);
        tmrAuto->setTimerType(Qt::PreciseTimer);
        connect(tmrAuto, &QTimer::timeout, this, &winMain::fAutoClok);
    }
    tmrAuto->start(gPuls);
    gInit = true;
}

// The clock stops; it, the row and the display stay as they are.
void winMain::fAutoPaus() {
    fGridEditEnab();
    butProjPlay->setIcon(QIcon(kIconPlay));
    if (tmrAuto) tmrAuto->stop();
    emit sRowsChan();
}

void winMain::fAutoStarInit() {
    const int iR = griText->currentRow();
    gRows = iR <= 0 ? 1 : iR;
    fAutoTimeInit();
}

void winMain::fAutoTimeInit() {
    timAuto = QTime(0, 0);
    const QString sTime = cellText(griText, gRows, 1);
    // A time in out of range would stop the clock for good; it starts from zero instead.
    if (!sTime.isEmpty()) timAuto = playClockMove(fAutoTimeConv(sTime), 0);
    labTime->setText(timAuto.toString("hh:mm:ss"));
}

QTime winMain::fAutoTimeConv(QString s) {
    return playClockTime(s);
}

// One tick: the nominal 100 ms plus the speed correction, plus a pending jump.
void winMain::fAutoClok() {
    const int iBeat = gPuls + gAcce;
    timAuto = playClockMove(timAuto, gJump + iBeat);
    labTime->setText(timAuto.toString("hh:mm:ss"));
    fAutoAcceShow();
    if (gJump != 0) {
        labJump->setText((gJump > 0 ? "+" : "-") + QString::number(gJumpBase, 'f', 1));
        gJumpTick = 25;
        if (gJump < 0) fAutoJumpBack();
    } else if (gJumpTick > 0) {
        --gJumpTick;
    } else {
        labJump->setText(QString());
    }
    gJump = 0;
    fAutoGridShow();
}

// At most one row change per tick, and no scan of the table: only row gRows is read.
void winMain::fAutoGridShow() {
    if (gRows > gRowsMaxi) {
        gRows = gRowsMaxi;
        griText->setCurrentCell(gRowsMaxi, 1);
        fRowsClear();
        gPlay = false;
        fAutoPaus();
        return;
    }
    timStop = fAutoTimeConv(cellText(griText, gRows, 2));
    if (timAuto > timStop) {
        fRowsClear();
        fGridNext();
        ++gRows;
        return;
    }
    timStar = fAutoTimeConv(cellText(griText, gRows, 1));
    if (timAuto >= timStar && griText->currentRow() != gRows) {
        // Making the row current puts its title up; a row that is current already keeps what
        // the operator left on the display, and the table is not scrolled under the mouse.
        stepTo(gRows);
    }
}

void winMain::fAutoJumpBack() {
    const int p = gRows - 1;
    if (p <= 0) return;
    timStar = fAutoTimeConv(cellText(griText, p, 1));
    timStop = fAutoTimeConv(cellText(griText, p, 2));
    if (timStar <= timAuto && timAuto < timStop) {
        gRows = p;
        // From the empty line after title p its row is still current, and making it current
        // again would not bring the title back.
        if (griText->currentRow() == p) fGridRows(p);
    }
}

void winMain::fAutoAcce() {
    if (gAcce < 800) ++gAcce;
    fAutoAcceShow();
}

void winMain::fAutoDece() {
    if (gAcce >= -49) --gAcce;
    fAutoAcceShow();
}

void winMain::fAutoAcceShow() {
    labPuls->setText(playSpeedText(gPuls, gAcce));
}

// A jump waits for the next tick; a second press before it replaces the first.
void winMain::fAutoJump() {
    if (gPlay) gJump = playJumpMsec(gJumpBase);
}

void winMain::fAutoBack() {
    if (gPlay) gJump = -playJumpMsec(gJumpBase);
}

void winMain::fJumpBase(double v) {
    gJumpBase = v;
}

// ================================================================ control bar

// The control bar as the first picture shows it (the clock and the settings, file, help and quit
// buttons), and the one-second clock timer. The controls of a loaded file come with the rest of
// the window (fMenuCreaPlay).
void winMain::fMenuCrea() {
    fraMenu = new menuSkin(winWind, 226, 40, -1, -1);

    labClok = fMenuLabel("00:00:00", 54, 20, gClokStyl);
    labClok->setToolTip(fL("labClok"));
    butSett = fMenuTool("sett_disa", "butSett", 'M', false);
    connect(butSett, &QToolButton::clicked, this, &winMain::fSettShow);
    butFile = fMenuTool("file", "butFile", 'M', false);
    connect(butFile, &QToolButton::clicked, this, &winMain::fFileDial);
    butHelp = fMenuTool("help_enab", "butHelp", 'M', false);
    connect(butHelp, &QToolButton::clicked, this, &winMain::fHelpDial);
    butExit = fMenuTool("exit", "butExit", 'M', false);
    connect(butExit, &QToolButton::clicked, this, &winMain::fWindExitDial);
    butTestMenu = fTestTagCrea(fraMenu, "x-y");

    connect(fraMenu, &menuSkin::sMoved, this, &winMain::fRowsStat);

    tmrClok = new QTimer(this);
    connect(tmrClok, &QTimer::timeout, this, &winMain::fMenuClok);
    tmrClok->start(1000);

    fMenuAdapt(0);
}

// The bar's controls for stepping and playing a title file, hidden until a file is loaded.
void winMain::fMenuCreaPlay() {
    if (butRoll) return;
    butRoll = fMenuTool("roll_open", "butRoll", 'L', false);
    butProjUpup = fMenuTool("upup", "butProjUpup", 'L', true);
    butProjDown = fMenuTool("down", "butProjDown", 'L', true);
    connect(butRoll, &QToolButton::clicked, this, &winMain::fRowsShowSlot);
    connect(butProjUpup, &QToolButton::clicked, this, &winMain::fButtPrev);
    connect(butProjDown, &QToolButton::clicked, this, &winMain::fButtNext);
    labTime = fMenuLabel("00:00:00", 70, 20, gTimeStyl);
    labTime->setToolTip(fL("labTime"));
    butProjPlay = fMenuTool("play", "butProjPlay", 'R', false);
    butProjDece = fMenuTool("dece", "butProjDece", 'L', true);
    texPuls = fMenuLabel(fL("texPuls"), 30, 15, gExplStyl);
    texPuls->setContentsMargins(0, 0, 0, 0);
    labPuls = fMenuLabel("", 26, 20, gPulsStyl);
    butProjAcce = fMenuTool("acce", "butProjAcce", 'L', true);
    butProjBack = fMenuTool("jump_back", "butProjBack", 'L', false);
    texJump = fMenuLabel(fL("texJump"), 26, 15, gExplStyl);
    texJump->setContentsMargins(0, 0, 0, 0);
    labJump = fMenuLabel("", 26, 20, gPulsStyl);
    butProjJump = fMenuTool("jump", "butProjJump", 'L', false);
    connect(butProjPlay, &QToolButton::clicked, this, &winMain::fAutoStar);
    connect(butProjDece, &QToolButton::clicked, this, &winMain::fAutoDece);
    connect(butProjAcce, &QToolButton::clicked, this, &winMain::fAutoAcce);
    connect(butProjBack, &QToolButton::clicked, this, &winMain::fAutoBack);
    connect(butProjJump, &QToolButton::clicked, this, &winMain::fAutoJump);
    fMenuAdapt(0);
}

// Tab walks the bar's buttons from left to right, the ones fMenuCreaPlay made later included: the
// first picture's buttons go after them. Run once the rest of the window is built, so that the
// bar stays before it in the focus ring.
void winMain::fMenuTabOrder() {
    QWidget* prev = butProjJump;
    for (QWidget* w : {butSett, butFile, butHelp, butExit}) {
        QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

butToolC* winMain::fMenuTool(const char* pIcon, const char* pKey, char pSize, bool pAuto) {
    return new butToolC(fraMenu, builtInPicture(QString(":/Imag/Velto_") + pIcon + ".png"),
                        QChar(pSize) + fL(pKey), pAuto);
}

QLabel* winMain::fMenuLabel(const QString& pText, int pW, int pH, const QString& pStyl) {
    auto* lab = new QLabel(pText, fraMenu);
    lab->setAlignment(Qt::AlignCenter);
    lab->setStyleSheet(pStyl);
    lab->resize(pW, pH);
    return lab;
}

void winMain::fMenuAdapt(int mode) {
    const QList<QWidget*> lTimed = {labTime,     butProjPlay, butProjDece, texPuls, labPuls,
                                    butProjAcce, butProjBack, texJump,     labJump, butProjJump};
    auto right = [](const QWidget* pW) { return pW->x() + pW->frameGeometry().width(); };
    int x = 0;

    if (mode == 0) {
        // before fMenuCreaPlay the bar has only its first controls
        for (QWidget* w : {static_cast<QWidget*>(butRoll), static_cast<QWidget*>(butProjUpup),
                           static_cast<QWidget*>(butProjDown)})
            if (w) w->hide();
        for (QWidget* w : lTimed)
            if (w) w->hide();
    } else {
        if (diaGrid) fraMenu->bLink = diaGrid->bLink;
        butRoll->move(10, 3);
        butProjUpup->move(10 + butRoll->frameGeometry().width() + 15, 3);
        butProjDown->move(right(butProjUpup) + 10, 3);
        x = right(butProjDown);
        butRoll->show();
        butProjUpup->show();
        butProjDown->show();
        for (QWidget* w : lTimed)
            w->hide();
    }

    if (mode == 2) {
        labTime->move(x + 15, 10);
        butProjPlay->move(right(labTime) + 15, 3);
        butProjDece->move(right(butProjPlay) + 15, 3);
        int r = right(butProjDece);
        texPuls->move(r + 3, 1);
        labPuls->move(r + 5, 16);
        butProjAcce->move(right(labPuls) + 5, 3);
        butProjBack->move(right(butProjAcce) + 10, 3);
        r = right(butProjBack);
        texJump->move(r + 5, 1);
        labJump->move(r + 5, 16);
        butProjJump->move(right(labJump) + 5, 3);
        x = right(butProjJump);
        for (QWidget* w : lTimed)
            w->show();
    }

    labClok->move(x + 15, 10);
    butSett->move(right(labClok) + 15, 6);
    butFile->move(right(butSett) + 10, 6);
    butHelp->move(right(butFile) + 10, 6);
    butExit->move(right(butHelp) + 10, 6);

    fraMenu->iW = right(butExit) + 10;
    fraMenu->resize(fraMenu->iW, fraMenu->iH);
    // With the title file's own settings in force the bar stays where they put it.
    if (gConf <= 1) {
        fraMenu->iX = fCalcPosX(fraMenu->iW);
        fraMenu->move(fraMenu->iX, fraMenu->iY);
    }
    if (mode != 0) fRowsStat();
}

// Wall clock; the first ticks also drive the end of the start-up.
void winMain::fMenuClok() {
    labClok->setText(QTime::currentTime().toString("hh:mm:ss"));
    if (gMenuTick > 3) return;
    ++gMenuTick;
    if (gMenuTick == 1) fWindLogoFade();
    if (gMenuTick == 3) fWindLogoHide();
}
