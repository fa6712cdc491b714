// Loading a title file into the program, offscreen: reader, table fill, widest-line statistics and
// display sizing, timed from the chosen path to the grid shown. Prints the median of several
// loads of generated files of 2,000 and 20,000 titles (.srt and .txt), then the peak memory of
// the process with 20,000 titles loaded.
//
// Goals: 2,000 titles within 50 ms, 20,000 titles within 400 ms, at most 150 MB with 20,000.

#include "Velto_winMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString hhmmss(long long pMs) {
    return QString::asprintf("%02lld:%02lld:%02lld,%03lld", pMs / 3600000, pMs / 60000 % 60, pMs / 1000 % 60,
                             pMs % 1000);
}

// A plausible film's titles: one or two lines of 20 to 42 characters, some in italics.
QByteArray makeFile(int pTitles, bool pSrt) {
    static const char* kWords[] = {"the",   "night", "was",  "long",  "and",   "we",    "waited", "for",
                                   "a",     "train", "that", "never", "came",  "still", "nobody", "spoke",
                                   "river", "light", "home", "again", "maybe", "later"};
    QByteArray out;
    out.reserve(pTitles * 90);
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
    for (int t = 1; t <= pTitles; ++t) {
        QByteArray l1 = line(4 + t % 4);
        QByteArray l2 = t % 3 ? line(3 + t % 5) : QByteArray();
        if (t % 7 == 0) l1 = "<i>" + l1 + "</i>";
        if (pSrt) {
            const long long iIn = 1000LL * t * 3;
            out += QByteArray::number(t) + '\n';
            out += hhmmss(iIn).toLatin1() + " --> " + hhmmss(iIn + 2500).toLatin1() + '\n';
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

long vmHwmKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir tmp;
    const QString sScreen = tmp.filePath("screen.json");
    {
        QFile f(sScreen);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(R"({"screens":[{"name":"Main","x":0,"y":0,"width":1920,"height":1080,)"
                R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + sScreen).toLocal8Bit());
    QDir().mkpath(tmp.filePath("home"));
    qputenv("HOME", tmp.filePath("home").toLocal8Bit());
    QDir::setCurrent(tmp.path());
    QApplication app(argc, argv);

    winMain w;
    struct Case {
        int titles;
        bool srt;
        int runs;
        double goalMs;
    };
    const Case lCase[] = {
        {2000, true, 11, 50}, {2000, false, 11, 50}, {20000, true, 7, 400}, {20000, false, 7, 400}};
    std::printf("%-8s %-4s %12s %8s\n", "titles", "kind", "median ms", "goal ms");
    for (const Case& c : lCase) {
        const QString sPath = tmp.filePath(QString("titles_%1.%2").arg(c.titles).arg(c.srt ? "srt" : "txt"));
        {
            QFile f(sPath);
            if (!f.open(QIODevice::WriteOnly)) return 1;
            f.write(makeFile(c.titles, c.srt));
        }
        std::vector<double> lMs;
        for (int i = 0; i < c.runs; ++i) {
            QElapsedTimer t;
            t.start();
            w.fFileDialRepo(sPath);
            lMs.push_back(t.nsecsElapsed() / 1e6);
            if (w.gRowsMaxi != c.titles + 1 || !w.gFileErro.isEmpty()) {
                std::printf("unexpected read: %d rows, problems %s\n", w.gRowsMaxi, qPrintable(w.gFileErro));
                return 1;
            }
        }
        const double dMed = median(lMs);
        std::printf("%-8d %-4s %12.1f %8.0f %s\n", c.titles, c.srt ? "srt" : "txt", dMed, c.goalMs,
                    dMed <= c.goalMs ? "ok" : "MISSED");
    }
    // The last load left 20,000 titles in the program.
    const long iKb = vmHwmKb();
    std::printf("peak memory (VmHWM) with 20000 titles loaded: %.1f MB (goal 150 MB) %s\n", iKb / 1024.0,
                iKb >= 0 && iKb <= 150 * 1024 ? "ok" : "MISSED");
    return 0;
}
