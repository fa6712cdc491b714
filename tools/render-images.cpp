// Renders every SVG of a folder into a PNG of the exact pixel size listed in the folder's
// sizes.txt ("name width height" per line, '#' starts a comment). Usage:
//   velto-render-images <svg folder> <png folder>
// Fails (exit 1) on an unreadable or invalid SVG, a malformed or duplicate size line, an SVG
// without a size, a size without an SVG, or a PNG that cannot be written.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSize>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

void complain(const QString& text) {
    std::fprintf(stderr, "velto-render-images: %s\n", qPrintable(text));
}

// Reads the size table; returns false after reporting the first bad line.
bool readSizes(const QString& path, QMap<QString, QSize>& sizes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        complain(QStringLiteral("cannot read %1").arg(path));
        return false;
    }
    static const QRegularExpression line(QStringLiteral("^([A-Za-z0-9_]+)\\s+(\\d{1,4})\\s+(\\d{1,4})$"));
    int number = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        ++number;
        QString text = in.readLine();
        const int hash = text.indexOf(QLatin1Char('#'));
        if (hash >= 0) text.truncate(hash);
        text = text.trimmed();
        if (text.isEmpty()) continue;
        const QRegularExpressionMatch m = line.match(text);
        const QSize size = m.hasMatch() ? QSize(m.captured(2).toInt(), m.captured(3).toInt()) : QSize();
        if (!m.hasMatch() || size.isEmpty()) {
            complain(QStringLiteral("%1:%2: expected \"name width height\"").arg(path).arg(number));
            return false;
        }
        if (sizes.contains(m.captured(1))) {
            complain(QStringLiteral("%1:%2: %3 is listed twice").arg(path).arg(number).arg(m.captured(1)));
            return false;
        }
        sizes.insert(m.captured(1), size);
    }
    return true;
}

// Renders one SVG into a transparent image of the given size and writes it as PNG.
bool render(const QString& svgPath, const QSize& size, const QString& pngPath) {
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        complain(QStringLiteral("%1 is not a valid SVG").arg(svgPath));
        return false;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QSaveFile out(pngPath);
    if (!out.open(QIODevice::WriteOnly) || !image.convertToFormat(QImage::Format_ARGB32).save(&out, "PNG") ||
        !out.commit()) {
        complain(QStringLiteral("cannot write %1").arg(pngPath));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        complain(QStringLiteral("usage: velto-render-images <svg folder> <png folder>"));
        return 2;
    }
    const QDir svgDir(args.at(1));
    const QDir pngDir(args.at(2));

    QMap<QString, QSize> sizes;
    if (!readSizes(svgDir.filePath(QStringLiteral("sizes.txt")), sizes)) return 1;

    bool ok = true;
    const QStringList svgs = svgDir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    QStringList names;
    for (const QString& svg : svgs) {
        const QString name = QFileInfo(svg).completeBaseName();
        names << name;
        if (!sizes.contains(name)) {
            complain(QStringLiteral("%1 has no line in sizes.txt").arg(svg));
            ok = false;
            continue;
        }
        const QString png = pngDir.filePath(name + QStringLiteral(".png"));
        if (!render(svgDir.filePath(svg), sizes.value(name), png)) {
            ok = false;
            continue;
        }
        std::printf("%s %dx%d\n", qPrintable(png), sizes.value(name).width(), sizes.value(name).height());
    }
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        if (!names.contains(it.key())) {
            complain(QStringLiteral("sizes.txt lists %1 but there is no %1.svg").arg(it.key()));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
