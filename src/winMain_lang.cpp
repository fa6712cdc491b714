// Localisation: the language table and the relabelling of every standing widget.

#include "Velto_winMain.h"

#include "BoundedFile.h"
#include "LanguageTable.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

const char* const kLangBuiltIn = ":/Help/Velto_Lang_En.txt";
const char* const kLangUser = "./Velto_Lang.txt";
// A language table is a few kilobytes; anything far larger is no language file.
constexpr qint64 kLangFileLimit = 4 * 1024 * 1024;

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
    if (bRead) {
        QBuffer oBuff(&oBytes);
        bRead = oBuff.open(QIODevice::ReadOnly | QIODevice::Text) && table.read(oBuff);
        if (!bRead) sErro = QStringLiteral("Not a language file");
    }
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
    fRowsInit();
}

// Every standing widget takes the text of its own field name, except where a row names
// another key. Each window adds its widgets here as it is built, in the order of the list
// butExit ... texRowsText; the grid window rebuilds its own title.
QList<objLangLabl> winMain::labelledWidgets() const {
    return {
        {butExit, "butExit", objLangLabl::Text, 0},
        {butFile, "butFile", objLangLabl::Text, 0},
        {butGridClea, "butGridClea", objLangLabl::Text, 0},
        {butGridEdit, "butGridEdit", objLangLabl::Text, 0},
        {butGridFind, "butGridFind", objLangLabl::Text, 0},
        {butGridGoto, "butGridGoto", objLangLabl::Text, 0},
        {butGridInfo, "butGridInfo", objLangLabl::Text, 0},
        {butGridLink, "butLink", objLangLabl::Text, 0},
        {butGridSave, "butGridSave", objLangLabl::Text, 0},
        {butGridUndo, "butGridUndo", objLangLabl::Text, 0},
        {butHelp, "butHelp", objLangLabl::Text, 0},
        {butProjAcce, "butProjAcce", objLangLabl::Text, 0},
        {butProjBack, "butProjBack", objLangLabl::Text, 0},
        {butProjDece, "butProjDece", objLangLabl::Text, 0},
        {butProjDown, "butProjDown", objLangLabl::Text, 0},
        {butProjJump, "butProjJump", objLangLabl::Text, 0},
        {butProjPlay, "butProjPlay", objLangLabl::Text, 0},
        {butProjUpup, "butProjUpup", objLangLabl::Text, 0},
        {butRoll, "butRoll", objLangLabl::Text, 0},
        {butSett, "butSett", objLangLabl::Text, 0},
        {chkSecoText, "chkSecoText", objLangLabl::Text, 0},
        {chkSecoItal, "chkSecoItal", objLangLabl::Text, 0},
        {labClok, "labClok", objLangLabl::ToolTip, 0},
        {labTime, "labTime", objLangLabl::ToolTip, 0},
        {texJump, "texJump", objLangLabl::Text, 0},
        {texPuls, "texPuls", objLangLabl::Text, 0},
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
