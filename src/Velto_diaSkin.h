#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRect>
#include <QString>
#include <QToolButton>

#include "ScreenChoice.h"

class QColorDialog;
class QComboBox;
class QFontDialog;
class QFileDialog;
class QPushButton;

// The screens as the background sees them: every rectangle is in the background's coordinates,
// whose origin is the background's top left corner (the desktop's, until screens come and go).
namespace screens {
// Every screen as the window system lists it, in desktop coordinates; a test may stand in a list
// of its own (an empty one gives the system's back).
QList<ScreenInfo> list();
void setStandIn(const QList<ScreenInfo>& pList);
// The projection screen asked for by name (empty: automatic), and whether one was asked for.
void choose(const QString& pName);
// Forgets the choice, as before the command line or the file said anything.
void chooseNone();
QString chosen();
bool wasChosen();
// Where the background stands on the desktop; until it is said, the desktop's own rectangle.
void setBackground(const QRect& pDesk);
// The whole desktop, all screens together; the background covers it.
QRect desktop();
// The primary screen, the operator's: every control frame lies within it.
QRect operatorScreen();
// The chosen screen, else the first other one that covers no other screen; the operator's screen
// when there is no other.
QRect projectorScreen();
// The screen holding pPos, or the projector's when no screen does.
QRect screenAt(const QPoint& pPos);
// pFrame moved wholly onto the operator's screen.
QRect onOperator(const QRect& pFrame);
} // namespace screens

// Placement and looks shared by every skinned frame.
int fCalcPosX(int iWidt);
int fCalcPosY(int iHeig, QFrame* parMen);
QString fStylFram();
QString fStylTitl();
QString fStylClos();
// Sends a copy of a key press (same key and modifiers, no text) to pTarget.
void sendKeyCopy(QWidget* pTarget, QKeyEvent* event);

// What the frames share, written once and used by the frame template below.
namespace skin {
// The limits a frame is kept within: right and bottom edge of the desktop; the middle height of
// the operator's screen.
void desktopLimits(int& iPr, int& iPb, int& iPm);
// Keeps one coordinate of a dragged frame inside the desktop: never at 0 or before, never past
// pLimit (the limit minus the frame's size).
int clampPos(int pPos, int pLimit);
// The same on one screen, whose first coordinate is pLow: never at pLow or before.
int clampPos(int pPos, int pLow, int pLimit);
// Where a frame is dragged: the display on the projection screen, every other frame on the
// operator's, a pixel clear of its edges as on a single screen.
QRect dragArea(bool pDisplay);
// Moves a frame by the mouse's motion since (iCx, iCy) and takes the new reference point; the frame
// stays on the operator's screen.
void dragFrame(QWidget* pFram, const QPoint& pGlob, int& iCx, int& iCy, int iPr, int iPb);
// The dragging of the display and the control bar, which keep their own record (iX, iY, iW, iH)
// of where they are: every move is applied, clamped with the recorded size.
template <class Fram> void dragRecorded(Fram* pFram, QMouseEvent* event, bool pDisplay) {
    const QPoint g = event->globalPosition().toPoint();
    const QRect a = dragArea(pDisplay);
    pFram->iX = clampPos(pFram->iX + (g.x() - pFram->iCx), a.x(), a.x() + a.width() - 1 - pFram->iW);
    pFram->iY = clampPos(pFram->iY + (g.y() - pFram->iCy), a.y(), a.y() + a.height() - 1 - pFram->iH);
    pFram->move(pFram->iX, pFram->iY);
    pFram->iCx = g.x();
    pFram->iCy = g.y();
    emit pFram->sMoved();
}
// The title label at the top of a dialog frame and its close button.
QLabel* makeTitle(QWidget* pFram, const QString& pTitl, int pWidt, const QString& pStyl);
QToolButton* makeClose(QWidget* pFram, int pWidt);
// Escape presses the frame's close button; without one it is kept or travels on.
void escapeOrForward(QWidget* pFram, QToolButton* pClos, bool pKeepEscape, QWidget* parWin, QKeyEvent* event);
// Without a window manager nobody gives the keyboard back when a dialog goes: the window below
// takes it while the dialog is still there (once it is gone, the server has given it to the
// desktop at a later time than any the program knows, and would refuse the request).
void handBackKeyboard(QWidget* pDial, QWidget* parWin);
// Answers a dialog of choices and buttons from the keyboard, whichever of its buttons has the
// focus: Return, Enter and keypad Enter press the focused push button, else pDefault; Up and Down
// (also keypad 8 and 2) move the choice among its enabled radio buttons, or, in a dialog without
// any, the focus among its push buttons (not with pMoves false: a dialog with a text field keeps
// those keys for it). Every other key goes where it went before. Call it once the dialog's buttons
// are made; pDefault takes the focus.
void answerByKeys(QDialog* pDial, QPushButton* pDefault, bool pMoves = true);
} // namespace skin

// The body every skinned frame shares, over QFrame or QDialog: a press records the mouse position
// (and raises the frame and gives it the keyboard), a move drags the frame inside the desktop on
// every second move event, keys travel on to the main window, Escape does what the close button
// does. Fram is the class built on it: each class has its own count of move events.
template <class Fram, class Base> class skinFrame : public Base {
public:
    // Places the frame again next to the control bar.
    void fRePosi() {
        const QRect r = this->frameGeometry();
        this->move(screens::onOperator(
                       QRect(fCalcPosX(r.width()), fCalcPosY(r.height(), parMen), r.width(), r.height()))
                       .topLeft());
    }

protected:
    // pKeepEscape: a frame without a close button keeps Escape (true) or passes it on (false).
    skinFrame(QWidget* parent, QFrame* menu, bool pKeepEscape = false, Qt::WindowFlags pFlags = {})
        : Base(parent, pFlags), parWin(parent), parMen(menu), bKeepEscape(pKeepEscape) {
        skin::desktopLimits(iPr, iPb, iPm);
    }

    // A fixed size, the sheet pStyl, the position (pLefx, pTopy), or next to the control bar for -1;
    // wholly on the operator's screen.
    void placeFixed(int pWidt, int pHeig, int pLefx, int pTopy, const QString& pStyl) {
        this->setStyleSheet(pStyl);
        this->setFixedSize(pWidt, pHeig);
        this->setContentsMargins(0, 0, 0, 0);
        this->setCursor(Qt::ArrowCursor);
        const QPoint oPos(pLefx == -1 ? fCalcPosX(pWidt) : pLefx,
                          pTopy == -1 ? fCalcPosY(pHeig, parMen) : pTopy);
        this->move(screens::onOperator(QRect(oPos, QSize(pWidt, pHeig))).topLeft());
    }
    // placeFixed, the title label and the close button.
    QLabel* placeTitled(const QString& pTitl, int pWidt, int pHeig, int pLefx, int pTopy,
                        const QString& pStyl) {
        placeFixed(pWidt, pHeig, pLefx, pTopy, pStyl);
        QLabel* lab = addTitle(pTitl, pWidt);
        addClose(pWidt);
        return lab;
    }
    // The title label and the close button, which calls the frame's fGridClos.
    QLabel* addTitle(const QString& pTitl, int pWidt, const QString& pStyl = fStylTitl()) {
        return skin::makeTitle(this, pTitl, pWidt, pStyl);
    }
    void addClose(int pWidt) {
        butClos = skin::makeClose(this, pWidt);
        QObject::connect(butClos, &QAbstractButton::clicked, static_cast<Fram*>(this), &Fram::fGridClos);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QPoint g = event->globalPosition().toPoint();
        iCx = g.x();
        iCy = g.y();
        if (bPressOnly) return;
        this->raise();
        this->setFocus();
    }
    // The skipped motion is kept: the reference point stays where it was.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (++iM % 2 != 0) return;
        skin::dragFrame(this, event->globalPosition().toPoint(), iCx, iCy, iPr, iPb);
        iM = 0;
    }
    void keyPressEvent(QKeyEvent* event) override {
        skin::escapeOrForward(this, butClos, bKeepEscape, parWin, event);
    }

    QWidget* parWin = nullptr;
    QFrame* parMen = nullptr;
    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
    bool bPressOnly = false; // a press only records the position
    static inline int iM = 0;

private:
    template <class F> friend void skin::dragRecorded(F*, QMouseEvent*, bool);
    QToolButton* butClos = nullptr;
    bool bKeepEscape = false;
};

// The display frame: dragged freely inside the screen, every key goes to the main window.
class rowSkin : public skinFrame<rowSkin, QFrame> {
    Q_OBJECT
public:
    rowSkin(QWidget* parent, int pWidt, int pHeig);

    int iX = 1;
    int iY = 1;
    int iW = 0;
    int iH = 0;

signals:
    void sMoved();

protected:
    // The pointer is followed over the display for its shape; only a held button drags.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() != Qt::NoButton) skin::dragRecorded(this, event, true);
    }
};

// The control bar: dragged freely unless bound to the grid window.
class menuSkin : public skinFrame<menuSkin, QFrame> {
    Q_OBJECT
public:
    menuSkin(QWidget* parent, int pWidt, int pHeig, int pLefx, int pTopy);

    int iX = 0;
    int iY = 0;
    int iW = 0;
    int iH = 0;
    bool bLink = false;

signals:
    void sMoved();

protected:
    // The grid window moves the bar while they are bound.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!bLink) skin::dragRecorded(this, event, false);
    }
};

// The settings window: a titled frame with a close button, dragged every second move.
class diaSkin : public skinFrame<diaSkin, QFrame> {
    Q_OBJECT
public:
    diaSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy);

    QLabel* labTitl = nullptr;

public slots:
    void fGridClos();

signals:
    void sClosed();
};

// A group box inside the settings window's tabs.
class grpSkin : public QFrame {
    Q_OBJECT
public:
    grpSkin(QWidget* parent, int pWidt, int pHeig, int pLefx, int pTopy);
};

// The quit dialog: a modal frameless dialog with a title and a close button.
class diaExitSkin : public skinFrame<diaExitSkin, QDialog> {
    Q_OBJECT
public:
    diaExitSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy);
    void setVisible(bool pVisi) override;

    QLabel* labTitl = nullptr;

public slots:
    void fGridClos();

signals:
    void sClosed();
};

// The settings-choice dialog: modal, no close button; Escape does nothing, so a choice
// has to be made.
class diaConfSkin : public skinFrame<diaConfSkin, QDialog> {
    Q_OBJECT
public:
    diaConfSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy);
    void setVisible(bool pVisi) override;

    QLabel* labTitl = nullptr;
};

// Shared body of the file info and help windows: a titled frame that is dragged on every
// move and resized by a 5-pixel strip at its top and bottom border, its height kept within
// the limits its class gives.
class bordSkin : public skinFrame<bordSkin, QFrame> {
    Q_OBJECT
public:
    // Grows or shrinks the frame by pD pixels at the bottom (pB) or the top border.
    void fGridSizeVert(bool pB, int pD);
    // Puts the bottom border strip back at the frame's bottom edge.
    virtual void fGridSizeBord();

    QLabel* labTitl = nullptr;
    QFrame* fraSizB = nullptr;
    QFrame* fraSizT = nullptr;
    int iX = 0;
    int iY = 0;
    int iW = 0;
    int iH = 0;

public slots:
    void fGridClos();

signals:
    void sClosed();

protected:
    bordSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy,
             int pMinH, int pMaxH);
    // The child that fills the frame below the title and follows its height.
    virtual QWidget* sizedContent() const = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    bool bSizT = false;
    bool bSizB = false;
    QString sStylBord;
};

// The file info window, 164..308 pixels high; its content is a QTableWidget.
class diaInfoSkin : public bordSkin {
    Q_OBJECT
public:
    diaInfoSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy);
    // Also keeps the frame's own position record in step, so a later resize does not jump back.
    void fRePosi();

protected:
    QWidget* sizedContent() const override;
};

// The help window: it can shrink to 236 pixels and grow back only to the height it was
// created with; its content is a QTextEdit.
class diaHelpSkin : public bordSkin {
    Q_OBJECT
public:
    diaHelpSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy);
    void fGridSizeBord() override;

protected:
    QWidget* sizedContent() const override;
};

// The modal message box: one or two buttons, "|" separates lines. fMess returns true
// when the first button was pressed, false for the second one or Escape.
class messSkin : public QDialog {
    Q_OBJECT
public:
    messSkin() = default;
    bool fMess(QWidget* parent, QFrame* menu, QString sMess, QString sBut1, QString sBut2);

    bool bOk = false;

public slots:
    void fButY();
    void fButN();

private:
    QWidget* parWin = nullptr;
    QFrame* parMen = nullptr;
    QLabel* labMess = nullptr;
    QPushButton* bY = nullptr;
    QPushButton* bN = nullptr;
};

// Colour picker: Qt's colour dialog embedded in a skinned frame.
class diaColoSkin : public skinFrame<diaColoSkin, QFrame> {
    Q_OBJECT
public:
    diaColoSkin(QWidget* parent, QFrame* menu, QString pTitl, QString pColo);

    QColorDialog* diaColo = nullptr;

public slots:
    void fGridClos();
    void fColorGet(QColor c);

signals:
    void sClosed();
    void sColorGet(QColor c);
};

// Font picker: Qt's font dialog embedded in a skinned frame.
class diaFontSkin : public skinFrame<diaFontSkin, QFrame> {
    Q_OBJECT
public:
    diaFontSkin(QWidget* parent, QFrame* menu, QString pTitl, QFont pFont);

    QFontDialog* diaFont = nullptr;

public slots:
    void fGridClos();
    void fFontGet(QFont f);

signals:
    void sClosed();
    void sFontGet(QFont f);
};

// Title file picker: Qt's file dialog embedded in a skinned frame; it deletes itself
// when closed, so each opening builds a new one.
class diaFileSkin : public skinFrame<diaFileSkin, QFrame> {
    Q_OBJECT
public:
    // pOthr: the label of the row of title files whose names Qt cannot list (not UTF-8), shown
    // while the folder has some.
    diaFileSkin(QWidget* parent, QFrame* menu, QString pTitl, QString pFold, QString pFile, QString pType,
                QString pOthr = QString());

    QFileDialog* diaFile = nullptr;
    QComboBox* cmbOthr = nullptr;
    // Starts in pFold with pFile chosen (its name in the file name field, selected, so that
    // Return opens it and typing replaces it); either may be empty.
    void fFileStart(const QString& pFold, const QString& pFile);

public slots:
    void fGridClos();
    void fFileGet(QString s);

signals:
    void sClosed();
    void sFileGet(QString s);
};
