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
#include <deque>
#include <memory>
#include <vector>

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

// One file: read without measuring its lines, so that reading needs no fonts and can run while
// they are being loaded; the lines go to the main thread in batches and are measured there.
struct FileCheck {
    QString path;
    bool loaded = false;   // load() has run
    bool readable = false; // the bytes could be read
    QString reason;        // why they could not
    QString text;          // the decoded text, until it is read
    TitleEncoding encoding;
    TitleFileResult read; // the reader's result: its problem list lacks exactly the too wide entries
};

// Lines to be measured, in reading order: where each bare text is in bare, its line number and
// the length of the problem list when it was read, where its too wide entry would go.
struct Batch {
    struct Line {
        qsizetype from, size;
        qsizetype at;
        int line;
    };
    QList<Line> lines;
    QString bare;
    bool last = false; // the last batch of its file: the file's result is ready
};
constexpr int kBatchLines = 1024;

// Where a too wide entry goes in a file's problem list.
struct Wide {
    qsizetype at;
    int line;
};

void load(FileCheck& pCheck) {
    pCheck.loaded = true;
    QByteArray oBytes;
    if (!loadTitleFile(pCheck.path, oBytes, pCheck.reason)) return;
    pCheck.readable = true;
    pCheck.text = decodeTitleBytes(oBytes, pCheck.encoding);
}

// The problem list of a file, with the entry of each too wide line put where the reader would
// have put it.
QStringList problemsWithWidths(const FileCheck& pCheck, const QList<Wide>& lWide) {
    if (lWide.isEmpty()) return pCheck.read.problemList();
    const QStringView sProb(pCheck.read.problems);
    TitleFileResult oAll;
    qsizetype iFrom = 0;
    for (const Wide& oWide : lWide) {
        oAll.problems += sProb.sliced(iFrom, oWide.at - iFrom);
        oAll.problems += LineWidthCheck::tooWideProblem(oWide.line);
        iFrom = oWide.at;
    }
    oAll.problems += sProb.sliced(iFrom);
    return oAll.problemList();
}

// Prints the report of one file; returns its exit status.
int report(const FileCheck& pCheck, const QList<Wide>& lWide) {
    if (!pCheck.readable) {
        out(stderr, QStringLiteral("velto-check: can't read file: %1: %2\n").arg(pCheck.path, pCheck.reason));
        return kExitUnreadable;
    }
    const TitleFileResult& oRead = pCheck.read;
    const QStringList lProb = problemsWithWidths(pCheck, lWide);
    QString sText = pCheck.path + QLatin1Char('\n');
    sText += QStringLiteral("  File name: %1\n").arg(QFileInfo(pCheck.path).fileName());
    sText += QStringLiteral("  File encoding: %1\n").arg(pCheck.encoding.name);
    sText += QStringLiteral("  Number of titles: %1\n").arg(oRead.titleCount);
    sText += QStringLiteral("  Max. number of lines per title: %1\n").arg(oRead.gridCols);
    if (oRead.srt) sText += QStringLiteral("  Last timecode: %1\n").arg(oRead.lastTimeOut.left(8));
    sText += QStringLiteral("  Problems found in title file: %1\n").arg(lProb.size());
    for (const QString& sProb : lProb)
        sText += QStringLiteral("    ") + sProb + QLatin1Char('\n');
    out(stdout, sText);
    return lProb.isEmpty() ? kExitClean : kExitProblems;
}

// Reads the files one after the other on a thread of its own and hands their lines over in
// batches, which the main thread measures as they come (and gives back to be filled again).
class Reader {
public:
    explicit Reader(const QStringList& pPaths) : lCheck(pPaths.size()) {
        for (int i = 0; i < pPaths.size(); ++i)
            lCheck[i].path = pPaths[i];
    }
    ~Reader() { finish(); }
    void finish() {
        if (pThread) pThread->wait();
    }
    // Loads the first file here: before the fonts, whose loading slows down what touches new memory.
    void loadFirst() { load(lCheck[0]); }
    void start() {
        pThread.reset(QThread::create([this] { run(); }));
        pThread->start();
        if (!pThread->isRunning() && !pThread->isFinished()) pThread.reset(); // read in applicationReady()
    }
    // From now on the later files may be loaded: a file that cannot be opened is described in the
    // words of the C library's locale, which the application sets up.
    void applicationReady() {
        {
            QMutexLocker oLock(&oMutex);
            bAppl = true;
            oApplReady.wakeAll();
        }
        if (!pThread) run(); // no thread to be had: everything is read here, then measured
    }
    // The next batch, once it is filled.
    std::unique_ptr<Batch> next() {
        QMutexLocker oLock(&oMutex);
        while (lFull.empty())
            oFilled.wait(&oMutex);
        std::unique_ptr<Batch> pBatch = std::move(lFull.front());
        lFull.pop_front();
        return pBatch;
    }
    void giveBack(std::unique_ptr<Batch> pBatch) {
        pBatch->lines.clear();
        pBatch->bare.truncate(0);
        pBatch->last = false;
        QMutexLocker oLock(&oMutex);
        lFree.push_back(std::move(pBatch));
    }
    // A file whose last batch has been taken.
    const FileCheck& file(int pIndex) const { return lCheck[pIndex]; }

private:
    void run() {
        for (FileCheck& oCheck : lCheck) {
            if (!oCheck.loaded) {
                waitForApplication();
                load(oCheck);
            }
            std::unique_ptr<Batch> pBatch = take();
            if (oCheck.readable) read(oCheck, pBatch);
            pBatch->last = true;
            hand(std::move(pBatch));
        }
    }
    // Reads a loaded file as the program does, except that every line with a bare text goes into
    // the batches and the reader is told that none is too wide.
    void read(FileCheck& pCheck, std::unique_ptr<Batch>& pBatch) {
        const SubRipReader* pReader = nullptr; // set below: the .srt problems so far
        TitleReadOptions oOpts;
        oOpts.keepTitles = false; // only counts and problems are reported
        oOpts.measure = [&](const LineMeasure& oLine) {
            if (oLine.bare.isEmpty()) return false;                         // no width, never too wide
            const qsizetype iAt = pReader ? pReader->problems().size() : 0; // .txt: no other problems
            pBatch->lines.append({pBatch->bare.size(), oLine.bare.size(), iAt, oLine.line});
            pBatch->bare += oLine.bare;
            if (pBatch->lines.size() == kBatchLines) {
                hand(std::move(pBatch));
                pBatch = take();
            }
            return false;
        };
        TitleReadState oState; // each file as if it were the first opened after start-up
        if (isSubRipPath(pCheck.path)) {
            SubRipReader oReader(oState, oOpts);
            pReader = &oReader;
            pCheck.read = oReader.fFileReadSrtx(pCheck.text);
        } else {
            pCheck.read = fFileRead(pCheck.text, oState, oOpts);
        }
        pCheck.text = QString();
    }
    void waitForApplication() {
        QMutexLocker oLock(&oMutex);
        while (!bAppl)
            oApplReady.wait(&oMutex);
    }
    std::unique_ptr<Batch> take() {
        QMutexLocker oLock(&oMutex);
        if (lFree.empty()) return std::make_unique<Batch>();
        std::unique_ptr<Batch> pBatch = std::move(lFree.back());
        lFree.pop_back();
        return pBatch;
    }
    void hand(std::unique_ptr<Batch> pBatch) {
        QMutexLocker oLock(&oMutex);
        lFull.push_back(std::move(pBatch));
        oFilled.wakeOne();
    }

    QList<FileCheck> lCheck;
    std::unique_ptr<QThread> pThread;
    QMutex oMutex; // guards lFull, lFree and bAppl
    QWaitCondition oFilled, oApplReady;
    bool bAppl = false;
    std::deque<std::unique_ptr<Batch>> lFull; // filled, in reading order
    std::vector<std::unique_ptr<Batch>> lFree;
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
    // The first file is loaded and decoded before the application starts, its lines are read while
    // the fonts load, and measured as they come.
    Reader oReader(lFile);
    oReader.loadFirst();
    oReader.start();
    QGuiApplication oAppl(argc, argv);
    oReader.applicationReady();
    const LineWidthCheck oWide(LineWidthCheck::defaultDisplayFont(), iWidth - 2);

    int iExit = kExitClean;
    for (int i = 0; i < lFile.size(); ++i) {
        QList<Wide> lWide;
        bool bLast = false;
        while (!bLast) {
            std::unique_ptr<Batch> pBatch = oReader.next();
            const QStringView sBare(pBatch->bare);
            for (const Batch::Line& oLine : pBatch->lines)
                if (oWide.tooWide(sBare.sliced(oLine.from, oLine.size))) lWide.append({oLine.at, oLine.line});
            bLast = pBatch->last;
            oReader.giveBack(std::move(pBatch));
        }
        iExit = qMax(iExit, report(oReader.file(i), lWide));
    }
    oReader.finish();
    return iExit;
}
