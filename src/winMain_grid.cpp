// Grid view: the grid window, its table's presentation, the current row and navigation.

#include "Velto_winMain.h"
#include "Velto_palette.h"
#include "CommandTable.h"

#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "LineForm.h"
#include "LineRenderer.h"
#include "LineWidth.h"
#include "TitlePaths.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QLinearGradient>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>

// ================================================================ grid window

// The grid window, its title table and the grid bar; hidden until a file is read.
void winMain::fGridCrea() {
    gGridMark = 0;
    gGridModi = 0;
    gGridRowsHeig = 18;
    // As wide as the operator's screen allows.
    const int W = screens::operatorScreen().width() - 2;
    const int H = 7 * 18 + 34;

    diaGrid = new diaGridSkin(winWind, fraMenu, fL("Grid"), W, H);
    diaGrid->fWorkLang(gLangCode, gLangText);
    connect(diaGrid, &diaGridSkin::sMoved, this, &winMain::fRowsStat);

    griText = new diaGridC(diaGrid, winWind, fraMenu);
    griText->stackUnder(diaGrid->fraSizL);
    griText->setColumnCount(7);
    griText->setGeometry(2, 31, W - 81, 7 * 18 + 2);
    griText->setSelectionBehavior(QAbstractItemView::SelectRows);
    griText->setSelectionMode(QAbstractItemView::SingleSelection);
    griText->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griText->horizontalHeader()->setMinimumSectionSize(0); // unused line columns are 0 wide
    griText->setStyleSheet(gGriCStyl);
    griText->fWorkLang(gLangCode, gLangText);
    connect(griText, &QTableWidget::currentCellChanged, this, &winMain::fGridChan);
    connect(griText, &QTableWidget::cellClicked, this, &winMain::fGridClic);

    auto tool = [this](const char* pIcon, const char* pKey, int pX, int pY) {
        auto* b =
            new butToolC(diaGrid, QPixmap(QString(":/Imag/Velto_") + pIcon + ".png"), "M" + fL(pKey), false);
        b->move(pX, pY);
        return b;
    };
    butGridInfo = tool("info_enab", "butGridInfo", W - 69, 36);
    butGridSave = tool("save_disa", "butGridSave", W - 39, 36);
    butGridEdit = tool("edit_enab", "butGridEdit", W - 69, 66);
    butGridUndo = tool("undo_disa", "butGridUndo", W - 39, 66);
    butGridGoto = tool("goto_enab", "butGridGoto", W - 69, 96);
    butGridFind = tool("find_enab", "butGridFind", W - 39, 96);
    butGridClea = tool("clea", "butGridClea", W - 69, 126);
    butGridLink = tool("link_none", "butLink", W - 39, 126);
    connect(butGridLink, &QToolButton::clicked, this, &winMain::fGridLink);
    bindCommand(butGridClea, Command::ClearGrid);
    butTestGrid = fTestTagCrea(diaGrid, "x-y");
    bindCommand(butGridInfo, Command::FileInfoDial);
    bindCommand(butGridGoto, Command::GridGoto);
    bindCommand(butGridFind, Command::GridFind);
    connect(griText, &diaGridC::sGridRows, this, &winMain::fGridRows);
    connect(griText, &diaGridC::sGridMark, this, &winMain::sMarkChan);
    connect(butGridSave, &QToolButton::clicked, this, &winMain::fGridSave);
    bindCommand(butGridEdit, Command::GridEditButt);
    bindCommand(butGridUndo, Command::GridUndo);

    applyCellLook();
    diaGrid->griText = griText;
    diaGrid->lButt = {butGridInfo, butGridSave, butGridEdit, butGridUndo,
                      butGridGoto, butGridFind, butGridClea, butGridLink};
}

// Binds or frees the grid and the control bar; the icon shows what the next click does.
void winMain::fGridLink() {
    diaGrid->fGridLink();
    butGridLink->setIcon(
        QIcon(QPixmap(diaGrid->bLink ? ":/Imag/Velto_link_none.png" : ":/Imag/Velto_link_done.png")));
}

void winMain::fGridInitCols() {
    QHeaderView* head = griText->horizontalHeader();
    const int n = qMax(1, objRowsNumb.valu);
    int F = 145;
    const int iOperW = screens::operatorScreen().width();
    int C = (iOperW - 2 - F) / n;

    for (int c = 0; c < 7; ++c)
        griText->setColumnWidth(c, 0);
    griText->setColumnWidth(0, 20);
    if (gSrtx) {
        const int T = QFontMetrics(gGridFont).horizontalAdvance("99:99:99,999") + 9;
        griText->setColumnWidth(1, T);
        griText->setColumnWidth(2, T);
        F = 145 + 2 * T;
        C = (iOperW - F - 2) / n;
    }
    for (int c = 0; c < 3; ++c)
        head->setSectionResizeMode(c, QHeaderView::Fixed);

    int lWid[4];
    for (int c = 3; c <= 6; ++c) {
        int w = gFileMaxiColu[c - 3];
        if (w > 0) w += 9;
        if (w > C) w = C;
        F += w;
        lWid[c - 3] = w;
    }
    diaGrid->iWid3 = lWid[0];
    diaGrid->iWid4 = lWid[1];
    diaGrid->iWid5 = lWid[2];
    diaGrid->iWid6 = lWid[3];
    diaGrid->nColo = n;
    diaGrid->fGridSizeInit(F, griText->rowCount(), gConf);
    fRowsStat();
}

// "name  ·  N titles (widest: row" and, for a SubRip file, " · last: hh:mm:ss" and ")".
void winMain::fGridTitle() {
    QString s = QFileInfo(displayFileName(gFile)).fileName() + QString::fromUtf8("  \u00B7  ") +
                QString::number(gRowsMaxi - 1) + " " + fL("diaGridTitlLine") + " (" + fL("diaGridTitlWidt") +
                ": " + QString::number(gFileMaxiRows[0]);
    if (gSrtx) s += QString::fromUtf8(" \u00B7 ") + fL("diaGridTitlEnd") + ": " + gSrtxStop.left(8);
    s += ")";
    diaGrid->labTitl->setText(s);
}

// Shown for a loaded file only centred horizontally: the binding is off while this runs.
void winMain::fGridShow(bool bShow) {
    const bool bL = diaGrid->bLink;
    diaGrid->bLink = false;
    if (bShow) {
        gGridShow = true;
        if (gConf <= 1) diaGrid->fRePosi();
        diaGrid->show();
    } else {
        gGridShow = false;
        diaGrid->hide();
    }
    diaGrid->bLink = bL;
}

// fGridColo toggles, so starting from the opposite of the radio button gives its style.
void winMain::fGridColoTogg() {
    gGridColoDark = radGridDark ? !radGridDark->isChecked() : gGridColoDark;
    fGridColo();
}

void winMain::fGridColo() {
    if (gGridColoDark) {
        gGridColoDark = false;
        gGridBack = PAL_WHITE;
        gGridColo = PAL_BLACK;
    } else {
        gGridColoDark = true;
        gGridBack = PAL_GRID;
        gGridColo = PAL_WHITE;
    }
    gGridSele = PAL_ACCENT;
    if (radGridDark) radGridDark->setChecked(gGridColoDark);
    // The application sheet first: its header rule follows gGridBack.
    fWindStyle();
    gGriCStyl = "background:" + gGridBack + ";color:" + gGridColo +
                ";selection-background-color:" + gGridSele + ";selection-color:" + gGridColo +
                ";border:none;";
    griText->setStyleSheet(gGriCStyl);
    applyCellLook();
    if (gGridShow) {
        fGridInitRows();
        fGridFocus();
    }
}

// A toggle: a second call closes the picker. Each opening builds a new picker; the one
// closed before is deleted then, so closed pickers do not pile up on the background.
void winMain::fGridFontDial() {
    if (gGridDial) {
        gGridDial = false;
        if (diaGridFont) diaGridFont->fGridClos();
        return;
    }
    gGridDial = true;
    if (diaGridFont) diaGridFont->deleteLater();
    diaGridFont = new diaFontSkin(winWind, fraMenu, fL("diaGridFont"), gGridFont);
    connect(diaGridFont, &diaFontSkin::sClosed, this, &winMain::fGridFontClos);
    connect(diaGridFont, &diaFontSkin::sFontGet, this, &winMain::fGridFontGet);
}

void winMain::fGridFontClos() {
    gGridDial = false;
}

void winMain::fGridFontGet(QFont pFont) {
    if (pFont != gGridFont) {
        gGridFont = pFont;
        fGridFontSize();
    }
    gGridDial = false;
}

void winMain::fGridFontSize() {
    gGridFont.setPointSize(qBound(8, gGridFont.pointSize(), 16));
    const int iSize = gGridFont.pointSize();
    gGridRowsHeig = iSize <= 9 ? 18 : (iSize == 10 ? 19 : 20);
    applyCellLook();
    if (!gWork) return;

    // The display-width problems were listed when the file was read; a new grid font does
    // not change them, so the lines are only ranked again. The cells take the font from the
    // table's shared look; a mark in column 0 keeps the font it was drawn with.
    LineMeasurer oMeasurer({gRowsFont, gGridFont, fRowsScreBasW()});
    objFileMaxi.reset();
    const QFont oWas = griText->cellLook().font;
    const int iLast = qMin(gRowsMaxi, griText->rowCount() - 1);
    const int iCols = qMin(objRowsNumb.valu + 2, 6);
    for (int r = 0; r <= iLast; ++r) {
        QTableWidgetItem* mark = griText->item(r, 0);
        if (mark && !mark->text().isEmpty() && !mark->QTableWidgetItem::data(Qt::FontRole).isValid())
            mark->setData(Qt::FontRole, oWas);
        for (int c = 3; c <= iCols; ++c) {
            const QTableWidgetItem* item = griText->item(r, c);
            if (!item) continue;
            const QString s = item->text();
            oMeasurer.measure(s, fGridTextClean(s), r, r, c, &objFileMaxi);
        }
    }
    fGridInitCols();
    fGridInitRows();
}

// current row

// Every change of the current cell, within a row too, redraws the display from that row.
void winMain::fGridChan(int iR, int, int, int) {
    fGridRows(iR);
}

// Puts the title of row pR on the display and removes the next-row mark; neither moves
// the current row nor shows or hides the display. Lines beyond the file's count keep
// their text (they are hidden).
void winMain::fGridRows(int pR) {
    const QStringList lText = rowLines(pR);
    for (int n = 1; n <= lText.size(); ++n)
        lineRecord(n).text = lText.at(n - 1);
    fRecoStep(pR);
    fRowsTextForm();
    paintNextMark(gGridNext, 0);
}

QStringList winMain::rowLines(int pR) const {
    auto cell = [this, pR](int pC) {
        const QTableWidgetItem* item = griText->item(pR, pC);
        return item ? item->text() : QString();
    };
    QStringList lText{cell(3)};
    if (gGridCols > 1) {
        QString sLine2 = cell(4);
        applySecondLineOptions(lText[0], sLine2, gGridCols, gSecoText, gSecoItal);
        lText << sLine2;
    }
    if (gGridCols > 2) lText << cell(5);
    if (gGridCols > 3) lText << cell(6);
    return lText;
}

// The click has already made the cell current, which showed its title; a click on the cell
// that was current already changes nothing in the table, so its title is put up here, also
// over the empty line. With a SubRip file a click outside column 0 also moves the playback
// start to the row: the clock goes to its time in and, when running, ticks on from there with
// a fresh full period.
void winMain::fGridClic(int iR, int iC) {
    fGridRows(iR);
    if (iC == 0) {
        fGridMarkRows(iR);
        return;
    }
    if (!gAuto) return;
    const bool bRun = gInit && gPlay && tmrAuto;
    if (bRun) fAutoHold();
    griText->setCurrentCell(iR, iC);
    const QTime oRan = timAuto;
    fAutoStarInit();
    fAutoSync(oRan);
    if (bRun) tmrAuto->start(gPuls);
}

void winMain::fGridMarkRows(int iR) {
    if (iR >= gRowsMaxi) return;
    gGridMark += griText->fGridMarkRows(iR);
}

// Marks the row after the current one: the title the next step will show.
void winMain::fGridNext() {
    const int iR = griText->currentRow();
    if (iR < 0 || iR >= gRowsMaxi) return;
    gGridNext = iR + 1;
    paintNextMark(gGridNext, 1);
}

void winMain::fGridFocus() {
    if (!gGridShow) return;
    // A step or a grid setting made from the settings window leaves the keyboard there, so that
    // Escape still closes it.
    if (diaSett && diaSett->isVisible() && diaSett->isAncestorOf(QApplication::focusWidget())) return;
    diaGrid->activateWindow();
    griText->setFocus();
}

void winMain::paintNextMark(int pRow, int pMark) {
    if (pRow < 0 || pRow >= griText->rowCount()) return;
    const QColor back(gGridBack);
    QBrush brush(back);
    if (pMark != 0) {
        // One row height tall, from each cell's top (item backgrounds are painted with the
        // brush origin at the cell's corner): the mark colour at the edge next to the
        // current row, fading into the cell colour by half the height.
        QLinearGradient grad(0.0, 0.0, 0.0, gGridRowsHeig);
        grad.setColorAt(0.0, pMark > 0 ? QColor(gGridSele) : back);
        grad.setColorAt(0.5, back);
        grad.setColorAt(1.0, pMark > 0 ? back : QColor(gGridSele));
        brush = QBrush(grad);
    }
    for (int iC = 0; iC < 7; ++iC) {
        QTableWidgetItem* item = griText->item(pRow, iC);
        if (!item) {
            // An empty cell has no item and shows the table's colour; the band needs one.
            if (pMark == 0) continue;
            item = new GridCell(QString(), iC);
            griText->setItem(pRow, iC, item);
        }
        // Without the band the cell takes the table's colour again.
        if (pMark != 0)
            item->setBackground(brush);
        else if (item->QTableWidgetItem::data(Qt::BackgroundRole).isValid())
            item->setData(Qt::BackgroundRole, QVariant());
    }
}

// ================================================================ go to and find

namespace {

// The table opens its own dialog on Ctrl+G / Ctrl+F, as if the key was pressed in it.
void sendCtrlKey(QWidget* pTable, int pKey) {
    QKeyEvent oKey(QEvent::KeyPress, pKey, Qt::ControlModifier);
    QApplication::sendEvent(pTable, &oKey);
}

} // namespace

void winMain::fGridGoto() {
    if (!gGridShow || (gAuto && gPlay)) return;
    sendCtrlKey(griText, Qt::Key_G);
}

void winMain::fGridFind() {
    if (!gGridShow || (gAuto && gPlay)) return;
    sendCtrlKey(griText, Qt::Key_F);
}
