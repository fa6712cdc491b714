// Start-up on a real X server: the time from starting the program (fork and exec of a fresh
// process) to the first top-level window it maps, seen as a MapNotify on the root window.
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

// Milliseconds from fork to the first top-level MapNotify; -1 when none came within 20 s.
double startOnce(xh::Server& pServer, const char* pExe, const std::string& pHome, const std::string& pLog) {
    Display* d = pServer.dpy;
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    const double t0 = xh::nowMs();
    pid_t pid = xh::startProgram(pServer, {pExe}, pHome, pLog);
    double t1 = -1;
    const int fd = ConnectionNumber(d);
    while (t1 < 0 && xh::nowMs() < t0 + 20000) {
        if (!XPending(d)) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            if (!XPending(d)) continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.event == DefaultRootWindow(d)) t1 = xh::nowMs();
    }
    xh::endProcess(pid);
    // the next start finds the screen empty again
    xh::waitFor([&]() { return xh::viewableTopLevels(d).empty(); }, 5000);
    return t1 < 0 ? -1 : t1 - t0;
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
    auto run = [&](const char* pExe, const std::string& pHome, const char* pName) {
        const double ms = startOnce(server, pExe, pHome, tmp.path + "/" + pName + ".log");
        if (ms < 0) failed = true;
        return ms;
    };
    const bench::Pair p = bench::alternate(
        runs, [&]() { return run(VELTO_EXE, homeV, "velto"); },
        [&]() { return run(FLOOR_EXE, homeF, "floor"); }, 2);
    if (failed) {
        std::fprintf(stderr, "a start showed no window within 20 s\n");
        return 1;
    }
    std::printf(
        "%d starts each, alternating, after 2 unmeasured; p10-p90: velto %.1f-%.1f ms, floor %.1f-%.1f ms\n",
        runs, bench::quantile(p.velto, 0.1), bench::quantile(p.velto, 0.9), bench::quantile(p.floor, 0.1),
        bench::quantile(p.floor, 0.9));
    bench::row("start to first mapped window", p.veltoMedian(), p.floorMedian(), "ms", 1.5);
    server.stop();
    return 0;
}
