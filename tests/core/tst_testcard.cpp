/*
 * Checks testCardLines against a table of screen sizes, run once for each row that lines_data
 * adds. Spacing, count and middle are compared first, then the positions. Lines lie at multiples
 * of the spacing, apart from the last, which is one pixel back.
 */
#include "TestCard.h"

#include <QtTest>

class tst_testcard : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
};

void tst_testcard::lines_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("keep"); // the other direction's spacing, 0 for the first direction
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("middle");
    QTest::newRow("1080 high") << 1080 << 0 << 20 << 55 << 1079 << 27;
    QTest::newRow("1920 wide") << 1920 << 20 << 20 << 97 << 1919 << 48;
    QTest::newRow("768 high, a multiple of 8") << 768 << 0 << 16 << 49 << 767 << 24;
    // 86 lines at a spacing of 16 would end at 85 * 16 = 1360; the last is expected at 1359. The
    // middle is an index, not a pixel: 86 / 2 = 43.
    QTest::newRow("1366 wide keeps 16") << 1366 << 16 << 16 << 86 << 1359 << 43;
    QTest::newRow("1366 wide keeps 20") << 1366 << 20 << 20 << 69 << 1359 << 34;
    QTest::newRow("1001 high, neither: 20") << 1001 << 0 << 20 << 51 << 999 << 25;
    QTest::newRow("3200 wide, two screens") << 3200 << 20 << 20 << 161 << 3199 << 80;
    QTest::newRow("3840 wide, 4K") << 3840 << 20 << 20 << 193 << 3839 << 96;
    QTest::newRow("1050 high, not a multiple of 20") << 1050 << 0 << 20 << 53 << 1039 << 26;
    QTest::newRow("empty") << 0 << 0 << 20 << 0 << -1 << 0;
}

void tst_testcard::lines() {
    QFETCH(int, size);
    QFETCH(int, keep);
    const TestCardLines l = testCardLines(size, keep);
    QTEST(l.spacing, "spacing");
    QTEST(l.count, "count");
    QTEST(l.middle(), "middle");
    // The empty row leaves here, since there is no line to ask a position of; its last value, -1,
    // is not compared.
    if (l.count == 0) return;
    QTEST(l.position(l.count - 1), "last");
    QCOMPARE(l.position(0), 0);
    // every line lies on the screen, evenly spaced but for the last one
    for (int i = 1; i < l.count - 1; ++i)
        QCOMPARE(l.position(i), i * l.spacing);
    QVERIFY(l.position(l.count - 1) < size);
}

QTEST_GUILESS_MAIN(tst_testcard)
#include "tst_testcard.moc"
