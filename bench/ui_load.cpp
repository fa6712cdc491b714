// Loading a title file into the program, each load in a fresh process, beside two floors of ours
// (bench/floorgrid.h) that check the file as the program does (the text validated as UTF-8, else
// read as Latin-1; the timecodes read and checked; every line judged against the screen width):
// floor_model, a table model of our own holding the titles as strings, shown by a plain QTableView,
// and floor_lean, the file's bytes kept as they are with where each title starts, decoded only for
// the cells a view shows. The program and the floors run in turn; each child
// reports its time from the chosen path to the grid shown and its peak memory (VmHWM).
//
//     bench_ui_load                       the whole benchmark (ROW lines for scripts/run-bench.sh)
//     bench_ui_load --child FILE [NEXT]   one load in this process (NEXT: then NEXT twice after it)
//
// Goals: 200,000 titles (.srt) and a million tiny titles within 1.5 times the model floor's time
// and memory and within 2 times the lean floor's; 20,000 titles within 150 ms; a 2,000-title file
// opened after 200,000 titles in at most 50 ms more than after 2,000 (the clearing of the large
// table); a .txt title as fast as a .srt title (time per title within 1.2 times, files of the same
// size: 300,000 lines and 200,000 titles) and the .txt load within 1.5 times the model floor; the
// program takes events (paints, timers) at least every 250 ms while a file loads.

#include "Velto_winMain.h"
#include "benchfloor.h"

#include "Velto_diaGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

QString hhmmss(long long pMs) {
    return QString::asprintf("%02lld:%02lld:%02lld,%03lld", pMs / 3600000, pMs / 60000 % 60, pMs / 1000 % 60,
                             pMs % 1000);
}

// A plausible film's titles: one or two lines of 20 to 42 characters, some in italics. pTiny:
// titles of one short word.
QByteArray makeFile(int pTitles, bool pSrt, bool pTiny = false) {
    static const char* kWords[] = {"the",   "night", "was",  "long",  "and",   "we",    "waited", "for",
                                   "a",     "train", "that", "never", "came",  "still", "nobody", "spoke",
                                   "river", "light", "home", "again", "maybe", "later"};
    QByteArray out;
    out.reserve(qsizetype(pTitles) * 90);
    unsigned seed = 12345;
    auto line = [&seed](int pWords) {
        QByteArray s;
        for (int i = 0; i < pWords; ++i) {
            seed = seed * 1103515245u + 12345u;
            if (i) s += ' ';
            s += kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)];
        }
        return s;
    };
    // time codes stay below 100 hours however many titles there are
    const long long iStep = qMin(3000LL, 99LL * 3600000 / pTitles);
    for (int t = 1; t <= pTitles; ++t) {
        QByteArray l1 = pTiny ? line(1) : line(4 + t % 4);
        QByteArray l2 = t % 3 && !pTiny ? line(3 + t % 5) : QByteArray();
        if (t % 7 == 0 && !pTiny) l1 = "<i>" + l1 + "</i>";
        if (pSrt) {
            const long long iIn = iStep * t;
            out += QByteArray::number(t) + '\n';
            out += hhmmss(iIn).toLatin1() + " --> " + hhmmss(iIn + iStep * 5 / 6).toLatin1() + '\n';
            out += l1 + '\n';
            if (!l2.isEmpty()) out += l2 + '\n';
            out += '\n';
        } else {
            out += l1;
            if (!l2.isEmpty()) out += '\\' + l2;
            out += '\n';
        }
    }
    return out;
}

// While a file loads: the longest stretch in which the program took no event (a 5 ms timer
// that could not tick), and the paints it made.
class LoadWatch : public QObject {
public:
    LoadWatch() {
        oProbe.setInterval(5);
        oProbe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&oProbe, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        clock.start();
        iLast = 0;
        iGapMax = 0;
        iPaints = 0;
        bOn = true;
        oProbe.start();
    }
    void stop() {
        tick();
        bOn = false;
        oProbe.stop();
    }
    qint64 iGapMax = 0;
    int iPaints = 0;

protected:
    bool eventFilter(QObject* pObj, QEvent* pEv) override {
        if (bOn && pEv->type() == QEvent::Paint) ++iPaints;
        return QObject::eventFilter(pObj, pEv);
    }

private:
    void tick() {
        const qint64 t = clock.elapsed();
        iGapMax = qMax(iGapMax, t - iLast);
        iLast = t;
    }
    QTimer oProbe;
    QElapsedTimer clock;
    qint64 iLast = 0;
    bool bOn = false;
};

double ms(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// One child: the program starts, then loads pFile; with pNext, then pNext twice.
int child(int argc, char** argv, const QString& pFile, const QString& pNext) {
    QApplication app(argc, argv);
    auto* w = new winMain;
    w->show();
    // The program has started: its logo is gone, as it is when the operator opens a file.
    w->fWindLogoHide();
    QCoreApplication::processEvents();
    LoadWatch oWatch;
    app.installEventFilter(&oWatch);

    // The settings choice that every opening asks is confirmed at once: the time runs from the
    // chosen path to the grid shown, the clearing of the file before included.
    QElapsedTimer t;
    QTimer oAnswer;
    QObject::connect(&oAnswer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (modal->inherits("messSkin")) std::printf("message during the load\n");
        if (QPushButton* b = modal->findChild<QPushButton*>()) {
            b->click();
        }
    });
    oAnswer.start(0);
    auto load = [&](const QString& sPath) {
        t.start();
        w->fFileDialRepo(sPath);
        QCoreApplication::processEvents(); // the grid painted
        const double d = ms(t);
        if (!w->gGridShow || w->gRowsMaxi < 2 || !w->gFileErro.isEmpty()) {
            std::printf("unexpected read of %s: %d rows, problems %s\n", qPrintable(sPath), w->gRowsMaxi,
                        qPrintable(w->gFileErro.left(200)));
            std::exit(1);
        }
        return d;
    };
    oWatch.start();
    const double dLoad = load(pFile);
    oWatch.stop();
    std::printf("RESULT %.3f %.3f %d %lld %d\n", dLoad, bench::peakMemoryMb(), w->gRowsMaxi - 1,
                oWatch.iGapMax, oWatch.iPaints);
    std::fflush(stdout);
    if (!pNext.isEmpty()) {
        const double dAfterLarge = load(pNext);
        const double dAfterSmall = load(pNext);
        std::printf("NEXT %.3f %.3f\n", dAfterLarge, dAfterSmall);
    }
    std::fflush(stdout);
    std::_Exit(0); // the figures are out; tearing down a large table is not part of them
}

struct Figures {
    double ms = 0, mb = 0, gap = 0, next = 0, nextAlone = 0;
    int titles = 0, paints = 0;
};

Figures runChild(const QString& pProgram, const QStringList& pArgs) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(pProgram, pArgs);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        std::printf("child failed: %s %s\n%s\n", qPrintable(pProgram), qPrintable(pArgs.join(' ')),
                    p.readAllStandardOutput().constData());
        std::exit(1);
    }
    Figures f;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = l.split(' ');
        if (w.value(0) == "RESULT" && w.size() >= 4) {
            f.ms = w[1].toDouble();
            f.mb = w[2].toDouble();
            f.titles = w[3].toInt();
            f.gap = w.value(4).toDouble();
            f.paints = w.value(5).toInt();
        } else if (w.value(0) == "CHECKS" && w.value(1) != "0") {
            // the floors check the same files the program reads without a problem
            std::printf("unexpected read of %s by %s: %s\n", qPrintable(pArgs.value(0)), qPrintable(pProgram),
                        l.constData());
            std::exit(1);
        } else if (w.value(0) == "NEXT" && w.size() >= 3) {
            f.next = w[1].toDouble();
            f.nextAlone = w[2].toDouble();
        }
    }
    return f;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]),
                     argc >= 4 ? QString::fromLocal8Bit(argv[3]) : "");

    QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(bench::pinToOneCpu()));
    QTemporaryDir tmp;
    const QString sPlatform = bench::offscreenPlatform(tmp.path());
    if (sPlatform.isEmpty()) return 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", sPlatform);
    QDir().mkpath(tmp.filePath("home"));
    env.insert("HOME", tmp.filePath("home"));
    QDir().mkpath(tmp.filePath("run"));
    QFile::setPermissions(tmp.filePath("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", tmp.filePath("run").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", env.value("QT_QPA_PLATFORM").toLocal8Bit());
    qputenv("HOME", env.value("HOME").toLocal8Bit());
    QDir::setCurrent(tmp.path());

    auto write = [&](const QString& sName, const QByteArray& oBytes) {
        const QString sPath = tmp.filePath(sName);
        QFile f(sPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(oBytes) != oBytes.size()) std::exit(1);
        return sPath;
    };
    const QString s200k = write("t200k.srt", makeFile(200000, true));
    const QString s20k = write("t20k.srt", makeFile(20000, true));
    const QString s20kTxt = write("t20k.txt", makeFile(20000, false));
    const QString s2k = write("t2k.srt", makeFile(2000, true));
    const QString s300kTxt = write("t300k.txt", makeFile(300000, false));
    const QString s1m = write("t1m.srt", makeFile(1000000, true, true));
    std::printf("files: 200k srt %.1f MB, 300k-line txt %.1f MB, 1M tiny srt %.1f MB\n",
                QFile(s200k).size() / 1048576.0, QFile(s300kTxt).size() / 1048576.0,
                QFile(s1m).size() / 1048576.0);

    const QString sSelf = QCoreApplication::applicationFilePath();
    const QString sBench = QCoreApplication::applicationDirPath();
    auto velto = [&](const QString& sFile, const QString& sNext = QString()) {
        QStringList a{"--child", sFile};
        if (!sNext.isEmpty()) a << sNext;
        return runChild(sSelf, a);
    };

    int iPaints1m = 0; // paints during Velto's last load
    // The figures of one side, by kind.
    struct Side {
        std::vector<double> ms, mb, gap;
        void add(const Figures& o) {
            ms.push_back(o.ms);
            mb.push_back(o.mb);
            gap.push_back(o.gap);
        }
    };
    // pRuns rounds of fresh processes: the program and each floor named in pFloors, in an order
    // that turns by one each round, so that no side always runs first on a colder cache.
    auto rounds = [&](int pRuns, const QString& sFile, Side& v, const QStringList& pFloors,
                      QList<Side*> pSides) {
        const int nSides = int(pFloors.size()) + 1;
        for (int i = 0; i < pRuns; ++i) {
            for (int k = 0; k < nSides; ++k) {
                const int iSide = (i + k) % nSides;
                if (iSide == 0) {
                    const Figures o = velto(sFile);
                    v.add(o);
                    iPaints1m = o.paints;
                } else {
                    pSides[iSide - 1]->add(runChild(sBench + "/" + pFloors[iSide - 1], {sFile}));
                }
            }
        }
    };
    const QStringList lBoth{"floor_model", "floor_lean"};
    const QStringList lModel{"floor_model"};
    auto rows = [](const char* pWhat, const Side& v, const Side& m, const Side& l, double pGoalModel,
                   double pGoalLean) {
        for (const char* pUnit : {"ms", "MB"}) {
            const bool bMs = qstrcmp(pUnit, "ms") == 0;
            auto med = [bMs](const Side& o) { return bench::median(bMs ? o.ms : o.mb); };
            bench::row(qPrintable(QString("%1 vs model/view floor (%2)").arg(pWhat, pUnit)), med(v), med(m),
                       pUnit, pGoalModel);
            bench::row(qPrintable(QString("%1 vs lean floor (%2)").arg(pWhat, pUnit)), med(v), med(l), pUnit,
                       pGoalLean);
        }
    };

    Side v200, m200, l200, v20, m20, v20t, m20t, v300, m300, v1m, m1m, l1m;
    rounds(5, s200k, v200, lBoth, {&m200, &l200});
    rows("load 200k srt", v200, m200, l200, 1.5, 2.0);
    // What a title costs once loaded, over the program with a small file, beside what the memory
    // check before a read counts for it (gridTitleCost).
    const Figures oSmall = velto(s2k);
    const TitleCost oCost = gridTitleCost(true);
    std::printf(
        "memory per loaded title: %.0f bytes (the program with 2,000 titles: %.0f MB; counted: %.0f)\n",
        (bench::median(v200.mb) - oSmall.mb) * 1048576.0 / (200000 - 2000), oSmall.mb,
        double(oCost.perTitle) + oCost.perByte * double(QFile(s200k).size()) / 200000.0);
    rounds(7, s20k, v20, lModel, {&m20});
    bench::rowBound("load 20k srt (ms)", bench::median(v20.ms), bench::median(m20.ms), "ms", 150);
    rounds(7, s20kTxt, v20t, lModel, {&m20t});
    bench::rowBound("load 20k txt (ms)", bench::median(v20t.ms), bench::median(m20t.ms), "ms", 150);
    rounds(3, s300kTxt, v300, lModel, {&m300});
    bench::row("load 300k-line txt vs model/view floor (ms)", bench::median(v300.ms), bench::median(m300.ms),
               "ms", 1.5);
    // The .txt file is as large as the 200k .srt; it holds 300,000 titles. Per title:
    bench::row(".txt vs .srt, per title (us)", bench::median(v300.ms) / 300.0, bench::median(v200.ms) / 200.0,
               "us", 1.2);

    std::vector<double> lClear, lAlone;
    for (int i = 0; i < 3; ++i) {
        const Figures o = velto(s200k, s2k);
        lClear.push_back(o.next - o.nextAlone);
        lAlone.push_back(o.nextAlone);
    }
    bench::rowBound("clear 200k before next file (ms)", bench::median(lClear), -1, "ms", 50);
    std::printf("open 2k after 200k: %.1f ms more than the 2k open alone (%.1f ms)\n", bench::median(lClear),
                bench::median(lAlone));

    rounds(3, s1m, v1m, lBoth, {&m1m, &l1m});
    std::printf("1M tiny titles: %.0f ms, %.0f MB, %d paints while loading (model floor %.0f ms, %.0f MB; "
                "lean floor %.0f ms, %.0f MB)\n",
                bench::median(v1m.ms), bench::median(v1m.mb), iPaints1m, bench::median(m1m.ms),
                bench::median(m1m.mb), bench::median(l1m.ms), bench::median(l1m.mb));
    rows("load 1M tiny srt", v1m, m1m, l1m, 1.5, 2.0);
    bench::rowBound("longest stretch without events, 200k load (ms)", bench::quantile(v200.gap, 1.0), -1,
                    "ms", 250);
    bench::rowBound("longest stretch without events, 1M tiny load (ms)", bench::quantile(v1m.gap, 1.0), -1,
                    "ms", 250);
    return 0;
}
