// Start-up on a real X server: the time from starting the program (fork and exec of a fresh
// process) to the first top-level window it maps, seen as a MapNotify on the root window, and on
// to the moment its main thread goes idle (its CPU time stops growing: the first screen is built
// and drawn), with the resident memory it then holds.
// Velto and its floor (floor_startup: a Qt program showing one black window over the screen)
// are started alternately on the same server with the same environment (a HOME of their own,
// the xcb platform, the same fonts), each ended and its window gone before the next starts.
// A start is a few tens of milliseconds on a shared machine: many of them, so that the medians
// hold from run to run.

#include "benchfloor.h"
#include "x11harness.h"

#ifndef VELTO_EXE
#error "VELTO_EXE must name the program"
#endif
#ifndef FLOOR_EXE
#error "FLOOR_EXE must name the floor program"
#endif

namespace {

// What one start took.
struct Start {
    double mapMs = -1;  // fork to the first top-level MapNotify
    double idleMs = -1; // fork to the main thread's last work before it went idle
    double cpuMs = -1;  // the main thread's CPU time by then
    double mb = -1;     // the process's resident memory once idle
};

// The CPU time the main thread of pPid has taken, in ms (schedstat: nanoseconds on the CPU); -1
// when it cannot be read.
double mainThreadCpuMs(pid_t pPid) {
    char sPath[64];
    std::snprintf(sPath, sizeof sPath, "/proc/%d/task/%d/schedstat", int(pPid), int(pPid));
    FILE* f = std::fopen(sPath, "r");
    if (!f) return -1;
    unsigned long long uNs = 0;
    const bool bRead = std::fscanf(f, "%llu", &uNs) == 1;
    std::fclose(f);
    return bRead ? double(uNs) / 1e6 : -1;
}

// The resident memory of pPid, in MB; -1 when it cannot be read.
double residentMb(pid_t pPid) {
    char sPath[64];
    std::snprintf(sPath, sizeof sPath, "/proc/%d/status", int(pPid));
    FILE* f = std::fopen(sPath, "r");
    if (!f) return -1;
    char sLine[256];
    double dMb = -1;
    while (std::fgets(sLine, sizeof sLine, f))
        if (std::strncmp(sLine, "VmRSS:", 6) == 0) dMb = std::atof(sLine + 6) / 1024.0;
    std::fclose(f);
    return dMb;
}

// A start: the first top-level window mapped, then the main thread watched until it is idle: its
// CPU time grows by less than kBusyMs in kQuietMs (a clock's tick may still run). The idle moment
// is the last sample at which it had grown by kBusyMs or more since the one before it that did.
constexpr double kBusyMs = 1.0, kQuietMs = 300.0;
Start startOnce(xh::Server& pServer, const char* pExe, const std::string& pHome, const std::string& pLog) {
    Display* d = pServer.dpy;
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    Start o;
    const double t0 = xh::nowMs();
    pid_t pid = xh::startProgram(pServer, {pExe}, pHome, pLog);
    const int fd = ConnectionNumber(d);
    while (o.mapMs < 0 && xh::nowMs() < t0 + 20000) {
        if (!XPending(d)) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            if (!XPending(d)) continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.event == DefaultRootWindow(d)) o.mapMs = xh::nowMs() - t0;
    }
    if (o.mapMs >= 0) {
        double dLastCpu = mainThreadCpuMs(pid), dLastAt = xh::nowMs();
        o.idleMs = dLastAt - t0;
        o.cpuMs = dLastCpu;
        while (xh::nowMs() < t0 + 20000) {
            xh::pauseMs(2);
            const double dCpu = mainThreadCpuMs(pid), dNow = xh::nowMs();
            if (dCpu < 0) break;
            if (dCpu - dLastCpu >= kBusyMs) {
                dLastCpu = dCpu;
                dLastAt = dNow;
                o.idleMs = dNow - t0;
                o.cpuMs = dCpu;
            } else if (dNow - dLastAt >= kQuietMs) {
                o.mb = residentMb(pid);
                break;
            }
        }
        // the last growth below kBusyMs counts too
        const double dCpu = mainThreadCpuMs(pid);
        if (dCpu > o.cpuMs) o.cpuMs = dCpu;
    }
    xh::endProcess(pid);
    // the next start finds the screen empty again
    xh::waitFor([&]() { return xh::viewableTopLevels(d).empty(); }, 5000);
    return o;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 101;
    if (argc > 1) runs = std::max(3, std::atoi(argv[1]));
    if (!xh::onPath("Xvfb")) {
        std::printf("SKIPPED: Xvfb is not installed; the start-up row is not measured\n");
        return 0;
    }
    std::printf("not pinned: the program and its X server run side by side\n");
    xh::TempDir tmp;
    const std::string homeV = tmp.path + "/velto", homeF = tmp.path + "/floor";
    mkdir(homeV.c_str(), 0700);
    mkdir(homeF.c_str(), 0700);
    xh::Server server;
    if (tmp.path.empty() || !server.start()) {
        std::printf("SKIPPED: Xvfb could not start; the start-up row is not measured\n");
        return 0;
    }
    XSelectInput(server.dpy, DefaultRootWindow(server.dpy), SubstructureNotifyMask);
    bool failed = false;
    std::vector<double> lIdleV, lIdleF, lCpuV, lCpuF, lMbV, lMbF;
    auto run = [&](const char* pExe, const std::string& pHome, const char* pName, std::vector<double>& lIdle,
                   std::vector<double>& lCpu, std::vector<double>& lMb) {
        const Start o = startOnce(server, pExe, pHome, tmp.path + "/" + pName + ".log");
        if (o.mapMs < 0 || o.mb < 0) failed = true;
        lIdle.push_back(o.idleMs);
        lCpu.push_back(o.cpuMs);
        lMb.push_back(o.mb);
        return o.mapMs;
    };
    const bench::Pair p = bench::alternate(
        runs, [&]() { return run(VELTO_EXE, homeV, "velto", lIdleV, lCpuV, lMbV); },
        [&]() { return run(FLOOR_EXE, homeF, "floor", lIdleF, lCpuF, lMbF); }, 2);
    if (failed) {
        std::fprintf(stderr, "a start showed no window, or never went idle, within 20 s\n");
        return 1;
    }
    // the two unmeasured starts of each are left out
    for (auto* l : {&lIdleV, &lIdleF, &lCpuV, &lCpuF, &lMbV, &lMbF})
        l->erase(l->begin(), l->begin() + 2);
    std::printf(
        "%d starts each, alternating, after 2 unmeasured; p10-p90: velto %.1f-%.1f ms, floor %.1f-%.1f ms\n",
        runs, bench::quantile(p.velto, 0.1), bench::quantile(p.velto, 0.9), bench::quantile(p.floor, 0.1),
        bench::quantile(p.floor, 0.9));
    std::printf(
        "to idle (the main thread's CPU time grows by less than %.0f ms in %.0f ms): velto %.1f ms, its "
        "main thread %.1f ms CPU, %.1f MB; floor %.1f ms, %.1f ms CPU, %.1f MB\n",
        kBusyMs, kQuietMs, bench::median(lIdleV), bench::median(lCpuV), bench::median(lMbV),
        bench::median(lIdleF), bench::median(lCpuF), bench::median(lMbF));
    bench::row("start to first mapped window", p.veltoMedian(), p.floorMedian(), "ms", 1.5);
    bench::row("start to idle (the main thread's CPU time stops growing)", bench::median(lIdleV),
               bench::median(lIdleF), "ms", 1.5);
    bench::row("start to idle: resident memory", bench::median(lMbV), bench::median(lMbF), "MB", 1.5);
    server.stop();
    return 0;
}
