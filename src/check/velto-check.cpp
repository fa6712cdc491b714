// velto-check: reads title files with the program's own readers and lists what the file info
// window would show for each: name, encoding, number of titles, lines per title and every problem.

#include "LineWidth.h"
#include "TitlePaths.h"
#include "TitleReader.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <cstdio>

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

// One file read without measuring its lines: the lines are kept to be measured once the display
// font is ready, so that reading needs no fonts and can run while they are being loaded.
struct FileCheck {
    QString path;
    bool readable = false;
    QString reason; // why it cannot be read
    TitleFileResult read;
    // Every line that has a bare text, in reading order: where its text is in bare, its line
    // number, and the length of the problem list when it was read, where a too wide entry goes.
    struct Line {
        qsizetype from, size;
        qsizetype at;
        int line;
    };
    QList<Line> lines;
    QString bare; // the bare texts of lines, one after the other
};

// Reads one file as the program does, but hands every line to be measured to pCheck.lines; the
// reader itself sees no line too wide, so its problem list lacks exactly the too wide entries.
void readFile(FileCheck& pCheck) {
    QByteArray oBytes;
    if (!loadTitleFile(pCheck.path, oBytes, pCheck.reason)) return;
    pCheck.readable = true;
    TitleEncoding oEnco;
    const QString sText = decodeTitleBytes(oBytes, oEnco);
    oBytes = QByteArray();
    pCheck.bare.reserve(sText.size()); // the bare texts are never longer than the lines they come from
    pCheck.lines.reserve(sText.size() / 32);
    const SubRipReader* pReader = nullptr; // set below: the .srt problems so far
    TitleReadOptions oOpts;
    oOpts.keepTitles = false; // only counts and problems are reported
    oOpts.measure = [&pCheck, &pReader](const LineMeasure& oLine) {
        if (oLine.bare.isEmpty()) return false;                         // no width, never too wide
        const qsizetype iAt = pReader ? pReader->problems().size() : 0; // .txt: no other problems
        pCheck.lines.append({pCheck.bare.size(), oLine.bare.size(), iAt, oLine.line});
        pCheck.bare += oLine.bare;
        return false;
    };
    TitleReadState oState; // each file as if it were the first opened after start-up
    if (isSubRipPath(pCheck.path)) {
        SubRipReader oReader(oState, oOpts);
        pReader = &oReader;
        pCheck.read = oReader.fFileReadSrtx(sText);
    } else {
        pCheck.read = fFileRead(sText, oState, oOpts);
    }
    pCheck.read.encoding = oEnco;
}

// The problem list of a file read by readFile, with the entry for each too wide line put where the
// reader would have put it.
QStringList problemsWithWidths(const FileCheck& pCheck, const LineWidthCheck& pWide) {
    const QString& sProb = pCheck.read.problems;
    QString sAll;
    qsizetype iFrom = 0;
    bool bWide = false;
    for (const FileCheck::Line& oLine : pCheck.lines) {
        if (!pWide.tooWide(QStringView(pCheck.bare).sliced(oLine.from, oLine.size))) continue;
        sAll += QStringView(sProb).sliced(iFrom, oLine.at - iFrom);
        sAll += LineWidthCheck::tooWideProblem(oLine.line);
        iFrom = oLine.at;
        bWide = true;
    }
    if (!bWide) return pCheck.read.problemList();
    sAll += QStringView(sProb).sliced(iFrom);
    TitleFileResult oRead;
    oRead.problems = sAll;
    return oRead.problemList();
}

// Prints the report of one file; returns its exit status.
int report(const FileCheck& pCheck, const LineWidthCheck& pWide) {
    if (!pCheck.readable) {
        out(stderr, QStringLiteral("velto-check: can't read file: %1: %2\n").arg(pCheck.path, pCheck.reason));
        return kExitUnreadable;
    }
    const TitleFileResult& oRead = pCheck.read;
    const QStringList lProb = problemsWithWidths(pCheck, pWide);
    QString sText = pCheck.path + QLatin1Char('\n');
    sText += QStringLiteral("  File name: %1\n").arg(QFileInfo(pCheck.path).fileName());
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

// Reads the files one after the other on its own thread while the fonts are loaded; report() takes
// each file as soon as it is read.
class Reader {
public:
    explicit Reader(const QStringList& pPaths) : lCheck(pPaths.size()) {
        for (int i = 0; i < pPaths.size(); ++i)
            lCheck[i].path = pPaths[i];
        pThread = QThread::create([this] { run(); });
        pThread->start();
        if (!pThread->isRunning() && !pThread->isFinished()) run(); // no thread to be had: read here
    }
    ~Reader() {
        pThread->wait();
        delete pThread;
    }
    // The file at pIndex, once it is read.
    const FileCheck& file(int pIndex) {
        QMutexLocker oLock(&oMutex);
        while (iDone <= pIndex)
            oRead.wait(&oMutex);
        return lCheck[pIndex];
    }

private:
    void run() {
        for (int i = 0; i < lCheck.size(); ++i) {
            readFile(lCheck[i]);
            QMutexLocker oLock(&oMutex);
            iDone = i + 1;
            oRead.wakeAll();
        }
    }

    QList<FileCheck> lCheck;
    QThread* pThread = nullptr;
    QMutex oMutex;
    QWaitCondition oRead;
    int iDone = 0; // files read so far (guarded by oMutex)
};

// Keeps the platform's start-up notes (a missing runtime folder and the like) out of the report.
void quietMessages(QtMsgType eType, const QMessageLogContext&, const QString& sText) {
    if (eType == QtCriticalMsg || eType == QtFatalMsg) out(stderr, sText + QLatin1Char('\n'));
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietMessages);

    int iWidth = 1920;
    QStringList lFile;
    QStringList lArgs;
    for (int i = 0; i < argc; ++i)
        lArgs << QString::fromLocal8Bit(argv[i]);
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

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication oAppl(argc, argv);
    Reader oReader(lFile); // reads while the display font is loaded here
    const LineWidthCheck oWide(LineWidthCheck::defaultDisplayFont(), iWidth - 2);
    oWide.displayWidth(QStringLiteral("x")); // loads the fonts

    int iExit = kExitClean;
    for (int i = 0; i < lFile.size(); ++i)
        iExit = qMax(iExit, report(oReader.file(i), oWide));
    return iExit;
}
