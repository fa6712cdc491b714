// Playback: manual stepping, timed playback and the control bar.

#include "Velto_winMain.h"

#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"

#include <QLabel>
#include <QPixmap>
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
}

namespace {

// Makes row pRow current, which puts its title on the display, and centres it in the table.
void stepTo(QTableWidget* pTable, int pRow) {
    pTable->setCurrentCell(pRow, 1);
    if (QTableWidgetItem* item = pTable->item(pRow, 1))
        pTable->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

} // namespace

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
                stepTo(griText, gRows);
            } else {
                // A text file follows the current row, also when the mouse moved it.
                if (gManu) gRows = iR;
                fGridRows(gRows);
            }
            fGridFocus();
            // PLAYBACK CALL SITE: with a SubRip file (gAuto) fAutoTimeInit() sets the clock here.
        }
    } else {
        fRowsClear();
        fGridNext();
    }
    gShow = !gShow;
    gShowButt = true;
}

// One step backward, the mirror of fButtNext; nothing happens on the start row.
void winMain::fButtPrev() {
    if (!gGridShow) return;
    const int iR = griText->currentRow();
    if (iR <= 0) return;
    if (!gShow) {
        fRowsClear();
        gGridNext = iR - 1;
        fGridNextPain(gGridNext, -1);
    } else {
        if (gShowButt) {
            if (gManu) gRows = iR;
            fGridRows(gRows);
        } else {
            gRows = iR - 1;
            stepTo(griText, gRows);
        }
        fGridFocus();
        // PLAYBACK CALL SITE: with a SubRip file (gAuto) fAutoTimeInit() sets the clock here.
    }
    gShow = !gShow;
    gShowButt = false;
}

// ================================================================ timed playback

// A SubRip file is loaded: paused at its start row in the timed layout of the control bar,
// stepping from the first title again.
void winMain::fAutoInit() {
    gAuto = true;
    gShow = false;
    gShowButt = true;
    gPlay = false;
    gInit = false;
    gRows = 0;
    gAcce = 0;
    gJump = 0;
    fMenuAdapt(2);
    diaGrid->fRePosi();
    griText->setFocus();
    griText->setCurrentCell(0, 1);
}

// ================================================================ control bar

// The control bar with all its widgets, and the one-second clock timer.
void winMain::fMenuCrea() {
    fraMenu = new menuSkin(winWind, 226, 40, -1, -1);

    auto tool = [this](const char* pIcon, const char* pKey, char pSize, bool pAuto) {
        return new butToolC(fraMenu, QPixmap(QString(":/Imag/Velto_") + pIcon + ".png"),
                            QChar(pSize) + fL(pKey), pAuto);
    };
    auto label = [this](const QString& pText, int pW, int pH, const QString& pStyl) {
        auto* lab = new QLabel(pText, fraMenu);
        lab->setAlignment(Qt::AlignCenter);
        lab->setStyleSheet(pStyl);
        lab->resize(pW, pH);
        return lab;
    };

    butRoll = tool("roll_open", "butRoll", 'L', false);
    butProjUpup = tool("upup", "butProjUpup", 'L', true);
    butProjDown = tool("down", "butProjDown", 'L', true);
    connect(butRoll, &QToolButton::clicked, this, &winMain::fRowsShowSlot);
    connect(butProjUpup, &QToolButton::clicked, this, &winMain::fButtPrev);
    connect(butProjDown, &QToolButton::clicked, this, &winMain::fButtNext);
    labTime = label("00:00:00", 70, 20, gTimeStyl);
    labTime->setToolTip(fL("labTime"));
    butProjPlay = tool("play", "butProjPlay", 'R', false);
    butProjDece = tool("dece", "butProjDece", 'L', true);
    texPuls = label(fL("texPuls"), 30, 15, gExplStyl);
    texPuls->setContentsMargins(0, 0, 0, 0);
    labPuls = label("", 26, 20, gPulsStyl);
    butProjAcce = tool("acce", "butProjAcce", 'L', true);
    butProjBack = tool("jump_back", "butProjBack", 'L', false);
    texJump = label(fL("texJump"), 26, 15, gExplStyl);
    texJump->setContentsMargins(0, 0, 0, 0);
    labJump = label("", 26, 20, gPulsStyl);
    butProjJump = tool("jump", "butProjJump", 'L', false);
    labClok = label("00:00:00", 54, 20, gClokStyl);
    labClok->setToolTip(fL("labClok"));
    butSett = tool("sett_disa", "butSett", 'M', false);
    butFile = tool("file", "butFile", 'M', false);
    connect(butFile, &QToolButton::clicked, this, &winMain::fFileDial);
    butHelp = tool("help_enab", "butHelp", 'M', false);
    connect(butHelp, &QToolButton::clicked, this, &winMain::fHelpDial);
    butExit = tool("exit", "butExit", 'M', false);
    connect(butExit, &QToolButton::clicked, this, &winMain::fWindExitDial);
    butTestMenu = fTestTagCrea(fraMenu, "x-y");

    connect(fraMenu, &menuSkin::sMoved, this, &winMain::fRowsStat);

    tmrClok = new QTimer(this);
    connect(tmrClok, &QTimer::timeout, this, &winMain::fMenuClok);
    tmrClok->start(1000);

    fMenuAdapt(0);
}

void winMain::fMenuAdapt(int mode) {
    const QList<QWidget*> lTimed = {labTime,     butProjPlay, butProjDece, texPuls, labPuls,
                                    butProjAcce, butProjBack, texJump,     labJump, butProjJump};
    auto right = [](const QWidget* pW) { return pW->x() + pW->frameGeometry().width(); };
    int x = 0;

    if (mode == 0) {
        butRoll->hide();
        butProjUpup->hide();
        butProjDown->hide();
        for (QWidget* w : lTimed)
            w->hide();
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
        fraMenu->iX = (objWind.widt - fraMenu->iW) / 2;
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
