// The title files the benchmarks read: SubRip titles of 1 to 4 lines, a few words each, with style
// tags and accented letters, about 90 bytes a title; the same every time (a fixed seed).
#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>

namespace bench {

inline QByteArray generateSrt(int iTitles) {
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

} // namespace bench
