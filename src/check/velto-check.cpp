// velto-check: reads title files with the program's own readers and lists what the file info
// window would show for each: name, encoding, number of titles, lines per title and every problem.

#include "CheckFonts.h"
#include "FileWriter.h"
#include "LineForm.h"
#include "LineJudge.h"
#include "TitleReader.h"
#include "TitleWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUnreadable = 2;

const char* const kHelp =
    "Usage: velto-check [--width N] [--encoding NAME] [--repair] [--text] [--write OUT] FILE...\n"
    "\n"
    "Reads each title file as Velto reads it (.srt as SubRip, any other suffix as plain text)\n"
    "and prints its name, encoding, number of titles, the largest number of lines per title\n"
    "and every problem found, as the file info window lists them.\n"
    "\n"
    "Lines are measured with the built-in settings (the default font family at 22 points);\n"
    "a line wider than the screen width - 2 pixels is reported as too wide.\n"
    "\n"
    "Options:\n"
    "  --width N         screen width in pixels (default 1920)\n"
    "  --encoding NAME   read the files in this encoding instead of the one their bytes tell:\n"
    "                    UTF-8, UTF-16LE, UTF-16BE, UTF-32LE, UTF-32BE, ANSI (Windows-1252)\n"
    "                    or a code page such as windows-1251, windows-1250, GB18030, Big5,\n"
    "                    Shift_JIS, ISO-8859-7\n"
    "  --repair          read a .srt file to its end, repairing what can be repaired (each\n"
    "                    repair is listed as a problem), as the program offers when a read stops\n"
    "  --text            print every title as the program keeps it (number, times, lines as\n"
    "                    plain text without markup, in UTF-8); the report goes to standard error\n"
    "  --write OUT       write the titles read from the one FILE to OUT: a file that needed no\n"
    "                    repair is copied as it is, any other is written as clean SubRip (or\n"
    "                    plain text) in UTF-8\n"
    "  --help            show this help\n"
    "\n"
    "Each file is checked on its own, as if it were the first file opened after start-up.\n"
    "\n"
    "Exit status: 0 no file has a problem, 1 some file has problems,\n"
    "2 a file cannot be read (or the command line is wrong).\n";

void out(FILE* pStream, const QString& sText) {
    const QByteArray oUtf8 = sText.toUtf8();
    fwrite(oUtf8.constData(), 1, size_t(oUtf8.size()), pStream);
}

// The fonts module (CheckFonts.h), loaded at the first line that has to be measured with fonts:
// a run whose files have no text, or only lines whose characters settle their width, needs no
// GUI library at all.
class Fonts {
public:
    Fonts(int& argc, char** argv) : rArgc(argc), pArgv(argv) {}
    ~Fonts() { stop(); }
    void startApplication() {
        if (bStarted) return;
        load();
        pStart(&rArgc, pArgv);
        bStarted = true;
    }
    void stop() {
        if (bStarted) pStop();
        bStarted = false;
    }
    bool started() const { return bStarted; }
    // A measurer with the built-in settings' fonts.
    std::unique_ptr<LineJudge> measurer(int pBasW) {
        startApplication();
        return std::unique_ptr<LineJudge>(pMeasurer(pBasW));
    }

private:
    // The module beside the executable (the build folder) or in the library folder it is installed
    // with: never from a path the environment or the current folder could name.
    void load() {
        if (oLib.isLoaded()) return;
        const QString sExe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        const QDir oExe = QFileInfo(sExe).absoluteDir();
        const QString sName = QStringLiteral("velto-check-fonts.so");
        QString sError = QStringLiteral("%1 not found beside %2").arg(sName, sExe);
        for (const QString& sPath :
             {oExe.filePath(sName),
              QDir::cleanPath(oExe.filePath(QStringLiteral(VELTO_CHECK_MODULE_REL "/") + sName))}) {
            if (sExe.isEmpty() || !QFileInfo(sPath).isFile()) continue;
            oLib.setFileName(sPath);
            if (!oLib.load()) {
                sError = oLib.errorString();
                break;
            }
            auto pVersion = reinterpret_cast<CheckFontsVersion>(oLib.resolve("veltoCheckFontsVersion"));
            pStart = reinterpret_cast<CheckFontsStart>(oLib.resolve("veltoCheckFontsStart"));
            pMeasurer = reinterpret_cast<CheckFontsMeasurer>(oLib.resolve("veltoCheckFontsMeasurer"));
            pStop = reinterpret_cast<CheckFontsStop>(oLib.resolve("veltoCheckFontsStop"));
            if (pVersion && pStart && pMeasurer && pStop && pVersion() == kCheckFontsVersion) return;
            sError = QStringLiteral("%1 is of another version").arg(sPath);
            break;
        }
        // Without fonts no line can be measured and no report would be right.
        out(stderr, QStringLiteral("velto-check: can't load the fonts: %1\n").arg(sError));
        std::exit(kExitUnreadable);
    }

    int& rArgc;
    char** pArgv;
    QLibrary oLib;
    bool bStarted = false;
    CheckFontsStart pStart = nullptr;
    CheckFontsMeasurer pMeasurer = nullptr;
    CheckFontsStop pStop = nullptr;
};

// The display font's size in pixels when it is known without loading it: 22 points on velto-check's
// own offscreen platform, 96 dots per inch, with nothing in the environment that changes either.
// 0 when only the fonts can tell.
double fontFreeEm(const Fonts& oFonts) {
    if (oFonts.started()) return 0.0;
    const QByteArray sPlatform = qgetenv("QT_QPA_PLATFORM");
    if (!sPlatform.isEmpty() && sPlatform != "offscreen") return 0.0;
    for (const char* pName :
         {"QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_USE_PHYSICAL_DPI"})
        if (qEnvironmentVariableIsSet(pName)) return 0.0;
    return 22.0 * 96.0 / 72.0;
}

// Settles a line from its characters when it is surely narrow enough (linerule::fontFreeBound),
// and measures it with the fonts otherwise, as the program does.
class CheckJudge : public LineJudge {
public:
    CheckJudge(Fonts& pFonts, int pBasW, double pEm) : rFonts(pFonts), iBasW(pBasW), dEm(pEm) {}
    bool measure(const QString& pText, const QString& pBare, int pRow, int pLine, int pColumn,
                 WidestLines* pRank) override {
        if (pText.isEmpty() && pBare.isEmpty()) return false;
        // the bare text bounds the drawn text too: cues and tags other than the styles are not drawn,
        // so they only make it narrower
        if (!pRank && dEm > 0.0) {
            const int iBound = linerule::fontFreeBound(pBare, dEm);
            if (iBound >= 0 && !linerule::isTooWide(iBound, iBasW)) return false;
        }
        if (!pMeasured) pMeasured = rFonts.measurer(iBasW);
        return pMeasured->measure(pText, pBare, pRow, pLine, pColumn, pRank);
    }
    bool fitsByCharacters(qint64 pHalves) const override {
        if (dEm <= 0.0) return false;
        const int iBound = linerule::boundOfHalves(pHalves, dEm);
        return iBound >= 0 && !linerule::isTooWide(iBound, iBasW);
    }

private:
    Fonts& rFonts;
    int iBasW;
    double dEm;
    std::unique_ptr<LineJudge> pMeasured;
};

// Whether an argument may be one of Qt's own (-platform, --reverse, ...), which the application
// takes out of the command line.
bool mayBeQtOption(const char* pArg) {
    const QByteArray sArg(pArg);
    if (!sArg.startsWith('-') || sArg == "-" || sArg == "--") return false;
    for (const char* pOwn : {"--help", "-h", "--width", "--encoding", "--write", "--repair", "--text"})
        if (sArg == pOwn || (sArg.startsWith(pOwn) && sArg.mid(int(strlen(pOwn))).startsWith('=')))
            return false;
    return true;
}

// What the command line asks of each file.
struct CheckRun {
    int basW = 1918;
    double em = 0.0;
    QString encoding;
    bool repair = false;
    bool text = false;
    QString write;
};

// Every title as the program keeps it: its number (the row), its times and its lines as the
// display draws their characters.
QString titlesAsText(const TitleFileResult& oRead) {
    QString sText;
    for (int i = 0; i < oRead.titles.size(); ++i) {
        const TitleRecord& oTitl = oRead.titles[i];
        sText += QString::number(i + 1) + QLatin1Char('\n');
        if (oRead.srt) sText += oTitl.timeIn + QStringLiteral(" --> ") + oTitl.timeOut + QLatin1Char('\n');
        for (int k = 0; k < oTitl.lineCount && k < oTitl.lines.size(); ++k)
            sText += drawnText(oTitl.lines[k]) + QLatin1Char('\n');
        sText += QLatin1Char('\n');
    }
    return sText;
}

// Checks one file; returns its exit status.
int checkFile(const QString& sPath, Fonts& oFonts, const CheckRun& oRun) {
    TitleReadOptions oOpts;
    const int iBasW = oRun.basW;
    const double dEm = oRun.em;
    oOpts.measurer = [&oFonts, iBasW, dEm] { return std::make_unique<CheckJudge>(oFonts, iBasW, dEm); };
    // only counts and problems are reported, unless the titles are printed or written
    oOpts.keepTitles = oRun.text || !oRun.write.isEmpty();
    oOpts.repair = oRun.repair;
    oOpts.encoding = oRun.encoding;
    TitleReadState oState; // each file as if it were the first opened after start-up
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
    if (oRead.repaired)
        sText += QStringLiteral("  Read with repairs: %1 (titles skipped: %2)\n")
                     .arg(oRead.repairs)
                     .arg(oRead.skipped);
    sText += QStringLiteral("  Number of titles: %1\n").arg(oRead.titleCount);
    sText += QStringLiteral("  Max. number of lines per title: %1\n").arg(oRead.gridCols);
    if (oRead.srt) sText += QStringLiteral("  Last timecode: %1\n").arg(oRead.lastTimeOut.left(8));
    sText += QStringLiteral("  Problems found in title file: %1\n").arg(lProb.size());
    for (const QString& sProb : lProb)
        sText += QStringLiteral("    ") + sProb + QLatin1Char('\n');
    if (oRun.text) {
        out(stdout, titlesAsText(oRead));
        out(stderr, sText);
    } else {
        out(stdout, sText);
    }
    if (!oRun.write.isEmpty()) {
        // A file that needed nothing stays as it was, byte for byte; any other is written anew.
        QByteArray oBytes;
        QString sReason;
        bool bDone = false;
        if (oRead.repairs == 0 && !oRead.stopped) {
            bDone = loadTitleFile(sPath, oBytes, sReason);
        } else {
            oBytes = oRead.srt ? subRipBytes(oRead.titles, false) : plainTextBytes(oRead.titles, 4, false);
            bDone = true;
        }
        if (bDone) bDone = writeFileWhole(oRun.write, oBytes, sReason);
        if (!bDone) {
            out(stderr, QStringLiteral("velto-check: can't write file: %1: %2\n").arg(oRun.write, sReason));
            return kExitUnreadable;
        }
    }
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
    CheckRun oRun;
    QStringList lFile;
    bool bOptions = true;
    // the value of an option, given as "--name VALUE" or "--name=VALUE"; false when it has none
    auto value = [&](const QString& sName, int& i, QString& sValue) {
        const QString& sArg = lArgs[i];
        if (sArg != sName && !sArg.startsWith(sName + QLatin1Char('='))) return false;
        if (sArg.contains(QLatin1Char('=')))
            sValue = sArg.section(QLatin1Char('='), 1);
        else if (i + 1 < lArgs.size())
            sValue = lArgs[++i];
        else
            sValue.clear();
        return true;
    };
    for (int i = 1; i < lArgs.size(); ++i) {
        const QString& sArg = lArgs[i];
        QString sValue;
        if (bOptions && (sArg == QLatin1String("--help") || sArg == QLatin1String("-h"))) {
            out(stdout, QString::fromLatin1(kHelp));
            return kExitClean;
        }
        if (bOptions && value(QStringLiteral("--width"), i, sValue)) {
            bool bNumb = false;
            iWidth = sValue.toInt(&bNumb);
            if (!bNumb || iWidth < 3) {
                out(stderr,
                    QStringLiteral("velto-check: --width needs a screen width in pixels (3 or more)\n"));
                return kExitUnreadable;
            }
            continue;
        }
        if (bOptions && value(QStringLiteral("--encoding"), i, sValue)) {
            if (sValue.trimmed().isEmpty()) {
                out(stderr, QStringLiteral("velto-check: --encoding needs the name of an encoding\n"));
                return kExitUnreadable;
            }
            oRun.encoding = sValue;
            continue;
        }
        if (bOptions && value(QStringLiteral("--write"), i, sValue)) {
            if (sValue.isEmpty()) {
                out(stderr, QStringLiteral("velto-check: --write needs the file to write\n"));
                return kExitUnreadable;
            }
            oRun.write = sValue;
            continue;
        }
        if (bOptions && sArg == QLatin1String("--repair")) {
            oRun.repair = true;
            continue;
        }
        if (bOptions && sArg == QLatin1String("--text")) {
            oRun.text = true;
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
    if (!oRun.write.isEmpty() && lFile.size() != 1) {
        out(stderr, QStringLiteral("velto-check: --write takes one title file\n"));
        return kExitUnreadable;
    }

    oRun.em = fontFreeEm(oFonts);
    oRun.basW = iWidth - 2;
    int iExit = kExitClean;
    for (const QString& sPath : lFile)
        iExit = qMax(iExit, checkFile(sPath, oFonts, oRun));
    return iExit;
}
