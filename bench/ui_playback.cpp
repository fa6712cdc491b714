// Timed playback, offscreen, in two figures.
//
// 1. Clock accuracy: the program's own playback timer runs for 60 s (or the seconds given as the
//    first argument) while every tick also redraws the display and a new title comes every 20
//    ticks. At every tick the playback clock is compared with a monotonic clock; the drift at the
//    end and the largest drift on the way are printed. The floor is a bare precise QTimer of
//    100 ms counting nominal milliseconds over the same time, run just before.
//    Goal: at most 5 ms drift over 60 s at speed 1.00.
// 2. One tick's own work with 20,000 titles loaded: each tick timed on its own, the median and
//    the slower ticks printed, beside a floor tick (a QTime advanced and shown in a QLabel),
//    the two alternating. Goal: median at most 0.2 ms.

#include "Velto_winMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QByteArray hhmmss(long long pMs) {
    return QString::asprintf("%02lld:%02lld:%02lld,%03lld", pMs / 3600000, pMs / 60000 % 60, pMs / 1000 % 60,
                             pMs % 1000)
        .toLatin1();
}

// pTitles titles, one every pPeriod ms from pFirst, each shown for pShown ms.
QByteArray makeFile(int pTitles, long long pFirst, long long pPeriod, long long pShown) {
    QByteArray out;
    out.reserve(pTitles * 80);
    for (int t = 1; t <= pTitles; ++t) {
        const long long iIn = pFirst + pPeriod * (t - 1);
        out += QByteArray::number(t) + '\n';
        out += hhmmss(iIn) + " --> " + hhmmss(iIn + pShown) + '\n';
        out += "Title number " + QByteArray::number(t) + " of the night\n";
        if (t % 2) out += "<i>and its second line</i>\n";
        out += '\n';
    }
    return out;
}

bool loadSubRip(winMain& w, const QString& pPath, int pTitles) {
    w.gFile = pPath;
    w.fClearAll(false);
    w.gSrtx = true;
    w.fFileReadSrtx();
    if (w.gRowsMaxi != pTitles + 1 || !w.gFileErro.isEmpty()) {
        std::printf("unexpected read of %s: %d rows, problems %s\n", qPrintable(pPath), w.gRowsMaxi,
                    qPrintable(w.gFileErro));
        return false;
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * v.size()))];
}

struct Drift {
    int ticks = 0;
    double endMs = 0.0;   // nominal minus real at the last tick: < 0 when the clock is behind
    double maxMs = 0.0;   // largest distance on the way
    double lastMs = 0.0;  // median over the last second: the drift without one late tick's delay
    double firstMs = 0.0; // the same over the first second
};

// (Re)starts pTimer at its interval and runs the event loop for pSeconds; at every tick the clock
// (pClockMs) is compared with the monotonic time since the start.
Drift runDrift(QTimer* pTimer, const std::function<long long()>& pClockMs, int pSeconds) {
    Drift d;
    QCoreApplication::processEvents(); // nothing left over from the set-up delays the first tick
    QElapsedTimer real;
    const long long iClock0 = pClockMs();
    QEventLoop loop;
    std::vector<double> lDrift;
    auto conn = QObject::connect(pTimer, &QTimer::timeout, [&]() {
        ++d.ticks;
        const double dDrift = double(pClockMs() - iClock0) - real.nsecsElapsed() / 1e6;
        lDrift.push_back(dDrift);
        d.endMs = dDrift;
        d.maxMs = std::max(d.maxMs, std::fabs(dDrift));
        if (d.ticks >= pSeconds * 10) loop.quit();
    });
    pTimer->start();
    real.start();
    loop.exec();
    QObject::disconnect(conn);
    const size_t iSecond = std::min<size_t>(10, lDrift.size());
    d.firstMs = median(std::vector<double>(lDrift.begin(), lDrift.begin() + iSecond));
    d.lastMs = median(std::vector<double>(lDrift.end() - iSecond, lDrift.end()));
    return d;
}

void printDrift(const char* pName, const Drift& d) {
    std::printf("%-24s %4d ticks  at the last tick %+6.2f ms  median of the first / last second "
                "%+6.2f / %+6.2f ms  largest %5.2f ms\n",
                pName, d.ticks, d.endMs, d.firstMs, d.lastMs, d.maxMs);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir tmp;
    const QString sScreen = tmp.filePath("screen.json");
    {
        QFile f(sScreen);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(R"({"screens":[{"name":"Main","x":0,"y":0,"width":1920,"height":1080,)"
                R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + sScreen).toLocal8Bit());
    QDir().mkpath(tmp.filePath("home"));
    qputenv("HOME", tmp.filePath("home").toLocal8Bit());
    QDir::setCurrent(tmp.path());
    QApplication app(argc, argv);
    const int iSeconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;

    winMain w;
    w.show();

    // ---------------------------------------------------------------- 1. clock accuracy
    std::printf("clock accuracy over %d s at speed 1.00 (goal: at most 5 ms)\n", iSeconds);
    {
        // Floor: a bare precise timer counting 100 ms a tick.
        QTimer oBare;
        oBare.setTimerType(Qt::PreciseTimer);
        long long iBare = 0;
        QObject::connect(&oBare, &QTimer::timeout, [&iBare]() { iBare += 100; });
        oBare.setInterval(100);
        printDrift("floor: bare QTimer", runDrift(
                                             &oBare, [&iBare]() { return iBare; }, iSeconds));
        oBare.stop();

        // Titles of 1.9 s every 2 s: a new title every 20 ticks, the empty line between.
        const int iTitl = iSeconds / 2 + 10;
        const QString sPath = tmp.filePath("drift.srt");
        QFile f(sPath);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(makeFile(iTitl, 1000, 2000, 1900));
        f.close();
        if (!loadSubRip(w, sPath, iTitl)) return 1;
        w.fAutoStar(); // title 1's time in, the timer running
        if (!w.tmrAuto || !w.tmrAuto->isActive()) {
            std::printf("the playback timer did not start\n");
            return 1;
        }
        // every tick redraws the four display lines on top of its own work
        auto redraw = QObject::connect(w.tmrAuto, &QTimer::timeout, [&w]() { w.fRowsTextForm(); });
        const int iRows0 = w.gRows;
        const Drift d = runDrift(
            w.tmrAuto, [&w]() { return w.timAuto.msecsSinceStartOfDay(); }, iSeconds);
        QObject::disconnect(redraw);
        const int iShown = w.gRows - iRows0;
        w.fAutoStar();
        printDrift("velto playback timer", d);
        std::printf("%-24s %d titles shown; %s\n", "", iShown,
                    std::fabs(d.lastMs) <= 5.0 && std::fabs(d.endMs) <= 5.0 ? "ok" : "MISSED");
    }

    // ---------------------------------------------------------------- 2. one tick's work
    std::printf("\none tick's own work with 20000 titles loaded (goal: median at most 0.2 ms)\n");
    {
        const int iTitl = 20000;
        const QString sPath = tmp.filePath("long.srt");
        QFile f(sPath);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        // 2.5 s titles every 3 s: 25 ticks shown, 5 empty.
        f.write(makeFile(iTitl, 3000, 3000, 2500));
        f.close();
        if (!loadSubRip(w, sPath, iTitl)) return 1;
        // Play from the middle of the table, with the real timer kept from firing.
        w.griText->setCurrentCell(iTitl / 2, 1);
        w.fAutoStar();
        w.tmrAuto->stop();

        QLabel oFloor("00:00:00");
        oFloor.show();
        QTime oFloorTime(0, 0);

        std::vector<double> lTick, lChange, lFloor;
        const int iTicks = 6000;
        for (int i = 0; i < iTicks; ++i) {
            const int iRow = w.griText->currentRow();
            QElapsedTimer t;
            t.start();
            w.fAutoClok();
            const double dMs = t.nsecsElapsed() / 1e6;
            lTick.push_back(dMs);
            if (w.griText->currentRow() != iRow) lChange.push_back(dMs);

            t.start();
            oFloorTime = oFloorTime.addMSecs(100);
            oFloor.setText(oFloorTime.toString("hh:mm:ss"));
            lFloor.push_back(t.nsecsElapsed() / 1e6);
            // paint what the tick changed, outside the timing
            QCoreApplication::processEvents();
        }
        const double dMed = median(lTick);
        const double dFloor = median(lFloor);
        std::printf("%-26s median %.4f ms  90%% %.4f ms  99%% %.4f ms  (%zu ticks)\n", "velto tick", dMed,
                    quantile(lTick, 0.9), quantile(lTick, 0.99), lTick.size());
        std::printf("%-26s median %.4f ms  (%zu ticks)\n", "  ticks showing a title", median(lChange),
                    lChange.size());
        std::printf("%-26s median %.4f ms\n", "floor: QTime + QLabel", dFloor);
        std::printf("%-26s %.1f  %s\n", "ratio velto / floor", dFloor > 0 ? dMed / dFloor : 0.0,
                    dMed <= 0.2 ? "ok" : "MISSED");
        std::printf("%-26s row %d of %d, clock %s\n", "played to", w.gRows, w.gRowsMaxi,
                    qPrintable(w.timAuto.toString("hh:mm:ss.zzz")));
    }
    return 0;
}
