// Title files: opening and reading them, the title table and the widest-line statistics.

#include "Velto_winMain.h"

#include "Velto_palette.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "BoundedFile.h"
#include "FileWriter.h"
#include "LastTitle.h"
#include "LineWidth.h"
#include "TitlePaths.h"
#include "TitleReader.h"
#include "TitleWriter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

// ================================================================ opening a title file

// The Open command: opens the file picker, or closes it when it is open.
void winMain::fFileDial() {
    if (gLoad) return; // one file at a time
    if (gFileDial) {
        gFileDial = false;
        if (diaFile) diaFile->fGridClos();
        return;
    }
    if (!fFileOpenAsk()) return;
    gFileDial = true;
    diaFile = new diaFileSkin(winWind, fraMenu, fL("diaFile"), fL("diaFileFolder"), fL("diaFileName"),
                              fL("diaFileType"), fL("diaFileOthr"));
    connect(diaFile, &diaFileSkin::sFileGet, this, &winMain::fFileDialRepo);
    connect(diaFile, &diaFileSkin::sClosed, this, &winMain::fFileDialCanc);
    // In the folder of the file opened last, with that file chosen: Return opens it again.
    const QString sLast = fFileLastRead();
    if (!sLast.isEmpty()) {
        const QFileInfo oLast(sLast);
        if (oLast.dir().exists())
            diaFile->fFileStart(oLast.absolutePath(),
                                isRegularFilePath(sLast) ? oLast.fileName() : QString());
    }
}

// Before another file: unsaved edits are offered for saving, and then nothing more is asked;
// else a loaded file is closed only when the operator says so. False: keep the loaded file.
bool winMain::fFileOpenAsk() {
    fWindLogoHide();
    if (gGridSave) {
        fGridModi();
    } else if (gGridShow) {
        messSkin oMess;
        if (!oMess.fMess(this, fraMenu, fL("FileProbOpenMess"), fL("butYeYe"), fL("butNoNo"))) return false;
    }
    return true;
}

void winMain::fFileOpen(const QString& pPath) {
    if (gLoad) return;
    if (gFileDial) fFileDial(); // an open picker closes
    if (fFileOpenAsk()) fFileDialRepo(pPath);
}

QString winMain::fFileLastPath() const {
    return gHome.isEmpty() ? QString() : gHome + LastTitle::fileName();
}

QString winMain::fFileLastRead() const {
    const QString sPath = fFileLastPath();
    QByteArray oBytes;
    QString sReason;
    if (sPath.isEmpty() || !readInputFile(sPath, 64 * 1024, oBytes, sReason)) return QString();
    return LastTitle::read(oBytes);
}

// A convenience: a file that cannot be written is skipped silently, as during a show no message
// should come of it.
void winMain::fFileLastWrit(const QString& pFile) {
    const QString sPath = fFileLastPath();
    if (sPath.isEmpty() || pFile.isEmpty() || fFileLastRead() == pFile) return;
    QString sReason;
    writeFileWhole(sPath, LastTitle::bytes(pFile), sReason);
}

void winMain::fFileDialCanc() {
    gFileDial = false;
    if (fraMenu) fraMenu->setFocus();
}

// A file was chosen: the previous one is cleared and the new one read by its suffix.
void winMain::fFileDialRepo(QString sRepo) {
    if (gLoad) return; // one file at a time
    g1rst = false;
    gFileDial = false;
    if (fraMenu) fraMenu->setFocus();
    // An empty choice keeps the path of the file that is loaded, for its settings and log.
    if (sRepo.isEmpty()) {
        if (!gGridShow) fGridShow(false);
        return;
    }
    // A rehearsal being recorded is written before its file goes.
    fRecoStop(false);
    // A name the picker could only show with U+FFFD is the file of that folder it stands for.
    gFile = resolveFileName(sRepo);
    // The settings question comes before the read: a file changed meanwhile is told after it.
    gFileStamp = fileStamp(gFile);
    gFileEncoPick.clear();
    gFileRepa = false;
    fClearAll(false);
    gSrtx = isSubRipPath(gFile);
    fFileConf();
    fSettAdapt();
    if (gSrtx)
        fFileReadSrtx();
    else
        fFileRead();
}

// ================================================================ reading a title file

void winMain::fFileRead() {
    readTitles(false);
}

void winMain::fFileReadSrtx() {
    readTitles(true);
}

namespace {

// The progress bar's range: the reading fills the first part, the table the rest.
constexpr int kBarRead = 600;
constexpr int kBarFull = 1000;

} // namespace

// Moves the progress bar to pDone of pTotal within [pFrom, pTo] of its range and, at most every
// gLoadPulseMs, lets the program paint. Only painting, expose events and timers are taken: no key,
// click or socket, so nothing the operator does can start another load or reach the half-filled
// table; they wait in their queues until the load ends. What a timer might start is refused while
// gLoad is set.
void winMain::loadPulse(qint64 pDone, qint64 pTotal, int pFrom, int pTo) {
    if (!barLoad || gLoadTick.elapsed() < gLoadPulseMs) return;
    if (barLoad->isHidden()) {
        barLoad->setRange(0, kBarFull);
        barLoad->show();
    }
    barLoad->setValue(pFrom + int(pTotal > 0 ? (pTo - pFrom) * qMin(pDone, pTotal) / pTotal : 0));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    gLoadTick.start();
}

void winMain::endLoadBar() {
    delete barLoad;
    barLoad = nullptr;
}

// Both readers: the file is read through core into plain records, the widest-line statistics and
// the problem list, and the program takes them.
void winMain::readTitles(bool bSrtx) {
    if (gLoad) return;
    gLoad = true;
    startTitles(bSrtx);

    // The progress bar, a band as wide as the control bar beside it, for the time of the loading.
    endLoadBar();
    barLoad = new QProgressBar(winWind);
    barLoad->setGeometry(fraMenu->iX, fCalcPosY(21, fraMenu), fraMenu->iW, 20);
    barLoad->setTextVisible(false);
    barLoad->hide();
    gLoadTick.start();
    TitleReadOptions oOpts;
    oOpts.progress = [this](int iDone, int iTotal) {
        // a look at the clock every thousand lines is enough
        if ((iDone & 1023) == 0 || iDone == iTotal) loadPulse(iDone, iTotal, 0, kBarRead);
    };
    oOpts.pause = [this] { loadPulse(0, 1, 0, 0); };
    oOpts.measurer = measureLines([this] { return titleMetrics(); });
    oOpts.keepCost = gridTitleCost(isSubRipPath(gFile));
    oOpts.repair = gFileRepa;
    oOpts.encoding = gFileEncoPick;
    // Styles carry from line to line and title to title, but every file starts with none open: the
    // same file reads the same whatever was read before it.
    gReadState.form = LineFormState();

    TitleFileResult oRead = readTitleFile(gFile, gReadState, oOpts);
    const bool bChanged = gFileStamp.valid && fileStamp(gFile) != gFileStamp;
    gFileStamp = FileStamp();
    // A file without a single title and without a problem to explain why (an empty file) leaves
    // nothing to show or look into.
    if (oRead.loaded && oRead.titleCount == 0 && oRead.problems.isEmpty()) {
        oRead.loaded = false;
        oRead.reason = QStringLiteral("No titles");
    }
    if (!oRead.loaded) {
        endLoadBar();
        dropTitles();
        gLoad = false;
        messSkin oMess;
        oMess.fMess(this, fraMenu,
                    fL("FileProbWarnMess") + "|" + displayFileName(gFile) + "|" + oRead.reason +
                        (bChanged ? "|" + fL("FileProbChanMess") : QString()),
                    fL("butOkOk"), "");
        endLoad();
        return;
    }
    takeTitles(oRead, bChanged);
}

// What waited for the load: a quit asked for meanwhile.
void winMain::endLoad() {
    gLoad = false;
    endLoadBar();
    if (gLoadExit) {
        gLoadExit = false;
        QTimer::singleShot(0, this, &winMain::fWindExitDial);
    }
}

// The state a new file's reading starts from.
void winMain::startTitles(bool bSrtx) {
    // The file info shows the file that was loaded; its rows lead into that file's table.
    if (gInfoDial && diaInfo) diaInfo->fGridClos();
    gManu = !bSrtx;
    gAuto = bSrtx;
    gWork = true;
    gGridSave = false;
    gGridNext = 0;
    gGridMark = 0;
    gGridModi = 0;
    fGridSaveIcon();
    // Reading stopped any running timer: the new file can be edited.
    fGridEditEnab();
    fGridShow(false);
    fGridZero();
    gFileErro.clear();
    gFileErroRows.clear();
    gWarn = false;
    if (bSrtx) gSrtxStop.clear();
    fFileTextMaxi(-1, 0, 0, 0, 0, 0);
}

TitleMetrics winMain::titleMetrics() const {
    return {gRowsFont, gGridFont, fRowsScreBasW()};
}

// The table is filled from the records in one pass, and the display, the grid and the control bar
// are set up for the file.
// pChanged: the file changed between its choice and the end of its read; what was read is kept.
void winMain::takeTitles(TitleFileResult& oRead, bool pChanged) {
    const bool bSrtx = oRead.srt;

    gLoad = true;
    gFileEnco = oRead.encoding.isAnsi();
    gFileEncoName = oRead.encoding.name;
    gFileRepa = oRead.repaired;
    gFileRepaCount = oRead.repairs;
    gFileRepaSkip = oRead.skipped;
    fillTitleTable(oRead);
    oRead.titles = {};
    loadPulse(1, 1, kBarFull, kBarFull);
    objFileMaxi = oRead.widest;
    gFileErro = oRead.problems;
    gFileErroRows = oRead.problemRows;
    // A stop is a reader warning too: the reader's closing message covers it.
    gWarn = oRead.warn || oRead.stopped;
    gRowsMaxi = oRead.rowsMaxi();
    gGridCols = oRead.gridCols;
    objRowsNumb.valu = oRead.gridCols;
    if (bSrtx) gSrtxStop = oRead.lastTimeOut;

    fRowsChck();
    fRowsNumb();
    fRowsFramInit();
    // With the file's own settings the display keeps the geometry they give it.
    if (bSrtx || gConf <= 1) fRowsFontChan();
    fGridInit();
    fGridTitle();
    fGridShow(true);
    fSettEnab();
    fFileLastWrit(gFile);
    if (bSrtx) {
        fAutoInit();
    } else {
        fManuInit();
    }
    endLoad();

    if (pChanged) {
        messSkin oMess;
        oMess.fMess(this, fraMenu,
                    fL("FileProbChanMess") + "|" + displayFileName(gFile) + "|" + fL("FileProbChanLoad"),
                    fL("butOkOk"), "");
    }
    // A .srt read that stopped can be read on, repairing what can be repaired.
    if (oRead.stopped && bSrtx && !gFileRepa) {
        gWarn = false;
        messSkin oMess;
        if (oMess.fMess(this, fraMenu, fL("FileProbRepaMess"), fL("butYeYe"), fL("butNoNo"))) fFileReadRepa();
        return;
    }
    if (gWarn) {
        gWarn = false;
        messSkin oMess;
        oMess.fMess(this, fraMenu, fL("FileProbCritMess"), fL("butOkOk"), "");
    }
}

void winMain::fFileReadRepa() {
    gFileRepa = true;
    rereadTitles();
}

void winMain::fFileReadEnco(const QString& sName) {
    if (sName.isEmpty() || sName == gFileEncoName) return;
    gFileEncoPick = sName;
    gFileRepa = false;
    rereadTitles();
}

// The file read anew into a cleared table, with the settings in force.
void winMain::rereadTitles() {
    if (gLoad || gFile.isEmpty()) return;
    if (gGridSave) fGridModi();
    fClearAll(false);
    if (gSrtx)
        fFileReadSrtx();
    else
        fFileRead();
}

// The title table from the reader's records: start row, one row per title, end row. The texts are
// copied from the records into the table's text arena and each record is freed at once, so the
// file's text is not held twice for long; the views hear of the whole fill once. A cell that stays
// empty (the mark column, the lines a title does not have) gets no item: it draws as the table's
// background, and an edit, a mark or the next-row band gives it one when it needs it.
void winMain::fillTitleTable(TitleFileResult& oRead) {
    const int iTitl = int(oRead.titles.size());
    // The start row stays; the empty table's end row goes, so that a cell left empty keeps no
    // item of it.
    griText->setRowCount(1);
    // the rows come with their height, instead of each being resized after
    setRowHeights();
    griText->setRowCount(iTitl + 2);
    QAbstractItemModel* model = griText->model();
    QExplicitlySharedDataPointer<TextArena> pArena(new TextArena);
    qsizetype iChars = 0; // a byte a character, as most files' texts take
    for (const TitleRecord& oTitl : qAsConst(oRead.titles)) {
        iChars += oTitl.timeIn.size() + oTitl.timeOut.size();
        for (const QString& s : oTitl.lines)
            iChars += s.size();
    }
    pArena->reserve(iChars);
    {
        const QSignalBlocker block(model);
        auto cell = [this, &pArena](const QString& sText, int iR, int iC) {
            if (!sText.isEmpty()) griText->setItem(iR, iC, new GridCell(pArena.data(), sText, iC));
        };
        for (int r = 1; r <= iTitl; ++r) {
            TitleRecord& oTitl = oRead.titles[r - 1];
            cell(oTitl.timeIn, r, 1);
            cell(oTitl.timeOut, r, 2);
            for (int c = 0; c < 4 && c < oTitl.lines.size(); ++c)
                cell(oTitl.lines.at(c), r, c + 3);
            oTitl = TitleRecord();
            if ((r & 2047) == 0) loadPulse(r, iTitl, kBarRead, kBarFull);
        }
        const QString sEnd = oRead.boundaryTime(true);
        for (int c = 0; c < 7; ++c)
            griText->setItem(iTitl + 1, c, new GridCell(c == 1 || c == 2 ? sEnd : QString(), c));
    }
    pArena->squeeze();
    emit model->dataChanged(model->index(0, 0), model->index(iTitl + 1, 6));
}

// A file that cannot be read leaves no file loaded.
void winMain::dropTitles() {
    gWork = false;
    gManu = false;
    gAuto = false;
    gFileErro.clear();
    gFileErroRows.clear();
    gWarn = false;
    gSrtxStop.clear();
    gRowsMaxi = 0;
    fFileTextMaxi(-1, 0, 0, 0, 0, 0);
    if (griText) fGridZero();
    fGridShow(false);
    fMenuAdapt(0);
    fSettAdapt();
}

// ================================================================ title table

void winMain::fGridItemSetx(QString sText, int iR, int iC) {
    griText->setItem(iR, iC, new GridCell(sText, iC));
}

void winMain::fGridZero() {
    griText->setRowCount(0);
    griText->setColumnCount(7);
    griText->setRowCount(2);
    for (int c = 0; c < 7; ++c) {
        const bool bTime = gSrtx && (c == 1 || c == 2);
        fGridItemSetx(bTime ? "00:00:00,000" : "", 0, c);
        fGridItemSetx(bTime ? "99:99:99,999" : "", 1, c);
    }
}

void winMain::fGridInit() {
    for (int i = 0; i < 99; ++i) {
        gEditTextRows[i] = 0;
        gEditTextColu[i] = 0;
        gEditTextLine[i] = 0;
        gEditTextOldx[i].clear();
        gEditTextNewx[i].clear();
    }
    layOutTable(true);
}

// Headers, column widths and line colours for the titles in the table.
void winMain::layOutTable(bool pFresh) {
    griText->horizontalHeader()->setFixedHeight(2);
    griText->verticalHeader()->setFixedWidth(rowNumberWidth(gSystFontFami, griText->rowCount() - 1));
    fGridInitCols();
    layOutRows(pFresh);
}

// The row header is as wide as the largest row number needs in its 11-pixel font, and never
// narrower than the 34 pixels a short file's grid has always had.
int winMain::rowNumberWidth(const QString& pFamily, int pLastRow) {
    QFont oFont(pFamily);
    oFont.setPixelSize(11);
    const QString sDigits(QString::number(qMax(0, pLastRow)).size(), QLatin1Char('0'));
    // the section's left padding and the label's margin before it, its right border after it
    return qMax(34, QFontMetrics(oFont).horizontalAdvance(sDigits) + 4);
}

// The shared font and colours of the cells, from the grid's settings.
void winMain::applyCellLook() {
    diaGridC::CellLook oLook;
    oLook.font = gGridFont;
    oLook.back = QBrush(QColor(gGridBack));
    oLook.text = QBrush(QColor(gGridColo));
    oLook.gray = QBrush(QColor(gColoGray));
    const bool lShow[4] = {objRow1.show, objRow2.show, objRow3.show, objRow4.show};
    std::copy(lShow, lShow + 4, oLook.show);
    griText->setCellLook(oLook);
}

// Row heights and colours (the row header draws the numbers). Every cell takes the table's shared look; a
// cell's own colours (the next-row band) go, as the whole table is recoloured.
void winMain::fGridInitRows() {
    layOutRows(false);
}

// Set once for the whole header instead of row by row; a change resizes every row already there.
void winMain::setRowHeights() {
    QHeaderView* head = griText->verticalHeader();
    if (head->minimumSectionSize() > gGridRowsHeig) head->setMinimumSectionSize(gGridRowsHeig);
    head->setDefaultSectionSize(gGridRowsHeig);
}

// pFresh: the table was just filled, no cell has colours of its own yet.
void winMain::layOutRows(bool pFresh) {
    const int iRows = griText->rowCount();
    setRowHeights();
    applyCellLook();
    QAbstractItemModel* model = griText->model();
    if (!pFresh) {
        const QSignalBlocker block(model);
        for (int r = 0; r < iRows; ++r) {
            for (int c = 0; c < 7; ++c)
                if (QTableWidgetItem* item = griText->item(r, c)) GridCell::dropOwnColours(item);
            if ((r & 4095) == 0) loadPulse(r, iRows, kBarFull, kBarFull);
        }
    }
    if (iRows == 0) return;
    emit model->dataChanged(model->index(0, 0), model->index(iRows - 1, griText->columnCount() - 1),
                            {Qt::BackgroundRole, Qt::ForegroundRole});
}

// ================================================================ widest lines

bool winMain::fFileTextMaxi(int iGrid, int iLeng, int iChar, int iRows, int iLine, int iC) {
    if (iGrid < 0) {
        objFileMaxi.reset();
        return false;
    }
    objFileMaxi.record(iGrid, iLeng, iChar, iRows, iLine, iC);
    if (LineWidth::isTooWide(iLeng, fRowsScreBasW())) {
        gFileErro += LineWidth::tooWideProblem(iLine);
        gFileErroRows << iRows;
        gWarn = true;
    }
    return false;
}

// ================================================================ file info window

namespace {

constexpr int kInfoRows = 15; // table rows before problems are added
constexpr int kInfoRowH = 18;
constexpr int kInfoCol0 = 210;
constexpr int kInfoCol1 = 350;
constexpr int kInfoWidt = kInfoCol0 + kInfoCol1 + 14;
constexpr int kInfoHeig = kInfoRows * kInfoRowH + 38;
constexpr int kInfoMinH = 164; // the window's own lower limit
// Where a widest line or a problem leads: its grid row and column, kept on the value cell.
constexpr int kInfoGotoRole = Qt::UserRole + 1;

QTableWidgetItem* infoItem(const QString& sText, Qt::ItemFlags pFlags) {
    auto* item = new QTableWidgetItem(sText);
    item->setFlags(pFlags);
    return item;
}

} // namespace

// Refused while no file is loaded and while the timer runs; the window shows the file as it is now
// and does not follow later changes.
void winMain::fFileInfoDial() {
    if (!gGridShow || !diaGrid) return;
    if (gAuto && gPlay) return;
    if (gInfoDial) {
        gInfoDial = false;
        if (diaInfo) diaInfo->fGridClos();
        return;
    }

    // Over the top right part of the grid window; a SubRip file needs one row more. For a tall
    // grid that is more than the window's usual 308 pixels, so its limit rises with it.
    const QRect grid = diaGrid->frameGeometry();
    int iHeig = grid.height() < kInfoHeig ? grid.height() + 3 : kInfoHeig;
    int iTopy = grid.y() - 9;
    if (gSrtx) {
        iHeig += kInfoRowH;
        iTopy -= 16;
    }
    iHeig = qMax(iHeig, kInfoMinH);
    // Never off the operator's screen, wherever the grid window was dragged.
    const QRect oper = screens::operatorScreen();
    const int iLefx = qBound(oper.x() + 1, grid.x() + grid.width() - kInfoWidt - 70,
                             qMax(oper.x() + 1, oper.x() + oper.width() - 1 - kInfoWidt));
    iTopy = qBound(oper.y() + 1, iTopy, qMax(oper.y() + 1, oper.y() + oper.height() - 1 - iHeig));

    gInfoDial = true;
    if (diaInfo) diaInfo->deleteLater(); // the window closed before
    diaInfo = new diaInfoSkin(winWind, fraMenu, fL("diaInfo"), kInfoWidt, iHeig, iLefx, iTopy);
    diaInfo->setMaximumHeight(qMax(kInfoHeig, iHeig));
    diaInfo->setGeometry(iLefx, iTopy, kInfoWidt, iHeig);
    connect(diaInfo, &diaInfoSkin::sClosed, this, &winMain::fFileInfoClos);

    QTableWidget* tab = new QTableWidget(diaInfo);
    griInfo = tab;
    tab->setGeometry(2, 32, kInfoWidt - 4, iHeig - 35);
    tab->setSelectionMode(QAbstractItemView::NoSelection);
    tab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The frame keeps the keyboard: Escape closes it, every other key goes to the keyboard map.
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setStyleSheet(
        "QTableWidget {background-color:" PAL_GRID ";color:" PAL_WHITE ";border:none;}"
        "QTableCornerButton::section {background-color:" PAL_GRID ";color:" PAL_GRID ";border:none;"
        "border-bottom:1px solid " PAL_FRAME ";}"
        "QHeaderView {background-color:" PAL_GRID ";color:" PAL_GRID ";border:none;}"
        "QHeaderView::section:horizontal {background-color:" PAL_GRID ";color:" PAL_GRID ";border:none;}"
        "QHeaderView::section:vertical {font:normal 11px " +
        gSystFontFami +
        ";background-color:" PAL_GRID ";color:" PAL_WHITE ";border:1px solid " PAL_FRAME
        ";border-top:0px solid " PAL_GRID ";}"
        "QScrollBar:vertical {width:10px;background-color:" PAL_GRID ";margin:10 0 10 0;border:none;}");
    tab->horizontalHeader()->setFixedHeight(3);
    tab->verticalHeader()->setFixedWidth(0);
    tab->verticalHeader()->setMinimumSectionSize(0);
    tab->verticalHeader()->setDefaultSectionSize(kInfoRowH);
    tab->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tab->setColumnCount(2);
    tab->setColumnWidth(0, kInfoCol0);
    tab->setColumnWidth(1, kInfoCol1);
    tab->stackUnder(diaInfo->fraSizB);
    connect(tab, &QTableWidget::cellClicked, this, &winMain::fFileInfoGoto);
    connect(tab, &QTableWidget::cellDoubleClicked, this, &winMain::fFileInfoGoto);

    // The information rows, then the widest lines, then the problems in rows of their own.
    QStringList lProb = gFileErro.split('|');
    lProb.removeFirst(); // the text before the first "|"
    const int iInfo = gSrtx ? 7 : 6;
    tab->setRowCount(kInfoRows + (gSrtx ? 1 : 0) + int(lProb.size()));

    const QFileInfo oInfo(displayFileName(gFile));
    const FileStamp oStamp = fileStamp(gFile);
    const QString lInfo[] = {
        oInfo.fileName(),
        oInfo.absolutePath(),
        oStamp.valid
            ? QDateTime::fromMSecsSinceEpoch(oStamp.modifiedNs / 1000000).toString("yyyy-MM-dd, hh:mm")
            : QString(),
        gFileEncoName.isEmpty() ? QString(gFileEnco ? "ANSI" : "UTF8") : gFileEncoName,
        QString::number(gGridCols),
        QString::number(gRowsMaxi - 1),
        gSrtxStop.left(8)};
    const char* lKeys[] = {"widInfoName", "widInfoPath", "widInfoModi", "widInfoEnco",
                           "widInfoCols", "widInfoRows", "GridLastItem"};
    for (int r = 0; r < iInfo; ++r) {
        tab->setItem(r, 0, infoItem(fL(lKeys[r]), Qt::NoItemFlags));
        tab->setItem(r, 1, infoItem(lInfo[r], Qt::NoItemFlags));
    }
    // The encoding can be chosen, for a file whose code page the detector got wrong: the file is
    // then read again in it.
    {
        auto* cmb = new QComboBox(tab);
        cmb->setObjectName("cmbInfoEnco");
        cmb->setToolTip(fL("widInfoEncoPick"));
        cmb->setFocusPolicy(Qt::NoFocus);
        cmb->setStyleSheet("QComboBox {background-color:" PAL_GRID ";color:" PAL_WHITE
                           ";border:none;font:normal 11px " +
                           gSystFontFami +
                           ";padding-left:2px;}"
                           "QComboBox QAbstractItemView {background-color:" PAL_BUTTON ";color:" PAL_WHITE ";"
                           "selection-background-color:" PAL_ACCENT ";}");
        QStringList lEnco{lInfo[3]};
        for (const char* pName :
             {"UTF-8",        "UTF-16LE",     "UTF-16BE",     "ANSI",         "windows-1250", "windows-1251",
              "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258",
              "ISO-8859-2",   "ISO-8859-7",   "KOI8-R",       "IBM866",       "GB18030",      "Big5",
              "Shift_JIS",    "EUC-JP",       "EUC-KR",       "CP949",        "windows-874"})
            if (QString::fromLatin1(pName) != lInfo[3]) lEnco << QString::fromLatin1(pName);
        cmb->addItems(lEnco);
        cmb->setMaxVisibleItems(12);
        tab->setCellWidget(3, 1, cmb);
        // after the choice, once the window that holds the box is done with it
        connect(cmb, &QComboBox::activated, this, [this, cmb](int iItem) {
            if (iItem <= 0) return;
            const QString sName = cmb->itemText(iItem);
            QTimer::singleShot(0, this, [this, sName] { fFileReadEnco(sName); });
        });
    }

    const QIcon icoGoto(QPixmap(":/Imag/Velto_info_goto.png"));
    auto gotoItem = [&icoGoto](const QString& sText, int pR, int pC) {
        QTableWidgetItem* item = infoItem(sText, Qt::ItemIsEnabled);
        item->setIcon(icoGoto);
        item->setData(kInfoGotoRole, QPoint(pC, pR));
        return item;
    };
    // A widest line leads to its own cell: its row and the column of its line.
    auto widest = [&](int i) {
        return gotoItem(QString("%1 - %2   (%3 pix)   (%4 c.)")
                            .arg(gFileMaxiRows[i])
                            .arg(gFileMaxiColo[i] - 2)
                            .arg(gFileMaxiLeng[i])
                            .arg(gFileMaxiChar[i]),
                        gFileMaxiRows[i], gFileMaxiColo[i]);
    };
    int iRow = iInfo;
    tab->setItem(iRow, 0, infoItem(fL("widInfoLine"), Qt::NoItemFlags));
    // A file without any text line has no ranking: the block stays empty.
    if (gFileMaxiRows[0] > 0) tab->setItem(iRow, 1, widest(0));
    for (int i = 1; i < WidestLines::kRanks; ++i) {
        // Two parts of one file line rank apart; the line is listed once.
        if (gFileMaxiLine[i] <= 0 || gFileMaxiLine[i] == gFileMaxiLine[i - 1]) continue;
        ++iRow;
        tab->setItem(iRow, 0, infoItem(QString(), Qt::NoItemFlags));
        tab->setItem(iRow, 1, widest(i));
    }

    // A problem leads to the row of the title that was being read when it was found. The number
    // it starts with is a .srt file's title number, which is not the row when the file numbers its
    // titles otherwise; that number serves only for problems recorded without their row.
    const bool bRows = gFileErroRows.size() == lProb.size();
    const int iLastTitl = qMax(1, gRowsMaxi - 1); // a stop after the last title points to it
    for (int i = 0; i < lProb.size(); ++i) {
        ++iRow;
        QTableWidgetItem* lab = infoItem(i == 0 ? fL("widInfoProb") : QString(), Qt::NoItemFlags);
        lab->setBackground(gErroBack);
        lab->setForeground(gErroColo);
        tab->setItem(iRow, 0, lab);
        const QString& sProb = lProb.at(i);
        const int iGoto = bRows ? qMin(gFileErroRows.at(i), iLastTitl) : sProb.section(' ', 0, 0).toInt();
        tab->setItem(iRow, 1, gotoItem(sProb, iGoto, 0));
    }
    // Rows not used at the end are taken out when problems filled them up.
    tab->setRowCount(qMax(kInfoRows + (gSrtx ? 1 : 0), iRow + 1));

    diaInfo->show();
    diaInfo->raise();
    diaInfo->setFocus();
}

void winMain::fFileInfoClos() {
    gInfoDial = false;
    fGridFocus();
}

// Only the value cells of widest lines and problems lead somewhere; while the timer runs the
// projected title is the clock's, so a click changes nothing then.
void winMain::fFileInfoGoto(int iR, int iC) {
    if (!griInfo || iC != 1 || iR < (gSrtx ? 7 : 6)) return;
    const QTableWidgetItem* cell = griInfo->item(iR, iC);
    if (!cell || cell->icon().isNull()) return;
    if (gAuto && gPlay) return;
    const QPoint oGoto = cell->data(kInfoGotoRole).toPoint();
    const int iRow = oGoto.y();
    const int iCol = qBound(0, oGoto.x(), griText->columnCount() - 1);
    if (iRow < 0 || iRow >= griText->rowCount()) return;
    const bool bSame = griText->currentRow() == iRow && griText->currentColumn() == iCol;
    griText->setCurrentCell(iRow, iCol);
    griText->scrollTo(griText->model()->index(iRow, iCol), QAbstractItemView::PositionAtCenter);
    if (bSame) fGridRows(iRow);
    fGridFocus();
}

// ================================================================ editing, flags and undo

namespace {

void setButtIcon(QToolButton* pButt, const QString& pName) {
    if (pButt) pButt->setIcon(QIcon(QPixmap(":/Imag/Velto_" + pName + ".png")));
}

} // namespace

void winMain::fGridEditEnab() {
    gGridEdit = true;
    setButtIcon(butGridEdit, "edit_enab");
    setButtIcon(butGridFind, "find_enab");
    setButtIcon(butGridGoto, "goto_enab");
    setButtIcon(butGridInfo, "info_enab");
    setButtIcon(butHelp, "help_enab");
}

void winMain::fGridEditDisa() {
    gGridEdit = false;
    setButtIcon(butGridEdit, "edit_disa");
    setButtIcon(butGridFind, "find_disa");
    setButtIcon(butGridGoto, "goto_disa");
    setButtIcon(butGridInfo, "info_disa");
    setButtIcon(butHelp, "help_disa");
}

void winMain::fGridSaveIcon() {
    if (!diaGrid) return;
    const bool bModi = gGridModi > 0;
    setButtIcon(butGridSave, bModi ? "save_enab" : "save_disa");
    setButtIcon(butGridUndo, bModi ? "undo_enab" : "undo_disa");
}

// A title is on the display (not the empty line between two titles).
bool winMain::fRowsHaveText() const {
    return !objRow1.text.isEmpty() || !objRow2.text.isEmpty() || !objRow3.text.isEmpty() ||
           !objRow4.text.isEmpty();
}

void winMain::fGridEditButt() {
    if (!griText) return;
    fGridEdit(griText->currentRow(), griText->currentColumn());
}

namespace {

// Mark cell for row iR: empty, or a mark text with its icon; the row keeps its font and colours.
QTableWidgetItem* markItem(const QTableWidgetItem* pOld, const QString& pText, const QString& pIcon) {
    auto* item = new GridCell(QString(), 0);
    if (pOld) GridCell::copyOwnLook(pOld, item);
    if (!pText.isEmpty()) {
        item->setIcon(QIcon(QPixmap(pIcon)));
        item->setText(pText);
    }
    return item;
}

} // namespace

void winMain::fGridEdit(int iR, int iC) {
    // A text file has no timecodes: its hidden time columns stand for the row's first line.
    if (!gSrtx && (iC == 1 || iC == 2)) iC = 3;
    if (!gGridEdit || !gWork || !griText || iC <= 0 || iC > 6 || iR <= 0 || iR >= gRowsMaxi ||
        iR >= griText->rowCount()) {
        messSkin oMess;
        oMess.fMess(this, fraMenu, fL("msgGridEditMess"), fL("butOkOk"), "");
        return;
    }
    // Slot 0 is never used: 98 edits fill the store, and the next one waits for an undo.
    if (gGridModi >= 98) {
        messSkin oMess;
        oMess.fMess(this, fraMenu, fL("msgGridEditFull"), fL("butOkOk"), "");
        return;
    }

    const int w = griText->columnWidth(iC) + 10;
    const QString F = gSystFontFami;
    diaEdit = new QDialog(diaGrid, Qt::Window | Qt::FramelessWindowHint);
    QDialog* dia = diaEdit;
    dia->setModal(true);
    dia->setCursor(Qt::ArrowCursor);
    dia->setFixedSize(w + 95, 65);
    const QRect fram = diaGrid->frameGeometry();
    const QPoint top =
        diaGrid->parentWidget()->mapToGlobal(QPoint(fram.x() + fram.width() - (w + 95) - 79, fram.y() + 2));
    dia->move(qMax(top.x(), diaGrid->parentWidget()->mapToGlobal(screens::operatorScreen().topLeft()).x()),
              top.y());
    dia->setStyleSheet(
        "QDialog {font:normal 11px " + F +
        ";background-color:" PAL_GREEN ";color:" PAL_BLACK ";border:none;}" +
        "QLineEdit {background-color:" PAL_WHITE ";color:" PAL_BLACK ";border:1px solid " PAL_BUTTON
        ";font:11px normal courier "
        "new;}" +
        "QLabel {background-color:" PAL_GREEN ";color:" PAL_BUTTON ";border:none;text-align:left;}" +
        "QPushButton {font:normal 11px " + F +
        ";min-height:20px;max-height:20px;min-width:70px;max-width:90px;background-color:" PAL_BUTTON ";"
        "color:" PAL_WHITE ";border:1px solid " PAL_DIM
        ";border-radius:3px;text-align:left;padding-left:2px;}" +
        "QPushButton:hover {border-color:" PAL_LIGHT ";}");

    QTableWidgetItem* cell = griText->item(iR, iC);
    const QString sTextOrig = cell ? cell->text() : QString();
    auto* ediLine = new QLineEdit(dia);
    ediLine->setFont(gGridFont);
    ediLine->setEchoMode(QLineEdit::Normal);
    ediLine->setText(sTextOrig);
    ediLine->setGeometry(10, 10, w, 20);
    connect(ediLine, &QLineEdit::returnPressed, this, &winMain::fGridEditSave);

    // Neither button is a default one: Return belongs to the text field alone.
    butEditSave = new QPushButton(QIcon(QPixmap(":/Imag/Velto_okok.png")), fL("butEditSave"), dia);
    butEditSave->setIconSize(QSize(16, 16));
    butEditSave->setAutoDefault(false);
    butEditSave->setGeometry(w + 15, 10, 70, 20);
    connect(butEditSave, &QPushButton::clicked, this, &winMain::fGridEditSave);
    butEditCanc = new QPushButton(QIcon(QPixmap(":/Imag/Velto_canc.png")), fL("butEditCanc"), dia);
    butEditCanc->setIconSize(QSize(16, 16));
    butEditCanc->setAutoDefault(false);
    butEditCanc->setGeometry(w + 15, 35, 70, 20);
    connect(butEditCanc, &QPushButton::clicked, this, &winMain::fGridEditCanc);

    // Return on a button the focus was moved to presses it; in the field it confirms.
    skin::answerByKeys(dia, nullptr, false);
    gGridEditSave = false;
    ediLine->setFocus();
    dia->exec();          // Escape rejects it, which is Cancel
    if (!diaEdit) return; // the grid window went, and the dialog with it
    const bool bSave = gGridEditSave && ediLine->isModified();
    const QString sText = ediLine->text();
    butEditSave = nullptr;
    butEditCanc = nullptr;
    delete dia;

    // The table may have been replaced while the dialog was open: nothing from before is used.
    if (bSave && gWork && iR < gRowsMaxi && iR < griText->rowCount()) {
        const bool bShown = fRowsHaveText();
        gGridSave = true;
        ++gGridModi;
        if (QTableWidgetItem* now = griText->item(iR, iC))
            now->setText(sText);
        else
            fGridItemSetx(sText, iR, iC);
        griText->setItem(iR, 0, markItem(griText->item(iR, 0), "E", ":/Imag/Velto_edit.png"));
        emit sMarkChan();
        fGridSaveIcon();
        // The corrected title replaces the one on the display; over the empty line nothing appears.
        if (bShown && iR == griText->currentRow()) fGridRows(iR);
        fGridEditMemo(iR, iC, sTextOrig);
    }
    fGridFocus();
}

void winMain::fGridEditSave() {
    gGridEditSave = true;
    if (diaEdit) diaEdit->accept();
}

void winMain::fGridEditCanc() {
    gGridEditSave = false;
    if (diaEdit) diaEdit->reject();
}

void winMain::fGridEditMemo(int iR, int iC, QString sTextOrig) {
    const int k = gGridModi;
    if (k <= 0 || k >= 99) return;
    gEditTextRows[k] = iR;
    gEditTextColu[k] = iC;
    gEditTextLine[k] = iR;
    gEditTextOldx[k] = sTextOrig;
    const QTableWidgetItem* cell = griText->item(iR, iC);
    gEditTextNewx[k] = cell ? cell->text() : QString();
}

// Asked again after a save that was cancelled or failed, until the titles are saved or the
// operator declines.
void winMain::fGridModi() {
    while (gGridSave) {
        messSkin oMess;
        if (!oMess.fMess(this, fraMenu, fL("GridTextModiMess"), fL("butYeYe"), fL("butNoNo"))) return;
        fGridSaveAs();
    }
}

void winMain::fGridUndo() {
    if (!gGridEdit || gGridModi <= 0 || !griText) return;
    const int k = qMin(gGridModi, 98);
    const int iR = gEditTextRows[k];
    const int iC = gEditTextColu[k];
    if (iR > 0 && iR < griText->rowCount()) {
        const bool bShown = fRowsHaveText();
        if (QTableWidgetItem* cell = griText->item(iR, iC))
            cell->setText(gEditTextOldx[k]);
        else
            fGridItemSetx(gEditTextOldx[k], iR, iC);
        griText->setItem(iR, 0, markItem(griText->item(iR, 0), QString(), QString()));
        emit sMarkChan();
        if (bShown && iR == griText->currentRow()) fGridRows(iR);
    }
    gGridModi = k - 1;
    if (gGridModi == 0) gGridSave = false;
    fGridSaveIcon();
}

// ================================================================ saving title files

void winMain::fGridSave() {
    if (!gGridSave || (gAuto && gPlay)) return;
    fGridSaveAs();
    fGridFocus();
}

// The file is written in the format that was loaded, whatever suffix the chosen name has; the
// loaded file's path stays as it was.
bool winMain::fGridSaveAs() {
    const QString sName = resolveFileName(QFileDialog::getSaveFileName(
        this, fL("diaSaveFileTitl"), displayFileName(gFile), fL("diaSaveFileExte")));
    if (sName.isEmpty()) return false;
    const bool bDone = gSrtx ? fFileWritSrtx(sName) : fFileWrit(sName);
    fGridSaveIcon();
    return bDone;
}

QList<TitleRecord> tableTitles(const QTableWidget* pTable, int pRowsMaxi) {
    QList<TitleRecord> lTitl;
    auto cell = [pTable](int pR, int pC) {
        const QTableWidgetItem* item = pTable->item(pR, pC);
        return item ? item->text() : QString();
    };
    const int iLast = qMin(pRowsMaxi, pTable->rowCount());
    for (int r = 1; r < iLast; ++r) {
        TitleRecord t;
        t.timeIn = cell(r, 1);
        t.timeOut = cell(r, 2);
        for (int c = 3; c <= 6; ++c)
            t.lines << cell(r, c);
        lTitl << t;
    }
    return lTitl;
}

// The table counts as saved only once the new file is in place; a failure leaves it modified.
bool winMain::fFileWrit(QString sFile) {
    return fFileWritTitl(sFile, plainTextBytes(tableTitles(griText, gRowsMaxi), objRowsNumb.valu, gSecoText));
}

bool winMain::fFileWritSrtx(QString sFile) {
    return fFileWritTitl(sFile, subRipBytes(tableTitles(griText, gRowsMaxi), gSecoText));
}

bool winMain::fFileWritTitl(const QString& sFile, const QByteArray& oBytes) {
    QString sReason;
    if (!writeFileWhole(sFile, oBytes, sReason)) {
        fFileWritFail(sFile, sReason);
        return false;
    }
    gGridSave = false;
    return true;
}

void winMain::fFileWritFail(const QString& sFile, const QString& sReason) {
    messSkin oMess;
    oMess.fMess(this, fraMenu, fL("FileProbWritMess") + "|" + displayFileName(sFile) + "|" + sReason,
                fL("butOkOk"), "");
}

// ================================================================ log file

// Problems, then flags and edits in row order; an edit counts while its row carries the edit
// mark. Without any entry no log is written and an earlier one stays. The log is replaced whole
// or not at all; one that cannot be written is reported once and the caller goes on.
void winMain::fFileLogx() {
    if (!gWork || gFile.isEmpty() || !griText) return;
    TitleLog oLog(gSrtx);
    if (gFileRepa) oLog.addRepairs(gFileRepaCount, gFileRepaSkip);
    oLog.addProblems(gFileErro);
    const int iEnd = qMin(gRowsMaxi, griText->rowCount());
    for (int r = 0; r < iEnd; ++r) {
        const QTableWidgetItem* mark = griText->item(r, 0);
        const QString sMark = mark ? mark->text() : QString();
        if (sMark == "I") {
            const QTableWidgetItem* line = griText->item(r, 3);
            oLog.addFlag(r, line ? line->text() : QString());
        } else if (sMark == "E") {
            for (int k = 1; k <= qMin(gGridModi, 98); ++k) {
                if (gEditTextRows[k] == r)
                    oLog.addEdit(gEditTextLine[k], gEditTextColu[k], gEditTextOldx[k], gEditTextNewx[k]);
            }
        }
    }
    for (const QString& s : qAsConst(gAutoLogx))
        oLog.addLine(s);
    if (oLog.isEmpty()) return;

    const QString sPath = titleSidePath(gFile, ".log");
    QString sReason;
    if (!writeFileWhole(sPath, oLog.bytes(), sReason)) fFileWritFail(sPath, sReason);
}
