// Settings: the settings files, presets and the settings choice, and the settings window.

#include "Velto_winMain.h"

#include "BoundedFile.h"
#include "FontWeight.h"
#include "SettingsFile.h"
#include "TitlePaths.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTimer>

// ================================================================ settings file, presets and choice

namespace {

const char* const kConfBuiltIn = ":/Help/Velto_Default.cfg";
constexpr qint64 kConfMaxBytes = 4 * 1024 * 1024;

// The screen takes a colour; until the screen colour operations exist this is their one effect.
void paintScreen(QWidget* pWind, const QString& pColo) {
    if (pWind) pWind->setStyleSheet("background-color:" + pColo + ";color:#ffffff;border:none;");
}

} // namespace

QString winMain::fConfPath(int pConf) const {
    if (pConf == 1) return gHome + "velto.cfg";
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
    if (!readInputFile(fConfPath(gConf), kConfMaxBytes, oBytes, sReason)) return;
    for (const SettingsEntry& oEntr : SettingsFile::parse(oBytes))
        fConfConf(oEntr.key, oEntr.value);
    fConfSprd();
}

void winMain::fConfConf(QString pVari, QString pValu) {
    const int iV = SettingsFile::toInt(pValu);
    const bool bV = SettingsFile::toBool(pValu);
    const QString& sV = pValu;
    const int iWidt = objWind.widt;
    const int iHeig = objWind.heig;

    // Line keys: "Row", the line 0 to 4, a suffix.
    if (pVari.size() > 4 && pVari.startsWith(QLatin1String("Row")) && pVari[3] >= QLatin1Char('0') &&
        pVari[3] <= QLatin1Char('4')) {
        const int iR = pVari[3].unicode() - '0';
        const QString sSuff = pVari.mid(4);
        objRows& r = fRowsRecd(iR);
        QRadioButton* const lShow[5] = {nullptr, radShedSho1, radShedSho2, radShedSho3, radShedSho4};
        if (sSuff == "BackColo") {
            r.colB = SettingsFile::toColour(sV, gRowsBack);
        } else if (sSuff == "FontItal") {
            r.font.setItalic(bV);
        } else if (sSuff == "FontName") {
            r.font.setFamily(sV == "?" ? gSystFontFami : sV);
        } else if (sSuff == "FontSize") {
            if (iV > 0) r.font.setPointSize(iV);
        } else if (sSuff == "FontWeig") {
            // Off the 0..99 scale a weight means nothing; the font keeps its own.
            if (iV >= 0 && iV <= 99) r.font.setWeight(legacyToWeight(iV));
        } else if (sSuff == "Heig") {
            r.heig = SettingsFile::inRange(iV, objRowsHeig.mini, objRowsHeig.maxi, objRowsHeig.val0);
            r.savH = r.heig;
        } else if (sSuff == "Hori") {
            r.hori = iV;
        } else if (sSuff == "Outl") {
            r.outl = iV;
        } else if (sSuff == "OutlColo") {
            r.colO = SettingsFile::toColour(sV, gOutlColo);
        } else if (sSuff == "Rota") {
            r.rota = SettingsFile::toDecimal(sV);
        } else if (sSuff == "Show") {
            r.show = bV;
            if (lShow[iR]) lShow[iR]->setChecked(bV);
        } else if (sSuff == "Spac") {
            // Line 4 has no spacing below it.
            if (iR == 4) return;
            r.spac = SettingsFile::inRange(iV, objRowsSpac.mini, objRowsSpac.maxi, objRowsSpac.val0);
            r.savS = r.spac;
        } else if (sSuff == "TextColo") {
            r.colF = SettingsFile::toColour(sV, gRowsColo);
        } else if (sSuff == "Vert") {
            r.vert = iV;
        } else if (sSuff == "Widt") {
            r.widt = SettingsFile::inRange(iV, objRowsWidt.mini, objRowsWidt.maxi, objWind.basW);
        } else if (sSuff == "-X") {
            r.x = iV;
        } else if (sSuff == "-Y") {
            r.y = iV;
        }
        return;
    }

    if (pVari == "Grid-H") {
        diaGrid->iH = iV;
    } else if (pVari == "Grid-W") {
        diaGrid->iW = iV;
    } else if (pVari == "Grid-X") {
        diaGrid->iX = iV < 0 ? (iWidt - diaGrid->iW) / 2 : iV;
    } else if (pVari == "Grid-Y") {
        diaGrid->iY = iV < 0 ? iHeig - fraMenu->iH - diaGrid->iH : iV;
    } else if (pVari == "GridFontFami") {
        gGridFont.setFamily(sV == "?" ? gSystFontFami : sV);
    } else if (pVari == "GridFontSize") {
        if (iV > 0) gGridFont.setPointSize(iV);
    } else if (pVari == "JumpBase") {
        // The step in force is the one its box shows: rounded to a tenth and within the box's
        // range, also when the box showed that value already.
        const double dJump = SettingsFile::toDecimal(sV);
        if (spiJumpBase) {
            spiJumpBase->setValue(dJump);
            gJumpBase = spiJumpBase->value();
        } else {
            gJumpBase = qBound(0.1, qRound(dJump * 10.0) / 10.0, 1.0);
        }
    } else if (pVari == "Lang") {
        gLang = iV == 1 ? 1 : 0;
        QRadioButton* rEngl = radLangEngl ? radLangEngl : findChild<QRadioButton*>("radLangEngl");
        QRadioButton* rOthe = radLangOthe ? radLangOthe : findChild<QRadioButton*>("radLangOthe");
        if (gLang == 1 && rOthe) rOthe->setChecked(true);
        if (gLang == 0 && rEngl) rEngl->setChecked(true);
    } else if (pVari == "MenuLink") {
        diaGrid->bLink = bV;
        // Before the first title file the bar stays free.
        if (!g1rst) fraMenu->bLink = bV;
        if (butGridLink)
            butGridLink->setIcon(QIcon(QPixmap(bV ? ":/Imag/Velto_link_none.png" : ":/Imag/Velto_link_done.png")));
    } else if (pVari == "Menu-H") {
        fraMenu->iH = iV;
    } else if (pVari == "Menu-W") {
        // The general and built-in settings let the bar take the width of what it shows.
        if (!gWork && gConf <= 1)
            fMenuAdapt(0);
        else if (gWork && gConf == 1)
            fMenuAdapt(gSrtx ? 2 : 1);
        else
            fraMenu->iW = iV;
    } else if (pVari == "Menu-X") {
        fraMenu->iX = iV < 0 || gConf <= 1 ? (iWidt - fraMenu->iW) / 2 : iV;
    } else if (pVari == "Menu-Y") {
        fraMenu->iY = iV < 0 ? iHeig - fraMenu->iH : iV;
    } else if (pVari == "RowsHone") {
        objRowsHeig.valu = SettingsFile::inRange(iV, objRowsHeig.mini, objRowsHeig.maxi, objRowsHeig.val0);
    } else if (pVari == "RowsNumb") {
        objRowsNumb.valu = SettingsFile::inRange(iV, objRowsNumb.mini, objRowsNumb.maxi, objRowsNumb.val0);
    } else if (pVari == "RowsSpac") {
        objRowsSpac.valu = SettingsFile::inRange(iV, objRowsSpac.mini, objRowsSpac.maxi, objRowsSpac.val0);
    } else if (pVari == "Rows-H") {
        fraRows->iH = iV;
    } else if (pVari == "Rows-W") {
        fraRows->iW = SettingsFile::inRange(iV, objRowsWidt.mini, objRowsWidt.maxi, objWind.basW);
    } else if (pVari == "Rows-X") {
        fraRows->iX = iV;
    } else if (pVari == "Rows-Y") {
        fraRows->iY = iV;
    } else if (pVari == "TextSecoItal") {
        gSecoItal = bV;
        if (bV && chkSecoItal) chkSecoItal->setChecked(true);
    } else if (pVari == "TextSecoText") {
        gSecoText = bV;
        if (bV && chkSecoText) chkSecoText->setChecked(true);
    } else if (pVari == "WindBack") {
        gWindBack = SettingsFile::toScreenColour(sV);
    } else if (pVari == "test") {
        QMessageBox::information(this, "test",
                                 QString("objRow1.spac %1, objRow2.spac %2").arg(objRow1.spac).arg(objRow2.spac));
    }
    // Cent-H, Cent-V (the centre follows the frame), Row4Spac and unknown keys: nothing.
}

void winMain::fConfSprd() {
    if (gLang == 1) fLAll();
    // SCREEN COLOUR CALL SITE: fWindBack() once it exists.
    if (!gLogo) paintScreen(winWind, gWindBack);
    gRowsFont = objRow0.font;
    fRowsFramCent();
    fRowsAdapt();
    fraMenu->move(fraMenu->iX, fraMenu->iY);
    diaGrid->setGeometry(diaGrid->iX, diaGrid->iY, diaGrid->iW, diaGrid->iH);
}

// The state as general (gConf 1) or file settings (gConf 2). The file is replaced whole or not at
// all; only a file that was written counts as existing, and a failure is told with its reason.
void winMain::fConfWrit() {
    if (gConf != 1 && gConf != 2) return;
    if (gConf == 2 && gFile.isEmpty()) return;
    const QString sConf = fConfPath(gConf);

    QString s;
    auto add = [&](const QString& pKey, const QString& pValu) {
        s += fConfWritLine(pKey + "=" + pValu, SettingsFile::comment(pKey));
    };
    auto num = [](int i) { return QString::number(i); };
    add("Cent-H", num(gRowsHcen));
    add("Cent-V", num(gRowsVcen));
    add("Grid-H", num(diaGrid->iH));
    add("Grid-W", num(diaGrid->iW));
    add("Grid-X", num(diaGrid->iX));
    add("Grid-Y", num(diaGrid->iY));
    add("GridFontFami", gGridFont.family());
    add("GridFontSize", num(gGridFont.pointSize()));
    add("JumpBase", SettingsFile::jumpText(gJumpBase));
    add("Lang", num(gLang));
    add("MenuLink", SettingsFile::boolText(diaGrid->bLink));
    add("Menu-H", num(fraMenu->iH));
    add("Menu-W", num(fraMenu->iW));
    add("Menu-X", num(fraMenu->iX));
    add("Menu-Y", num(fraMenu->iY));
    for (int iR = 0; iR <= 4; ++iR)
        s += fConfWritRowx(iR);
    add("RowsHone", num(objRowsHeig.valu));
    add("RowsNumb", num(objRowsNumb.valu));
    add("RowsSpac", num(objRowsSpac.valu));
    add("Rows-H", num(fraRows->iH));
    add("Rows-W", num(fraRows->iW));
    add("Rows-X", num(fraRows->iX));
    add("Rows-Y", num(fraRows->iY));
    add("TextSecoItal", SettingsFile::boolText(gSecoItal));
    add("TextSecoText", SettingsFile::boolText(gSecoText));
    add("WindBack", gWindBack);

    QSaveFile oSave(sConf);
    const QByteArray oBytes = SettingsFile::fileBytes(s);
    const bool bDone = oSave.open(QIODevice::WriteOnly) && oSave.write(oBytes) == oBytes.size() && oSave.commit();
    if (!bDone) {
        const QString sReason = oSave.errorString();
        oSave.cancelWriting();
        messSkin oMess;
        oMess.fMess(this, fraMenu, fL("msgConfWriteFail") + "|" + sConf + "|" + sReason, fL("butOkOk"), "");
        return;
    }
    if (gConf == 1)
        gSettGene = true;
    else
        gSettFile = true;
    // SETTINGS WINDOW CALL SITE: fSettAdapt() updates the load buttons here once the window exists.
    messSkin oMess;
    oMess.fMess(this, fraMenu, fL("msgConfWriteDone"), fL("butOkOk"), "");
}

// The 17 lines of line iR (0 for the all-lines record). A line the loaded file does not use is
// written with the all-lines record.
QString winMain::fConfWritRowx(int iR) {
    const objRows& r = gGridCols < iR ? objRow0 : fRowsRecd(iR);
    const QString sRow = "Row" + QString::number(iR);
    const QStringList lValu = {SettingsFile::colourText(r.colB),
                               SettingsFile::boolText(r.font.italic()),
                               r.font.family(),
                               QString::number(r.font.pointSize()),
                               QString::number(weightToLegacy(r.font.weight())),
                               QString::number(r.heig),
                               QString::number(r.hori),
                               QString::number(r.outl),
                               SettingsFile::colourText(r.colO),
                               SettingsFile::rotationText(r.rota),
                               SettingsFile::boolText(r.show),
                               QString::number(r.spac),
                               SettingsFile::colourText(r.colF),
                               QString::number(r.vert),
                               QString::number(r.widt),
                               QString::number(r.x),
                               QString::number(r.y)};
    const QStringList& lSuff = SettingsFile::lineSuffixes();
    QString s;
    for (int i = 0; i < lSuff.size(); ++i) {
        const QString sKey = sRow + lSuff.at(i);
        s += fConfWritLine(sKey + "=" + lValu.at(i), SettingsFile::comment(sKey));
    }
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
    gSettGene = QFileInfo(fConfPath(1)).isFile();
    gSettFile = !gFile.isEmpty() && QFileInfo(fConfPath(2)).isFile();
    // SETTINGS WINDOW CALL SITE: fSettAdapt() updates the load buttons here once the window exists.

    // Only the latest dialog is kept.
    delete diaConf;
    diaConf = new diaConfSkin(winWind, fraMenu, fL("diaConf"), 300, 170, -1, -1);
    const QString sOn = "background-color:transparent;color:#ffffff;border:none;";
    const QString sOff = "background-color:transparent;color:#555555;border:none;";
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

    gConfDial = true;
    diaConf->setModal(true);
    diaConf->exec();
    gConfDial = false;
}

// Reads the chosen set ("Current settings" reads nothing and keeps gConf) and closes the choice.
void winMain::fConfDialRepo() {
    if (!diaConf) return;
    int iConf = -1;
    if (radConfDefa->isChecked()) iConf = 0;
    if (radConfGene->isChecked()) iConf = 1;
    if (radConfFile->isChecked()) iConf = 2;
    if (iConf >= 0) {
        gConf = iConf;
        fConfRead();
    }
    // SCREEN COLOUR CALL SITE: fWindBack() once it exists.
    paintScreen(winWind, gWindBack);
    diaConf->done(0);
}

// ---------------------------------------------------------------- presets

// Saving makes the saved set the current source.
void winMain::fSettSaveGene() {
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
    if (!oMess.fMess(this, fraMenu, fL(pMess), fL("butSettSavY"), fL("butSettSavN"))) return;
    // The title file is about to be read again: edits not yet saved are offered for saving.
    fGridModi();
    const bool bFile = gWork;
    fSettBase();
    gConf = pConf;
    fConfRead();
    if (!bFile) return;
    if (gSrtx)
        fFileReadSrtx();
    else
        fFileRead();
}

// The working state back to its start before a preset is read; the line records and the frame,
// grid and control bar geometry are left to the set read next.
void winMain::fSettBase() {
    // SETTINGS WINDOW CALL SITE: fSettClos() closes the settings window here once it exists.
    // FILE INFO / HELP CALL SITE: their windows are closed here once they exist.
    if (tmrAuto) tmrAuto->stop();
    gLang = 0;
    gInit = false;
    gPlay = false;
    gAuto = false;
    gManu = false;
    gWork = false;
    gHelpDial = false;
    gInfoDial = false;
    gSettShow = false;
    gExitDial = false;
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
    if (labTime) labTime->setText("00:00:00");
    if (labPuls) labPuls->clear();
    if (labJump) labJump->clear();
    objWind.basW = objWind.widt - 2;
    gRowsFont.setFamily(QApplication::font().family());
    fLangFileRead();
    // SCREEN COLOUR CALL SITE: fWindClear() once it exists.
    paintScreen(winWind, "#000000");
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
