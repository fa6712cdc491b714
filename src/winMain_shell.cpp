// Application shell: start-up, screen geometry, style, the keyboard command map and the reset.

#include "Velto_winMain.h"

#include "Velto_diaSkin.h"
#include "FontWeight.h"
#include "KeyMap.h"
#include "TitlePaths.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

winMain::winMain() : QWidget(nullptr) {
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
    fWindStyle();
    fLangFileRead();
    fWindCrea();
    fMenuCrea();
    fRowsCrea();
    fRowsFramCent();
    fSettCrea();
    fGridCrea();
    // then the start logo (fWindLogo) and the built-in default settings (fConfRead with gConf 0)
}

winMain::~winMain() = default;

// Screen geometry, the setting ranges that depend on it, and the main window's frame.
void winMain::fApplInit() {
    // The background covers every screen; the layout's own coordinates start at its corner.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    objWind.widt = desk.width();
    objWind.heig = desk.height();
    objWind.midW = objWind.widt / 2;
    objWind.midH = objWind.heig / 2;
    objWind.basW = objWind.widt - 2;
    objWind.basH = objWind.heig - 2;

    objRowsNumb = {1, 4, 4, 4};
    objRowsWidt = {100, objWind.basW, objWind.basW, objWind.basW};
    objRowsHeig = {0, 100, 30, 30};
    objRowsSpac = {-20, 200, 0, 0};
    objRowsRota = {0, 0, 0, 0, -5.0, 5.0, 0.1, 0.0, 0.0};
    objRowsOutl = {0, 30, 0, 0};

    setGeometry(desk);
    setWindowFlags(Qt::FramelessWindowHint);
}

// The shared style strings and the application style sheet.
void winMain::fWindStyle() {
    const QString F = gSystFontFami;
    gGriCStyl = "background-color:" + gGridBack + ";color:" + gGridColo +
                ";selection-background-color:" + gGridSele + ";selection-color:#ffffff;border:none;";
    gExplDisa = "color:#555555;border:none;";
    gClokStyl = "font:normal 11px " + F + ";background-color:#000000;color:#555555;border:none;";
    gTestStyl =
        "font:normal 9px " + F + ";background-color:#ff0000;color:#ffffff;border:none;border-radius:0px;";
    gTestFramStyl =
        "background-color:transparent;color:transparent;border:1px solid #ff0000;border-radius:0px;";
    gTimeStyl = "font:normal 11px " + F +
                ";background-color:#000000;color:#ffffff;border:1px solid #000000;border-radius:3px;";
    gPulsStyl = "font:normal 10px " + F +
                ";background-color:#000000;color:#ffffff;border:1px solid #000000;border-radius:3px;"
                "height:20px;width:20px;";
    gExplStyl = "font:normal 9px " + F + ";color:#555555;border:none;";
    gHideStyl = "background-color:#222222;color:#ffffff;border:1px solid #222222;border-radius:3px;";

    QString s;
    s += "* {background-color:#000000;color:#ffffff;border:none;}";
    s += "QLabel {font:normal 11px " + F + ";background-color:#151515;border:none;}";
    s += "QRadioButton {border:none;min-height:16px;max-height:16px;min-width:64px;}";
    s += "QRadioButton::indicator:checked {image:url(:/Imag/Velto_butY.png);}";
    s += "QRadioButton::indicator:unchecked {image:url(:/Imag/Velto_butN.png);}";
    s += "QMessageBox {background-color:#151515;color:#ffffff;border:1px solid #0055aa;border-radius:3px;}";
    s += "QPushButton {font:normal 11px " + F +
         ";height:20px;width:70px;background-color:#202020;color:#ffffff;border:1px solid #555555;"
         "border-radius:3px;text-align:left;padding-left:2px;}";
    s += "QPushButton:hover {border-color:#0055aa;}";
    s += "QTabWidget {background-color:#151515;color:#ffffff;border:none;}";
    s += "QTabWidget::pane {background-color:#151515;color:#ffffff;border:none;margin:0 0 0 0;}";
    s += "QTabWidget::tab-bar {background-color:#151515;color:#ffffff;}";
    s += "QTabWidget::tab {border:1px solid "
         "#ffffff;border-bottom-color:#151515;margin:5px;width:70px;height:20px;}";
    s += "QTabBar::tab:selected {background-color:#0055aa;color:#000000;width:70px;height:20px;"
         "margin-bottom:1px;margin-right:6px;border:1px solid #555555;border-radius:3px;}";
    s += "QTabBar::tab:!selected {background-color:#151515;color:#ffffff;width:70px;height:20px;"
         "margin-bottom:1px;margin-right:6px;border:1px solid #555555;border-radius:3px;}";
    s += "QTabBar::tab:hover {border-color:#0055aa;}";
    s += "QTableCornerButton::section {background:#151515;border:none;border-right:1px solid #0055aa;}";
    s += "QHeaderView::section:horizontal {background-color:" + gGridBack + ";color:" + gGridBack +
         ";border:none;}";
    s += "QHeaderView::section:vertical {font:normal 11px " + F +
         ";background:#151515;color:#0055aa;padding-left:1px;border:1px solid #0055aa;border-top:0px;"
         "border-left:0px;}";
    s += "QToolTip {font:normal 11px " + F +
         ";background-color:#33ff33;color:#000000;border-style:outset;border:1px solid #33ff33;padding:0px;}";
    // Scroll bars: 10 px thick, 10 px margins for the end arrows.
    s += "QScrollBar:vertical {width:10px;background:#aaaaaa;margin:10 0 10 0;}";
    s += "QScrollBar::handle:vertical {background:#777777;min-height:30px;border-radius:4px;}";
    s += "QScrollBar::handle:vertical:hover {background:#0055aa;}";
    s += "QScrollBar::add-line:vertical {height:12px;subcontrol-position:bottom;subcontrol-origin:margin;"
         "image:url(:/Imag/Velto_scro_down.png);}";
    s += "QScrollBar::sub-line:vertical {height:12px;subcontrol-position:top;subcontrol-origin:margin;"
         "image:url(:/Imag/Velto_scro_upup.png);}";
    s += "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background:none;}";
    s += "QScrollBar:horizontal {height:10px;background:#aaaaaa;margin:0 10px 0 10px;}";
    s += "QScrollBar::handle:horizontal {background:#777777;min-width:30px;border-radius:4px;}";
    s += "QScrollBar::handle:horizontal:hover {background:#0055aa;}";
    s += "QScrollBar::add-line:horizontal {width:12px;subcontrol-position:right;subcontrol-origin:margin;"
         "image:url(:/Imag/Velto_scro_righ.png);}";
    s += "QScrollBar::sub-line:horizontal {width:12px;subcontrol-position:left;subcontrol-origin:margin;"
         "image:url(:/Imag/Velto_scro_left.png);}";
    s += "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {background:none;}";
    s += "QProgressBar::chunk:horizontal {background:qlineargradient(x1:0,y1:0.5,x2:1,y2:0.5,stop:0 "
         "#0055aa,stop:1 #222222);}";
    s += "QCheckBox {spacing:2px;}";
    s += "QCheckBox::indicator {width:16px;height:16px;}";
    s += "QCheckBox::indicator:unchecked {image:url(:/Imag/Velto_chck_unch.png);}";
    s += "QCheckBox::indicator:checked {image:url(:/Imag/Velto_chck_chck.png);}";
    for (const QString& box : {QStringLiteral("QSpinBox"), QStringLiteral("QDoubleSpinBox")}) {
        s += box + "::up-button {subcontrol-origin:border;subcontrol-position:top right;width:9px;height:7px;"
                   "background:#eeeeee;border:1px solid #777777;border-top-right-radius:2px;}";
        s += box + "::down-button {subcontrol-origin:border;subcontrol-position:bottom right;width:9px;"
                   "height:7px;background:#eeeeee;border:1px solid #777777;border-bottom-right-radius:2px;}";
        s += box + "::up-button:hover {background:#cbcbcb;}";
        s += box + "::down-button:hover {background:#cbcbcb;}";
        s += box + "::up-button:pressed {background:#eeeeee;}";
        s += box + "::down-button:pressed {background:#eeeeee;}";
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
    QScreen* screen = QGuiApplication::primaryScreen();
    winFram->setGeometry(screen ? screen->virtualGeometry() : QRect(0, 0, objWind.widt, objWind.heig));
    winFram->showFullScreen();

    winWind = new QWidget(winFram);
    winWind->setGeometry(0, 0, objWind.widt, objWind.heig);
    winWind->setContentsMargins(0, 0, 0, 0);
    const QPixmap cur(":/Imag/Velto_curV.png");
    if (!cur.isNull()) winWind->setCursor(QCursor(cur, cur.width() / 2, cur.height() / 2));
    winWind->setStyleSheet("background-color:#000000;");
    winFram->setCentralWidget(winWind);
    winWind->setFocus();
}

// Last start-up step, run when the start logo goes away; once a file is loaded it does nothing.
void winMain::fWindInit() {
    if (gWork) return;
    // SETTINGS CALL SITE: the general settings file (gHome + "velto.cfg") is read here, before
    // the background takes its colour, and the settings window follows, once settings exist.
    winWind->setStyleSheet("background-color:" + gWindBack + ";");
    fSettAdapt();
}

// Every key press that no widget used itself ends here: the key map names the command (letter
// keys of non-Latin layouts by their place on the keyboard), runKeyCommand runs it. Unmapped keys go on to
// QWidget, which ignores them.
void winMain::keyPressEvent(QKeyEvent* event) {
    const int iKey = latinKey(event->key(), event->nativeScanCode());
    if (runKeyCommand(keyCommand(iKey, event->modifiers(), gAuto, gGridShow))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs the operation of a keyboard command; false when the command has none.
bool winMain::runKeyCommand(KeyCommand pComm) {
    switch (pComm) {
    case KeyCommand::ButtNext:
        fButtNext();
        return true;
    case KeyCommand::ButtPrev:
        fButtPrev();
        return true;
    case KeyCommand::AutoStar:
        fAutoStar();
        return true;
    case KeyCommand::AutoJump:
        fAutoJump();
        return true;
    case KeyCommand::AutoBack:
        fAutoBack();
        return true;
    case KeyCommand::AutoAcce:
        fAutoAcce();
        return true;
    case KeyCommand::AutoDece:
        fAutoDece();
        return true;
    case KeyCommand::RowsShow:
        fRowsShow(-1);
        return true;
    case KeyCommand::RowsLocU:
        fRowsLocU();
        return true;
    case KeyCommand::RowsLocD:
        fRowsLocD();
        return true;
    case KeyCommand::RowsLocL:
        fRowsLocL();
        return true;
    case KeyCommand::RowsLocR:
        fRowsLocR();
        return true;
    case KeyCommand::RowsLocUFast:
        fRowsLocUFast();
        return true;
    case KeyCommand::RowsLocDFast:
        fRowsLocDFast();
        return true;
    case KeyCommand::RowsLocLFast:
        fRowsLocLFast();
        return true;
    case KeyCommand::RowsLocRFast:
        fRowsLocRFast();
        return true;
    case KeyCommand::FileDial:
        fFileDial();
        return true;
    case KeyCommand::SettShow:
        gSett = true;
        fSettShow();
        return true;
    case KeyCommand::GridMarkRows:
        fGridMarkRows(griText->currentRow());
        return true;
    case KeyCommand::FileInfoDial:
        fFileInfoDial();
        return true;
    case KeyCommand::GridGoto:
        fGridGoto();
        return true;
    case KeyCommand::GridFind:
        fGridFind();
        return true;
    case KeyCommand::GridEditButt:
        fGridEditButt();
        return true;
    case KeyCommand::GridUndo:
        fGridUndo();
        return true;
    default:
        return false;
    }
}

// ================================================================ reset

// The silent reset before another title file is read: playback stops, the display is emptied
// and put back in place, the table holds only its start and end rows and the problems of the
// previous file are gone.
void winMain::fClearAll(bool bMess) {
    Q_UNUSED(bMess)
    if (tmrAuto) tmrAuto->stop();
    fRowsShow(1);
    fRowsClear();
    fRowsFramPosi();
    if (diaGrid) diaGrid->fRePosi();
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
