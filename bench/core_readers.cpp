// Reader figures: generates a 20,000-title SubRip file (1 to 4 lines per title, style tags and
// accented letters, about 1.8 MB) and times the in-process readers on it, median of several runs.
// With "--write FILE" it only writes the generated file (used by bench/srt_compare.sh).

#include "TitleReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QTime>

#include <algorithm>
#include <cstdio>

namespace {

QByteArray generateSrt(int iTitles) {
    static const char* const kWords[] = {"le",     "café",    "était",  "fermé", "señor",   "über",   "naïve",
                                         "œuvre",  "déjà",    "vu",     "the",   "night",   "garçon", "voilà",
                                         "Zürich", "mañana",  "côte",   "and",   "we",      "go",     "home",
                                         "à",      "bientôt", "forêt",  "noël",  "crème",   "brûlée", "year",
                                         "you",    "know",    "façade", "is",    "naïveté", "rôle"};
    const int nWords = int(sizeof(kWords) / sizeof(kWords[0]));
    quint32 uSeed = 20240601;
    auto next = [&uSeed](int n) {
        uSeed = uSeed * 1664525u + 1013904223u;
        return int((uSeed >> 8) % quint32(n));
    };
    QByteArray oOut;
    oOut.reserve(iTitles * 96);
    // a title shown 0.9 to 3.9 s with 0.1 to 2.1 s between, shortened for a large file so
    // that the last one still starts before 99:59:59
    const int iShort = std::max(1, iTitles / 50000);
    qint64 iMs = 1000;
    for (int t = 1; t <= iTitles; ++t) {
        const qint64 iIn = iMs, iOut = iMs + (900 + next(3000)) / iShort;
        iMs = iOut + (100 + next(2000)) / iShort;
        auto stamp = [](qint64 ms) {
            return QString::asprintf("%02lld:%02lld:%02lld,%03lld", ms / 3600000, ms / 60000 % 60,
                                     ms / 1000 % 60, ms % 1000)
                .toLatin1();
        };
        oOut += QByteArray::number(t) + "\n" + stamp(iIn) + " --> " + stamp(iOut) + "\n";
        const int nLines = 1 + next(4);
        for (int l = 0; l < nLines; ++l) {
            QByteArray sLine;
            const int nWord = 2 + next(3);
            for (int w = 0; w < nWord; ++w) {
                if (w) sLine += ' ';
                sLine += kWords[next(nWords)];
            }
            switch (next(8)) {
            case 0:
                sLine = "<i>" + sLine + "</i>";
                break;
            case 1:
                sLine = "<b>" + sLine;
                break; // left open: the formatter carries it
            case 2:
                sLine += "</b>";
                break;
            case 3:
                sLine = "- " + sLine + " <u>!</u>";
                break;
            default:
                break;
            }
            oOut += sLine + "\n";
        }
        oOut += "\n";
    }
    return oOut;
}

double medianMs(QList<double> lTimes) {
    std::sort(lTimes.begin(), lTimes.end());
    return lTimes[lTimes.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && QByteArray(argv[1]) == "--write") {
        const QByteArray oSrt = generateSrt(argc == 4 ? atoi(argv[3]) : 20000);
        QFile oFile(QString::fromLocal8Bit(argv[2]));
        if (!oFile.open(QIODevice::WriteOnly) || oFile.write(oSrt) != oSrt.size()) {
            fprintf(stderr, "bench_core_readers: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    const QByteArray oSrt = generateSrt(20000);

    // The same titles as a plain text file: one line per title, its lines joined by "\\".
    QByteArray oTxt;
    QByteArray sTitle;
    for (const QByteArray& sLine : oSrt.split('\n')) {
        if (sLine.isEmpty()) {
            if (!sTitle.isEmpty()) oTxt += sTitle + "\n";
            sTitle.clear();
        } else if (!(sLine[0] >= '0' && sLine[0] <= '9')) {
            sTitle += (sTitle.isEmpty() ? "" : "\\") + sLine;
        }
    }

    const int nRuns = 9;
    for (const auto& [sName, oBytes, bSrt] :
         {std::tuple<const char*, QByteArray, bool>{"srt", oSrt, true}, {"txt", oTxt, false}}) {
        QList<double> lTimes;
        int nTitles = 0;
        for (int r = 0; r < nRuns; ++r) {
            TitleReadState oState;
            QElapsedTimer oClock;
            oClock.start();
            const TitleFileResult oRead = readTitleBytes(oBytes, bSrt, oState);
            lTimes << oClock.nsecsElapsed() / 1e6;
            nTitles = int(oRead.titles.size());
        }
        printf("read %s: %d titles, %.2f MB, median of %d runs: %.1f ms\n", sName, nTitles,
               oBytes.size() / 1e6, nRuns, medianMs(lTimes));
    }
    return 0;
}
