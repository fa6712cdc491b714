// Grid view: the grid window frame and the title table class.

#include "Velto_diaGrid.h"

#include "Velto_diaSkin.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

namespace {

QRect desktopRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 0, 0);
}

QCursor centredCursor(const QString& pPath) {
    QPixmap pix(pPath);
    return QCursor(pix, pix.width() / 2, pix.height() / 2);
}

QString lookUp(const QStringList& pCode, const QStringList& pText, const QString& sI) {
    const int i = pCode.indexOf(sI);
    return i < 0 || i >= pText.size() ? sI : pText.at(i);
}

} // namespace

// ---------------------------------------------------------------- diaGridSkin

diaGridSkin::diaGridSkin(QWidget* parent, menuSkin* menu, QString pTitl, int pWidt, int pHeig)
    : QFrame(parent), parWin(parent), parMen(menu) {
    const QRect desk = desktopRect();
    iPr = desk.width() - 1;
    iPb = desk.height() - 1;
    iPm = desk.height() / 2;
    sPf = QApplication::font().family();
    sStylBord = "border:none;background-color:transparent;";

    bLink = true;
    iW = pWidt;
    iH = pHeig;
    iX = (desk.width() - iW) / 2;
    iY = fCalcPosY(iH, parMen);

    setStyleSheet(fStylFram());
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

void diaGridSkin::fMoveAlone(int pX, int pY) {
    const bool bL = bLink;
    bLink = false;
    move(pX, pY);
    bLink = bL;
    iX = pX;
    iY = pY;
}

void diaGridSkin::fRePosi() {
    iX = (iPr + 1 - iW) / 2;
    if (bLink) iY = fCalcPosY(iH, parMen);
    fMoveAlone(iX, iY);
}

void diaGridSkin::fMenuMove() {
    if (!parMen) return;
    const QRect bar = parMen->frameGeometry();
    const int iL = iX + (iW - bar.width()) / 2;
    const int iT = frameGeometry().y() + iH / 2 > iPm ? iY + frameGeometry().height() : iY - bar.height();
    parMen->iX = iL;
    parMen->iY = iT;
    parMen->move(iL, iT);
}

void diaGridSkin::fGridLink() {
    const bool bL = bLink;
    if (parMen) parMen->bLink = !bL;
    if (!bL) fMenuMove();
    bLink = !bL;
}

void diaGridSkin::fGridSizeBord() {
    labTitl->resize(iW, 30);
    fraSizT->resize(iW, 5);
    fraSizL->resize(5, iH);
    fraSizB->setGeometry(0, iH - 5, iW, 5);
    fraSizR->setGeometry(iW - 5, 0, 5, iH);
}

// Two columns of four: the odd buttons at the left column, the even ones at the right.
void diaGridSkin::fGridButtPlac() {
    for (int i = 0; i < lButt.size(); ++i)
        lButt.at(i)->move(i % 2 == 0 ? iW - 69 : iW - 39, lButt.at(i)->y());
}

void diaGridSkin::fGridSizeInit(int pW, int pRowsMaxi, int pConf) {
    // Up to 16 rows of 18 pixels; never below the window's minimum height.
    const int iMaxH = pRowsMaxi > 15 ? 322 : pRowsMaxi * 18 + 34;
    setMaximumHeight(qMax(iMaxH, minimumHeight()));
    iH = qBound(minimumHeight(), iH, maximumHeight());
    iW = qBound(minimumWidth(), pW, maximumWidth());
    if (pConf <= 1 || iX + iW > iPr) iX = (iPr - iW) / 2;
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
    fGridButtPlac();
    if (pConf <= 1 && bLink) fMenuMove();
}

void diaGridSkin::fGridSizeVert(bool pB, int pD) {
    const int iNewH = pB ? iH - pD : iH + pD;
    if (iNewH < minimumHeight() || iNewH > maximumHeight()) return;
    iH = iNewH;
    resize(iW, iH);
    if (bLink) {
        fMoveAlone(iX, fCalcPosY(iH, parMen));
    } else if (iY + iH > iPb) {
        fMoveAlone(iX, iPb - iH);
    }
    if (griText) griText->resize(griText->width(), iH - 33);
    fGridSizeBord();
    if (bLink) fMenuMove();
    emit sMoved();
}

void diaGridSkin::fGridSizeHori(bool pL, int pW) {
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
        if (nColo > 0) griText->setColumnWidth(3, int(iTabW * dPou3));
        if (nColo > 1) griText->setColumnWidth(4, int(iTabW * dPou4));
        if (nColo > 2) griText->setColumnWidth(5, int(iTabW * dPou5));
        if (nColo > 3) griText->setColumnWidth(6, int(iTabW * dPou6));
    }
    fGridSizeBord();
    fGridButtPlac();
    if (bLink) fMenuMove();
    emit sMoved();
}

void diaGridSkin::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    bSizT = p.y() >= 0 && p.y() <= 5;
    bSizL = p.y() >= 0 && p.x() <= 5;
    bSizB = p.y() >= iH - 5 && p.y() <= iH;
    bSizR = p.y() >= 0 && p.x() >= iW - 5;
    const QPoint g = event->globalPosition().toPoint();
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
        int jX = iX + g.x() - iCx;
        if (jX <= 0) jX = 1;
        if (jX > iPr - iW) jX = iPr - iW;
        // A bound pair whose bar touches a side of the screen is nudged back one pixel a step.
        const QRect bar = parMen ? parMen->frameGeometry() : QRect();
        if (bLink && parMen && bar.x() <= 0) {
            iX = iX + 1;
        } else if (bLink && parMen && bar.x() > iPr - bar.width()) {
            iX = iX - 1;
        } else {
            iX = jX;
        }
        // Bound, 40 pixels stay free above and below for the bar.
        int jY = iY + g.y() - iCy;
        if (jY <= 0) jY = 1;
        if (bLink && jY <= 40) jY = 41;
        if (jY > iPb - iH) jY = iPb - iH;
        if (bLink && jY > iPb - iH - 40) jY = iPb - iH - 40;
        iY = jY;
        move(iX, iY);
        emit sMoved();
    }
    iCx = g.x();
    iCy = g.y();
}

void diaGridSkin::moveEvent(QMoveEvent* event) {
    QFrame::moveEvent(event);
    iX = frameGeometry().x();
    iY = frameGeometry().y();
    if (bLink) fMenuMove();
}

// ---------------------------------------------------------------- diaGridC

diaGridC::diaGridC(diaGridSkin* parent, QWidget* wind, QFrame* menu)
    : QTableWidget(parent), parEnt(parent), parWin(wind), parMen(menu) {}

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
    if ((key == Qt::Key_F3 && mods == Qt::NoModifier) ||
        ((key == Qt::Key_F || key == Qt::Key_G) && mods == Qt::ControlModifier)) {
        event->accept();
        return;
    }
    fSendKey(parWin, event);
}

// The start and end rows and edited rows keep their mark.
int diaGridC::fGridMarkRows(int iR) {
    if (iR <= 0 || iR >= rowCount() - 1) return 0;
    QTableWidgetItem* mark = item(iR, 0);
    if (mark && mark->text() == "E") return 0;
    const bool bFlag = !mark || mark->icon().isNull();
    auto* fresh = new QTableWidgetItem();
    if (mark) {
        // The row keeps its font and colours.
        fresh->setFont(mark->font());
        fresh->setBackground(mark->background());
        fresh->setForeground(mark->foreground());
    }
    fresh->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (bFlag) {
        fresh->setIcon(QIcon(QPixmap(":/Imag/Velto_flag.png")));
        fresh->setText("I");
    }
    setItem(iR, 0, fresh);
    return bFlag ? 1 : -1;
}
