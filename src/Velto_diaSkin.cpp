#include "Velto_diaSkin.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

namespace {

QRect desktopRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 0, 0);
}

QCursor centredCursor(const QString& pPath) {
    QPixmap pix(pPath);
    return QCursor(pix, pix.width() / 2, pix.height() / 2);
}

} // namespace

// Sends a copy of a key press to the given widget: same key and modifiers, no text.
void fSendKey(QWidget* pTarget, QKeyEvent* event) {
    if (!pTarget) return;
    QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), QString(), false, 1);
    QApplication::sendEvent(pTarget, &copy);
}

int fCalcPosX(int iWidt) {
    return (desktopRect().width() - iWidt) / 2;
}

int fCalcPosY(int iHeig, QFrame* parMen) {
    const int iPm = desktopRect().height() / 2;
    if (!parMen) return iPm - iHeig / 2;
    const QRect bar = parMen->frameGeometry();
    if (bar.y() > iPm) return bar.y() - iHeig;
    return bar.y() + bar.height();
}

QString fStylFram() {
    return "font:normal 11px " + QApplication::font().family() +
           ";background-color:#151515;color:#ffffff;border:1px solid #0055aa;border-radius:3px;";
}

QString fStylTitl() {
    return "font:bold;color:#0055aa;padding-left:10px;";
}

QString fStylClos() {
    return "QToolButton {image:url(:/Imag/Velto_clos.png);border:none;background-color:transparent;} "
           "QToolButton:hover {image:url(:/Imag/Velto_clos_over.png);background-color:transparent;}";
}

// ---------------------------------------------------------------- rowSkin

rowSkin::rowSkin(QWidget* parent, int pWidt, int pHeig)
    : QFrame(parent), iW(pWidt), iH(pHeig), parWin(parent) {
    const QRect desk = desktopRect();
    iPr = desk.width() - 1;
    iPb = desk.height() - 1;
    iPm = desk.height() / 2;
    setStyleSheet("border:none;border-radius:0px;");
    setContentsMargins(0, 0, 0, 0);
    setCursor(centredCursor(":/Imag/Velto_curH.png"));
    setGeometry(iX, iY, iW, iH);
    show();
    raise();
}

void rowSkin::mousePressEvent(QMouseEvent* event) {
    const QPoint g = event->globalPosition().toPoint();
    iCx = g.x();
    iCy = g.y();
}

void rowSkin::mouseMoveEvent(QMouseEvent* event) {
    const QPoint g = event->globalPosition().toPoint();
    int jX = iX + (g.x() - iCx);
    int jY = iY + (g.y() - iCy);
    if (jX <= 0) jX = 1;
    if (jX > iPr - iW) jX = iPr - iW;
    if (jY <= 0) jY = 1;
    if (jY > iPb - iH) jY = iPb - iH;
    iX = jX;
    iY = jY;
    move(iX, iY);
    iCx = g.x();
    iCy = g.y();
    emit sMoved();
}

void rowSkin::keyPressEvent(QKeyEvent* event) {
    fSendKey(parWin, event);
}

// ---------------------------------------------------------------- menuSkin

menuSkin::menuSkin(QWidget* parent, int pWidt, int pHeig, int pLefx, int pTopy)
    : QFrame(parent), iW(pWidt), iH(pHeig), parWin(parent) {
    const int pw = parent ? parent->width() : desktopRect().width();
    const int ph = parent ? parent->height() : desktopRect().height();
    iPr = pw - 1;
    iPb = ph - 1;
    iPm = ph / 2;
    iX = pLefx == -1 ? (pw - pWidt) / 2 : pLefx;
    iY = pTopy == -1 ? ph - pHeig - 1 : pTopy;
    setStyleSheet("background-color:#101010;color:#ffffff;border:none;");
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(0, 0, 0, 0);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(iX, iY, iW, iH);
    show();
    raise();
}

void menuSkin::mousePressEvent(QMouseEvent* event) {
    const QPoint g = event->globalPosition().toPoint();
    iCx = g.x();
    iCy = g.y();
    raise();
    setFocus();
}

void menuSkin::mouseMoveEvent(QMouseEvent* event) {
    if (bLink) return;
    const QPoint g = event->globalPosition().toPoint();
    int jX = iX + (g.x() - iCx);
    int jY = iY + (g.y() - iCy);
    if (jX <= 0) jX = 1;
    if (jX > iPr - iW) jX = iPr - iW;
    if (jY <= 0) jY = 1;
    if (jY > iPb - iH) jY = iPb - iH;
    iX = jX;
    iY = jY;
    move(iX, iY);
    iCx = g.x();
    iCy = g.y();
    emit sMoved();
}

void menuSkin::keyPressEvent(QKeyEvent* event) {
    fSendKey(parWin, event);
}
