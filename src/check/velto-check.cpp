// velto-check: reads title files with the program's own readers and lists what the file info
// window would show for each: name, encoding, number of titles, lines per title and every problem.

#include "LineWidth.h"
#include "TitleReader.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUnreadable = 2;

const char* const kHelp =
    "Usage: velto-check [--width N] FILE...\n"
    "\n"
    "Reads each title file as Velto reads it (.srt as SubRip, any other suffix as plain text)\n"
    "and prints its name, encoding, number of titles, the largest number of lines per title\n"
    "and every problem found, as the file info window lists them.\n"
    "\n"
    "Lines are measured with the built-in settings (the default font family at 22 points);\n"
    "a line wider than the screen width - 2 pixels is reported as too wide.\n"
    "\n"
    "Options:\n"
    "  --width N   screen width in pixels (default 1920)\n"
    "  --help      show this help\n"
    "\n"
    "Each file is checked on its own, as if it were the first file opened after start-up.\n"
    "\n"
    "Exit status: 0 no file has a problem, 1 some file has problems,\n"
    "2 a file cannot be read (or the command line is wrong).\n";

void out(FILE* pStream, const QString& sText) {
    const QByteArray oUtf8 = sText.toUtf8();
    fwrite(oUtf8.constData(), 1, size_t(oUtf8.size()), pStream);
}

// The application, started on the first line that has to be measured: a run whose files have no
// text (or cannot be read) needs no fonts.
class Fonts {
public:
    Fonts(int& argc, char** argv) : rArgc(argc), pArgv(argv) {}
    void startApplication() {
        if (pAppl) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        pAppl = std::make_unique<QGuiApplication>(rArgc, pArgv);
    }
    void setBasW(int pBasW) { iBasW = pBasW; }
    // The built-in settings' fonts.
    TitleMetrics metrics() {
        startApplication();
        return {LineWidth::defaultDisplayFont(), LineWidth::defaultGridFont(), iBasW};
    }

private:
    int& rArgc;
    char** pArgv;
    int iBasW = 0;
    std::unique_ptr<QGuiApplication> pAppl;
};

// Whether an argument may be one of Qt's own (-platform, --reverse, ...), which the application
// takes out of the command line.
bool mayBeQtOption(const char* pArg) {
    const QByteArray sArg(pArg);
    if (!sArg.startsWith('-') || sArg == "-" || sArg == "--") return false;
    return sArg != "--help" && sArg != "-h" && sArg != "--width" && !sArg.startsWith("--width=");
}

// Checks one file; returns its exit status.
int checkFile(const QString& sPath, Fonts& oFonts) {
    TitleReadOptions oOpts;
    oOpts.metrics = [&oFonts] { return oFonts.metrics(); };
    oOpts.keepTitles = false; // only counts and problems are reported
    TitleReadState oState;    // each file as if it were the first opened after start-up
    const TitleFileResult oRead = readTitleFile(sPath, oState, oOpts);
    if (!oRead.loaded) {
        out(stderr, QStringLiteral("velto-check: can't read file: %1: %2\n").arg(sPath, oRead.reason));
        return kExitUnreadable;
    }
    QStringList lProb = oRead.problemList();
    if (oRead.titleCount == 0) lProb << QStringLiteral("no titles");

    QString sText = sPath + QLatin1Char('\n');
    sText += QStringLiteral("  File name: %1\n").arg(QFileInfo(sPath).fileName());
    sText += QStringLiteral("  File encoding: %1\n").arg(oRead.encoding.name);
    sText += QStringLiteral("  Number of titles: %1\n").arg(oRead.titleCount);
    sText += QStringLiteral("  Max. number of lines per title: %1\n").arg(oRead.gridCols);
    if (oRead.srt) sText += QStringLiteral("  Last timecode: %1\n").arg(oRead.lastTimeOut.left(8));
    sText += QStringLiteral("  Problems found in title file: %1\n").arg(lProb.size());
    for (const QString& sProb : lProb)
        sText += QStringLiteral("    ") + sProb + QLatin1Char('\n');
    out(stdout, sText);
    return lProb.isEmpty() ? kExitClean : kExitProblems;
}

// Keeps the platform's start-up notes (a missing runtime folder and the like) out of the report.
void quietMessages(QtMsgType eType, const QMessageLogContext&, const QString& sText) {
    if (eType == QtCriticalMsg || eType == QtFatalMsg) out(stderr, sText + QLatin1Char('\n'));
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietMessages);

    // The application starts here only when Qt may have an option of its own to take out.
    Fonts oFonts(argc, argv);
    bool bQtOption = false;
    for (int i = 1; i < argc; ++i)
        bQtOption = bQtOption || mayBeQtOption(argv[i]);
    QStringList lArgs;
    if (bQtOption) {
        oFonts.startApplication();
        lArgs = QCoreApplication::arguments();
    } else {
        for (int i = 0; i < argc; ++i) // as QCoreApplication::arguments() gives them
            lArgs << QString::fromLocal8Bit(argv[i]);
    }

    int iWidth = 1920;
    QStringList lFile;
    bool bOptions = true;
    for (int i = 1; i < lArgs.size(); ++i) {
        const QString& sArg = lArgs[i];
        if (bOptions && (sArg == QLatin1String("--help") || sArg == QLatin1String("-h"))) {
            out(stdout, QString::fromLatin1(kHelp));
            return kExitClean;
        }
        if (bOptions && (sArg == QLatin1String("--width") || sArg.startsWith(QLatin1String("--width=")))) {
            QString sValue;
            if (sArg.contains(QLatin1Char('=')))
                sValue = sArg.section(QLatin1Char('='), 1);
            else if (i + 1 < lArgs.size())
                sValue = lArgs[++i];
            bool bNumb = false;
            iWidth = sValue.toInt(&bNumb);
            if (!bNumb || iWidth < 3) {
                out(stderr,
                    QStringLiteral("velto-check: --width needs a screen width in pixels (3 or more)\n"));
                return kExitUnreadable;
            }
            continue;
        }
        if (bOptions && sArg == QLatin1String("--")) {
            bOptions = false;
            continue;
        }
        if (bOptions && sArg.startsWith(QLatin1Char('-')) && sArg.size() > 1) {
            out(stderr, QStringLiteral("velto-check: unknown option %1 (see --help)\n").arg(sArg));
            return kExitUnreadable;
        }
        lFile << sArg;
    }
    if (lFile.isEmpty()) {
        out(stderr, QString::fromLatin1(kHelp));
        return kExitUnreadable;
    }

    oFonts.setBasW(iWidth - 2);
    int iExit = kExitClean;
    for (const QString& sPath : lFile)
        iExit = qMax(iExit, checkFile(sPath, oFonts));
    return iExit;
}
