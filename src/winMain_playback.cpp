// Playback: manual stepping, timed playback and the control bar.

#include "Velto_winMain.h"
#include "Velto_palette.h"
#include "CommandTable.h"

#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "FileWriter.h"
#include "PlayClock.h"
#include "TitleWriter.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTime>
#include <QTimer>

// ================================================================ manual stepping

// Start state after a .txt file was read: the empty start row, the first step shows title 1.
void winMain::fManuInit() {
    gAutoLogx.clear();
    // what the clock learned belongs to the file before
    oLearn.clear();
    gSugg = 0;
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
    if (oReco.recording()) oReco.begin(fRecoNow());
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
            if (gAuto) fAutoResync();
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
    if (oReco.recording()) oReco.begin(fRecoNow());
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
        if (gAuto) fAutoResync();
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
    gAcceRest = 0;
    gJump = 0;
    gJumpTick = 0;
    gRunMsec = 0;
    gTickAt = -1;
    if (!timAutoNow.isValid()) timAutoNow.start();
    oLearn.clear();
    gAutoLogx.clear();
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
    // A run learns from its own re-syncs: after a pause the film may have gone on without it.
    gRunMsec = 0;
    gTickAt = fAutoNow();
    oLearn.clear();
    fAutoSuggShow();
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

// One tick: the nominal 100 ms at the clock's speed, plus a pending jump, which is a re-sync.
void winMain::fAutoClok() {
    timAuto = playClockMove(timAuto, playClockBeat(gPuls, fAutoRateNow(), gAcceRest));
    gRunMsec += gPuls;
    gTickAt = fAutoNow();
    if (gJump != 0) {
        const QTime oRan = timAuto;
        timAuto = playClockMove(timAuto, gJump);
        fAutoSync(oRan);
    }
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
    fAutoRate(qMin(kRateMax, fAutoRateNow() + kRateStep));
}

void winMain::fAutoDece() {
    fAutoRate(qMax(kRateMin, fAutoRateNow() - kRateStep));
}

void winMain::fAutoRate(int pRate) {
    const int iRate = qBound(kRateMin, pRate, kRateMax);
    const bool bChanged = iRate != fAutoRateNow();
    gAcce = iRate - kRateOne;
    fAutoAcceShow();
    fAutoSuggShow();
    if (bChanged) emit sSpeedChan();
}

namespace {

// The read-out's box between the speed buttons: two decimals in the box the bar's layout gives it,
// four in all the room there is up to the faster button, a size smaller.
constexpr int kPulsW = 26;
constexpr int kPulsWideW = 36;

} // namespace

void winMain::fAutoAcceShow() {
    const QString sText = playSpeedText(fAutoRateNow());
    if (labPuls->text() != sText) labPuls->setText(sText);
    const bool bWide = sText.size() > 4;
    if (bWide == (labPuls->width() == kPulsWideW) || !butProjDece) return;
    const int r = butProjDece->x() + butProjDece->frameGeometry().width();
    labPuls->setGeometry(bWide ? r : r + 5, labPuls->y(), bWide ? kPulsWideW : kPulsW, labPuls->height());
    labPuls->setStyleSheet(bWide ? QString(gPulsStyl).replace("font:normal 10px", "font:normal 9px")
                                 : gPulsStyl);
}

void winMain::fAutoResync() {
    const QTime oRan = timAuto;
    fAutoTimeInit();
    fAutoSync(oRan);
}

qint64 winMain::fAutoRunNow() const {
    // A re-sync comes between two ticks; without the part of a tick it would be up to a whole
    // tick early, which over half a minute is a third of a per cent.
    return gRunMsec + (gTickAt < 0 ? 0 : qBound(qint64(0), fAutoNow() - gTickAt, qint64(gPuls)));
}

qint64 winMain::fAutoNow() const {
    if (gAutoNow) return gAutoNow();
    return timAutoNow.isValid() ? timAutoNow.elapsed() : 0;
}

void winMain::fAutoHold() {
    if (tmrAuto) tmrAuto->stop();
    gRunMsec = fAutoRunNow();
    gTickAt = fAutoNow();
}

void winMain::fAutoSync(const QTime& pRan) {
    if (!gAuto || !gPlay || !gInit) return;
    const qint64 iRan = pRan.isValid() ? pRan.msecsSinceStartOfDay() : 0;
    const qint64 iSaid = timAuto.isValid() ? timAuto.msecsSinceStartOfDay() : 0;
    const RateLearner::Resync eKind = oLearn.add(fAutoRunNow(), iRan, iSaid);
    gAutoLogx << rateSyncLogLine(gRows, iRan, iSaid, eKind);
    fAutoSuggShow();
}

void winMain::fAutoSuggShow() {
    const int iSugg = oLearn.suggestion(fAutoRateNow());
    const bool bNew = iSugg != 0 && iSugg != gSugg;
    gSugg = iSugg;
    if (!labSugg) return;
    labSugg->setText(gSugg == 0 ? QString() : QString::number(playRateValue(gSugg), 'f', 4));
    // In the caption's place above the read-out, while there is one.
    const bool bShow = gSugg != 0 && labPuls->isVisible();
    labSugg->setVisible(bShow);
    texPuls->setVisible(!bShow && labPuls->isVisible());
    if (bNew) emit sSuggChan();
}

void winMain::fAutoLearn() {
    if (gSugg == 0) return;
    const int iRate = gSugg;
    gAutoLogx << rateTakenLogLine(iRate, oLearn.count());
    oLearn.take(iRate);
    fAutoRate(iRate);
}

void winMain::fAutoRateMenu() {
    if (!labPuls) return;
    if (!menRate) {
        menRate = new QMenu(this);
        menRate->setStyleSheet("QMenu {font:normal 11px " + gSystFontFami +
                               ";background-color:" PAL_PANEL ";color:" PAL_WHITE
                               ";border:1px solid " PAL_ACCENT ";}"
                               "QMenu::item:selected {background-color:" PAL_ACCENT ";}");
        auto* oGroup = new QActionGroup(menRate);
        for (const FrameRatio& r : kFrameRatios) {
            const QString sName = QString::fromLatin1(r.name);
            QAction* a = menRate->addAction(sName + "   " + QString::number(playRateValue(r.rate), 'f', 4));
            a->setCheckable(true);
            a->setData(r.rate);
            oGroup->addAction(a);
            const int iRate = r.rate;
            connect(a, &QAction::triggered, this, [this, iRate]() { fAutoRate(iRate); });
        }
    }
    for (QAction* a : menRate->actions())
        a->setChecked(a->data().toInt() == fAutoRateNow());
    // Above the read-out when the bar is in the lower half of the screen, else below it; from the
    // bar itself when the read-out is not on it (a text file).
    QWidget* oAt = labPuls->isVisible() ? static_cast<QWidget*>(labPuls) : static_cast<QWidget*>(fraMenu);
    const QSize oSize = menRate->sizeHint();
    const QPoint oTop = oAt->mapToGlobal(QPoint(0, 0));
    const bool bLow = fraMenu->y() + fraMenu->height() / 2 > height() / 2;
    menRate->popup(bLow ? oTop - QPoint(0, oSize.height() + 4) : oTop + QPoint(0, oAt->height() + 4));
}

namespace {

// Runs pClick on a left press on the widget it watches (its parent), which takes the press.
class PressFilter : public QObject {
public:
    PressFilter(QWidget* pWatched, std::function<void()> pClick)
        : QObject(pWatched), fClick(std::move(pClick)) {
        pWatched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
            fClick();
            return true;
        }
        return QObject::eventFilter(pObj, pEvent);
    }

private:
    std::function<void()> fClick;
};

} // namespace

// ================================================================ rehearsal recording

qint64 winMain::fRecoNow() const {
    return gRecoNow ? gRecoNow() : timReco.elapsed();
}

void winMain::fRecoStep(int pRow) {
    if (oReco.recording()) oReco.step(pRow, fRecoNow());
}

void winMain::fRecoTogg() {
    if (oReco.recording()) {
        fRecoStop(true);
        return;
    }
    // Stepped by hand: not while the clock drives the titles.
    if (!gGridShow || gFile.isEmpty() || gLoad || (gAuto && gPlay)) return;
    if (!timReco.isValid()) timReco.start();
    bool bText = false;
    for (int n = 1; n <= 4; ++n)
        if (!lineRecord(n).text.isEmpty()) bText = true;
    oReco.start(gRowsMaxi - 1, bText ? griText->currentRow() : 0);
    fRecoShow();
}

// While recording, the wall clock gives way to the recording's clock, in red.
void winMain::fRecoShow() {
    if (!labClok) return;
    if (oReco.recording()) {
        labClok->setStyleSheet(QString(gClokStyl).replace("color:" PAL_DIM, "color:" PAL_LATE));
        labClok->setToolTip(fL("labClokReco"));
        labClok->setText(
            QTime::fromMSecsSinceStartOfDay(int(qMin<qint64>(oReco.elapsed(fRecoNow()), 86399999)))
                .toString("hh:mm:ss"));
    } else {
        labClok->setStyleSheet(gClokStyl);
        labClok->setToolTip(fL("labClok"));
        labClok->setText(QTime::currentTime().toString("hh:mm:ss"));
    }
}

void winMain::fRecoStop(bool pOffer) {
    if (!oReco.recording()) return;
    oReco.stop(fRecoNow());
    fRecoShow();
    QList<int> lUnshown;
    const QList<TitleRecord> lTimed = oReco.timedTitles(tableTitles(griText, gRowsMaxi), &lUnshown);
    messSkin oMess;
    if (lTimed.isEmpty()) {
        oMess.fMess(this, fraMenu, fL("RecoNoneMess"), fL("butOkOk"), "");
        return;
    }
    const QString sPath = rehearsalPath(gFile);
    QString sReason;
    if (!writeFileWhole(sPath, subRipBytes(lTimed, gSecoText), sReason)) {
        oMess.fMess(this, fraMenu, fL("FileProbWritMess") + "|" + sPath + "|" + sReason, fL("butOkOk"), "");
        return;
    }
    QString sMess = fL("RecoDoneMess").arg(lTimed.size()) + "|" + sPath;
    if (!lUnshown.isEmpty()) {
        QStringList lRows;
        for (int r : qAsConst(lUnshown))
            lRows << QString::number(r);
        // A long list is cut: the message box has to fit the screen.
        if (lRows.size() > 20) lRows = lRows.mid(0, 20) << "...";
        sMess += "|" + fL("RecoMissMess").arg(lUnshown.size()) + "|" + lRows.join(", ");
    }
    if (!pOffer) {
        oMess.fMess(this, fraMenu, sMess, fL("butOkOk"), "");
        return;
    }
    if (!oMess.fMess(this, fraMenu, sMess + "|" + fL("RecoOpenMess"), fL("butYeYe"), fL("butNoNo"))) return;
    // Unsaved edits are offered for saving first, as before any other file is opened.
    if (gGridSave) fGridModi();
    fFileDialRepo(sPath);
}

// A jump waits for the next tick; a second press before it replaces the first.
void winMain::fAutoJump() {
    if (gPlay) gJump = playJumpMsec(gJumpBase);
}

void winMain::fAutoBack() {
    if (gPlay) gJump = -playJumpMsec(gJumpBase);
}

void winMain::fJumpBase(double v) {
    if (v == gJumpBase) return;
    gJumpBase = v;
    emit sJumpChan();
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
    bindCommand(butFile, Command::FileDial);
    butHelp = fMenuTool("help_enab", "butHelp", 'M', false);
    bindCommand(butHelp, Command::HelpDial);
    butExit = fMenuTool("exit", "butExit", 'M', false);
    bindCommand(butExit, Command::WindExitDial);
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
    bindCommand(butRoll, Command::RowsShow);
    bindCommand(butProjUpup, Command::ButtPrev);
    bindCommand(butProjDown, Command::ButtNext);
    labTime = fMenuLabel("00:00:00", 70, 20, gTimeStyl);
    labTime->setToolTip(fL("labTime"));
    butProjPlay = fMenuTool("play", "butProjPlay", 'R', false);
    butProjDece = fMenuTool("dece", "butProjDece", 'L', true);
    texPuls = fMenuLabel(fL("texPuls"), 30, 15, gExplStyl);
    texPuls->setContentsMargins(0, 0, 0, 0);
    labPuls = fMenuLabel("", 26, 20, gPulsStyl);
    labPuls->setToolTip(fL("labPuls"));
    new PressFilter(labPuls, [this]() { runCommand(Command::AutoRateMenu); });
    labSugg =
        fMenuLabel("", 36, 15, "font:normal 9px " + gSystFontFami + ";color:" PAL_GREEN ";border:none;");
    labSugg->setContentsMargins(0, 0, 0, 0);
    labSugg->setToolTip(fL("labSugg"));
    butProjAcce = fMenuTool("acce", "butProjAcce", 'L', true);
    butProjBack = fMenuTool("jump_back", "butProjBack", 'L', false);
    texJump = fMenuLabel(fL("texJump"), 26, 15, gExplStyl);
    texJump->setContentsMargins(0, 0, 0, 0);
    labJump = fMenuLabel("", 26, 20, gPulsStyl);
    butProjJump = fMenuTool("jump", "butProjJump", 'L', false);
    bindCommand(butProjPlay, Command::AutoStar);
    bindCommand(butProjDece, Command::AutoDece);
    bindCommand(butProjAcce, Command::AutoAcce);
    bindCommand(butProjBack, Command::AutoBack);
    bindCommand(butProjJump, Command::AutoJump);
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
    gMenuMode = mode;

    if (mode == 0) {
        // before fMenuCreaPlay the bar has only its first controls
        for (QWidget* w : {static_cast<QWidget*>(butRoll), static_cast<QWidget*>(butProjUpup),
                           static_cast<QWidget*>(butProjDown)})
            if (w) w->hide();
        for (QWidget* w : lTimed)
            if (w) w->hide();
        if (labSugg) labSugg->hide();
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
        labSugg->hide();
    }

    if (mode == 2) {
        // the read-out's own box, whatever its text made of it meanwhile
        labPuls->setStyleSheet(gPulsStyl);
        labPuls->resize(kPulsW, labPuls->height());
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
        labSugg->move(right(butProjDece), 1);
        for (QWidget* w : lTimed)
            w->show();
        fAutoAcceShow();
        fAutoSuggShow();
    }

    labClok->move(x + 15, 10);
    butSett->move(right(labClok) + 15, 6);
    butFile->move(right(butSett) + 10, 6);
    butHelp->move(right(butFile) + 10, 6);
    butExit->move(right(butHelp) + 10, 6);

    fraMenu->iW = right(butExit) + 10;
    // A follower's note goes after the buttons, which stay where they are.
    if (labFoll && gFollNote != FollowNote::None) {
        labFoll->move(fraMenu->iW, 10);
        labFoll->show();
        fraMenu->iW = right(labFoll) + 10;
    } else if (labFoll) {
        labFoll->hide();
    }
    fraMenu->resize(fraMenu->iW, fraMenu->iH);
    // With the title file's own settings in force the bar stays where they put it.
    if (gConf <= 1) {
        fraMenu->iX = fCalcPosX(fraMenu->iW);
        fraMenu->move(fraMenu->iX, fraMenu->iY);
    }
    if (mode != 0) fRowsStat();
}

void winMain::showFollow(FollowNote pNote, const QString& pLeader, int pRow) {
    gFollNote = pNote;
    gFollLead = pLeader;
    gFollRows = pRow;
    fMenuFoll();
}

void winMain::fMenuFoll() {
    if (!fraMenu || (!labFoll && gFollNote == FollowNote::None)) return;
    if (!labFoll) labFoll = fMenuLabel("", 10, 20, "");
    // The colour tells the state at a glance: red when the leader is lost.
    QString sText;
    QString sBack = PAL_FOLLOW_WAIT;
    switch (gFollNote) {
    case FollowNote::None:
        break;
    case FollowNote::Asking:
        sText = fL("labFollAsk").arg(gFollLead);
        break;
    case FollowNote::Following:
        sText = fL("labFoll").arg(gFollLead);
        sBack = PAL_FOLLOWING;
        break;
    case FollowNote::NoFile:
        sText = fL("labFollNoFile").arg(gFollLead);
        break;
    case FollowNote::Beyond:
        sText = fL("labFollBeyo").arg(gFollLead).arg(gFollRows);
        sBack = PAL_FOLLOW_BEYOND;
        break;
    case FollowNote::Lost:
        sText = fL("labFollLost").arg(gFollLead);
        sBack = PAL_FOLLOW_LOST;
        break;
    }
    labFoll->setStyleSheet("font:normal 11px " + gSystFontFami + ";background-color:" + sBack +
                           ";color:" PAL_WHITE ";border:none;border-radius:3px;");
    labFoll->setText(sText);
    labFoll->ensurePolished();
    labFoll->resize(labFoll->fontMetrics().horizontalAdvance(sText) + 12, 20);
    fMenuAdapt(gMenuMode);
}

// Wall clock; the first ticks also drive the end of the start-up.
void winMain::fMenuClok() {
    if (oReco.recording())
        fRecoShow();
    else
        labClok->setText(QTime::currentTime().toString("hh:mm:ss"));
    if (gMenuTick > 3) return;
    ++gMenuTick;
    if (gMenuTick == 1) fWindLogoFade();
    if (gMenuTick == 3) fWindLogoHide();
}
