#include "PlayClock.h"

#include <QtTest>

// The playback clock's arithmetic: reading time texts, moving the clock within the day,
// the jump step in milliseconds and the speed read-out.
class tst_playclock : public QObject {
    Q_OBJECT
private slots:
    void timeText_data();
    void timeText();
    void move_data();
    void move();
    void jumpMsec();
    void speedText_data();
    void speedText();
    void beat_data();
    void beat();
    void rateUnits();
};

void tst_playclock::timeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("want");
    QTest::newRow("time in") << "00:01:10,680" << QTime(0, 1, 10, 680);
    QTest::newRow("last of the day") << "23:59:59,999" << QTime(23, 59, 59, 999);
    QTest::newRow("start row") << "00:00:00,000" << QTime(0, 0);
    // The end row's times convert to zero, so the clock is always past them.
    QTest::newRow("end row") << "99:99:99,999" << QTime(0, 0);
    QTest::newRow("hours 99, other parts ignored") << "99:00:05,000" << QTime(0, 0);
    QTest::newRow("part not a number counts 0") << "0a:01:xx,5zz" << QTime(0, 1, 0, 0);
    QTest::newRow("dot before the milliseconds") << "00:00:02.250" << QTime(0, 0, 2, 250);
    QTest::newRow("short text") << "00:02" << QTime(0, 2);
    QTest::newRow("empty") << "" << QTime(0, 0);
    // Out of range: the null time, earlier than every valid time.
    QTest::newRow("hours 25") << "25:00:00,000" << QTime();
    QTest::newRow("minutes 61") << "00:61:00,000" << QTime();
    QTest::newRow("negative part") << "-1:00:00,000" << QTime();
}

void tst_playclock::timeText() {
    QFETCH(QString, text);
    QFETCH(QTime, want);
    const QTime got = playClockTime(text);
    QCOMPARE(got.isValid(), want.isValid());
    if (want.isValid())
        QCOMPARE(got, want);
    else
        QVERIFY(got < QTime(0, 0));
}

void tst_playclock::move_data() {
    QTest::addColumn<QTime>("from");
    QTest::addColumn<int>("msec");
    QTest::addColumn<QTime>("want");
    QTest::newRow("one beat") << QTime(0, 1, 10, 680) << 100 << QTime(0, 1, 10, 780);
    QTest::newRow("beat and jump") << QTime(0, 1, 10, 680) << 300 << QTime(0, 1, 10, 980);
    QTest::newRow("back across a minute") << QTime(0, 2, 0, 50) << -100 << QTime(0, 1, 59, 950);
    // A backward jump near the start stops at zero instead of wrapping to the end of the day.
    QTest::newRow("below zero") << QTime(0, 0, 0, 200) << -900 << QTime(0, 0);
    QTest::newRow("exactly to zero") << QTime(0, 0, 0, 100) << -100 << QTime(0, 0);
    QTest::newRow("past the end of the day") << QTime(23, 59, 59, 950) << 100 << QTime(23, 59, 59, 999);
    // A clock set from an unreadable time still runs.
    QTest::newRow("null clock") << QTime() << 100 << QTime(0, 0, 0, 100);
}

void tst_playclock::move() {
    QFETCH(QTime, from);
    QFETCH(int, msec);
    QFETCH(QTime, want);
    QCOMPARE(playClockMove(from, msec), want);
}

// Every step the settings offer, also when it was reached by adding tenths.
void tst_playclock::jumpMsec() {
    double dSum = 0.0;
    for (int i = 1; i <= 10; ++i) {
        dSum += 0.1;
        QCOMPARE(playJumpMsec(i / 10.0), i * 100);
        QCOMPARE(playJumpMsec(dSum), i * 100);
    }
    QCOMPARE(playJumpMsec(0.25), 250);
    QCOMPARE(playJumpMsec(0.2559), 255);
}

void tst_playclock::speedText_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("want");
    QTest::newRow("normal") << kRateOne << "";
    QTest::newRow("+1 %") << 10100 << "1.01";
    QTest::newRow("+3 %") << 10300 << "1.03";
    QTest::newRow("-3 %") << 9700 << "0.97";
    QTest::newRow("fastest") << kRateMax << "9.00";
    QTest::newRow("slowest") << kRateMin << "0.50";
    QTest::newRow("finer digits") << 10427 << "1.0427";
    QTest::newRow("one finer digit") << 10010 << "1.0010";
    QTest::newRow("slower, finer") << 9590 << "0.9590";
}

void tst_playclock::speedText() {
    QFETCH(int, rate);
    QFETCH(QString, want);
    QCOMPARE(playSpeedText(rate), want);
}

void tst_playclock::beat_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<qint64>("want"); // milliseconds after that many ticks
    QTest::newRow("normal") << kRateOne << 10 << qint64(1000);
    QTest::newRow("+1 %") << 10100 << 10 << qint64(1010);
    QTest::newRow("25/23.976 for an hour") << 10427 << 36000 << qint64(3753720);
    QTest::newRow("23.976/25 for an hour") << 9590 << 36000 << qint64(3452400);
    QTest::newRow("fastest") << kRateMax << 3 << qint64(2700);
    QTest::newRow("a hundredth of a millisecond a tick") << 10001 << 99 << qint64(9900);
    QTest::newRow("and the hundredth tick carries it") << 10001 << 100 << qint64(10001);
}

// The parts of a millisecond are carried, never lost: the clock gains what its speed says.
void tst_playclock::beat() {
    QFETCH(int, rate);
    QFETCH(int, ticks);
    QFETCH(qint64, want);
    int iRest = 0;
    qint64 iSum = 0;
    for (int i = 0; i < ticks; ++i) {
        const int iBeat = playClockBeat(100, rate, iRest);
        QVERIFY(iBeat >= 100 * rate / kRateOne && iBeat <= 100 * rate / kRateOne + 1);
        iSum += iBeat;
    }
    QCOMPARE(iSum, want);
}

void tst_playclock::rateUnits() {
    QCOMPARE(playRateUnits(1.0427), 10427);
    QCOMPARE(playRateUnits(1.04271), 10427);
    QCOMPARE(playRateUnits(double(1.0427f)), 10427); // as a float comes over the network
    QCOMPARE(playRateUnits(0.5), kRateMin);
    QCOMPARE(playRateUnits(9.0), kRateMax);
    QCOMPARE(playRateUnits(0.49), 0);
    QCOMPARE(playRateUnits(9.01), 0);
    QCOMPARE(playRateUnits(std::nan("")), 0);
    QCOMPARE(playRateUnits(-1.0), 0);
    for (const FrameRatio& r : kFrameRatios) {
        const QStringList l = QString(r.name).split('/');
        const double d = l.size() == 2 ? l[0].toDouble() / l[1].toDouble() : 1.0;
        QCOMPARE(r.rate, playRateUnits(d));
    }
}

QTEST_GUILESS_MAIN(tst_playclock)
#include "tst_playclock.moc"
