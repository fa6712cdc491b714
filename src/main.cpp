// Application shell: the process entry and its command line.

#include "Velto_winMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QStyleFactory>

#include <cstdio>

namespace {

const char* const kUsage =
    "Usage: velto [OPTION]\n"
    "Projects subtitles and surtitles live: open a .txt or .srt title file with Ctrl+O\n"
    "(or the control bar's open button) and step through it with the keypad, the arrow\n"
    "keys or the mouse; a .srt file can also play by its timecodes (Space).\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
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
    oParser.addOption(oHelp);
    oParser.addOption(oVers);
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

    QApplication app(argc, argv);
    QApplication::setApplicationName("velto");
    QApplication::setApplicationVersion(VELTO_VERSION);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    int code = 0;
    {
        // The first picture (the black screen, the logo and the control bar) goes up before the
        // hidden windows are built: the map request is sent, and only then is the rest made.
        // No input is taken before the whole window is there.
        winMain window(winMain::StartShownFirst);
        window.show();
        // Without a window manager nobody else gives us the keyboard.
        window.activateWindow();
        window.raise();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        window.fStarRest();
        QApplication::setWindowIcon(QIcon(":/Imag/Velto_icon.png"));
        code = QApplication::exec();
    }
    return code;
}

int main(int argc, char** argv) {
    return qMain(argc, argv);
}
