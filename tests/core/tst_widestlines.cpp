#include "WidestLines.h"

#include <QtTest>

class tst_widestlines : public QObject {
    Q_OBJECT
private slots:
    void ranking_data();
    void ranking();
    void rankingKeepsParallelEntries();
    void tooWide_data();
    void tooWide();
    void columnMaxima();
    void resetClearsAll();
};

namespace {

QList<int> ranked(const WidestLines& w) {
    QList<int> out;
    for (int v : w.leng)
        out << v;
    return out;
}

} // namespace

void tst_widestlines::ranking_data() {
    QTest::addColumn<QList<int>>("widths"); // display-font widths, in recording order
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("equal width keeps the first")
        << QList<int>{500, 400, 500} << QList<int>{400, 320, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("width zero never enters")
        << QList<int>{0, 0, 125} << QList<int>{100, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("division truncates, so 501 ties with 500")
        << QList<int>{500, 501, 502} << QList<int>{401, 400, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("ascending order is reversed")
        << QList<int>{125, 250, 375, 500} << QList<int>{400, 300, 200, 100, 0, 0, 0, 0, 0};
    QTest::newRow("tenth wider line pushes the ninth out")
        << QList<int>{125, 250, 375, 500, 625, 750, 875, 1000, 1125, 1250}
        << QList<int>{1000, 900, 800, 700, 600, 500, 400, 300, 200};
    QTest::newRow("tenth narrower line is not entered")
        << QList<int>{250, 375, 500, 625, 750, 875, 1000, 1125, 1250, 125}
        << QList<int>{1000, 900, 800, 700, 600, 500, 400, 300, 200};
    QTest::newRow("a line in the middle moves the rest down")
        << QList<int>{1250, 125, 625} << QList<int>{1000, 500, 100, 0, 0, 0, 0, 0, 0};
}

void tst_widestlines::ranking() {
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, expected);
    WidestLines w;
    int row = 0;
    for (int width : widths) {
        ++row;
        QVERIFY(w.record(10, width, 5, row, row, 3, 1918).isEmpty());
    }
    QCOMPARE(ranked(w), expected);
}

// All six values of an entry travel together when the ranking shifts.
void tst_widestlines::rankingKeepsParallelEntries() {
    WidestLines w;
    w.record(11, 250, 21, 1, 101, 3, 1918);
    w.record(12, 500, 22, 2, 102, 4, 1918);
    w.record(13, 375, 23, 3, 103, 5, 1918);
    const int grid[] = {12, 13, 11, 0};
    const int chars[] = {22, 23, 21, 0};
    const int rows[] = {2, 3, 1, 0};
    const int colo[] = {4, 5, 3, 0};
    const int line[] = {102, 103, 101, 0};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(w.grid[i], grid[i]);
        QCOMPARE(w.chars[i], chars[i]);
        QCOMPARE(w.rows[i], rows[i]);
        QCOMPARE(w.colo[i], colo[i]);
        QCOMPARE(w.line[i], line[i]);
    }
}

void tst_widestlines::tooWide_data() {
    QTest::addColumn<int>("leng");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("problem");
    // 1918 usable pixels: 2397 / 1.25 = 1917.6 -> 1917, 2398 -> 1918.4 -> 1918, 2399 -> 1919.2 -> 1919.
    QTest::newRow("narrower") << 2397 << 7 << QString();
    QTest::newRow("exactly the usable width") << 2398 << 7 << QString();
    QTest::newRow("one pixel more") << 2399 << 7 << QString("|7 - Line is too wide");
    QTest::newRow("names the given line") << 5000 << 123 << QString("|123 - Line is too wide");
}

void tst_widestlines::tooWide() {
    QFETCH(int, leng);
    QFETCH(int, line);
    QFETCH(QString, problem);
    WidestLines w;
    QCOMPARE(w.record(10, leng, 3, 1, line, 3, 1918), problem);
    QVERIFY(w.leng[0] > 0); // a too-wide line is still ranked
}

void tst_widestlines::columnMaxima() {
    WidestLines w;
    w.record(90, 10, 1, 1, 1, 5, 1918);
    QCOMPARE(QList<int>(std::begin(w.colu), std::end(w.colu)), (QList<int>{0, 0, 90, 0}));
    w.record(80, 10, 1, 2, 2, 5, 1918); // narrower: the maximum stays
    w.record(70, 10, 1, 3, 3, 3, 1918);
    w.record(300, 10, 1, 4, 4, 1, 1918); // time code columns keep no maximum
    w.record(300, 10, 1, 4, 4, 7, 1918);
    QCOMPARE(QList<int>(std::begin(w.colu), std::end(w.colu)), (QList<int>{70, 0, 90, 0}));
    w.record(40, 10, 1, 5, 5, 6, 1918);
    QCOMPARE(w.colu[3], 40);
}

void tst_widestlines::resetClearsAll() {
    WidestLines w;
    for (int i = 1; i <= 12; ++i)
        w.record(i * 10, i * 100, i, i, i, 3 + i % 4, 1918);
    w.reset();
    for (int i = 0; i < WidestLines::kRanks; ++i) {
        QCOMPARE(w.grid[i] + w.leng[i] + w.chars[i] + w.rows[i] + w.colo[i] + w.line[i], 0);
    }
    for (int v : w.colu)
        QCOMPARE(v, 0);
}

QTEST_GUILESS_MAIN(tst_widestlines)
#include "tst_widestlines.moc"
