// The program and velto-check read a title file the same way: every file of the shared corpus is
// opened in the main window, as an operator opens it, and checked by the built velto-check; both
// must find the same problems, in the same order, and the same encoding. A .srt file that stops is
// read on with repairs by both as well, with the same repairs.

#include "Velto_winMain.h"
#include "corpus.h"
#include "uitest.h"

#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QTest>

namespace {

struct Checked {
    QString encoding;
    QStringList problems;
};

// velto-check's report of every file, by path: its encoding and its problems as listed. It runs as
// a user runs it, on the platform it chooses itself, where it settles most lines from their
// characters alone and measures only the others with the fonts.
QMap<QString, Checked> runChecker(const QStringList& lFile, const QStringList& lOptions = {}) {
    QProcess oProc;
    QProcessEnvironment oEnv = QProcessEnvironment::systemEnvironment();
    oEnv.remove(QStringLiteral("QT_QPA_PLATFORM"));
    oProc.setProcessEnvironment(oEnv);
    oProc.start(QStringLiteral(VELTO_CHECK_BIN), lOptions + lFile);
    if (!oProc.waitForFinished(300000)) qFatal("velto-check did not finish");
    QMap<QString, Checked> lRead;
    Checked* pFile = nullptr;
    for (const QString& sLine : QString::fromUtf8(oProc.readAllStandardOutput()).split('\n')) {
        if (!sLine.isEmpty() && !sLine.startsWith(' ')) {
            pFile = &lRead[sLine];
        } else if (pFile && sLine.startsWith(QLatin1String("  File encoding: "))) {
            pFile->encoding = sLine.mid(17);
        } else if (pFile && sLine.startsWith(QLatin1String("    "))) {
            pFile->problems << sLine.mid(4);
        }
    }
    return lRead;
}

} // namespace

class tst_same_reading : public QObject {
    Q_OBJECT
private slots:
    void corpusReadAlike();
};

void tst_same_reading::corpusReadAlike() {
    VELTO_NEED_CORPUS();
    QStringList lFile;
    QDirIterator oIter(corpusdir::folder(), QDir::Files, QDirIterator::Subdirectories);
    while (oIter.hasNext()) {
        const QString sPath = oIter.next();
        if (!sPath.endsWith(QLatin1String(".md"))) lFile << sPath;
    }
    lFile.sort();
    QVERIFY(!lFile.isEmpty());
    const QMap<QString, Checked> lChecked = runChecker(lFile);
    QStringList lSrt;
    for (const QString& sPath : std::as_const(lFile))
        if (sPath.endsWith(QLatin1String(".srt"))) lSrt << sPath;
    const QMap<QString, Checked> lRepaired = runChecker(lSrt, {QStringLiteral("--repair")});

    uitest::Sandbox box;
    for (const QString& sPath : lFile) {
        QVERIFY2(lChecked.contains(sPath), qPrintable("velto-check did not report " + sPath));
        Checked oCheck = lChecked[sPath];
        // velto-check also names a file without titles; the program refuses to load one that has no
        // problem to show either.
        const bool bNoTitles = oCheck.problems.endsWith(QStringLiteral("no titles"));
        if (bNoTitles) oCheck.problems.removeLast();

        // Each file in a window of its own, as velto-check reads each as the first one opened.
        winMain w;
        uitest::Operator op(w.fL("butNoNo"));
        w.fFileDialRepo(sPath);
        QStringList lProb = w.gFileErro.split('|');
        lProb.removeFirst();
        QVERIFY2(lProb == oCheck.problems, qPrintable(sPath + "\nprogram:     " + lProb.join(" / ") +
                                                      "\nvelto-check: " + oCheck.problems.join(" / ")));
        if (bNoTitles && oCheck.problems.isEmpty()) {
            QVERIFY2(!w.gWork, qPrintable(sPath));
            continue;
        }
        QVERIFY2(w.gWork, qPrintable(sPath));
        QCOMPARE(w.gRowsMaxi == 1, bNoTitles);
        QCOMPARE(w.gFileEncoName, oCheck.encoding);
        // read on with repairs: the same repairs and problems
        if (!lRepaired.contains(sPath) ||
            !oCheck.problems.join('\n').contains(" - STOPPED BEFORE END OF FILE"))
            continue;
        winMain wRepa;
        op.qMess << wRepa.fL("butYeYe");
        wRepa.fFileDialRepo(sPath);
        QVERIFY2(wRepa.gFileRepa, qPrintable(sPath));
        QStringList lRepa = wRepa.gFileErro.split('|');
        lRepa.removeFirst();
        QStringList lWant = lRepaired[sPath].problems;
        if (lWant.endsWith(QStringLiteral("no titles"))) lWant.removeLast();
        QVERIFY2(lRepa == lWant, qPrintable(sPath + "\nprogram:     " + lRepa.join(" / ") +
                                            "\nvelto-check: " + lWant.join(" / ")));
    }
}

QTEST_MAIN(tst_same_reading)
#include "tst_same_reading.moc"
