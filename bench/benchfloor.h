// Shared by the benchmarks: medians, running Velto's work and its floor alternately, pinning to one
// CPU, and the one line format that scripts/run-bench.sh gathers into the closing table.
//
// A table row is printed as
//   ROW<TAB>path<TAB>velto<TAB>floor<TAB>unit<TAB>ratio<TAB>goal<TAB>verdict
// where goal is "<=1.50x" (a ratio to the floor) or "<=2.00 ms" (an absolute bound, floor "-").
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include <sched.h>
#include <time.h>

namespace bench {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// Idle time of every CPU so far, from /proc/stat, by CPU number.
inline std::vector<long long> cpuIdle() {
    std::vector<long long> lIdle;
    QFile f("/proc/stat");
    if (!f.open(QIODevice::ReadOnly)) return lIdle;
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (!l.startsWith("cpu") || l.size() < 4 || l[3] < '0' || l[3] > '9') continue;
        const QList<QByteArray> lField = l.simplified().split(' ');
        const int iCpu = lField[0].mid(3).toInt();
        if (lField.size() < 6) continue;
        if (int(lIdle.size()) <= iCpu) lIdle.resize(size_t(iCpu) + 1, -1);
        lIdle[size_t(iCpu)] = lField[4].toLongLong() + lField[5].toLongLong(); // idle + iowait
    }
    return lIdle;
}

// Pins the process (and the threads and processes it starts later) to the pCount CPUs it may run
// on that were idlest over a fifth of a second, so that benchmarks started side by side on a shared
// machine do not all crowd onto the same ones (the last of them on a tie). Returns a line saying
// what was done.
inline QString pinToIdlestCpus(int pCount) {
    if (qEnvironmentVariableIsSet("VELTO_BENCH_NOPIN")) return "not pinned (VELTO_BENCH_NOPIN)";
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return "not pinned (no affinity)";
    const std::vector<long long> lBefore = cpuIdle();
    timespec oWait{0, 200 * 1000 * 1000};
    nanosleep(&oWait, nullptr);
    const std::vector<long long> lAfter = cpuIdle();
    std::vector<std::pair<long long, int>> lFree; // idle time, CPU
    for (int i = CPU_SETSIZE - 1; i >= 0; --i) {
        if (!CPU_ISSET(i, &set)) continue;
        const size_t k = size_t(i);
        const long long iIdle =
            k < lBefore.size() && k < lAfter.size() && lBefore[k] >= 0 ? lAfter[k] - lBefore[k] : 0;
        lFree.emplace_back(iIdle, i);
    }
    if (lFree.empty()) return "not pinned";
    // the idlest first; on a tie the higher-numbered CPU, as the scan went
    std::stable_sort(lFree.begin(), lFree.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    lFree.resize(std::min(lFree.size(), size_t(std::max(1, pCount))));
    CPU_ZERO(&set);
    QStringList lName;
    for (const auto& f : lFree) {
        CPU_SET(f.second, &set);
        lName << QString::number(f.second);
    }
    if (sched_setaffinity(0, sizeof set, &set) != 0) return "not pinned (refused)";
    return QString("pinned to CPU%1 %2 (the idlest of those it may use)")
        .arg(lName.size() > 1 ? "s" : "", lName.join(", "));
}

inline QString pinToOneCpu() {
    return pinToIdlestCpus(1);
}

struct Pair {
    std::vector<double> velto, floor;
    double veltoMedian() const { return median(velto); }
    double floorMedian() const { return median(floor); }
};

// Runs pVelto and pFloor alternately pRuns times each (after pWarm unmeasured rounds); each call
// returns the figure of one run (milliseconds, megabytes, ...).
inline Pair alternate(int pRuns, const std::function<double()>& pVelto, const std::function<double()>& pFloor,
                      int pWarm = 1) {
    Pair p;
    for (int i = 0; i < pWarm; ++i) {
        pVelto();
        pFloor();
    }
    for (int i = 0; i < pRuns; ++i) {
        // start with each side in turn, so neither always runs on a warmer cache
        if (i % 2) {
            p.floor.push_back(pFloor());
            p.velto.push_back(pVelto());
        } else {
            p.velto.push_back(pVelto());
            p.floor.push_back(pFloor());
        }
    }
    return p;
}

// A row measured against a floor: the goal is a bound on velto / floor.
inline bool row(const char* pPath, double pVelto, double pFloor, const char* pUnit, double pGoalRatio) {
    const double dRatio = pFloor > 0 ? pVelto / pFloor : INFINITY;
    const bool bOk = dRatio <= pGoalRatio;
    std::printf("ROW\t%s\t%.3f\t%.3f\t%s\t%.2f\t<=%.2fx\t%s\n", pPath, pVelto, pFloor, pUnit, dRatio,
                pGoalRatio, bOk ? "ok" : "MISSED");
    std::fflush(stdout);
    return bOk;
}

// A row with an absolute bound; pFloor, when given (>= 0), is printed beside it for comparison.
inline bool rowBound(const char* pPath, double pVelto, double pFloor, const char* pUnit, double pGoal) {
    const bool bOk = pVelto <= pGoal;
    if (pFloor >= 0)
        std::printf("ROW\t%s\t%.3f\t%.3f\t%s\t%.2f\t<=%.2f %s\t%s\n", pPath, pVelto, pFloor, pUnit,
                    pFloor > 0 ? pVelto / pFloor : INFINITY, pGoal, pUnit, bOk ? "ok" : "MISSED");
    else
        std::printf("ROW\t%s\t%.3f\t-\t%s\t-\t<=%.2f %s\t%s\n", pPath, pVelto, pUnit, pGoal, pUnit,
                    bOk ? "ok" : "MISSED");
    std::fflush(stdout);
    return bOk;
}

// CPU time this thread has used so far, in ms: on a shared machine the steadier measure of work
// that does not wait, as the time other processes take on the same CPU is not counted in it.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Peak resident memory of this process so far, in MB (VmHWM), or -1.
inline double peakMemoryMb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The offscreen platform on one 1920 x 1080 screen at 96 dpi, described in a file written into
// pFolder; returns the QT_QPA_PLATFORM value that names it, or "" when it cannot be written.
inline QString offscreenPlatform(const QString& pFolder) {
    const QString sScreen = QDir(pFolder).filePath("screen.json");
    QFile f(sScreen);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(R"({"screens":[{"name":"Main","x":0,"y":0,"width":1920,"height":1080,)"
            R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    return "offscreen:configfile=" + sScreen;
}

// Sets this process up, before its application is made, to run the program offscreen with a home
// folder of its own inside pFolder, which also becomes the current folder.
inline bool offscreenProgram(const QString& pFolder) {
    const QString sPlatform = offscreenPlatform(pFolder);
    if (sPlatform.isEmpty()) return false;
    qputenv("QT_QPA_PLATFORM", sPlatform.toLocal8Bit());
    const QString sHome = QDir(pFolder).filePath("home");
    QDir().mkpath(sHome);
    qputenv("HOME", sHome.toLocal8Bit());
    return QDir::setCurrent(pFolder);
}

} // namespace bench
