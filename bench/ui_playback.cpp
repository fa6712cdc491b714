// Timed playback, offscreen, in two figures.
//
// 1. Clock accuracy: the program's own playback timer runs for 60 s (or the seconds given as the
//    first argument) while every tick also redraws the display and a new title comes every 20
//    ticks. At every tick the playback clock is compared with a monotonic clock; the drift at the
//    end (the median of the last second's ticks, so that one tick the machine delayed is not taken
//    for the clock's drift) and the largest drift on the way are printed. The floor is a bare
//    precise QTimer of 100 ms counting nominal milliseconds, run at the same time in the same loop.
//    Goal: at most 5 ms drift over 60 s at speed 1.00.
// 2. One tick's own work with 20,000 titles loaded: each tick timed on its own, the median and
//    the slower ticks printed, beside a floor tick (a QTime advanced and shown in a QLabel),
//    the two alternating. Goal: median at most 0.2 ms.

#include "Velto_winMain.h"
#include "benchfloor.h"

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

struct Drift {
    int ticks = 0;
    double endMs = 0.0;   // nominal minus real at the last tick: < 0 when the clock is behind
    double maxMs = 0.0;   // largest distance on the way
    double lastMs = 0.0;  // median over the last second: the drift without one late tick's delay
    double firstMs = 0.0; // the same over the first second
};

struct Clocked {
    QTimer* timer;
    std::function<long long()> clockMs;
};

// (Re)starts the timers at their intervals, together, and runs the event loop until each has
// ticked for pSeconds; at every tick of one its clock is compared with the monotonic time since the
// start.
std::vector<Drift> runDrift(const std::vector<Clocked>& lClock, int pSeconds) {
    const size_t n = lClock.size();
    std::vector<Drift> lOut(n);
    std::vector<std::vector<double>> lDrift(n);
    std::vector<long long> lClock0(n);
    QCoreApplication::processEvents(); // nothing left over from the set-up delays the first tick
    QElapsedTimer real;
    QEventLoop loop;
    size_t nDone = 0;
    std::vector<QMetaObject::Connection> lConn;
    for (size_t k = 0; k < n; ++k) {
        lClock0[k] = lClock[k].clockMs();
        lConn.push_back(QObject::connect(lClock[k].timer, &QTimer::timeout, [&, k]() {
            Drift& d = lOut[k];
            if (d.ticks >= pSeconds * 10) return;
            ++d.ticks;
            const double dDrift = double(lClock[k].clockMs() - lClock0[k]) - real.nsecsElapsed() / 1e6;
            lDrift[k].push_back(dDrift);
            d.endMs = dDrift;
            d.maxMs = std::max(d.maxMs, std::fabs(dDrift));
            if (d.ticks >= pSeconds * 10 && ++nDone == n) loop.quit();
        }));
    }
    for (const Clocked& c : lClock)
        c.timer->start();
    real.start();
    loop.exec();
    for (const auto& c : lConn)
        QObject::disconnect(c);
    for (size_t k = 0; k < n; ++k) {
        const std::vector<double>& v = lDrift[k];
        const size_t iSecond = std::min<size_t>(10, v.size());
        lOut[k].firstMs = bench::median(std::vector<double>(v.begin(), v.begin() + iSecond));
        lOut[k].lastMs = bench::median(std::vector<double>(v.end() - iSecond, v.end()));
    }
    return lOut;
}

void printDrift(const char* pName, const Drift& d) {
    std::printf("%-24s %4d ticks  at the last tick %+6.2f ms  median of the first / last second "
                "%+6.2f / %+6.2f ms  largest %5.2f ms\n",
                pName, d.ticks, d.endMs, d.firstMs, d.lastMs, d.maxMs);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir tmp;
    if (!bench::offscreenProgram(tmp.path())) return 1;
    QApplication app(argc, argv);
    const int iSeconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    std::printf("%s\n", qPrintable(bench::pinToOneCpu()));

    winMain w;
    w.show();

    // ---------------------------------------------------------------- 1. clock accuracy
    std::printf("clock accuracy over %d s at speed 1.00 (goal: at most 5 ms)\n", iSeconds);
    {
        // Floor: a bare precise timer counting 100 ms a tick, run at the same time in the same loop.
        QTimer oBare;
        oBare.setTimerType(Qt::PreciseTimer);
        long long iBare = 0;
        QObject::connect(&oBare, &QTimer::timeout, [&iBare]() { iBare += 100; });
        oBare.setInterval(100);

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
        const std::vector<Drift> lDrift =
            runDrift({{w.tmrAuto, [&w]() { return (long long)w.timAuto.msecsSinceStartOfDay(); }},
                      {&oBare, [&iBare]() { return iBare; }}},
                     iSeconds);
        const Drift &d = lDrift[0], &oFloor = lDrift[1];
        oBare.stop();
        QObject::disconnect(redraw);
        const int iShown = w.gRows - iRows0;
        w.fAutoStar();
        printDrift("floor: bare QTimer", oFloor);
        printDrift("velto playback timer", d);
        std::printf("%-24s %d titles shown\n", "", iShown);
        // the drift at the end: the median of the last second, without one late tick's delay
        auto drift = [](const Drift& o) { return std::fabs(o.lastMs); };
        const QByteArray sRow =
            QStringLiteral("playback clock drift over %1 s, speed 1.00").arg(iSeconds).toUtf8();
        bench::rowBound(sRow.constData(), drift(d), drift(oFloor), "ms", 5.0);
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
        const int iTicks = 3000;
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
        const double dMed = bench::median(lTick);
        const double dFloor = bench::median(lFloor);
        std::printf("%-26s median %.4f ms  90%% %.4f ms  99%% %.4f ms  (%zu ticks)\n", "velto tick", dMed,
                    bench::quantile(lTick, 0.9), bench::quantile(lTick, 0.99), lTick.size());
        std::printf("%-26s median %.4f ms  (%zu ticks)\n", "  ticks showing a title", bench::median(lChange),
                    lChange.size());
        std::printf("%-26s median %.4f ms\n", "floor: QTime + QLabel", dFloor);
        bench::rowBound("one playback tick, 20,000 titles loaded (median)", dMed, dFloor, "ms", 0.2);
        std::printf("%-26s row %d of %d, clock %s\n", "played to", w.gRows, w.gRowsMaxi,
                    qPrintable(w.timAuto.toString("hh:mm:ss.zzz")));
    }
    return 0;
}
