// Writes a PNG's pixels undecoded, as the program draws them (premultiplied 32-bit ARGB in this
// machine's byte order), so that the images of the first picture need no decoding at start-up.
// Usage: velto-raw-image <in.png> <out.raw>
// The file: "VRAW", then width, height and bytes per line as 32-bit numbers, then the lines.
// Run by the build on the built-in images it names; fails (exit 1) on an unreadable PNG or a file
// that cannot be written.

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: velto-raw-image <in.png> <out.raw>\n");
        return 1;
    }
    const QString sIn = QFile::decodeName(argv[1]), sOut = QFile::decodeName(argv[2]);
    QImageReader oRead(sIn, "png");
    oRead.setAutoDetectImageFormat(false);
    const QImage oImag = oRead.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (oImag.isNull()) {
        std::fprintf(stderr, "velto-raw-image: %s: %s\n", argv[1], qPrintable(oRead.errorString()));
        return 1;
    }
    QSaveFile oFile(sOut);
    const uint32_t aHead[3] = {uint32_t(oImag.width()), uint32_t(oImag.height()),
                               uint32_t(oImag.bytesPerLine())};
    const bool bDone = oFile.open(QIODevice::WriteOnly) && oFile.write("VRAW", 4) == 4 &&
                       oFile.write(reinterpret_cast<const char*>(aHead), sizeof aHead) == sizeof aHead &&
                       oFile.write(reinterpret_cast<const char*>(oImag.constBits()), oImag.sizeInBytes()) ==
                           oImag.sizeInBytes() &&
                       oFile.commit();
    if (!bDone) {
        std::fprintf(stderr, "velto-raw-image: %s: %s\n", argv[2], qPrintable(oFile.errorString()));
        return 1;
    }
    return 0;
}
