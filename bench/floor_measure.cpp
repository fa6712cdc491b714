// Fonts floor of velto-check: the least a Qt program does to check a title file's lines against
// the screen width with the fonts. It starts a QGuiApplication on the offscreen platform, reads the
// file a piece at a time as floor_count_stream does (floorlines.h) and measures every text line
// (neither a number, a timecode nor empty) with QFontMetrics in the display font of floorfit.h (the
// application font's family at 22 points), counting those wider than a 1920-pixel screen allows.
// Prints the count of titles and of too wide lines. Built as floor_measure (not a benchmark itself:
// bench_core_check runs it).

#include "floorfit.h"
#include "floorlines.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    // the platform's start-up notes (a missing runtime folder) are not the check's
    qInstallMessageHandler([](QtMsgType eType, const QMessageLogContext&, const QString& sText) {
        if (eType == QtCriticalMsg || eType == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(sText));
    });
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_measure FILE\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication oApp(argc, argv);
    const QFontMetrics oMetrics(floorfit::displayFont());
    long nTitles = 0, nWide = 0;
    const bool bRead = floorlines::forEachLine(argv[1], [&](QStringView sText) {
        const QStringView sLine = sText.trimmed();
        const bool bNumber =
            std::all_of(sLine.begin(), sLine.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (sLine.contains(u"-->"))
            ++nTitles;
        else if (!sLine.isEmpty() && !bNumber &&
                 floorfit::isTooWide(oMetrics.horizontalAdvance(sLine.toString()), 1918))
            ++nWide;
    });
    if (!bRead) return 2;
    std::printf("%ld titles, %ld too wide\n", nTitles, nWide);
    return 0;
}
