#pragma once

#include "TextArena.h"
#include "TitleReader.h"

#include <QBrush>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

class QDialog;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QMouseEvent;
class QMoveEvent;
class QToolButton;
class menuSkin;
class diaGridC;

// What a file's titles cost the program at the peak of their loading: the reader's records while
// they are taken into the title table, the table's cells and its text arena, each title a share and
// each byte of the file a share. tests/ui/tst_memorycheck measures it: the growth of the program's
// resident memory over a load of 100,000 titles of several shapes. The counts cover the program with
// mimalloc, which it links (a .srt title of one short line 497 bytes, of four long lines 1663), and
// with the C library's allocator (587 and 1262), with some room.
constexpr TitleCost kGridSrtCost{440, 4.75};
constexpr TitleCost kGridTxtCost{400, 4.75};
inline TitleCost gridTitleCost(bool pSrt) {
    return pSrt ? kGridSrtCost : kGridTxtCost;
}

// The grid window: a frameless panel on the background that holds the title table and the
// grid bar. It is dragged by its body, resized by its four borders and can be bound to the
// control bar, which then sits centred on its upper or lower side and follows every move.
class diaGridSkin : public QFrame {
    Q_OBJECT
public:
    diaGridSkin(QWidget* parent, menuSkin* menu, QString pTitl, int pWidt, int pHeig);

    // Horizontal centring; when bound, also against the control bar (the bar itself stays).
    void fRePosi();
    void fWorkLang(QStringList pCode, QStringList pText);
    QString fL(const QString& sI) const;
    // Sizes the window for a newly loaded table of pRowsMaxi rows, pW pixels wide.
    void fGridSizeInit(int pW, int pRowsMaxi, int pConf);
    void fGridLink();
    // Puts the control bar centred against the window's lower or upper side.
    void fMenuMove();

    QLabel* labTitl = nullptr;
    QFrame* fraSizL = nullptr;
    int iX = 0;
    int iY = 0;
    int iW = 0;
    int iH = 0;
    bool bLink = true;
    int nColo = 0;
    int iWid3 = 0;
    int iWid4 = 0;
    int iWid5 = 0;
    int iWid6 = 0;
    double dPou3 = 0.0;
    double dPou4 = 0.0;
    double dPou5 = 0.0;
    double dPou6 = 0.0;
    QWidget* parWin = nullptr;
    menuSkin* parMen = nullptr;

    // Set by the main window once it has put the table and the grid bar into the window.
    diaGridC* griText = nullptr;
    QList<QToolButton*> lButt;

signals:
    void sMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void fGridSizeHori(bool pL, int pW);
    void fGridSizeVert(bool pB, int pD);
    void fGridSizeBord();
    void placeButtons();
    // Moves the window without dragging the bound control bar along.
    void moveAlone(int pX, int pY);

    int iCx = 0;
    int iCy = 0;
    int iPr = 0;
    int iPb = 0;
    int iPm = 0;
    QString sPf;
    QFrame* fraSizT = nullptr;
    QFrame* fraSizR = nullptr;
    QFrame* fraSizB = nullptr;
    bool bSizT = false;
    bool bSizL = false;
    bool bSizB = false;
    bool bSizR = false;
    QString sStylBord;
    QStringList gLangCode;
    QStringList gLangText;
};

// The title table: the one store of all titles of the open file. Its own key handling is
// never used: it keeps "!" (flag), F3 (find next), Ctrl+F (find) and Ctrl+G (go to), and every
// other key goes on to the background and from there to the keyboard map.
class diaGridC : public QTableWidget {
    Q_OBJECT
public:
    diaGridC(diaGridSkin* parent, QWidget* wind, QFrame* menu);

    // The font and colours of every cell that carries none of its own: one font and one brush
    // per colour, shared by all cells instead of kept in each.
    struct CellLook {
        QFont font;
        QBrush back;
        QBrush text;
        QBrush gray;       // the text of a line column whose line is switched off
        bool show[4] = {}; // line columns 3 to 6 shown
    };
    void setCellLook(const CellLook& pLook);
    const CellLook& cellLook() const { return oLook; }

    void fWorkLang(QStringList pCode, QStringList pText);
    // Flags or unflags row iR; returns +1 (flagged), -1 (unflagged) or 0 (start, end or edited row).
    int fGridMarkRows(int iR);

    diaGridSkin* parEnt = nullptr;
    QWidget* parWin = nullptr;
    QFrame* parMen = nullptr;
    bool gGridGoto = false; // the go-to dialog ended with a valid number
    bool gGridFind = false; // the find dialog ended with a request, or a match was found
    QString gFindText;      // the last search text
    int gFindFrom = 0;      // the row the next search starts on
    QDialog* diaGoto = nullptr;
    QDialog* diaFind = nullptr;
    QLineEdit* ediGoto = nullptr;
    QLineEdit* ediFind = nullptr;

signals:
    // Go to or find made row pR current although it was current already: its title is to be
    // shown again, as a change of the current row would have shown it.
    void sGridRows(int pR);
    // A row's flag was set or taken off.
    void sGridMark();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void fGridGotoLine();
    void fGridGotoCanc();
    void fGridFindWord();
    void fGridFindCanc();

private:
    QString fL(const QString& sI) const;
    // The go-to and the find dialog: modal, built anew each time.
    void fGridGoto();
    void fGridFind();
    // The first title row from pFrom on with a searched cell that holds pText, in any case.
    void fGridFindLoop(QString pText, int pFrom);
    // A frameless modal dialog over the top right of the table, next to the grid bar.
    QDialog* fGridDial(int pWidt, const QString& sEdit);
    // Makes (pR, pC) the current cell; a row that stays current is shown again.
    void fGridCell(int pR, int pC);

    QStringList gLangCode;
    QStringList gLangText;
    CellLook oLook;
};

// A cell of the title table. Its font and colours are the table's shared look unless the cell was
// given its own (a mark, a next-row band). A table of 200,000 titles holds 1.4 million cells, so a
// cell keeps nothing it does not need: the texts a file brought are kept in the table's text arena,
// shared by its cells, and a text given later (an edit, an undo, a cell made one by one) in the
// cell itself.
class GridCell : public QTableWidgetItem {
public:
    GridCell(const QString& pText, int pColumn);
    // A cell of a file's titles: its text is written into pArena.
    GridCell(TextArena* pArena, QStringView pText, int pColumn);
    QVariant data(int pRole) const override;
    void setData(int pRole, const QVariant& pValue) override;
    QTableWidgetItem* clone() const override { return new GridCell(*this); }
    // Drops the colours the cell was given of its own: it takes the table's colours again.
    static void dropOwnColours(QTableWidgetItem* pItem);
    // The font and colours pItem was given of its own, put on pTo.
    static void copyOwnLook(const QTableWidgetItem* pItem, QTableWidgetItem* pTo);

private:
    GridCell(const GridCell&) = default;
    QString cellText() const;
    // Packed beside the item's own fields: where the text is in the arena, and the column.
    quint32 iSize : 28;
    quint32 bWide : 1;
    quint32 iColumn : 3;
    QExplicitlySharedDataPointer<TextArena> pArena;
    quint32 iFrom = 0;
};

// The title table's row header: each row's number is drawn from the row itself, 0 for the
// start row, so a table of 200,000 titles keeps no header item per row.
class GridRowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridRowHeader(QWidget* parent);
    // What the section of row pRow shows.
    static QString sectionText(int pRow) { return QString::number(pRow); }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* pOption, int pRow) const override;
};
