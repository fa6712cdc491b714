#include "LineRenderer.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "uitest.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/stat.h>

// Display lines as drawn: checked on the pictures themselves.
class tst_display_render : public QObject {
    Q_OBJECT
private slots:
    void styleHead();
    void markupIsClosed_data();
    void markupIsClosed();
    void nothingLoadedFromDisk();
    void hugeTitleLaysOutAScreenful();
    void fontReachesTheEngine();
    void placement_data();
    void placement();
    void outlineRimsTheGlyphs();
    void thickOutlineAtTheEdge();
    void outlineInTheBackgroundColour_data();
    void outlineInTheBackgroundColour();
    void outlineRimsMarksFarAboveTheLine();
    void earlierLinesLeaveNoTrace();
    void outlineSameOnEveryProcessor();
    void rotationTiltsTheInk();
    void longLineWrapsCentred();
    void overflowCutAtTheBox_data();
    void overflowCutAtTheBox();
    void bracketTextDrawsNothing_data();
    void bracketTextDrawsNothing();
    void secondLineOptions_data();
    void secondLineOptions();
    void directDrawingIsTheDocument_data();
    void directDrawingIsTheDocument();
    void pictureCacheFollowsEveryChange();
    void windowDrawsItsLines();
    void showHideClear();
    void frameShowsThePicturesAndTheBackground();
};

namespace {

objRows line(const QString& pText, int w, int h) {
    objRows r;
    r.text = pText;
    r.font = QFont("Liberation Sans", 22);
    r.colB = QColor("#000000");
    r.colF = QColor("#ffffff");
    r.colO = QColor("#ffff00");
    r.widt = w;
    r.heig = h;
    return r;
}

bool isInk(QRgb p, QRgb back) {
    return qAbs(qRed(p) - qRed(back)) + qAbs(qGreen(p) - qGreen(back)) + qAbs(qBlue(p) - qBlue(back)) > 60;
}

// The bounding box of every pixel that differs clearly from the background.
QRect inkBox(const QImage& img, QRgb back = qRgb(0, 0, 0)) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (isInk(img.pixel(x, y), back)) box |= QRect(x, y, 1, 1);
    return box;
}

bool isYellow(QRgb p) {
    return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 90;
}
bool isWhite(QRgb p) {
    return qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230;
}

} // namespace

void tst_display_render::styleHead() {
    QFont f("Arial", 22);
    f.setBold(true);
    QCOMPARE(lineStyleHead(f, QColor("#FFFFFF"), 1),
             QString("<body><style>body{border:none;background-color:transparent;}p{border:none;"
                     "color:#ffffff;font-family:Arial;font-size:22px;font-weight:bold;}</style>"
                     "<p align=right>"));
    QFont g("DejaVu Serif", 9);
    g.setItalic(true);
    g.setUnderline(true);
    objRows r;
    r.font = g;
    r.colF = QColor(0x12, 0xab, 0xcd);
    r.hori = -1;
    r.text = "a <b>b</b>";
    QCOMPARE(lineDocumentHtml(r), QString("<body><style>body{border:none;background-color:transparent;}"
                                          "p{border:none;color:#12abcd;font-family:DejaVu Serif;"
                                          "font-size:9px;font-style:italic;text-decoration:underline;}"
                                          "</style><p align=left>a <b>b</b></p>"));
}

// Of HTML only the title markup takes effect; everything else is a cue or drawn as it is.
void tst_display_render::markupIsClosed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("style tags") << "<b>a</b> <i>b</i> <u>c</u>"
                                << "<b>a</b> <i>b</i> <u>c</u>";
    QTest::newRow("any case") << "<B>a</B><I>b</I>"
                              << "<b>a</b><i>b</i>";
    QTest::newRow("picture") << "<img src=\"/dev/zero\">x"
                             << "x";
    QTest::newRow("link") << "<a href=\"file:///etc/passwd\">link</a>"
                          << "link";
    QTest::newRow("table") << "<table><tr><td>x</td></tr></table>"
                           << "x";
    QTest::newRow("size") << "<span style=font-size:200px>big</span>"
                          << "big";
    QTest::newRow("line break") << "one<br>two"
                                << "onetwo";
    QTest::newRow("entities drawn as typed") << "&lt;b&gt; &amp; &eacute;"
                                             << "&amp;lt;b&amp;gt; &amp;amp; &amp;eacute;";
    QTest::newRow("stray > and &") << "a > b & c"
                                   << "a &gt; b &amp; c";
    QTest::newRow("cue") << "Yes <whispers> no"
                         << "Yes  no";
    QTest::newRow("cue left open") << "Yes <whispers no"
                                   << "Yes ";
    QTest::newRow("SubRip colour") << "<font color=\"#FF0000\">red</font>"
                                   << "<font color=\"#ff0000\">red</font>";
    QTest::newRow("named colour") << "<font color=yellow>y</font>"
                                  << "<font color=\"#ffff00\">y</font>";
    QTest::newRow("font without a colour") << "<font face=x size=7>f</font>"
                                           << "f</font>";
    QTest::newRow("colour that is none") << "<font color=\"url(x)\">f</font>"
                                         << "f</font>";
}

void tst_display_render::markupIsClosed() {
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(titleMarkupHtml(text, 1000), html);
}

// A picture named in a title is never loaded: not from the disk, not from a pipe that would
// never answer, not from the program's own resources.
void tst_display_render::nothingLoadedFromDisk() {
    QTemporaryDir dir;
    const QString sPng = dir.filePath("red.png");
    QImage red(60, 60, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(sPng));
    const QString sFifo = dir.filePath("fifo.png");
    QCOMPARE(::mkfifo(QFile::encodeName(sFifo).constData(), 0600), 0);
    for (const QString& sSrc : {sPng, "file://" + sPng, sFifo, QString(":/Imag/Velto_logo.png")}) {
        const QImage img = renderLineImage(line("<img src=\"" + sSrc + "\">", 400, 80), 400, 80);
        QVERIFY2(inkBox(img).isEmpty(), qPrintable(sSrc));
    }
}

// A title of megabytes becomes a document of what the box can show, clipped as any long title.
void tst_display_render::hugeTitleLaysOutAScreenful() {
    const QString sHuge = QString("word ").repeated(600000); // 3 MB
    const objRows r = line(sHuge, 1918, 60);
    QVERIFY(lineDocumentHtml(r, 1918, 60).size() < 20000);
    const QImage img = renderLineImage(r, 1918, 60);
    const QRect ink = inkBox(img);
    QVERIFY(!ink.isEmpty());
    QVERIFY(ink.left() >= 0 && ink.right() < 1918 && ink.bottom() < 60);
}

// A family with a blank in its name and the point size as pixels both reach the text engine.
void tst_display_render::fontReachesTheEngine() {
    objRows mono = line("iiiiiiiiii", 600, 60);
    mono.font = QFont("Liberation Mono", 22);
    objRows sans = line("iiiiiiiiii", 600, 60);
    QVERIFY(inkBox(renderLineImage(mono, 600, 60)).width() >
            2 * inkBox(renderLineImage(sans, 600, 60)).width());
    // Capitals of a 22 px font are about 16 px high; a 22 pt font on this screen would give 21.
    const int cap = inkBox(renderLineImage(line("HHHH", 600, 60), 600, 60)).height();
    QVERIFY2(cap >= 14 && cap <= 18, qPrintable(QString::number(cap)));
}

void tst_display_render::placement_data() {
    QTest::addColumn<int>("hori");
    QTest::addColumn<int>("vert");
    QTest::addColumn<QString>("where"); // expected ink position: horizontal then vertical

    QTest::newRow("centre, centre") << 0 << 0 << "cc";
    QTest::newRow("left, top") << -1 << 1 << "lt";
    QTest::newRow("right, bottom") << 1 << -1 << "rb";
    QTest::newRow("centre, top") << 0 << 1 << "ct";
    QTest::newRow("centre, bottom") << 0 << -1 << "cb";
}

void tst_display_render::placement() {
    QFETCH(int, hori);
    QFETCH(int, vert);
    QFETCH(QString, where);
    const int w = 800, h = 120;
    objRows r = line("Sample Hgj", w, h);
    r.hori = hori;
    r.vert = vert;
    const QImage img = renderLineImage(r, w, h);
    QCOMPARE(img.size(), QSize(w, h));
    const QRect ink = inkBox(img);
    QVERIFY(!ink.isEmpty());
    const double cx = ink.left() + ink.width() / 2.0;
    const double cy = ink.top() + ink.height() / 2.0;
    switch (where[0].toLatin1()) {
    case 'c':
        QVERIFY2(qAbs(cx - w / 2.0) <= 3, qPrintable(QString::number(cx)));
        break;
    case 'l':
        QVERIFY(ink.left() < 5);
        break;
    case 'r':
        QVERIFY(ink.right() > w - 6);
        break;
    }
    switch (where[1].toLatin1()) {
    case 'c':
        QVERIFY2(qAbs(cy - h / 2.0) <= 4, qPrintable(QString::number(cy)));
        break;
    case 't':
        QVERIFY2(ink.top() < 12, qPrintable(QString::number(ink.top())));
        break;
    case 'b':
        QVERIFY2(ink.bottom() > h - 12, qPrintable(QString::number(ink.bottom())));
        break;
    }
}

// A yellow outline 3 pixels wide: a rim of about half that around the white glyphs.
void tst_display_render::outlineRimsTheGlyphs() {
    const int w = 400, h = 60;
    objRows r = line("Outline", w, h);
    const QImage plain = renderLineImage(r, w, h);
    r.outl = 3;
    const QImage rimmed = renderLineImage(r, w, h);
    QRect white, yellow;
    int yellowCount = 0, plainYellow = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (isWhite(rimmed.pixel(x, y))) white |= QRect(x, y, 1, 1);
            if (isYellow(rimmed.pixel(x, y))) {
                yellow |= QRect(x, y, 1, 1);
                ++yellowCount;
            }
            if (isYellow(plain.pixel(x, y))) ++plainYellow;
        }
    QCOMPARE(plainYellow, 0);
    QVERIFY(yellowCount > 100);
    QVERIFY(!white.isEmpty());
    // The rim lies just outside the fill, on every side.
    for (int d : {white.left() - yellow.left(), yellow.right() - white.right(), white.top() - yellow.top(),
                  yellow.bottom() - white.bottom()})
        QVERIFY2(d >= 1 && d <= 3, qPrintable(QString::number(d)));
    // Every yellow pixel touches the glyphs: none stands apart.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!isYellow(rimmed.pixel(x, y))) continue;
            bool near = false;
            for (int dy = -3; dy <= 3 && !near; ++dy)
                for (int dx = -3; dx <= 3 && !near; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    near = rimmed.rect().contains(q) && isWhite(rimmed.pixel(q));
                }
            QVERIFY(near);
        }
}

// The thickest outline on text pressed into a corner of a turned box stays inside the picture
// and still rims the glyphs.
void tst_display_render::thickOutlineAtTheEdge() {
    objRows r = line("Wg", 120, 30);
    r.hori = -1;
    r.vert = -1;
    r.outl = 30;
    r.rota = -5.0;
    const QImage img = renderLineImage(r, 120, 30);
    QCOMPARE(img.size(), QSize(120, 30));
    QVERIFY(isYellow(img.pixel(0, 29)) || isYellow(img.pixel(1, 28)));
    r.outl = 1;
    int rim = 0;
    const QImage thin = renderLineImage(r, 120, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            rim += qRed(thin.pixel(x, y)) > 60 && qBlue(thin.pixel(x, y)) + 40 < qRed(thin.pixel(x, y));
    QVERIFY(rim > 10); // a 1-pixel pen still leaves a faint rim
}

void tst_display_render::outlineInTheBackgroundColour_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("rota");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("fore");
    QTest::newRow("plain") << "Where were you last night?" << 0.0 << QColor("#000000") << QColor("#ffffff");
    QTest::newRow("markup, turned")
        << "<b>Bold</b>, <i>italic</i> and <u>under</u> <font color=\"#ff0000\">red</font>" << 1.5
        << QColor("#0000ff") << QColor("#ffff00");
    QTest::newRow("italics, turned back")
        << "<i><b>Ça ne change rien</b> à l'affaire !</i>" << -5.0 << QColor("#ffffff") << QColor("#000000");
    QTest::newRow("wrapped") << "A line of title text far too long for its box, and on it goes" << 0.0
                             << QColor("#00ff00") << QColor("#800080");
    QTest::newRow("through the document") << "Two  spaces" << 1.5 << QColor("#000000") << QColor("#ffffff");
    QTest::newRow("overlapping glyphs and underline")
        << "<b><i>Wg jj ffi</i></b> <u>g_j</u>" << 0.0 << QColor("#ffffff") << QColor("#123456");
    QTest::newRow("the same, turned")
        << "<b><i>Wg jj ffi</i></b> <u>g_j</u>" << 3.0 << QColor("#ffff00") << QColor("#0000ff");
}

// An outline in the background's colour leaves the plain line. The outlined line's glyphs are
// drawn once, into a transparent layer laid over the outline, where the plain line's are blended
// straight onto the box: where the antialiased edges of two glyphs (or of a glyph and its
// underline) share a pixel, the two orders of rounding may part by 1 or 2 of 255 in a channel.
// The backgrounds have channels of 0 and 255 only, which the outline's own blending gives back
// exactly.
void tst_display_render::outlineInTheBackgroundColour() {
    QFETCH(QString, text);
    QFETCH(double, rota);
    QFETCH(QColor, back);
    QFETCH(QColor, fore);
    const int w = 420, h = 90;
    objRows r = line(text, w, h);
    r.rota = rota;
    r.colB = back;
    r.colF = fore;
    const QImage plain = renderLineImage(r, w, h);
    r.outl = 4;
    r.colO = back;
    const QImage rimmed = renderLineImage(r, w, h);
    int ink = 0, differing = 0, largest = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = plain.pixel(x, y), q = rimmed.pixel(x, y);
            ink += p != back.rgb();
            const int d =
                qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))), qAbs(qBlue(p) - qBlue(q)));
            differing += d > 0;
            largest = qMax(largest, d);
        }
    QVERIFY(ink > 500);
    // Bounds: 2 of 255 in any channel (no eye tells that apart, least of all on an antialiased
    // edge); one pixel in twenty of the ink (overlapping bold italics and an underline on a
    // light background part in about one in fifty; most titles in none).
    QVERIFY2(largest <= 2, qPrintable(QString::number(largest)));
    QVERIFY2(differing * 20 <= ink, qPrintable(QString("%1 of %2").arg(differing).arg(ink)));
}

// Accents stacked far above their letter lie beyond the line's own place: their outline is
// still drawn, and no part of them is cut.
void tst_display_render::outlineRimsMarksFarAboveTheLine() {
    const int w = 400, h = 200;
    objRows r = line("Ma" + QString(12, QChar(0x301)) + "z", w, h);
    r.font = QFont("DejaVu Sans", 22);
    const QImage plain = renderLineImage(r, w, h);
    r.outl = 3;
    const QImage rimmed = renderLineImage(r, w, h);
    const QRect p = inkBox(plain), q = inkBox(rimmed);
    QVERIFY2(p.height() > 60, qPrintable(QString::number(p.height()))); // the marks rise far
    QVERIFY2(q.contains(p.adjusted(-1, -1, 1, 1)), qPrintable(QString("%1 %2").arg(p.top()).arg(q.top())));
    int white = 0, plainWhite = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            plainWhite += isWhite(plain.pixel(x, y));
            white += isWhite(rimmed.pixel(x, y));
        }
    QVERIFY2(white >= plainWhite * 9 / 10, qPrintable(QString("%1 %2").arg(white).arg(plainWhite)));
}

// The outlined lines share the memory their glyphs are drawn into: a line drawn after others of
// every kind (larger, turned, thick outlines at the edge, through the document) is the very
// picture it is on its own.
void tst_display_render::earlierLinesLeaveNoTrace() {
    objRows a = line("<i>Title</i> text", 500, 50);
    a.outl = 3;
    const QImage first = renderLineImage(a, 500, 50);
    QList<objRows> others;
    for (int i = 0; i < 5; ++i) {
        objRows o = line(QString("Wide line %1 with gjpq and ÀÉ").arg(i), 900 - 100 * i, 120 - 15 * i);
        o.outl = 1 + 7 * i;
        o.rota = QList<double>{-5.0, 1.5, 30.0, 90.0, 180.0}[i];
        o.hori = i % 3 - 1;
        o.vert = (i + 1) % 3 - 1;
        others.append(o);
    }
    others[2].text = "Two  spaces go through the document";
    others[3].font = QFont("DejaVu Serif", 40);
    for (const objRows& o : others) {
        QVERIFY2(!inkBox(renderLineImage(o, o.widt, o.heig)).isEmpty(), qPrintable(o.text));
        QCOMPARE(renderLineImage(a, 500, 50), first);
    }
}

// The outline grown with the 32-byte instructions, where the processor has them, and with the
// 16-byte ones of every x86-64 processor: the same pictures, for narrow and wide lines alike.
void tst_display_render::outlineSameOnEveryProcessor() {
    const QStringList lText = {"Hi",
                               "Line 1 gjpq",
                               "Line 2 ÀÉ <i>italic</i>",
                               "<b>Bold</b> and a long line that fills the box and more",
                               "Turned well over",
                               "Two  spaces, through the document"};
    QList<objRows> lines;
    for (int i = 0; i < 6; ++i) {
        objRows o = line(lText[i], 60 + 370 * i, 40 + 12 * i);
        o.outl = 1 + 3 * i;
        o.rota = QList<double>{0.0, 1.5, -7.0, 0.0, 30.0, 0.0}[i];
        lines.append(o);
    }
    for (const objRows& o : lines) {
        const bool bWas = useWideOutlineGrowth(true);
        const QImage wide = renderLineImage(o, o.widt, o.heig);
        useWideOutlineGrowth(false);
        const QImage narrow = renderLineImage(o, o.widt, o.heig);
        useWideOutlineGrowth(bWas);
        QVERIFY2(!inkBox(narrow).isEmpty(), qPrintable(o.text));
        QVERIFY2(wide == narrow, qPrintable(o.text));
    }
}

// Positive rotation turns the glyphs clockwise about the box's centre; the box stays upright.
void tst_display_render::rotationTiltsTheInk() {
    const int w = 800, h = 160;
    objRows r = line("HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH", w, h);
    r.colB = QColor("#202020");
    const QImage flat = renderLineImage(r, w, h);
    const QRect f = inkBox(flat, qRgb(0x20, 0x20, 0x20));
    r.rota = 5.0;
    const QImage turned = renderLineImage(r, w, h);
    const QRect t = inkBox(turned, qRgb(0x20, 0x20, 0x20));
    auto rowAt = [](const QImage& img, int x0, int x1) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = x0; x < x1; ++x)
                if (isWhite(img.pixel(x, y))) {
                    sum += y;
                    ++n;
                }
        return n ? sum / n : -1.0;
    };
    const int third = f.width() / 3;
    const double flatTilt =
        rowAt(flat, f.right() - third, f.right()) - rowAt(flat, f.left(), f.left() + third);
    const double tilt =
        rowAt(turned, t.right() - third, t.right()) - rowAt(turned, t.left(), t.left() + third);
    // Over the distance between the two thirds' middles, tan(5 degrees) gives about 0.087 per pixel.
    const double expected = 0.0875 * (f.width() - third);
    QVERIFY2(qAbs(flatTilt) < 1.0, qPrintable(QString::number(flatTilt)));
    QVERIFY2(tilt > 0.7 * expected && tilt < 1.3 * expected, qPrintable(QString::number(tilt)));
    // The centre of the ink stays where it was.
    QVERIFY(qAbs(t.center().x() - f.center().x()) <= 3);
    QVERIFY(qAbs(t.center().y() - f.center().y()) <= 3);
    // The corners keep the box's background.
    QCOMPARE(turned.pixel(0, 0), qRgb(0x20, 0x20, 0x20));
    QCOMPARE(turned.pixel(w - 1, h - 1), qRgb(0x20, 0x20, 0x20));
}

void tst_display_render::longLineWrapsCentred() {
    const int w = 300, h = 120;
    const objRows r = line("A line of title text far too long for its narrow box", w, h);
    const QRect ink = inkBox(renderLineImage(r, w, h));
    const QRect one = inkBox(renderLineImage(line("A line", w, h), w, h));
    QVERIFY2(ink.height() > 2 * one.height(), qPrintable(QString::number(ink.height())));
    QVERIFY(ink.left() >= 0 && ink.right() < w);
    QVERIFY(qAbs(ink.center().x() - w / 2) <= 4);
    QVERIFY(qAbs(ink.center().y() - h / 2) <= 4);
}

void tst_display_render::overflowCutAtTheBox_data() {
    QTest::addColumn<int>("vert");
    QTest::newRow("top: the bottom is cut") << 1;
    QTest::newRow("centre: both ends are cut") << 0;
    QTest::newRow("bottom: the top is cut") << -1;
}

// Three lines in a box one line high: the box shows the line its alignment keeps, told apart
// here by their widths (10, 20 and 15 capitals; the box is just wide enough for 20, so each
// word wraps onto a line of its own).
void tst_display_render::overflowCutAtTheBox() {
    QFETCH(int, vert);
    const int h = 30;
    auto width = [h](int pChars) {
        return inkBox(renderLineImage(line(QString(pChars, 'I'), 400, h), 400, h)).width();
    };
    const int w = width(20) + 8;
    objRows r = line(QString(10, 'I') + " " + QString(20, 'I') + " " + QString(15, 'I'), w, h);
    r.vert = vert;
    const QImage img = renderLineImage(r, w, h);
    const QRect middle = inkBox(img.copy(0, 13, w, 5));
    const int kept = vert > 0 ? 10 : vert == 0 ? 20 : 15;
    const int alone = width(kept);
    QVERIFY2(qAbs(middle.width() - alone) <= 2, qPrintable(QString("%1 %2").arg(middle.width()).arg(alone)));
    QVERIFY(qAbs(middle.center().x() - w / 2) <= 3);
}

void tst_display_render::bracketTextDrawsNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("lone <") << "<";
    QTest::newRow("cue") << "<cue>";
    QTest::newRow("unclosed cue") << "<laughs loudly";
    QTest::newRow("empty") << "";
}

void tst_display_render::bracketTextDrawsNothing() {
    QFETCH(QString, text);
    const QImage img = renderLineImage(line(text, 400, 40), 400, 40);
    QCOMPARE(img.size(), QSize(400, 40));
    QVERIFY(inkBox(img).isEmpty());
    // Text around a cue is drawn.
    QVERIFY(!inkBox(renderLineImage(line("Yes <" + text + "> no", 400, 40), 400, 40)).isEmpty());
}

void tst_display_render::secondLineOptions_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<bool>("seco");
    QTest::addColumn<bool>("ital");
    QTest::addColumn<QString>("in1");
    QTest::addColumn<QString>("in2");
    QTest::addColumn<QString>("out1");
    QTest::addColumn<QString>("out2");

    QTest::newRow("options off") << 2 << false << false << "One"
                                 << ""
                                 << "One"
                                 << "";
    QTest::newRow("empty second line moves down") << 2 << true << false << "One"
                                                  << ""
                                                  << ""
                                                  << "One";
    QTest::newRow("second line present stays") << 2 << true << false << "One"
                                               << "Two"
                                               << "One"
                                               << "Two";
    QTest::newRow("one-line file ignores both") << 1 << true << true << "One"
                                                << ""
                                                << "One"
                                                << "";
    QTest::newRow("italic marked second line shown upright") << 2 << false << true << "One"
                                                             << "<i>Two</i> <i>2</i>"
                                                             << "One"
                                                             << "Two 2";
    QTest::newRow("plain second line italicised") << 2 << false << true << "One"
                                                  << "Two"
                                                  << "One"
                                                  << "<i>Two</i>";
    QTest::newRow("upper-case tag is not italic") << 2 << false << true << "One"
                                                  << "<I>Two</I>"
                                                  << "One"
                                                  << "<i><I>Two</I></i>";
    QTest::newRow("moved line italicised as line 2") << 3 << true << true << "<b>One</b>"
                                                     << ""
                                                     << ""
                                                     << "<i><b>One</b></i>";
    QTest::newRow("moved italic line shown upright") << 4 << true << true << "<i>One</i>"
                                                     << ""
                                                     << ""
                                                     << "One";
}

void tst_display_render::secondLineOptions() {
    QFETCH(int, cols);
    QFETCH(bool, seco);
    QFETCH(bool, ital);
    QFETCH(QString, in1);
    QFETCH(QString, in2);
    QFETCH(QString, out1);
    QFETCH(QString, out2);
    applySecondLineOptions(in1, in2, cols, seco, ital);
    QCOMPARE(in1, out1);
    QCOMPARE(in2, out2);
}

// A title laid out straight from its markup is the very picture its HTML document gives, in
// every placement, style, outline and rotation; texts the document reads otherwise go to it.
void tst_display_render::directDrawingIsTheDocument_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("direct");
    QTest::newRow("plain") << "Where were you last night?" << true;
    QTest::newRow("styles")
        << "<b>Bold</b>, <i>italic</i> and <u>under</u> <font color=\"#ff0000\">red</font>" << true;
    QTest::newRow("nested") << "<b><i>both</i></b> <font color=yellow><b>y</b></font>" << true;
    QTest::newRow("accents and Cyrillic") << "Ça ne change rien, Monsieur ! Это всё." << true;
    QTest::newRow("cue between words") << "Yes <whispers>no" << true;
    QTest::newRow("wraps") << "A line of title text far too long for its narrow box, and on it goes" << true;
    QTest::newRow("entities as typed") << "&lt; & > \"q\"" << true;
    QTest::newRow("tag left open") << "<i>open to the end" << true;
    QTest::newRow("two spaces") << "a  b" << false;
    QTest::newRow("space before a tag's space") << "a <i> b</i>" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("crossed tags") << "<b><i>x</b></i>" << false;
    QTest::newRow("Hebrew") << QString::fromUtf8("שלום") << false;
}

void tst_display_render::directDrawingIsTheDocument() {
    QFETCH(QString, text);
    QFETCH(bool, direct);
    objRows r = line(text, 300, 70);
    QCOMPARE(lineDrawnDirectly(r, 300, 70), direct);
    for (const char* family : {"Liberation Sans", "DejaVu Serif"})
        for (int hori : {-1, 0, 1})
            for (int vert : {1, 0, -1})
                for (int outl : {0, 3})
                    for (double rota : {0.0, 1.5}) {
                        r.font = QFont(family, hori == 1 ? 15 : 22);
                        r.font.setBold(vert == 1);
                        r.font.setItalic(vert == -1);
                        r.hori = hori;
                        r.vert = vert;
                        r.outl = outl;
                        r.rota = rota;
                        QVERIFY2(renderLineImage(r, 300, 70, LinePath::Direct) ==
                                     renderLineImage(r, 300, 70, LinePath::Document),
                                 qPrintable(QString("%1 %2 %3 %4 %5")
                                                .arg(family)
                                                .arg(hori)
                                                .arg(vert)
                                                .arg(outl)
                                                .arg(rota)));
                    }
}

// A line drawn again as it was comes from its cache; any change of what decides the picture
// draws it anew.
void tst_display_render::pictureCacheFollowsEveryChange() {
    LinePictureCache cache;
    const objRows base = line("Title", 400, 40);
    const QPixmap first = cache.picture(base, 400, 40);
    QCOMPARE(cache.picture(base, 400, 40).cacheKey(), first.cacheKey());

    QList<QPair<const char*, objRows>> changes;
    auto change = [&](const char* name, auto pEdit) {
        objRows r = base;
        pEdit(r);
        changes.append({name, r});
    };
    change("text", [](objRows& r) { r.text = "Other"; });
    change("font", [](objRows& r) { r.font.setBold(true); });
    change("size", [](objRows& r) { r.font.setPointSize(30); });
    change("text colour", [](objRows& r) { r.colF = QColor("#00ff00"); });
    change("background", [](objRows& r) { r.colB = QColor("#0000ff"); });
    change("outline", [](objRows& r) { r.outl = 3; });
    change("outline colour", [](objRows& r) {
        r.outl = 3;
        r.colO = QColor("#ff00ff");
    });
    change("alignment", [](objRows& r) { r.hori = -1; });
    change("vertical alignment", [](objRows& r) { r.vert = 1; });
    change("rotation", [](objRows& r) { r.rota = 2.0; });
    auto drawn = [](const objRows& r, int w, int h) {
        return renderLineImage(r, w, h).convertToFormat(QImage::Format_RGB32);
    };
    for (const auto& c : changes) {
        const QImage want = drawn(c.second, 400, 40);
        QVERIFY2(want != first.toImage(), c.first);
        QCOMPARE(cache.picture(c.second, 400, 40).toImage(), want);
    }
    // a new box size
    const QPixmap wide = cache.picture(base, 500, 40);
    QCOMPARE(wide.size(), QSize(500, 40));
    QCOMPARE(wide.toImage(), drawn(base, 500, 40));
    // the first picture again, after more entries than the cache keeps: drawn anew, the same
    QCOMPARE(cache.picture(base, 400, 40).toImage(), first.toImage());
}

// The window draws each line into its box; a hidden line gets no picture.
void tst_display_render::windowDrawsItsLines() {
    uitest::Sandbox box;
    winMain w;
    w.objRow1.text = "First";
    w.objRow3.text = "Third";
    w.objRow4.text = "Fourth";
    w.objRow4.show = false;
    w.fRowsNumbAdap();
    const QImage l1 = w.texRow1->pixmap().toImage();
    QCOMPARE(l1.size(), QSize(1918, 30));
    const QRect ink = inkBox(l1);
    QVERIFY(qAbs(ink.center().x() - 959) <= 3);
    QVERIFY(qAbs(ink.center().y() - 15) <= 3);
    QVERIFY(inkBox(w.texRow2->pixmap().toImage()).isEmpty());
    QVERIFY(!inkBox(w.texRow3->pixmap().toImage()).isEmpty());
    QVERIFY(w.texRow4->pixmap().isNull());
    QVERIFY(!w.texRow4->isVisibleTo(w.fraRows));

    // Any number other than 2 to 4 draws line 1.
    w.objRow1.text = "";
    w.fRowsTextDraw(7);
    QVERIFY(inkBox(w.texRow1->pixmap().toImage()).isEmpty());
}

// Hiding takes the frame away and keeps the lines; clearing empties them and keeps the boxes'
// backgrounds.
void tst_display_render::showHideClear() {
    uitest::Sandbox box;
    winMain w;
    w.objRow1.text = "Title";
    w.fRowsAdapt();
    QVERIFY(w.fraRows->isVisibleTo(w.winWind));
    w.fRowsShowSlot();
    QVERIFY(!w.fraRows->isVisibleTo(w.winWind));
    QCOMPARE(w.objRow1.text, QString("Title"));
    // While hidden, the next title is put on the lines and shown when the display comes back.
    w.objRow1.text = "Next";
    w.fRowsTextForm();
    w.fRowsShow(-1);
    QVERIFY(w.fraRows->isVisibleTo(w.winWind));
    QCOMPARE(w.objRow1.text, QString("Next"));
    QVERIFY(!inkBox(w.texRow1->pixmap().toImage()).isEmpty());
    // Any other value than 1 hides; a toggle from there shows again.
    w.fRowsShow(5);
    QVERIFY(!w.fraRows->isVisibleTo(w.winWind));
    w.fRowsShow(-1);
    QVERIFY(!w.fraRows->isVisibleTo(w.winWind));
    w.fRowsShow(-1);
    QVERIFY(w.fraRows->isVisibleTo(w.winWind));
    w.fRowsShow(0);
    w.fRowsShow(1);
    QVERIFY(w.fraRows->isVisibleTo(w.winWind));

    w.objRow2.colB = QColor("#0000ff");
    w.objRow2.text = "Second";
    w.fRowsClear();
    for (const objRows* r : {&w.objRow1, &w.objRow2, &w.objRow3, &w.objRow4})
        QVERIFY(r->text.isEmpty());
    QVERIFY(inkBox(w.texRow1->pixmap().toImage()).isEmpty());
    const QImage l2 = w.texRow2->pixmap().toImage();
    QCOMPARE(l2.size(), QSize(1918, 30));
    QVERIFY(inkBox(l2, qRgb(0, 0, 255)).isEmpty());
    QCOMPARE(l2.pixel(959, 15), qRgb(0, 0, 255));
}

// What the window shows over the frame's place, through every change of the lines: each shown
// line's picture in its box and the window's background in the spaces between them, nothing
// else and nothing left over from before.
void tst_display_render::frameShowsThePicturesAndTheBackground() {
    uitest::Sandbox box;
    winMain w;
    w.fRowsSpac(6);
    for (objRows* r : {&w.objRow1, &w.objRow2, &w.objRow3, &w.objRow4})
        r->colB = QColor("#203040");
    w.objRow4.show = false;
    w.fRowsNumbAdap();
    QWidget* top = w.winWind->window();
    top->show();
    QVERIFY(QTest::qWaitForWindowExposed(top));
    // What the window's backing store holds over the part of the frame within the window, once
    // every pending paint is done: what would go to the screen.
    auto check = [&](const char* pStep) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QRect frame = w.fraRows->geometry() & w.winWind->rect();
        QVERIFY2(frame.width() > 200, pStep);
        const QPoint at = w.winWind->mapTo(top, frame.topLeft());
        const QImage img = top->screen()
                               ->grabWindow(top->winId(), at.x(), at.y(), frame.width(), frame.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
        QImage want(frame.size(), QImage::Format_RGB32);
        want.fill(qRgb(0, 0, 0));
        {
            QPainter p(&want);
            for (QLabel* lab : {w.texRow1, w.texRow2, w.texRow3, w.texRow4})
                if (lab->isVisibleTo(w.fraRows))
                    p.drawPixmap(w.fraRows->mapTo(w.winWind, lab->pos()) - frame.topLeft(), lab->pixmap());
        }
        QVERIFY2(img == want, pStep);
    };
    w.objRow1.text = "First line";
    w.objRow2.text = "Second line";
    w.fRowsTextForm();
    check("a title");
    w.fRowsClear();
    check("the empty line");
    w.fRowsDimH(600);
    check("a narrower frame");
    w.objRow3.text = "Third line";
    w.fRowsDimV(40);
    check("taller lines");
    w.objRow3.show = false;
    w.fRowsNumbAdap();
    check("a line hidden");
    w.fRowsDimH(1918);
    w.objRow1.text = "Back again";
    w.fRowsTextForm();
    check("the full width again");
}

QTEST_MAIN(tst_display_render)
#include "tst_display_render.moc"
