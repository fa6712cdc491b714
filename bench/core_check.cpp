// velto-check as a user runs it, whole processes, beside floors of ours run on the same file: on a
// one-title file (the time of the whole run is its fixed cost: starting, loading libraries, reading,
// reporting), on a one-title file whose line is near the width limit (its characters cannot settle
// it: it is measured with the fonts) and on a 200,000-title file. The floors: floor_count_stream
// (bench/floor_count_stream.cpp: a Qt program that reads the file 64 KB at a time as text and counts
// its "-->" lines, the leanest sound check), floor_count (the same on the file read whole and
// decoded whole, the floor of the first rows, kept beside) and floor_measure (the streaming count
// that also measures each text line with the fonts, as a Qt program must to tell a line too wide).
// The programs take turns, pinned to one CPU, with their output thrown away. The figure is each
// process's CPU time (user and system, from the kernel's account of the child): on a shared machine
// the time other processes take on the same CPU would otherwise be counted as the program's; the
// wall time is printed beside it. The memory is each process's own peak resident size. The platform
// variable of the benchmark run is taken out of their environment, as a user's shell has none.
// Goals: the one-title runs at most 2 times their floor's, the 200,000-title run at most 1.3 times
// in CPU time and 1.5 times in memory beside the streaming count (1.3 beside the whole-file one).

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
#include <csignal>
#include <sys/ptrace.h>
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

// The peak resident size of a traced process stopped at its exit, from the kernel's account of
// its memory, in MB; -1 when it cannot be read.
double peakMb(pid_t pPid) {
    QFile oStatus(QStringLiteral("/proc/%1/status").arg(pPid));
    if (!oStatus.open(QIODevice::ReadOnly)) return -1.0;
    for (const QByteArray& sLine : oStatus.readAll().split('\n'))
        if (sLine.startsWith("VmHWM:")) return sLine.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1.0;
}

// Runs pProgram pFile with its output to /dev/null and times it. The peak memory is the program's
// own: read at its exit, where it stops for this process (it is traced from its start), since the
// account the kernel gives at the end counts the memory of the process that started it as well.
Run runOnce(const QByteArray& pProgram, const QByteArray& pFile, char** pEnv) {
    char* lArgv[] = {const_cast<char*>(pProgram.constData()), const_cast<char*>(pFile.constData()), nullptr};
    Run oRun;
    const double dStart = nowMs();
    const pid_t iPid = fork();
    if (iPid < 0) return oRun;
    if (iPid == 0) {
        const int iNull = open("/dev/null", O_WRONLY);
        if (iNull >= 0) dup2(iNull, 1);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execve(pProgram.constData(), lArgv, pEnv);
        _exit(127);
    }
    int iStatus = 0;
    rusage oUse{};
    bool bFirst = true;
    for (;;) {
        while (wait4(iPid, &iStatus, 0, &oUse) < 0) {
            if (errno != EINTR) return oRun;
        }
        if (!WIFSTOPPED(iStatus)) break;
        int iSignal = 0;
        if (bFirst && WSTOPSIG(iStatus) == SIGTRAP) {
            // stopped at its start: to stop again at its exit
            ptrace(PTRACE_SETOPTIONS, iPid, nullptr,
                   reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
            bFirst = false;
        } else if (iStatus >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            oRun.mb = peakMb(iPid);
        } else {
            iSignal = WSTOPSIG(iStatus); // its own signal, passed on
        }
        ptrace(PTRACE_CONT, iPid, nullptr, reinterpret_cast<void*>(intptr_t(iSignal)));
    }
    oRun.ms = nowMs() - dStart;
    oRun.cpu = (oUse.ru_utime.tv_sec + oUse.ru_stime.tv_sec) * 1e3 +
               (oUse.ru_utime.tv_usec + oUse.ru_stime.tv_usec) / 1e3;
    oRun.exit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    return oRun;
}

// The runs of one program on one file.
struct Side {
    std::vector<double> cpu, wall, mb;
    int exit = 0;
    void add(const Run& r) {
        cpu.push_back(r.cpu);
        wall.push_back(r.ms);
        mb.push_back(r.mb);
        exit = qMax(exit, r.exit);
    }
};

} // namespace

int main() {
    const QDir oHere =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absoluteDir();
    const QByteArray sCheck = QFile::encodeName(QDir::cleanPath(oHere.filePath("../velto-check")));
    const QByteArray sWhole = QFile::encodeName(oHere.filePath("floor_count"));
    const QByteArray sStream = QFile::encodeName(oHere.filePath("floor_count_stream"));
    const QByteArray sFonts = QFile::encodeName(oHere.filePath("floor_measure"));
    for (const QByteArray& s : {sCheck, sWhole, sStream, sFonts})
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
    // Runs velto-check and the floors pFloors on pBytes pRuns times each (after three rounds
    // unmeasured), in turn, each round starting with the next of them; velto-check's runs first.
    auto measure = [&](const char* pName, const QByteArray& pBytes, int pRuns,
                       const std::vector<QByteArray>& pFloors, std::vector<Side>& lSide) {
        const QString sPath = oDir.filePath(QStringLiteral("%1.srt").arg(QString::fromLatin1(pName)));
        QFile oFile(sPath);
        if (!oFile.open(QIODevice::WriteOnly) || oFile.write(pBytes) != pBytes.size()) return false;
        oFile.close();
        const QByteArray sFile = QFile::encodeName(sPath);
        std::vector<QByteArray> lProg{sCheck};
        lProg.insert(lProg.end(), pFloors.begin(), pFloors.end());
        lSide.assign(lProg.size(), Side());
        for (int i = -3; i < pRuns; ++i)
            for (size_t k = 0; k < lProg.size(); ++k) {
                const size_t j = (k + size_t(i + 3)) % lProg.size();
                const Run r = runOnce(lProg[j], sFile, lEnv.data());
                if (i >= 0) lSide[j].add(r);
            }
        for (size_t j = 0; j < lProg.size(); ++j)
            if (lSide[j].exit != 0) {
                std::printf("%s: %s exited %d (a clean file: every program must exit 0)\n", pName,
                            lProg[j].constData(), lSide[j].exit);
                return false;
            }
        std::printf("%s (medians of %d each):\n", pName, pRuns);
        for (size_t j = 0; j < lProg.size(); ++j)
            std::printf("  %-20s %8.2f ms CPU %8.2f ms wall %6.1f MB\n",
                        QFileInfo(QString::fromLocal8Bit(lProg[j])).fileName().toLocal8Bit().constData(),
                        bench::median(lSide[j].cpu), bench::median(lSide[j].wall),
                        bench::median(lSide[j].mb));
        return true;
    };
    auto cpu = [](const Side& o) { return bench::median(o.cpu); };
    auto mb = [](const Side& o) { return bench::median(o.mb); };
    bool bOk = true;
    std::vector<Side> lSide;

    // One short title: what a run costs beside the reading.
    if (!measure("1 title", bench::generateSrt(1), 41, {sStream, sWhole}, lSide)) return 1;
    bOk = bench::row("velto-check, 1 title: whole run, CPU time (the fixed cost), beside a streaming count",
                     cpu(lSide[0]), cpu(lSide[1]), "ms", 2.0) &&
          bOk;
    bOk = bench::row("velto-check, 1 title: whole run, CPU time (the fixed cost)", cpu(lSide[0]),
                     cpu(lSide[2]), "ms", 2.0) &&
          bOk;

    // One title whose line its characters cannot settle: it is measured with the fonts.
    const QByteArray sWide = "1\n00:00:01,000 --> 00:00:02,000\n" + QByteArray(80, 'W') + "\n\n";
    if (!measure("1 title, a line near the width limit", sWide, 41, {sFonts, sStream}, lSide)) return 1;
    std::printf("  the line measured with the fonts: %.2fx the streaming count\n",
                cpu(lSide[0]) / cpu(lSide[2]));
    bOk = bench::row("velto-check, 1 title with a line near the width limit: whole run, CPU time, beside "
                     "measuring it with the fonts",
                     cpu(lSide[0]), cpu(lSide[1]), "ms", 2.0) &&
          bOk;

    // A large file: the reading itself.
    if (!measure("200,000 titles", bench::generateSrt(200000), 15, {sStream, sWhole}, lSide)) return 1;
    bOk = bench::row("velto-check, 200,000 titles: whole run, CPU time, beside a streaming count",
                     cpu(lSide[0]), cpu(lSide[1]), "ms", 1.3) &&
          bOk;
    bOk = bench::row("velto-check, 200,000 titles: peak memory, beside a streaming count", mb(lSide[0]),
                     mb(lSide[1]), "MB", 1.5) &&
          bOk;
    bOk = bench::row("velto-check, 200,000 titles: whole run, CPU time", cpu(lSide[0]), cpu(lSide[2]), "ms",
                     1.3) &&
          bOk;
    bOk =
        bench::row("velto-check, 200,000 titles: peak memory", mb(lSide[0]), mb(lSide[2]), "MB", 1.3) && bOk;
    return 0;
}
