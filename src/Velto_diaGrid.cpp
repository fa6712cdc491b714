// Grid view: the grid window frame and the title table class.

#include "Velto_diaGrid.h"

#include "Velto_palette.h"
#include "KeyMap.h"
#include "Velto_diaSkin.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

namespace {

// Left edge of a window of width pWidt centred on the operator's screen.
int centredLeft(int pWidt) {
    // The rectangle counts from the upper left of the whole desktop, so the screen's own x is part
    // of the result: a screen at x 1920, 1920 wide, puts a 960 wide window at 1920 + 480 = 2400.
    const QRect oper = screens::operatorScreen();
    return oper.x() + (oper.width() - pWidt) / 2;
}

QCursor centredCursor(const QString& pPath) {
    QPixmap pix(pPath);
    return QCursor(pix, pix.width() / 2, pix.height() / 2);
}

// The two lists are paired by index. An unknown code, or one whose text is missing because pText
// is shorter, comes back as the code itself, so a label is still shown.
QString lookUp(const QStringList& pCode, const QStringList& pText, const QString& sI) {
    const int i = pCode.indexOf(sI);
    return i < 0 || i >= pText.size() ? sI : pText.at(i);
}

} // namespace

// ---------------------------------------------------------------- diaGridSkin

diaGridSkin::diaGridSkin(QWidget* parent, menuSkin* menu, QString pTitl, int pWidt, int pHeig)
    : QFrame(parent), parWin(parent), parMen(menu) {
    const QRect desk = screens::desktop();
    const QRect oper = screens::operatorScreen();
    // iPr and iPb are the last pixel column and row of the whole desktop (1919 for a width of
    // 1920), while iPm is the middle of the operator's screen alone. Moves are limited by the
    // first two; iPm decides the bar's side.
    iPr = desk.width() - 1;
    iPb = desk.height() - 1;
    iPm = oper.y() + oper.height() / 2;
    sPf = QApplication::font().family();
    sStylBord = "border:none;background-color:transparent;";

    bLink = true;
    iW = pWidt;
    iH = pHeig;
    iX = centredLeft(iW);
    iY = fCalcPosY(iH, parMen);

    setStyleSheet(fStylFram());
    // The starting height is also the smallest one. The upper height limit set here holds until
    // fGridSizeInit replaces it with one that fits the number of rows.
    setMinimumSize(500, pHeig);
    setMaximumSize(pWidt, pHeig + 160);
    setContentsMargins(0, 0, 0, 0);
    setCursor(Qt::ArrowCursor);
    setGeometry(iX, iY, iW, iH);
    hide();

    // The title line names the loaded file: shown as it is, never as rich text.
    labTitl = new QLabel(this);
    labTitl->setTextFormat(Qt::PlainText);
    labTitl->setText(pTitl);
    labTitl->setStyleSheet(fStylTitl());
    labTitl->setGeometry(0, 0, iW, 30);

    const QCursor curV = centredCursor(":/Imag/Velto_size_vert.png");
    const QCursor curH = centredCursor(":/Imag/Velto_size.png");
    // The strips only show the resize cursor. A plain QFrame ignores mouse presses, so Qt passes
    // them on to this window, where mousePressEvent works out the border from the position.
    auto border = [this](const QRect& pRect, const QCursor& pCurs) {
        auto* fra = new QFrame(this);
        fra->setFrameShape(QFrame::NoFrame);
        fra->setStyleSheet(sStylBord);
        fra->setGeometry(pRect);
        fra->setCursor(pCurs);
        return fra;
    };
    fraSizT = border(QRect(0, 0, iW, 5), curV);
    fraSizB = border(QRect(0, iH - 5, iW, 5), curV);
    fraSizL = border(QRect(0, 0, 5, iH), curH);
    fraSizR = border(QRect(iW - 5, 0, 5, iH), curH);
    fraSizT->raise();
    fraSizL->raise();
    fraSizB->raise();
}

void diaGridSkin::fWorkLang(QStringList pCode, QStringList pText) {
    gLangCode = pCode;
    gLangText = pText;
}

QString diaGridSkin::fL(const QString& sI) const {
    return lookUp(gLangCode, gLangText, sI);
}

// move() on a visible window runs moveEvent at once, which would pull the bound bar along; with
// bLink off for that moment the bar stays put. iX and iY are set here as well because a hidden
// window gets its move event only when it is shown.
void diaGridSkin::moveAlone(int pX, int pY) {
    const bool bL = bLink;
    bLink = false;
    move(pX, pY);
    bLink = bL;
    iX = pX;
    iY = pY;
}

void diaGridSkin::fRePosi() {
    iX = centredLeft(iW);
    if (bLink) iY = fCalcPosY(iH, parMen);
    const QPoint oPos = screens::onOperator(QRect(iX, iY, iW, iH)).topLeft();
    moveAlone(oPos.x(), oPos.y());
}

void diaGridSkin::fMenuMove() {
    if (!parMen) return;
    const QRect bar = parMen->frameGeometry();
    // Centred on the grid, above or below it, and a pixel clear of the operator's screen's sides
    // and top; a bar ending on its last pixel row, where the settings put it, is on it.
    const int iL = iX + (iW - bar.width()) / 2;
    const int iT = frameGeometry().y() + iH / 2 > iPm ? iY + frameGeometry().height() : iY - bar.height();
    const QRect oArea = screens::operatorScreen().adjusted(1, 1, -1, 0);
    const QPoint oPos = ScreenChoice::keepWithin(QRect(iL, iT, bar.width(), bar.height()), oArea).topLeft();
    parMen->iX = oPos.x();
    parMen->iY = oPos.y();
    parMen->move(oPos);
}

// Both flags end up with the same value. Binding brings the bar to the grid, not the grid to the
// bar; unbinding moves nothing.
void diaGridSkin::fGridLink() {
    const bool bL = bLink;
    if (parMen) parMen->bLink = !bL;
    if (!bL) fMenuMove();
    bLink = !bL;
}

// Works from iW and iH, so these must hold the new size before the call. The title, top and left
// strips start at the corner and need only a size; the bottom and right strips also have to move.
void diaGridSkin::fGridSizeBord() {
    labTitl->resize(iW, 30);
    fraSizT->resize(iW, 5);
    fraSizL->resize(5, iH);
    fraSizB->setGeometry(0, iH - 5, iW, 5);
    fraSizR->setGeometry(iW - 5, 0, 5, iH);
}

// Two columns of four: the odd buttons at the left column, the even ones at the right.
void diaGridSkin::placeButtons() {
    // Counting from 0, even indexes go left and odd ones right. Only x follows the window's width;
    // each button keeps the y it was given when it was placed.
    for (int i = 0; i < lButt.size(); ++i)
        lButt.at(i)->move(i % 2 == 0 ? iW - 69 : iW - 39, lButt.at(i)->y());
}

void diaGridSkin::fGridSizeInit(int pW, int pRowsMaxi, int pConf) {
    // Up to 16 rows of 18 pixels; never below the window's minimum height.
    const int iMaxH = pRowsMaxi > 15 ? 322 : pRowsMaxi * 18 + 34;
    setMaximumHeight(qMax(iMaxH, minimumHeight()));
    iH = qBound(minimumHeight(), iH, maximumHeight());
    iW = qBound(minimumWidth(), pW, maximumWidth());
    if (pConf <= 1 || iX + iW > iPr) {
        const QRect oper = screens::operatorScreen();
        iX = oper.x() + (oper.width() - 1 - iW) / 2;
    }
    const QPoint oPos = screens::onOperator(QRect(iX, iY, iW, iH)).topLeft();
    iX = oPos.x();
    iY = oPos.y();
    setGeometry(iX, iY, iW, iH);
    const int iTabW = iW - 81;
    if (griText) {
        griText->resize(iTabW, iH - 33);
        griText->setColumnWidth(3, iWid3);
        griText->setColumnWidth(4, iWid4);
        griText->setColumnWidth(5, iWid5);
        griText->setColumnWidth(6, iWid6);
    }
    dPou3 = double(iWid3) / iTabW;
    dPou4 = double(iWid4) / iTabW;
    dPou5 = double(iWid5) / iTabW;
    dPou6 = double(iWid6) / iTabW;
    fGridSizeBord();
    placeButtons();
    if (pConf <= 1 && bLink) fMenuMove();
}

// pD is the old pointer y minus the new one, so it is positive on the way up. Pulling the top
// border up by 10 gives iH + 10; pulling the bottom border down by 10 gives pD -10 and again iH +
// 10. A step beyond the limits is dropped whole, not cut to fit.
void diaGridSkin::fGridSizeVert(bool pB, int pD) {
    const int iNewH = pB ? iH - pD : iH + pD;
    if (iNewH < minimumHeight() || iNewH > maximumHeight()) return;
    iH = iNewH;
    resize(iW, iH);
    if (bLink) {
        // Bound, the bar is the fixed point while the height changes, hence moveAlone. With the
        // bar at y 1000 in the lower half, a height going from 300 to 310 moves the window from y
        // 700 to 690. Unbound, it is shifted up only when its lower edge would pass iPb.
        moveAlone(iX, fCalcPosY(iH, parMen));
    } else if (iY + iH > iPb) {
        moveAlone(iX, iPb - iH);
    }
    if (griText) griText->resize(griText->width(), iH - 33);
    fGridSizeBord();
    if (bLink) fMenuMove();
    emit sMoved();
}

void diaGridSkin::fGridSizeHori(bool pL, int pW) {
    // pW is the pointer's x, not a width. At the left border the right edge stays: x 200 and width
    // 800 with the pointer at 150 give x 150 and width 850. At the right border the width is the
    // pointer's distance from iX.
    const int iNewX = pL ? pW : iX;
    const int iNewW = pL ? iX + iW - pW : pW - iX;
    if (iNewW < minimumWidth() || iNewW > maximumWidth()) return;
    iW = iNewW;
    if (pL) {
        iX = iNewX;
        setGeometry(iX, iY, iW, iH);
    } else {
        resize(iW, iH);
    }
    if (griText) {
        const int iTabW = iW - 81;
        griText->resize(iTabW, griText->height());
        // The shares stem from the last fGridSizeInit, not from the current widths, so rounding
        // does not add up over a long drag. Columns beyond nColo are left alone: giving one of
        // width 0 a width would also make fGridFindLoop search it.
        if (nColo > 0) griText->setColumnWidth(3, int(iTabW * dPou3));
        if (nColo > 1) griText->setColumnWidth(4, int(iTabW * dPou4));
        if (nColo > 2) griText->setColumnWidth(5, int(iTabW * dPou5));
        if (nColo > 3) griText->setColumnWidth(6, int(iTabW * dPou6));
    }
    fGridSizeBord();
    placeButtons();
    if (bLink) fMenuMove();
    emit sMoved();
}

void diaGridSkin::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // The flags are set anew on each press and decide what the following moves do. A corner sets
    // two of them, and mouseMoveEvent takes the first in the order top, left, bottom, right.
    bSizT = p.y() >= 0 && p.y() <= 5;
    bSizL = p.y() >= 0 && p.x() <= 5;
    bSizB = p.y() >= iH - 5 && p.y() <= iH;
    bSizR = p.y() >= 0 && p.x() >= iW - 5;
    const QPoint g = event->globalPosition().toPoint();
    // Screen coordinates are kept because they do not change when the window itself moves under
    // the pointer.
    iCx = g.x();
    iCy = g.y();
}

void diaGridSkin::mouseMoveEvent(QMouseEvent* event) {
    const QPoint g = event->globalPosition().toPoint();
    if (bSizT) {
        fGridSizeVert(false, iCy - g.y());
    } else if (bSizL) {
        fGridSizeHori(true, g.x());
    } else if (bSizB) {
        fGridSizeVert(true, iCy - g.y());
    } else if (bSizR) {
        fGridSizeHori(false, g.x());
    } else {
        // Within the operator's screen: its right and bottom limits as iPr and iPb are the
        // desktop's on a single screen.
        const QRect oper = skin::dragArea(false);
        const int iL0 = oper.x(), iT0 = oper.y();
        const int iR1 = oper.x() + oper.width() - 1, iB1 = oper.y() + oper.height() - 1;
        int jX = iX + g.x() - iCx;
        int iLo = iL0 + 1, iHi = iR1 - iW;
        // A bound pair stops where either of the two would leave the screen: the bar, centred on
        // the grid, can be the wider one.
        if (bLink && parMen) {
            const int iOff = (iW - parMen->frameGeometry().width()) / 2;
            iLo = qMax(iLo, iL0 + 1 - iOff);
            iHi = qMin(iHi, iR1 - parMen->frameGeometry().width() - iOff);
        }
        iX = iLo > iHi ? iLo : qBound(iLo, jX, iHi);
        // Bound, 40 pixels stay free above and below for the bar.
        int jY = iY + g.y() - iCy;
        if (jY <= iT0) jY = iT0 + 1;
        if (bLink && jY <= iT0 + 40) jY = iT0 + 41;
        if (jY > iB1 - iH) jY = iB1 - iH;
        if (bLink && jY > iB1 - iH - 40) jY = iB1 - iH - 40;
        iY = jY;
        move(iX, iY);
        emit sMoved();
    }
    iCx = g.x();
    iCy = g.y();
}

void diaGridSkin::moveEvent(QMoveEvent* event) {
    QFrame::moveEvent(event);
    // Takes the position from the window itself, so iX and iY also stay right when other code
    // moves it.
    iX = frameGeometry().x();
    iY = frameGeometry().y();
    if (bLink) fMenuMove();
}

// ---------------------------------------------------------------- diaGridC

diaGridC::diaGridC(diaGridSkin* parent, QWidget* wind, QFrame* menu)
    : QTableWidget(parent), parEnt(parent), parWin(wind), parMen(menu) {
    setVerticalHeader(new GridRowHeader(this));
}

void diaGridC::fWorkLang(QStringList pCode, QStringList pText) {
    gLangCode = pCode;
    gLangText = pText;
}

QString diaGridC::fL(const QString& sI) const {
    return lookUp(gLangCode, gLangText, sI);
}

// The table keeps "!" (flag the current row), F3, Ctrl+F and Ctrl+G (find next, find and go
// to); every other key goes to the background and on to the main window's keyboard map, so
// the arrows step through the titles instead of moving the current cell.
void diaGridC::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // "!" needs Shift on many layouts and none on others; Shift+"!" is no other command.
    if (key == Qt::Key_Exclam && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        fGridMarkRows(currentRow());
        event->accept();
        return;
    }
    if (key == Qt::Key_F3 && mods == Qt::NoModifier) {
        event->accept();
        if (!gFindText.isEmpty()) fGridFindLoop(gFindText, gFindFrom);
        return;
    }
    // Ctrl+F and Ctrl+G by the keys' Latin names, as the key map takes them on other layouts
    const int iLett = latinKey(*event);
    if ((iLett == Qt::Key_F || iLett == Qt::Key_G) && mods == Qt::ControlModifier) {
        event->accept();
        if (iLett == Qt::Key_F)
            fGridFind();
        else
            fGridGoto();
        return;
    }
    sendKeyCopy(parWin, event);
}

QDialog* diaGridC::fGridDial(int pWidt, const QString& sEdit) {
    const QString F = QApplication::font().family();
    auto* dia = new QDialog(parEnt, Qt::Window | Qt::FramelessWindowHint);
    dia->setModal(true);
    dia->setCursor(Qt::ArrowCursor);
    dia->setFixedSize(pWidt, 65);
    dia->setStyleSheet(
        "QDialog {font:normal 11px " + F +
        ";background-color:" PAL_GREEN ";color:" PAL_BLACK ";border:none}" + sEdit +
        "QLabel {background-color:" PAL_GREEN ";color:" PAL_BUTTON ";border:none;text-align:left;}" +
        "QPushButton {font:normal 11px " + F +
        ";min-height:20px;max-height:20px;min-width:70px;max-width:90px;background-color:" PAL_BUTTON ";"
        "color:" PAL_WHITE ";border:1px solid " PAL_DIM
        ";border-radius:3px;text-align:left;padding-left:2px;}"
        "QPushButton:hover {border-color:" PAL_LIGHT ";}");
    // The grid window is a child of the background: its corner in screen coordinates.
    QWidget* grid = parEnt ? static_cast<QWidget*>(parEnt) : this;
    const QPoint o = grid->mapToGlobal(QPoint(0, 0));
    dia->move(o.x() + grid->frameGeometry().width() - pWidt - 79, o.y() + 2);
    return dia;
}

namespace {

// A dialog button; no button is a default one, so Return in the field runs its own slot once.
QPushButton* dialButt(QDialog* pDial, const char* pIcon, const QString& sText, int pX, int pY) {
    auto* b = new QPushButton(QIcon(QString(":/Imag/Velto_") + pIcon + ".png"), sText, pDial);
    b->setIconSize(QSize(16, 16));
    b->setGeometry(pX, pY, 70, 20);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel* dialLabl(QDialog* pDial, const QString& sText, int pWidt) {
    auto* lab = new QLabel(sText, pDial);
    lab->setTextFormat(Qt::PlainText);
    lab->setGeometry(10, 35, pWidt, 20);
    return lab;
}

} // namespace

void diaGridC::fGridCell(int pR, int pC) {
    // Has to be read before the cell is set: Qt reports no change for a cell that is current
    // already, and sGridRows stands in for that report.
    const bool bSame = currentRow() == pR && currentColumn() == pC;
    setCurrentCell(pR, pC);
    scrollTo(model()->index(pR, pC), QAbstractItemView::PositionAtCenter);
    if (bSame) emit sGridRows(pR);
}

void diaGridC::fGridGoto() {
    if (diaGoto || diaFind) return;
    const int iEdit = 50;
    diaGoto = fGridDial(145, "QLineEdit {background-color:" PAL_WHITE ";color:" PAL_BLACK
                             ";border:1px solid " PAL_BUTTON ";font:11px normal courier new;}");
    ediGoto = new QLineEdit(diaGoto);
    ediGoto->setGeometry(10, 10, iEdit, 20);
    dialLabl(diaGoto, QString::fromUtf8("1 \u2192 %1").arg(qMax(0, rowCount() - 2)), iEdit);
    connect(dialButt(diaGoto, "okok", fL("butGridGotoSave"), iEdit + 15, 10), &QPushButton::clicked, this,
            &diaGridC::fGridGotoLine);
    connect(dialButt(diaGoto, "canc", fL("butGridGotoCanc"), iEdit + 15, 35), &QPushButton::clicked, this,
            &diaGridC::fGridGotoCanc);
    connect(ediGoto, &QLineEdit::returnPressed, this, &diaGridC::fGridGotoLine);
    skin::answerByKeys(diaGoto, nullptr, false);
    gGridGoto = false;
    ediGoto->setFocus();
    diaGoto->exec();

    const int iR = ediGoto->text().toInt();
    const bool bGoto = gGridGoto;
    delete diaGoto;
    diaGoto = nullptr;
    ediGoto = nullptr;
    if (bGoto) fGridCell(iR, 3);
    if (parEnt) parEnt->activateWindow();
    setFocus();
}

// A number outside the titles, or no number, leaves the dialog open.
void diaGridC::fGridGotoLine() {
    if (!diaGoto || !ediGoto) return;
    // toInt() gives 0 for text that is no number or is too large, and the test below turns 0 away
    // together with the start row. Of 102 rows, 100 is accepted and 101, the end row, is not.
    const int iR = ediGoto->text().toInt();
    if (iR > 0 && iR < rowCount() - 1) {
        gGridGoto = true;
        diaGoto->accept();
    }
}

void diaGridC::fGridGotoCanc() {
    gGridGoto = false;
    if (diaGoto) diaGoto->reject();
}

void diaGridC::fGridFind() {
    if (diaGoto || diaFind) return;
    const int iEdit = 100;
    diaFind = fGridDial(195, "QLineEdit {background-color:" PAL_WHITE ";color:" PAL_BLACK
                             ";border:1px solid " PAL_BUTTON ";}");
    ediFind = new QLineEdit(diaFind);
    ediFind->setGeometry(10, 10, iEdit, 20);
    dialLabl(diaFind, fL("labGridFind"), iEdit);
    connect(dialButt(diaFind, "okok", fL("butGridFindSave"), iEdit + 15, 10), &QPushButton::clicked, this,
            &diaGridC::fGridFindWord);
    connect(dialButt(diaFind, "canc", fL("butGridFindCanc"), iEdit + 15, 35), &QPushButton::clicked, this,
            &diaGridC::fGridFindCanc);
    connect(ediFind, &QLineEdit::returnPressed, this, &diaGridC::fGridFindWord);
    skin::answerByKeys(diaFind, nullptr, false);
    gGridFind = false;
    ediFind->setFocus();
    diaFind->exec();

    const QString sText = ediFind->text();
    const bool bFind = gGridFind;
    delete diaFind;
    diaFind = nullptr;
    ediFind = nullptr;
    if (bFind && !sText.isEmpty()) {
        gFindText = sText;
        gFindFrom = 0;
        fGridFindLoop(gFindText, 0);
    }
    if (parEnt) parEnt->activateWindow();
    setFocus();
}

void diaGridC::fGridFindWord() {
    gGridFind = true;
    if (diaFind) diaFind->accept();
}

void diaGridC::fGridFindCanc() {
    gGridFind = false;
    if (diaFind) diaFind->reject();
}

// Only title rows are searched, in row order and within a row from column 1 on; columns of
// width 0 (timecodes of a text file, lines the file does not use) and the mark column never.
// The search does not wrap: without a match the resume row stays, so F3 reports the end again.
void diaGridC::fGridFindLoop(QString pText, int pFrom) {
    // Both sides are lowered, so case does not count; the text is matched as a plain part of the
    // cell, without wildcards.
    const QString s = pText.toLower();
    bool lCols[7] = {};
    for (int c = 1; c <= 6 && c < columnCount(); ++c)
        lCols[c] = columnWidth(c) > 0;
    const int iLast = rowCount() - 2; // the end row holds no title
    // Row 0 is the start row, so a search from 0 begins at row 1.
    for (int r = qMax(pFrom, 1); r <= iLast; ++r) {
        for (int c = 1; c <= 6; ++c) {
            if (!lCols[c]) continue;
            const QTableWidgetItem* cell = item(r, c);
            if (!cell || !cell->text().toLower().contains(s)) continue;
            fGridCell(r, c);
            gGridFind = true;
            // After a hit in row 12 the next search starts at 13; a second hit in row 12 is not
            // visited on its own.
            gFindFrom = r + 1;
            if (diaFind && diaFind->isVisible()) diaFind->close();
            return;
        }
    }
    messSkin oMess;
    oMess.fMess(this, parMen, fL("butGridFindEnd"), fL("butOkOk"), QString());
    activateWindow();
    setFocus();
}

void diaGridC::setCellLook(const CellLook& pLook) {
    oLook = pLook;
    // The cells ask for the look each time they are drawn, so one repaint shows it everywhere
    // without touching an item.
    viewport()->update();
}

// ---------------------------------------------------------------- cells

// The item's own fields and the arena's place fill 80 bytes, a block size of the allocator.
static_assert(sizeof(GridCell) <= 80, "a grid cell outgrew its block");

GridCell::GridCell(const QString& pText, int pColumn) : iSize(0), bWide(0), iColumn(quint32(pColumn) & 7) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (!pText.isEmpty()) QTableWidgetItem::setData(Qt::DisplayRole, pText);
}

GridCell::GridCell(TextArena* pArena, QStringView pText, int pColumn)
    : iSize(0), bWide(0), iColumn(quint32(pColumn) & 7) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    TextArena::Span o;
    if (pText.isEmpty()) return;
    if (!pArena->append(pText, o)) {
        QTableWidgetItem::setData(Qt::DisplayRole, pText.toString());
        return;
    }
    this->pArena = pArena;
    iFrom = o.from;
    iSize = o.size;
    bWide = o.wide;
}

QString GridCell::cellText() const {
    const QVariant oOwn = QTableWidgetItem::data(Qt::DisplayRole);
    if (oOwn.isValid()) return oOwn.toString();
    return pArena ? pArena->text({iFrom, iSize, bool(bWide)}) : QString();
}

QVariant GridCell::data(int pRole) const {
    if (pRole == Qt::DisplayRole || pRole == Qt::EditRole) return cellText();
    QVariant oOwn = QTableWidgetItem::data(pRole);
    if (oOwn.isValid() ||
        (pRole != Qt::FontRole && pRole != Qt::BackgroundRole && pRole != Qt::ForegroundRole))
        return oOwn;
    const auto* table = qobject_cast<const diaGridC*>(tableWidget());
    if (!table) return oOwn;
    const diaGridC::CellLook& look = table->cellLook();
    if (pRole == Qt::FontRole) return look.font;
    if (pRole == Qt::BackgroundRole) return look.back;
    return iColumn >= 3 && iColumn <= 6 && !look.show[iColumn - 3] ? look.gray : look.text;
}

// A new text is the cell's own from then on; the views hear of it as of any cell's change.
void GridCell::setData(int pRole, const QVariant& pValue) {
    if (pRole != Qt::DisplayRole && pRole != Qt::EditRole) {
        QTableWidgetItem::setData(pRole, pValue);
        return;
    }
    const QString s = pValue.toString();
    if (s == cellText()) return;
    pArena.reset();
    iSize = 0;
    QTableWidgetItem::setData(Qt::DisplayRole, s);
}

void GridCell::dropOwnColours(QTableWidgetItem* pItem) {
    // The base class is asked by name because the cell's own data() would answer with the shared
    // look and every cell would seem to have colours. An invalid value makes data() fall back to
    // that look again. The font is kept.
    for (int iRole : {int(Qt::BackgroundRole), int(Qt::ForegroundRole)})
        if (pItem->QTableWidgetItem::data(iRole).isValid()) pItem->setData(iRole, QVariant());
}

void GridCell::copyOwnLook(const QTableWidgetItem* pItem, QTableWidgetItem* pTo) {
    for (int iRole : {int(Qt::FontRole), int(Qt::BackgroundRole), int(Qt::ForegroundRole)}) {
        // Read past the override for the same reason: otherwise the shared look would be stored in
        // pTo as its own, and later calls of setCellLook would not reach it.
        const QVariant oOwn = pItem->QTableWidgetItem::data(iRole);
        if (oOwn.isValid()) pTo->setData(iRole, oOwn);
    }
}

GridRowHeader::GridRowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    // as the table's own row header
    setSectionsClickable(true);
    // A bare QHeaderView starts with both settings off; they let a click on a number select its
    // row and mark the numbers of selected cells.
    setHighlightSections(true);
}

void GridRowHeader::initStyleOptionForIndex(QStyleOptionHeader* pOption, int pRow) const {
    // The base class has to run first, as it fills in text and alignment itself and would
    // overwrite the values set below.
    QHeaderView::initStyleOptionForIndex(pOption, pRow);
    pOption->text = sectionText(pRow);
    pOption->textAlignment = defaultAlignment();
}

// The start and end rows and edited rows keep their mark.
int diaGridC::fGridMarkRows(int iR) {
    if (iR <= 0 || iR >= rowCount() - 1) return 0;
    QTableWidgetItem* mark = item(iR, 0);
    if (mark && mark->text() == "E") return 0;
    const bool bFlag = !mark || mark->icon().isNull();
    auto* fresh = new GridCell(QString(), 0);
    // The row keeps its font and colours.
    if (mark) GridCell::copyOwnLook(mark, fresh);
    if (bFlag) {
        fresh->setIcon(QIcon(QPixmap(":/Imag/Velto_flag.png")));
        fresh->setText("I");
    }
    setItem(iR, 0, fresh);
    emit sGridMark();
    return bFlag ? 1 : -1;
}
