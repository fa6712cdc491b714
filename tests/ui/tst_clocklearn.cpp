#include "Velto_diaButt.h"
#include "Velto_winMain.h"
#include "titles.h"
#include "uitest.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

// The clock's speed to a ten-thousandth, the frame-rate ratios and the speed learned from the
// operator's re-syncs, on a main window driven tick by tick (the tests call the tick slot).
class tst_clocklearn : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void steps_data();
    void steps();
    void ratioMenu();
    void learnFromResyncs();
    void pauseStartsAnew();
    void resyncBetweenTicks();

private:
    // A SubRip file of 20 titles a minute apart (title i at i minutes), playing from title 1.
    void play();
    // Ticks until the film, running at pFilm, has reached title pRow; then a click on its row.
    void resyncAt(int pRow, double pFilm);
    QAction* ratio(const QString& pName) const;
};

void tst_clocklearn::init() {
    QVERIFY(start(WithOperator));
}

void tst_clocklearn::cleanup() {
    stop();
}

void tst_clocklearn::play() {
    titles::load(*w, titles::numbered(20), true);
    w->gFile = QDir(box->workPath()).filePath("film.srt");
    w->fAutoStar();
    w->tmrAuto->stop();
    QVERIFY(w->gPlay);
    QCOMPARE(w->timAuto, QTime(0, 1));
}

void tst_clocklearn::resyncAt(int pRow, double pFilm) {
    const qint64 iDue = qint64(std::ceil((pRow - 1) * 60000.0 / pFilm));
    while (w->gRunMsec < iDue)
        w->fAutoClok();
    // as the remote's go-to and a click on the row's time do it
    w->griText->setCurrentCell(pRow, 1);
    w->fGridClic(pRow, 1);
    QCOMPARE(w->timAuto, QTime(0, pRow));
}

QAction* tst_clocklearn::ratio(const QString& pName) const {
    if (!w->menRate) return nullptr;
    for (QAction* a : w->menRate->actions())
        if (a->text().startsWith(pName + " ")) return a;
    return nullptr;
}

void tst_clocklearn::steps_data() {
    QTest::addColumn<int>("from"); // the speed set first, ten-thousandths
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("want");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a hundredth up") << kRateOne << "P" << 10100 << "1.01";
    QTest::newRow("finer digits kept by the keys") << 10427 << "P" << 10527 << "1.0527";
    QTest::newRow("and down") << 10427 << "M M" << 10227 << "1.0227";
    QTest::newRow("down to exactly 1") << 10100 << "-" << kRateOne << "";
    QTest::newRow("no faster than 9") << 89950 << "P P" << kRateMax << "9.00";
    QTest::newRow("no slower than half") << 5050 << "M M" << kRateMin << "0.50";
}

// The keys keep their hundredths from any speed, within the range; the read-out shows four
// decimals only when the speed has them, in the room between the speed buttons.
void tst_clocklearn::steps() {
    QFETCH(int, from);
    QFETCH(QString, keys);
    QFETCH(int, want);
    QFETCH(QString, shown);
    titles::load(*w, titles::three(), true);
    const QRect oNarrow = w->labPuls->geometry();
    w->fAutoRate(from);
    for (const QString& k : keys.split(' '))
        QTest::keyClick(w->winWind, k == "P" ? Qt::Key_P : k == "M" ? Qt::Key_M : Qt::Key_Minus);
    QCOMPARE(w->fAutoRateNow(), want);
    QCOMPARE(w->labPuls->text(), shown);
    const bool bWide = shown.size() > 4;
    QCOMPARE(w->labPuls->geometry().center().x(), oNarrow.center().x());
    QCOMPARE(w->labPuls->width(), bWide ? 36 : oNarrow.width());
    // it never covers the buttons beside it
    QVERIFY(w->labPuls->geometry().left() >= w->butProjDece->geometry().right());
    QVERIFY(w->labPuls->geometry().right() < w->butProjAcce->geometry().left());
    // a clock tick at that speed gains what the speed says, to the hundredth of a millisecond
    w->fAutoStar();
    w->tmrAuto->stop();
    const QTime oFrom = w->timAuto;
    for (int i = 0; i < 100; ++i)
        w->fAutoClok();
    QCOMPARE(oFrom.msecsTo(w->timAuto), want); // 100 ticks of 100 ms at want / 10000
}

// R (and a click on the read-out) offers the ratios; one of them sets the speed, the entry of
// the speed in force is checked.
void tst_clocklearn::ratioMenu() {
    titles::load(*w, titles::three(), true);
    QSignalSpy oSpeed(w.get(), &winMain::sSpeedChan);
    QTest::keyClick(w->winWind, Qt::Key_R);
    QVERIFY(w->menRate);
    QTRY_VERIFY(w->menRate->isVisible());
    QStringList lName;
    for (QAction* a : w->menRate->actions())
        lName << a->text().section(' ', 0, 0);
    QCOMPARE(lName, QStringList({"25/23.976", "25/24", "24/23.976", "1", "23.976/24", "24/25", "23.976/25"}));
    QVERIFY(ratio("1")->isChecked());
    // above the read-out: the bar is at the bottom of the screen
    QVERIFY(w->menRate->geometry().bottom() < w->labPuls->mapToGlobal(QPoint(0, 0)).y());
    ratio("25/23.976")->trigger();
    w->menRate->hide();
    QCOMPARE(w->fAutoRateNow(), 10427);
    QCOMPARE(w->labPuls->text(), QString("1.0427"));
    QCOMPARE(oSpeed.count(), 1);
    QTest::mouseClick(w->labPuls, Qt::LeftButton);
    QTRY_VERIFY(w->menRate->isVisible());
    QVERIFY(ratio("25/23.976")->isChecked());
    ratio("23.976/25")->trigger();
    w->menRate->hide();
    QCOMPARE(w->labPuls->text(), QString("0.9590"));
    ratio("1")->trigger();
    QCOMPARE(w->labPuls->text(), QString());
    QCOMPARE(oSpeed.count(), 3);
}

// A film whose titles were timed for 23.976 frames a second runs at 25: from the second re-sync
// on the learned speed is offered beside the read-out; keys other than L leave it; L takes it
// without moving the clock; each re-sync and the speed taken go into the log.
void tst_clocklearn::learnFromResyncs() {
    const double dFilm = 25.0 / 23.976;
    play();
    QSignalSpy oSugg(w.get(), &winMain::sSuggChan);
    resyncAt(3, dFilm);
    QCOMPARE(w->gSugg, 0);
    QVERIFY(!w->labSugg->isVisible());
    resyncAt(6, dFilm);
    QVERIFY2(qAbs(w->gSugg - 10427) <= 6, qPrintable(QString::number(w->gSugg)));
    QVERIFY(w->labSugg->isVisible());
    QVERIFY(!w->texPuls->isVisible());
    QCOMPARE(w->labSugg->text(), QString::number(w->gSugg / 10000.0, 'f', 4));
    QCOMPARE(oSugg.count(), 1);
    resyncAt(9, dFilm);
    QVERIFY2(qAbs(w->gSugg - 10427) <= 3, qPrintable(QString::number(w->gSugg)));
    QCOMPARE(w->fAutoRateNow(), kRateOne);

    // anything else leaves it
    QTest::keyClick(w->winWind, Qt::Key_X);
    QTest::keyClick(w->winWind, Qt::Key_X);
    QTest::keyClick(w->winWind, Qt::Key_F1); // refused while playing
    w->fAutoClok();
    QVERIFY(w->gSugg != 0);
    QCOMPARE(w->fAutoRateNow(), kRateOne);

    const int iSugg = w->gSugg;
    const QTime oClock = w->timAuto;
    QTest::keyClick(w->winWind, Qt::Key_L);
    QCOMPARE(w->fAutoRateNow(), iSugg);
    QCOMPARE(w->timAuto, oClock);
    QCOMPARE(w->gSugg, 0);
    QVERIFY(!w->labSugg->isVisible());
    QVERIFY(w->texPuls->isVisible());
    QCOMPARE(w->labPuls->text(), QString::number(iSugg / 10000.0, 'f', 4));
    // L again: nothing to take
    QTest::keyClick(w->winWind, Qt::Key_L);
    QCOMPARE(w->fAutoRateNow(), iSugg);

    // Played on at the learned speed, the clock keeps to the film: the next title is met
    // within a tick.
    const qint64 iDue = qint64(std::ceil(11 * 60000.0 / dFilm));
    while (w->gRunMsec < iDue)
        w->fAutoClok();
    QVERIFY2(qAbs(w->timAuto.msecsTo(QTime(0, 12))) <= 150, qPrintable(w->timAuto.toString("hh:mm:ss.zzz")));

    QStringList lLog;
    for (const QString& s : qAsConst(w->gAutoLogx))
        lLog << s.section(' ', 0, 0);
    QCOMPARE(lLog, QStringList({"[Sync]", "[Sync]", "[Sync]", "[Speed]"}));
    QVERIFY(w->gAutoLogx.last().startsWith("[Speed] " + QString::number(iSugg / 10000.0, 'f', 4)));
    QVERIFY(w->gAutoLogx.first().startsWith("[Sync] Row 3 : clock 00:02:"));
    w->fFileLogx();
    QFile oLog(QDir(box->workPath()).filePath("film.log"));
    QVERIFY(oLog.open(QIODevice::ReadOnly));
    const QByteArray oText = oLog.readAll();
    QCOMPARE(oText.count("[Sync] Row "), 3);
    QCOMPARE(oText.count("[Speed] "), 1);
    QVERIFY(oText.endsWith("taken\r\n"));
}

// A pause ends the run: its re-syncs are not learned from after the next start.
void tst_clocklearn::pauseStartsAnew() {
    const double dFilm = 25.0 / 24;
    play();
    resyncAt(3, dFilm);
    resyncAt(5, dFilm);
    QVERIFY(w->gSugg != 0);
    w->fAutoStar();         // pause
    QVERIFY(w->gSugg != 0); // still there to take while paused
    w->fAutoStar();
    w->tmrAuto->stop();
    QCOMPARE(w->gSugg, 0);
    QCOMPARE(w->oLearn.count(), 0);
    // clicks while paused are no re-syncs
    w->fAutoStar();
    w->griText->setCurrentCell(7, 1);
    w->fGridClic(7, 1);
    QCOMPARE(w->oLearn.count(), 0);
    // another file: nothing learned is left to take
    w->fAutoStar();
    w->tmrAuto->stop();
    resyncAt(9, dFilm);
    resyncAt(11, dFilm);
    QVERIFY(w->gSugg != 0);
    titles::load(*w, titles::three(), false);
    QCOMPARE(w->gSugg, 0);
    QTest::keyClick(w->winWind, Qt::Key_L);
    QCOMPARE(w->fAutoRateNow(), kRateOne);
}

// A re-sync comes between two ticks: the part of a tick played since the last one counts, and a
// click, which starts the timer again with a fresh period, keeps it.
void tst_clocklearn::resyncBetweenTicks() {
    qint64 iNow = 0;
    w->gAutoNow = [&iNow]() { return iNow; };
    play();
    for (int i = 0; i < 400; ++i) {
        iNow += 100;
        w->fAutoClok();
    }
    iNow += 60; // 60 ms after the 400th tick
    QCOMPARE(w->fAutoRunNow(), qint64(40060));
    w->griText->setCurrentCell(3, 1);
    w->fGridClic(3, 1);
    QCOMPARE(w->oLearn.points().last().run, qint64(40060));
    QCOMPARE(w->gRunMsec, qint64(40060));
    iNow += 100; // the fresh period's first tick
    w->fAutoClok();
    QCOMPARE(w->gRunMsec, qint64(40160));
    // a step between ticks keeps the timer's period: the part counts for the point only
    iNow += 30;
    w->fButtNext();
    w->fButtNext();
    QCOMPARE(w->oLearn.points().last().run, qint64(40190));
    QCOMPARE(w->gRunMsec, qint64(40160));
    // a late tick gives at most one tick's time
    iNow += 500;
    QCOMPARE(w->fAutoRunNow(), qint64(40260));
}

QTEST_MAIN(tst_clocklearn)
#include "tst_clocklearn.moc"
