// The display: its line records, frame layout, drawing, showing and size calculation.

#include "Velto_winMain.h"

#include "DisplayLayout.h"
#include "LineForm.h"
#include "FontWeight.h"
#include "LineRenderer.h"
#include "Velto_diaSkin.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <array>

namespace {

// Sets a spin box's value without letting it call back into the display.
template <typename Spin, typename Valu> void setQuietly(Spin* pSpin, Valu pValu) {
    if (!pSpin) return;
    const QSignalBlocker block(pSpin);
    pSpin->setValue(pValu);
}

} // namespace

objRows& winMain::lineRecord(int iR) {
    switch (iR) {
    case 1:
        return objRow1;
    case 2:
        return objRow2;
    case 3:
        return objRow3;
    case 4:
        return objRow4;
    default:
        return objRow0;
    }
}

QLabel* winMain::lineLabel(int iR) const {
    switch (iR) {
    case 2:
        return texRow2;
    case 3:
        return texRow3;
    case 4:
        return texRow4;
    default:
        return texRow1;
    }
}

winMain::shedLine winMain::shedControls(int iR) const {
    switch (iR) {
    case 0:
        return {nullptr, spiShedHei0, spiShedSpa0, spiShedRot0, spiShedOut0, nullptr};
    case 1:
        return {radShedSho1, spiShedHei1, spiShedSpa1, spiShedRot1, spiShedOut1, fraShedHid1};
    case 2:
        return {radShedSho2, spiShedHei2, spiShedSpa2, spiShedRot2, spiShedOut2, fraShedHid2};
    case 3:
        return {radShedSho3, spiShedHei3, spiShedSpa3, spiShedRot3, spiShedOut3, fraShedHid3};
    case 4:
        return {radShedSho4, spiShedHei4, nullptr, spiShedRot4, spiShedOut4, fraShedHid4};
    default:
        return {};
    }
}

// The five records, the display frame with its four line boxes, the display's test-card
// widgets and the centre marker.
void winMain::fRowsCrea() {
    gRowsFont = QFont(QApplication::font().family(), 22);
    gRowsFont.setWeight(legacyToWeight(50));
    gRowsFont.setItalic(false);
    gRowsBack = "#000000";
    gRowsColo = "#ffffff";

    objRow0 = objRows();
    objRow0.show = true;
    objRow0.font = gRowsFont;
    objRow0.colB = QColor(gRowsBack);
    objRow0.colF = QColor(gRowsColo);
    objRow0.colO = QColor(gOutlColo); // until the settings give it
    // The display starts on the projector's screen (the only one, on a single screen), as wide
    // as that screen, one pixel in from its top left corner.
    const QRect proj = screens::projectorScreen();
    objRow0.widt = proj.width() - 2;
    objRow0.heig = objRowsHeig.val0;
    objRow0.spac = objRowsSpac.val0;
    objRow0.rota = 0.0;
    objRow0.outl = objRowsOutl.val0;
    objRow0.savH = objRow0.heig;
    objRow0.savS = objRow0.spac;
    objRow0.hori = 0;
    objRow0.vert = 0;
    fRowsBase(1, 0);
    fRowsBase(2, 30);
    fRowsBase(3, 60);
    fRowsBase(4, 90);

    fraRows = new rowSkin(winWind, objRow0.widt, objRow4.y + objRow4.heig);
    fraRows->iX = proj.x() + 1;
    fraRows->iY = proj.y() + 1;
    fraRows->move(fraRows->iX, fraRows->iY);
    if (fraMenu) fraRows->stackUnder(fraMenu);
    connect(fraRows, &rowSkin::sMoved, this, &winMain::fRowsStatMove);

    butTestRows = fTestTagCrea(fraRows, "x-y-w-h");
    fraTestRows = new QFrame(winWind);
    fraTestRows->setGeometry(0, 0, 60, 30);
    fraTestRows->setStyleSheet(gTestFramStyl);
    fraTestRows->stackUnder(fraRows);
    fraTestRows->hide();

    for (int n = 1; n <= 4; ++n) {
        const objRows& r = lineRecord(n);
        auto* lab = new QLabel(fraRows);
        lab->setGeometry(r.x, r.y, r.widt, r.heig);
        lab->setStyleSheet("border:none;");
        (n == 1 ? texRow1 : n == 2 ? texRow2 : n == 3 ? texRow3 : texRow4) = lab;
    }

    gRowsHcen = proj.x() + proj.width() / 2;
    gRowsVcen = proj.y() + 61;
    butRowsCent = new QToolButton(winWind);
    butRowsCent->setIcon(QIcon(":/Imag/Velto_cent.png"));
    butRowsCent->setStyleSheet("background-color:transparent;border:none;");
    butRowsCent->setContentsMargins(0, 0, 0, 0);
    butRowsCent->setIconSize(QSize(16, 16));
    butRowsCent->setAutoRepeat(false);
    butRowsCent->setGeometry(gRowsHcen - 8, gRowsVcen - 8, 16, 16);
    butRowsCent->hide();
    connect(butRowsCent, &QToolButton::clicked, this, &winMain::fRowsLocC);
}

// Line iR starts as a copy of the all-lines record, with its top at iY.
void winMain::fRowsBase(int iR, int iY) {
    objRows& r = lineRecord(iR);
    r = objRow0;
    if (iR == 4) {
        r.spac = 0;
        r.savS = 0;
    }
    r.x = 0;
    r.y = iY;
}

// Lays the lines out, ties the frame's height to the last shown line, places the frame, redraws.
void winMain::fRowsAdapt() {
    if (!fraRows) return;
    fraRows->iH = layOutLines(objRow1, objRow2, objRow3, objRow4);
    for (int n = 1; n <= 4; ++n) {
        const objRows& r = lineRecord(n);
        if (r.show) lineLabel(n)->setGeometry(r.x, r.y, r.widt, r.heig);
    }
    fRowsFramPosi();
    fRowsTextForm();
}

// Places the frame around the display centre, one pixel clear of every screen edge.
void winMain::fRowsFramPosi() {
    if (!fraRows) return;
    FramePlacement p;
    p.iX = fraRows->iX;
    p.iY = fraRows->iY;
    p.iW = fraRows->iW;
    p.iH = fraRows->iH;
    p.hcen = gRowsHcen;
    p.vcen = gRowsVcen;
    // Placed within the projection screen, in its own coordinates.
    const QRect oProj = fRowsScre();
    p.iX -= oProj.x();
    p.iY -= oProj.y();
    p.hcen -= oProj.x();
    p.vcen -= oProj.y();
    p = placeFrame(p, oProj.width(), oProj.height());
    fraRows->iX = p.iX + oProj.x();
    fraRows->iY = p.iY + oProj.y();
    fRowsFramCent();
    fRowsFram();
}

// The display centre from the frame as it stands; the centre marker follows.
void winMain::fRowsFramCent() {
    if (!fraRows) return;
    gRowsHcen = fraRows->iX + fraRows->iW / 2;
    gRowsVcen = fraRows->iY + fraRows->iH / 2;
    if (butRowsCent) butRowsCent->move(gRowsHcen - 8, gRowsVcen - 8);
}

// Applies the frame's fields to the frame widget; centre, spin boxes and read-outs follow.
void winMain::fRowsFram() {
    if (!fraRows) return;
    fraRows->setGeometry(fraRows->iX, fraRows->iY, fraRows->iW, fraRows->iH);
    fRowsStat();
}

// After a title file is read: the frame takes the width of the file's widest line (kept
// within the widths the screen allows) and the line boxes follow it, then the frame is
// placed again around the centre.
void winMain::fRowsFramInit() {
    if (!fraRows) return;
    const int w = qBound(objRowsWidt.mini, gFileMaxiLeng[0], fRowsScreBasW());
    fraRows->iW = w;
    for (int n = 1; n <= 4; ++n)
        lineRecord(n).widt = w;
    fraRows->iH = layOutLines(objRow1, objRow2, objRow3, objRow4);
    fraRows->iX = gRowsHcen - fraRows->iW / 2;
    fraRows->iY = gRowsVcen - fraRows->iH / 2;
    fRowsAdapt();
}

// The visibility switches from the number of lines the file needs.
void winMain::fRowsChck() {
    for (int n = 1; n <= 4; ++n) {
        QRadioButton* b = shedControls(n).show;
        if (!b) continue;
        const QSignalBlocker block(b);
        b->setChecked(false);
        b->setChecked(n <= 3 ? objRowsNumb.valu > n - 1 : objRowsNumb.valu == 4);
    }
}

// Shows exactly the lines the loaded file uses.
void winMain::fRowsNumb() {
    for (int n = 1; n <= 4; ++n)
        lineRecord(n).show = gGridCols >= n;
    fRowsNumbAdap();
    layOutGridForLines();
}

// Shows the lines whose visibility switches are on.
void winMain::fShedNumb() {
    for (int n = 1; n <= 4; ++n)
        if (QRadioButton* b = shedControls(n).show) lineRecord(n).show = b->isChecked();
    layOutGridForLines();
    fRowsNumbAdap();
}

// A shown grid is laid out again for the lines in use. Only the table's set-up runs: the undo
// store holds the operator's edits, which a change of the visible lines must not discard.
void winMain::layOutGridForLines() {
    if (gGridShow && griText) layOutTable();
}

// Hides or restores each line after a visibility change: a hidden line gives up its height
// and spacing (kept in savH and savS); a line shown again gets back its spacing and at least
// the all-lines height. The switches, spin boxes and cover frames follow.
void winMain::fRowsNumbAdap() {
    for (int n = 1; n <= 4; ++n) {
        objRows& r = lineRecord(n);
        if (QRadioButton* b = shedControls(n).show) {
            const QSignalBlocker block(b);
            b->setChecked(r.show);
        }
        if (QLabel* lab = lineLabel(n)) lab->setVisible(r.show);
        if (r.show) {
            objRowsNumb.valu = n;
            if (r.heig < objRow0.heig) r.heig = objRow0.heig;
            if (n <= 3) r.spac = r.savS;
        } else {
            if (r.heig != 0) {
                r.savH = r.heig;
                if (n <= 3) r.savS = r.spac;
            }
            r.heig = 0;
            if (n <= 3) r.spac = 0;
        }
        setQuietly(shedControls(n).heig, r.heig);
        if (n <= 3) setQuietly(shedControls(n).spac, r.spac);
        if (QFrame* cover = shedControls(n).mask) {
            // A line the file never uses is covered with its switch, so it cannot be turned on.
            const bool used = gGridCols >= n;
            cover->setGeometry(249 + 90 * (n - 1), used ? 48 : 28, 73, used ? 185 : 205);
            cover->setVisible(!r.show);
        }
    }
    // The line columns of switched-off lines turn grey; a hidden grid is set up when it is
    // filled (fGridInit), so only a shown one is recoloured here.
    if (gGridShow && griText) fGridInitRows();
    fRowsAdapt();
}

// Frame width and the width of every line.
void winMain::fRowsDimH(int pH) {
    if (!fraRows) return;
    fraRows->iW = pH;
    for (int n = 1; n <= 4; ++n)
        lineRecord(n).widt = pH;
    fRowsAdapt();
}

// Every record's height, hidden lines included.
void winMain::fRowsDimV(int pV) {
    for (int n = 0; n <= 4; ++n) {
        lineRecord(n).heig = pV;
        lineRecord(n).savH = pV;
    }
    objRowsHeig.valu = pV;
    fRowsAdapt();
}

// Reads all five height spin boxes into the records.
void winMain::fShedHeig(int) {
    for (int n = 0; n <= 4; ++n)
        if (QSpinBox* b = shedControls(n).heig) lineRecord(n).heig = b->value();
    fRowsAdapt();
}

// The all-lines spacing, and that of the shown lines 1 to 3.
void winMain::fRowsSpac(int pS) {
    objRow0.spac = pS;
    objRow0.savS = pS;
    for (int n = 1; n <= 3; ++n) {
        objRows& r = lineRecord(n);
        if (!r.show) continue;
        r.spac = pS;
        r.savS = pS;
    }
    for (int n = 0; n <= 3; ++n)
        setQuietly(shedControls(n).spac, lineRecord(n).spac);
    objRowsSpac.valu = pS;
    fRowsAdapt();
}

// Reads all four spacing spin boxes into the records.
void winMain::fShedSpac(int) {
    for (int n = 0; n <= 3; ++n)
        if (QSpinBox* b = shedControls(n).spac) lineRecord(n).spac = b->value();
    fRowsAdapt();
}

// Sample text while the settings window is open and no title file is shown; empty lines
// once it closes.
void winMain::fRowsInit() {
    if (butRowsCent) butRowsCent->hide();
    if (gGridShow) return;
    if (gSettShow) {
        const QString L = fL("fRowsInit");
        for (int n = 1; n <= 4; ++n)
            lineRecord(n).text = QString("%1 %2 - %1 %2").arg(L).arg(n);
        if (gSecoText) objRow2.text = L + " 2 / " + L + " 1";
        if (gSecoItal) objRow2.text = invertItalic(objRow2.text);
    } else {
        fRowsClear();
    }
    fRowsFram();
    fRowsTextForm();
    fRowsShow(1);
}

// Draws the four lines and puts them on the screen at once, ahead of whatever else waits to be
// painted (the grid's rows, the control bar's read-outs): the projector comes first.
void winMain::fRowsTextForm() {
    // Only the band of lines whose pictures changed is painted and sent to the screen, at once.
    QRect oChanged;
    for (int n = 1; n <= 4; ++n)
        if (fRowsTextDraw(n)) oChanged |= lineLabel(n)->geometry();
    if (!oChanged.isEmpty() && fraRows && fraRows->isVisible()) fraRows->repaint(oChanged);
    emit sRowsChan();
}

// Draws line iR (2 to 4; any other value is line 1) into its box; true when its picture changed.
bool winMain::fRowsTextDraw(int iR) {
    const int n = iR >= 2 && iR <= 4 ? iR : 1;
    QLabel* lab = lineLabel(n);
    if (!lab) return false;
    const objRows& r = lineRecord(n);
    const QPixmap pix = gRowsPict[n - 1].picture(r, r.widt, r.heig);
    const bool bChanged = pix.cacheKey() != lab->pixmap().cacheKey();
    if (bChanged) lab->setPixmap(pix);
    // A picture without transparency that fills its box hides all that lies under the box:
    // the frame and the background are then not painted there, only the picture.
    lab->setAttribute(Qt::WA_OpaquePaintEvent, !pix.hasAlphaChannel() &&
                                                   pix.deviceIndependentSize().toSize() == lab->size() &&
                                                   lab->contentsRect() == lab->rect());
    return bChanged;
}

namespace {

// Longer than any title line a film has: such a line is drawn when it is stepped onto, not ahead,
// so that drawing ahead stays well within a frame of the program's time.
constexpr qsizetype kAheadChars = 400;

} // namespace

void winMain::fRowsTextPrep(const QStringList& pText) {
    for (int n = 1; n <= 4 && n <= pText.size(); ++n) {
        if (pText.at(n - 1).size() > kAheadChars) continue;
        objRows r = lineRecord(n);
        r.text = pText.at(n - 1);
        gRowsPict[n - 1].picture(r, r.widt, r.heig);
    }
}

// -1 toggles the display; 1 shows it; any other value hides it.
void winMain::fRowsShow(int pShow) {
    if (pShow == -1)
        sShow = sShow == 0 ? 1 : 0;
    else
        sShow = pShow;
    const bool shown = sShow == 1;
    if (fraRows) fraRows->setVisible(shown);
    if (butRoll) butRoll->setIcon(QIcon(shown ? ":/Imag/Velto_roll_open.png" : ":/Imag/Velto_roll_clos.png"));
    emit sRowsChan();
}

void winMain::fRowsShowSlot() {
    fRowsShow(-1);
}

// Empty lines between titles: the boxes keep their backgrounds.
void winMain::fRowsClear() {
    for (int n = 1; n <= 4; ++n)
        lineRecord(n).text.clear();
    fRecoStep(0);
    fRowsTextForm();
}

void winMain::fRowsSeco(int iChck) {
    gSecoText = iChck != 0;
    if (!gWork)
        fRowsInit();
    else
        fGridRows(griText->currentRow());
}

void winMain::fRowsItal(int iChck) {
    gSecoItal = iChck != 0;
    if (!gWork)
        fRowsInit();
    else
        fGridRows(griText->currentRow());
}

// Heights, then widths from the fonts in use, then the layout.
void winMain::fRowsFontChan() {
    fRowsHeigCalc();
    fRowsWidtCalc();
    fRowsAdapt();
}

// Line heights from the point size of the all-lines font: all switched-on lines, or the
// target line alone.
void winMain::fRowsHeigCalc() {
    const int h = lineHeightForFont(gRowsFont, objRowsHeig.maxi);
    if (gShed >= 1 && gShed <= 4) {
        lineRecord(gShed).heig = h;
    } else {
        objRow0.heig = h;
        for (int n = 1; n <= 4; ++n) {
            const QRadioButton* b = shedControls(n).show;
            const bool on = b ? b->isChecked() : lineRecord(n).show;
            if (on) lineRecord(n).heig = h;
        }
    }
    objRowsHeig.valu = h;
}

// Display and line widths from the file's nine widest lines, measured again in the largest
// line font. The width never exceeds the screen; when no reader warning is pending the
// operator is told that the display was limited.
void winMain::fRowsWidtCalc() {
    const QFont F =
        largestFont(gRowsFont, {objRow0.font, objRow1.font, objRow2.font, objRow3.font, objRow4.font});
    for (int i = 0; i < 9; ++i) {
        QString text;
        if (griText) {
            const QTableWidgetItem* item = griText->item(gFileMaxiRows[i], gFileMaxiColo[i]);
            if (item) text = item->text();
        }
        // past the markup bound the display draws the line's tags as text
        gFileMaxiLeng[i] =
            displayTextLength(drawnText(markupBoundAt(text) >= 0 ? text : fGridTextClean(text)), F);
    }
    int w = displayWidthFor(gFileMaxiLeng[0], objRowsWidt.mini);
    if (w > fRowsScreBasW()) {
        if (!gWarn) {
            messSkin oMess;
            oMess.fMess(this, fraMenu, fL("msgFontWideMess"), fL("butOkOk"), "");
        }
        w = fRowsScreBasW();
    }
    if (fraRows) fraRows->iW = w;
    for (int n = 0; n <= 4; ++n)
        lineRecord(n).widt = w;
}

// ================================================================ moving the display

void winMain::fRowsLocU() {
    fRowsLocStep(0, -1, 1);
}
void winMain::fRowsLocL() {
    fRowsLocStep(-1, 0, 1);
}
void winMain::fRowsLocR() {
    fRowsLocStep(1, 0, 1);
}
void winMain::fRowsLocD() {
    fRowsLocStep(0, 1, 1);
}
void winMain::fRowsLocUFast() {
    fRowsLocStep(0, -1, 5);
}
void winMain::fRowsLocLFast() {
    fRowsLocStep(-1, 0, 5);
}
void winMain::fRowsLocRFast() {
    fRowsLocStep(1, 0, 5);
}
void winMain::fRowsLocDFast() {
    fRowsLocStep(0, 1, 5);
}

// One move of the frame; a move refused at the screen's margin changes nothing.
void winMain::fRowsLocStep(int pDx, int pDy, int pStep) {
    if (!fraRows) return;
    FramePlacement p;
    p.iX = fraRows->iX;
    p.iY = fraRows->iY;
    p.iW = fraRows->iW;
    p.iH = fraRows->iH;
    const QRect oProj = fRowsScre();
    p.iX -= oProj.x();
    p.iY -= oProj.y();
    if (!stepFrame(p, pDx, pDy, pStep, oProj.width(), oProj.height())) return;
    fraRows->iX = p.iX + oProj.x();
    fraRows->iY = p.iY + oProj.y();
    fRowsFram();
}

QRect winMain::fRowsScre() const {
    return gScreProj.isEmpty() ? QRect(0, 0, objWind.widt, objWind.heig) : gScreProj;
}

int winMain::fRowsScreBasW() const {
    return fRowsScre().width() - 2;
}

// The centre from the frame as it stands; the marker is shown, or hidden when it was shown.
void winMain::fRowsLocC() {
    fRowsFramCent();
    if (!butRowsCent) return;
    if (butRowsCent->isHidden()) {
        butRowsCent->show();
        butRowsCent->raise();
    } else {
        butRowsCent->hide();
    }
}

// A drag of the display: the marker no longer marks its centre.
void winMain::fRowsStatMove() {
    if (butRowsCent) butRowsCent->hide();
    fRowsStat();
}

void winMain::fRowsStat() {
    fRowsFramCent();
    fTestShow();

    if (fraRows) setQuietly(spiRowsDimH, fraRows->iW);
    setQuietly(spiRowsDimV, objRow0.heig);
    setQuietly(spiRowsSpac, objRow0.spac);
    setQuietly(spiRowsRota, objRow0.rota);
    setQuietly(spiRowsOutl, objRow0.outl);
    for (int n = 0; n <= 4; ++n) {
        const objRows& r = lineRecord(n);
        setQuietly(shedControls(n).heig, r.heig);
        if (n <= 3) setQuietly(shedControls(n).spac, r.spac);
        setQuietly(shedControls(n).rota, r.rota);
        setQuietly(shedControls(n).outl, r.outl);
    }

    if (!gShedStat) return;
    // Written down for a projector set-up: fixed English, plain decimal numbers.
    auto pair = [](QLabel* pLabl, const char* pText, int p1, int p2) {
        if (pLabl) pLabl->setText(QString::fromLatin1(pText).arg(p1).arg(p2));
    };
    auto one = [](QLabel* pLabl, const char* pText, int p1) {
        if (pLabl) pLabl->setText(QString::fromLatin1(pText).arg(p1));
    };
    pair(labRowsCent, "Lines center = %1,%2", gRowsHcen, gRowsVcen);
    if (fraRows) {
        pair(labRowsLoca, "Lines location = %1,%2", fraRows->iX, fraRows->iY);
        pair(labRowsSize, "Lines size = %1,%2", fraRows->iW, fraRows->iH);
    }
    if (fraMenu) {
        pair(labMenuLoca, "Menu location = %1,%2", fraMenu->x(), fraMenu->y());
        pair(labMenuSize, "Menu size = %1,%2", fraMenu->width(), fraMenu->height());
    }
    pair(labScreSize, "Screen size = %1,%2", objWind.widt, objWind.heig);
    if (diaGrid) {
        pair(labGridLoca, "Grid location = %1,%2", diaGrid->x(), diaGrid->y());
        pair(labGridSize, "Grid size = %1,%2", diaGrid->width(), diaGrid->height());
    }
    if (griText) {
        one(labGridCol3, "Grid c-1 width = %1", griText->columnWidth(3));
        one(labGridCol4, "Grid c-2 width = %1", griText->columnWidth(4));
        one(labGridCol5, "Grid c-3 width = %1", griText->columnWidth(5));
        one(labGridCol6, "Grid c-4 width = %1", griText->columnWidth(6));
    }
}

// Switches the read-outs; they are emptied either way and filled again when now on.
void winMain::fShedStatShow() {
    gShedStat = !gShedStat;
    for (QLabel* lab : {labScreSize, labRowsCent, labRowsLoca, labRowsSize, labMenuLoca, labMenuSize,
                        labGridLoca, labGridSize, labGridCol3, labGridCol4, labGridCol5, labGridCol6})
        if (lab) lab->clear();
    fRowsStat();
}

// ================================================================ line styling

void winMain::fRowsColo() {
    fRowsShed(0, &winMain::fRowsColoDial);
}
void winMain::fRowsCol1() {
    fRowsShed(1, &winMain::fRowsColoDial);
}
void winMain::fRowsCol2() {
    fRowsShed(2, &winMain::fRowsColoDial);
}
void winMain::fRowsCol3() {
    fRowsShed(3, &winMain::fRowsColoDial);
}
void winMain::fRowsCol4() {
    fRowsShed(4, &winMain::fRowsColoDial);
}
void winMain::fRowsBack() {
    fRowsShed(0, &winMain::fRowsBackDial);
}
void winMain::fRowsBac1() {
    fRowsShed(1, &winMain::fRowsBackDial);
}
void winMain::fRowsBac2() {
    fRowsShed(2, &winMain::fRowsBackDial);
}
void winMain::fRowsBac3() {
    fRowsShed(3, &winMain::fRowsBackDial);
}
void winMain::fRowsBac4() {
    fRowsShed(4, &winMain::fRowsBackDial);
}
void winMain::fRowsOutl() {
    fRowsShed(0, &winMain::fRowsOutlDial);
}
void winMain::fRowsOut1() {
    fRowsShed(1, &winMain::fRowsOutlDial);
}
void winMain::fRowsOut2() {
    fRowsShed(2, &winMain::fRowsOutlDial);
}
void winMain::fRowsOut3() {
    fRowsShed(3, &winMain::fRowsOutlDial);
}
void winMain::fRowsOut4() {
    fRowsShed(4, &winMain::fRowsOutlDial);
}
void winMain::fRowsFont() {
    fRowsShed(0, &winMain::fRowsFontDial);
}
void winMain::fRowsFon1() {
    fRowsShed(1, &winMain::fRowsFontDial);
}
void winMain::fRowsFon2() {
    fRowsShed(2, &winMain::fRowsFontDial);
}
void winMain::fRowsFon3() {
    fRowsShed(3, &winMain::fRowsFontDial);
}
void winMain::fRowsFon4() {
    fRowsShed(4, &winMain::fRowsFontDial);
}

// Sets the line target, then runs the family's shared operation.
void winMain::fRowsShed(int pShed, void (winMain::*pOper)()) {
    gShed = pShed;
    (this->*pOper)();
}

void winMain::fRowsColoPick(bool& pFlag, int& pShed, QPointer<diaColoSkin>& pDial, const QString& pTitl,
                            const QColor& pStart, void (winMain::*pGet)(QColor), void (winMain::*pClos)()) {
    if (pFlag) {
        if (pDial) pDial->fGridClos();
        pFlag = false;
        return;
    }
    pFlag = true;
    pShed = gShed;
    pDial = new diaColoSkin(winWind, fraMenu, pTitl, pStart.name());
    connect(pDial, &diaColoSkin::sClosed, this, pClos);
    connect(pDial, &diaColoSkin::sColorGet, this, pGet);
}

// The all-lines text colour starts from gRowsColo, not from the all-lines record.
void winMain::fRowsColoDial() {
    const QColor start = gShed == 0 ? QColor(gRowsColo) : lineRecord(gShed).colF;
    fRowsColoPick(gColoDial, gColoShed, diaColoText, fL("diaTextColo"), start, &winMain::fRowsColoGet,
                  &winMain::fColoDialClos);
}

void winMain::fRowsBackDial() {
    fRowsColoPick(gBackDial, gBackShed, diaColoBack, fL("diaRowsBack"), lineRecord(gShed).colB,
                  &winMain::fRowsBackGet, &winMain::fBackDialClos);
}

void winMain::fRowsOutlDial() {
    fRowsColoPick(gOutlDial, gOutlShed, diaColoOutl, fL("diaColoOutl"), lineRecord(gShed).colO,
                  &winMain::fRowsOutlGet, &winMain::fOutlDialClos);
}

// A closed picker is only hidden; it goes once its answer has been taken.
void winMain::fColoDialClos() {
    gColoDial = false;
    if (diaColoText) diaColoText->deleteLater();
}

void winMain::fBackDialClos() {
    gBackDial = false;
    if (diaColoBack) diaColoBack->deleteLater();
}

void winMain::fOutlDialClos() {
    gOutlDial = false;
    if (diaColoOutl) diaColoOutl->deleteLater();
}

void winMain::fFontDialClos() {
    gFontDial = false;
    if (diaFont) diaFont->deleteLater();
}

// All lines take the colour, the all-lines record keeps its own; either way the colour becomes
// the next all-lines starting value.
void winMain::fRowsColoGet(QColor pColo) {
    fColoDialClos();
    gShed = gColoShed;
    for (int n = 1; n <= 4; ++n)
        if (gShed == 0 || gShed == n) lineRecord(n).colF = pColo;
    gRowsColo = pColo.name();
    fRowsTextForm();
}

void winMain::fRowsBackGet(QColor pColo) {
    fBackDialClos();
    gShed = gBackShed;
    for (int n = 0; n <= 4; ++n)
        if (gShed == 0 || gShed == n) lineRecord(n).colB = pColo;
    gRowsBack = pColo.name();
    fRowsTextForm();
}

void winMain::fRowsOutlGet(QColor pColo) {
    fOutlDialClos();
    gShed = gOutlShed;
    for (int n = 0; n <= 4; ++n)
        if (gShed == 0 || gShed == n) lineRecord(n).colO = pColo;
    fRowsTextForm();
}

void winMain::fRowsFontDial() {
    if (gFontDial) {
        if (diaFont) diaFont->fGridClos();
        gFontDial = false;
        return;
    }
    gFontDial = true;
    gFontShed = gShed;
    diaFont = new diaFontSkin(winWind, fraMenu, fL("diaTextFont"), lineRecord(gShed).font);
    connect(diaFont, &diaFontSkin::sClosed, this, &winMain::fFontDialClos);
    connect(diaFont, &diaFontSkin::sFontGet, this, &winMain::fRowsFontGet);
}

// Fonts below 8 points are raised to 8; heights and widths follow the new font.
void winMain::fRowsFontGet(QFont pFont) {
    fFontDialClos();
    gShed = gFontShed;
    // The display draws the point size as pixels; a font given in pixels keeps that number.
    int iSize = pFont.pointSize() > 0 ? pFont.pointSize() : pFont.pixelSize();
    if (iSize < 8) iSize = 8;
    pFont.setPointSize(iSize);
    for (int n = 0; n <= 4; ++n)
        if (gShed == 0 || gShed == n) lineRecord(n).font = pFont;
    gRowsFont = pFont;
    fRowsFontChan();
}

void winMain::fRowsHoriLef0() {
    fRowsShed(0, &winMain::fRowsHoriLeft);
}
void winMain::fRowsHoriLef1() {
    fRowsShed(1, &winMain::fRowsHoriLeft);
}
void winMain::fRowsHoriLef2() {
    fRowsShed(2, &winMain::fRowsHoriLeft);
}
void winMain::fRowsHoriLef3() {
    fRowsShed(3, &winMain::fRowsHoriLeft);
}
void winMain::fRowsHoriLef4() {
    fRowsShed(4, &winMain::fRowsHoriLeft);
}
void winMain::fRowsHoriCen0() {
    fRowsShed(0, &winMain::fRowsHoriCent);
}
void winMain::fRowsHoriCen1() {
    fRowsShed(1, &winMain::fRowsHoriCent);
}
void winMain::fRowsHoriCen2() {
    fRowsShed(2, &winMain::fRowsHoriCent);
}
void winMain::fRowsHoriCen3() {
    fRowsShed(3, &winMain::fRowsHoriCent);
}
void winMain::fRowsHoriCen4() {
    fRowsShed(4, &winMain::fRowsHoriCent);
}
void winMain::fRowsHoriRig0() {
    fRowsShed(0, &winMain::fRowsHoriRigh);
}
void winMain::fRowsHoriRig1() {
    fRowsShed(1, &winMain::fRowsHoriRigh);
}
void winMain::fRowsHoriRig2() {
    fRowsShed(2, &winMain::fRowsHoriRigh);
}
void winMain::fRowsHoriRig3() {
    fRowsShed(3, &winMain::fRowsHoriRigh);
}
void winMain::fRowsHoriRig4() {
    fRowsShed(4, &winMain::fRowsHoriRigh);
}
void winMain::fRowsVertTop0() {
    fRowsShed(0, &winMain::fRowsVertTopy);
}
void winMain::fRowsVertTop1() {
    fRowsShed(1, &winMain::fRowsVertTopy);
}
void winMain::fRowsVertTop2() {
    fRowsShed(2, &winMain::fRowsVertTopy);
}
void winMain::fRowsVertTop3() {
    fRowsShed(3, &winMain::fRowsVertTopy);
}
void winMain::fRowsVertTop4() {
    fRowsShed(4, &winMain::fRowsVertTopy);
}
void winMain::fRowsVertCen0() {
    fRowsShed(0, &winMain::fRowsVertCent);
}
void winMain::fRowsVertCen1() {
    fRowsShed(1, &winMain::fRowsVertCent);
}
void winMain::fRowsVertCen2() {
    fRowsShed(2, &winMain::fRowsVertCent);
}
void winMain::fRowsVertCen3() {
    fRowsShed(3, &winMain::fRowsVertCent);
}
void winMain::fRowsVertCen4() {
    fRowsShed(4, &winMain::fRowsVertCent);
}
void winMain::fRowsVertBot0() {
    fRowsShed(0, &winMain::fRowsVertBott);
}
void winMain::fRowsVertBot1() {
    fRowsShed(1, &winMain::fRowsVertBott);
}
void winMain::fRowsVertBot2() {
    fRowsShed(2, &winMain::fRowsVertBott);
}
void winMain::fRowsVertBot3() {
    fRowsShed(3, &winMain::fRowsVertBott);
}
void winMain::fRowsVertBot4() {
    fRowsShed(4, &winMain::fRowsVertBott);
}

void winMain::fRowsHoriLeft() {
    fRowsAlig(&objRows::hori, -1);
}
void winMain::fRowsHoriCent() {
    fRowsAlig(&objRows::hori, 0);
}
void winMain::fRowsHoriRigh() {
    fRowsAlig(&objRows::hori, 1);
}
void winMain::fRowsVertTopy() {
    fRowsAlig(&objRows::vert, 1);
}
void winMain::fRowsVertCent() {
    fRowsAlig(&objRows::vert, 0);
}
void winMain::fRowsVertBott() {
    fRowsAlig(&objRows::vert, -1);
}

void winMain::fRowsAlig(int objRows::*pField, int pValu) {
    for (int n = 0; n <= 4; ++n)
        if (gShed == 0 || gShed == n) lineRecord(n).*pField = pValu;
    fRowsTextForm();
}

// All-lines rotation; the layout redraws and brings every spin box in step.
void winMain::fRowsRota(double pR) {
    for (int n = 0; n <= 4; ++n)
        lineRecord(n).rota = pR;
    objRowsRota.dval = pR;
    fRowsAdapt();
}

// Reads all five rotation spin boxes into the records.
void winMain::fShedRota(double) {
    for (int n = 0; n <= 4; ++n)
        if (QDoubleSpinBox* b = shedControls(n).rota) lineRecord(n).rota = b->value();
    fRowsAdapt();
}

// All-lines outline thickness; the per-line spin boxes follow through the layout's refresh.
void winMain::fRowsOutlThik(int pO) {
    for (int n = 0; n <= 4; ++n)
        lineRecord(n).outl = pO;
    objRowsOutl.valu = pO;
    fRowsAdapt();
}

// Reads all five thickness spin boxes into the records.
void winMain::fShedOutl(int) {
    for (int n = 0; n <= 4; ++n)
        if (QSpinBox* b = shedControls(n).outl) lineRecord(n).outl = b->value();
    fRowsAdapt();
}
