#include "FileWriter.h"
#include "Rehearsal.h"
#include "TitleReader.h"
#include "TitleWriter.h"

#include <QTemporaryDir>
#include <QtTest>

// A rehearsal stepped by hand becomes a SubRip file: the times each title was up, the titles'
// lines and markup as they stand, and a file the reader takes without a problem.
class tst_rehearsal : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void readsBackClean();
    void path();
};

namespace {

QList<TitleRecord> titles(int pCount) {
    QList<TitleRecord> l;
    for (int i = 1; i <= pCount; ++i) {
        TitleRecord t;
        t.lines = {QString("Line %1").arg(i), "", "", ""};
        t.lineCount = 1;
        l << t;
    }
    return l;
}

} // namespace

void tst_rehearsal::steps_data() {
    QTest::addColumn<QString>("steps");   // "time:row" after each other; row 0 the empty line
    QTest::addColumn<QString>("written"); // "row in-out" per title written, in seconds
    QTest::addColumn<QString>("unshown");
    QTest::newRow("forward with empty lines") << "100:1 102.5:0 103:2 106:0 107:3 109:0"
                                              << "1 0-2.5|2 3-6|3 7-9"
                                              << "";
    QTest::newRow("title to title without a gap") << "5:1 8:2 9.25:3 12:0"
                                                  << "1 0-3|2 3-4.25|3 4.25-7"
                                                  << "";
    // Stepped over: up for a fifth of a second, and written so.
    QTest::newRow("stepped over") << "0:1 2:0 2.1:2 2.3:0 2.4:3 5:0"
                                  << "1 0-2|2 2.1-2.3|3 2.4-5"
                                  << "";
    // Stepping back to a title shows it again: its latest showing stands.
    QTest::newRow("stepped back") << "0:1 2:0 3:2 3.5:0 4:1 6:0 7:2 9:0"
                                  << "1 4-6|2 7-9"
                                  << "3";
    QTest::newRow("never shown") << "0:1 2:0 10:3 12:0"
                                 << "1 0-2|3 10-12"
                                 << "2";
    QTest::newRow("the title up at the stop gets its time out") << "0:1 2:0 3:2"
                                                                << "1 0-2|2 3-20"
                                                                << "3";
    // An earlier title shown again after the next one comes after it, as it was on the screen.
    QTest::newRow("an earlier title shown last") << "0:1 2:2 4:1 5:0"
                                                 << "2 2-4|1 4-5"
                                                 << "3";
    QTest::newRow("stepped backward through") << "0:3 1:0 2:2 3:0 4:1 5:0"
                                              << "3 0-1|2 2-3|1 4-5"
                                              << "";
    QTest::newRow("two steps in one millisecond") << "0:1 1:2 1:3 2:0"
                                                  << "1 0-1|2 1-1.001|3 1.001-2"
                                                  << "";
    QTest::newRow("the same title drawn twice is one step") << "0:1 1:1 2:0"
                                                            << "1 0-2"
                                                            << "2|3";
    QTest::newRow("the end row is no title") << "0:3 1:4 2:0"
                                             << "3 0-1"
                                             << "1|2";
}

void tst_rehearsal::steps() {
    QFETCH(QString, steps);
    QFETCH(QString, written);
    QFETCH(QString, unshown);
    RehearsalRecorder oReco;
    QVERIFY(!oReco.recording());
    oReco.start(3, 0);
    QVERIFY(oReco.recording());
    const qint64 iOrigin = 123456789; // any clock of the caller's
    qint64 iFirst = -1;
    for (const QString& s : steps.split(' ')) {
        const QStringList l = s.split(':');
        const qint64 t = qint64(l[0].toDouble() * 1000) + iOrigin;
        if (iFirst < 0) iFirst = t;
        oReco.step(l[1].toInt(), t);
    }
    oReco.stop(iFirst + 20000); // 20 s after the first step
    QVERIFY(!oReco.recording());
    QList<int> lUnshown;
    const QList<TitleRecord> lOut = oReco.timedTitles(titles(3), &lUnshown);
    QStringList lGot;
    for (const TitleRecord& t : lOut) {
        auto sec = [](const QString& pTime) {
            return QString::number(QTime::fromString(pTime, "hh:mm:ss,zzz").msecsSinceStartOfDay() / 1000.0);
        };
        lGot << t.lines.first().mid(5) + " " + sec(t.timeIn) + "-" + sec(t.timeOut);
    }
    QCOMPARE(lGot.join('|'), written);
    QStringList lMiss;
    for (int r : lUnshown)
        lMiss << QString::number(r);
    QCOMPARE(lMiss.join('|'), unshown);
}

// A .txt with markup stepped and written: read again as SubRip, the same lines, no problem.
void tst_rehearsal::readsBackClean() {
    TitleReadState oState;
    const QByteArray oText = "<i>Première</i> ligne\\deuxième\n"
                             "<b>gras\\encore gras</b>\n"
                             "\n"
                             "Ελληνικά\\<u>souligné</u>\n"
                             "never shown\n";
    const TitleFileResult oTxt = readTitleBytes(oText, false, oState);
    QCOMPARE(oTxt.titles.size(), 5);
    RehearsalRecorder oReco;
    oReco.start(oTxt.titles.size(), 0);
    qint64 t = 5000;
    for (int r : {1, 0, 2, 0, 3, 0, 4, 0}) {
        oReco.step(r, t);
        t += 1700;
    }
    oReco.stop(t);
    QList<int> lUnshown;
    const QList<TitleRecord> lOut = oReco.timedTitles(oTxt.titles, &lUnshown);
    QCOMPARE(lUnshown, QList<int>{5});
    QCOMPARE(lOut.size(), 3); // the empty title is a gap

    QTemporaryDir oDir;
    QVERIFY(oDir.isValid());
    const QString sPath = rehearsalPath(oDir.filePath("play.txt"));
    QCOMPARE(QFileInfo(sPath).fileName(), QString("play.rehearsal-1.srt"));
    QString sWhy;
    QVERIFY2(writeFileWhole(sPath, subRipBytes(lOut, false), sWhy), qPrintable(sWhy));

    TitleReadState oAgain;
    const TitleFileResult oSrt = readTitleFile(sPath, oAgain);
    QVERIFY(oSrt.loaded);
    QCOMPARE(oSrt.problems, QString());
    QVERIFY(!oSrt.needsMessage());
    QCOMPARE(oSrt.encoding.name, QString("UTF8"));
    QCOMPARE(oSrt.titles.size(), 3);
    const int lRows[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(oSrt.titles[i].lines, oTxt.titles[lRows[i] - 1].lines);
        QCOMPARE(oSrt.titles[i].timeIn, lOut[i].timeIn);
        QCOMPARE(oSrt.titles[i].timeOut, lOut[i].timeOut);
    }
    QCOMPARE(oSrt.titles[0].timeIn, QString("00:00:00,000"));
    QCOMPARE(oSrt.titles[0].timeOut, QString("00:00:01,700"));
    QCOMPARE(oSrt.titles[2].timeIn, QString("00:00:10,200"));
}

// The first free number, never a file that is there (a dangling link included).
void tst_rehearsal::path() {
    QTemporaryDir oDir;
    QVERIFY(oDir.isValid());
    const QString sFile = oDir.filePath("act.one.srt");
    QCOMPARE(rehearsalPath(sFile), oDir.filePath("act.one.rehearsal-1.srt"));
    QFile f(oDir.filePath("act.one.rehearsal-1.srt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QFile::link(oDir.filePath("nowhere"), oDir.filePath("act.one.rehearsal-2.srt")));
    QCOMPARE(rehearsalPath(sFile), oDir.filePath("act.one.rehearsal-3.srt"));
}

QTEST_GUILESS_MAIN(tst_rehearsal)
#include "tst_rehearsal.moc"
