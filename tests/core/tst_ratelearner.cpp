#include "PlayClock.h"
#include "RateLearner.h"

#include <QtTest>

// Learning the film's speed from re-syncs: sequences of re-syncs as an operator makes them while
// a film runs at one speed and the clock at another, with and without the operator's error, with
// a jump to another scene, and at exactly the right speed.
class tst_ratelearner : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void burstCountsOnce();
    void speedChangeKeepsFit();
    void logLines();
};

namespace {

// An operator's errors within ±150 ms, the same every run.
constexpr qint64 kJitter[] = {150, -150, 110, -90, 140, -130, 60, -20, 150, -150, 30, -100};

} // namespace

void tst_ratelearner::sequences_data() {
    QTest::addColumn<double>("film");   // the film's speed against its titles
    QTest::addColumn<int>("speed");     // the clock's speed at the start, ten-thousandths
    QTest::addColumn<int>("interval");  // seconds between re-syncs
    QTest::addColumn<bool>("jitter");   // the operator's error on each re-sync
    QTest::addColumn<int>("scene");     // the re-sync from which the film is 5 minutes on; -1 none
    QTest::addColumn<bool>("accept");   // each suggestion is taken
    QTest::addColumn<QString>("steps"); // per re-sync: '.' no suggestion, 'S' one, 'N' a new fit
    QTest::addColumn<int>("want");      // the fitted speed at the end
    QTest::addColumn<int>("tolerance");

    const double d23 = 25.0 / (24000.0 / 1001.0);
    QTest::newRow("23.976 titles at 25, exact")
        << d23 << kRateOne << 600 << false << -1 << false << ".SSS" << 10427 << 0;
    QTest::newRow("23.976 titles at 25, jitter")
        << d23 << kRateOne << 600 << true << -1 << false << ".SSSSS" << 10427 << 2;
    // A speed taken from the fit is refined from 0.01 % on (the first estimate is off by 0.05 %
    // here); once the fit settles, nothing more is offered.
    QTest::newRow("taken: refined once, then quiet")
        << d23 << kRateOne << 600 << true << -1 << true << ".SS..." << 10427 << 2;
    QTest::newRow("exactly 1: nothing to suggest")
        << 1.0 << kRateOne << 600 << true << -1 << false << "....." << kRateOne << 3;
    QTest::newRow("24 titles at 25, clock 1 % off")
        << 25.0 / 24 << 10300 << 600 << true << -1 << false << ".SS" << 10417 << 3;
    QTest::newRow("24 titles at 25, clock within 0.1 %")
        << 25.0 / 24 << 10410 << 600 << false << -1 << false << "...." << 10417 << 0;
    QTest::newRow("25 titles at 24") << 24.0 / 25 << kRateOne << 600 << true << -1 << false << ".SSS" << 9600
                                     << 3;
    // The first fit needs 30 s between its points: re-syncs 10 s apart wait for the fourth.
    QTest::newRow("close re-syncs wait for 30 s")
        << d23 << kRateOne << 10 << false << -1 << false << "...SS" << 10427 << 0;
    QTest::newRow("scene jump starts anew")
        << d23 << kRateOne << 120 << true << 3 << false << ".SSNS" << 10427 << 40;
    QTest::newRow("scene jump after taking")
        << d23 << kRateOne << 600 << true << 3 << true << ".SSNS" << 10427 << 6;
}

void tst_ratelearner::sequences() {
    QFETCH(double, film);
    QFETCH(int, speed);
    QFETCH(int, interval);
    QFETCH(bool, jitter);
    QFETCH(int, scene);
    QFETCH(bool, accept);
    QFETCH(QString, steps);
    QFETCH(int, want);
    QFETCH(int, tolerance);

    RateLearner oLearn;
    const qint64 iStart = 70680; // the film's first title
    qint64 iClock = iStart;      // the clock after the last re-sync
    qint64 iRun = 0;
    QString sGot;
    for (int i = 0; i < steps.size(); ++i) {
        const qint64 iNext = qint64(i + 1) * interval * 1000;
        iClock += qint64(std::llround(double(iNext - iRun) * speed / kRateOne));
        iRun = iNext;
        qint64 iFilm = iStart + qint64(std::llround(film * double(iRun)));
        if (scene >= 0 && i >= scene) iFilm += 300000;
        const qint64 iSaid = iFilm + (jitter ? kJitter[i % 12] : 0);
        const RateLearner::Resync eKind = oLearn.add(iRun, iClock, iSaid);
        iClock = iSaid;
        const int iSugg = oLearn.suggestion(speed);
        if (eKind == RateLearner::Resync::NewFit)
            sGot += 'N';
        else
            sGot += iSugg ? 'S' : '.';
        if (eKind == RateLearner::Resync::NewFit) QCOMPARE(iSugg, 0);
        if (accept && iSugg) {
            oLearn.take(iSugg);
            speed = iSugg;
        }
    }
    QCOMPARE(sGot, steps);
    QVERIFY2(qAbs(oLearn.rate() - want) <= tolerance,
             qPrintable(QString("fitted %1, wanted %2").arg(oLearn.rate()).arg(want)));
}

// Five presses of the jump key within two seconds, then a click ten minutes later: two points.
void tst_ratelearner::burstCountsOnce() {
    RateLearner oLearn;
    qint64 iClock = 600000;
    QCOMPARE(oLearn.add(600000, iClock, iClock + 200), RateLearner::Resync::Added);
    iClock += 200;
    for (int i = 1; i < 5; ++i) {
        iClock += 400; // played meanwhile
        QCOMPARE(oLearn.add(600000 + i * 400, iClock, iClock + 200), RateLearner::Resync::Replaced);
        iClock += 200;
    }
    QCOMPARE(oLearn.count(), 1);
    QCOMPARE(oLearn.points().first().said, iClock);
    QCOMPARE(oLearn.add(1200000, 1200000, 1226600), RateLearner::Resync::Added);
    QCOMPARE(oLearn.count(), 2);
    QVERIFY(oLearn.hasFit());
}

// The abscissa is the time played, not the clock: a speed taken halfway changes nothing in the fit.
void tst_ratelearner::speedChangeKeepsFit() {
    RateLearner oLearn;
    oLearn.add(600000, 600000, 625625);
    oLearn.add(1200000, 1225625, 1251250);
    QCOMPARE(oLearn.rate(), 10427);
    QCOMPARE(oLearn.suggestion(kRateOne), 10427);
    QCOMPARE(oLearn.suggestion(10427), 0);
    // within 0.1 %: no suggestion; just over it: one
    QCOMPARE(oLearn.suggestion(10418), 0);
    QCOMPARE(oLearn.suggestion(10416), 10427);
    oLearn.add(1800000, 1251250 + 625620, 1876875);
    QCOMPARE(oLearn.rate(), 10427);
    oLearn.clear();
    QVERIFY(!oLearn.hasFit());
    QCOMPARE(oLearn.count(), 0);
}

void tst_ratelearner::logLines() {
    QCOMPARE(rateSyncLogLine(12, 600000, 625600, RateLearner::Resync::Added),
             QString("[Sync] Row 12 : clock 00:10:00.000 set to 00:10:25.600 (+25.600 s)"));
    QCOMPARE(rateSyncLogLine(3, 2000, 1800, RateLearner::Resync::NewFit),
             QString("[Sync] Row 3 : clock 00:00:02.000 set to 00:00:01.800 (-0.200 s), another scene: "
                     "learning anew"));
    QCOMPARE(rateTakenLogLine(10427, 3), QString("[Speed] 1.0427 learned from 3 re-syncs, taken"));
}

QTEST_GUILESS_MAIN(tst_ratelearner)
#include "tst_ratelearner.moc"
