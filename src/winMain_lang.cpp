// Localisation and help: the language table, the relabelling of every standing widget and the
// help window.

#include "Velto_winMain.h"

#include "Velto_palette.h"
#include "BoundedFile.h"
#include "HelpDocument.h"
#include "LanguageTable.h"
#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {

const char* const kLangBuiltIn = ":/Help/Velto_Lang_En.txt";
const char* const kLangUser = "./Velto_Lang.txt";
// A language table is a few kilobytes; anything far larger is no language file.
constexpr qint64 kLangFileLimit = 4 * 1024 * 1024;
const char* const kHelpBuiltIn = ":/Help/Velto_Help_En.htm";
const char* const kHelpUser = "./Velto_Help.htm";

} // namespace

// The text of the first entry for key, or the key itself when the table has none.
QString winMain::fL(const QString& key) const {
    const int i = gLangCode.indexOf(key);
    return i < 0 || i >= gLangText.size() ? key : gLangText.at(i);
}

// Reads the language file chosen by gLang. A file that cannot be read is reported and the
// table in force stays, so every text keeps showing.
void winMain::fLangFileRead() {
    const QString sName = gLang == 1 ? kLangUser : kLangBuiltIn;
    oLang.setFileName(sName);
    LanguageTable table;
    QByteArray oBytes;
    QString sErro;
    bool bRead = readInputFile(sName, kLangFileLimit, oBytes, sErro);
    if (bRead) table.read(oBytes);
    if (!bRead) {
        messSkin mess;
        mess.fMess(this, fraMenu, QString(fL("FileProbWarnMess") + "|%1|%2").arg(sName, sErro), fL("butOkOk"),
                   QString());
        return;
    }
    gLangName = table.name();
    gLangCode = table.codes();
    gLangText = table.texts();
    auto* radOthe = findChild<QRadioButton*>("radLangOthe");
    if (gLang == 1 && radOthe) radOthe->setText(gLangName);
}

void winMain::fLAll() {
    if (auto* radOthe = findChild<QRadioButton*>("radLangOthe")) gLang = radOthe->isChecked() ? 1 : 0;
    fLangFileRead();
    relabelWidgets(labelledWidgets());
    copyLanguageToGrid();
    fScreList();
    fRowsInit();
    fMenuFoll();
}

// Every standing widget takes the text of its own field name, except where a row names
// another key. Each window adds its widgets here as it is built, in the order of the list
// butExit ... texRowsText; the grid window rebuilds its own title.
QList<objLangLabl> winMain::labelledWidgets() const {
    return {
        {butExit, "butExit", objLangLabl::Text, 0},
        {butFile, "butFile", objLangLabl::Text, 0},
        {butFont, "butFont", objLangLabl::Text, 0},
        {butGridClea, "butGridClea", objLangLabl::Text, 0},
        {butGridEdit, "butGridEdit", objLangLabl::Text, 0},
        {butGridFind, "butGridFind", objLangLabl::Text, 0},
        {butGridGoto, "butGridGoto", objLangLabl::Text, 0},
        {butGridInfo, "butGridInfo", objLangLabl::Text, 0},
        {butGridLink, "butLink", objLangLabl::Text, 0},
        {butGridSave, "butGridSave", objLangLabl::Text, 0},
        {butGridUndo, "butGridUndo", objLangLabl::Text, 0},
        {butHelp, "butHelp", objLangLabl::Text, 0},
        {butHoriCent, "butHoriCent", objLangLabl::Text, 0},
        {butHoriLeft, "butHoriLeft", objLangLabl::Text, 0},
        {butHoriRigh, "butHoriRigh", objLangLabl::Text, 0},
        {butLocaCent, "butLocaCent", objLangLabl::Text, 0},
        {butLocaDown, "butLocaDown", objLangLabl::Text, 0},
        {butLocaLeft, "butLocaLeft", objLangLabl::Text, 0},
        {butLocaRigh, "butLocaRigh", objLangLabl::Text, 0},
        {butLocaUpup, "butLocaUpup", objLangLabl::Text, 0},
        {butProjAcce, "butProjAcce", objLangLabl::Text, 0},
        {butProjBack, "butProjBack", objLangLabl::Text, 0},
        {butProjDece, "butProjDece", objLangLabl::Text, 0},
        {butProjDown, "butProjDown", objLangLabl::Text, 0},
        {butProjJump, "butProjJump", objLangLabl::Text, 0},
        {butProjPlay, "butProjPlay", objLangLabl::Text, 0},
        {butProjUpup, "butProjUpup", objLangLabl::Text, 0},
        {butRoll, "butRoll", objLangLabl::Text, 0},
        {butRowsOutl, "butRowsOutl", objLangLabl::Text, 0},
        {butSettSavF, "butSettSavF", objLangLabl::Text, 0},
        {butSettSavG, "butSettSavG", objLangLabl::Text, 0},
        {butSett, "butSett", objLangLabl::Text, 0},
        {butSettLoaB, "butSettLoaB", objLangLabl::Text, 0},
        {butSettLoaF, "butSettLoaF", objLangLabl::Text, 0},
        {butSettLoaG, "butSettLoaG", objLangLabl::Text, 0},
        {butShedHoC0, "butHoriCent", objLangLabl::Text, 0},
        {butShedHoL0, "butHoriLeft", objLangLabl::Text, 0},
        {butShedHoR0, "butHoriRigh", objLangLabl::Text, 0},
        {butShedVeB0, "butVertBott", objLangLabl::Text, 0},
        {butShedVeC0, "butVertCent", objLangLabl::Text, 0},
        {butShedVeT0, "butVertTopy", objLangLabl::Text, 0},
        {butTestCard, "butTestCard", objLangLabl::Text, 0},
        {butTextColo, "butTextColo", objLangLabl::Text, 0},
        {butTextBack, "butTextBack", objLangLabl::Text, 0},
        {butVertBott, "butVertBott", objLangLabl::Text, 0},
        {butVertCent, "butVertCent", objLangLabl::Text, 0},
        {butVertTopy, "butVertTopy", objLangLabl::Text, 0},
        {butWindBack, "butWindBack", objLangLabl::Text, 0},
        {chkSecoText, "chkSecoText", objLangLabl::Text, 0},
        {chkSecoItal, "chkSecoItal", objLangLabl::Text, 0},
        {diaSett ? diaSett->labTitl : nullptr, "diaSett", objLangLabl::Text, 0},
        {labClok, "labClok", objLangLabl::ToolTip, 0},
        {labGridColo, "labGridColo", objLangLabl::Text, 0},
        {labGridFont, "labGridFont", objLangLabl::Text, 0},
        {labJumpBase, "labJumpBase", objLangLabl::Text, 0},
        {labPuls, "labPuls", objLangLabl::ToolTip, 0},
        {labRowsOutl, "labRowsOutl", objLangLabl::Text, 0},
        {labScreProj, "labScreProj", objLangLabl::Text, 0},
        {labShedBack, "labShedBack", objLangLabl::Text, 0},
        {labShedText, "labShedText", objLangLabl::Text, 0},
        {labShedHeig, "labShedHeig", objLangLabl::Text, 0},
        {labShedHori, "labTextAliH", objLangLabl::Text, 0},
        {labShedRota, "labShedRota", objLangLabl::Text, 0},
        {labShedShow, "labShedShow", objLangLabl::Text, 0},
        {labShedSpac, "labShedSpac", objLangLabl::Text, 0},
        {labShedTit0, "labShedTit0", objLangLabl::Text, 0},
        {labShedTit1, "labShedTit1", objLangLabl::Text, 0},
        {labShedTit2, "labShedTit2", objLangLabl::Text, 0},
        {labShedTit3, "labShedTit3", objLangLabl::Text, 0},
        {labShedTit4, "labShedTit4", objLangLabl::Text, 0},
        {labSugg, "labSugg", objLangLabl::ToolTip, 0},
        {labShedVert, "labTextAliV", objLangLabl::Text, 0},
        {labTaskShow, "labTaskShow", objLangLabl::Text, 0},
        {labTextAliH, "labTextAliH", objLangLabl::Text, 0},
        {labTextAliV, "labTextAliV", objLangLabl::Text, 0},
        {labTextFont, "labTextFont", objLangLabl::Text, 0},
        {labTime, "labTime", objLangLabl::ToolTip, 0},
        {labWindBack, "labWindBack", objLangLabl::Text, 0},
        {labWorkLang, "labWorkLang", objLangLabl::Text, 0},
        {radGridDark, "radGridDark", objLangLabl::Text, 0},
        {radGridWhit, "radGridWhit", objLangLabl::Text, 0},
        {radShedStat, "radShedStat", objLangLabl::Text, 0},
        {radTaskHide, "radTaskHide", objLangLabl::Text, 0},
        {radTaskShow, "radTaskShow", objLangLabl::Text, 0},
        {tabSett, "tabSett0", objLangLabl::TabText, 0},
        {tabSett, "tabSett1", objLangLabl::TabText, 1},
        {tabSett, "tabSett2", objLangLabl::TabText, 2},
        {tabSett, "tabSett3", objLangLabl::TabText, 3},
        {texJump, "texJump", objLangLabl::Text, 0},
        {texPuls, "texPuls", objLangLabl::Text, 0},
        {texRowsBack, "texRowsBack", objLangLabl::Text, 0},
        {texRowsDime, "texRowsDime", objLangLabl::Text, 0},
        {texRowsFram, "texRowsFram", objLangLabl::Text, 0},
        {texRowsLoca, "texRowsLoca", objLangLabl::Text, 0},
        {texRowsRota, "texRowsRota", objLangLabl::Text, 0},
        {texRowsSpac, "texRowsSpac", objLangLabl::Text, 0},
        {texRowsText, "texRowsText", objLangLabl::Text, 0},
        // Widgets that show the texts of listed ones: the alignment buttons of lines 1 to 4,
        // the outline caption and the grid font button.
        {butShedHoC1, "butHoriCent", objLangLabl::Text, 0},
        {butShedHoC2, "butHoriCent", objLangLabl::Text, 0},
        {butShedHoC3, "butHoriCent", objLangLabl::Text, 0},
        {butShedHoC4, "butHoriCent", objLangLabl::Text, 0},
        {butShedHoL1, "butHoriLeft", objLangLabl::Text, 0},
        {butShedHoL2, "butHoriLeft", objLangLabl::Text, 0},
        {butShedHoL3, "butHoriLeft", objLangLabl::Text, 0},
        {butShedHoL4, "butHoriLeft", objLangLabl::Text, 0},
        {butShedHoR1, "butHoriRigh", objLangLabl::Text, 0},
        {butShedHoR2, "butHoriRigh", objLangLabl::Text, 0},
        {butShedHoR3, "butHoriRigh", objLangLabl::Text, 0},
        {butShedHoR4, "butHoriRigh", objLangLabl::Text, 0},
        {butShedVeB1, "butVertBott", objLangLabl::Text, 0},
        {butShedVeB2, "butVertBott", objLangLabl::Text, 0},
        {butShedVeB3, "butVertBott", objLangLabl::Text, 0},
        {butShedVeB4, "butVertBott", objLangLabl::Text, 0},
        {butShedVeC1, "butVertCent", objLangLabl::Text, 0},
        {butShedVeC2, "butVertCent", objLangLabl::Text, 0},
        {butShedVeC3, "butVertCent", objLangLabl::Text, 0},
        {butShedVeC4, "butVertCent", objLangLabl::Text, 0},
        {butShedVeT1, "butVertTopy", objLangLabl::Text, 0},
        {butShedVeT2, "butVertTopy", objLangLabl::Text, 0},
        {butShedVeT3, "butVertTopy", objLangLabl::Text, 0},
        {butShedVeT4, "butVertTopy", objLangLabl::Text, 0},
        {labShedOutl, "labRowsOutl", objLangLabl::Text, 0},
        {butGridFont, "butFont", objLangLabl::Text, 0},
    };
}

void winMain::relabelWidgets(const QList<objLangLabl>& pList) {
    for (const objLangLabl& e : pList) {
        if (!e.widg) continue;
        const QString sText = fL(e.key);
        switch (e.prop) {
        case objLangLabl::Text:
            if (auto* but = qobject_cast<QAbstractButton*>(e.widg))
                but->setText(sText);
            else if (auto* lab = qobject_cast<QLabel*>(e.widg))
                lab->setText(sText);
            break;
        case objLangLabl::ToolTip:
            e.widg->setToolTip(sText);
            break;
        case objLangLabl::TabText:
            if (auto* tab = qobject_cast<QTabWidget*>(e.widg)) tab->setTabText(e.tab, sText);
            break;
        }
    }
}

// The grid window and the grid table keep copies of gLangCode and gLangText: both are
// handed them here (fWorkLang) once they exist.
void winMain::copyLanguageToGrid() {
    if (gGridShow) fGridTitle();
    if (diaGrid) diaGrid->fWorkLang(gLangCode, gLangText);
    if (griText) griText->fWorkLang(gLangCode, gLangText);
}

// ================================================================ help window

// A toggle; it does not open while the playback clock runs, which closes it when it starts.
void winMain::fHelpDial() {
    if (gAuto && gPlay) return;
    if (gHelpDial) {
        if (diaHelp) diaHelp->close();
        gHelpDial = false;
        return;
    }
    gHelpDial = true;
    QString sErro;
    const QString sHelp = fHelpFileRead(&sErro);
    if (!sErro.isEmpty()) {
        messSkin oMess;
        oMess.fMess(this, fraMenu, fL("FileProbWarnMess") + "|" + kHelpUser + "|" + sErro, fL("butOkOk"), "");
        // the message's own loop may have let the window be toggled meanwhile
        if (!gHelpDial) return;
    }
    const int W = 740;
    const int H = screens::operatorScreen().height() - fraMenu->iH - 1;
    const QString sTitl = fL("diaHelp") + QStringLiteral("  \u00b7  Velto ") + gVers;
    diaHelp = new diaHelpSkin(winWind, fraMenu, sTitl, W, H, 1, 1);
    diaHelp->setAttribute(Qt::WA_DeleteOnClose);
    connect(diaHelp, &diaHelpSkin::sClosed, this, &winMain::fHelpDialClos);

    texHelp = new QTextEdit(diaHelp);
    // its pictures and style sheets only from the program or from beside the help document
    texHelp->setDocument(new HelpDocument(QFileInfo(oHelp.fileName()).absolutePath(), texHelp));
    texHelp->setStyleSheet("QTextEdit {border:none;padding:2px;} QScrollBar:vertical "
                           "{width:10px;background-color:" PAL_GROOVE ";margin:10 0 10 0;border:none;}");
    texHelp->setGeometry(5, 31, W - 6, H - 35);
    texHelp->setReadOnly(true);
    texHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    texHelp->setFrameShape(QFrame::NoFrame);
    texHelp->setContentsMargins(1, 0, 1, 0);
    texHelp->setFont(gRowsFont);
    texHelp->setWordWrapMode(QTextOption::WordWrap);
    texHelp->document()->setDocumentMargin(0);
    texHelp->setAlignment(Qt::AlignCenter);
    texHelp->setHtml(sHelp);

    diaHelp->fraSizB->raise();
    diaHelp->show();
    diaHelp->setFocus();
}

void winMain::fHelpDialClos() {
    gHelpDial = false;
    fGridFocus();
}

// The user's "Velto_Help.htm" in the current folder counts only with the user language. A missing
// one leaves the built-in manual without a word; one that cannot be read or shown (a FIFO or a
// device in its place, a file far larger than any manual, elements nested beyond reason) leaves
// it too, with the reason in pErro.
QString winMain::fHelpFileRead(QString* pErro) {
    QByteArray oBytes;
    QString sErro;
    if (gLang == 1 && (QFileInfo::exists(kHelpUser) || QFileInfo(kHelpUser).isSymLink())) {
        QString sHtml;
        if (readInputFile(kHelpUser, HelpDocument::kHelpFileBytes, oBytes, sErro)) {
            sHtml = QString::fromUtf8(oBytes);
            if (HelpDocument::checkHtml(sHtml, sErro)) {
                oHelp.setFileName(kHelpUser);
                return sHtml;
            }
        }
        if (pErro) *pErro = sErro;
    }
    readInputFile(kHelpBuiltIn, HelpDocument::kHelpFileBytes, oBytes, sErro);
    oHelp.setFileName(kHelpBuiltIn);
    return QString::fromUtf8(oBytes);
}
