// Skinned widgets: the frameless frames, the message box and the picker dialogs.

#include "Velto_diaSkin.h"

#include "Velto_palette.h"
#include "TitlePaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

QRect desktopRect() {
    return screens::desktop();
}

// A cursor from one of our images with its hot spot at the centre; the system shape
// stands in while the image is missing.
QCursor centredCursor(const QString& pPath, Qt::CursorShape pFallback) {
    const QPixmap pix(pPath);
    if (pix.isNull()) return QCursor(pFallback);
    return QCursor(pix, pix.width() / 2, pix.height() / 2);
}

int leftOf(int pLefx, int pWidt) {
    return pLefx == -1 ? fCalcPosX(pWidt) : pLefx;
}

int topOf(int pTopy, int pHeig, QFrame* pMenu) {
    return pTopy == -1 ? fCalcPosY(pHeig, pMenu) : pTopy;
}

// Dialog style sheets A (quit dialog) and B (settings choice).
QString dialogSheet(const QString& pDialBack, const QString& pLabelColo) {
    const QString F = QApplication::font().family();
    return "QDialog {font:normal 11px " + F + ";color:" PAL_WHITE ";background-color:" + pDialBack +
           ";border:1px solid " PAL_ACCENT ";border-radius:3px;}" + "QLabel {font:bold 11px " + F +
           ";background-color:transparent;color:" + pLabelColo +
           ";border:1px solid " PAL_ACCENT ";border-radius:3px;text-align:left;padding-left:5px;}" +
           "QPushButton {min-height:20px;max-height:20px;min-width:70px;max-width:90px;"
           "background-color:" PAL_BUTTON ";color:" PAL_WHITE ";border:1px solid " PAL_DIM
           ";border-radius:3px;"
           "text-align:left;padding-left:2px;}" +
           "QPushButton:hover {border-color:" PAL_ACCENT ";}";
}

const char* const kPickButt =
    "height:20px;width:70px;background-color:" PAL_PANEL ";color:" PAL_WHITE ";border:1px solid " PAL_ACCENT
    ";border-radius:3px;text-align:left;padding-left:2px;";

// Relabels a picker's confirm and cancel buttons and gives them our icons.
void skinButtonBox(QWidget* pDial, const QString& pStyl) {
    for (QDialogButtonBox* box : pDial->findChildren<QDialogButtonBox*>()) {
        const struct {
            QDialogButtonBox::StandardButton which;
            const char* text;
            const char* icon;
        } kButtons[] = {{QDialogButtonBox::Ok, "Confirm", ":/Imag/Velto_okok.png"},
                        {QDialogButtonBox::Open, "Confirm", ":/Imag/Velto_okok.png"},
                        {QDialogButtonBox::Cancel, "Cancel", ":/Imag/Velto_canc.png"}};
        for (const auto& b : kButtons) {
            QPushButton* but = box->button(b.which);
            if (!but) continue;
            but->setText(b.text);
            but->setIcon(QIcon(b.icon));
            but->setIconSize(QSize(16, 16));
            but->setStyleSheet(pStyl);
        }
    }
}

// Embeds a Qt dialog as a plain child of its frame, below the title.
void embedDialog(QDialog* pDial) {
    pDial->setWindowFlags(Qt::SubWindow);
    pDial->setSizeGripEnabled(false);
    pDial->setCursor(Qt::ArrowCursor);
    pDial->move(1, 30);
}

} // namespace

// Sends a copy of a key press to the given widget: same key, modifiers and key code, no text.
void sendKeyCopy(QWidget* pTarget, QKeyEvent* event) {
    if (!pTarget) return;
    QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), QString(), false, 1);
    QApplication::sendEvent(pTarget, &copy);
}

namespace {

// The file name field takes every key press it is given, also those it has no use for. Those
// (function keys, and Ctrl with anything but the editing keys) go on to the main window's key map
// instead, as they would from anywhere else in the picker.
class FieldKeys : public QObject {
public:
    FieldKeys(QWidget* pField, QWidget* pMain) : QObject(pField), parWin(pMain) {
        pField->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto* key = static_cast<QKeyEvent*>(e);
        if (fieldUses(key)) return false;
        sendKeyCopy(parWin, key);
        return true;
    }

private:
    static bool fieldUses(const QKeyEvent* pKey) {
        const int k = pKey->key();
        const Qt::KeyboardModifiers mods = pKey->modifiers() & ~Qt::KeypadModifier;
        switch (k) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return true;
        default:
            break;
        }
        if (mods & (Qt::ControlModifier | Qt::MetaModifier))
            return k == Qt::Key_A || k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_X || k == Qt::Key_Z ||
                   k == Qt::Key_Y || k == Qt::Key_Insert;
        const QString sText = pKey->text();
        return !sText.isEmpty() && sText.at(0).isPrint();
    }

    QWidget* parWin;
};

} // namespace

namespace screens {

namespace {

QList<ScreenInfo> lStandIn;
QString sChosen;
bool bChosen = false;
QRect oBackground;

QRect unionOf(const QList<ScreenInfo>& pList) {
    QRect r;
    for (const ScreenInfo& s : pList)
        r = r.united(s.geometry);
    return r;
}

QRect inBackground(const QRect& pRect) {
    const QRect oDesk = oBackground.isNull() ? unionOf(list()) : oBackground;
    return pRect.translated(-oDesk.topLeft());
}

} // namespace

QList<ScreenInfo> list() {
    if (!lStandIn.isEmpty()) return lStandIn;
    QList<ScreenInfo> lList;
    QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens())
        lList.append({screen->name(), screen->geometry(), screen == primary});
    return lList;
}

void setStandIn(const QList<ScreenInfo>& pList) {
    lStandIn = pList;
}

void choose(const QString& pName) {
    sChosen = pName;
    bChosen = true;
}

void chooseNone() {
    sChosen.clear();
    bChosen = false;
}

QString chosen() {
    return sChosen;
}

bool wasChosen() {
    return bChosen;
}

void setBackground(const QRect& pDesk) {
    oBackground = pDesk;
}

QRect desktop() {
    const QRect oDesk = oBackground.isNull() ? unionOf(list()) : oBackground;
    return QRect(QPoint(0, 0), oDesk.size());
}

QRect operatorScreen() {
    const QList<ScreenInfo> lList = list();
    const ScreenRoles oRole = ScreenChoice::roles(lList, sChosen);
    return oRole.operatorScreen < 0 ? QRect(0, 0, 0, 0)
                                    : inBackground(lList.at(oRole.operatorScreen).geometry);
}

QRect projectorScreen() {
    const QList<ScreenInfo> lList = list();
    const ScreenRoles oRole = ScreenChoice::roles(lList, sChosen);
    return oRole.projectorScreen < 0 ? QRect(0, 0, 0, 0)
                                     : inBackground(lList.at(oRole.projectorScreen).geometry);
}

QRect screenAt(const QPoint& pPos) {
    const QList<ScreenInfo> lList = list();
    for (int i = 0; i < lList.size(); ++i) {
        if (ScreenChoice::coversOthers(lList, i)) continue;
        const QRect r = inBackground(lList.at(i).geometry);
        if (r.contains(pPos)) return r;
    }
    return projectorScreen();
}

QRect onOperator(const QRect& pFrame) {
    return ScreenChoice::keepWithin(pFrame, operatorScreen());
}

} // namespace screens

namespace skin {

void desktopLimits(int& iPr, int& iPb, int& iPm) {
    const QRect desk = desktopRect();
    iPr = desk.width() - 1;
    iPb = desk.height() - 1;
    const QRect oper = screens::operatorScreen();
    iPm = oper.y() + oper.height() / 2;
}

int clampPos(int pPos, int pLimit) {
    if (pPos <= 0) pPos = 1;
    if (pPos > pLimit) pPos = pLimit;
    return pPos;
}

int clampPos(int pPos, int pLow, int pLimit) {
    if (pPos <= pLow) pPos = pLow + 1;
    if (pPos > pLimit) pPos = pLimit;
    return pPos;
}

QRect dragArea(bool pDisplay) {
    const QRect a = pDisplay ? screens::projectorScreen() : screens::operatorScreen();
    return a.isEmpty() ? desktopRect() : a;
}

void dragFrame(QWidget* pFram, const QPoint& pGlob, int& iCx, int& iCy, int iPr, int iPb) {
    Q_UNUSED(iPr);
    Q_UNUSED(iPb);
    const QRect a = dragArea(false);
    const int nFx = clampPos(pFram->x() + (pGlob.x() - iCx), a.x(), a.x() + a.width() - 1 - pFram->width());
    const int nFy = clampPos(pFram->y() + (pGlob.y() - iCy), a.y(), a.y() + a.height() - 1 - pFram->height());
    pFram->move(nFx, nFy);
    iCx = pGlob.x();
    iCy = pGlob.y();
}

QLabel* makeTitle(QWidget* pFram, const QString& pTitl, int pWidt, const QString& pStyl) {
    auto* lab = new QLabel(pFram);
    lab->setTextFormat(Qt::PlainText); // titles can name files: never rich text
    lab->setText(pTitl);
    lab->setStyleSheet(pStyl);
    lab->setMinimumSize(pWidt, 30);
    lab->move(0, 0);
    return lab;
}

QToolButton* makeClose(QWidget* pFram, int pWidt) {
    auto* but = new QToolButton(pFram);
    but->setStyleSheet(fStylClos());
    but->setContentsMargins(0, 0, 0, 0);
    but->setGeometry(pWidt - 22, 7, 16, 16);
    but->setAutoRepeat(false);
    return but;
}

void escapeOrForward(QWidget* pFram, QToolButton* pClos, bool pKeepEscape, QWidget* parWin,
                     QKeyEvent* event) {
    Q_UNUSED(pFram);
    if (event->key() != Qt::Key_Escape) {
        sendKeyCopy(parWin, event);
    } else if (pClos) {
        pClos->click();
    } else if (pKeepEscape) {
        event->accept(); // a choice has to be made: Escape neither closes nor travels on
    } else {
        sendKeyCopy(parWin, event);
    }
}

namespace {

// The keys of answerByKeys, taken before the focused button sees them.
class DialogKeys : public QObject {
public:
    DialogKeys(QDialog* pDial, QPushButton* pDefault, bool pMoves)
        : QObject(pDial), oDial(pDial), oDefa(pDefault), bMoves(pMoves) {
        pDial->installEventFilter(this);
        for (QAbstractButton* b : pDial->findChildren<QAbstractButton*>())
            b->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers();
        const bool bPlain = mods == Qt::NoModifier || mods == Qt::KeypadModifier;
        const bool bPad = mods == Qt::KeypadModifier && bMoves;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!bPlain) break;
            fPress();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!bPlain || !bMoves) break;
            fMove(key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        case Qt::Key_8:
        case Qt::Key_2:
            if (!bPad) break;
            fMove(key->key() == Qt::Key_2 ? 1 : -1);
            return true;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    // The enabled, shown buttons of one kind, top to bottom and left to right.
    template <class B> QList<B*> fButtons() const {
        QList<B*> l;
        for (B* b : oDial->findChildren<B*>())
            if (b->isEnabled() && b->isVisibleTo(oDial)) l << b;
        std::stable_sort(l.begin(), l.end(),
                         [](B* a, B* b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
        return l;
    }

    void fPress() {
        auto* focu = qobject_cast<QPushButton*>(oDial->focusWidget());
        QPushButton* but = focu && focu->isEnabled() ? focu : oDefa.data();
        if (but && but->isEnabled()) but->click();
    }

    // One step through the choices; no wrap at either end.
    void fMove(int pStep) {
        const QList<QRadioButton*> lRad = fButtons<QRadioButton>();
        if (!lRad.isEmpty()) {
            int i = 0;
            while (i < lRad.size() && !lRad.at(i)->isChecked())
                ++i;
            const int j = i == lRad.size() ? 0 : qBound(0, i + pStep, int(lRad.size()) - 1);
            lRad.at(j)->setChecked(true);
            if (qobject_cast<QRadioButton*>(oDial->focusWidget())) lRad.at(j)->setFocus();
            return;
        }
        const QList<QPushButton*> lBut = fButtons<QPushButton>();
        if (lBut.isEmpty()) return;
        const int i = int(lBut.indexOf(qobject_cast<QPushButton*>(oDial->focusWidget())));
        lBut.at(i < 0 ? 0 : qBound(0, i + pStep, int(lBut.size()) - 1))->setFocus();
    }

    QDialog* oDial;
    QPointer<QPushButton> oDefa;
    bool bMoves;
};

} // namespace

void handBackKeyboard(QWidget* pDial, QWidget* parWin) {
    if (pDial->isVisible() && pDial->isActiveWindow() && parWin) parWin->window()->activateWindow();
}

void answerByKeys(QDialog* pDial, QPushButton* pDefault, bool pMoves) {
    new DialogKeys(pDial, pDefault, pMoves);
    if (pDefault) pDefault->setFocus();
}

} // namespace skin

// Centred on the operator's screen.
int fCalcPosX(int iWidt) {
    const QRect oper = screens::operatorScreen();
    return oper.x() + (oper.width() - iWidt) / 2;
}

// Next to the control bar, on the side facing the middle of the operator's screen; without a
// bar, centred on that screen.
int fCalcPosY(int iHeig, QFrame* parMen) {
    const QRect oper = screens::operatorScreen();
    const int iPm = oper.y() + oper.height() / 2;
    if (!parMen) return iPm - iHeig / 2;
    const QRect bar = parMen->frameGeometry();
    if (bar.y() > iPm) return bar.y() - iHeig;
    return bar.y() + bar.height();
}

QString fStylFram() {
    return "font:normal 11px " + QApplication::font().family() +
           ";background-color:" PAL_PANEL ";color:" PAL_WHITE ";border:1px solid " PAL_ACCENT
           ";border-radius:3px;";
}

QString fStylTitl() {
    return "font:bold;color:" PAL_ACCENT ";padding-left:10px;";
}

QString fStylClos() {
    return "QToolButton {image:url(:/Imag/Velto_clos.png);border:none;background-color:transparent;} "
           "QToolButton:hover {image:url(:/Imag/Velto_clos_over.png);background-color:transparent;}";
}

// ---------------------------------------------------------------- rowSkin, menuSkin

rowSkin::rowSkin(QWidget* parent, int pWidt, int pHeig) : skinFrame(parent, nullptr) {
    iW = pWidt;
    iH = pHeig;
    bPressOnly = true;
    setStyleSheet("border:none;border-radius:0px;");
    setContentsMargins(0, 0, 0, 0);
    setCursor(centredCursor(":/Imag/Velto_curH.png", Qt::CrossCursor));
    setGeometry(iX, iY, iW, iH);
    show();
    raise();
}

menuSkin::menuSkin(QWidget* parent, int pWidt, int pHeig, int pLefx, int pTopy) : skinFrame(parent, nullptr) {
    iW = pWidt;
    iH = pHeig;
    // The bar keeps within its parent, the background; its computed place is at the bottom
    // of the operator's screen, in the middle.
    const int pw = parent ? parent->width() : desktopRect().width();
    const int ph = parent ? parent->height() : desktopRect().height();
    QRect oper = screens::operatorScreen();
    if (oper.isEmpty()) oper = QRect(0, 0, pw, ph);
    iPr = pw - 1;
    iPb = ph - 1;
    iPm = oper.y() + oper.height() / 2;
    iX = pLefx == -1 ? oper.x() + (oper.width() - pWidt) / 2 : pLefx;
    iY = pTopy == -1 ? oper.y() + oper.height() - pHeig - 1 : pTopy;
    setStyleSheet("background-color:" PAL_BAR ";color:" PAL_WHITE ";border:none;");
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(0, 0, 0, 0);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(iX, iY, iW, iH);
    show();
    raise();
}

// ---------------------------------------------------------------- diaSkin, grpSkin

diaSkin::diaSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy)
    : skinFrame(parent, menu) {
    labTitl = placeTitled(pTitl, pWidt, pHeig, pLefx, pTopy, fStylFram());
    hide();
}

void diaSkin::fGridClos() {
    emit sClosed();
    close();
}

grpSkin::grpSkin(QWidget* parent, int pWidt, int pHeig, int pLefx, int pTopy) : QFrame(parent) {
    setStyleSheet("background-color:" PAL_GRID ";color:" PAL_WHITE ";border:1px solid " PAL_GRID
                  ";border-radius:3px;");
    setFixedSize(pWidt, pHeig);
    move(pLefx, pTopy);
    setContentsMargins(0, 0, 0, 0);
    setCursor(Qt::ArrowCursor);
    show();
}

// ---------------------------------------------------------------- diaExitSkin, diaConfSkin

diaExitSkin::diaExitSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx,
                         int pTopy)
    : skinFrame(parent, menu, false, Qt::Window | Qt::FramelessWindowHint) {
    setModal(true);
    labTitl = placeTitled(pTitl, pWidt, pHeig, pLefx, pTopy, dialogSheet(PAL_BLACK, PAL_ACCENT));
    hide();
}

void diaExitSkin::setVisible(bool pVisi) {
    if (!pVisi) skin::handBackKeyboard(this, parWin);
    skinFrame::setVisible(pVisi);
}

void diaExitSkin::fGridClos() {
    emit sClosed();
    close();
}

diaConfSkin::diaConfSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx,
                         int pTopy)
    : skinFrame(parent, menu, true, Qt::Window | Qt::FramelessWindowHint) {
    setModal(true);
    placeFixed(pWidt, pHeig, pLefx, pTopy, dialogSheet(PAL_PANEL, PAL_WHITE));
    labTitl = addTitle(pTitl, pWidt, "font:bold;color:" PAL_WHITE ";padding-left:10px;");
}

void diaConfSkin::setVisible(bool pVisi) {
    if (!pVisi) skin::handBackKeyboard(this, parWin);
    skinFrame::setVisible(pVisi);
}

// ---------------------------------------------------------------- bordSkin

bordSkin::bordSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy,
                   int pMinH, int pMaxH)
    : skinFrame(parent, menu) {
    iW = pWidt;
    iH = pHeig;
    const QPoint oPos =
        screens::onOperator(QRect(leftOf(pLefx, pWidt), topOf(pTopy, pHeig, parMen), pWidt, pHeig)).topLeft();
    iX = oPos.x();
    iY = oPos.y();
    sStylBord = "border:none;background-color:transparent;";
    setStyleSheet(fStylFram());
    setFixedWidth(iW);
    setMinimumHeight(qMin(pMinH, pMaxH));
    setMaximumHeight(pMaxH);
    setContentsMargins(0, 0, 0, 0);
    setCursor(Qt::ArrowCursor);
    setGeometry(iX, iY, iW, iH);
    labTitl = addTitle(pTitl, pWidt);
    addClose(pWidt);
    const QCursor cur = centredCursor(":/Imag/Velto_size_vert.png", Qt::SizeVerCursor);
    for (QFrame** strip : {&fraSizT, &fraSizB}) {
        *strip = new QFrame(this);
        (*strip)->setFrameShape(QFrame::NoFrame);
        (*strip)->setStyleSheet(sStylBord);
        (*strip)->setCursor(cur);
        (*strip)->raise();
    }
    fraSizT->setGeometry(0, 0, iW, 5);
    fraSizB->setGeometry(0, iH - 5, iW, 5);
    hide();
}

void bordSkin::fGridSizeVert(bool pB, int pD) {
    const int jH = pB ? iH - pD : iH + pD;
    if (jH < minimumHeight() || jH > maximumHeight()) return;
    iH = jH;
    resize(iW, iH);
    if (!pB) iY -= pD; // the bottom edge stays where it is
    if (iY > iPb - iH) iY = iPb - iH;
    if (iY <= 0) iY = 1;
    move(iX, iY);
    if (QWidget* cont = sizedContent()) cont->resize(cont->width(), iH - 33);
    fGridSizeBord();
}

void bordSkin::fGridSizeBord() {
    fraSizB->setGeometry(0, iH - 5, iW, 5);
}

void bordSkin::fGridClos() {
    emit sClosed();
    close();
}

// A press on one of the 5-pixel border strips starts a resize; anywhere else a drag.
void bordSkin::mousePressEvent(QMouseEvent* event) {
    const int y = int(event->position().y());
    bSizT = y >= 0 && y <= 5;
    bSizB = y >= iH - 5 && y <= iH;
    const QPoint g = event->globalPosition().toPoint();
    iCx = g.x();
    iCy = g.y();
}

void bordSkin::mouseMoveEvent(QMouseEvent* event) {
    const QPoint g = event->globalPosition().toPoint();
    if (bSizT) {
        fGridSizeVert(false, iCy - g.y());
    } else if (bSizB) {
        fGridSizeVert(true, iCy - g.y());
    } else {
        skin::dragFrame(this, g, iCx, iCy, iPr, iPb);
        iX = x();
        iY = y();
    }
    iCx = g.x();
    iCy = g.y();
}

// ---------------------------------------------------------------- diaInfoSkin, diaHelpSkin

diaInfoSkin::diaInfoSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx,
                         int pTopy)
    : bordSkin(parent, menu, pTitl, pWidt, pHeig, pLefx, pTopy, 164, 308) {}

void diaInfoSkin::fRePosi() {
    bordSkin::fRePosi();
    iX = x();
    iY = y();
}

QWidget* diaInfoSkin::sizedContent() const {
    return findChild<QTableWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

diaHelpSkin::diaHelpSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx,
                         int pTopy)
    : bordSkin(parent, menu, pTitl, pWidt, pHeig, pLefx, pTopy, 236, pHeig) {}

void diaHelpSkin::fGridSizeBord() {
    bordSkin::fGridSizeBord();
    fraSizB->raise();
}

QWidget* diaHelpSkin::sizedContent() const {
    return findChild<QTextEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// ---------------------------------------------------------------- messSkin

bool messSkin::fMess(QWidget* parent, QFrame* menu, QString sMess, QString sBut1, QString sBut2) {
    parWin = parent;
    parMen = menu;
    QApplication::beep();
    const QString F = QApplication::font().family();

    // At most five lines; each trimmed before it is measured and shown.
    QStringList lines = sMess.split('|').mid(0, 5);
    for (QString& line : lines)
        line = line.trimmed();
    const int lH = 18 * int(lines.size());
    QString widest;
    for (const QString& line : lines)
        if (line.size() > widest.size()) widest = line;
    QFont font(F, 11);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    int lW = int(QFontMetrics(font).horizontalAdvance(widest) / 1.25);
    // The label draws in 11 pixels with a 5-pixel left padding; it is never narrower than
    // that needs, so no line is clipped.
    QFont labFont(F);
    labFont.setPixelSize(11);
    lW = qMax(lW, QFontMetrics(labFont).horizontalAdvance(widest) + 7);
    if (lW % 2 != 0) ++lW;
    const int iW = qMax(lW + 20, 180);
    const int iH = lH + 50;

    setParent(parWin, Qt::Window | Qt::FramelessWindowHint);
    setModal(true);
    setFixedSize(iW, iH);
    setContentsMargins(0, 0, 0, 0);
    setCursor(Qt::ArrowCursor);
    setStyleSheet("QDialog {font:normal 11px " + F +
                  ";color:" PAL_BLACK ";background-color:" PAL_PANEL ";border:1px solid " PAL_GREEN
                  ";border-radius:3px;}"
                  "QLabel {font:normal 11px " +
                  F +
                  ";color:" PAL_BLACK ";background-color:" PAL_GREEN
                  ";border:none;text-align:left;padding-left:5px;}"
                  "QPushButton {font:normal 11px " +
                  F +
                  ";height:20px;;width:70px;background-color:" PAL_BUTTON ";color:" PAL_WHITE
                  ";border:1px solid " PAL_DIM ";"
                  "border-radius:3px;text-align:left;padding-left:2px;}"
                  "QPushButton:hover {border-color:" PAL_LIGHT ";}");

    auto* labBack = new QLabel(this);
    labBack->setGeometry(1, 1, iW - 2, iH - 2);
    // Messages carry file names and system texts: shown as they are, never as rich text.
    labMess = new QLabel(this);
    labMess->setTextFormat(Qt::PlainText);
    labMess->setText(lines.join('\n'));
    labMess->setGeometry((iW - lW) / 2, 10, lW, lH);

    const bool bTwo = !sBut2.isEmpty();
    bY = new QPushButton(QIcon(":/Imag/Velto_okok.png"), sBut1, this);
    bY->setIconSize(QSize(16, 16));
    bY->setGeometry(bTwo ? iW / 2 - 80 : iW / 2 - 35, iH - 30, 70, 20);
    bY->setFocus();
    connect(bY, &QPushButton::clicked, this, &messSkin::fButY);
    if (bTwo) {
        // A question starts on the declining button, so a stray Enter does no harm.
        bN = new QPushButton(QIcon(":/Imag/Velto_canc.png"), sBut2, this);
        bN->setIconSize(QSize(16, 16));
        bN->setGeometry(iW / 2 + 7, iH - 30, 70, 20);
        bN->setFocus();
        connect(bN, &QPushButton::clicked, this, &messSkin::fButN);
    }
    skin::answerByKeys(this, bTwo ? bN : bY);

    move(screens::onOperator(QRect(fCalcPosX(iW), fCalcPosY(iH, parMen), iW, iH)).topLeft());
    exec();
    // Without a window manager nobody hands the keyboard back to the window below.
    if (parWin) parWin->window()->activateWindow();
    return bOk;
}

void messSkin::fButY() {
    bOk = true;
    done(0);
}

void messSkin::fButN() {
    bOk = false;
    done(0);
}

// ---------------------------------------------------------------- pickers

namespace {

// Ends a picker: its dialog no longer talks to the frame, then both close. The choice
// slots take their value by copy: closing the dialog clears the value it emitted.
void endPicker(QWidget* pFram, QDialog* pDial) {
    QObject::disconnect(pDial, nullptr, pFram, nullptr);
    pDial->close();
    pFram->close();
}

// QFontDialog picks a font by family and style name; without a style name some families
// (DejaVu among them) would come up in an italic or condensed face. Names the face that
// the font is drawn with.
QFont withStyleName(QFont pFont) {
    if (!pFont.styleName().isEmpty()) return pFont;
    const QString style = QFontInfo(pFont).styleName();
    if (!style.isEmpty()) pFont.setStyleName(style);
    return pFont;
}

const char* const kComboRules =
    "QComboBox:editable {background-color:" PAL_FIELD ";color:" PAL_BLACK ";border:1px solid " PAL_DIM ";}"
    "QComboBox:!editable {background-color:" PAL_FIELD ";color:" PAL_BLACK ";border:none;}"
    "QComboBox QAbstractItemView {selection-background-color:" PAL_FIELD ";color:" PAL_BLACK ";border:none;}";
const char* const kLineRule = "QLineEdit {background-color:" PAL_FIELD ";color:" PAL_BLACK ";border:none;"
                              "selection-background-color:" PAL_ACCENT ";selection-color:" PAL_BLACK ";}";

} // namespace

diaColoSkin::diaColoSkin(QWidget* parent, QFrame* menu, QString pTitl, QString pColo)
    : skinFrame(parent, menu) {
    diaColo = new QColorDialog(this);
    diaColo->setOption(QColorDialog::DontUseNativeDialog);
    embedDialog(diaColo);
    diaColo->setCurrentColor(QColor(pColo));
    connect(diaColo, &QColorDialog::colorSelected, this, &diaColoSkin::fColorGet);
    connect(diaColo, &QDialog::rejected, this, &diaColoSkin::fGridClos);

    // The buttons outside the button box add to (or pick) custom colours: plain grey text.
    auto* box = diaColo->findChild<QDialogButtonBox*>();
    for (QPushButton* but : diaColo->findChildren<QPushButton*>()) {
        if (box && box->isAncestorOf(but)) continue;
        if (but->text().contains("Custom", Qt::CaseInsensitive)) but->setText("Add to custom");
        but->setIcon(QIcon());
        but->setIconSize(QSize(0, 0));
        but->setStyleSheet("height:20px;width:90px;background-color:" PAL_PANEL ";color:" PAL_DIM
                           ";border:none;"
                           "padding-left:2px;");
    }
    skinButtonBox(diaColo, kPickButt);
    diaColo->setStyleSheet("QColorDialog {background-color:" PAL_PANEL ";border:none;}"
                           "QWidget {border:none;}"
                           "QLabel {background-color:" PAL_PANEL ";}"
                           "QSpinBox {height:24px;color:" PAL_WHITE ";border:1px solid " PAL_FRAME ";"
                           "background-color:" PAL_SPIN ";color:" PAL_BLACK ";}"
                           "QFocusFrame {border:1px solid " PAL_SPIN ";}");
    // Qt 6's colour dialog needs more room than 500 x 380: the frame grows to hold it
    // whole, so that its confirm and cancel buttons stay on the screen.
    diaColo->ensurePolished();
    const QSize hint = diaColo->sizeHint();
    diaColo->resize(hint);
    placeTitled(pTitl, qMax(500, hint.width() + 2), qMax(380, hint.height() + 31), -1, -1, fStylFram());
    diaColo->show();
    show();
    setFocus();
}

void diaColoSkin::fColorGet(QColor c) {
    endPicker(this, diaColo);
    emit sColorGet(c);
}

void diaColoSkin::fGridClos() {
    endPicker(this, diaColo);
    emit sClosed();
}

diaFontSkin::diaFontSkin(QWidget* parent, QFrame* menu, QString pTitl, QFont pFont)
    : skinFrame(parent, menu) {
    placeTitled(pTitl, 505, 395, -1, -1,
                "background-color:" PAL_PANEL ";color:" PAL_WHITE ";border:1px solid " PAL_ACCENT
                ";border-radius:3px;");
    const QString F = QApplication::font().family();

    diaFont = new QFontDialog(this);
    diaFont->setOption(QFontDialog::DontUseNativeDialog);
    embedDialog(diaFont);
    diaFont->setCurrentFont(withStyleName(pFont));
    connect(diaFont, &QFontDialog::fontSelected, this, &diaFontSkin::fFontGet);
    connect(diaFont, &QDialog::rejected, this, &diaFontSkin::fGridClos);

    skinButtonBox(diaFont, "font:normal 11px " + F + ";" + kPickButt);
    diaFont->setStyleSheet(
        "QFontDialog {background-color:" PAL_PANEL ";border:none;}"
        "QWidget {border:none;}"
        "QLabel {font:normal 11px " +
        F +
        ";background-color:" PAL_PANEL ";}"
        "QGroupBox {margin-top:7px;border:1px solid " PAL_DIM ";}"
        "QGroupBox::title {font:normal 11px " +
        F +
        ";subcontrol-origin:margin;subcontrol-position:top left;border:none;}"
        "QComboBox {font:normal 11px " +
        F + ";background-color:" PAL_LIGHT ";color:" PAL_BLACK ";border:none;}" + kComboRules +
        "QAbstractScrollArea {font:normal 11px " + F +
        ";background-color:" PAL_LIGHT ";color:" PAL_BLACK ";border:1px solid " PAL_FIELD ";}" + kLineRule);
    diaFont->show();
    show();
    setFocus();
}

void diaFontSkin::fFontGet(QFont f) {
    endPicker(this, diaFont);
    emit sFontGet(f);
}

void diaFontSkin::fGridClos() {
    endPicker(this, diaFont);
    emit sClosed();
}

namespace {

// Qt names a file whose name is not valid in the locale's encoding with U+FFFD, lists it only
// among the system entries and then cannot find it: such a name, listed or typed as shown, is
// taken as the one file of the folder it stands for.
class TitleFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList lSel = selectedFiles();
        if (lSel.size() == 1 && !QFileInfo::exists(lSel.first())) {
            const QString sFile = resolveFileName(lSel.first(), true);
            if (sFile != lSel.first() && isRegularFilePath(sFile)) {
                emit fileSelected(sFile);
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

// The title files of pFolder that Qt does not list, read as Latin-1, which an old archive's
// names mostly are.
QStringList unlistedTitleFiles(const QString& pFolder) {
    QStringList lName;
    for (const QString& sName : unlistedNames(pFolder)) {
        const QString sRead = QString::fromLatin1(fileSystemName(sName));
        if (sRead.endsWith(".srt", Qt::CaseInsensitive) || sRead.endsWith(".txt", Qt::CaseInsensitive))
            lName << sRead;
    }
    return lName;
}

} // namespace

diaFileSkin::diaFileSkin(QWidget* parent, QFrame* menu, QString pTitl, QString pFold, QString pFile,
                         QString pType, QString pOthr)
    : skinFrame(parent, menu) {
    setAttribute(Qt::WA_DeleteOnClose);
    placeTitled(pTitl, 642, 307, -1, -1, fStylFram());

    diaFile = new TitleFileDialog(this, QString(), QString(), "Supported (*.srt *.txt)");
    embedDialog(diaFile);
    diaFile->setOption(QFileDialog::DontUseNativeDialog);
    diaFile->setFilter(diaFile->filter() | QDir::System);
    diaFile->setFileMode(QFileDialog::ExistingFile);
    diaFile->setViewMode(QFileDialog::Detail);
    diaFile->setAcceptMode(QFileDialog::AcceptOpen);
    diaFile->setFixedSize(640, 276);
    diaFile->setLabelText(QFileDialog::LookIn, pFold);
    diaFile->setLabelText(QFileDialog::FileName, pFile);
    diaFile->setLabelText(QFileDialog::FileType, pType);
    // The dialog relabels its accept button whenever the selection changes; these labels
    // keep it in the interface's wording.
    diaFile->setLabelText(QFileDialog::Accept, "Confirm");
    diaFile->setLabelText(QFileDialog::Reject, "Cancel");
    skinButtonBox(diaFile, kPickButt);
    connect(diaFile, &QFileDialog::fileSelected, this, &diaFileSkin::fFileGet);
    connect(diaFile, &QDialog::rejected, this, &diaFileSkin::fGridClos);
    diaFile->setStyleSheet(
        QString("QFileDialog {background-color:" PAL_PANEL ";border:none;}"
                "QWidget {border:none;}"
                "QLabel {background-color:" PAL_PANEL ";border:none;}"
                "QComboBox {background-color:" PAL_LIGHT ";color:" PAL_BLACK ";border:none;}") +
        kComboRules +
        "QHeaderView::section:horizontal {background-color:" PAL_FIELD ";color:" PAL_BLACK ";border:none;}"
        "QAbstractScrollArea {background-color:" PAL_LIGHT ";color:" PAL_BLACK ";border:1px solid " PAL_FIELD
        ";}" +
        kLineRule);
    // Qt names the accept button anew as the typed name or the folder changes ("&Open" while
    // the name is a folder, and it may stay so after Return entered it): it is named back after
    // each such change.
    auto* field = diaFile->findChild<QLineEdit*>("fileNameEdit");
    auto relabel = [this]() {
        QTimer::singleShot(0, this, [this]() {
            if (auto* box = diaFile->findChild<QDialogButtonBox*>())
                if (QPushButton* but = box->button(QDialogButtonBox::Open))
                    if (but->text() != "Confirm") but->setText("Confirm");
        });
    };
    if (field) connect(field, &QLineEdit::textChanged, this, relabel);
    connect(diaFile, &QFileDialog::directoryEntered, this, relabel);
    // A row of its own, while the folder has them, for the title files Qt does not list; one
    // chosen there goes into the file name field.
    if (auto* grid = qobject_cast<QGridLayout*>(diaFile->layout()); grid && field) {
        auto* labOthr = new QLabel(pOthr, diaFile);
        cmbOthr = new QComboBox(diaFile);
        grid->addWidget(labOthr, grid->rowCount(), 0);
        grid->addWidget(cmbOthr, grid->rowCount() - 1, 1);
        auto fill = [this, labOthr](const QString& pFolder) {
            const QStringList lName = unlistedTitleFiles(pFolder);
            cmbOthr->clear();
            cmbOthr->addItems(lName);
            cmbOthr->setCurrentIndex(-1);
            labOthr->setVisible(!lName.isEmpty());
            cmbOthr->setVisible(!lName.isEmpty());
        };
        // the folder shown, however it was reached
        if (auto* model = diaFile->findChild<QFileSystemModel*>())
            connect(model, &QFileSystemModel::rootPathChanged, this, fill);
        connect(cmbOthr, &QComboBox::activated, this, [this, field](int i) {
            // with the focus there, the list's empty selection does not clear it again
            field->setFocus();
            field->setText(cmbOthr->itemText(i));
        });
        // Qt keeps Confirm disabled for a name it cannot find; such a name it takes all the same.
        connect(field, &QLineEdit::textChanged, this, [this] {
            const QString sSel = diaFile->selectedFiles().value(0);
            if (sSel.isEmpty() || QFileInfo::exists(sSel) || !isRegularFilePath(resolveFileName(sSel, true)))
                return;
            if (auto* box = diaFile->findChild<QDialogButtonBox*>())
                if (QPushButton* but = box->button(QDialogButtonBox::Open)) but->setEnabled(true);
        });
        fill(diaFile->directory().absolutePath());
    }
    connect(diaFile, &QFileDialog::currentChanged, this, relabel);
    diaFile->show();
    show();
    // The keyboard starts in the file name field: a typed path and Return open the file. The
    // keys the field does not use travel on through the frame to the main window.
    if (field) {
        new FieldKeys(field, parWin);
        field->setFocus();
    } else {
        setFocus();
    }
}

void diaFileSkin::fFileStart(const QString& pFold, const QString& pFile) {
    if (!pFold.isEmpty()) diaFile->setDirectory(pFold);
    if (pFile.isEmpty()) return;
    diaFile->selectFile(pFile);
    // The dialog leaves a field that has the keyboard as it is.
    if (auto* field = diaFile->findChild<QLineEdit*>("fileNameEdit")) {
        field->setText(pFile);
        field->selectAll();
    }
}

void diaFileSkin::fFileGet(QString s) {
    endPicker(this, diaFile);
    emit sFileGet(s);
}

void diaFileSkin::fGridClos() {
    endPicker(this, diaFile);
    emit sClosed();
}
