// Code page figures: reading 200,000 Cyrillic titles from a Windows-1251 file (the code page
// detector and the ICU decoder) beside the same titles from a UTF-8 file, both as the program reads
// a file from the disk, alternating, pinned to one CPU, each timed by the CPU time it takes. The
// UTF-8 read must not run the detector at all.

#include "TitleEncoding.h"
#include "TitleReader.h"
#include "benchfloor.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds the SubRip text in memory from a fixed seed, so every run measures the same titles. A
// title is its number, its times, one or two lines of three to six words and a blank line, all
// ended by CRLF.
QString generateCyrillic(int iTitles) {
    static const char* const kWords[] = {
        "привет",  "мир", "сегодня", "вечером", "мы",    "идём", "в",      "театр", "она",       "сказала",
        "тихо",    "не",  "говори",  "никому",  "поезд", "ушёл", "утром",  "жизнь", "прекрасна", "друзья",
        "спасибо", "всё", "хорошо",  "ждать",   "дома",  "ночь", "Москва", "«да»",  "—",         "Ёлка"};
    const int nWords = int(sizeof(kWords) / sizeof(kWords[0]));
    quint32 uSeed = 20270104;
    // The product wraps modulo 2^32, as unsigned arithmetic does. The low eight bits are dropped
    // because they repeat after short periods in such a generator. The result lies in 0 to n - 1,
    // so n must be above zero.
    auto next = [&uSeed](int n) {
        uSeed = uSeed * 1664525u + 1013904223u;
        return int((uSeed >> 8) % quint32(n));
    };
    QString sOut;
    qint64 iMs = 1000;
    for (int t = 1; t <= iTitles; ++t) {
        // A title takes at most 899 ms shown plus 349 ms of gap, 1248 ms in all. 200,000 of them
        // therefore end before 69 h 21 min, and the hours keep to two digits.
        const qint64 iIn = iMs, iOut = iMs + 300 + next(600);
        iMs = iOut + 50 + next(300);
        auto stamp = [](qint64 ms) {
            return QString::asprintf("%02lld:%02lld:%02lld,%03lld", ms / 3600000, ms / 60000 % 60,
                                     ms / 1000 % 60, ms % 1000);
        };
        sOut += QString::number(t) + "\r\n" + stamp(iIn) + " --> " + stamp(iOut) + "\r\n";
        const int nLines = 1 + next(2);
        for (int l = 0; l < nLines; ++l) {
            const int nWord = 3 + next(4);
            for (int w = 0; w < nWord; ++w)
                sOut += (w ? " " : "") + QString::fromUtf8(kWords[next(nWords)]);
            sOut += "\r\n";
        }
        sOut += "\r\n";
    }
    return sOut;
}

} // namespace

int main() {
    std::printf("%s\n", qPrintable(bench::pinToOneCpu()));
    const int nTitles = 200000;
    const QString sText = generateCyrillic(nTitles);
    QTemporaryDir oDir;
    const QString sPage = oDir.filePath("cyrillic-1251.srt"), sUtf8 = oDir.filePath("cyrillic-utf8.srt");
    for (const auto& [sPath, oBytes] :
         {std::pair<QString, QByteArray>{sPage, QStringEncoder("windows-1251").encode(sText)},
          {sUtf8, sText.toUtf8()}}) {
        // Declared inside the loop so that its destructor flushes and closes the file before
        // anything reads it.
        QFile oFile(sPath);
        if (!oFile.open(QIODevice::WriteOnly) || oFile.write(oBytes) != oBytes.size()) {
            std::printf("cannot write %s\n", qPrintable(sPath));
            return 1;
        }
        std::printf("%s: %.1f MB\n", qPrintable(QFileInfo(sPath).fileName()), oBytes.size() / 1e6);
    }

    int nPage = 0, nUtf8 = 0, iUtf8Runs = 0;
    QString sName;
    // Each call starts from a fresh state, so nothing carries over between runs. The clock stops
    // before the count and the name are taken, which keeps them out of the figure.
    auto read = [](const QString& sPath, int& pTitles, QString* pName) {
        TitleReadState oState;
        const double dStart = bench::threadCpuMs();
        const TitleFileResult oRead = readTitleFile(sPath, oState);
        const double dMs = bench::threadCpuMs() - dStart;
        pTitles = int(oRead.titles.size());
        if (pName) *pName = oRead.encoding.name;
        return dMs;
    };
    const bench::Pair oPair = bench::alternate(
        7, [&] { return read(sPage, nPage, &sName); },
        [&] {
            // The difference is taken around this read alone, so detections made by the
            // Windows-1251 runs in between are not counted. The sum includes the unmeasured
            // warm-up round.
            const int iBefore = codePageDetections();
            const double dMs = read(sUtf8, nUtf8, nullptr);
            iUtf8Runs += codePageDetections() - iBefore;
            return dMs;
        });
    std::printf(
        "read %d titles: windows-1251 (read as %s) median %.1f ms CPU, UTF-8 %.1f ms; the detector ran %d "
        "times on the UTF-8 file\n",
        nTitles, qPrintable(sName), oPair.veltoMedian(), oPair.floorMedian(), iUtf8Runs);
    // Checked before the row is printed, so a wrong reading yields no figure.
    if (nPage != nTitles || nUtf8 != nTitles || sName != "windows-1251" || iUtf8Runs != 0) {
        std::printf("unexpected reading: %d and %d titles, %s\n", nPage, nUtf8, qPrintable(sName));
        return 1;
    }
    // The verdict is only printed: a missed goal still exits with 0.
    bench::row("read 200,000 titles of a Windows-1251 file, beside the same in UTF-8 (CPU time)",
               oPair.veltoMedian(), oPair.floorMedian(), "ms", 1.5);
    return 0;
}
