// Floor of velto-check: the least a Qt program does to read a title file as text and find its
// titles. It reads the file whole, decodes it from UTF-8 and counts the lines that hold "-->",
// printing the count. Built as floor_count (not a benchmark itself: bench_core_check runs it).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_count FILE\n");
        return 2;
    }
    QFile oFile(QString::fromLocal8Bit(argv[1]));
    if (!oFile.open(QIODevice::ReadOnly)) return 2;
    QString sText;
    {
        const QByteArray oBytes = oFile.readAll();
        sText = QString::fromUtf8(oBytes);
    }
    const QStringView oText(sText);
    long nTitles = 0;
    qsizetype i = 0;
    while (i < oText.size()) {
        qsizetype iEnd = oText.indexOf(u'\n', i);
        if (iEnd < 0) iEnd = oText.size();
        if (oText.sliced(i, iEnd - i).contains(u"-->")) ++nTitles;
        i = iEnd + 1;
    }
    std::printf("%ld\n", nTitles);
    return 0;
}
