// Settings: the settings files, presets and the settings choice, and the settings window.

#include "Velto_winMain.h"

#include "Velto_palette.h"
#include "BoundedFile.h"
#include "FileWriter.h"
#include "FontWeight.h"
#include "SettingsFile.h"
#include "TitlePaths.h"
#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_settingsKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

// ================================================================ settings file, presets and choice

namespace {

// The leading ":/" makes this a Qt resource compiled into the program, so the built-in set is
// there without any file on disk. It can be read but not written, and fConfWrit accepts only sets
// 1 and 2.
const char* const kConfBuiltIn = ":/Help/Velto_Default.cfg";
constexpr qint64 kConfMaxBytes = 4 * 1024 * 1024;

} // namespace

// Maps a set number to its file: 1 is the general set in the home folder, 2 the set beside the
// title file, and other numbers the built-in one. gHome is joined to the file name as it is, so it
// has to end in a separator. An empty result means the set has no place; fConfDial then finds no
// regular file there and does not offer it.
QString winMain::fConfPath(int pConf) const {
    // without a home folder there are no general settings, and none is made in the current folder
    if (pConf == 1) return gHome.isEmpty() ? QString() : gHome + "velto.cfg";
    // The name is derived from gFile, so callers test gFile for empty before asking for set 2:
    // fConfRead and fConfWrit return early, and fConfDial leaves the set unoffered.
    if (pConf == 2) return titleSidePath(gFile, ".cfg");
    return kConfBuiltIn;
}

// A source that cannot be opened is skipped: nothing changes and nothing is spread.
void winMain::fConfRead() {
    // Without a title file there is no file to name its settings after.
    if (gConf == 2 && gFile.isEmpty()) return;
    // Only a regular file is read, never waiting on a pipe or a device, and within a size no
    // settings file comes near.
    QByteArray oBytes;
    QString sReason;
    // Unlike a failed write, a failed read is silent: sReason is filled for the call but not
    // shown. The return comes before the first entry is applied, so a set is not left half taken
    // because its file could not be opened.
    if (!readInputFile(fConfPath(gConf), kConfMaxBytes, oBytes, sReason)) return;
    // Entries are applied one by one in the order parse returns them, and some depend on earlier
    // ones. A negative Grid-X, for instance, is worked out from the grid width in force at that
    // moment, so Grid-W has to come before it.
    for (const SettingsEntry& oEntr : SettingsFile::parse(oBytes))
        fConfConf(oEntr.key, oEntr.value);
    // The loop above mostly fills fields. This single call afterwards carries them to the windows,
    // so the display is laid out once for the whole set and not once per key.
    fConfSprd();
}

// The built-in settings' entries for the control bar, taken before the first picture so that the
// bar goes up where they put it; fConfRead takes them all again with the rest of the window.
void winMain::fConfReadMenu() {
    // The path is asked for set 0 directly and gConf is left alone. The Menu- branches of
    // fConfConf do look at gConf, so it has to be 0 or 1 here for the bar to be centred by its own
    // width.
    QByteArray oBytes;
    QString sReason;
    if (!readInputFile(fConfPath(0), kConfMaxBytes, oBytes, sReason)) return;
    // The hyphen matters: it lets Menu-H, Menu-W, Menu-X and Menu-Y through but not MenuLink,
    // whose branch writes to diaGrid. Only the control bar has to exist when this method runs.
    for (const SettingsEntry& oEntr : SettingsFile::parse(oBytes))
        if (oEntr.key.startsWith(QLatin1String("Menu-"))) fConfConf(oEntr.key, oEntr.value);
    // The Menu-X and Menu-Y branches only store iX and iY. A full read leaves the move to
    // fConfSprd, which is not called here because it also needs the grid and the title frame.
    fraMenu->move(fraMenu->iX, fraMenu->iY);
}

// One key as the table of keys reads it; a key the table does not name is ignored.
void winMain::fConfConf(QString pVari, QString pValu) {
    if (pVari == "test") {
        QMessageBox::information(
            this, "test", QString("objRow1.spac %1, objRow2.spac %2").arg(objRow1.spac).arg(objRow2.spac));
        return;
    }
    const confKeys::fileKey* k = confKeys::find(pVari);
    if (!k || !k->inBuiltIn()) return;
    confValue v;
    v.text = pValu;
    v.integer = SettingsFile::toInt(pValu);
    // A number is held to the range its control allows, so that no file can ask for a picture,
    // a font or a frame larger than the screens.
    const SettingsRange& oRang = k->key->range;
    v.held = oRang.clamp(v.integer, screens::desktop().size(), SettingsFile::toInt(k->value()));
    v.decimal = oRang.clamp(SettingsFile::toDecimal(pValu));
    v.flag = SettingsFile::toBool(pValu);
    if (k->lineKey)
        k->lineKey->read(*this, lineRecord(k->line), k->line, v);
    else if (k->general->read)
        k->general->read(*this, v);
}

void winMain::fConfSprd() {
    if (gLang == 1) fLAll();
    if (!gLogo) fWindBack();
    gRowsFont = objRow0.font;
    fRowsFramCent();
    fRowsAdapt();
    // Another rig's places are brought wholly onto this one's operator screen.
    diaGrid->iW = qBound(diaGrid->minimumWidth(), diaGrid->iW, diaGrid->maximumWidth());
    const QRect oMenu = screens::onOperator(QRect(fraMenu->iX, fraMenu->iY, fraMenu->iW, fraMenu->iH));
    fraMenu->iX = oMenu.x();
    fraMenu->iY = oMenu.y();
    const QRect oGrid = screens::onOperator(QRect(diaGrid->iX, diaGrid->iY, diaGrid->iW, diaGrid->iH));
    diaGrid->iX = oGrid.x();
    diaGrid->iY = oGrid.y();
    fraMenu->move(fraMenu->iX, fraMenu->iY);
    diaGrid->setGeometry(diaGrid->iX, diaGrid->iY, diaGrid->iW, diaGrid->iH);
}

// The state as general (gConf 1) or file settings (gConf 2). The file is replaced whole or not at
// all; only a file that was written counts as existing, and a failure is told with its reason.
bool winMain::fConfWrit() {
    if (gConf != 1 && gConf != 2) return false;
    if (gConf == 2 && gFile.isEmpty()) return false;
    const QString sConf = fConfPath(gConf);

    QString s;
    for (const confKeys::fileKey& k : confKeys::file()) {
        if (k.general)
            s += fConfWritLine(k.name + "=" + k.general->write(*this), k.comment());
        else if (k.lineKey == &confKeys::lines().first())
            s += fConfWritRowx(k.line);
    }

    QString sReason;
    if (!writeFileWhole(sConf, SettingsFile::fileBytes(s), sReason)) {
        messSkin oMess;
        oMess.fMess(this, fraMenu, fL("msgConfWriteFail") + "|" + displayFileName(sConf) + "|" + sReason,
                    fL("butOkOk"), "");
        return false;
    }
    if (gConf == 1)
        gSettGene = true;
    else
        gSettFile = true;
    fSettAdapt();
    messSkin oMess;
    oMess.fMess(this, fraMenu, fL("msgConfWriteDone"), fL("butOkOk"), "");
    return true;
}

// The 17 lines of line iR (0 for the all-lines record). A line the loaded file does not use is
// written with the all-lines record.
QString winMain::fConfWritRowx(int iR) {
    const objRows& r = gGridCols < iR ? objRow0 : lineRecord(iR);
    QString s;
    for (const confKeys::fileKey& k : confKeys::file())
        if (k.lineKey && k.line == iR) s += fConfWritLine(k.name + "=" + k.lineKey->write(r), k.comment());
    return s;
}

QString winMain::fConfWritLine(QString sText, QString sComm) {
    return SettingsFile::line(sText, sComm);
}

// ---------------------------------------------------------------- the settings choice

void winMain::fFileConf() {
    fConfDial();
}

// Asks which settings to use with the title file just chosen, offering only the sets that exist;
// returns once the choice has been confirmed and read.
void winMain::fConfDial() {
    // A key forwarded from the open choice cannot start a second one.
    if (gConfDial) return;
    gSettGene = isRegularFilePath(fConfPath(1));
    gSettFile = !gFile.isEmpty() && isRegularFilePath(fConfPath(2));
    fSettAdapt();

    // Only the latest dialog is kept.
    delete diaConf;
    diaConf = new diaConfSkin(winWind, fraMenu, fL("diaConf"), 300, 170, -1, -1);
    const QString sOn = "background-color:transparent;color:" PAL_WHITE ";border:none;";
    const QString sOff = "background-color:transparent;color:" PAL_DIM ";border:none;";
    auto radio = [&](const char* pKey, int pY, bool pEnab, bool pChck) {
        auto* rad = new QRadioButton(fL(pKey), diaConf);
        rad->setObjectName(pKey);
        rad->move(10, pY);
        rad->setEnabled(pEnab);
        rad->setStyleSheet(pEnab ? sOn : sOff);
        rad->setChecked(pChck);
        return rad;
    };
    radConfFile = radio("radConfFile", 40, gSettFile, gSettFile);
    radConfGene = radio("radConfGene", 60, gSettGene, gSettGene && !gSettFile);
    radConfCurr = radio("radConfCurr", 80, true, !gSettGene && !gSettFile);
    radConfDefa = radio("radConfDefa", 100, true, false);

    butConfOkok = new QPushButton(QIcon(":/Imag/Velto_okok.png"), fL("butConfOkok"), diaConf);
    butConfOkok->setIconSize(QSize(16, 16));
    butConfOkok->setGeometry(115, 130, 70, 20);
    connect(butConfOkok, &QPushButton::clicked, this, &winMain::fConfDialRepo);
    // Return confirms the choice, Up and Down move it: no mouse is needed
    skin::answerByKeys(diaConf, butConfOkok);

    gConfDial = true;
    diaConf->setModal(true);
    diaConf->exec();
    gConfDial = false;
}

// Reads the chosen set ("Current settings" reads nothing and keeps gConf) and closes the choice.
void winMain::fConfDialRepo() {
    if (!diaConf) return;
    // Stays -1 when "Current settings" is ticked, which is the one case without a test here. The
    // buttons exclude each other, so the order of the three tests does not matter.
    int iConf = -1;
    if (radConfDefa->isChecked()) iConf = 0;
    if (radConfGene->isChecked()) iConf = 1;
    if (radConfFile->isChecked()) iConf = 2;
    if (iConf >= 0) {
        // Must be set before the read: fConfRead takes the path from it, and fConfConf uses it to
        // decide how places of the frame and the bar are meant.
        gConf = iConf;
        fConfRead();
    }
    fWindBack();
    // Ends the exec loop in fConfDial, which then clears gConfDial and returns to its caller. The
    // dialog is only hidden by this, not deleted.
    diaConf->done(0);
}

// ---------------------------------------------------------------- presets

// Saving makes the saved set the current source.
void winMain::fSettSaveGene() {
    // Chooses the target as well, since fConfWrit takes its path from gConf. The result can be
    // ignored because fConfWrit reports success and failure itself.
    gConf = 1;
    fConfWrit();
}

// File settings are named after the title file: without one there is nothing to save.
void winMain::fSettSaveFile() {
    if (!gWork) return;
    gConf = 2;
    fConfWrit();
}

void winMain::fSettGeneDial() {
    fSettLoad("msgSettGeneMess", 1);
}

void winMain::fSettFileDial() {
    if (!gWork) return;
    fSettLoad("msgSettFileMess", 2);
}

void winMain::fSettBaseDial() {
    fSettLoad("msgSettBaseMess", 0);
}

// After a confirmation: the working state is reset, the set is read and the open title file is
// read again under it. Unsaved title edits are offered for saving first.
void winMain::fSettLoad(const QString& pMess, int pConf) {
    messSkin oMess;
    // The question comes before anything is touched, so a refusal leaves settings, playback and
    // title file as they were.
    if (!oMess.fMess(this, fraMenu, fL(pMess), fL("butSettSavY"), fL("butSettSavN"))) return;
    // The title file is about to be read again: edits not yet saved are offered for saving.
    fGridModi();
    // Remembered now because fSettBase clears gWork, and the last step has to know whether a title
    // file was open.
    const bool bFile = gWork;
    // The reset must come before the read: it sets the language, the jump step and other fields to
    // their start values and would wipe out what the set had just supplied. If the set then cannot
    // be read, these start values stay in force.
    fSettBase();
    gConf = pConf;
    fConfRead();
    // With a title file open, it is read again by the reader for its kind, which gSrtx tells, so
    // that its titles are laid out under the new settings.
    if (!bFile) return;
    if (gSrtx)
        fFileReadSrtx();
    else
        fFileRead();
}

// The working state back to its start before a preset is read; the line records and the frame,
// grid and control bar geometry are left to the set read next.
void winMain::fSettBase() {
    // The windows are closed first, while the flags still say which of them are open; the tests
    // below depend on those flags, which are cleared afterwards.
    fSettClos();
    if (gInfoDial && diaInfo) diaInfo->fGridClos();
    if (gHelpDial && diaHelp) diaHelp->close();
    if (tmrAuto) tmrAuto->stop();
    gLang = 0;
    // With this cleared, the next start of playback goes through fAutoStarInit and takes its time
    // from the selected title, and does not resume the old clock.
    gInit = false;
    gPlay = false;
    gAuto = false;
    gManu = false;
    gWork = false;
    gHelpDial = false;
    gInfoDial = false;
    gSettShow = false;
    gExitDial = false;
    // The period of the playback timer in milliseconds and also the amount the clock advances per
    // tick, to which gAcce is added. With gAcce back at 0 the clock runs at normal speed; at 5 it
    // would move 105 ms every 100 ms.
    gPuls = 100;
    gJump = 0;
    gAcce = 0;
    gJumpBase = 0.2;
    objRowsSpac.valu = objRowsSpac.val0;
    objRowsRota.dval = 0.0;
    gSecoItal = false;
    gSecoText = false;
    gGridEdit = true;
    gGridSave = false;
    gGridColoDark = true;
    objRowsOutl.valu = 0;
    // These three labels are made by fMenuCreaPlay, later than the rest of the bar, so each is
    // tested.
    if (labTime) labTime->setText("00:00:00");
    if (labPuls) labPuls->clear();
    if (labJump) labJump->clear();
    objWind.basW = objWind.widt - 2;
    gRowsFont.setFamily(QApplication::font().family());
    // Runs after gLang was set to 0 and so puts the built-in table in force. A set that asks for
    // the other language gets its table later, when fConfSprd calls fLAll.
    fLangFileRead();
    fWindClear();
    fWindStyle();
    gGridMark = 0;
    gGridModi = 0;
    gGridRowsHeig = 18;
    gGridFont = QFont(QApplication::font().family(), 9);
    gGridFont.setWeight(legacyToWeight(50));
    gGridFont.setItalic(false);
    fGridEditEnab();
}

// ================================================================ settings window

namespace {

// Page style of the four tabs; the style of a separator line.
const char* const kPageStyl = "border:none;background-color:" PAL_PANEL ";";
const char* const kLineStyl = "background-color:" PAL_RULE ";";
const char* const kLoadEnab = "background-color:transparent;color:" PAL_WHITE ";border:none;";
const char* const kLoadDisa = "background-color:transparent;color:" PAL_DIM ";border:none;";

// Names a new widget and hands it back with its own type, so that creation, naming and assignment
// fit in one expression. The names are more than labels: fLangFileRead and fLAll find the language
// button with findChild under "radLangOthe".
template <typename W> W* named(W* pWidg, const QString& pName) {
    pWidg->setObjectName(pName);
    return pWidg;
}

// A heading or caption: a label at (x, y) at least pMinW wide.
QLabel* heading(QWidget* pPare, const QString& pName, const QString& pText, int pX, int pY, int pMinW = 70) {
    auto* lab = named(new QLabel(pText, pPare), pName);
    lab->setMinimumWidth(pMinW);
    lab->move(pX, pY);
    return lab;
}

// The 665 x 1 separator across a page.
QLabel* separator(QWidget* pPare, const QString& pName) {
    auto* lab = named(new QLabel(pPare), pName);
    lab->setStyleSheet(kLineStyl);
    // The line lies between the two rows of groups: on the Display tab the upper ones end at 30 +
    // 70 = 100 and the lower headings begin at 120. All pages share this height.
    lab->setGeometry(10, 110, 665, 1);
    return lab;
}

// A push button with an icon; pText already carries its leading blank, or is empty.
QPushButton* iconButton(QWidget* pPare, const QString& pName, const char* pIcon, const QString& pText, int pX,
                        int pY) {
    auto* but = named(new QPushButton(builtInIcon(QString::fromLatin1(pIcon)), pText, pPare), pName);
    but->move(pX, pY);
    return but;
}

// A small arrow or alignment button; its text is shown as its tool tip.
butToolX* toolButton(QWidget* pPare, const QString& pName, const char* pIcon, const QString& pTip, int pX,
                     int pY) {
    auto* but = named(new butToolX(pPare), pName);
    but->setIcon(builtInIcon(QString::fromLatin1(pIcon)));
    but->setText(pTip);
    but->move(pX, pY);
    return but;
}

QRadioButton* radio(QWidget* pPare, const QString& pName, const QString& pText, int pX, int pY) {
    auto* rad = named(new QRadioButton(pText, pPare), pName);
    rad->move(pX, pY);
    return rad;
}

// A tab's page, in its tab at once: the controls made on it afterwards take their style once, where
// a page filled first would have them all styled again when it moves into its tab.
QWidget* page(QTabWidget* pTabs, const char* pName, const QString& sLabel) {
    auto* w = named(new QWidget(pTabs), pName);
    w->setStyleSheet(kPageStyl);
    pTabs->addTab(w, sLabel);
    return w;
}

} // namespace

// The window, its four tabs and all their controls, hidden; each control is wired to the
// operation that applies it.
void winMain::fSettCrea() {
    gSettShow = false;
    gSettWidt = 690;
    gSettHeig = 310;

    diaSett = named(new diaSkin(winWind, fraMenu, fL("diaSett"), gSettWidt, gSettHeig, -1, -1), "diaSett");
    connect(diaSett, &diaSkin::sClosed, this, &winMain::fSettClos);

    tabSett = named(new QTabWidget(diaSett), "tabSett");
    tabSett->setTabPosition(QTabWidget::North);
    tabSett->setGeometry(3, 32, 686, 276);
    tabSett->setCursor(Qt::ArrowCursor);
    tabSett->setStyleSheet("border:none;");

    // ---- Display tab: the frame and all lines together.
    tabRows = page(tabSett, "tabRows", fL("tabSett0"));
    QWidget* const P = tabRows;
    texRowsFram = heading(P, "texRowsFram", fL("texRowsFram"), 10, 10);

    texRowsLoca = heading(P, "texRowsLoca", fL("texRowsLoca"), 105, 10);
    auto* grpLoca = new grpSkin(P, 75, 70, 105, 30);
    butLocaUpup = toolButton(grpLoca, "butLocaUpup", ":/Imag/Velto_xupx.png", fL("butLocaUpup"), 29, 7);
    butLocaLeft = toolButton(grpLoca, "butLocaLeft", ":/Imag/Velto_xlef.png", fL("butLocaLeft"), 9, 27);
    butLocaCent = toolButton(grpLoca, "butLocaCent", ":/Imag/Velto_cent.png", fL("butLocaCent"), 29, 27);
    butLocaRigh = toolButton(grpLoca, "butLocaRigh", ":/Imag/Velto_xrig.png", fL("butLocaRigh"), 49, 27);
    butLocaDown = toolButton(grpLoca, "butLocaDown", ":/Imag/Velto_xdow.png", fL("butLocaDown"), 29, 47);
    connect(butLocaUpup, &QToolButton::clicked, this, &winMain::fRowsLocU);
    connect(butLocaLeft, &QToolButton::clicked, this, &winMain::fRowsLocL);
    connect(butLocaCent, &QToolButton::clicked, this, &winMain::fRowsLocC);
    connect(butLocaRigh, &QToolButton::clicked, this, &winMain::fRowsLocR);
    connect(butLocaDown, &QToolButton::clicked, this, &winMain::fRowsLocD);

    texRowsDime = heading(P, "texRowsDime", fL("texRowsDime"), 205, 10);
    auto* grpDime = new grpSkin(P, 75, 70, 205, 30);
    labRowsDimH = heading(grpDime, "labRowsDimH", "H.", 54, 7, 0);
    labRowsDimH->setMaximumWidth(20);
    spiRowsDimH =
        named(new butSpin(grpDime, 6, 7, objRowsWidt.mini, objRowsWidt.maxi, 2, objWind.basW), "spiRowsDimH");
    labRowsDimV = heading(grpDime, "labRowsDimV", "V.", 54, 32, 0);
    labRowsDimV->setMaximumWidth(20);
    // The spin boxes' ranges are those of the settings keys they show.
    const SettingsRange& oHone = confKeys::key(u"RowsHone").range;
    spiRowsDimV =
        named(new butSpin(grpDime, 6, 32, oHone.mini, oHone.maxi, 1, objRowsHeig.val0), "spiRowsDimV");
    connect(spiRowsDimH, qOverload<int>(&QSpinBox::valueChanged), this, &winMain::fRowsDimH);
    connect(spiRowsDimV, qOverload<int>(&QSpinBox::valueChanged), this, &winMain::fRowsDimV);

    texRowsSpac = heading(P, "texRowsSpac", fL("texRowsSpac"), 305, 10);
    auto* grpSpac = new grpSkin(P, 75, 40, 305, 30);
    const SettingsRange& oSpac = confKeys::key(u"RowsSpac").range;
    spiRowsSpac =
        named(new butSpin(grpSpac, 6, 7, oSpac.mini, oSpac.maxi, 1, objRowsSpac.val0), "spiRowsSpac");
    connect(spiRowsSpac, qOverload<int>(&QSpinBox::valueChanged), this, &winMain::fRowsSpac);

    texRowsBack = heading(P, "texRowsBack", fL("texRowsBack"), 405, 10);
    auto* grpBack = new grpSkin(P, 75, 40, 405, 30);
    butTextBack = iconButton(grpBack, "butTextBack", ":/Imag/Velto_colo.png", " " + fL("butTextBack"), 3, 3);
    connect(butTextBack, &QPushButton::clicked, this, &winMain::fRowsBack);

    labWindBack = heading(P, "labWindBack", fL("labWindBack"), 595, 10);
    auto* grpWind = new grpSkin(P, 80, 70, 595, 30);
    butWindBack = iconButton(grpWind, "butWindBack", ":/Imag/Velto_colo.png", " " + fL("butWindBack"), 3, 3);
    butTestCard = iconButton(grpWind, "butTestCard", ":/Imag/Velto_test.png", " " + fL("butTestCard"), 3, 28);
    for (QPushButton* but : {butWindBack, butTestCard})
        but->setFixedWidth(77); // the group is wider than the others: room for "Test card"
    connect(butWindBack, &QPushButton::clicked, this, &winMain::fWindBackDial);
    connect(butTestCard, &QPushButton::clicked, this, &winMain::fTestTogg);

    labSettLin1 = separator(P, "labSettLin1");

    texRowsText = heading(P, "texRowsText", fL("texRowsText"), 10, 120);

    labTextFont = heading(P, "labTextFont", fL("labTextFont"), 105, 120);
    auto* grpFont = new grpSkin(P, 75, 70, 105, 140);
    butFont = iconButton(grpFont, "butFont", ":/Imag/Velto_font.png", " " + fL("butFont"), 3, 4);
    butTextColo = iconButton(grpFont, "butTextColo", ":/Imag/Velto_colo.png", " " + fL("butTextColo"), 3, 28);
    connect(butFont, &QPushButton::clicked, this, &winMain::fRowsFont);
    connect(butTextColo, &QPushButton::clicked, this, &winMain::fRowsColo);

    labRowsOutl = heading(P, "labRowsOutl", fL("labRowsOutl"), 205, 120);
    auto* grpOutl = new grpSkin(P, 75, 70, 205, 140);
    const SettingsRange& oOutl = confKeys::key(u"Outl").range;
    spiRowsOutl =
        named(new butSpin(grpOutl, 6, 7, oOutl.mini, oOutl.maxi, 1, objRowsOutl.val0), "spiRowsOutl");
    butRowsOutl = iconButton(grpOutl, "butRowsOutl", ":/Imag/Velto_colo.png", " " + fL("butRowsOutl"), 3, 28);
    connect(spiRowsOutl, qOverload<int>(&QSpinBox::valueChanged), this, &winMain::fRowsOutlThik);
    connect(butRowsOutl, &QPushButton::clicked, this, &winMain::fRowsOutl);

    texRowsRota = heading(P, "texRowsRota", fL("texRowsRota"), 305, 120);
    auto* grpRota = new grpSkin(P, 75, 40, 305, 140);
    const SettingsRange& oRota = confKeys::key(u"Rota").range;
    spiRowsRota =
        named(new butDspi(grpRota, 6, 7, oRota.low, oRota.high, objRowsRota.dstp, objRowsRota.dbas, 1),
              "spiRowsRota");
    spiRowsRota->setSuffix(QStringLiteral("°"));
    connect(spiRowsRota, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &winMain::fRowsRota);

    labTextAliH = heading(P, "labTextAliH", fL("labTextAliH"), 405, 120, 80);
    auto* grpAliH = new grpSkin(P, 75, 40, 405, 140);
    butHoriLeft = toolButton(grpAliH, "butHoriLeft", ":/Imag/Velto_hori_left.png", fL("butHoriLeft"), 7, 7);
    butHoriCent = toolButton(grpAliH, "butHoriCent", ":/Imag/Velto_hori_cent.png", fL("butHoriCent"), 29, 7);
    butHoriRigh = toolButton(grpAliH, "butHoriRigh", ":/Imag/Velto_hori_righ.png", fL("butHoriRigh"), 51, 7);
    connect(butHoriLeft, &QToolButton::clicked, this, &winMain::fRowsHoriLef0);
    connect(butHoriCent, &QToolButton::clicked, this, &winMain::fRowsHoriCen0);
    connect(butHoriRigh, &QToolButton::clicked, this, &winMain::fRowsHoriRig0);

    labTextAliV = heading(P, "labTextAliV", fL("labTextAliV"), 505, 120, 80);
    auto* grpAliV = new grpSkin(P, 75, 40, 505, 140);
    butVertTopy = toolButton(grpAliV, "butVertTopy", ":/Imag/Velto_vert_topy.png", fL("butVertTopy"), 7, 7);
    butVertCent = toolButton(grpAliV, "butVertCent", ":/Imag/Velto_vert_cent.png", fL("butVertCent"), 29, 7);
    butVertBott = toolButton(grpAliV, "butVertBott", ":/Imag/Velto_vert_bott.png", fL("butVertBott"), 51, 7);
    connect(butVertTopy, &QToolButton::clicked, this, &winMain::fRowsVertTop0);
    connect(butVertCent, &QToolButton::clicked, this, &winMain::fRowsVertCen0);
    connect(butVertBott, &QToolButton::clicked, this, &winMain::fRowsVertBot0);

    auto* labVers = named(new QLabel("Version " + gVers, P), "labVers");
    labVers->setAlignment(Qt::AlignCenter);
    labVers->setStyleSheet("color:" PAL_ACCENT ";border:1px solid " PAL_ACCENT ";");
    labVers->setGeometry(600, 217, 75, 25);

    // ---- Advanced tab: one column per line.
    tabShed = page(tabSett, "tabShed", fL("tabSett1"));
    fSettCreaShed();

    // ---- General tab: grid, language, task bar, second lines, jump step.
    tabGene = page(tabSett, "tabGene", fL("tabSett2"));
    QWidget* const G = tabGene;
    labGridFont = heading(G, "labGridFont", fL("labGridFont"), 10, 10);
    auto* grpGridFont = new grpSkin(G, 75, 40, 10, 30);
    butGridFont = iconButton(grpGridFont, "butGridFont", ":/Imag/Velto_font.png", " " + fL("butFont"), 3, 3);
    connect(butGridFont, &QPushButton::clicked, this, &winMain::fGridFontDial);

    labGridColo = heading(G, "labGridColo", fL("labGridColo"), 110, 10);
    auto* grpGridColo = new grpSkin(G, 75, 40, 110, 30);
    radGridDark = radio(grpGridColo, "radGridDark", fL("radGridDark"), 3, 3);
    radGridWhit = radio(grpGridColo, "radGridWhit", fL("radGridWhit"), 3, 19);
    (gGridColoDark ? radGridDark : radGridWhit)->setChecked(true);
    connect(radGridDark, &QRadioButton::clicked, this, &winMain::fGridColoTogg);
    connect(radGridWhit, &QRadioButton::clicked, this, &winMain::fGridColoTogg);

    labWorkLang = heading(G, "labWorkLang", fL("labWorkLang"), 310, 10);
    auto* grpLang = new grpSkin(G, 75, 40, 310, 30);
    radLangEngl = radio(grpLang, "radLangEngl", QStringLiteral("English"), 3, 3);
    radLangOthe = radio(grpLang, "radLangOthe", fL("radLangOthe"), 3, 19);
    (gLang == 1 ? radLangOthe : radLangEngl)->setChecked(true);
    if (!QFile::exists(QStringLiteral("./Velto_Lang.txt"))) {
        radLangOthe->setEnabled(false);
        radLangOthe->setStyleSheet(gExplDisa);
    }
    connect(radLangEngl, &QRadioButton::clicked, this, &winMain::fLAll);
    connect(radLangOthe, &QRadioButton::clicked, this, &winMain::fLAll);

    labTaskShow = heading(G, "labTaskShow", fL("labTaskShow"), 410, 10, 80);
    auto* grpTask = new grpSkin(G, 75, 40, 410, 30);
    radTaskShow = radio(grpTask, "radTaskShow", fL("radTaskShow"), 3, 3);
    radTaskHide = radio(grpTask, "radTaskHide", fL("radTaskHide"), 3, 19);
    radTaskHide->setChecked(true);
    connect(radTaskShow, &QRadioButton::clicked, this, &winMain::fWindTask);
    connect(radTaskHide, &QRadioButton::clicked, this, &winMain::fWindTask);

    // The projection screen by name, or automatic; kept at once in its own small file.
    labScreProj = heading(G, "labScreProj", fL("labScreProj"), 510, 10, 160);
    auto* grpScre = new grpSkin(G, 160, 40, 510, 30);
    cmbScreProj = named(new QComboBox(grpScre), "cmbScreProj");
    cmbScreProj->setGeometry(3, 9, 154, 22);
    // Chosen with the mouse only: the keys step the titles, and a wheel turned over it by chance
    // must not move the projection (eventFilter).
    cmbScreProj->setFocusPolicy(Qt::NoFocus);
    cmbScreProj->installEventFilter(this);
    fScreList();
    connect(cmbScreProj, qOverload<int>(&QComboBox::currentIndexChanged), this, &winMain::fScreChoo);

    labSettLin2 = separator(G, "labSettLin2");

    chkSecoText = named(new QCheckBox(fL("chkSecoText"), G), "chkSecoText");
    chkSecoText->setMinimumWidth(200);
    chkSecoText->move(10, 120);
    chkSecoText->setChecked(gSecoText);
    connect(chkSecoText, &QCheckBox::stateChanged, this, &winMain::fRowsSeco);
    chkSecoItal = named(new QCheckBox(fL("chkSecoItal"), G), "chkSecoItal");
    chkSecoItal->setMinimumWidth(200);
    chkSecoItal->move(10, 140);
    chkSecoItal->setChecked(gSecoItal);
    connect(chkSecoItal, &QCheckBox::stateChanged, this, &winMain::fRowsItal);

    labJumpBase = heading(G, "labJumpBase", fL("labJumpBase"), 60, 167, 140);
    const SettingsRange& oJump = confKeys::key(u"JumpBase").range;
    spiJumpBase = named(new butDspi(G, 10, 165, oJump.low, oJump.high, 0.1, gJumpBase, 1), "spiJumpBase");
    spiJumpBase->setSuffix(QStringLiteral("s"));
    connect(spiJumpBase, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &winMain::fJumpBase);

    // ---- Save / Load tab.
    tabSave = page(tabSett, "tabSave", fL("tabSett3"));
    fSettCreaSave();

    fSettAdapt();
}

// The Advanced tab: read-outs on the left, then a caption column and one column of controls
// for each of lines 1 to 4 and for all lines together.
void winMain::fSettCreaShed() {
    QWidget* const P = tabShed;

    // Read-outs, filled while "show stats" is on.
    static constexpr int kOutY[] = {25, 40, 55, 70, 85, 100, 115, 130, 145, 160, 175, 190, 213};
    QLabel** const outs[] = {&labScreSize, &labRowsCent, &labRowsLoca, &labRowsSize,
                             &labMenuLoca, &labMenuSize, &labGridLoca, &labGridSize,
                             &labGridCol3, &labGridCol4, &labGridCol5, &labGridCol6};
    static const char* const kOutName[] = {"labScreSize", "labRowsCent", "labRowsLoca", "labRowsSize",
                                           "labMenuLoca", "labMenuSize", "labGridLoca", "labGridSize",
                                           "labGridCol3", "labGridCol4", "labGridCol5", "labGridCol6"};
    for (int i = 0; i < 12; ++i) {
        *outs[i] = heading(P, kOutName[i], QString(), 10, kOutY[i], 120);
        (*outs[i])->setStyleSheet(gExplStyl);
    }
    radShedStat = radio(P, "radShedStat", fL("radShedStat"), 10, kOutY[12]);
    radShedStat->setAutoExclusive(false);
    radShedStat->setChecked(gShedStat);
    connect(radShedStat, &QRadioButton::clicked, this, &winMain::fShedStatShow);

    // Captions, right-aligned, two pixels below their row (the visibility row excepted).
    enum Row {
        Show = 28,
        Text = 48,
        Back = 70,
        Heig = 94,
        Spac = 118,
        Rota = 142,
        Hori = 167,
        Vert = 189,
        Outl = 212
    };
    auto caption = [&](const char* pName, const char* pKey, int pY) {
        QLabel* lab = heading(P, pName, fL(pKey), 140, pY, 0);
        lab->setFixedSize(92, 20);
        lab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return lab;
    };
    labShedShow = caption("labShedShow", "labShedShow", Show);
    labShedText = caption("labShedText", "labShedText", Text + 2);
    labShedBack = caption("labShedBack", "labShedBack", Back + 2);
    labShedHeig = caption("labShedHeig", "labShedHeig", Heig + 2);
    labShedSpac = caption("labShedSpac", "labShedSpac", Spac + 2);
    labShedRota = caption("labShedRota", "labShedRota", Rota + 2);
    labShedHori = caption("labShedHori", "labTextAliH", Hori + 2);
    labShedVert = caption("labShedVert", "labTextAliV", Vert + 2);
    labShedOutl = caption("labShedOutl", "labRowsOutl", Outl + 2);

    // Column N: x of its controls, x of its separator; N 0 is "All lines".
    static constexpr int kColX[] = {609, 249, 339, 429, 519};
    static constexpr int kLinX[] = {600, 240, 330, 420, 510};
    QLabel** const lins[] = {&labShedLin0, &labShedLin1, &labShedLin2, &labShedLin3, &labShedLin4};
    QLabel** const tits[] = {&labShedTit0, &labShedTit1, &labShedTit2, &labShedTit3, &labShedTit4};
    QRadioButton** const shos[] = {nullptr, &radShedSho1, &radShedSho2, &radShedSho3, &radShedSho4};
    QPushButton** const fons[] = {&butShedFon0, &butShedFon1, &butShedFon2, &butShedFon3, &butShedFon4};
    QPushButton** const fors[] = {&butShedFor0, &butShedFor1, &butShedFor2, &butShedFor3, &butShedFor4};
    QPushButton** const bacs[] = {&butShedBac0, &butShedBac1, &butShedBac2, &butShedBac3, &butShedBac4};
    QSpinBox** const heis[] = {&spiShedHei0, &spiShedHei1, &spiShedHei2, &spiShedHei3, &spiShedHei4};
    QSpinBox** const spas[] = {&spiShedSpa0, &spiShedSpa1, &spiShedSpa2, &spiShedSpa3, nullptr};
    QDoubleSpinBox** const rots[] = {&spiShedRot0, &spiShedRot1, &spiShedRot2, &spiShedRot3, &spiShedRot4};
    QSpinBox** const outl[] = {&spiShedOut0, &spiShedOut1, &spiShedOut2, &spiShedOut3, &spiShedOut4};
    QPushButton** const ouls[] = {&butShedOut0, &butShedOut1, &butShedOut2, &butShedOut3, &butShedOut4};
    butToolX** const hols[] = {&butShedHoL0, &butShedHoL1, &butShedHoL2, &butShedHoL3, &butShedHoL4};
    butToolX** const hocs[] = {&butShedHoC0, &butShedHoC1, &butShedHoC2, &butShedHoC3, &butShedHoC4};
    butToolX** const hors[] = {&butShedHoR0, &butShedHoR1, &butShedHoR2, &butShedHoR3, &butShedHoR4};
    butToolX** const vets[] = {&butShedVeT0, &butShedVeT1, &butShedVeT2, &butShedVeT3, &butShedVeT4};
    butToolX** const vecs[] = {&butShedVeC0, &butShedVeC1, &butShedVeC2, &butShedVeC3, &butShedVeC4};
    butToolX** const vebs[] = {&butShedVeB0, &butShedVeB1, &butShedVeB2, &butShedVeB3, &butShedVeB4};

    // The operations of each column: "All lines" first, then lines 1 to 4.
    using Oper = void (winMain::*)();
    static constexpr Oper kFon[] = {&winMain::fRowsFont, &winMain::fRowsFon1, &winMain::fRowsFon2,
                                    &winMain::fRowsFon3, &winMain::fRowsFon4};
    static constexpr Oper kFor[] = {&winMain::fRowsColo, &winMain::fRowsCol1, &winMain::fRowsCol2,
                                    &winMain::fRowsCol3, &winMain::fRowsCol4};
    static constexpr Oper kBac[] = {&winMain::fRowsBack, &winMain::fRowsBac1, &winMain::fRowsBac2,
                                    &winMain::fRowsBac3, &winMain::fRowsBac4};
    static constexpr Oper kOut[] = {&winMain::fRowsOutl, &winMain::fRowsOut1, &winMain::fRowsOut2,
                                    &winMain::fRowsOut3, &winMain::fRowsOut4};
    static constexpr Oper kHoL[] = {&winMain::fRowsHoriLef0, &winMain::fRowsHoriLef1, &winMain::fRowsHoriLef2,
                                    &winMain::fRowsHoriLef3, &winMain::fRowsHoriLef4};
    static constexpr Oper kHoC[] = {&winMain::fRowsHoriCen0, &winMain::fRowsHoriCen1, &winMain::fRowsHoriCen2,
                                    &winMain::fRowsHoriCen3, &winMain::fRowsHoriCen4};
    static constexpr Oper kHoR[] = {&winMain::fRowsHoriRig0, &winMain::fRowsHoriRig1, &winMain::fRowsHoriRig2,
                                    &winMain::fRowsHoriRig3, &winMain::fRowsHoriRig4};
    static constexpr Oper kVeT[] = {&winMain::fRowsVertTop0, &winMain::fRowsVertTop1, &winMain::fRowsVertTop2,
                                    &winMain::fRowsVertTop3, &winMain::fRowsVertTop4};
    static constexpr Oper kVeC[] = {&winMain::fRowsVertCen0, &winMain::fRowsVertCen1, &winMain::fRowsVertCen2,
                                    &winMain::fRowsVertCen3, &winMain::fRowsVertCen4};
    static constexpr Oper kVeB[] = {&winMain::fRowsVertBot0, &winMain::fRowsVertBot1, &winMain::fRowsVertBot2,
                                    &winMain::fRowsVertBot3, &winMain::fRowsVertBot4};

    // Icon-only push buttons of a column: narrow enough for two side by side.
    auto smallButton = [&](const QString& pName, const char* pIcon, int pX, int pY) {
        QPushButton* but = iconButton(P, pName, pIcon, QString(), pX, pY);
        but->setFixedSize(38, 22);
        return but;
    };

    // The spin boxes' ranges are those of the line keys they show.
    const SettingsRange& oHeig = confKeys::key(u"Heig").range;
    const SettingsRange& oSpac = confKeys::key(u"Spac").range;
    const SettingsRange& oRota = confKeys::key(u"Rota").range;
    const SettingsRange& oOutl = confKeys::key(u"Outl").range;
    for (int n = 0; n <= 4; ++n) {
        const int x = kColX[n];
        const QString N = QString::number(n);
        const objRows& r = lineRecord(n);

        *lins[n] = named(new QLabel(P), "labShedLin" + N);
        (*lins[n])->setStyleSheet(kLineStyl);
        (*lins[n])->setGeometry(kLinX[n], 10, 1, 230);

        *tits[n] = heading(P, "labShedTit" + N, fL("labShedTit" + N), x, 10, 80);

        if (shos[n]) {
            QRadioButton* sho = radio(P, "radShedSho" + N, QString(), x, Show);
            sho->setAutoExclusive(false);
            sho->setChecked(r.show);
            connect(sho, &QRadioButton::clicked, this, &winMain::fShedNumb);
            *shos[n] = sho;
        }

        *fons[n] = smallButton("butShedFon" + N, ":/Imag/Velto_font.png", x - 1, Text);
        *fors[n] = smallButton("butShedFor" + N, ":/Imag/Velto_colo.png", x + 42, Text);
        *bacs[n] = smallButton("butShedBac" + N, ":/Imag/Velto_colo.png", x - 1, Back);
        connect(*fons[n], &QPushButton::clicked, this, kFon[n]);
        connect(*fors[n], &QPushButton::clicked, this, kFor[n]);
        connect(*bacs[n], &QPushButton::clicked, this, kBac[n]);

        auto* hei = named(new butSpin(P, x, Heig, oHeig.mini, oHeig.maxi, 1, r.heig), "spiShedHei" + N);
        *heis[n] = hei;
        connect(hei, qOverload<int>(&QSpinBox::valueChanged), this,
                n == 0 ? &winMain::fRowsDimV : &winMain::fShedHeig);

        if (spas[n]) {
            auto* spa = named(new butSpin(P, x, Spac, oSpac.mini, oSpac.maxi, 1, r.spac), "spiShedSpa" + N);
            *spas[n] = spa;
            connect(spa, qOverload<int>(&QSpinBox::valueChanged), this,
                    n == 0 ? &winMain::fRowsSpac : &winMain::fShedSpac);
        }

        auto* rot = named(new butDspi(P, x, Rota, oRota.low, oRota.high, objRowsRota.dstp, r.rota, 1),
                          "spiShedRot" + N);
        rot->setSuffix(QStringLiteral("°"));
        *rots[n] = rot;
        connect(rot, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                n == 0 ? &winMain::fRowsRota : &winMain::fShedRota);

        auto tool = [&](const QString& pStem, const char* pIcon, const QString& pTip, int pX, int pY) {
            return toolButton(P, pStem + N, pIcon, fL(pTip), pX, pY);
        };
        *hols[n] = tool("butShedHoL", ":/Imag/Velto_hori_left.png", "butHoriLeft", x, Hori);
        *hocs[n] = tool("butShedHoC", ":/Imag/Velto_hori_cent.png", "butHoriCent", x + 22, Hori);
        *hors[n] = tool("butShedHoR", ":/Imag/Velto_hori_righ.png", "butHoriRigh", x + 44, Hori);
        *vets[n] = tool("butShedVeT", ":/Imag/Velto_vert_topy.png", "butVertTopy", x, Vert);
        *vecs[n] = tool("butShedVeC", ":/Imag/Velto_vert_cent.png", "butVertCent", x + 22, Vert);
        *vebs[n] = tool("butShedVeB", ":/Imag/Velto_vert_bott.png", "butVertBott", x + 44, Vert);
        connect(*hols[n], &QToolButton::clicked, this, kHoL[n]);
        connect(*hocs[n], &QToolButton::clicked, this, kHoC[n]);
        connect(*hors[n], &QToolButton::clicked, this, kHoR[n]);
        connect(*vets[n], &QToolButton::clicked, this, kVeT[n]);
        connect(*vecs[n], &QToolButton::clicked, this, kVeC[n]);
        connect(*vebs[n], &QToolButton::clicked, this, kVeB[n]);

        auto* out = named(new butSpin(P, x, Outl, oOutl.mini, oOutl.maxi, 1, r.outl), "spiShedOut" + N);
        *outl[n] = out;
        *ouls[n] = smallButton("butShedOut" + N, ":/Imag/Velto_colo.png", x + 42, Outl);
        connect(out, qOverload<int>(&QSpinBox::valueChanged), this,
                n == 0 ? &winMain::fRowsOutlThik : &winMain::fShedOutl);
        connect(*ouls[n], &QPushButton::clicked, this, kOut[n]);
    }

    // The separators stay whole over the controls beside them.
    for (QLabel** lin : lins)
        (*lin)->raise();

    // Masks over the columns of switched-off lines; the display layout shows and sizes them.
    QFrame** const hids[] = {&fraShedHid1, &fraShedHid2, &fraShedHid3, &fraShedHid4};
    for (int n = 1; n <= 4; ++n) {
        auto* hid = named(new QFrame(P), "fraShedHid" + QString::number(n));
        hid->setStyleSheet(gHideStyl);
        hid->setGeometry(kColX[n], Show, 73, 205);
        hid->hide();
        *hids[n - 1] = hid;
    }
}

// The Save / Load tab: the two save buttons and the three loads.
void winMain::fSettCreaSave() {
    QWidget* const P = tabSave;
    auto button = [&](QWidget* pGrp, const char* pName, const char* pIcon, int pY) {
        QPushButton* but = iconButton(pGrp, pName, pIcon, " " + fL(pName), 3, pY);
        but->setMinimumWidth(280);
        but->setStyleSheet("color:" PAL_WHITE ";border:none;");
        return but;
    };
    auto* grpSave = new grpSkin(P, 297, 70, 10, 10);
    butSettSavG = button(grpSave, "butSettSavG", ":/Imag/Velto_sett_save.png", 5);
    butSettSavF = button(grpSave, "butSettSavF", ":/Imag/Velto_sett_save.png", 30);
    labSettLin4 = separator(P, "labSettLin4");
    auto* grpLoad = new grpSkin(P, 297, 95, 10, 120);
    butSettLoaG = button(grpLoad, "butSettLoaG", ":/Imag/Velto_sett_load.png", 5);
    butSettLoaF = button(grpLoad, "butSettLoaF", ":/Imag/Velto_sett_load.png", 30);
    butSettLoaB = button(grpLoad, "butSettLoaB", ":/Imag/Velto_base.png", 55);
    connect(butSettSavG, &QPushButton::clicked, this, &winMain::fSettSaveGene);
    connect(butSettSavF, &QPushButton::clicked, this, &winMain::fSettSaveFile);
    connect(butSettLoaG, &QPushButton::clicked, this, &winMain::fSettGeneDial);
    connect(butSettLoaF, &QPushButton::clicked, this, &winMain::fSettFileDial);
    connect(butSettLoaB, &QPushButton::clicked, this, &winMain::fSettBaseDial);
}

// Opens the window next to the control bar, or closes it; the sample text follows either way.
void winMain::fSettShow() {
    // gSett stays off until fSettEnab has run, so a click on the settings button during start-up
    // has no effect.
    if (!gSett || !diaSett) return;
    // Only a logo still showing: hiding it runs the end of the start-up, which would read the
    // general settings again over what the operator set without a title file.
    if (gLogo) fWindLogoHide();
    if (gInfoDial) {
        gInfoDial = false;
        if (diaInfo) diaInfo->fGridClos();
    }
    // A pending question about leaving the program is withdrawn, so it does not stay open beside
    // the settings.
    if (gExitDial) fWindExitCanc();
    if (diaSett->isVisible()) {
        fSettClos();
    } else {
        // The place is worked out again at each opening, since the control bar may have been moved
        // since the last time.
        diaSett->fRePosi();
        // Has to be set before the fRowsInit call at the end, so that the sample text is decided
        // with the window counted as open.
        gSettShow = true;
        diaSett->show();
        diaSett->raise();
        diaSett->setFocus();
        // Without a title file the background depends on whether this window is open, so it is
        // painted again; fSettClos does the same on closing.
        if (!gWork) fWindBack();
    }
    fRowsInit();
}

void winMain::fSettClos() {
    // Cleared before fRowsInit for the same reason as it is set early in fSettShow. The method
    // also runs from fSettBase, where the window may be closed already; hiding it again does no
    // harm.
    gSettShow = false;
    fRowsInit();
    if (diaSett) diaSett->hide();
    if (!gWork) fWindBack();
    if (gGridShow) fGridFocus();
}

// Ends the locked state from the start-up: fMenuCrea gives the button its disabled picture, and
// fSettShow refuses to open until this flag is set.
void winMain::fSettEnab() {
    gSett = true;
    if (butSett) butSett->setIcon(QIcon(QStringLiteral(":/Imag/Velto_sett_enab.png")));
    fSettAdapt();
}

// A load button is live only while its file exists; file settings need a loaded title file.
void winMain::fSettAdapt() {
    // Sets usability and colour together, so a button never looks live while it is not. The null
    // test allows calls from fConfDial or fSettEnab before the buttons are made.
    const auto follow = [](QPushButton* pBut, bool pOn) {
        if (!pBut) return;
        pBut->setEnabled(pOn);
        pBut->setStyleSheet(pOn ? kLoadEnab : kLoadDisa);
    };
    follow(butSettLoaG, gSettGene);
    // Both conditions are needed. fConfDial can find a settings file for a title file just chosen
    // while gWork is still false, and until that is true there is no loaded title file to read
    // again.
    follow(butSettLoaF, gSettFile && gWork);
    follow(butSettSavF, gWork);
    // The jump step concerns timed playback, so its caption and box are shown only for a SubRip
    // file. Their value is kept and saved even while they are hidden.
    if (labJumpBase) labJumpBase->setVisible(gSrtx);
    if (spiJumpBase) spiJumpBase->setVisible(gSrtx);
}
