#include "Velto_winMain.h"
#include "titles.h"
#include "uitest.h"

#include <QLabel>

// A rehearsal stepped by hand and recorded: the keys start and stop it, the steps' times (from a
// clock the test sets, no waiting) become a SubRip file beside the title file that the program
// reads back without a problem, and the program offers to open it.
class tst_rehearse : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordTextFile();
    void recordSubRipByHand();
    void nothingShown();

private:
    // Presses pKey (keypad 2 / keypad 8 / Ctrl+R) at pAt milliseconds of the test's clock.
    void at(qint64 pAt, const QString& pKey);
    QString path(const QString& pName) const { return QDir(box->workPath()).filePath(pName); }

    qint64 iNow = 0;
};

void tst_rehearse::init() {
    QVERIFY(start(WithOperator));
    iNow = 500000;
    w->gRecoNow = [this]() { return iNow; };
}

void tst_rehearse::cleanup() {
    stop();
}

void tst_rehearse::at(qint64 pAt, const QString& pKey) {
    iNow = 500000 + pAt;
    if (pKey == "next")
        QTest::keyClick(w->winWind, Qt::Key_2, Qt::KeypadModifier);
    else if (pKey == "prev")
        QTest::keyClick(w->winWind, Qt::Key_8, Qt::KeypadModifier);
    else if (pKey == "rec")
        QTest::keyClick(w->winWind, Qt::Key_R, Qt::ControlModifier);
    else if (pKey == "kp*")
        QTest::keyClick(w->winWind, Qt::Key_Asterisk, Qt::KeypadModifier);
}

void tst_rehearse::recordTextFile() {
    QList<titles::Title> lTitl = titles::three();
    lTitl << titles::Title{"", "", {"<i>Four</i>", "<b>four b</b>"}};
    titles::load(*w, lTitl, false);
    w->gFile = path("play.txt");
    at(0, "rec");
    QVERIFY(w->oReco.recording());
    QVERIFY(w->labClok->styleSheet().contains("#ff3333"));
    QCOMPARE(w->labClok->text(), QString("00:00:00"));
    at(2000, "next"); // the clock starts here: title 1 at 0
    at(4500, "next");
    at(5000, "next"); // title 2
    at(6200, "prev"); // back to the empty line before it
    at(6300, "prev"); // title 1 again
    at(7000, "next");
    at(7400, "next"); // title 2 again, the showing that counts
    at(9000, "next");
    at(9100, "next"); // title 3, stepped over
    at(9300, "next");
    at(9400, "next"); // title 4, up at the stop
    w->fMenuClok();
    QCOMPARE(w->labClok->text(), QString("00:00:07"));
    op->qMess << "No";
    at(12000, "rec");
    QVERIFY(!w->oReco.recording());
    QVERIFY(!w->labClok->styleSheet().contains("#ff3333"));
    QCOMPARE(op->lSeen.size(), 1);
    QCOMPARE(op->lSeen.first(), "Rehearsal recorded: 4 titles timed, written to|" +
                                    path("play.rehearsal-1.srt") + "|Open it now?");

    TitleReadState oState;
    const TitleFileResult oRead = readTitleFile(path("play.rehearsal-1.srt"), oState);
    QVERIFY(oRead.loaded);
    QCOMPARE(oRead.problems, QString());
    QStringList lGot;
    for (const TitleRecord& t : oRead.titles)
        lGot << t.timeIn + " " + t.timeOut + " " + t.lines.join('/');
    QCOMPARE(lGot, QStringList({"00:00:04,300 00:00:05,000 One/one b//", "00:00:05,400 00:00:07,000 Two///",
                                "00:00:07,100 00:00:07,300 Three/three b//",
                                "00:00:07,400 00:00:10,000 <i>Four</i>/<b>four b</b>//"}));
    // UTF-8 without a byte order mark, CR LF
    QFile f(path("play.rehearsal-1.srt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("1\r\n00:00:04,300 --> 00:00:05,000\r\nOne\r\none b\r\n\r\n2\r\n"));
    QCOMPARE(w->gFile, path("play.txt"));

    // Again, from the keypad, with a title never shown; the first file stays as it is; this
    // time it is opened.
    const QByteArray oFirst = [&] {
        QFile g(path("play.rehearsal-1.srt"));
        return g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
    }();
    at(20000, "kp*");
    QVERIFY(w->oReco.recording());
    at(21000, "next"); // the empty line after title 4
    at(22000, "prev"); // title 4
    at(23000, "prev"); // the empty line before it
    at(23500, "prev"); // title 3
    op->qMess << "Yes";
    at(25000, "kp*");
    QCOMPARE(op->lSeen.size(), 2);
    QCOMPARE(op->lSeen.last(), "Rehearsal recorded: 2 titles timed, written to|" +
                                   path("play.rehearsal-2.srt") +
                                   "|2 titles were never shown and have no times:|1, 2|Open it now?");
    QFile g(path("play.rehearsal-1.srt"));
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), oFirst);
    QTRY_COMPARE(w->gFile, path("play.rehearsal-2.srt"));
    QVERIFY(w->gSrtx && w->gAuto);
    QCOMPARE(w->gRowsMaxi, 3);
    QCOMPARE(w->griText->item(1, 1)->text(), QString("00:00:01,000"));
    QCOMPARE(w->griText->item(1, 3)->text(), QString("<i>Four</i>"));
}

// A SubRip file stepped by hand is recorded the same way; while its clock runs the recording
// does not start.
void tst_rehearse::recordSubRipByHand() {
    titles::load(*w, titles::three(), true);
    w->gFile = path("film.srt");
    w->fAutoStar();
    at(0, "rec");
    QVERIFY(!w->oReco.recording());
    w->fAutoStar();
    at(100, "rec");
    QVERIFY(w->oReco.recording());
    at(1000, "next"); // the empty line, marking title 1
    at(1500, "next"); // title 1
    at(3000, "next");
    op->qMess << "No";
    at(4000, "rec");
    TitleReadState oState;
    const TitleFileResult oRead = readTitleFile(path("film.rehearsal-1.srt"), oState);
    QCOMPARE(oRead.problems, QString());
    QCOMPARE(oRead.titles.size(), 1);
    QCOMPARE(oRead.titles[0].timeIn, QString("00:00:00,500"));
    QCOMPARE(oRead.titles[0].timeOut, QString("00:00:02,000"));
    QVERIFY(op->lSeen.last().contains("|2 titles were never shown and have no times:|2, 3|"));
}

// Stopped before any title was up: nothing is written, and that is said.
void tst_rehearse::nothingShown() {
    titles::load(*w, titles::three(), false);
    w->gFile = path("empty.txt");
    at(0, "rec");
    at(100, "rec");
    QCOMPARE(op->lSeen, QStringList({"Rehearsal recording stopped: no title was shown, nothing written."}));
    QVERIFY(!QFileInfo::exists(path("empty.rehearsal-1.srt")));
    // with no file loaded the key does nothing
    w->dropTitles();
    at(200, "rec");
    QVERIFY(!w->oReco.recording());
}

QTEST_MAIN(tst_rehearse)
#include "tst_rehearse.moc"
