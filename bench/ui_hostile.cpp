// Stepping through hostile titles: every title file of the hostile corpus (tests/hostile.h) is
// loaded into the program and stepped through by hand, onto each title and off it again; a step
// is the step itself with the paints it causes, and the drawing ahead of the title the next step
// puts up; each file is stepped through twice, in the built-in look and in the heaviest the
// settings allow (8-point text in lines 100 pixels tall, outline 30, rotation 5). The longest step over all
// of them is the figure, goal at most 100 ms, beside the median step onto a plain title of an ordinary file
// (its floor). Each load is timed too: at most a second per 10 MB of file (a second for a smaller one).

#include "Velto_winMain.h"
#include "benchfloor.h"
#include "hostile.h"

#include "Velto_diaGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

// Presses the first button of every message box that opens (the problem notices of a load).
void answerMessages() {
    auto* oTick = new QTimer(qApp);
    QObject::connect(oTick, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (QPushButton* b = modal->findChild<QPushButton*>()) b->click();
    });
    oTick->start(5);
}

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

struct Steps {
    std::vector<double> all; // every step, draw-ahead included
    double longest = 0;
    QString where;
};

// The look that draws most: the smallest font in the tallest lines, the thickest outline and the
// most rotation the settings allow.
void heaviestLook(winMain& w) {
    for (const char* k : {"Outl=30", "Rota=5", "FontSize=8", "Heig=100"})
        for (int iR = 0; iR <= 4; ++iR) {
            const QString sLine = QString("Row%1").arg(iR) + k;
            w.fConfConf(sLine.section('=', 0, 0), sLine.section('=', 1));
        }
    w.fRowsAdapt();
}

// Loads pPath and steps forward through all of it, then back to the start; pHeavy: in the
// heaviest look.
double loadAndStep(winMain& w, const QString& pPath, Steps& pSteps, bool pHeavy = false) {
    w.gFile = pPath;
    w.fClearAll(false);
    const bool bSrt = pPath.endsWith(".srt");
    w.gSrtx = bSrt;
    QElapsedTimer t;
    t.start();
    if (bSrt)
        w.fFileReadSrtx();
    else
        w.fFileRead();
    QCoreApplication::processEvents();
    const double dLoad = msSince(t);
    if (!w.gGridShow) return dLoad;
    if (pHeavy) heaviestLook(w);
    auto step = [&](void (winMain::*pStep)(), const char* pWhich) {
        QElapsedTimer s;
        s.start();
        (w.*pStep)();
        QCoreApplication::processEvents();
        w.fPrepNext(); // what the step's timer would run next
        const double d = msSince(s);
        pSteps.all.push_back(d);
        if (d > pSteps.longest) {
            pSteps.longest = d;
            pSteps.where = QFileInfo(pPath).fileName() + QString(" %1 to row %2").arg(pWhich).arg(w.gRows);
        }
    };
    for (int i = 0; i < 2 * w.gRowsMaxi + 2; ++i)
        step(&winMain::fButtNext, "forward");
    for (int i = 0; i < 2 * w.gRowsMaxi + 2; ++i)
        step(&winMain::fButtPrev, "back");
    return dLoad;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir tmp;
    if (!tmp.isValid() || !bench::offscreenProgram(tmp.path())) return 1;
    QApplication app(argc, argv);
    std::printf("%s\n", qPrintable(bench::pinToOneCpu()));
    answerMessages();
    winMain w;
    w.show();
    QCoreApplication::processEvents();

    const QString sFolder = tmp.filePath("titles");
    QDir().mkpath(sFolder);
    const QList<hostile::Title> lTitl = hostile::writeTitles(sFolder);
    // the floor: an ordinary file of plain titles, stepped through the same way
    QByteArray oPlain;
    for (int i = 1; i <= 200; ++i)
        oPlain += "An ordinary title, number " + QByteArray::number(i) + "\\and its second line\n";
    hostile::write(tmp.filePath("plain.txt"), oPlain);
    Steps oFloor;
    loadAndStep(w, tmp.filePath("plain.txt"), oFloor);

    Steps oSteps;
    double dWorstLoad = 0; // a load's time over its allowance: a second per 10 MB, at least a second
    for (const hostile::Title& t : lTitl) {
        if (t.refused) continue;
        const QString sPath = QDir(sFolder).filePath(t.name);
        const qint64 iBytes = QFileInfo(sPath).size();
        Steps oOne, oHeavy;
        const double dLoad = loadAndStep(w, sPath, oOne);
        loadAndStep(w, sPath, oHeavy, true);
        std::printf("%-28s %9.1f MB  load %8.1f ms  longest step %7.2f ms, in the heaviest look %7.2f ms\n",
                    qPrintable(t.name), iBytes / 1048576.0, dLoad, oOne.longest, oHeavy.longest);
        oOne.all.insert(oOne.all.end(), oHeavy.all.begin(), oHeavy.all.end());
        if (oHeavy.longest > oOne.longest) {
            oOne.longest = oHeavy.longest;
            oOne.where = oHeavy.where + " (heaviest look)";
        }
        oSteps.all.insert(oSteps.all.end(), oOne.all.begin(), oOne.all.end());
        if (oOne.longest > oSteps.longest) {
            oSteps.longest = oOne.longest;
            oSteps.where = oOne.where;
        }
        dWorstLoad = qMax(dWorstLoad, dLoad / (1000.0 * qMax(1.0, iBytes / 10485760.0)));
    }
    const double dFloor = bench::median(oFloor.all);
    std::printf("plain titles: median step %.2f ms, longest %.2f ms\n", dFloor, oFloor.longest);
    std::printf("hostile titles: median step %.2f ms, longest %.2f ms (%s)\n", bench::median(oSteps.all),
                oSteps.longest, qPrintable(oSteps.where));
    std::printf("loads: at worst %.2f of the allowance of a second per 10 MB (at least a second)\n",
                dWorstLoad);
    bench::rowBound("longest step onto or off a hostile title, draw-ahead included", oSteps.longest, dFloor,
                    "ms", 100.0);
    bench::rowBound("hostile title file load over a second per 10 MB (worst)", dWorstLoad, -1, "x", 1.0);
    return 0;
}
