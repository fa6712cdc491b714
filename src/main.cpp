// Application shell: the process entry and its command line.

#include "Velto_winMain.h"

#include "RemoteModule.h"
#include "ScreenChoice.h"
#include "TitlePaths.h"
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
    "  --osc-feedback ADDRESS:PORT\n"
    "                 also send the feedback there (may be given more than once)\n"
    "  --follow HOST:PORT\n"
    "                 follow the Velto whose --osc is HOST:PORT (PORT alone: on this\n"
    "                 computer; HOST may be a name): show the same title of FILE as it\n"
    "                 shows, blank with it, follow its playback; the keys still work\n"
    "  --screens      list the screens (name, size and position, primary) and exit\n"
    "  --screen NAME  project on the screen NAME (for this run; the settings window's\n"
    "                 General tab keeps a choice); without either, the projection\n"
    "                 goes to the first screen that is not the primary one\n"
    "\n"
    "Remote control messages: /velto/next, /velto/prev, /velto/goto N (int32),\n"
    "/velto/blank, /velto/show, /velto/hide, /velto/play, /velto/pause, /velto/faster,\n"
    "/velto/slower, /velto/jump, /velto/back, /velto/clear (asks first; /velto/clear 1\n"
    "does not), /velto/rate F (the clock's speed, 0.5 to 9), /velto/learn (take the\n"
    "learned speed), /velto/record (start or stop recording a rehearsal). After every\n"
    "change of the display Velto sends /velto/title N TEXT and /velto/state STATE\n"
    "(manual, playing, paused, none), after every change of the speed /velto/speed F,\n"
    "and /velto/suggest F when a learned speed appears, to the feedback addresses and\n"
    "to every address that sent a message in the last ten minutes. For example, one step\n"
    "and the feedback it brings back:\n"
    "  python3 -c \"import socket as S;s=S.socket(2,2);s.settimeout(1);s.sendto(b'/velto/next\\0,\\0\\0\\0',"
    "('127.0.0.1',9000));print(s.recv(999));print(s.recv(999))\"\n"
    "\n"
    "The clock's speed: R offers the frame-rate ratios (25/23.976, 25/24, 24/23.976, their\n"
    "inverses, 1; a click on the speed read-out too); L or keypad 5 takes the speed learned\n"
    "from the re-syncs. Ctrl+R or keypad * records a rehearsal stepped by hand and writes\n"
    "NAME.rehearsal-N.srt beside the title file.\n"
    "\n"
    "Files: general settings in ~/.velto/velto.cfg; the settings and the log of a title\n"
    "file beside it, with its name and .cfg / .log. F1 in the program opens the manual.\n";

// The remote control module (RemoteModule.h), loaded when the command line asks for the remote
// control: beside the executable (the build folder) or in the library folder it is installed
// with, never from a path the environment or the current folder could name.
class RemoteModule {
public:
    bool load(QString* pError) {
        const QString sExe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        const QDir oExe = QFileInfo(sExe).absoluteDir();
        const QString sName = QStringLiteral("velto-remote.so");
        *pError = QStringLiteral("%1 not found beside %2").arg(sName, sExe);
        for (const QString& sPath :
             {oExe.filePath(sName),
              QDir::cleanPath(oExe.filePath(QStringLiteral(VELTO_MODULE_REL "/") + sName))}) {
            if (sExe.isEmpty() || !QFileInfo(sPath).isFile()) continue;
            oLib.setFileName(sPath);
            // every symbol now: a module that does not fit fails here, not in the middle of a show
            oLib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            if (!oLib.load()) {
                *pError = oLib.errorString();
                return false;
            }
            auto pVersion = reinterpret_cast<RemoteModuleVersion>(oLib.resolve("veltoRemoteVersion"));
            check = reinterpret_cast<RemoteModuleCheck>(oLib.resolve("veltoRemoteCheck"));
            open = reinterpret_cast<RemoteModuleOpen>(oLib.resolve("veltoRemoteOpen"));
            followCheck = reinterpret_cast<RemoteModuleFollowCheck>(oLib.resolve("veltoRemoteFollowCheck"));
            follow = reinterpret_cast<RemoteModuleFollow>(oLib.resolve("veltoRemoteFollow"));
            if (pVersion && check && open && followCheck && follow && pVersion() == kRemoteModuleVersion)
                return true;
            *pError = QStringLiteral("%1 is of another version").arg(sPath);
            return false;
        }
        return false;
    }

    RemoteModuleCheck check = nullptr;
    RemoteModuleOpen open = nullptr;
    RemoteModuleFollowCheck followCheck = nullptr;
    RemoteModuleFollow follow = nullptr;

private:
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
    const QCommandLineOption oFeed("osc-feedback", "feedback", "ADDRESS:PORT");
    oParser.addOption(oHelp);
    oParser.addOption(oVers);
    oParser.addOption(oRemo);
    oParser.addOption(oFeed);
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
    const QStringList lFoll = oParser.values(oFoll);
    if (lFoll.size() > 1) return refuse("--follow given more than once");
    RemoteModule oRemoModu;
    if (!lRemo.isEmpty() || !lFeed.isEmpty() || !lFoll.isEmpty()) {
        if (!oRemoModu.load(&sErro)) {
            std::fprintf(stderr, "velto: cannot load the OSC remote control: %s\n", qPrintable(sErro));
            return 1;
        }
        if (!oRemoModu.check(lRemo, lFeed, &sErro)) return refuse(sErro);
        if (!lFoll.isEmpty() && !oRemoModu.followCheck(lFoll.first(), &sErro)) return refuse(sErro);
    }
    if (!lFeed.isEmpty() && lRemo.isEmpty()) return refuse("--osc-feedback needs --osc");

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
            oFoll.reset(oRemoModu.follow(&window, lFoll.first(), &sErro, &sWarn));
            if (!oFoll) {
                std::fprintf(stderr, "velto: %s\n", qPrintable(sErro));
                return 1;
            }
            if (!sWarn.isEmpty()) std::fprintf(stderr, "velto: %s\n", qPrintable(sWarn));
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
