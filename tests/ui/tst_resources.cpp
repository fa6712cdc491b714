// The built-in images: every image the program uses exists in the resources at the size its
// widget gives it, is not blank, and every image path written in the sources resolves.

#include "Velto_diaButt.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextStream>

namespace {

struct Image {
    const char* name;
    int w;
    int h;
};

// L buttons 35 x 35 carry 32 x 32 icons, R 65 x 35 carry 62 x 32, M 28 x 28 carry 25 x 25;
// the settings window's small buttons, push buttons, dialog buttons, close buttons, table marks
// and check boxes use 16 x 16.
const Image kImages[] = {
    // control bar, L and R
    {"roll_open", 32, 32},
    {"roll_clos", 32, 32},
    {"upup", 32, 32},
    {"down", 32, 32},
    {"dece", 32, 32},
    {"acce", 32, 32},
    {"jump_back", 32, 32},
    {"jump", 32, 32},
    {"play", 62, 32},
    {"paus", 62, 32},
    // control bar and grid bar, M
    {"sett_enab", 25, 25},
    {"sett_disa", 25, 25},
    {"file", 25, 25},
    {"help_enab", 25, 25},
    {"help_disa", 25, 25},
    {"exit", 25, 25},
    {"info_enab", 25, 25},
    {"info_disa", 25, 25},
    {"save_enab", 25, 25},
    {"save_disa", 25, 25},
    {"edit_enab", 25, 25},
    {"edit_disa", 25, 25},
    {"undo_enab", 25, 25},
    {"undo_disa", 25, 25},
    {"goto_enab", 25, 25},
    {"goto_disa", 25, 25},
    {"find_enab", 25, 25},
    {"find_disa", 25, 25},
    {"clea", 25, 25},
    {"link_none", 25, 25},
    {"link_done", 25, 25},
    // settings window
    {"xupx", 16, 16},
    {"xlef", 16, 16},
    {"cent", 16, 16},
    {"xrig", 16, 16},
    {"xdow", 16, 16},
    {"colo", 16, 16},
    {"font", 16, 16},
    {"test", 16, 16},
    {"hori_left", 16, 16},
    {"hori_cent", 16, 16},
    {"hori_righ", 16, 16},
    {"vert_topy", 16, 16},
    {"vert_cent", 16, 16},
    {"vert_bott", 16, 16},
    {"sett_save", 16, 16},
    {"sett_load", 16, 16},
    {"base", 16, 16},
    // dialogs, frames, table marks, file info
    {"okok", 16, 16},
    {"canc", 16, 16},
    {"clos", 16, 16},
    {"clos_over", 16, 16},
    {"flag", 16, 16},
    {"edit", 16, 16},
    {"info_goto", 16, 16},
    // style sheet indicators
    {"chck_chck", 16, 16},
    {"chck_unch", 16, 16},
    {"butY", 14, 14},
    {"butN", 14, 14},
    {"spin_upup", 7, 4},
    {"spin_down", 7, 4},
    {"spin_upup_disa", 7, 4},
    {"spin_down_disa", 7, 4},
    {"scro_upup", 10, 12},
    {"scro_down", 10, 12},
    {"scro_left", 12, 10},
    {"scro_righ", 12, 10},
    // cursors, the start logo and the program's icon
    {"curV", 11, 11},
    {"curH", 15, 15},
    {"size", 17, 17},
    {"size_vert", 17, 17},
    {"logo", 250, 300},
    {"icon", 256, 256},
};

QString path(const QString& name) {
    return QStringLiteral(":/Imag/Velto_%1.png").arg(name);
}

QImage load(const QString& name) {
    return QImage(path(name)).convertToFormat(QImage::Format_ARGB32);
}

// Counts the pixels that are not fully transparent and satisfy the test.
template <typename Test> int countPixels(const QImage& image, Test test) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 0 && test(p)) ++n;
        }
    return n;
}

bool coloured(QRgb p) {
    const int hi = qMax(qRed(p), qMax(qGreen(p), qBlue(p)));
    const int lo = qMin(qRed(p), qMin(qGreen(p), qBlue(p)));
    return hi - lo > 24;
}

} // namespace

class tst_resources : public QObject {
    Q_OBJECT
private slots:
    void builtinImage_data();
    void builtinImage();
    void noUnlistedImages();
    void disabledVariantIsGrey_data();
    void disabledVariantIsGrey();
    void cursorShowsOnBlackAndWhite_data();
    void cursorShowsOnBlackAndWhite();
    void imagePathsInSourcesResolve();
    void undecodedCopiesDrawAsTheirPng();
};

void tst_resources::builtinImage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const Image& i : kImages)
        QTest::newRow(i.name) << QString::fromLatin1(i.name) << QSize(i.w, i.h);
}

// Loads through QPixmap as the widgets and style sheets do; a blank picture counts as missing.
void tst_resources::builtinImage() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QPixmap pixmap(path(name));
    QVERIFY2(!pixmap.isNull(), qPrintable(path(name) + " does not load"));
    QCOMPARE(pixmap.size(), size);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(countPixels(image, [](QRgb p) { return qAlpha(p) >= 128; }) >= 4, "the image is blank");
}

// A file under :/Imag that no widget asks for is a misnamed image.
void tst_resources::noUnlistedImages() {
    QSet<QString> listed;
    for (const Image& i : kImages)
        listed.insert(QStringLiteral("Velto_%1.png").arg(QLatin1String(i.name)));
    QStringList unlisted;
    const QStringList files =
        QDir(QStringLiteral(":/Imag")).entryList({QStringLiteral("*.png")}, QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString& f : files)
        if (!listed.contains(f)) unlisted << f;
    QVERIFY2(unlisted.isEmpty(), qPrintable("unexpected images: " + unlisted.join(", ")));
}

void tst_resources::disabledVariantIsGrey_data() {
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("disabled");
    for (const char* base : {"sett", "help", "info", "save", "edit", "undo", "goto", "find"})
        QTest::newRow(base) << QStringLiteral("%1_enab").arg(QLatin1String(base))
                            << QStringLiteral("%1_disa").arg(QLatin1String(base));
    QTest::newRow("spin_upup") << "spin_upup"
                               << "spin_upup_disa";
    QTest::newRow("spin_down") << "spin_down"
                               << "spin_down_disa";
}

// The greyed variant has the glyph of the enabled one (same size), is visibly different and
// carries no colour.
void tst_resources::disabledVariantIsGrey() {
    QFETCH(QString, enabled);
    QFETCH(QString, disabled);
    const QImage on = load(enabled);
    const QImage off = load(disabled);
    QVERIFY(!on.isNull() && !off.isNull());
    QCOMPARE(off.size(), on.size());
    QVERIFY2(on != off, "the disabled image is a copy of the enabled one");
    QCOMPARE(countPixels(off, coloured), 0);
}

void tst_resources::cursorShowsOnBlackAndWhite_data() {
    QTest::addColumn<QString>("name");
    for (const char* c : {"curV", "curH", "size", "size_vert"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

// A cursor needs both dark and light opaque pixels to be seen on any background.
void tst_resources::cursorShowsOnBlackAndWhite() {
    QFETCH(QString, name);
    const QImage image = load(name);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() % 2 == 1 && image.height() % 2 == 1); // the hot spot is the centre pixel
    QVERIFY(countPixels(image, [](QRgb p) { return qAlpha(p) > 200 && qGray(p) < 60; }) > 0);
    QVERIFY(countPixels(image, [](QRgb p) { return qAlpha(p) > 200 && qGray(p) > 200; }) > 0);
}

// Every image path written in the program's sources (and in the built-in help) must resolve.
void tst_resources::imagePathsInSourcesResolve() {
    static const QRegularExpression literal(QStringLiteral(":/?Imag/Velto_[A-Za-z0-9_]+\\.png"));
    const QString root = QStringLiteral(VELTO_SOURCE_DIR);
    QDirIterator it(root, {"*.cpp", "*.h", "*.htm"}, QDir::Files, QDirIterator::Subdirectories);
    int found = 0;
    QStringList missing;
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file));
        QTextStream in(&f);
        for (int line = 1; !in.atEnd(); ++line) {
            const QString text = in.readLine();
            for (auto m = literal.globalMatch(text); m.hasNext();) {
                const QString used = m.next().captured();
                ++found;
                if (QPixmap(used).isNull())
                    missing << QStringLiteral("%1:%2: %3")
                                   .arg(QDir(root).relativeFilePath(file))
                                   .arg(line)
                                   .arg(used);
            }
        }
    }
    QVERIFY2(found > 0, "no image path found in the sources: is VELTO_SOURCE_DIR right?");
    QVERIFY2(missing.isEmpty(), qPrintable("images used but not built in:\n" + missing.join('\n')));
}

QTEST_MAIN(tst_resources)
#include "tst_resources.moc"

// The first picture's images are drawn from undecoded copies built from the PNGs: each draws
// exactly as its PNG does, and the start logo is among them.
void tst_resources::undecodedCopiesDrawAsTheirPng() {
    const QStringList raws = QDir(QStringLiteral(":/Raw/Imag")).entryList(QDir::Files);
    QVERIFY(raws.contains("Velto_logo.raw") && raws.contains("Velto_curV.raw") && raws.size() >= 6);
    for (const QString& raw : raws) {
        const QString png = ":/Imag/" + raw.chopped(4) + ".png";
        QImageReader read(png, "png");
        const QImage decoded = QPixmap::fromImage(read.read()).toImage();
        QVERIFY2(!decoded.isNull(), qPrintable(png));
        const QImage drawn = builtInPicture(png).toImage();
        QCOMPARE(drawn.size(), decoded.size());
        QCOMPARE(drawn.format(), decoded.format());
        QVERIFY2(drawn == decoded, qPrintable(raw + " does not draw as " + png));
    }
}
