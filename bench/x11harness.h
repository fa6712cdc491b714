// Shared by the benchmarks that run real programs on an X server of their own: starting Xvfb,
// starting a program on it, XTest input, and reading a band of the screen through MIT-SHM.
// Every process started here is ended by its own id.
#pragma once

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace xh {

inline double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

inline void pauseMs(double ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(long(ms * 1000)));
}

// True when an executable of that name is on PATH.
inline bool onPath(const char* pName) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string s(path);
    size_t a = 0;
    while (a <= s.size()) {
        size_t b = s.find(':', a);
        if (b == std::string::npos) b = s.size();
        const std::string f = s.substr(a, b - a) + "/" + pName;
        if (access(f.c_str(), X_OK) == 0) return true;
        a = b + 1;
    }
    return false;
}

inline void endProcess(pid_t& pPid) {
    if (pPid <= 0) return;
    kill(pPid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pPid, nullptr, WNOHANG) == pPid) {
            pPid = -1;
            return;
        }
        pauseMs(10);
    }
    kill(pPid, SIGKILL);
    waitpid(pPid, nullptr, 0);
    pPid = -1;
}

// Windows come and go between a query and the next request about them: such errors are expected.
inline int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// An Xvfb server on a display number it picks itself (-displayfd), so that runs side by side
// never race for one; -noreset keeps it up between clients.
struct Server {
    pid_t pid = -1;
    std::string name; // ":N"
    Display* dpy = nullptr;

    bool start(int w = 1920, int h = 1080) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL); // a benchmark stopped from outside leaves no server behind
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string num;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        const double end = nowMs() + 15000;
        while (nowMs() < end) {
            if (poll(&p, 1, 100) > 0) {
                const ssize_t n = read(fds[0], &c, 1);
                if (n <= 0) break;
                if (c == '\n') break;
                num += c;
            }
        }
        close(fds[0]);
        if (num.empty()) {
            endProcess(pid);
            return false;
        }
        name = ":" + num;
        XSetErrorHandler(ignoreXError);
        for (int i = 0; i < 300 && !dpy; ++i) {
            dpy = XOpenDisplay(name.c_str());
            if (!dpy) pauseMs(10);
        }
        return dpy != nullptr;
    }

    void stop() {
        if (dpy) XCloseDisplay(dpy);
        dpy = nullptr;
        endProcess(pid);
    }

    ~Server() { stop(); }
};

// Starts pArgv[0] on the server with the given HOME and working folder; output goes to pLog.
inline pid_t startProgram(const Server& pServer, const std::vector<std::string>& pArgv,
                          const std::string& pHome, const std::string& pLog) {
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL); // nor a program
        setenv("DISPLAY", pServer.name.c_str(), 1);
        setenv("HOME", pHome.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("XAUTHORITY");
        if (chdir(pHome.c_str()) != 0) _exit(126);
        const int log = open(pLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        std::vector<char*> argv;
        for (const std::string& a : pArgv)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// The top-level windows being shown.
inline std::set<Window> viewableTopLevels(Display* pDpy) {
    std::set<Window> out;
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(pDpy, DefaultRootWindow(pDpy), &root, &parent, &kids, &n)) return out;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(pDpy, kids[i], &a) && a.map_state == IsViewable) out.insert(kids[i]);
    }
    if (kids) XFree(kids);
    return out;
}

// Polls (bounded) until pDone; false when the time ran out.
inline bool waitFor(const std::function<bool()>& pDone, double pMs) {
    const double end = nowMs() + pMs;
    while (nowMs() < end) {
        if (pDone()) return true;
        pauseMs(2);
    }
    return pDone();
}

// A rectangle of the root window read through one shared-memory segment.
struct Band {
    Display* dpy = nullptr;
    XImage* img = nullptr;
    XShmSegmentInfo shm{};
    int x = 0, y = 0;

    bool open(Display* pDpy, int px, int py, int w, int h) {
        dpy = pDpy;
        x = px;
        y = py;
        if (!XShmQueryExtension(dpy)) return false;
        const int scr = DefaultScreen(dpy);
        img = XShmCreateImage(dpy, DefaultVisual(dpy, scr), DefaultDepth(dpy, scr), ZPixmap, nullptr, &shm, w,
                              h);
        if (!img) return false;
        shm.shmid = shmget(IPC_PRIVATE, size_t(img->bytes_per_line) * img->height, IPC_CREAT | 0600);
        if (shm.shmid < 0) return false;
        shm.shmaddr = img->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        if (!XShmAttach(dpy, &shm)) return false;
        XSync(dpy, False);
        shmctl(shm.shmid, IPC_RMID, nullptr); // goes once both sides have let go
        return true;
    }

    size_t bytes() const { return size_t(img->bytes_per_line) * img->height; }

    void read() { XShmGetImage(dpy, DefaultRootWindow(dpy), img, x, y, AllPlanes); }

    std::vector<char> copy() {
        read();
        return std::vector<char>(img->data, img->data + bytes());
    }

    bool equals(const std::vector<char>& pOther) const {
        return pOther.size() == bytes() && std::memcmp(pOther.data(), img->data, bytes()) == 0;
    }

    // Pixels brighter than half white.
    int lit() const {
        int n = 0;
        for (int yy = 0; yy < img->height; ++yy) {
            const auto* row = reinterpret_cast<const uint32_t*>(img->data + size_t(yy) * img->bytes_per_line);
            for (int xx = 0; xx < img->width; ++xx) {
                const uint32_t p = row[xx];
                if (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) > 3 * 128) ++n;
            }
        }
        return n;
    }

    // Reads until the band stays the same for pQuietMs (bounded by pMaxMs); true when it settled.
    bool settle(double pQuietMs, double pMaxMs) {
        std::vector<char> last = copy();
        double since = nowMs();
        const double end = since + pMaxMs;
        while (nowMs() < end) {
            pauseMs(1);
            read();
            if (!equals(last)) {
                last.assign(img->data, img->data + bytes());
                since = nowMs();
            } else if (nowMs() - since >= pQuietMs) {
                return true;
            }
        }
        return false;
    }

    void close() {
        if (!img) return;
        XShmDetach(dpy, &shm);
        XDestroyImage(img);
        shmdt(shm.shmaddr);
        img = nullptr;
    }

    ~Band() { close(); }
};

// One key through XTest: the key symbol's key code, with Shift when the symbol sits on its
// second level.
inline void key(Display* pDpy, KeySym pSym, bool pPress = true, bool pRelease = true) {
    const KeyCode kc = XKeysymToKeycode(pDpy, pSym);
    if (!kc) return;
    const bool shift =
        XkbKeycodeToKeysym(pDpy, kc, 0, 0) != pSym && XkbKeycodeToKeysym(pDpy, kc, 0, 1) == pSym;
    const KeyCode sh = XKeysymToKeycode(pDpy, XK_Shift_L);
    if (shift && pPress) XTestFakeKeyEvent(pDpy, sh, True, CurrentTime);
    if (pPress) XTestFakeKeyEvent(pDpy, kc, True, CurrentTime);
    if (pRelease) XTestFakeKeyEvent(pDpy, kc, False, CurrentTime);
    if (shift && pRelease) XTestFakeKeyEvent(pDpy, sh, False, CurrentTime);
    XFlush(pDpy);
}

// Num Lock on, as for a keypad used as a remote control: keypad 2 then gives KP_2.
inline void numLockOn(Display* pDpy) {
    const unsigned mask = XkbKeysymToModifiers(pDpy, XK_Num_Lock);
    XkbLockModifiers(pDpy, XkbUseCoreKbd, mask, mask);
    XSync(pDpy, False);
}

// A key pressed and released by its key code alone, whatever the modifiers.
inline void keyCode(Display* pDpy, KeySym pSym) {
    const KeyCode kc = XKeysymToKeycode(pDpy, pSym);
    XTestFakeKeyEvent(pDpy, kc, True, CurrentTime);
    XTestFakeKeyEvent(pDpy, kc, False, CurrentTime);
    XFlush(pDpy);
}

inline void chord(Display* pDpy, KeySym pMod, KeySym pSym) {
    const KeyCode m = XKeysymToKeycode(pDpy, pMod);
    XTestFakeKeyEvent(pDpy, m, True, CurrentTime);
    key(pDpy, pSym);
    XTestFakeKeyEvent(pDpy, m, False, CurrentTime);
    XFlush(pDpy);
}

// Types plain text (letters, digits, / . - _ and space).
inline void type(Display* pDpy, const std::string& pText) {
    for (char c : pText) {
        KeySym s = NoSymbol;
        switch (c) {
        case '/':
            s = XK_slash;
            break;
        case '.':
            s = XK_period;
            break;
        case '-':
            s = XK_minus;
            break;
        case '_':
            s = XK_underscore;
            break;
        case ' ':
            s = XK_space;
            break;
        default: {
            const char str[2] = {c, 0};
            s = XStringToKeysym(str);
        }
        }
        key(pDpy, s);
        XSync(pDpy, False);
        pauseMs(3);
    }
}

inline void click(Display* pDpy, int pX, int pY) {
    XTestFakeMotionEvent(pDpy, DefaultScreen(pDpy), pX, pY, CurrentTime);
    XTestFakeButtonEvent(pDpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(pDpy, 1, False, CurrentTime);
    XFlush(pDpy);
}

inline bool windowRect(Display* pDpy, Window pWin, int& x, int& y, int& w, int& h) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(pDpy, pWin, &a)) return false;
    Window child;
    XTranslateCoordinates(pDpy, pWin, DefaultRootWindow(pDpy), 0, 0, &x, &y, &child);
    w = a.width;
    h = a.height;
    return true;
}

// A folder of our own under /tmp, removed with its files at the end.
struct TempDir {
    std::string path;
    TempDir() {
        char t[] = "/tmp/velto-bench-XXXXXX";
        if (mkdtemp(t)) path = t;
    }
    ~TempDir() {
        if (path.empty()) return;
        const std::string cmd = "rm -rf '" + path + "'";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path.c_str());
    }
};

} // namespace xh
