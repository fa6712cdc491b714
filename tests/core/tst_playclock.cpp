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
    QTest::addColumn<int>("acce");
    QTest::addColumn<QString>("want");
    QTest::newRow("normal") << 0 << "";
    QTest::newRow("+1") << 1 << "1.01";
    QTest::newRow("+3") << 3 << "1.03";
    QTest::newRow("-3") << -3 << "0.97";
    QTest::newRow("fastest") << 800 << "9.00";
    QTest::newRow("slowest") << -50 << "0.50";
}

void tst_playclock::speedText() {
    QFETCH(int, acce);
    QFETCH(QString, want);
    QCOMPARE(playSpeedText(100, acce), want);
}

QTEST_GUILESS_MAIN(tst_playclock)
#include "tst_playclock.moc"
