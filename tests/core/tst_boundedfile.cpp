// Reading files from outside: only regular files, never blocking, never past their size or a
// limit; and a title file whose titles would not fit in memory is refused before it is read.

#include "BoundedFile.h"
#include "TitleReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class tst_boundedfile : public QObject {
    Q_OBJECT
private slots:
    void estimateCountsEveryTitle();
    void refused_data();
    void refused();
    void readsRegularFiles();
    void limit();
    void titleFileRefusedAtOnce_data();
    void titleFileRefusedAtOnce();
    void memoryBound_data();
    void memoryBound();
    void refusalNamesTheTitles();
    void availableMemoryKnown();

private:
    QTemporaryDir dir;
    QString make(const QString& pKind);
};

// One hostile path of each kind, made in the test's own folder.
QString tst_boundedfile::make(const QString& pKind) {
    const QString sPath = dir.filePath(pKind);
    const QByteArray sName = QFile::encodeName(sPath);
    QFile::remove(sPath);
    if (pKind == "fifo.srt") {
        if (::mkfifo(sName.constData(), 0600) != 0) return QString();
    } else if (pKind == "zero.srt") {
        if (!QFile::link("/dev/zero", sPath)) return QString();
    } else if (pKind == "urandom.txt") {
        if (!QFile::link("/dev/urandom", sPath)) return QString();
    } else if (pKind == "folder.srt") {
        if (!QDir(dir.path()).mkdir(pKind)) return QString();
    } else if (pKind == "missing.srt") {
    }
    return sPath;
}

void tst_boundedfile::refused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO without a writer") << "fifo.srt"
                                           << "Not a regular file";
    QTest::newRow("link to /dev/zero") << "zero.srt"
                                       << "Not a regular file";
    QTest::newRow("link to /dev/urandom") << "urandom.txt"
                                          << "Not a regular file";
    QTest::newRow("folder") << "folder.srt"
                            << "Is a directory";
    QTest::newRow("missing") << "missing.srt"
                             << "No such file or directory";
}

void tst_boundedfile::refused() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString sPath = make(kind);
    QVERIFY2(!sPath.isEmpty(), "could not make the fixture");
    QByteArray oBytes("left over");
    QString sReason;
    QVERIFY(!readRegularFile(sPath, 1 << 20, oBytes, sReason));
    QCOMPARE(sReason, reason);
    QVERIFY(oBytes.isEmpty());
    // The title reader refuses it the same way, for the program and velto-check alike.
    TitleReadState oState;
    const TitleFileResult oRead = readTitleFile(sPath, oState);
    QVERIFY(!oRead.loaded);
    QCOMPARE(oRead.reason, reason);
}

void tst_boundedfile::readsRegularFiles() {
    const QString sPath = dir.filePath("plain.txt");
    QFile oFile(sPath);
    QVERIFY(oFile.open(QIODevice::WriteOnly));
    const QByteArray oWant("one\\two\r\nthree\n\0four", 19);
    oFile.write(oWant);
    oFile.close();
    QByteArray oBytes;
    QString sReason;
    QVERIFY(readRegularFile(sPath, 1 << 20, oBytes, sReason));
    QCOMPARE(oBytes, oWant);
    QVERIFY(readRegularFile(sPath, 19, oBytes, sReason)); // exactly at the limit
    const QString sEmpty = dir.filePath("empty.txt");
    QFile oEmpty(sEmpty);
    QVERIFY(oEmpty.open(QIODevice::WriteOnly));
    oEmpty.close();
    QVERIFY(readRegularFile(sEmpty, 1 << 20, oBytes, sReason));
    QVERIFY(oBytes.isEmpty());
}

void tst_boundedfile::limit() {
    const QString sPath = dir.filePath("big.txt");
    QFile oFile(sPath);
    QVERIFY(oFile.open(QIODevice::WriteOnly));
    QVERIFY(oFile.resize(3 * 1024 * 1024 + 1)); // a sparse file: no disk taken
    oFile.close();
    QByteArray oBytes;
    QString sReason;
    QVERIFY(!readRegularFile(sPath, 3 * 1024 * 1024, oBytes, sReason));
    QCOMPARE(sReason, QString("File too large (4 MB, more than 3 MB)"));
    QVERIFY(oBytes.isEmpty());
}

// However hostile the path, the reader answers at once: nothing waits for a writer that never
// comes or reads an endless device (the bound is far above any real answer, for busy machines).
void tst_boundedfile::titleFileRefusedAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo.srt";
    QTest::newRow("/dev/zero") << "zero.srt";
}

void tst_boundedfile::titleFileRefusedAtOnce() {
    QFETCH(QString, kind);
    const QString sPath = make(kind);
    QVERIFY(!sPath.isEmpty());
    TitleReadState oState;
    QElapsedTimer oClock;
    oClock.start();
    QVERIFY(!readTitleFile(sPath, oState).loaded);
    QVERIFY(oClock.elapsed() < 30000);
}

void tst_boundedfile::memoryBound_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("srt");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<bool>("fits");
    const QByteArray oSrt = QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHi\n\n").repeated(1000);
    const QByteArray oTxt = QByteArray("Hi\\there\n").repeated(1000);
    // 1000 titles at 1000 bytes each, and three bytes for each of the file
    QTest::newRow("srt fits") << oSrt << true << true << qint64(1000 * 1000 + 3 * oSrt.size()) << true;
    QTest::newRow("srt a byte short")
        << oSrt << true << true << qint64(1000 * 1000 + 3 * oSrt.size() - 1) << false;
    QTest::newRow("txt, one title a line")
        << oTxt << false << true << qint64(1001 * 1000 + 3 * oTxt.size()) << true;
    QTest::newRow("txt a byte short")
        << oTxt << false << true << qint64(1001 * 1000 + 3 * oTxt.size() - 1) << false;
    QTest::newRow("checking keeps no titles") << oSrt << true << false << qint64(0) << true;
    QTest::newRow("unknown memory") << oSrt << true << true << qint64(-1) << true;
}

void tst_boundedfile::memoryBound() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, srt);
    QFETCH(bool, keep);
    QFETCH(qint64, free);
    QFETCH(bool, fits);
    TitleReadOptions oOpts;
    oOpts.keepTitles = keep;
    oOpts.keepCost = {1000, 3.0};
    QString sReason;
    QCOMPARE(titleFileFits(bytes, srt, oOpts, free, sReason), fits);
    if (!fits) {
        QVERIFY2(sReason.startsWith("Not enough memory: about 10"), qPrintable(sReason));
        QVERIFY(sReason.contains(" MB are free"));
    }
}

// A file of too many titles is refused by their count: at 700 bytes a title and 4.75 a byte of the
// file, a million tiny titles fit in 1 GB and two million do not.
void tst_boundedfile::refusalNamesTheTitles() {
    const QByteArray oTitle("1\n00:00:01,000 --> 00:00:01,500\nyes\n\n");
    TitleReadOptions oOpts;
    oOpts.keepCost = {700, 4.75};
    const qint64 iFree = 1LL << 30;
    QString sReason;
    QVERIFY(titleFileFits(oTitle.repeated(1000000), true, oOpts, iFree, sReason));
    QVERIFY(!titleFileFits(oTitle.repeated(2000000), true, oOpts, iFree, sReason));
    QVERIFY2(sReason.startsWith("Not enough memory: about 2000000 titles need about"), qPrintable(sReason));
}

void tst_boundedfile::availableMemoryKnown() {
    QVERIFY(availableMemory() > 0);
}

// The rough count before reading finds every "-->" and every line, wherever it lies in the blocks
// it is counted in.
void tst_boundedfile::estimateCountsEveryTitle() {
    for (int iLead = 0; iLead < 40; ++iLead) {
        const QByteArray oBytes = QByteArray(iLead, 'x') + "1\n00:00:01,000 --> 2\r\n--->-->\r-\n->>" +
                                  QByteArray(iLead % 7, '-') + "-->";
        QCOMPARE(estimateTitleCount(oBytes, true), qint64(oBytes.count("-->")));
        QCOMPARE(estimateTitleCount(oBytes, false), qMax(oBytes.count('\n'), oBytes.count('\r')) + 1);
    }
}

QTEST_GUILESS_MAIN(tst_boundedfile)
#include "tst_boundedfile.moc"
