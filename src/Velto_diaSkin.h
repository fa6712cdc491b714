#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QString>

class QColorDialog;
class QFontDialog;
class QFileDialog;
class QPushButton;
class QToolButton;
class QKeyEvent;
class QMouseEvent;

// Placement and looks shared by every skinned frame.
int fCalcPosX(int iWidt);
int fCalcPosY(int iHeig, QFrame* parMen);
QString fStylFram();
QString fStylTitl();
QString fStylClos();
// Sends a copy of a key press (same key and modifiers, no text) to pTarget.
void fSendKey(QWidget* pTarget, QKeyEvent* event);

// The display frame: dragged freely inside the screen, every key goes to the main window.
class rowSkin : public QFrame {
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parWin = nullptr;
    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
};

// The control bar: dragged freely unless bound to the grid window.
class menuSkin : public QFrame {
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parWin = nullptr;
    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
};

// The skinned frame classes diaSkin, grpSkin, diaExitSkin, diaConfSkin, diaInfoSkin,
// diaHelpSkin, the message box messSkin and the pickers diaColoSkin, diaFontSkin and
// diaFileSkin follow below.
