// The floor of loading a title file: the least a Qt program does to show a file's titles in a
// table. It reads the file, decodes it as UTF-8, splits it into titles (.srt: number, timecode and
// text lines; .txt: a line, its parts between "\") and fills a plain QTableWidget of seven columns
// (mark, time in, time out, four lines) with one item per cell, then shows it.
//
//     floor_table FILE
//
// prints "RESULT <ms from the read to the table shown> <peak memory MB> <titles>".

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

double peakMb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

struct Title {
    QString in, out;
    QStringList lines;
};

QList<Title> splitTitles(const QString& sText, bool bSrt) {
    QList<Title> lTitl;
    const QStringList lLines = sText.split('\n');
    if (!bSrt) {
        for (const QString& l : lLines) {
            if (l.isEmpty()) continue;
            lTitl.append({QString(), QString(), l.split('\\')});
        }
        return lTitl;
    }
    for (qsizetype i = 0; i < lLines.size();) {
        if (lLines[i].trimmed().isEmpty()) {
            ++i;
            continue;
        }
        Title t;
        ++i; // the number
        if (i < lLines.size()) {
            const QString sTime = lLines[i++].trimmed();
            t.in = sTime.left(12);
            t.out = sTime.mid(17);
        }
        while (i < lLines.size() && !lLines[i].trimmed().isEmpty())
            t.lines << lLines[i++].trimmed();
        lTitl.append(t);
    }
    return lTitl;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString sPath = QString::fromLocal8Bit(argv[1]);
    QWidget win;
    win.resize(1800, 400);
    auto* table = new QTableWidget(&win);
    table->setGeometry(0, 0, 1800, 400);
    table->setColumnCount(7);
    table->hide();
    win.show();
    QCoreApplication::processEvents();

    QElapsedTimer t;
    t.start();
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    const QList<Title> lTitl = splitTitles(QString::fromUtf8(f.readAll()), sPath.endsWith(".srt"));
    f.close();
    const int n = int(lTitl.size());
    table->setRowCount(n + 2);
    for (int r = 0; r < n; ++r) {
        const Title& o = lTitl[r];
        table->setItem(r + 1, 0, new QTableWidgetItem(QString()));
        table->setItem(r + 1, 1, new QTableWidgetItem(o.in));
        table->setItem(r + 1, 2, new QTableWidgetItem(o.out));
        for (int c = 0; c < 4; ++c)
            table->setItem(r + 1, c + 3, new QTableWidgetItem(o.lines.value(c)));
    }
    table->show();
    QCoreApplication::processEvents();
    const double dMs = t.nsecsElapsed() / 1e6;
    std::printf("RESULT %.3f %.3f %d\n", dMs, peakMb(), n);
    return 0;
}
