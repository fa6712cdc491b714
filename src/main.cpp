// Application shell: the process entry and its command line.

#include "Velto_winMain.h"

#include "RemoteModule.h"
#include "ScreenChoice.h"
#include "TitlePaths.h"
#include "web/WebModule.h"
#include "Velto_diaSkin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibrary>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const char* const kUsage =
    "Usage: velto [OPTION]... [FILE]\n"
    "Projects subtitles and surtitles live: open a .txt or .srt title file with Ctrl+O\n"
    "(or the control bar's open button, or name it as FILE) and step through it with the\n"
    "keypad, the arrow keys or the mouse; a .srt file can also play by its timecodes (Space).\n"
    "\n"
    "  FILE           open this title file once the program has started, as Ctrl+O\n"
    "                 would (which settings to use is asked as there)\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "  --osc PORT     remote control: take OSC messages on UDP 127.0.0.1:PORT\n"
    "  --osc ADDRESS:PORT\n"
    "                 the same on another address of this computer (0.0.0.0: every\n"
    "                 network; [::1]:PORT for IPv6); any host that reaches it can step\n"
    "                 the titles\n"
    "  --osc-feedback HOST:PORT\n"
    "                 also send the feedback there (may be given more than once; a\n"
    "                 host name is looked up at the start)\n"
    "  --follow HOST:PORT\n"
    "                 follow the Velto whose --osc is HOST:PORT (PORT alone: on this\n"
    "                 computer; HOST may be a name): show the same title of FILE as it\n"
    "                 shows, blank, hide and show with it, follow its playback; the\n"
    "                 keys still work\n"
    "  --web PORT     web remote: serve a page for a phone or tablet on\n"
    "                 http://127.0.0.1:PORT; its address with a pairing code made at\n"
    "                 start is printed here and shown in the control bar's tool tip\n"
    "  --web ADDRESS:PORT\n"
    "                 the same on another address of this computer (0.0.0.0: every\n"
    "                 network); anyone with the address and its code can step the titles\n"
    "  --screens      list the screens (name, size and position, primary) and exit\n"
    "  --screen NAME  project on the screen NAME (for this run; the settings window's\n"
    "                 General tab keeps a choice); without either, the projection\n"
    "                 goes to the first screen that is not the primary one\n"
    "\n"
    "Remote control messages: /velto/next, /velto/prev, /velto/goto N, /velto/blank,\n"
    "/velto/show, /velto/hide, /velto/play, /velto/pause, /velto/faster, /velto/slower,\n"
    "/velto/jump, /velto/back, /velto/clear (asks first; /velto/clear 1 does not, 0 does\n"
    "nothing), /velto/rate F (the clock's speed, 0.5 to 9), /velto/learn (take the learned\n"
    "speed), /velto/record (start or stop recording a rehearsal); numbers as int, float or\n"
    "text. /velto/query answers with the whole state; it and /velto/hello have the sender\n"
    "get the feedback for ten minutes: /velto/title N LINE..., /velto/row N, /velto/state S\n"
    "(manual, playing, paused, none), /velto/shown N (1 shown, 0 hidden) after every\n"
    "change of the display, /velto/speed F, /velto/jump F, /velto/file NAME when they\n"
    "change, /velto/suggest F when a learned speed appears; the --osc-feedback addresses\n"
    "always get it. A message that cannot run now is answered with /velto/refused\n"
    "ADDRESS REASON. For example, with liblo-tools:\n"
    "  oscdump 9001 &\n"
    "  velto --osc 9000 --osc-feedback localhost:9001 show.srt &\n"
    "  oscsend localhost 9000 /velto/goto s \"5\"\n"
    "  oscsend localhost 9000 /velto/query\n"
    "\n"
    "The clock's speed: R offers the frame-rate ratios (25/23.976, 25/24, 24/23.976, their\n"
    "inverses, 1; a click on the speed read-out too); L or keypad 5 takes the speed learned\n"
    "from the re-syncs. Ctrl+R or keypad * records a rehearsal stepped by hand and writes\n"
    "NAME.rehearsal-N.srt beside the title file.\n"
    "\n"
    "Files: general settings in ~/.velto/velto.cfg; the settings and the log of a title\n"
    "file beside it, with its name and .cfg / .log. F1 in the program opens the manual.\n";

// Loads one of the program's modules (velto-remote.so, velto-web.so) when the command line asks
// for it: from beside the executable (the build folder) or from the library folder it is installed
// with, never from a path the environment or the current folder could name.
bool loadModule(QLibrary& pLib, const QString& pName, QString* pError) {
    const QString sExe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir oExe = QFileInfo(sExe).absoluteDir();
    *pError = QStringLiteral("%1 not found beside %2").arg(pName, sExe);
    for (const QString& sPath :
         {oExe.filePath(pName),
          QDir::cleanPath(oExe.filePath(QStringLiteral(VELTO_MODULE_REL "/") + pName))}) {
        if (sExe.isEmpty() || !QFileInfo(sPath).isFile()) continue;
        pLib.setFileName(sPath);
        // every symbol now: a module that does not fit fails here, not in the middle of a show
        pLib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (pLib.load()) return true;
        *pError = pLib.errorString();
        return false;
    }
    return false;
}

// One of the modules, by its file name, the names of its three functions and the version it must
// have: the OSC remote control (RemoteModule.h) or the web remote (WebModule.h).
template <class Check, class Open> class Module {
public:
    struct Names {
        const char* file;
        const char* version;
        const char* check;
        const char* open;
        int want;
    };
    explicit Module(const Names& pNames) : oName(pNames) {}

    bool load(QString* pError) {
        if (!loadModule(oLib, QString::fromLatin1(oName.file), pError)) return false;
        auto pVersion = reinterpret_cast<int (*)()>(oLib.resolve(oName.version));
        check = reinterpret_cast<Check>(oLib.resolve(oName.check));
        open = reinterpret_cast<Open>(oLib.resolve(oName.open));
        if (pVersion && check && open && pVersion() == oName.want) return true;
        *pError = QStringLiteral("%1 is of another version").arg(oLib.fileName());
        return false;
    }

    // A further function of the loaded module, nullptr when it has none of that name.
    template <class Function> Function function(const char* pName) {
        return reinterpret_cast<Function>(oLib.resolve(pName));
    }

    Check check = nullptr;
    Open open = nullptr;

private:
    Names oName;
    QLibrary oLib; // stays loaded to the end: the control's code is in it
};

} // namespace

int qMain(int argc, char** argv) {
    // The options are read before any window system is reached, so --help and --version
    // work anywhere, a terminal without a display included.
    // A title file's name given here keeps its bytes, also when they are not UTF-8.
    QStringList lArgs;
    for (int i = 0; i < argc; ++i)
        lArgs << fileNameFromSystem(QByteArray(argv[i]));
    QCommandLineParser oParser;
    const QCommandLineOption oHelp({"h", "help"}, "help");
    const QCommandLineOption oVers({"v", "version"}, "version");
    const QCommandLineOption oRemo("osc", "remote control", "PORT");
    const QCommandLineOption oFeed("osc-feedback", "feedback", "HOST:PORT");
    oParser.addOption(oHelp);
    oParser.addOption(oVers);
    oParser.addOption(oRemo);
    oParser.addOption(oFeed);
    const QCommandLineOption oWebs("web", "web remote", "PORT");
    oParser.addOption(oWebs);
    const QCommandLineOption oFoll("follow", "follow", "HOST:PORT");
    oParser.addOption(oFoll);
    const QCommandLineOption oScrs("screens", "screens");
    const QCommandLineOption oScre("screen", "projection screen", "NAME");
    oParser.addOption(oScrs);
    oParser.addOption(oScre);
    if (!oParser.parse(lArgs)) {
        std::fprintf(stderr, "velto: %s\nTry 'velto --help'.\n", qPrintable(oParser.errorText()));
        return 2;
    }
    // One title file may be named, to be opened once the program has started.
    const QStringList lFile = oParser.positionalArguments();
    if (lFile.size() > 1) {
        std::fprintf(stderr, "velto: one title file at a time ('%s', then '%s')\nTry 'velto --help'.\n",
                     qPrintable(displayFileName(lFile.at(0))), qPrintable(displayFileName(lFile.at(1))));
        return 2;
    }
    const QString sFile =
        lFile.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(lFile.first()));
    if (oParser.isSet(oHelp)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (oParser.isSet(oVers)) {
        std::printf("velto %s\n", VELTO_VERSION);
        return 0;
    }
    auto refuse = [](const QString& pWhy) {
        std::fprintf(stderr, "velto: %s\nTry 'velto --help'.\n", qPrintable(pWhy));
        return 2;
    };
    QString sErro;
    const QStringList lRemo = oParser.values(oRemo);
    const QStringList lFeed = oParser.values(oFeed);
    if (lRemo.size() > 1) return refuse("--osc given more than once");
    Module<RemoteModuleCheck, RemoteModuleOpen> oRemoModu({"velto-remote.so", "veltoRemoteVersion",
                                                           "veltoRemoteCheck", "veltoRemoteOpen",
                                                           kRemoteModuleVersion});
    const QStringList lFoll = oParser.values(oFoll);
    if (lFoll.size() > 1) return refuse("--follow given more than once");
    RemoteModuleFollow follow = nullptr;
    if (!lRemo.isEmpty() || !lFeed.isEmpty() || !lFoll.isEmpty()) {
        if (!oRemoModu.load(&sErro)) {
            std::fprintf(stderr, "velto: cannot load the OSC remote control: %s\n", qPrintable(sErro));
            return 1;
        }
        if (!oRemoModu.check(lRemo, lFeed, &sErro)) return refuse(sErro);
        if (!lFoll.isEmpty()) {
            const auto followCheck = oRemoModu.function<RemoteModuleFollowCheck>("veltoRemoteFollowCheck");
            follow = oRemoModu.function<RemoteModuleFollow>("veltoRemoteFollow");
            if (!followCheck || !follow) {
                std::fprintf(stderr, "velto: cannot load the OSC remote control: it cannot follow\n");
                return 1;
            }
            if (!followCheck(lFoll.first(), &sErro)) return refuse(sErro);
        }
    }
    if (!lFeed.isEmpty() && lRemo.isEmpty()) return refuse("--osc-feedback needs --osc");
    const QStringList lWebs = oParser.values(oWebs);
    if (lWebs.size() > 1) return refuse("--web given more than once");
    Module<WebModuleCheck, WebModuleOpen> oWebsModu(
        {"velto-web.so", "veltoWebVersion", "veltoWebCheck", "veltoWebOpen", kWebModuleVersion});
    if (!lWebs.isEmpty()) {
        if (!oWebsModu.load(&sErro)) {
            std::fprintf(stderr, "velto: cannot load the web remote: %s\n", qPrintable(sErro));
            return 1;
        }
        if (!oWebsModu.check(lWebs.first(), &sErro)) return refuse(sErro);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("velto");
    QApplication::setApplicationVersion(VELTO_VERSION);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // The screens are known once the window system is reached.
    const QList<ScreenInfo> lScre = screens::list();
    auto listScreens = [&lScre](FILE* pOut) {
        for (const ScreenInfo& oScre : lScre)
            std::fprintf(pOut, "%s\n", qPrintable(ScreenChoice::describe(oScre)));
    };
    if (oParser.isSet(oScrs)) {
        listScreens(stdout);
        return 0;
    }
    if (oParser.isSet(oScre)) {
        const QString sName = oParser.value(oScre);
        if (!ScreenChoice::canProject(lScre, sName)) {
            const bool bThere = std::any_of(lScre.cbegin(), lScre.cend(),
                                            [&sName](const ScreenInfo& o) { return o.name == sName; });
            std::fprintf(stderr,
                         bThere ? "velto: the screen '%s' covers other screens; the screens are:\n"
                                : "velto: there is no screen '%s'; the screens are:\n",
                         qPrintable(sName));
            listScreens(stderr);
            return 2;
        }
        screens::choose(sName);
    }
    int code = 0;
    {
        // The first picture (the black screen, the logo and the control bar) goes up before the
        // hidden windows are built: the map request is sent, and only then is the rest made.
        // No input is taken before the whole window is there, neither keys nor remote messages.
        winMain window(winMain::StartShownFirst);
        std::unique_ptr<QObject> oRemo;
        if (!lRemo.isEmpty()) {
            // Asked for and not there would be found out during the show: it is said at once.
            QString sWarn;
            oRemo.reset(oRemoModu.open(&window, lRemo.first(), lFeed, &sErro, &sWarn));
            if (!oRemo) {
                std::fprintf(stderr, "velto: %s\n", qPrintable(sErro));
                return 1;
            }
            if (!sWarn.isEmpty()) std::fprintf(stderr, "velto: %s\n", qPrintable(sWarn));
        }
        std::unique_ptr<QObject> oFoll;
        if (!lFoll.isEmpty()) {
            QString sWarn;
            oFoll.reset(follow(&window, lFoll.first(), &sErro, &sWarn));
            if (!oFoll) {
                std::fprintf(stderr, "velto: %s\n", qPrintable(sErro));
                return 1;
            }
            if (!sWarn.isEmpty()) std::fprintf(stderr, "velto: %s\n", qPrintable(sWarn));
        }
        std::unique_ptr<QObject> oWebs;
        if (!lWebs.isEmpty()) {
            QString sWarn;
            QString sAddr;
            oWebs.reset(oWebsModu.open(&window, lWebs.first(), &sErro, &sWarn, &sAddr));
            if (!oWebs) {
                std::fprintf(stderr, "velto: %s\n", qPrintable(sErro));
                return 1;
            }
            if (!sWarn.isEmpty()) std::fprintf(stderr, "velto: %s\n", qPrintable(sWarn));
            std::printf("velto: web remote at %s\n", qPrintable(sAddr));
            std::fflush(stdout);
            window.fWebsShow(sAddr);
        }
        window.show();
        // Without a window manager nobody else gives us the keyboard.
        window.activateWindow();
        window.raise();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
        window.fStarRest();
        QApplication::setWindowIcon(QIcon(":/Imag/Velto_icon.png"));
        // As Ctrl+O with that file chosen, once the event loop runs: the settings question included.
        if (!sFile.isEmpty()) QTimer::singleShot(0, &window, [&window, sFile]() { window.fFileOpen(sFile); });
        code = QApplication::exec();
    }
    return code;
}

int main(int argc, char** argv) {
    return qMain(argc, argv);
}
