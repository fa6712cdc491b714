#pragma once

#include <QWidget>
#include <QColor>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QSpinBox>
#include <QString>
#include <QToolButton>

// One of the program's own pictures (PNG, in its resources), read as PNG without asking the
// image plugins to recognise it: they are loaded only when something else needs them. The images
// of the first picture are taken from their undecoded copies (":/Raw/Imag/NAME.raw").
QPixmap builtInPicture(const QString& pPath);
// The icon of one of those pictures, decoded once: the many buttons that show the same picture
// share it.
QIcon builtInIcon(const QString& pPath);

// Icon button of the control bar and the grid bar. The first letter of pText gives the
// size (L 35x35, M 28x28, S 17x17, R 65x35); the rest is the tooltip.
class butToolC : public QToolButton {
    Q_OBJECT
public:
    butToolC(QWidget* pPare, QPixmap pIcon, QString pText, bool pAuto);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Small 17x17 arrow button of the settings window.
class butToolX : public QToolButton {
    Q_OBJECT
public:
    explicit butToolX(QWidget* wParent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Integer field that keeps only digits, "-", Delete, Backspace, Left and Right.
class butSpin : public QSpinBox {
    Q_OBJECT
public:
    butSpin(QWidget* wParent, int iX, int iY, int iMin, int iMax, int iStep, int iValu);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parWin = nullptr;
};

// Decimal field with the same key rule as butSpin.
class butDspi : public QDoubleSpinBox {
    Q_OBJECT
public:
    butDspi(QWidget* wParent, int iX, int iY, double dMin, double dMax, double dStep, double dValu,
            int iDeci);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parWin = nullptr;
};

// Shows which button has the keyboard focus, in every frame and dialog: a 2-pixel ring in a
// brighter shade of the frames' blue, drawn over the edge of a push button (so it stands on the
// dark button on dark and green dialogs alike) or an icon button, and just around a radio button
// or check box. It follows the focus for the whole application.
class focusRing : public QObject {
    Q_OBJECT
public:
    explicit focusRing(QObject* pPare);
    static const QColor& colour();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fRingFocu(QWidget* pNow);
    void fRingPlac();

    QPointer<QWidget> oRing;
    QPointer<QWidget> oButt; // a widget pointer: the focus moves on while a button is destroyed
};
