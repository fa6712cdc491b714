// velto-check as a user runs it, whole processes: on a one-title file (the time of the whole run is
// its fixed cost: starting, loading libraries, reading, reporting) and on a 200,000-title file,
// each beside floor_count (bench/floor_count.cpp: a Qt program that reads the same file as text and
// counts its "-->" lines). The two alternate, pinned to one CPU, with their output thrown away. The
// figure is each process's CPU time (user and system, from the kernel's account of the child): on a
// shared machine the time other processes take on the same CPU would otherwise be counted as the
// program's; the wall time is printed beside it. The memory is each process's peak resident size. The
// platform variable of the benchmark run is taken out of their environment, as a user's shell has none.
// Goals: the one-title run at most 2 times the floor's, the 200,000-title run at most 1.3 times.

#include "benchfloor.h"
#include "benchtitles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = -1.0;  // wall time
    double cpu = -1.0; // CPU time, user and system
    double mb = -1.0;  // peak resident memory
    int exit = -1;
};

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs pProgram pFile with its output to /dev/null and times it.
Run runOnce(const QByteArray& pProgram, const QByteArray& pFile, char** pEnv) {
    posix_spawn_file_actions_t oAct;
    posix_spawn_file_actions_init(&oAct);
    posix_spawn_file_actions_addopen(&oAct, 1, "/dev/null", O_WRONLY, 0);
    char* lArgv[] = {const_cast<char*>(pProgram.constData()), const_cast<char*>(pFile.constData()), nullptr};
    Run oRun;
    const double dStart = nowMs();
    pid_t iPid = -1;
    if (posix_spawn(&iPid, pProgram.constData(), &oAct, nullptr, lArgv, pEnv) != 0) {
        posix_spawn_file_actions_destroy(&oAct);
        return oRun;
    }
    int iStatus = 0;
    rusage oUse{};
    while (wait4(iPid, &iStatus, 0, &oUse) < 0 && errno == EINTR) {}
    oRun.ms = nowMs() - dStart;
    oRun.mb = oUse.ru_maxrss / 1024.0;
    oRun.cpu = (oUse.ru_utime.tv_sec + oUse.ru_stime.tv_sec) * 1e3 +
               (oUse.ru_utime.tv_usec + oUse.ru_stime.tv_usec) / 1e3;
    oRun.exit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    posix_spawn_file_actions_destroy(&oAct);
    return oRun;
}

} // namespace

int main() {
    const QDir oHere =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absoluteDir();
    const QByteArray sCheck = QFile::encodeName(QDir::cleanPath(oHere.filePath("../velto-check")));
    const QByteArray sFloor = QFile::encodeName(oHere.filePath("floor_count"));
    for (const QByteArray& s : {sCheck, sFloor})
        if (access(s.constData(), X_OK) != 0) {
            std::printf("bench_core_check: %s is missing; build first\n", s.constData());
            return 1;
        }
    std::printf("%s\n", qPrintable(bench::pinToOneCpu()));

    // the environment without the platform variable
    std::vector<QByteArray> lVars;
    std::vector<char*> lEnv;
    for (char** p = environ; *p; ++p)
        if (qstrncmp(*p, "QT_QPA_PLATFORM=", 16) != 0) lVars.emplace_back(*p);
    for (QByteArray& s : lVars)
        lEnv.push_back(s.data());
    lEnv.push_back(nullptr);

    QTemporaryDir oDir;
    struct Case {
        const char* name;
        int titles;
        int runs;
        double goal;
    };
    bool bOk = true;
    for (const Case& oCase : {Case{"1 title", 1, 41, 2.0}, Case{"200,000 titles", 200000, 15, 1.3}}) {
        const QString sPath = oDir.filePath(QStringLiteral("titles-%1.srt").arg(oCase.titles));
        {
            QFile oFile(sPath);
            const QByteArray oBytes = bench::generateSrt(oCase.titles);
            if (!oFile.open(QIODevice::WriteOnly) || oFile.write(oBytes) != oBytes.size()) return 1;
        }
        const QByteArray sFile = QFile::encodeName(sPath);
        std::vector<double> lCheckMb, lFloorMb, lCheckWall, lFloorWall;
        int iCheckExit = 0, iFloorExit = 0;
        const bench::Pair oPair = bench::alternate(
            oCase.runs,
            [&] {
                const Run r = runOnce(sCheck, sFile, lEnv.data());
                lCheckMb.push_back(r.mb);
                lCheckWall.push_back(r.ms);
                iCheckExit = qMax(iCheckExit, r.exit);
                return r.cpu;
            },
            [&] {
                const Run r = runOnce(sFloor, sFile, lEnv.data());
                lFloorMb.push_back(r.mb);
                lFloorWall.push_back(r.ms);
                iFloorExit = qMax(iFloorExit, r.exit);
                return r.cpu;
            },
            3);
        if (iCheckExit != 0 || iFloorExit != 0) {
            std::printf("%s: velto-check exited %d, the floor %d (a clean file: both must exit 0)\n",
                        oCase.name, iCheckExit, iFloorExit);
            return 1;
        }
        const double dCheckMb = bench::median(lCheckMb), dFloorMb = bench::median(lFloorMb);
        std::printf(
            "%-15s velto-check %8.2f ms CPU %8.2f ms wall %6.1f MB   floor_count %8.2f ms CPU %8.2f ms "
            "wall %6.1f MB   (medians of %d each)\n",
            oCase.name, oPair.veltoMedian(), bench::median(lCheckWall), dCheckMb, oPair.floorMedian(),
            bench::median(lFloorWall), dFloorMb, oCase.runs);
        const QByteArray sTime =
            QByteArray("velto-check, ") + oCase.name +
            (oCase.titles == 1 ? ": whole run, CPU time (the fixed cost)" : ": whole run, CPU time");
        bOk =
            bench::row(sTime.constData(), oPair.veltoMedian(), oPair.floorMedian(), "ms", oCase.goal) && bOk;
        if (oCase.titles > 1) {
            const QByteArray sMem = QByteArray("velto-check, ") + oCase.name + ": peak memory";
            bOk = bench::row(sMem.constData(), dCheckMb, dFloorMb, "MB", 1.3) && bOk;
        }
    }
    return 0;
}
