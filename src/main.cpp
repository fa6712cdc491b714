// Application shell: the process entry and its command line.

#include "Velto_winMain.h"

#include "RemoteControl.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QStyleFactory>

#include <cstdio>
#include <memory>

namespace {

const char* const kUsage =
    "Usage: velto [OPTION]\n"
    "Projects subtitles and surtitles live: open a .txt or .srt title file with Ctrl+O\n"
    "(or the control bar's open button) and step through it with the keypad, the arrow\n"
    "keys or the mouse; a .srt file can also play by its timecodes (Space).\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "  --osc PORT     remote control: take OSC messages on UDP 127.0.0.1:PORT\n"
    "  --osc ADDRESS:PORT\n"
    "                 the same on another address of this computer (0.0.0.0: every\n"
    "                 network; [::1]:PORT for IPv6); any host that reaches it can step\n"
    "                 the titles\n"
    "  --osc-feedback ADDRESS:PORT\n"
    "                 also send the feedback there (may be given more than once)\n"
    "\n"
    "Remote control messages: /velto/next, /velto/prev, /velto/goto N (int32),\n"
    "/velto/blank, /velto/show, /velto/hide, /velto/play, /velto/pause, /velto/faster,\n"
    "/velto/slower, /velto/jump, /velto/back, /velto/clear (asks first; /velto/clear 1\n"
    "does not). After every change of the display Velto sends /velto/title N TEXT and\n"
    "/velto/state STATE (manual, playing, paused, none) to the feedback addresses and\n"
    "to every address that sent a message in the last ten minutes. For example, one step\n"
    "and the feedback it brings back:\n"
    "  python3 -c \"import socket as S;s=S.socket(2,2);s.settimeout(1);s.sendto(b'/velto/next\\0,\\0\\0\\0',"
    "('127.0.0.1',9000));print(s.recv(999));print(s.recv(999))\"\n"
    "\n"
    "Files: general settings in ~/.velto/velto.cfg; the settings and the log of a title\n"
    "file beside it, with its name and .cfg / .log. F1 in the program opens the manual.\n";

} // namespace

int qMain(int argc, char** argv) {
    // The options are read before any window system is reached, so --help and --version
    // work anywhere, a terminal without a display included.
    QStringList lArgs;
    for (int i = 0; i < argc; ++i)
        lArgs << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser oParser;
    const QCommandLineOption oHelp({"h", "help"}, "help");
    const QCommandLineOption oVers({"v", "version"}, "version");
    const QCommandLineOption oRemo("osc", "remote control", "PORT");
    const QCommandLineOption oFeed("osc-feedback", "feedback", "ADDRESS:PORT");
    oParser.addOption(oHelp);
    oParser.addOption(oVers);
    oParser.addOption(oRemo);
    oParser.addOption(oFeed);
    if (!oParser.parse(lArgs)) {
        std::fprintf(stderr, "velto: %s\nTry 'velto --help'.\n", qPrintable(oParser.errorText()));
        return 2;
    }
    if (!oParser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "velto: unexpected argument '%s'\nTry 'velto --help'.\n",
                     qPrintable(oParser.positionalArguments().first()));
        return 2;
    }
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
    RemoteEndpoint oAt;
    QList<RemoteEndpoint> lFeed;
    QString sErro;
    const QStringList lRemo = oParser.values(oRemo);
    if (lRemo.size() > 1) return refuse("--osc given more than once");
    if (!lRemo.isEmpty() && !parseRemoteEndpoint(lRemo.first(), true, &oAt, &sErro))
        return refuse("--osc: " + sErro);
    for (const QString& s : oParser.values(oFeed)) {
        RemoteEndpoint e;
        if (!parseRemoteEndpoint(s, false, &e, &sErro)) return refuse("--osc-feedback: " + sErro);
        lFeed << e;
    }
    if (!lFeed.isEmpty() && lRemo.isEmpty()) return refuse("--osc-feedback needs --osc");

    QApplication app(argc, argv);
    QApplication::setApplicationName("velto");
    QApplication::setApplicationVersion(VELTO_VERSION);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setWindowIcon(QIcon(":/Imag/Velto_icon.png"));
    int code = 0;
    {
        winMain window;
        std::unique_ptr<RemoteControl> oRemo;
        if (!lRemo.isEmpty()) {
            // Asked for and not there would be found out during the show: it is said at once.
            oRemo = std::make_unique<RemoteControl>(&window);
            if (!oRemo->fRemoBind(oAt, &sErro)) {
                std::fprintf(stderr, "velto: cannot take OSC messages on %s: %s\n",
                             qPrintable(remoteEndpointText(oAt.address, oAt.port)), qPrintable(sErro));
                return 1;
            }
            oRemo->fRemoFeed(lFeed);
            if (!oAt.address.isLoopback())
                std::fprintf(
                    stderr,
                    "velto: OSC remote control open on %s: any host that reaches it can step the titles\n",
                    qPrintable(remoteEndpointText(oAt.address, oAt.port)));
        }
        window.show();
        // Without a window manager nobody else gives us the keyboard.
        window.activateWindow();
        window.raise();
        code = QApplication::exec();
    }
    return code;
}

int main(int argc, char** argv) {
    return qMain(argc, argv);
}
