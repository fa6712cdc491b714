// Key to projector on a real X server: the time from a keypad 2 sent through XTest to the title
// drawn in the display band at the top of the screen, and from the next keypad 2 to the band
// cleared (the empty line between two titles). The band is read through MIT-SHM in a tight loop,
// so a figure's resolution is the time of one read (well under a millisecond).
// Velto runs with a file of 2,000 titles opened through its own file picker; its floor, a Qt label
// toggled on a key press (floor_keylabel), runs on a second X server of its own in the same run,
// the two measured alternately.

#include "benchfloor.h"
#include "x11harness.h"

#include <fstream>

#ifndef VELTO_EXE
#error "VELTO_EXE must name the program"
#endif
#ifndef FLOOR_EXE
#error "FLOOR_EXE must name the floor program"
#endif

namespace {

constexpr int kTitles = 2000;
constexpr int kBandH = 200; // the display frame stands around (screen middle, 61)

bool writeTitles(const std::string& pPath) {
    static const char* const kWords[] = {"the",    "night", "river", "we",    "never",  "said", "a",
                                         "word",   "about", "it",    "again", "until",  "dawn", "came",
                                         "slowly", "over",  "hills", "and",   "fields", "of",   "grey"};
    std::ofstream f(pPath);
    unsigned seed = 7;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % (sizeof kWords / sizeof *kWords);
    };
    for (int t = 1; t <= kTitles; ++t) {
        std::string a = "Title " + std::to_string(t), b;
        for (int i = 0; i < 5; ++i)
            a += std::string(" ") + kWords[next()];
        for (int i = 0; i < 7; ++i)
            b += std::string(i ? " " : "") + kWords[next()];
        f << a << "\\" << b << "\n";
    }
    return bool(f);
}

// Everything needed to press a key on one side and see its result.
struct Side {
    const char* name;
    xh::Server server;
    xh::Band band;
    pid_t pid = -1;
    int bad = 0; // presses whose result was not what they should show

    // One keypad 2: milliseconds until the band changed. The band then settles before the
    // next press, and must show a title (pWantTitle) or nothing.
    double press(bool pWantTitle) {
        Display* d = server.dpy;
        const std::vector<char> before = band.copy();
        const double t0 = xh::nowMs();
        xh::keyCode(d, XK_KP_2);
        double t1 = -1;
        const double end = t0 + 3000;
        while (xh::nowMs() < end) {
            band.read();
            if (!band.equals(before)) {
                t1 = xh::nowMs();
                break;
            }
        }
        band.settle(40, 3000);
        const int lit = band.lit();
        if (t1 < 0 || (pWantTitle ? lit < 20 : lit != 0)) ++bad;
        xh::pauseMs(20); // a gap as between an operator's presses
        return t1 < 0 ? 3000.0 : t1 - t0;
    }
};

// Opens pFile in Velto as an operator does: Ctrl+O, the path typed into the picker's file name
// field (where the keyboard starts), Return, and the settings choice, a window of its own,
// confirmed as it stands.
bool openInVelto(Side& pSide, const std::string& pFile) {
    Display* d = pSide.server.dpy;
    const std::set<Window> base = xh::viewableTopLevels(d);
    xh::Band all;
    if (!all.open(d, 0, 0, DisplayWidth(d, 0), DisplayHeight(d, 0))) return false;
    const std::vector<char> before = all.copy();
    xh::chord(d, XK_Control_L, XK_o);
    if (!xh::waitFor(
            [&]() {
                all.read();
                return !all.equals(before);
            },
            10000)) {
        std::fprintf(stderr, "no file picker after Ctrl+O\n");
        return false;
    }
    all.settle(300, 5000);
    // A field that did not take the path is cleared and typed again; the first Return may only
    // take the completer's suggestion.
    Window choice = 0;
    auto chosen = [&]() {
        // not a pop-up such as the path completer's list
        for (Window w : xh::viewableTopLevels(d)) {
            XWindowAttributes a;
            if (!base.count(w) && XGetWindowAttributes(d, w, &a) && !a.override_redirect) choice = w;
        }
        return choice != 0;
    };
    auto typed = [&]() {
        xh::chord(d, XK_Control_L, XK_a);
        xh::key(d, XK_BackSpace);
        xh::type(d, pFile);
        for (int r = 0; r < 3; ++r) {
            xh::key(d, XK_Return);
            if (xh::waitFor(chosen, 3000)) return true;
        }
        return false;
    };
    if (!typed() && !typed() && !typed()) {
        std::fprintf(stderr, "the picker did not take the path\n");
        return false;
    }
    all.settle(200, 5000);
    int x, y, w, h;
    xh::windowRect(d, choice, x, y, w, h);
    xh::click(d, x + 150, y + 140);
    if (!xh::waitFor([&]() { return !xh::viewableTopLevels(d).count(choice); }, 5000)) {
        std::fprintf(stderr, "the settings choice stayed open\n");
        return false;
    }
    return all.settle(300, 20000);
}

// Starts both programs, opens the file in Velto and measures; 0 when every press showed what it
// should.
int measure(Side& velto, Side& floor, const std::string& file, const std::string& homeV,
            const std::string& homeF, const std::string& pTmp, int runs) {
    velto.pid = xh::startProgram(velto.server, {VELTO_EXE}, homeV, pTmp + "/velto.log");
    floor.pid = xh::startProgram(floor.server, {FLOOR_EXE, file}, homeF, pTmp + "/floor.log");
    for (Side* s : {&velto, &floor}) {
        if (!xh::waitFor([&]() { return !xh::viewableTopLevels(s->server.dpy).empty(); }, 20000)) {
            std::fprintf(stderr, "%s showed no window\n", s->name);
            return 1;
        }
        if (!s->band.open(s->server.dpy, 0, 0, DisplayWidth(s->server.dpy, 0), kBandH)) {
            std::fprintf(stderr, "no MIT-SHM on the X server\n");
            return 1;
        }
        s->band.settle(300, 10000);
    }
    if (!openInVelto(velto, file)) return 1;
    xh::numLockOn(velto.server.dpy);
    xh::numLockOn(floor.server.dpy);
    {
        std::vector<double> veltoClear, floorClear;
        auto pair = [](Side& s, std::vector<double>& pClear) {
            const double shown = s.press(true);
            pClear.push_back(s.press(false));
            return shown;
        };
        const bench::Pair shown = bench::alternate(
            runs, [&]() { return pair(velto, veltoClear); }, [&]() { return pair(floor, floorClear); }, 3);
        veltoClear.erase(veltoClear.begin(), veltoClear.begin() + 3); // the warm-up rounds
        floorClear.erase(floorClear.begin(), floorClear.begin() + 3);
        if (velto.bad || floor.bad) {
            std::fprintf(stderr, "presses that did not show what they should: velto %d, floor %d\n",
                         velto.bad, floor.bad);
            return 1;
        }
        std::printf(
            "%d titles, %d presses each way per side; p90 key to title: velto %.2f ms, floor %.2f ms; "
            "p90 key to cleared: velto %.2f ms, floor %.2f ms\n",
            kTitles, runs, bench::quantile(shown.velto, 0.9), bench::quantile(shown.floor, 0.9),
            bench::quantile(veltoClear, 0.9), bench::quantile(floorClear, 0.9));
        bench::row("key to title shown", shown.veltoMedian(), shown.floorMedian(), "ms", 1.5);
        bench::row("key to display cleared", bench::median(veltoClear), bench::median(floorClear), "ms", 1.5);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The presses' times spread over a few milliseconds on a shared machine: enough of them keep
    // each median within a tenth of a millisecond or so from run to run.
    int runs = 150;
    if (argc > 1) runs = std::max(4, std::atoi(argv[1]));
    if (!xh::onPath("Xvfb")) {
        std::printf("SKIPPED: Xvfb is not installed; key-to-projector rows not measured\n");
        return 0;
    }
    // Each side's program, its X server and this reader share the same three CPUs; the sides take
    // turns, so neither is measured on other CPUs than the other.
    std::printf("%s\n", qPrintable(bench::pinToIdlestCpus(3)));
    xh::TempDir tmp;
    const std::string file = tmp.path + "/titles.txt";
    if (tmp.path.empty() || !writeTitles(file)) {
        std::fprintf(stderr, "cannot write the title file\n");
        return 1;
    }
    const std::string homeV = tmp.path + "/velto", homeF = tmp.path + "/floor";
    mkdir(homeV.c_str(), 0700);
    mkdir(homeF.c_str(), 0700);

    Side velto{"velto", {}, {}};
    Side floor{"floor", {}, {}};
    if (!velto.server.start() || !floor.server.start()) {
        std::printf("SKIPPED: Xvfb could not start; key-to-projector rows not measured\n");
        return 0;
    }
    const int code = measure(velto, floor, file, homeV, homeF, tmp.path, runs);
    velto.band.close();
    floor.band.close();
    xh::endProcess(velto.pid);
    xh::endProcess(floor.pid);
    velto.server.stop();
    floor.server.stop();
    return code;
}
