#pragma once

#include <QColor>
#include <QCursor>
#include <QRect>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <QWidget>

#include <functional>

#include "CommandFace.h"
#include "DisplayLayout.h"
#include "LineRenderer.h"
#include "PlayClock.h"
#include "RateLearner.h"
#include "Rehearsal.h"
#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "WidestLines.h"
#include "LineWidth.h"
#include "TitlePaths.h"
#include "TitleReader.h"
#include "Velto_palette.h"

class QMainWindow;
class QCheckBox;
class QDialog;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QAbstractButton;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class rowSkin;
class QTimer;
class QComboBox;
class QKeyEvent;
class QCloseEvent;
class QTextEdit;
class FaderWidget;
class diaFileSkin;

// The titles of rows 1 to the row before the end row, as the table holds them now.
QList<TitleRecord> tableTitles(const QTableWidget* pTable, int pRowsMaxi);

// The range, base value and current value of one adjustable setting: whole numbers in mini,
// maxi, val0 and valu, decimal ones (rotation) in dmin, dmax, dstp, dbas and dval.
struct objMinMax {
    int mini = 0;
    int maxi = 0;
    int val0 = 0;
    int valu = 0;
    double dmin = 0.0;
    double dmax = 0.0;
    double dstp = 0.0;
    double dbas = 0.0;
    double dval = 0.0;
};

// The screen geometry the whole layout is computed from.
struct objScreens {
    int widt = 0;
    int heig = 0;
    int midW = 0;
    int midH = 0;
    int basW = 0;
    int basH = 0;

    // The geometry of a background pW x pH pixels.
    static objScreens of(int pW, int pH) { return {pW, pH, pW / 2, pH / 2, pW - 2, pH - 2}; }
};

// One standing widget relabelled from the language table: its text (buttons, labels), its
// tool tip, or the text of one tab of a tab widget.
struct objLangLabl {
    enum Prop { Text, ToolTip, TabText };
    QWidget* widg = nullptr;
    QString key;
    Prop prop = Text;
    int tab = 0;
};

// The main window: the whole program's state and nearly all of its behaviour. Its operations
// are implemented in one file per subsystem; each block below names its file and holds that
// file's operations, then the fields they chiefly own.
class winMain : public QWidget, public CommandFace {
    Q_OBJECT
public:
    // StartAll builds everything at once; StartShownFirst builds what the first picture needs,
    // and the caller runs fStarRest once the window is shown.
    enum StartMode { StartAll, StartShownFirst };
    explicit winMain(StartMode pStar = StartAll);
    ~winMain() override;

    // ==================================================================== winMain_shell.cpp
    // Start-up, screen geometry and style, the keyboard command map; the screen colour, the
    // start logo, the resets, the quit dialog and the test card.
    void fApplInit();
    void fWindStyle();
    void fWindCrea();
    void fWindInit();
    void fStarRest();
    void showAsBuiltBefore(QWidget* pPare, const QSet<QWidget*>& pBefore);
    // The screen colour of the settings / black whatever the settings say.
    void fWindBack();
    void fWindClear();
    void fWindLogo();
    void fWindLogoFade();
    // Removes the logo and finishes the start-up; may run again at any time.
    void fWindLogoHide();
    // The silent reset before another title file is read.
    void fClearAll(bool bMess);
    // Closes every picker and window that a reset closes.
    void fClearDial();
    // With true, creates the hidden test card lines; with false, shows or hides them by gTest.
    void fTestCard(bool bCrea);
    // Brings the test card's tags and red frame up to date with the frames they describe.
    void fTestShow();
    // One red test card tag at the top left of pFram; a click on it turns the card off.
    QPushButton* fTestTagCrea(QWidget* pFram, const QString& pText);
public slots:
    void fWindBackDial();
    void fWindBackClos();
    void fWindBackGet(QColor c);
    // Fits the background to the desktop with or without the task bar.
    void fWindTask();
    // The operator's reset, after a question; fClearGridSile is the reset itself.
    void fClearGrid();
    void fClearGridSile();
    void fWindExitDial();
    void fWindExitCanc();
    void fWindExitClos();
    // Writes the chosen settings and the log, then quits; stays open when the settings fail.
    void fWindExit();
    void fTestTogg();

    // Screens: the projection screen the operator chose (kept by name in a small file of its own
    // beside the general settings), the background over every screen, the display on the
    // projection screen and every operator frame on the operator's, as screens come and go; no
    // pointer over the projection.
    QString fScrePath() const;
    void fScreRead();
    bool fScreWrit(const QString& pName);
    // Fills the settings window's choice with the screens there are now.
    void fScreList();
    // The pointer's shape for a position on the background: none over the projection.
    void fCursShap();
    bool eventFilter(QObject* pObje, QEvent* pEven) override;
public slots:
    // A screen came, went or changed: the screens are looked at again shortly (tmrScre).
    void fScreChan();
    // The background grows over every screen, the display goes to the projection screen (back to
    // where it stood there) and every operator frame onto the operator's; nothing else changes.
    void fScreFoll();
    // The settings window's choice: the item at pIndex of cmbScreProj, 0 for automatic.
    void fScreChoo(int pIndex);
    // Two seconds without movement where one screen is both: the pointer hides over the display
    // and the background until it moves.
    void fCursIdle();

public:
    bool g1rst = true;
    bool gWork = false;
    bool gLogo = false;
    bool gTest = false;
    bool gBackDial = false;
    bool gExitDial = false;
    bool gWindDial = false;
    QString gHome;
    QString gVers = "2.9.4";
    QString gWindBack = "#000000";
    QString gSystFontFami;
    QString gColoGray = PAL_GUIDE;
    QString gClokStyl;
    QString gTimeStyl;
    QString gPulsStyl;
    QString gTestStyl;
    QString gTestFramStyl;
    QString gExplStyl;
    QString gExplDisa;
    QString gHideStyl;
    QString gGriCStyl;
    objScreens objWind;
    // Ranges that depend on the screen.
    objMinMax objRowsNumb;
    objMinMax objRowsWidt;
    objMinMax objRowsHeig;
    objMinMax objRowsSpac;
    objMinMax objRowsRota;
    objMinMax objRowsOutl;
    QMainWindow* winFram = nullptr;
    QWidget* winWind = nullptr;
    QPointer<FaderWidget> faderWidget;
    QLabel* labLogo = nullptr;
    QRect gScreBack; // the background on the desktop
    QRect gScreProj; // the projection and the operator's screen as last followed (background)
    QRect gScreOper;
    // The display's place on the projector it left, while it waits on the operator's screen.
    QPoint gScrePark;
    int gScreParkW = 0;
    bool gScreParkSet = false;
    bool gCursHidd = false;
    QCursor oCursWind; // the crosshair over the operator's part of the background
    QCursor oCursRows;
    QTimer* tmrScre = nullptr;
    QTimer* tmrCurs = nullptr;
    QComboBox* cmbScreProj = nullptr;
    QLabel* labScreProj = nullptr;
    QPointer<diaColoSkin> diaColoWind; // the screen colour picker last opened
    // The quit dialog while it is open.
    QPointer<diaExitSkin> diaExit;
    QRadioButton* radExitSavN = nullptr;
    QRadioButton* radExitSavG = nullptr;
    QRadioButton* radExitSavF = nullptr;
    QPushButton* butExitExit = nullptr;
    QPushButton* butExitCanc = nullptr;
    bool gExitQuit = false; // the quit was confirmed: the window may close
    // Test card: as many lines as the desktop needs, and the tags of the bar and the grid.
    QVector<QLabel*> labTestHori;
    QVector<QLabel*> labTestVert;
    QPushButton* butTestMenu = nullptr;
    QPushButton* butTestGrid = nullptr;

    // ==================================================================== winMain_titles.cpp
    // Opening and reading title files, the title table, the widest-line statistics.
    // The Open command: opens the file picker, or closes it when it is open.
    void fFileDial();
    void fFileDialCanc();
    void fFileDialRepo(QString sRepo);
    // Opens pPath as the Open command does with that file chosen in the picker (the questions
    // before it included); the command line's file.
    void fFileOpen(const QString& pPath);
    bool fFileOpenAsk();
    // The title file opened last (LastTitle), beside the general settings; empty for none.
    QString fFileLastPath() const;
    QString fFileLastRead() const;
    void fFileLastWrit(const QString& pFile);
    // Read gFile as plain text / as SubRip into the title table and set the program up for it.
    void fFileRead();
    void fFileReadSrtx();
    // Both readers: reads gFile and takes what was read (below); a file that cannot be read is
    // reported and leaves none loaded.
    void readTitles(bool bSrtx);
    // The loaded file read again: with repairs (offered when a .srt read stops), or in the
    // encoding the operator named in the file info. Unsaved edits are offered for saving first.
    void fFileReadRepa();
    void fFileReadEnco(const QString& sName);
    void rereadTitles();
    // The state a file's reading starts from: no titles, nothing ranked, no problems.
    void startTitles(bool bSrtx);
    // The fonts and screen width the lines of a title file are measured with.
    TitleMetrics titleMetrics() const;
    // Fills the table from a read file's records and sets the program up for it.
    void takeTitles(TitleFileResult& oRead, bool pChanged = false);
    void fillTitleTable(TitleFileResult& oRead);
    void dropTitles();
    // While a file loads: the progress bar and the program's painting at bounded intervals; the
    // bar's end; what waited for the load's end.
    void loadPulse(qint64 pDone, qint64 pTotal, int pFrom, int pTo);
    void endLoadBar();
    void endLoad();
    // Title table cells and rows.
    void fGridItemSetx(QString sText, int iR, int iC);
    // Back to the start and end rows only, as a .srt or .txt table by gSrtx.
    void fGridZero();
    // Closing set-up after a read: undo store, headers, columns and rows.
    void fGridInit();
    void layOutTable(bool pFresh = false);
    void fGridInitRows();
    void layOutRows(bool pFresh);
    // One height for all rows of the title table.
    void setRowHeights();
    // The shared font and colours of the table's cells, from the grid's settings.
    void applyCellLook();
    // Width of the row header for row numbers up to pLastRow.
    static int rowNumberWidth(const QString& pFamily, int pLastRow);
    // Widest-line statistics: iGrid < 0 resets; otherwise records one line. Always false.
    bool fFileTextMaxi(int iGrid, int iLeng, int iChar, int iRows, int iLine, int iC);
    // The File info command: opens the file info window over the grid, or closes it.
    void fFileInfoDial();
    void fFileInfoClos();
    // A click on a widest line or a problem of the file info makes its row the grid's current one.
    void fFileInfoGoto(int iR, int iC);
    // Editing, flags and undo. Enab / Disa allow or forbid editing (the timer runs) and swap the
    // icons of the commands that are not for a running timer; SaveIcon shows whether there is
    // anything to save and undo.
    void fGridEditEnab();
    void fGridEditDisa();
    void fGridSaveIcon();
    bool fRowsHaveText() const;
    // Edits the current cell (Ctrl+E, the grid's Edit button).
    void fGridEditButt();
    void fGridEdit(int iR, int iC);
    void fGridEditSave();
    void fGridEditCanc();
    // Records the edit just made in undo slot gGridModi.
    void fGridEditMemo(int iR, int iC, QString sTextOrig);
    // Before the titles are replaced or the program ends: offers to save unsaved edits.
    void fGridModi();
    void fGridUndo();
    // Saving: the command (asks for a name), and the two writers, which return whether the
    // file was written; a failure is shown with the path and the reason.
    void fGridSave();
    // Asks for a name and writes the titles there; true once the file is written.
    bool fGridSaveAs();
    bool fFileWrit(QString sFile);
    bool fFileWritSrtx(QString sFile);
    bool fFileWritTitl(const QString& sFile, const QByteArray& oBytes);
    // The message of a file that could not be written: its path and the system's reason.
    void fFileWritFail(const QString& sFile, const QString& sReason);
    // The log beside the title file, written when the program ends.
    void fFileLogx();

    bool gLoad = false;     // a title file is being read or put into the table
    bool gLoadExit = false; // the quit dialog was asked for while loading
    QProgressBar* barLoad = nullptr;
    QElapsedTimer gLoadTick;  // since the program last painted during a load
    qint64 gLoadPulseMs = 40; // how often a long load lets the program paint
    bool gSrtx = false;
    bool gWarn = false;
    bool gFileDial = false;
    bool gInfoDial = false;
    QString gFile;
    bool gFileEnco = true;
    QString gFileErro;
    QList<int> gFileErroRows; // the grid row each problem of gFileErro belongs to
    QString gFileEncoName;    // the encoding the file was read in, for the file info
    QString gFileEncoPick;    // the encoding the operator named for the file; empty: its bytes tell
    bool gFileRepa = false;   // the file was read with repairs
    int gFileRepaCount = 0;   // the repairs made (skipped titles included) and the titles skipped
    int gFileRepaSkip = 0;
    FileStamp gFileStamp; // the chosen file as it was when chosen, until it has been read
    int gGridCols = 4;
    int gRowsMaxi = 0;
    QString gSrtxStop;
    QColor gErroBack = QColor(PAL_ERROR);
    QColor gErroColo = QColor(PAL_WHITE);
    QPointer<diaFileSkin> diaFile; // the file picker while it is open
    TitleReadState gReadState;     // what the readers carry from one file to the next
    // Edits, flags and the undo store.
    bool gGridEdit = true;
    bool gGridEditSave = false;
    int gGridMark = 0;
    int gGridModi = 0;
    bool gGridSave = false;
    int gEditTextRows[99] = {};
    int gEditTextColu[99] = {};
    int gEditTextLine[99] = {};
    QString gEditTextOldx[99];
    QString gEditTextNewx[99];
    QPointer<QDialog> diaEdit; // the edit dialog while it is open
    QPushButton* butEditSave = nullptr;
    QPushButton* butEditCanc = nullptr;
    // Widest-line statistics; the gFileMaxi arrays are views of objFileMaxi.
    WidestLines objFileMaxi;
    int (&gFileMaxiColu)[WidestLines::kColumns] = objFileMaxi.colu;
    int (&gFileMaxiGrid)[WidestLines::kRanks] = objFileMaxi.grid;
    int (&gFileMaxiLeng)[WidestLines::kRanks] = objFileMaxi.leng;
    int (&gFileMaxiChar)[WidestLines::kRanks] = objFileMaxi.chars;
    int (&gFileMaxiRows)[WidestLines::kRanks] = objFileMaxi.rows;
    int (&gFileMaxiColo)[WidestLines::kRanks] = objFileMaxi.colo;
    int (&gFileMaxiLine)[WidestLines::kRanks] = objFileMaxi.line;
    // The file info window and its table while it exists; built anew at each opening.
    QPointer<diaInfoSkin> diaInfo;
    QPointer<QTableWidget> griInfo;

    // ==================================================================== winMain_display.cpp
    // The display: line records, frame layout, drawing, showing, size calculation.
    void fRowsCrea();
    void fRowsBase(int iR, int iY);
    void fRowsAdapt();
    void fRowsFramPosi();
    void fRowsFramCent();
    void fRowsFram();
    void fRowsFramInit();
    void fRowsChck();
    void fRowsNumb();
    void fShedNumb();
    void fRowsNumbAdap();
    void layOutGridForLines();
    void fRowsDimH(int pH);
    void fRowsDimV(int pV);
    void fShedHeig(int);
    void fRowsSpac(int pS);
    void fShedSpac(int);
    void fRowsInit();
    void fRowsTextForm();
    bool fRowsTextDraw(int iR);
    // Draws the pictures of a title to come (its display lines' texts) ahead, into the lines'
    // picture caches; nothing on the screen changes.
    void fRowsTextPrep(const QStringList& pText);
    void fRowsShow(int pShow);
    void fRowsShowSlot();
    void fRowsClear();
    // Emitted whenever the display may look different: its lines were drawn, it was shown or
    // hidden, timed playback paused.
    Q_SIGNAL void sRowsChan();
    // The clock's speed changed; a new suggestion appeared.
    Q_SIGNAL void sSpeedChan();
    Q_SIGNAL void sSuggChan();
    // The jump step changed.
    Q_SIGNAL void sJumpChan();
    // A row's mark changed: a flag set or taken off, an edit's mark put on or undone.
    Q_SIGNAL void sMarkChan();
    void fRowsSeco(int iChck);
    void fRowsItal(int iChck);
    void fRowsFontChan();
    void fRowsHeigCalc();
    void fRowsWidtCalc();
    // The widest the display may be: the width of the screen that shows it, less 2 pixels.
    int fRowsScreBasW() const;
    // The screen the display stands on: the projection screen, in the background's coordinates.
    QRect fRowsScre() const;
    // Record of line iR: 1 to 4 for the lines, anything else for the all-lines record.
    objRows& lineRecord(int iR);
    QLabel* lineLabel(int iR) const;
    // The Advanced tab's controls of line iR, 0 being "All lines": nullptr before the tab is made
    // and where the line has none (no visibility button or mask on line 0, no spacing on line 4).
    struct shedLine {
        QRadioButton* show = nullptr;
        QSpinBox* heig = nullptr;
        QSpinBox* spac = nullptr;
        QDoubleSpinBox* rota = nullptr;
        QSpinBox* outl = nullptr;
        QFrame* mask = nullptr;
    };
    shedLine shedControls(int iR) const;
    // Moving the display by one or five pixels, its centre marker, the position read-outs.
    void fRowsLocU();
    void fRowsLocL();
    void fRowsLocR();
    void fRowsLocD();
    void fRowsLocUFast();
    void fRowsLocLFast();
    void fRowsLocRFast();
    void fRowsLocDFast();
    void fRowsLocStep(int pDx, int pDy, int pStep);
    void fRowsLocC();
    void fRowsStatMove();
    // After every change of geometry: centre, test card, spin boxes, read-outs.
    void fRowsStat();
    void fShedStatShow();
    // Line styling. Each entry sets the line target gShed (0 all lines, 1 to 4 one line) and
    // runs its family's shared operation.
    void fRowsShed(int pShed, void (winMain::*pOper)());
    void fRowsColo();
    void fRowsCol1();
    void fRowsCol2();
    void fRowsCol3();
    void fRowsCol4();
    void fRowsColoDial();
    void fRowsColoGet(QColor pColo);
    void fColoDialClos();
    void fRowsBack();
    void fRowsBac1();
    void fRowsBac2();
    void fRowsBac3();
    void fRowsBac4();
    void fRowsBackDial();
    void fRowsBackGet(QColor pColo);
    void fBackDialClos();
    void fRowsOutl();
    void fRowsOut1();
    void fRowsOut2();
    void fRowsOut3();
    void fRowsOut4();
    void fRowsOutlDial();
    void fRowsOutlGet(QColor pColo);
    void fOutlDialClos();
    // Opens a line colour picker, or closes it when its flag says it is open. The picker's
    // answer goes to the line it was opened for (pShed), whatever was styled meanwhile.
    void fRowsColoPick(bool& pFlag, int& pShed, QPointer<diaColoSkin>& pDial, const QString& pTitl,
                       const QColor& pStart, void (winMain::*pGet)(QColor), void (winMain::*pClos)());
    void fRowsFont();
    void fRowsFon1();
    void fRowsFon2();
    void fRowsFon3();
    void fRowsFon4();
    void fRowsFontDial();
    void fRowsFontGet(QFont pFont);
    void fFontDialClos();
    void fRowsHoriLef0();
    void fRowsHoriLef1();
    void fRowsHoriLef2();
    void fRowsHoriLef3();
    void fRowsHoriLef4();
    void fRowsHoriCen0();
    void fRowsHoriCen1();
    void fRowsHoriCen2();
    void fRowsHoriCen3();
    void fRowsHoriCen4();
    void fRowsHoriRig0();
    void fRowsHoriRig1();
    void fRowsHoriRig2();
    void fRowsHoriRig3();
    void fRowsHoriRig4();
    void fRowsVertTop0();
    void fRowsVertTop1();
    void fRowsVertTop2();
    void fRowsVertTop3();
    void fRowsVertTop4();
    void fRowsVertCen0();
    void fRowsVertCen1();
    void fRowsVertCen2();
    void fRowsVertCen3();
    void fRowsVertCen4();
    void fRowsVertBot0();
    void fRowsVertBot1();
    void fRowsVertBot2();
    void fRowsVertBot3();
    void fRowsVertBot4();
    void fRowsHoriLeft();
    void fRowsHoriCent();
    void fRowsHoriRigh();
    void fRowsVertTopy();
    void fRowsVertCent();
    void fRowsVertBott();
    // Writes one alignment value into the target records and redraws.
    void fRowsAlig(int objRows::*pField, int pValu);
    void fRowsRota(double pR);
    void fShedRota(double);
    void fRowsOutlThik(int pO);
    void fShedOutl(int);

    objRows objRow0; // all lines, never drawn
    objRows objRow1;
    objRows objRow2;
    objRows objRow3;
    objRows objRow4;
    int gRowsHcen = 0;
    int gRowsVcen = 61;
    int sShow = 1; // display shown (1) or hidden (any other value)
    int gShed = 0;
    bool gShedStat = false;
    bool gSecoText = false;
    bool gSecoItal = false;
    bool gColoDial = false;
    bool gOutlDial = false;
    bool gFontDial = false;
    QString gRowsBack = "#000000";
    QString gRowsColo = "#ffffff";
    QString gOutlColo = "#ffff00";
    QFont gRowsFont;
    rowSkin* fraRows = nullptr;
    QLabel* texRow1 = nullptr;
    QLabel* texRow2 = nullptr;
    QLabel* texRow3 = nullptr;
    QLabel* texRow4 = nullptr;
    LinePictureCache gRowsPict[4]; // lines 1 to 4
    QToolButton* butRowsCent = nullptr;
    QPushButton* butTestRows = nullptr;
    QFrame* fraTestRows = nullptr;
    // Line pickers while open; the line font picker is apart from the grid's.
    QPointer<diaColoSkin> diaColoText;
    QPointer<diaColoSkin> diaColoBack;
    QPointer<diaColoSkin> diaColoOutl;
    QPointer<diaFontSkin> diaFont;
    // The line target each open picker was opened for.
    int gColoShed = 0;
    int gBackShed = 0;
    int gOutlShed = 0;
    int gFontShed = 0;

    // ==================================================================== winMain_grid.cpp
    // The grid window, its table's presentation, the current row and grid navigation.
    void fGridCrea();
    void fGridLink();
    // Sizes the columns and the window to the loaded file.
    void fGridInitCols();
    void fGridTitle();
    void fGridShow(bool bShow);
    void fGridColoTogg();
    // Switches between the dark and the white table style and applies it.
    void fGridColo();
    void fGridFontDial();
    void fGridFontClos();
    void fGridFontGet(QFont pFont);
    // Applies the grid font to rows and columns and measures every cell again.
    void fGridFontSize();
    // Every change of the current cell redraws the display from that row.
    void fGridChan(int iR, int iC, int, int);
    // A click on a cell: column 0 toggles the row's flag; any other cell is already current.
    void fGridClic(int iR, int iC);
    void fGridMarkRows(int iR);
    void fGridRows(int pR);
    // Row pR's title as the display lines show it: the texts of line 1 and of each further
    // line the file uses.
    QStringList rowLines(int pR) const;
    void fGridNext();
    void fGridFocus();
    // Background of the seven cells of row pRow: the cell colour (pMark 0), the forward
    // next-row mark along the top edge (1) or the backward one along the bottom edge (-1).
    void paintNextMark(int pRow, int pMark);
    // The grid bar's Go to and Find (also Ctrl+G and Ctrl+F outside the table): the table's own
    // dialogs, unless a SubRip file is playing by time.
    void fGridGoto();
    void fGridFind();

    bool gGridShow = false;
    int gGridNext = 0;
    bool gGridDial = false;
    QString gGridBack = PAL_GRID;
    QString gGridColo = PAL_WHITE;
    QString gGridSele = PAL_ACCENT;
    bool gGridColoDark = true;
    QFont gGridFont;
    int gGridRowsHeig = 18;
    diaGridSkin* diaGrid = nullptr;
    diaGridC* griText = nullptr;
    butToolC* butGridInfo = nullptr;
    butToolC* butGridSave = nullptr;
    butToolC* butGridEdit = nullptr;
    butToolC* butGridUndo = nullptr;
    butToolC* butGridGoto = nullptr;
    butToolC* butGridFind = nullptr;
    butToolC* butGridClea = nullptr;
    butToolC* butGridLink = nullptr;
    QPointer<diaFontSkin> diaGridFont; // the grid font picker last opened

    // ==================================================================== winMain_playback.cpp
    // Manual stepping, timed playback, the control bar.
    void fManuInit();
    void stepTo(int pRow);
    // The row whose title a step forward would put up now; -1 when it would put up the empty
    // line or do nothing.
    int nextStepRow() const;
    // After a step: the title the next step forward will put up is drawn ahead, once the
    // display has gone to the screen (tmrPrep).
    void prepareNextStep();
    // tmrPrep's slot: draws the pictures of the title a step forward would put up now.
    void fPrepNext();
public slots:
    void fButtNext();
    void fButtPrev();
    // The empty line after the title shown, as the step forward from it gives; nothing while
    // the display is empty.
    void fButtBlan();

    // Timed playback: start or pause, one tick of the clock, speed and jumps.
    void fAutoStar();
    void fAutoClok();
    void fAutoAcce();
    void fAutoDece();
    void fAutoJump();
    void fAutoBack();
    void fJumpBase(double v);
    // The speed the re-syncs suggest becomes the clock's speed, the clock going on from where
    // it is; nothing without a suggestion.
    void fAutoLearn();
    // The frame-rate ratios, offered at the speed read-out.
    void fAutoRateMenu();
    // Starts a rehearsal recording, or stops it and writes its file.
    void fRecoTogg();

public:
    // The clock's speed in ten-thousandths (PlayClock.h), held within its range.
    void fAutoRate(int pRate);
    int fAutoRateNow() const { return kRateOne + gAcce; }
    // A step re-syncs the clock to row gRows' time in; while playing this is a point to learn from.
    void fAutoResync();
    // The clock was re-synced from pRan to timAuto: while playing, a point for the learner and an
    // entry for the log.
    void fAutoSync(const QTime& pRan);
    // The suggestion beside the speed read-out, for the speed in force.
    void fAutoSuggShow();
    // Milliseconds played in this run up to now: the ticks' and the part of a tick since the last.
    qint64 fAutoRunNow() const;
    qint64 fAutoNow() const;
    // Stops the timer for a re-sync that starts it again with a fresh period, keeping the time
    // played since the last tick.
    void fAutoHold();
    // The display now shows row pRow (0: the empty line), for a rehearsal being recorded.
    void fRecoStep(int pRow);
    // Stops the recording and writes it; pOffer: then asks whether to open it.
    void fRecoStop(bool pOffer);
    qint64 fRecoNow() const;
    void fRecoShow();
    // Timed playback's start state for a loaded SubRip file.
    void fAutoInit();
    void fAutoPaus();
    // The current row becomes the row to play (title 1 from the start row); the clock goes to
    // its time in.
    void fAutoStarInit();
    // The clock to the time in of row gRows, 00:00:00.000 when it has none.
    void fAutoTimeInit();
    QTime fAutoTimeConv(QString s);
    // What the clock's value shows: the awaited title once its time in is reached, the empty
    // line once its time out is passed, the pause at the end of the file.
    void fAutoGridShow();
    // After a backward jump: back one row when the clock has entered the previous title.
    void fAutoJumpBack();
    void fAutoAcceShow();
    void fMenuCrea();
    void fMenuCreaPlay();
    void fMenuTabOrder();
    butToolC* fMenuTool(const char* pIcon, const char* pKey, char pSize, bool pAuto);
    QLabel* fMenuLabel(const QString& pText, int pW, int pH, const QString& pStyl);
    // Lays the bar out: 0 no title file, 1 a .txt file, 2 a .srt file.
    void fMenuAdapt(int mode);
    // One tick of the one-second clock timer.
    void fMenuClok();
    // The follower's note in the language in force, and the bar laid out around it.
    void fMenuFoll();

    bool gManu = false;
    bool gAuto = false;
    bool gInit = false;
    bool gPlay = false;
    bool gShow = false;
    bool gShowButt = false;
    int gRows = 0;
    int gPuls = 100;
    int gAcce = 0;                    // speed correction in ten-thousandths of the normal speed
    int gAcceRest = 0;                // the part of a millisecond the ticks have still to add
    qint64 gRunMsec = 0;              // nominal milliseconds played since the clock last started
    qint64 gTickAt = -1;              // fAutoNow() at the last tick, -1 before the first
    std::function<qint64()> gAutoNow; // the time between ticks; a monotonic clock when unset
    QElapsedTimer timAutoNow;
    RateLearner oLearn;
    int gSugg = 0;         // the suggested speed shown, 0 for none
    QStringList gAutoLogx; // the re-syncs and speeds taken, for the log
    RehearsalRecorder oReco;
    std::function<qint64()> gRecoNow; // the recording's time source; a monotonic clock when unset
    QElapsedTimer timReco;
    int gJump = 0;
    double gJumpBase = 0.2;
    int gJumpTick = 0; // ticks the last jump stays on its read-out
    QTime timAuto;
    QTime timStar;
    QTime timStop;
    QTimer* tmrAuto = nullptr;
    QTimer* tmrClok = nullptr;
    QTimer* tmrPrep = nullptr;
    int gMenuTick = 0; // clock ticks since start, counted up to the end of the start-up
    int gMenuMode = 0; // the layout of the bar: 0 no title file, 1 a .txt file, 2 a .srt file
    FollowNote gFollNote = FollowNote::None;
    QString gFollLead; // the leader the note names
    int gFollRows = 0; // the title of FollowNote::Beyond
    menuSkin* fraMenu = nullptr;
    butToolC* butRoll = nullptr;
    butToolC* butProjUpup = nullptr;
    butToolC* butProjDown = nullptr;
    QLabel* labTime = nullptr;
    butToolC* butProjPlay = nullptr;
    butToolC* butProjDece = nullptr;
    QLabel* texPuls = nullptr;
    QLabel* labPuls = nullptr;
    QLabel* labSugg = nullptr;
    QMenu* menRate = nullptr;
    butToolC* butProjAcce = nullptr;
    butToolC* butProjBack = nullptr;
    QLabel* texJump = nullptr;
    QLabel* labJump = nullptr;
    butToolC* butProjJump = nullptr;
    QLabel* labClok = nullptr;
    butToolC* butSett = nullptr;
    butToolC* butFile = nullptr;
    butToolC* butHelp = nullptr;
    butToolC* butExit = nullptr;
    QLabel* labFoll = nullptr; // whom this window follows, while it follows another

    // ==================================================================== winMain_settings.cpp
    // The settings files, presets and the settings choice; the settings window.
    // Settings files: read the source gConf names (0 built-in, 1 general, 2 the title file's)
    // and spread it over the widgets; write the state as general or file settings.
    void fConfRead();
    void fConfReadMenu();
    void fConfConf(QString pVari, QString pValu);
    void fConfSprd();
    // True when the file was written; a failure has been told with its path and reason.
    bool fConfWrit();
    QString fConfWritRowx(int iR);
    QString fConfWritLine(QString sText, QString sComm);
    // The file of a settings source: the built-in defaults (any value but 1 and 2), the general
    // settings, the settings beside the title file gFile.
    QString fConfPath(int pConf) const;
    // The settings choice made each time a title file is opened.
    void fFileConf();
    void fConfDial();
    Q_SLOT void fConfDialRepo();
    // The Save / Load tab's operations: save as general or file settings; load a preset after
    // a confirmation (reset, read the set, read the title file again).
    Q_SLOT void fSettSaveGene();
    Q_SLOT void fSettSaveFile();
    Q_SLOT void fSettGeneDial();
    Q_SLOT void fSettFileDial();
    Q_SLOT void fSettBaseDial();
    void fSettLoad(const QString& pMess, int pConf);
    // Resets the working state before a preset is read.
    void fSettBase();

    int gConf = 0;
    bool gSett = false;
    bool gSettShow = false;
    bool gSettGene = false;
    bool gSettFile = false;
    bool gConfDial = false;
    int gSettWidt = 0;
    int gSettHeig = 0;
    QPointer<diaConfSkin> diaConf; // the settings choice of the latest opening
    QRadioButton* radConfFile = nullptr;
    QRadioButton* radConfGene = nullptr;
    QRadioButton* radConfCurr = nullptr;
    QRadioButton* radConfDefa = nullptr;
    QPushButton* butConfOkok = nullptr;
    // Settings window controls that the display and the grid read and refresh; each stays
    // null until the settings window is built, and every use is guarded.
    QSpinBox* spiRowsDimH = nullptr;
    QSpinBox* spiRowsDimV = nullptr;
    QSpinBox* spiRowsSpac = nullptr;
    QSpinBox* spiShedHei0 = nullptr;
    QSpinBox* spiShedHei1 = nullptr;
    QSpinBox* spiShedHei2 = nullptr;
    QSpinBox* spiShedHei3 = nullptr;
    QSpinBox* spiShedHei4 = nullptr;
    QSpinBox* spiShedSpa0 = nullptr;
    QSpinBox* spiShedSpa1 = nullptr;
    QSpinBox* spiShedSpa2 = nullptr;
    QSpinBox* spiShedSpa3 = nullptr;
    QRadioButton* radShedSho1 = nullptr;
    QRadioButton* radShedSho2 = nullptr;
    QRadioButton* radShedSho3 = nullptr;
    QRadioButton* radShedSho4 = nullptr;
    QFrame* fraShedHid1 = nullptr;
    QFrame* fraShedHid2 = nullptr;
    QFrame* fraShedHid3 = nullptr;
    QFrame* fraShedHid4 = nullptr;
    QCheckBox* chkSecoText = nullptr;
    QCheckBox* chkSecoItal = nullptr;
    QRadioButton* radGridDark = nullptr;
    QSpinBox* spiRowsOutl = nullptr;
    QDoubleSpinBox* spiRowsRota = nullptr;
    QDoubleSpinBox* spiShedRot0 = nullptr;
    QDoubleSpinBox* spiShedRot1 = nullptr;
    QDoubleSpinBox* spiShedRot2 = nullptr;
    QDoubleSpinBox* spiShedRot3 = nullptr;
    QDoubleSpinBox* spiShedRot4 = nullptr;
    QSpinBox* spiShedOut0 = nullptr;
    QSpinBox* spiShedOut1 = nullptr;
    QSpinBox* spiShedOut2 = nullptr;
    QSpinBox* spiShedOut3 = nullptr;
    QSpinBox* spiShedOut4 = nullptr;
    // The position read-outs and their switch.
    QRadioButton* radShedStat = nullptr;
    QLabel* labScreSize = nullptr;
    QLabel* labRowsCent = nullptr;
    QLabel* labRowsLoca = nullptr;
    QLabel* labRowsSize = nullptr;
    QLabel* labMenuLoca = nullptr;
    QLabel* labMenuSize = nullptr;
    QLabel* labGridLoca = nullptr;
    QLabel* labGridSize = nullptr;
    QLabel* labGridCol3 = nullptr;
    QLabel* labGridCol4 = nullptr;
    QLabel* labGridCol5 = nullptr;
    QLabel* labGridCol6 = nullptr;

    // Settings window: built once, hidden; every control acts on the display at once.
    void fSettCrea();
    void fSettCreaShed();
    void fSettCreaSave();
    // Opens the window, or closes it when it is open (the settings button, Ctrl+S).
    void fSettShow();
    void fSettClos();
    // Allows the window once a title file has been read; the settings button turns active.
    void fSettEnab();
    // The load buttons and the jump step follow the settings files and the loaded file.
    void fSettAdapt();

    diaSkin* diaSett = nullptr;
    QTabWidget* tabSett = nullptr;
    QWidget *tabRows = nullptr, *tabShed = nullptr, *tabGene = nullptr, *tabSave = nullptr;
    // Display tab.
    QLabel *texRowsFram = nullptr, *texRowsLoca = nullptr, *texRowsDime = nullptr, *texRowsSpac = nullptr,
           *texRowsBack = nullptr, *labWindBack = nullptr, *texRowsText = nullptr, *labTextFont = nullptr,
           *labRowsOutl = nullptr, *texRowsRota = nullptr, *labTextAliH = nullptr, *labTextAliV = nullptr,
           *labRowsDimH = nullptr, *labRowsDimV = nullptr, *labSettLin1 = nullptr;
    butToolX *butLocaUpup = nullptr, *butLocaLeft = nullptr, *butLocaCent = nullptr, *butLocaRigh = nullptr,
             *butLocaDown = nullptr;
    QPushButton *butTextBack = nullptr, *butWindBack = nullptr, *butTestCard = nullptr, *butFont = nullptr,
                *butTextColo = nullptr, *butRowsOutl = nullptr;
    butToolX *butHoriLeft = nullptr, *butHoriCent = nullptr, *butHoriRigh = nullptr, *butVertTopy = nullptr,
             *butVertCent = nullptr, *butVertBott = nullptr;
    // Advanced tab: captions, and one column per line (0 is "All lines").
    QLabel *labShedShow = nullptr, *labShedText = nullptr, *labShedBack = nullptr, *labShedHeig = nullptr,
           *labShedSpac = nullptr, *labShedRota = nullptr, *labShedHori = nullptr, *labShedVert = nullptr,
           *labShedOutl = nullptr;
    QLabel *labShedLin0 = nullptr, *labShedLin1 = nullptr, *labShedLin2 = nullptr, *labShedLin3 = nullptr,
           *labShedLin4 = nullptr;
    QLabel *labShedTit0 = nullptr, *labShedTit1 = nullptr, *labShedTit2 = nullptr, *labShedTit3 = nullptr,
           *labShedTit4 = nullptr;
    QPushButton *butShedFon0 = nullptr, *butShedFon1 = nullptr, *butShedFon2 = nullptr,
                *butShedFon3 = nullptr, *butShedFon4 = nullptr;
    QPushButton *butShedFor0 = nullptr, *butShedFor1 = nullptr, *butShedFor2 = nullptr,
                *butShedFor3 = nullptr, *butShedFor4 = nullptr;
    QPushButton *butShedBac0 = nullptr, *butShedBac1 = nullptr, *butShedBac2 = nullptr,
                *butShedBac3 = nullptr, *butShedBac4 = nullptr;
    QPushButton *butShedOut0 = nullptr, *butShedOut1 = nullptr, *butShedOut2 = nullptr,
                *butShedOut3 = nullptr, *butShedOut4 = nullptr;
    butToolX *butShedHoL0 = nullptr, *butShedHoL1 = nullptr, *butShedHoL2 = nullptr, *butShedHoL3 = nullptr,
             *butShedHoL4 = nullptr;
    butToolX *butShedHoC0 = nullptr, *butShedHoC1 = nullptr, *butShedHoC2 = nullptr, *butShedHoC3 = nullptr,
             *butShedHoC4 = nullptr;
    butToolX *butShedHoR0 = nullptr, *butShedHoR1 = nullptr, *butShedHoR2 = nullptr, *butShedHoR3 = nullptr,
             *butShedHoR4 = nullptr;
    butToolX *butShedVeT0 = nullptr, *butShedVeT1 = nullptr, *butShedVeT2 = nullptr, *butShedVeT3 = nullptr,
             *butShedVeT4 = nullptr;
    butToolX *butShedVeC0 = nullptr, *butShedVeC1 = nullptr, *butShedVeC2 = nullptr, *butShedVeC3 = nullptr,
             *butShedVeC4 = nullptr;
    butToolX *butShedVeB0 = nullptr, *butShedVeB1 = nullptr, *butShedVeB2 = nullptr, *butShedVeB3 = nullptr,
             *butShedVeB4 = nullptr;
    // General tab.
    QLabel *labGridFont = nullptr, *labGridColo = nullptr, *labWorkLang = nullptr, *labTaskShow = nullptr,
           *labJumpBase = nullptr, *labSettLin2 = nullptr;
    QPushButton* butGridFont = nullptr;
    QRadioButton *radGridWhit = nullptr, *radLangEngl = nullptr, *radLangOthe = nullptr,
                 *radTaskShow = nullptr, *radTaskHide = nullptr;
    QDoubleSpinBox* spiJumpBase = nullptr;
    // Save / Load tab.
    QPushButton *butSettSavG = nullptr, *butSettSavF = nullptr, *butSettLoaG = nullptr,
                *butSettLoaF = nullptr, *butSettLoaB = nullptr;
    QLabel* labSettLin4 = nullptr;

    // ==================================================================== winMain_lang.cpp
    // The language table, relabelling, the help window.
    QString fL(const QString& key) const;
    void fLangFileRead();
    // Takes the language choice of the settings window, re-reads the table, relabels.
    Q_SLOT void fLAll();
    // The standing widgets whose texts come from the table; widgets not built yet are null.
    QList<objLangLabl> labelledWidgets() const;
    void relabelWidgets(const QList<objLangLabl>& pList);
    // Hands the grid window and the grid table their own copies of the table.
    void copyLanguageToGrid();
    // The help document: the user's own with the user language, else the built-in one.
    // The help document's text; a user's file that exists but cannot be shown gives the built-in
    // one, and why in pErro.
    QString fHelpFileRead(QString* pErro = nullptr);
public slots:
    // Opens the help window, or closes it when it is open; not while timed playback runs.
    void fHelpDial();
    void fHelpDialClos();

public:
    int gLang = 0;
    QStringList gLangCode;
    QStringList gLangText;
    QString gLangName; // the name in the header of the language file in force
    bool gHelpDial = false;
    QFile oLang;
    QFile oHelp;
    QPointer<diaHelpSkin> diaHelp; // the help window while it is open
    QTextEdit* texHelp = nullptr;

    // winMain_commands.cpp: the command table's operations. runCommand runs the command given with
    // pValue when it may run now, true then; the keys, the control bar and the remote all come
    // through it.
    bool runCommand(Command pId, int pValue = 0) override;
    // winMain_commands.cpp: what the remote control sees of the window.
    ShownView shownView() override;
    // winMain_commands.cpp: what the web remote's page shows.
    PageView pageView() override;
    QString pageClock() override;
    // The web remote's address with its pairing code, for the operator: the control bar's tool tip.
    void fWebsShow(const QString& pAddress);
    int shownRate() const override { return fAutoRateNow(); }
    int shownSuggest() const override { return gSugg; }
    QObject* faceOwner() override { return this; }
    void watchShown(QObject* pContext, std::function<void()> pShown, std::function<void()> pSpeed,
                    std::function<void()> pSuggest) override;
    int shownTitles() const override;
    // winMain_playback.cpp: the follower's note on the control bar.
    void showFollow(FollowNote pNote, const QString& pLeader, int pRow) override;
    // Why a command may not run now: as commandMay, and for a go to, a value naming no title.
    CommandRefusal commandRefusal(Command pId, int pValue) const override;
    void watchJump(QObject* pContext, std::function<void()> pJump) override;
    void watchMarks(QObject* pContext, std::function<void()> pMark) override;
    // The command may run now: not while a file loads, not while a question waits for its
    // answer, and only in the state its row names.
    bool commandMay(Command pId) const;
    // The window takes commands now at all: no file loading, no question waiting.
    bool commandOpen() const;
    CommandRefusal commandGate() const;
    // commandMay with the reason.
    CommandRefusal commandState(Command pId) const;
    // The command has an operation.
    static bool commandBound(Command pId);
    // A click of pButt runs the command.
    void bindCommand(QAbstractButton* pButt, Command pId);

protected:
    // winMain_shell.cpp: the keyboard command map.
    void keyPressEvent(QKeyEvent* event) override;
    // winMain_shell.cpp: a close request of the window system opens the quit dialog.
    void closeEvent(QCloseEvent* event) override;
};
