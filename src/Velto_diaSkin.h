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

// The settings window: a titled frame with a close button, dragged every second move.
class diaSkin : public QFrame {
    Q_OBJECT
public:
    diaSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy);
    // Places the frame again next to the control bar.
    void fRePosi();

    QLabel* labTitl = nullptr;

public slots:
    void fGridClos();

signals:
    void sClosed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parWin = nullptr;
    QFrame* parMen = nullptr;
    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
    static int iM;
};

// A group box inside the settings window's tabs.
class grpSkin : public QFrame {
    Q_OBJECT
public:
    grpSkin(QWidget* parent, int pWidt, int pHeig, int pLefx, int pTopy);
};

// The quit dialog: a modal frameless dialog with a title and a close button.
class diaExitSkin : public QDialog {
    Q_OBJECT
public:
    diaExitSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy);
    void fRePosi();

    QLabel* labTitl = nullptr;

public slots:
    void fGridClos();

signals:
    void sClosed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parWin = nullptr;
    QFrame* parMen = nullptr;
    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
    static int iM;
};

// The settings-choice dialog: modal, no close button; Escape does nothing, so a choice
// has to be made.
class diaConfSkin : public QDialog {
    Q_OBJECT
public:
    diaConfSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy);
    void fRePosi();

    QLabel* labTitl = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parWin = nullptr;
    QFrame* parMen = nullptr;
    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
    static int iM;
};

// Shared body of the file info and help windows: a titled frame that is dragged on every
// move and resized by a 5-pixel strip at its top and bottom border, its height kept within
// the limits its class gives.
class bordSkin : public QFrame {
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
    virtual QWidget* fGridSizeCont() const = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QWidget* parWin = nullptr;
    QFrame* parMen = nullptr;
    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
    bool bSizT = false;
    bool bSizB = false;
    QString sStylBord;
};

// The file info window, 164..308 pixels high; its content is a QTableWidget.
class diaInfoSkin : public bordSkin {
    Q_OBJECT
public:
    diaInfoSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy);
    void fRePosi();

protected:
    QWidget* fGridSizeCont() const override;
};

// The help window: it can shrink to 236 pixels and grow back only to the height it was
// created with; its content is a QTextEdit.
class diaHelpSkin : public bordSkin {
    Q_OBJECT
public:
    diaHelpSkin(QWidget* parent, QFrame* menu, QString pTitl, int pWidt, int pHeig, int pLefx, int pTopy);
    void fGridSizeBord() override;

protected:
    QWidget* fGridSizeCont() const override;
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
class diaColoSkin : public QFrame {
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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parWin = nullptr;
    QFrame* parMen = nullptr;
    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
    static int iM;
};

// Font picker: Qt's font dialog embedded in a skinned frame.
class diaFontSkin : public QFrame {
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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parWin = nullptr;
    QFrame* parMen = nullptr;
    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
    static int iM;
};

// Title file picker: Qt's file dialog embedded in a skinned frame; it deletes itself
// when closed, so each opening builds a new one.
class diaFileSkin : public QFrame {
    Q_OBJECT
public:
    diaFileSkin(QWidget* parent, QFrame* menu, QString pTitl, QString pFold, QString pFile, QString pType);

    QFileDialog* diaFile = nullptr;

public slots:
    void fGridClos();
    void fFileGet(QString s);

signals:
    void sClosed();
    void sFileGet(QString s);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parWin = nullptr;
    QFrame* parMen = nullptr;
    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
    static int iM;
};
