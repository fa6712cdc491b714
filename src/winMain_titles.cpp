#include "Velto_winMain.h"

#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "LineWidth.h"
#include "TitlePaths.h"
#include "TitleReader.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <vector>

namespace {

// Widths of title lines in one font. Shaping a line is slow next to everything else a read does,
// and most lines of a file are narrower than every line the statistics keep; for a line of Latin
// characters a generous bound from the characters' own advances tells whether it could matter.
class LineMetrics {
public:
    explicit LineMetrics(const QFont& pFont) : oExact(pFont), oChar(pFont), lAdvance(kEnd, -1.0) {}

    int exact(const QString& s) const { return s.isEmpty() ? 0 : oExact.horizontalAdvance(s); }

    // At least exact(s) (kerning and rounding move a Latin line by far less than the headroom);
    // -1 when the line holds a character outside the plain Latin blocks.
    int bound(const QString& s) {
        double dSum = 0.0;
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u >= kEnd) return -1;
            double& dAdv = lAdvance[u];
            if (dAdv < 0.0) dAdv = oChar.horizontalAdvance(c);
            dSum += dAdv;
        }
        return int(dSum * 1.1) + 3;
    }

private:
    static constexpr char16_t kEnd = 0x250; // Basic Latin to Latin Extended-B
    QFontMetrics oExact;
    QFontMetricsF oChar;
    std::vector<double> lAdvance;
};

} // namespace

// ================================================================ opening a title file

// The Open command: opens the file picker, or closes it when it is open.
void winMain::fFileDial() {
    if (gFileDial) {
        gFileDial = false;
        if (diaFile) diaFile->fGridClos();
        return;
    }
    // START LOGO CALL SITE: fWindLogoHide() goes here once the start logo exists.
    if (gGridSave) {
        // EDITING CALL SITE: fGridModi() offers to save the edited titles here once editing
        // exists; the picker then opens without the question below.
    } else if (gGridShow) {
        messSkin oMess;
        if (!oMess.fMess(this, fraMenu, fL("FileProbOpenMess"), fL("butYeYe"), fL("butNoNo"))) return;
    }
    gFileDial = true;
    diaFile = new diaFileSkin(winWind, fraMenu, fL("diaFile"), fL("diaFileFolder"), fL("diaFileName"),
                              fL("diaFileType"));
    connect(diaFile, &diaFileSkin::sFileGet, this, &winMain::fFileDialRepo);
    connect(diaFile, &diaFileSkin::sClosed, this, &winMain::fFileDialCanc);
}

void winMain::fFileDialCanc() {
    gFileDial = false;
    if (fraMenu) fraMenu->setFocus();
}

// A file was chosen: the previous one is cleared and the new one read by its suffix.
void winMain::fFileDialRepo(QString sRepo) {
    g1rst = false;
    gFileDial = false;
    if (fraMenu) fraMenu->setFocus();
    // An empty choice keeps the path of the file that is loaded, for its settings and log.
    if (sRepo.isEmpty()) {
        if (!gGridShow) fGridShow(false);
        return;
    }
    gFile = sRepo;
    fClearAll(false);
    gSrtx = isSubRipPath(gFile);
    // SETTINGS CHOICE CALL SITE: fFileConf() (the settings to use, read from titleSidePath(gFile,
    // ".cfg") among others) and fSettAdapt() go here once the settings window exists; until then
    // the file is read with the settings in force.
    if (gSrtx)
        fFileReadSrtx();
    else
        fFileRead();
}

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
    gWarn = false;
    if (griText) {
        fGridZero();
        if (gGridShow) griText->setCurrentCell(0, 1);
    }
}

// ================================================================ reading a title file

void winMain::fFileRead() {
    fFileReadTitl(false);
}

void winMain::fFileReadSrtx() {
    fFileReadTitl(true);
}

// Both readers: the file is read through core into plain records, the table is filled from them
// in one pass, and the display, the grid and the control bar are set up for the file.
void winMain::fFileReadTitl(bool bSrtx) {
    QByteArray oBytes;
    QString sReason;
    if (!loadTitleFile(gFile, oBytes, sReason)) {
        fFileReadFail();
        messSkin oMess;
        oMess.fMess(this, fraMenu, fL("FileProbWarnMess") + "|" + gFile + "|" + sReason, fL("butOkOk"), "");
        return;
    }

    TitleEncoding oEnco;
    QString sText = decodeTitleBytes(oBytes, oEnco);
    gFileEnco = oEnco.gFileEnco();
    gFileEncoName = oEnco.name;
    oBytes = QByteArray();

    // The progress bar, a band as wide as the control bar beside it, for the time of the reading.
    auto* barFile = new QProgressBar(winWind);
    barFile->setGeometry(fraMenu->iX, fCalcPosY(21, fraMenu), fraMenu->iW, 20);
    barFile->setTextVisible(false);
    barFile->setRange(0, fFileSize(sText));
    barFile->show();

    gManu = !bSrtx;
    gAuto = bSrtx;
    gWork = true;
    gGridSave = false;
    gGridNext = 0;
    gGridMark = 0;
    gGridModi = 0;
    // EDITING CALL SITE: fGridSaveIcon() refreshes the save and undo buttons here once editing exists.
    fGridShow(false);
    fGridZero();
    gFileErro.clear();
    gWarn = false;
    if (bSrtx) gSrtxStop.clear();
    fFileTextMaxi(-1, 0, 0, 0, 0, 0);

    LineMetrics fmGrid(gGridFont);
    LineMetrics fmRows(gRowsFont);
    TitleReadOptions oOpts;
    oOpts.progress = [barFile](int iDone, int) { barFile->setValue(iDone); };
    // The ranking and the column widths; the reader lists a too wide line in its own place among
    // the other problems, so the problem list is taken from the reader below.
    // A line whose bounds leave it below every kept value is recorded with its bounds, which
    // changes nothing; any other line is measured exactly.
    oOpts.measure = [&](const LineMeasure& m) {
        int iGrid = fmGrid.bound(m.text);
        int iLeng = fmRows.bound(m.bare);
        const bool bNarrow = iGrid >= 0 && iLeng >= 0 && m.column >= 3 && m.column <= 6 &&
                             iGrid <= gFileMaxiColu[m.column - 3] &&
                             int(iLeng / 1.25) < gFileMaxiLeng[WidestLines::kRanks - 1] &&
                             !LineWidthCheck::isTooWide(iLeng, objWind.basW);
        if (!bNarrow) {
            iGrid = fmGrid.exact(m.text);
            iLeng = fmRows.exact(m.bare);
        }
        fFileTextMaxi(iGrid, iLeng, int(m.bare.size()), m.row, m.line, m.column);
        return LineWidthCheck::isTooWide(iLeng, objWind.basW);
    };
    TitleFileResult oRead =
        bSrtx ? SubRipReader(gReadState, oOpts).fFileReadSrtx(sText) : ::fFileRead(sText, gReadState, oOpts);
    sText = QString();
    delete barFile;

    fFileReadGrid(oRead);
    gFileErro = oRead.problems;
    // A stop is a reader warning too: the reader's closing message covers it.
    gWarn = oRead.warn || oRead.stopped;
    gRowsMaxi = oRead.rowsMaxi();
    gGridCols = oRead.gridCols;
    objRowsNumb.valu = oRead.gridCols;
    if (bSrtx) gSrtxStop = oRead.lastTimeOut;

    fRowsChck();
    fRowsNumb();
    fRowsFramInit();
    // With the file's own settings the display keeps the geometry they give it.
    if (bSrtx || gConf <= 1) fRowsFontChan();
    fGridInit();
    fGridTitle();
    fGridShow(true);
    // SETTINGS WINDOW CALL SITE: fSettEnab() goes here once the settings window exists.
    if (bSrtx) {
        fAutoInit();
    } else {
        fManuInit();
    }

    if (gWarn) {
        gWarn = false;
        messSkin oMess;
        oMess.fMess(this, fraMenu, fL("FileProbCritMess"), fL("butOkOk"), "");
    }
}

// The title table from the reader's records: start row, one row per title, end row.
void winMain::fFileReadGrid(const TitleFileResult& oRead) {
    const int iTitl = int(oRead.titles.size());
    griText->setRowCount(iTitl + 2);
    for (int r = 1; r <= iTitl; ++r) {
        const TitleRecord& oTitl = oRead.titles[r - 1];
        fGridItemSetx(QString(), r, 0);
        fGridItemSetx(oTitl.timeIn, r, 1);
        fGridItemSetx(oTitl.timeOut, r, 2);
        for (int c = 0; c < 4; ++c)
            fGridItemSetx(oTitl.lines.value(c), r, c + 3);
    }
    const QString sEnd = oRead.boundaryTime(true);
    for (int c = 0; c < 7; ++c)
        fGridItemSetx(c == 1 || c == 2 ? sEnd : QString(), iTitl + 1, c);
}

// A file that cannot be read leaves no file loaded.
void winMain::fFileReadFail() {
    gWork = false;
    gManu = false;
    gAuto = false;
    gFileErro.clear();
    gWarn = false;
    gSrtxStop.clear();
    gRowsMaxi = 0;
    fFileTextMaxi(-1, 0, 0, 0, 0, 0);
    if (griText) fGridZero();
    fGridShow(false);
    fMenuAdapt(0);
}
