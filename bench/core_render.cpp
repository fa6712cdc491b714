// Time of one full redraw of the display: four lines 1918 pixels wide, 22-point text with a
// 3-pixel outline and a rotation of 1.5 degrees. Prints the median and spread over many runs.

#include "LineRenderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList texts{
        "Je ne sais pas ce que tu veux dire, <i>vraiment</i>.",
        "- Where were you last night?",
        "<i>(distant thunder)</i> We should have left before the storm.",
        "Ça ne change rien à l'affaire, Monsieur le Président !",
    };
    std::vector<objRows> rows(4);
    for (int i = 0; i < 4; ++i) {
        objRows& r = rows[i];
        r.text = texts[i];
        r.font = QFont("Liberation Sans", 22);
        r.colB = QColor("#000000");
        r.colF = QColor("#ffffff");
        r.colO = QColor("#ffff00");
        r.widt = 1918;
        r.heig = 33;
        r.outl = 3;
        r.rota = 1.5;
    }

    auto redraw = [&rows]() {
        qint64 sum = 0;
        for (const objRows& r : rows)
            sum += renderLinePixmap(r, r.widt, r.heig).cacheKey();
        return sum;
    };
    for (int i = 0; i < 20; ++i)
        redraw(); // warm the font and glyph caches

    const int runs = 500;
    std::vector<double> ms;
    ms.reserve(runs);
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        redraw();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("display redraw, 4 lines x 1918 px, 22 pt, outline 3, rotation 1.5: "
                "median %.3f ms, p10 %.3f ms, p90 %.3f ms (%d runs; goal <= 2 ms)\n",
                ms[runs / 2], ms[runs / 10], ms[runs * 9 / 10], runs);

    // A title of megabytes: only what its box can show is laid out.
    objRows huge = rows[0];
    huge.text = QString("word ").repeated(1000000); // 5 MB
    std::vector<double> hugeMs;
    for (int i = 0; i < 50; ++i) {
        t.start();
        (void)renderLinePixmap(huge, huge.widt, huge.heig).cacheKey();
        hugeMs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(hugeMs.begin(), hugeMs.end());
    std::printf("one line of a 5 MB title, 1918 px, outline 3, rotation 1.5: median %.3f ms, p90 %.3f ms "
                "(50 runs; goal < 16 ms)\n",
                hugeMs[25], hugeMs[45]);
    return 0;
}
