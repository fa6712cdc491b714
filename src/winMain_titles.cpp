// Title files: opening and reading them, the title table and the widest-line statistics.

#include "Velto_winMain.h"

#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "LineWidth.h"
#include "TitlePaths.h"
#include "TitleReader.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

// ================================================================ opening a title file

// The Open command: opens the file picker, or closes it when it is open.
void winMain::fFileDial() {
    if (gFileDial) {
        gFileDial = false;
        if (diaFile) diaFile->fGridClos();
        return;
    }
    fWindLogoHide();
    if (gGridSave) {
        // EDITING CALL SITE: fGridModi() offers to save the edited titles here once editing
        // exists; the picker then opens without the question below.
    } else if (gGridShow) {
        messSkin oMess;
        if (!oMess.fMess(this, fraMenu, fL("FileProbOpenMess"), fL("butYeYe"), fL("butNoNo"))) return;
    }
    gFileDial = true;
    diaFile = new diaFileSkin(winWind, fraMenu, fL("diaFile"), fL("diaFileFolder"), fL("diaFileName"),
                              fL("diaFileType"));
    connect(diaFile, &diaFileSkin::sFileGet, this, &winMain::fFileDialRepo);
    connect(diaFile, &diaFileSkin::sClosed, this, &winMain::fFileDialCanc);
}

void winMain::fFileDialCanc() {
    gFileDial = false;
    if (fraMenu) fraMenu->setFocus();
}

// A file was chosen: the previous one is cleared and the new one read by its suffix.
void winMain::fFileDialRepo(QString sRepo) {
    g1rst = false;
    gFileDial = false;
    if (fraMenu) fraMenu->setFocus();
    // An empty choice keeps the path of the file that is loaded, for its settings and log.
    if (sRepo.isEmpty()) {
        if (!gGridShow) fGridShow(false);
        return;
    }
    gFile = sRepo;
    fClearAll(false);
    gSrtx = isSubRipPath(gFile);
    // SETTINGS CHOICE CALL SITE: fFileConf() (the settings to use, read from titleSidePath(gFile,
    // ".cfg") among others) and fSettAdapt() go here once the settings window exists; until then
    // the file is read with the settings in force.
    if (gSrtx)
        fFileReadSrtx();
    else
        fFileRead();
}

// ================================================================ reading a title file

void winMain::fFileRead() {
    fFileReadTitl(false);
}

void winMain::fFileReadSrtx() {
    fFileReadTitl(true);
}

// Both readers: the file is read through core into plain records, the widest-line statistics and
// the problem list, the table is filled from them in one pass, and the display, the grid and the
// control bar are set up for the file.
void winMain::fFileReadTitl(bool bSrtx) {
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
    gWarn = false;
    if (bSrtx) gSrtxStop.clear();
    fFileTextMaxi(-1, 0, 0, 0, 0, 0);

    // The progress bar, a band as wide as the control bar beside it, for the time of the reading.
    auto* barFile = new QProgressBar(winWind);
    barFile->setGeometry(fraMenu->iX, fCalcPosY(21, fraMenu), fraMenu->iW, 20);
    barFile->setTextVisible(false);
    TitleReadOptions oOpts;
    oOpts.progress = [barFile](int iDone, int iTotal) {
        if (barFile->isHidden()) {
            barFile->setRange(0, iTotal);
            barFile->show();
        }
        barFile->setValue(iDone);
    };
    oOpts.metrics = [this] { return TitleMetrics{gRowsFont, gGridFont, objWind.basW}; };
    TitleFileResult oRead = readTitleFile(gFile, gReadState, oOpts);
    delete barFile;
    if (!oRead.loaded) {
        fFileReadFail();
        messSkin oMess;
        oMess.fMess(this, fraMenu, fL("FileProbWarnMess") + "|" + gFile + "|" + oRead.reason, fL("butOkOk"), "");
        return;
    }

    gFileEnco = oRead.encoding.isAnsi();
    gFileEncoName = oRead.encoding.name;
    fFileReadGrid(oRead);
    oRead.titles = {};
    objFileMaxi = oRead.widest;
    gFileErro = oRead.problems;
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
    // SETTINGS WINDOW CALL SITE: fSettEnab() goes here once the settings window exists.
    if (bSrtx) {
        fAutoInit();
    } else {
        fManuInit();
    }

    if (gWarn) {
        gWarn = false;
        messSkin oMess;
        oMess.fMess(this, fraMenu, fL("FileProbCritMess"), fL("butOkOk"), "");
    }
}

// The title table from the reader's records: start row, one row per title, end row.
void winMain::fFileReadGrid(const TitleFileResult& oRead) {
    const int iTitl = int(oRead.titles.size());
    griText->setRowCount(iTitl + 2);
    for (int r = 1; r <= iTitl; ++r) {
        const TitleRecord& oTitl = oRead.titles[r - 1];
        fGridItemSetx(QString(), r, 0);
        fGridItemSetx(oTitl.timeIn, r, 1);
        fGridItemSetx(oTitl.timeOut, r, 2);
        for (int c = 0; c < 4; ++c)
            fGridItemSetx(oTitl.lines.value(c), r, c + 3);
    }
    const QString sEnd = oRead.boundaryTime(true);
    for (int c = 0; c < 7; ++c)
        fGridItemSetx(c == 1 || c == 2 ? sEnd : QString(), iTitl + 1, c);
}

// A file that cannot be read leaves no file loaded.
void winMain::fFileReadFail() {
    gWork = false;
    gManu = false;
    gAuto = false;
    gFileErro.clear();
    gWarn = false;
    gSrtxStop.clear();
    gRowsMaxi = 0;
    fFileTextMaxi(-1, 0, 0, 0, 0, 0);
    if (griText) fGridZero();
    fGridShow(false);
    fMenuAdapt(0);
}

// ================================================================ title table

void winMain::fGridItemSetx(QString sText, int iR, int iC) {
    auto* item = new QTableWidgetItem(sText);
    item->setFont(gGridFont);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    griText->setItem(iR, iC, item);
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
    fGridInitView();
}

// Headers, column widths and line colours for the titles in the table.
void winMain::fGridInitView() {
    griText->horizontalHeader()->setFixedHeight(2);
    griText->verticalHeader()->setFixedWidth(34);
    fGridInitCols();
    fGridInitRows();
}

// Every cell and header change would reach the views one by one, which costs far more than the
// changes themselves on a long file; the views hear of each pass once, for all rows.
void winMain::fGridInitRows() {
    const QColor back(gGridBack);
    const QColor text(gGridColo);
    const QColor gray(gColoGray);
    const bool lShow[4] = {objRow1.show, objRow2.show, objRow3.show, objRow4.show};
    const int iRows = griText->rowCount();
    for (int r = 0; r < iRows; ++r)
        griText->setRowHeight(r, gGridRowsHeig);
    QAbstractItemModel* model = griText->model();
    {
        const QSignalBlocker block(model);
        for (int r = 0; r < iRows; ++r) {
            for (int c = 0; c < 7; ++c) {
                QTableWidgetItem* item = griText->item(r, c);
                if (!item) continue;
                item->setBackground(back);
                item->setForeground(c >= 3 && !lShow[c - 3] ? gray : text);
            }
            griText->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r)));
        }
    }
    if (iRows == 0) return;
    emit model->dataChanged(model->index(0, 0), model->index(iRows - 1, griText->columnCount() - 1),
                            {Qt::BackgroundRole, Qt::ForegroundRole});
    emit model->headerDataChanged(Qt::Vertical, 0, iRows - 1);
}

// ================================================================ widest lines

bool winMain::fFileTextMaxi(int iGrid, int iLeng, int iChar, int iRows, int iLine, int iC) {
    if (iGrid < 0) {
        objFileMaxi.reset();
        return false;
    }
    objFileMaxi.record(iGrid, iLeng, iChar, iRows, iLine, iC);
    if (LineWidth::isTooWide(iLeng, objWind.basW)) {
        gFileErro += LineWidth::tooWideProblem(iLine);
        gWarn = true;
    }
    return false;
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
