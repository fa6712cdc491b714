// Application shell: start-up, screen geometry, style, the keyboard command map, the screen
// colour and start logo, the resets, the quit dialog and the test card.

#include "Velto_winMain.h"

#include "Velto_palette.h"
#include "Velto_settingsKeys.h"
#include "Velto_diaSkin.h"
#include "FontWeight.h"
#include "KeyMap.h"
#include "TestCard.h"
#include "ScreenChoice.h"
#include "BoundedFile.h"
#include "TitlePaths.h"
#include "FileWriter.h"
#include "Velto_fadShow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEnterEvent>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <cstdio>

namespace {

// A number's range and built-in value, as its settings key has them.
objMinMax keyMinMax(QStringView pName) {
    const confKey& k = confKeys::key(pName);
    const int iBase = SettingsFile::toInt(QString::fromLatin1(k.value));
    return {k.range.mini, k.range.maxi, iBase, iBase};
}

} // namespace

winMain::winMain(StartMode pStar) : QWidget(nullptr) {
    // Settings folder in the user's home, created once when missing; a failure shows later, when
    // saving. Without a home (HOME unset and no entry in the password database) nothing is made
    // anywhere: gHome stays empty and the general settings are neither read nor written.
    const QString sUser = userHomeFolder();
    if (sUser.isEmpty()) {
        std::fprintf(stderr, "velto: no home folder found; general settings are not read or saved\n");
    } else {
        gHome = sUser + "/.velto";
        if (!QDir(gHome).exists()) QDir().mkdir(gHome);
        gHome += "/";
    }

    gSystFontFami = QApplication::font().family();
    gRowsFont = QFont(gSystFontFami, 22);
    gRowsFont.setWeight(legacyToWeight(50));
    gRowsFont.setItalic(false);
    gGridFont = QFont(gSystFontFami, 9);
    gGridFont.setWeight(legacyToWeight(50));
    gGridFont.setItalic(false);

    fApplInit();
    new focusRing(this);
    fWindStyle();
    fLangFileRead();
    fWindCrea();
    fMenuCrea();
    fConfReadMenu();
    fWindLogo();
    if (pStar == StartAll) fStarRest();
}

// What the first picture does not show: the display (empty lines on the black start screen),
// the test card's lines, the settings window and the grid, all hidden until asked for, and the
// built-in settings spread over everything. The test card lies under everything else on the
// background; the start logo stays on top.
void winMain::fStarRest() {
    if (diaSett) return;
    const QList<QWidget*> lBefore = winWind->findChildren<QWidget*>();
    fMenuCreaPlay();
    fRowsCrea();
    oCursRows = fraRows->cursor();
    fraRows->setMouseTracking(true);
    fraRows->installEventFilter(this);
    fCursShap();
    fRowsFramCent();
    fTestCard(true);
    // Each lowering would mark the background for a repaint; it is repainted once, after them all.
    winWind->setUpdatesEnabled(false);
    for (QVector<QLabel*>* pList : {&labTestVert, &labTestHori})
        for (auto it = pList->crbegin(); it != pList->crend(); ++it)
            (*it)->lower();
    winWind->setUpdatesEnabled(true);
    fSettCrea();
    fGridCrea();
    if (gLogo && labLogo) labLogo->raise();
    fMenuTabOrder();
    showAsBuiltBefore(winWind, QSet<QWidget*>(lBefore.cbegin(), lBefore.cend()));
    gConf = 0;
    fConfRead();
}

// A widget made inside a shown window stays hidden until it is shown itself; one made before the
// window was shown comes up with it unless it was hidden on purpose. Each new widget under pPare
// that was neither shown nor hidden on purpose is shown now, as it would have been.
void winMain::showAsBuiltBefore(QWidget* pPare, const QSet<QWidget*>& pBefore) {
    if (!pPare->isVisible()) return;
    for (QObject* o : pPare->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        if (!pBefore.contains(w) && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
        showAsBuiltBefore(w, pBefore);
    }
}

winMain::~winMain() = default;

// Screen geometry, the setting ranges that depend on it, and the main window's frame.
void winMain::fApplInit() {
    // The background covers every screen; the layout's own coordinates start at its corner. The
    // projection screen is known before anything is placed on it.
    fScreRead();
    QRect desk;
    for (const ScreenInfo& oScre : screens::list())
        desk = desk.united(oScre.geometry);
    if (desk.isEmpty()) desk = QRect(0, 0, 1024, 768);
    gScreBack = desk;
    screens::setBackground(desk);
    gScreProj = screens::projectorScreen();
    gScreOper = screens::operatorScreen();
    objWind = objScreens::of(desk.width(), desk.height());

    // The ranges and first values of the display's numbers are their settings keys'.
    objRowsNumb = keyMinMax(u"RowsNumb");
    objRowsWidt = {100, objWind.basW, objWind.basW, objWind.basW};
    objRowsHeig = keyMinMax(u"RowsHone");
    objRowsSpac = keyMinMax(u"RowsSpac");
    const SettingsRange& oRota = confKeys::key(u"Rota").range;
    objRowsRota = {0, 0, 0, 0, oRota.low, oRota.high, 0.1, 0.0, 0.0};
    objRowsOutl = keyMinMax(u"Outl");

    setGeometry(desk);
    setWindowFlags(Qt::FramelessWindowHint);
}

// The shared style strings and the application style sheet.
void winMain::fWindStyle() {
    const QString F = gSystFontFami;
    gGriCStyl = "background-color:" + gGridBack + ";color:" + gGridColo +
                ";selection-background-color:" + gGridSele + ";selection-color:" PAL_WHITE ";border:none;";
    gExplDisa = "color:" PAL_DIM ";border:none;";
    gClokStyl = "font:normal 11px " + F + ";background-color:" PAL_BLACK ";color:" PAL_DIM ";border:none;";
    gTestStyl = "font:normal 9px " + F +
                ";background-color:" PAL_ERROR ";color:" PAL_WHITE ";border:none;border-radius:0px;";
    gTestFramStyl =
        "background-color:transparent;color:transparent;border:1px solid " PAL_ERROR ";border-radius:0px;";
    gTimeStyl = "font:normal 11px " + F +
                ";background-color:" PAL_BLACK ";color:" PAL_WHITE ";border:1px solid " PAL_BLACK
                ";border-radius:3px;";
    gPulsStyl = "font:normal 10px " + F +
                ";background-color:" PAL_BLACK ";color:" PAL_WHITE ";border:1px solid " PAL_BLACK
                ";border-radius:3px;"
                "height:20px;width:20px;";
    gExplStyl = "font:normal 9px " + F + ";color:" PAL_DIM ";border:none;";
    gHideStyl =
        "background-color:" PAL_GRID ";color:" PAL_WHITE ";border:1px solid " PAL_GRID ";border-radius:3px;";

    QString s;
    s += "* {background-color:" PAL_BLACK ";color:" PAL_WHITE ";border:none;}";
    s += "QLabel {font:normal 11px " + F + ";background-color:" PAL_PANEL ";border:none;}";
    s += "QRadioButton {border:none;min-height:16px;max-height:16px;min-width:64px;}";
    s += "QRadioButton::indicator:checked {image:url(:/Imag/Velto_butY.png);}";
    s += "QRadioButton::indicator:unchecked {image:url(:/Imag/Velto_butN.png);}";
    s += "QMessageBox {background-color:" PAL_PANEL ";color:" PAL_WHITE ";border:1px solid " PAL_ACCENT
         ";border-radius:3px;}";
    s += "QPushButton {font:normal 11px " + F +
         ";height:20px;width:70px;background-color:" PAL_BUTTON ";color:" PAL_WHITE
         ";border:1px solid " PAL_DIM ";"
         "border-radius:3px;text-align:left;padding-left:2px;}";
    s += "QPushButton:hover {border-color:" PAL_ACCENT ";}";
    s += "QTabWidget {background-color:" PAL_PANEL ";color:" PAL_WHITE ";border:none;}";
    s += "QTabWidget::pane {background-color:" PAL_PANEL ";color:" PAL_WHITE ";border:none;margin:0 0 0 0;}";
    s += "QTabWidget::tab-bar {background-color:" PAL_PANEL ";color:" PAL_WHITE ";}";
    s += "QTabWidget::tab {border:1px solid " PAL_WHITE ";border-bottom-color:" PAL_PANEL
         ";margin:5px;width:70px;height:20px;}";
    s += "QTabBar::tab:selected {background-color:" PAL_ACCENT ";color:" PAL_BLACK ";width:70px;height:20px;"
         "margin-bottom:1px;margin-right:6px;border:1px solid " PAL_DIM ";border-radius:3px;}";
    s += "QTabBar::tab:!selected {background-color:" PAL_PANEL ";color:" PAL_WHITE ";width:70px;height:20px;"
         "margin-bottom:1px;margin-right:6px;border:1px solid " PAL_DIM ";border-radius:3px;}";
    s += "QTabBar::tab:hover {border-color:" PAL_ACCENT ";}";
    s += "QTableCornerButton::section {background:" PAL_PANEL
         ";border:none;border-right:1px solid " PAL_ACCENT ";}";
    s += "QHeaderView::section:horizontal {background-color:" + gGridBack + ";color:" + gGridBack +
         ";border:none;}";
    s += "QHeaderView::section:vertical {font:normal 11px " + F +
         ";background:" PAL_PANEL ";color:" PAL_ACCENT ";padding-left:1px;border:1px solid " PAL_ACCENT
         ";border-top:0px;"
         "border-left:0px;}";
    s += "QToolTip {font:normal 11px " + F +
         ";background-color:" PAL_GREEN ";color:" PAL_BLACK ";border-style:outset;border:1px solid " PAL_GREEN
         ";padding:0px;}";
    // Scroll bars: 10 px thick, 10 px margins for the end arrows.
    s += "QScrollBar:vertical {width:10px;background:" PAL_FIELD ";margin:10 0 10 0;}";
    s += "QScrollBar::handle:vertical {background:" PAL_FRAME ";min-height:30px;border-radius:4px;}";
    s += "QScrollBar::handle:vertical:hover {background:" PAL_ACCENT ";}";
    s += "QScrollBar::add-line:vertical {height:12px;subcontrol-position:bottom;subcontrol-origin:margin;"
         "image:url(:/Imag/Velto_scro_down.png);}";
    s += "QScrollBar::sub-line:vertical {height:12px;subcontrol-position:top;subcontrol-origin:margin;"
         "image:url(:/Imag/Velto_scro_upup.png);}";
    s += "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background:none;}";
    s += "QScrollBar:horizontal {height:10px;background:" PAL_FIELD ";margin:0 10px 0 10px;}";
    s += "QScrollBar::handle:horizontal {background:" PAL_FRAME ";min-width:30px;border-radius:4px;}";
    s += "QScrollBar::handle:horizontal:hover {background:" PAL_ACCENT ";}";
    s += "QScrollBar::add-line:horizontal {width:12px;subcontrol-position:right;subcontrol-origin:margin;"
         "image:url(:/Imag/Velto_scro_righ.png);}";
    s += "QScrollBar::sub-line:horizontal {width:12px;subcontrol-position:left;subcontrol-origin:margin;"
         "image:url(:/Imag/Velto_scro_left.png);}";
    s += "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {background:none;}";
    s += "QProgressBar::chunk:horizontal "
         "{background:qlineargradient(x1:0,y1:0.5,x2:1,y2:0.5,stop:0 " PAL_ACCENT ",stop:1 " PAL_GRID ");}";
    s += "QCheckBox {spacing:2px;}";
    s += "QCheckBox::indicator {width:16px;height:16px;}";
    s += "QCheckBox::indicator:unchecked {image:url(:/Imag/Velto_chck_unch.png);}";
    s += "QCheckBox::indicator:checked {image:url(:/Imag/Velto_chck_chck.png);}";
    for (const QString& box : {QStringLiteral("QSpinBox"), QStringLiteral("QDoubleSpinBox")}) {
        s += box + "::up-button {subcontrol-origin:border;subcontrol-position:top right;width:9px;height:7px;"
                   "background:" PAL_SPIN ";border:1px solid " PAL_FRAME ";border-top-right-radius:2px;}";
        s += box + "::down-button {subcontrol-origin:border;subcontrol-position:bottom right;width:9px;"
                   "height:7px;background:" PAL_SPIN ";border:1px solid " PAL_FRAME
                   ";border-bottom-right-radius:2px;}";
        s += box + "::up-button:hover {background:" PAL_SPIN_HOVER ";}";
        s += box + "::down-button:hover {background:" PAL_SPIN_HOVER ";}";
        s += box + "::up-button:pressed {background:" PAL_SPIN ";}";
        s += box + "::down-button:pressed {background:" PAL_SPIN ";}";
        s += box + "::up-arrow {image:url(:/Imag/Velto_spin_upup.png);}";
        s += box + "::down-arrow {image:url(:/Imag/Velto_spin_down.png);}";
        s += box + "::up-arrow:disabled, " + box +
             "::up-arrow:off {image:url(:/Imag/Velto_spin_upup_disa.png);}";
        s += box + "::down-arrow:disabled, " + box +
             "::down-arrow:off {image:url(:/Imag/Velto_spin_down_disa.png);}";
    }
    qApp->setStyleSheet(s);
}

// The full-screen frame and its background widget.
void winMain::fWindCrea() {
    winFram = new QMainWindow(this);
    winFram->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
    winFram->setGeometry(gScreBack);
    winFram->showFullScreen();

    winWind = new QWidget(winFram);
    winWind->setGeometry(0, 0, objWind.widt, objWind.heig);
    winWind->setContentsMargins(0, 0, 0, 0);
    const QPixmap cur = builtInPicture(":/Imag/Velto_curV.png");
    if (!cur.isNull()) oCursWind = QCursor(cur, cur.width() / 2, cur.height() / 2);
    winWind->setCursor(oCursWind);
    winWind->setStyleSheet("background-color:" PAL_BLACK ";");
    winFram->setCentralWidget(winWind);
    winWind->setFocus();
    // The pointer is followed over the background to give it its shape there.
    winWind->setMouseTracking(true);
    winWind->installEventFilter(this);

    tmrCurs = new QTimer(this);
    tmrCurs->setSingleShot(true);
    tmrCurs->setInterval(2000);
    connect(tmrCurs, &QTimer::timeout, this, &winMain::fCursIdle);
    // A cable plugged in or out comes as a burst of changes; they are followed once it settles.
    tmrScre = new QTimer(this);
    tmrScre->setSingleShot(true);
    tmrScre->setInterval(300);
    connect(tmrScre, &QTimer::timeout, this, &winMain::fScreFoll);
    auto watch = [this](QScreen* pScre) {
        connect(pScre, &QScreen::geometryChanged, this, &winMain::fScreChan);
    };
    for (QScreen* oScre : QGuiApplication::screens())
        watch(oScre);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* pScre) {
        watch(pScre);
        fScreChan();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &winMain::fScreChan);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &winMain::fScreChan);
}

// Last start-up step, run when the start logo goes away; once a file is loaded it does nothing.
void winMain::fWindInit() {
    if (gWork) return;
    if (isRegularFilePath(fConfPath(1))) {
        gConf = 1;
        gSettGene = true;
        fConfRead();
    }
    fWindBack();
    fSettAdapt();
}

// Every key press that no widget used itself ends here: the key map names the command (letter
// keys of non-Latin layouts by their place on the keyboard), the command table runs it. Unmapped
// keys, and commands that may not run now, go on to QWidget, which ignores them.
void winMain::keyPressEvent(QKeyEvent* event) {
    const int iKey = latinKey(*event);
    if (runCommand(keyCommand(iKey, event->modifiers(), gAuto, gGridShow))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ================================================================ screen colour and start logo

// Setting a sheet restyles every widget on the background, the settings window's included:
// an unchanged one is left as it is.
void winMain::fWindBack() {
    const QString sStyl = "background-color:" + gWindBack + ";color:" PAL_WHITE ";border:none;";
    if (winWind->styleSheet() != sStyl) winWind->setStyleSheet(sStyl);
}

void winMain::fWindClear() {
    winWind->setStyleSheet("background-color:" PAL_BLACK ";color:" PAL_WHITE ";border:none;");
}

// A toggle: a second call closes the picker. The picker closed before is deleted when a new
// one opens, so closed pickers do not pile up on the background.
void winMain::fWindBackDial() {
    if (gWindDial) {
        gWindDial = false;
        if (diaColoWind) diaColoWind->fGridClos();
        return;
    }
    gWindDial = true;
    if (diaColoWind) diaColoWind->deleteLater();
    diaColoWind = new diaColoSkin(winWind, fraMenu, fL("diaWindBack"), gWindBack);
    connect(diaColoWind, &diaColoSkin::sClosed, this, &winMain::fWindBackClos);
    connect(diaColoWind, &diaColoSkin::sColorGet, this, &winMain::fWindBackGet);
}

void winMain::fWindBackClos() {
    gWindDial = false;
}

void winMain::fWindBackGet(QColor c) {
    gWindDial = false;
    gWindBack = c.name();
    fWindBack();
}

// The background either covers the whole desktop or ends above the task bar of the primary
// screen; the control bar stays at the bottom, the windows placed by it follow.
void winMain::fWindTask() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    objWind.heig = screen->virtualGeometry().height();
    if (radTaskShow && radTaskShow->isChecked()) objWind.heig = screen->availableGeometry().height();
    setFixedSize(objWind.widt, objWind.heig);
    winFram->setGeometry(0, 0, objWind.widt, objWind.heig);
    winWind->setGeometry(0, 0, objWind.widt, objWind.heig);
    fraMenu->iY = objWind.heig - fraMenu->iH - 1;
    fraMenu->move(fraMenu->iX, fraMenu->iY);
    if (diaSett) diaSett->fRePosi();
    if (gGridShow) diaGrid->fRePosi();
    fRowsStat();
}

// The start logo, centred on a black screen whatever colour the settings hold.
void winMain::fWindLogo() {
    gLogo = true;
    // Setting a style sheet polishes every widget under it again, even when it is the same.
    const QString sBlack = QStringLiteral("background-color:" PAL_BLACK ";");
    if (winWind->styleSheet() != sBlack) winWind->setStyleSheet(sBlack);
    labLogo = new QLabel(winWind);
    labLogo->setStyleSheet("background-color:" PAL_BLACK ";");
    labLogo->setPixmap(builtInPicture(":/Imag/Velto_logo.png"));
    labLogo->adjustSize();
    labLogo->move((objWind.widt - labLogo->width()) / 2, (objWind.heig - labLogo->height()) / 2);
    labLogo->raise();
    labLogo->show();
}

void winMain::fWindLogoFade() {
    if (faderWidget) faderWidget->close();
    faderWidget = new FaderWidget(labLogo);
    faderWidget->start();
}

// The overlay goes with the logo, so its timer does not go on repainting a hidden label.
void winMain::fWindLogoHide() {
    if (faderWidget) faderWidget->close();
    if (labLogo) labLogo->hide();
    gLogo = false;
    fWindInit();
}

// ================================================================ reset

// The operator's reset: after a question, playback stops, the display is emptied and shown,
// the windows the show opened are closed and the next step or start begins at title 1.
void winMain::fClearGrid() {
    messSkin oMess;
    if (!oMess.fMess(this, fraMenu, fL("msgCleaGridMess"), fL("butYeYe"), fL("butNoNo"))) return;
    fClearGridSile();
}

void winMain::fClearGridSile() {
    if (gAuto && gPlay) fAutoPaus();
    fWindLogoHide();
    fRowsShow(1);
    fRowsClear();
    fSettClos();
    fGridEditEnab();
    fClearDial();
    gPlay = false;
    gInit = false;
    gJump = 0;
    labTime->setText("00:00:00");
    labJump->clear();
    if (gGridShow) griText->setCurrentCell(0, 1);
    if (gTest) fTestTogg();
}

// The silent reset before another title file is read: as the operator's reset, and the screen
// colour and the display's place come back, the speed is normal again, the table holds only its
// start and end rows and the problems of the previous file are gone. The test card stays.
void winMain::fClearAll(bool bMess) {
    Q_UNUSED(bMess)
    if (gAuto && gPlay) fAutoPaus();
    fWindLogoHide();
    fWindBack();
    fRowsFramPosi();
    fRowsShow(1);
    fRowsClear();
    fSettClos();
    if (diaGrid) diaGrid->fRePosi();
    fGridEditEnab();
    fClearDial();
    gPlay = false;
    gInit = false;
    gJump = 0;
    gAcce = 0;
    if (labTime) labTime->setText("00:00:00");
    if (labJump) labJump->clear();
    if (labPuls) labPuls->clear();
    gFileErro.clear();
    gFileErroRows.clear();
    gWarn = false;
    if (griText) {
        fGridZero();
        if (gGridShow) griText->setCurrentCell(0, 1);
    }
}

// Every window the resets close: the file info and help windows and the pickers.
void winMain::fClearDial() {
    auto pick = [](bool& pFlag, auto& pDial) {
        if (!pFlag) return;
        pFlag = false;
        if (pDial) pDial->fGridClos();
    };
    pick(gInfoDial, diaInfo);
    if (gHelpDial) {
        gHelpDial = false;
        if (diaHelp) diaHelp->close();
    }
    pick(gFontDial, diaFont);
    pick(gBackDial, diaColoBack);
    pick(gColoDial, diaColoText);
    pick(gOutlDial, diaColoOutl);
    pick(gWindDial, diaColoWind);
}

// ================================================================ quit

// A toggle. Unsaved edits are offered for saving first; then the quit dialog runs modally,
// while the clocks go on and its keys still reach the key map.
void winMain::fWindExitDial() {
    // Asked for while a file loads: the dialog opens when the load has ended.
    if (gLoad) {
        gLoadExit = true;
        return;
    }
    if (gExitDial) {
        fWindExitCanc();
        return;
    }
    gExitDial = true;
    fGridModi();
    const int W = 300;
    diaExit = new diaExitSkin(winWind, fraMenu, fL("diaExit"), W, 150, -1, -1);
    diaExit->setAttribute(Qt::WA_DeleteOnClose);
    connect(diaExit, &diaExitSkin::sClosed, this, &winMain::fWindExitClos);

    const QString sStyl = "background-color:transparent;color:" PAL_WHITE ";border:none;";
    auto radio = [this, &sStyl](const char* pKey, int pY) {
        auto* rad = new QRadioButton(fL(pKey), diaExit);
        rad->setStyleSheet(sStyl);
        rad->move(10, pY);
        return rad;
    };
    radExitSavN = radio("radExitSavN", 40);
    radExitSavG = radio("radExitSavG", 60);
    radExitSavF = radio("radExitSavF", 80);
    radExitSavN->setChecked(true);
    // Without a title file there are no file settings to write.
    if (gFile.size() <= 4) {
        radExitSavF->setEnabled(false);
        radExitSavF->setStyleSheet("background-color:transparent;color:" PAL_DIM ";border:none;");
    }

    auto button = [this](const char* pIcon, const char* pKey, int pX) {
        auto* but = new QPushButton(QIcon(QString(":/Imag/Velto_") + pIcon + ".png"), fL(pKey), diaExit);
        but->setIconSize(QSize(16, 16));
        but->setGeometry(pX, 110, 70, 20);
        return but;
    };
    butExitExit = button("okok", "butExitExit", W / 2 - 77);
    butExitCanc = button("canc", "butExitCanc", W / 2 + 7);
    connect(butExitExit, &QPushButton::clicked, this, &winMain::fWindExit);
    connect(butExitCanc, &QPushButton::clicked, this, &winMain::fWindExitCanc);
    // Up and Down choose what to save; Return presses the focused button, Confirm at first
    skin::answerByKeys(diaExit, butExitExit);

    // Without a window manager the dialog has to take the keyboard itself.
    QTimer::singleShot(0, diaExit, [d = diaExit]() {
        if (d) d->activateWindow();
    });
    diaExit->exec();
}

void winMain::fWindExitCanc() {
    gExitDial = false;
    if (diaExit) diaExit->close();
}

void winMain::fWindExitClos() {
    gExitDial = false;
}

// The settings come first: when they cannot be written the writer's message has shown and the
// dialog stays, so another choice can be made; nothing else has happened then. Otherwise the
// log is written and the program ends.
void winMain::fWindExit() {
    const int iConf = gConf;
    bool bDone = true;
    if (radExitSavG && radExitSavG->isChecked()) {
        gConf = 1;
        bDone = fConfWrit();
    } else if (radExitSavF && radExitSavF->isChecked()) {
        gConf = 2;
        bDone = fConfWrit();
    }
    if (!bDone) {
        gConf = iConf;
        return;
    }
    fRecoStop(false);
    fFileLogx();
    gExitQuit = true;
    gExitDial = false;
    if (diaExit) diaExit->close();
    QCoreApplication::quit();
}

// Alt+F4 or the window manager's close: the program ends only through the quit dialog.
void winMain::closeEvent(QCloseEvent* event) {
    if (gExitQuit) {
        event->accept();
        return;
    }
    event->ignore();
    if (!gExitDial) QTimer::singleShot(0, this, &winMain::fWindExitDial);
}

// ================================================================ test card

QPushButton* winMain::fTestTagCrea(QWidget* pFram, const QString& pText) {
    auto* but = new QPushButton(pText, pFram);
    but->setGeometry(0, 0, 60, 30);
    but->setStyleSheet(gTestStyl);
    but->setCursor(Qt::ArrowCursor);
    but->setFocusPolicy(Qt::NoFocus); // keys stay with the key map
    but->hide();
    connect(but, &QPushButton::clicked, this, &winMain::fTestTogg);
    return but;
}

void winMain::fTestCard(bool bCrea) {
    if (!bCrea) {
        for (QLabel* lab : qAsConst(labTestHori))
            lab->setVisible(gTest);
        for (QLabel* lab : qAsConst(labTestVert))
            lab->setVisible(gTest);
        return;
    }
    const TestCardLines hori = testCardLines(objWind.heig, 0);
    const TestCardLines vert = testCardLines(objWind.widt, hori.spacing);
    auto make = [this](const TestCardLines& pLines, bool pHori, QVector<QLabel*>& pList) {
        qDeleteAll(pList);
        pList.clear();
        for (int i = 0; i < pLines.count; ++i) {
            auto* lab = new QLabel(winWind);
            const int iPos = pLines.position(i);
            if (pHori)
                lab->setGeometry(0, iPos, objWind.widt, 1);
            else
                lab->setGeometry(iPos, 0, 1, objWind.heig);
            lab->setStyleSheet(i == pLines.middle() ? "background-color:" PAL_GUIDE_MIDDLE ";"
                                                    : "background-color:" PAL_GUIDE ";");
            lab->hide();
            pList << lab;
        }
    };
    make(hori, true, labTestHori);
    make(vert, false, labTestVert);
}

void winMain::fTestTogg() {
    gTest = !gTest;
    for (QWidget* w : {static_cast<QWidget*>(butTestGrid), static_cast<QWidget*>(butTestMenu),
                       static_cast<QWidget*>(fraTestRows), static_cast<QWidget*>(butTestRows)})
        if (w) w->setVisible(gTest);
    fTestShow();
}

// Each tag shows its frame's position on the first line and its size on the second. A tag
// widens when four-digit figures need it, so that no figure is cut off.
void winMain::fTestShow() {
    fTestCard(false);
    if (!gTest) return;
    auto tag = [](QPushButton* pTag, int pX, int pY, int pW, int pH) {
        if (!pTag) return;
        pTag->setText(QStringLiteral("x:%1 y:%2\nw:%3 h:%4").arg(pX).arg(pY).arg(pW).arg(pH));
        pTag->ensurePolished();
        const QFontMetrics fm(pTag->font());
        const int iText = qMax(fm.horizontalAdvance(QStringLiteral("x:%1 y:%2").arg(pX).arg(pY)),
                               fm.horizontalAdvance(QStringLiteral("w:%1 h:%2").arg(pW).arg(pH)));
        pTag->resize(qMax(60, iText + 8), 30);
        pTag->raise();
    };
    if (diaGrid) tag(butTestGrid, diaGrid->iX, diaGrid->iY, diaGrid->iW, diaGrid->iH);
    if (fraMenu) tag(butTestMenu, fraMenu->iX, fraMenu->iY, fraMenu->iW, fraMenu->iH);
    if (fraRows) {
        if (fraTestRows)
            fraTestRows->setGeometry(fraRows->iX - 1, fraRows->iY - 1, fraRows->iW + 2, fraRows->iH + 2);
        tag(butTestRows, fraRows->iX, fraRows->iY, fraRows->iW, fraRows->iH);
    }
}

// ================================================================ screens

QString winMain::fScrePath() const {
    return gHome.isEmpty() ? QString() : gHome + ScreenChoice::fileName();
}

// The chosen projection screen, unless the command line named one.
void winMain::fScreRead() {
    if (screens::wasChosen()) return;
    QByteArray oBytes;
    QString sReason;
    const QString sPath = fScrePath();
    if (sPath.isEmpty() || !readInputFile(sPath, 4096, oBytes, sReason)) return;
    screens::choose(ScreenChoice::readChoice(oBytes));
}

bool winMain::fScreWrit(const QString& pName) {
    const QString sPath = fScrePath();
    QString sReason;
    if (sPath.isEmpty()) return false;
    if (writeFileWhole(sPath, ScreenChoice::choiceBytes(pName), sReason)) return true;
    messSkin oMess;
    oMess.fMess(this, fraMenu, fL("msgConfWriteFail") + "|" + sPath + "|" + sReason, fL("butOkOk"), "");
    return false;
}

// "automatic" and every screen that can carry the projection; a chosen screen that is not there
// now stays in the list, so that the choice is seen and kept.
void winMain::fScreList() {
    if (!cmbScreProj) return;
    const QSignalBlocker oBloc(cmbScreProj);
    cmbScreProj->clear();
    cmbScreProj->addItem(fL("cmbScreAuto"), QString());
    const QList<ScreenInfo> lList = screens::list();
    for (const ScreenInfo& oScre : lList)
        if (ScreenChoice::canProject(lList, oScre.name)) cmbScreProj->addItem(oScre.name, oScre.name);
    const QString sChos = screens::chosen();
    int iIndx = sChos.isEmpty() ? 0 : cmbScreProj->findData(sChos);
    if (iIndx < 0) {
        cmbScreProj->addItem(sChos, sChos);
        iIndx = cmbScreProj->count() - 1;
    }
    cmbScreProj->setCurrentIndex(iIndx);
}

void winMain::fScreChoo(int pIndex) {
    if (!cmbScreProj || pIndex < 0) return;
    const QString sName = cmbScreProj->itemData(pIndex).toString();
    if (sName == screens::chosen()) return;
    screens::choose(sName);
    fScreWrit(sName);
    fScreFoll();
}

void winMain::fScreChan() {
    if (tmrScre) tmrScre->start();
}

void winMain::fScreFoll() {
    // Without any screen (all unplugged at once) everything waits where it is for the next one.
    const QList<ScreenInfo> lScre = screens::list();
    if (lScre.isEmpty() || screens::operatorScreen().isEmpty()) return;
    // The background grows over every screen there is; shrinking it would move what stands on it.
    QRect oDesk;
    for (const ScreenInfo& oScre : lScre)
        oDesk = oDesk.united(oScre.geometry);
    if (!oDesk.isEmpty() && !gScreBack.contains(oDesk)) {
        const QRect oBack = gScreBack.united(oDesk);
        const QPoint oShif = gScreBack.topLeft() - oBack.topLeft();
        gScreBack = oBack;
        screens::setBackground(oBack);
        objWind = objScreens::of(oBack.width(), oBack.height());
        setGeometry(oBack);
        winFram->setGeometry(oBack);
        winWind->setGeometry(0, 0, objWind.widt, objWind.heig);
        if (!oShif.isNull()) {
            // A screen to the left or above: everything keeps its place on the desktop. The bar is
            // put last, where a bound grid's move may have taken it already.
            const QPoint oBar = fraMenu->pos() + oShif;
            for (QObject* o : winWind->children())
                if (auto* w = qobject_cast<QWidget*>(o); w && w != fraMenu) w->move(w->pos() + oShif);
            fraMenu->iX = oBar.x();
            fraMenu->iY = oBar.y();
            fraMenu->move(oBar);
            if (fraRows) {
                fraRows->iX = fraRows->x();
                fraRows->iY = fraRows->y();
            }
            for (bordSkin* b : winWind->findChildren<bordSkin*>(QString(), Qt::FindDirectChildrenOnly)) {
                b->iX = b->x();
                b->iY = b->y();
            }
            gRowsHcen += oShif.x();
            gRowsVcen += oShif.y();
            gScreProj.translate(oShif);
            gScreOper.translate(oShif);
        }
    }

    const QRect oOldProj = gScreProj;
    const QRect oOldOper = gScreOper;
    gScreProj = screens::projectorScreen();
    gScreOper = screens::operatorScreen();
    const bool bShar = gScreProj == gScreOper;

    // The display keeps its offset from the projection screen's corner. Parked on the operator's
    // screen while there is no projector, it goes back to where it stood on the projector.
    // A screen narrower than the display narrows it; back on the projector it has its width again.
    if (fraRows && gScreProj != oOldProj && !gScreProj.isEmpty()) {
        QPoint oOffs = QPoint(fraRows->iX, fraRows->iY) - oOldProj.topLeft();
        int iWidt = fraRows->iW;
        if (!bShar && gScreParkSet) {
            oOffs = gScrePark;
            iWidt = gScreParkW;
        }
        if (bShar && oOldProj != oOldOper) {
            gScrePark = oOffs;
            gScreParkW = fraRows->iW;
            gScreParkSet = true;
        } else if (!bShar) {
            gScreParkSet = false;
        }
        iWidt = qMax(objRowsWidt.mini, qMin(iWidt, gScreProj.width() - 2));
        const QRect oRows = ScreenChoice::keepWithin(
            QRect(gScreProj.topLeft() + oOffs, QSize(iWidt, fraRows->iH)), gScreProj);
        fraRows->iX = oRows.x();
        fraRows->iY = oRows.y();
        if (iWidt != fraRows->iW) {
            fraRows->iW = iWidt;
            for (int n = 1; n <= 4; ++n)
                lineRecord(n).widt = iWidt;
            fRowsFramCent();
            fRowsAdapt();
        } else {
            fRowsFram();
        }
    }

    // Every operator frame onto the operator's screen, carried with it when it moved.
    const bool bOperMove = !oOldOper.isEmpty() && oOldOper != gScreOper;
    auto place = [&](QWidget* w) {
        const QRect oFram = w->geometry();
        const QPoint oPos = bOperMove
                                ? ScreenChoice::carry(oFram.topLeft(), oFram.size(), oOldOper, gScreOper)
                                : ScreenChoice::keepWithin(oFram, gScreOper).topLeft();
        if (oPos != oFram.topLeft()) w->move(oPos);
    };
    if (diaGrid) {
        place(diaGrid);
        diaGrid->iX = diaGrid->x();
        diaGrid->iY = diaGrid->y();
    }
    if (fraMenu) {
        place(fraMenu);
        fraMenu->iX = fraMenu->x();
        fraMenu->iY = fraMenu->y();
    }
    for (QObject* o : winWind->children()) {
        auto* w = qobject_cast<QFrame*>(o);
        if (!w || qobject_cast<QLabel*>(w) || w == fraRows || w == fraTestRows || w == diaGrid ||
            w == fraMenu)
            continue;
        place(w);
        if (auto* b = qobject_cast<bordSkin*>(w)) {
            b->iX = b->x();
            b->iY = b->y();
        }
    }
    if (fraRows) fRowsStat();
    fScreList();
    fCursShap();
}

void winMain::fCursShap() {
    if (!winWind) return;
    const bool bShar = gScreProj == gScreOper;
    if (!bShar) gCursHidd = false;
    const QPoint oPos = winWind->mapFromGlobal(QCursor::pos());
    const bool bProj = !bShar && gScreProj.contains(oPos);
    // Only a change of shape is passed on: the pointer is followed on every move.
    auto shape = [](QWidget* w, bool pBlan, const QCursor& pCurs) {
        if (pBlan == (w->cursor().shape() == Qt::BlankCursor)) return;
        w->setCursor(pBlan ? QCursor(Qt::BlankCursor) : pCurs);
    };
    shape(winWind, gCursHidd || bProj, oCursWind);
    if (fraRows)
        shape(fraRows, gCursHidd || (!bShar && gScreProj.contains(fraRows->geometry().center())), oCursRows);
}

void winMain::fCursIdle() {
    if (gScreProj != gScreOper) return;
    gCursHidd = true;
    fCursShap();
}

bool winMain::eventFilter(QObject* pObje, QEvent* pEven) {
    if (pObje == cmbScreProj && pEven->type() == QEvent::Wheel) return true;
    if ((pObje == winWind || pObje == fraRows) &&
        (pEven->type() == QEvent::MouseMove || pEven->type() == QEvent::Enter)) {
        gCursHidd = false;
        if (gScreProj == gScreOper && tmrCurs) tmrCurs->start();
        fCursShap();
    }
    return QWidget::eventFilter(pObje, pEven);
}
