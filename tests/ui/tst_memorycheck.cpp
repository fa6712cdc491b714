// The memory check before a read counts what loading a file really takes: a file of many titles is
// opened as the operator opens it, in the program with its own allocator, and the peak of its
// resident memory during the load is set beside what the check counted for that file.

#include "Velto_diaGrid.h"
#include "Velto_winMain.h"
#include "uitest.h"

#include "TitleReader.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

class tst_memorycheck : public QObject {
    Q_OBJECT
private slots:
    void countsWhatALoadTakes_data();
    void countsWhatALoadTakes();
};

namespace {

// A /proc/self/status figure, in bytes; -1 when it cannot be read.
qint64 statusBytes(const char* pName) {
    QFile oStatus(QStringLiteral("/proc/self/status"));
    if (!oStatus.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& sLine : oStatus.readAll().split('\n'))
        if (sLine.startsWith(pName))
            return sLine.mid(int(qstrlen(pName))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// pTitles titles of pLines lines of pChars characters each (accented letters among them), as a
// .srt or a .txt file.
QByteArray titleFile(bool pSrt, int pTitles, int pLines, int pChars) {
    QByteArray oFile;
    const QByteArray sText = QByteArray("Caf\xC3\xA9 de la gare, ").repeated(8);
    for (int t = 1; t <= pTitles; ++t) {
        const int s = t % 300000;
        QByteArray sLines;
        for (int k = 0; k < pLines; ++k)
            sLines += (k ? (pSrt ? "\n" : "\\") : "") + (QByteArray::number(t) + " " + sText).left(pChars);
        if (pSrt)
            oFile += QByteArray::number(t) + '\n' +
                     QString::asprintf("%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\n", s / 3600, s / 60 % 60,
                                       s % 60, s / 3600, s / 60 % 60, s % 60)
                         .toLatin1() +
                     sLines + "\n\n";
        else
            oFile += sLines + '\n';
    }
    return oFile;
}

} // namespace

void tst_memorycheck::countsWhatALoadTakes_data() {
    QTest::addColumn<bool>("srt");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("chars");
    QTest::newRow("srt, one short line") << true << 1 << 3;
    QTest::newRow("srt, two lines") << true << 2 << 32;
    QTest::newRow("srt, four long lines") << true << 4 << 60;
    QTest::newRow("txt, one short line") << false << 1 << 3;
    QTest::newRow("txt, two lines") << false << 2 << 32;
}

namespace {

// One load in a process of its own (this test run with "--load"), so that no memory an earlier
// load freed is there to be taken again: prints the peak growth of its resident memory during the
// load and the file's size, or nothing when they cannot be measured.
int loadAndMeasure(int argc, char** argv) {
    QApplication oApp(argc, argv);
    const bool bSrt = qstrcmp(argv[2], "srt") == 0;
    const int nTitles = atoi(argv[3]), nLines = atoi(argv[4]), nChars = atoi(argv[5]);
    uitest::Sandbox box;
    const QString sPath = box.workPath() + (bSrt ? "/many.srt" : "/many.txt");
    {
        const QByteArray oFile = titleFile(bSrt, nTitles, nLines, nChars);
        QFile f(sPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(oFile) != oFile.size()) return 1;
    }
    winMain w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return 1;
    w.fWindLogoHide();
    QCoreApplication::processEvents();
    uitest::Operator op;
    // the peak from here on
    QFile oClear(QStringLiteral("/proc/self/clear_refs"));
    if (!oClear.open(QIODevice::WriteOnly) || oClear.write("5") != 1) return 0;
    oClear.close();
    const qint64 iBefore = statusBytes("VmRSS:");
    w.fFileDialRepo(sPath);
    const qint64 iPeak = statusBytes("VmHWM:");
    if (w.gRowsMaxi != nTitles + 1 || iBefore < 0 || iPeak < 0) return 1;
    std::printf("%lld %lld\n", iPeak - iBefore, QFileInfo(sPath).size());
    return 0;
}

} // namespace

void tst_memorycheck::countsWhatALoadTakes() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizers bring their own allocator, which is not the program's");
#endif
    QFETCH(bool, srt);
    QFETCH(int, lines);
    QFETCH(int, chars);
    const int nTitles = 100000;
    QProcess oLoad;
    oLoad.start(QCoreApplication::applicationFilePath(),
                {"--load", srt ? "srt" : "txt", QString::number(nTitles), QString::number(lines),
                 QString::number(chars)});
    QVERIFY(oLoad.waitForFinished(300000));
    QCOMPARE(oLoad.exitCode(), 0);
    const QList<QByteArray> lFig = oLoad.readAllStandardOutput().trimmed().split(' ');
    if (lFig.size() != 2) QSKIP("the peak memory of a process cannot be reset here");
    const qint64 iPeak = lFig[0].toLongLong(), iBytes = lFig[1].toLongLong();
    // what the check counts for the same file: at least what the load took, and not much more
    const QByteArray oFile = titleFile(srt, nTitles, lines, chars);
    QCOMPARE(qint64(oFile.size()), iBytes);
    TitleBytes oBytes(oFile);
    TitleReadOptions oOpts;
    oOpts.keepCost = gridTitleCost(srt);
    const qint64 iNeed = titleFileNeed(oBytes, srt, oOpts);
    const QString sFigures =
        QString("the load took %1 bytes a title, the check counts %2 (the file: %3 bytes a title)")
            .arg(iPeak / nTitles)
            .arg(iNeed / nTitles)
            .arg(iBytes / nTitles);
    qInfo("%s", qPrintable(sFigures));
    QVERIFY2(iNeed >= iPeak, qPrintable(sFigures));
    QVERIFY2(iNeed <= iPeak * 3 / 2, qPrintable(sFigures));
}

int main(int argc, char** argv) {
    if (argc == 6 && qstrcmp(argv[1], "--load") == 0) return loadAndMeasure(argc, argv);
    QApplication oApp(argc, argv);
    tst_memorycheck oTest;
    return QTest::qExec(&oTest, argc, argv);
}

#include "tst_memorycheck.moc"
