// Reader figures: the in-process readers on a generated 20,000-title SubRip file (1 to 4 lines per
// title, style tags and accented letters, about 1.8 MB) and on the same titles as a plain text
// file, beside a floor that does the least a reader must: decode the same bytes from UTF-8 and
// walk their lines, counting the titles ("-->" lines, or lines). The two alternate, pinned to one
// CPU, each timed by the CPU time it takes. With "--write FILE [TITLES]" it only writes the generated file
// (used by bench/srt_compare.sh).

#include "TitleReader.h"
#include "benchfloor.h"
#include "benchtitles.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace {

// The floor: the bytes decoded, every line looked at once.
int countLines(const QByteArray& pBytes, bool pSrt) {
    const QString sText = QString::fromUtf8(pBytes);
    const QStringView oText(sText);
    int nTitles = 0;
    qsizetype i = 0;
    while (i < oText.size()) {
        qsizetype iEnd = oText.indexOf(u'\n', i);
        if (iEnd < 0) iEnd = oText.size();
        const QStringView sLine = oText.sliced(i, iEnd - i);
        if (pSrt ? sLine.contains(u"-->") : !sLine.isEmpty()) ++nTitles;
        i = iEnd + 1;
    }
    return nTitles;
}

} // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && QByteArray(argv[1]) == "--write") {
        const QByteArray oSrt = bench::generateSrt(argc == 4 ? atoi(argv[3]) : 20000);
        QFile oFile(QString::fromLocal8Bit(argv[2]));
        if (!oFile.open(QIODevice::WriteOnly) || oFile.write(oSrt) != oSrt.size()) {
            fprintf(stderr, "bench_core_readers: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    std::printf("%s\n", qPrintable(bench::pinToOneCpu()));
    const QByteArray oSrt = bench::generateSrt(20000);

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

    const int nRuns = 25;
    bool bOk = true;
    for (const auto& [sName, oBytes, bSrt] :
         {std::tuple<const char*, QByteArray, bool>{"srt", oSrt, true}, {"txt", oTxt, false}}) {
        int nTitles = 0, nFloor = 0;
        const bench::Pair oPair = bench::alternate(
            nRuns,
            [&, &oBytes = oBytes, bSrt = bSrt] {
                TitleReadState oState;
                const double dStart = bench::threadCpuMs();
                const TitleFileResult oRead = readTitleBytes(oBytes, bSrt, oState);
                const double dMs = bench::threadCpuMs() - dStart;
                nTitles = int(oRead.titles.size());
                return dMs;
            },
            [&, &oBytes = oBytes, bSrt = bSrt] {
                const double dStart = bench::threadCpuMs();
                nFloor = countLines(oBytes, bSrt);
                return bench::threadCpuMs() - dStart;
            });
        std::printf(
            "read %s: %d titles (floor counted %d), %.2f MB, median of %d runs: %.2f ms CPU, floor %.2f ms\n",
            sName, nTitles, nFloor, oBytes.size() / 1e6, nRuns, oPair.veltoMedian(), oPair.floorMedian());
        if (nTitles != 20000 || nFloor != 20000) {
            std::printf("unexpected count of titles\n");
            return 1;
        }
        const QByteArray sPath = QByteArray("read 20,000 titles in memory (.") + sName +
                                 "), beside decoding and walking the lines (CPU time)";
        bOk =
            bench::row(sPath.constData(), oPair.veltoMedian(), oPair.floorMedian(), "ms", bSrt ? 5.0 : 8.0) &&
            bOk;
    }
    return 0;
}
