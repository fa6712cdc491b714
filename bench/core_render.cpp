// Drawing a title: one full redraw of the display, four lines 1918 pixels wide in a 22-pixel
// font, as the display draws them (renderLinePixmap, no picture kept from earlier redraws),
// beside a floor of the simplest Qt drawing of the same texts, fonts and colours: drawText into
// a picture per line, and for the outlined and turned lines the text drawn in the outline colour
// around its place, then over it, under the same rotation. The two alternate; the process
// is pinned to one CPU.

#include "LineRenderer.h"
#include "benchfloor.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QStringList kTexts{
    "Je ne sais pas ce que tu veux dire, <i>vraiment</i>.",
    "- Where were you last night?",
    "<i>(distant thunder)</i> We should have left before the storm.",
    "Ça ne change rien à l'affaire, Monsieur le Président !",
};

std::vector<objRows> lines(int pOutl, double pRota) {
    std::vector<objRows> rows(4);
    for (int i = 0; i < 4; ++i) {
        objRows& r = rows[i];
        r.text = kTexts[i];
        r.font = QFont("Liberation Sans", 22);
        r.colB = QColor("#000000");
        r.colF = QColor("#ffffff");
        r.colO = QColor("#ffff00");
        r.widt = 1918;
        r.heig = 33;
        r.outl = pOutl;
        r.rota = pRota;
    }
    return rows;
}

// Milliseconds of one redraw of the four lines as the display draws them.
double velto(const std::vector<objRows>& pRows) {
    QElapsedTimer t;
    t.start();
    qint64 sum = 0;
    for (const objRows& r : pRows)
        sum += renderLinePixmap(r, r.widt, r.heig).cacheKey();
    const double ms = t.nsecsElapsed() / 1e6;
    return sum == 0 ? ms + 1e9 : ms; // the pictures are used
}

// The floor: the same texts without their markup, in the same font as pixels, centred in the
// same boxes.
struct Floor {
    std::vector<QString> texts;
    QFont font;
    explicit Floor(const std::vector<objRows>& pRows) {
        static const QRegularExpression tag("<[^>]*>");
        for (const objRows& r : pRows)
            texts.push_back(QString(r.text).remove(tag));
        font = pRows[0].font;
        font.setPixelSize(pRows[0].font.pointSize());
    }

    double plain(const std::vector<objRows>& pRows) const {
        QElapsedTimer t;
        t.start();
        qint64 sum = 0;
        for (size_t i = 0; i < pRows.size(); ++i) {
            const objRows& r = pRows[i];
            QImage img(r.widt, r.heig, QImage::Format_ARGB32_Premultiplied);
            img.fill(r.colB);
            QPainter p(&img);
            p.setFont(font);
            p.setPen(r.colF);
            p.drawText(img.rect(), Qt::AlignCenter | Qt::TextWordWrap, texts[i]);
            p.end();
            sum += img.cacheKey();
        }
        const double ms = t.nsecsElapsed() / 1e6;
        return sum == 0 ? ms + 1e9 : ms;
    }

    // The outline as the simplest drawing gives it: the text drawn in the outline colour at eight
    // points around its place, half the outline's width away, then in its own colour on top.
    double outlined(const std::vector<objRows>& pRows) const {
        QElapsedTimer t;
        t.start();
        qint64 sum = 0;
        const QFontMetricsF fm(font);
        for (size_t i = 0; i < pRows.size(); ++i) {
            const objRows& r = pRows[i];
            QImage img(r.widt, r.heig, QImage::Format_ARGB32_Premultiplied);
            img.fill(r.colB);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setFont(font);
            p.translate(r.widt / 2.0, r.heig / 2.0);
            p.rotate(r.rota);
            const QPointF at(-fm.horizontalAdvance(texts[i]) / 2.0, (fm.ascent() - fm.descent()) / 2.0);
            p.setPen(r.colO);
            for (int k = 0; k < 8; ++k) {
                const double a = k * M_PI / 4;
                p.drawText(at + QPointF(r.outl / 2.0 * std::cos(a), r.outl / 2.0 * std::sin(a)), texts[i]);
            }
            p.setPen(r.colF);
            p.drawText(at, texts[i]);
            p.end();
            sum += img.cacheKey();
        }
        const double ms = t.nsecsElapsed() / 1e6;
        return sum == 0 ? ms + 1e9 : ms;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::printf("%s\n", qPrintable(bench::pinToOneCpu()));
    QGuiApplication app(argc, argv);
    const int runs = 400;

    const std::vector<objRows> plain = lines(0, 0.0);
    const std::vector<objRows> outlined = lines(3, 0.0);
    const std::vector<objRows> turned = lines(3, 1.5);
    const Floor floor(plain);

    const bench::Pair p = bench::alternate(
        runs, [&]() { return velto(plain); }, [&]() { return floor.plain(plain); }, 20);
    const bench::Pair t = bench::alternate(
        runs, [&]() { return velto(turned); }, [&]() { return floor.outlined(turned); }, 20);
    // The outline's own cost: outlined and plain redraws alternating, without rotation; the
    // median of each outlined redraw less the plain one run beside it, which follows the
    // machine's pace as it changes during the run.
    const bench::Pair o = bench::alternate(
        runs, [&]() { return velto(outlined); }, [&]() { return velto(plain); }, 20);
    std::vector<double> outlineMs;
    for (size_t i = 0; i < o.velto.size(); ++i)
        outlineMs.push_back(o.velto[i] - o.floor[i]);
    std::printf(
        "four lines x 1918 px, 22 px: plain p90 %.3f ms; outline 3 + rotation 1.5 p90 %.3f ms (%d runs)\n",
        bench::quantile(p.velto, 0.9), bench::quantile(t.velto, 0.9), runs);
    bench::row("four 1918-px lines drawn", p.veltoMedian(), p.floorMedian(), "ms", 2.0);
    bench::row("the same, outline 3 and rotation 1.5", t.veltoMedian(), t.floorMedian(), "ms", 2.0);
    bench::rowBound("outline 3 over the plain redraw", bench::median(outlineMs), -1, "ms", 0.3);

    // A title of megabytes: only what its box can show is laid out.
    objRows huge = turned[0];
    huge.text = QString("word ").repeated(1000000); // 5 MB
    std::vector<double> hugeMs;
    for (int i = 0; i < 30; ++i)
        hugeMs.push_back(velto({huge}));
    bench::rowBound("one line of a 5 MB title", bench::median(hugeMs), -1, "ms", 16.0);
    return 0;
}
