/*
 * Feeds chosen lines to record() and compares the arrays of a WidestLines with the result
 * expected: nine ranked entries held in parallel arrays, and the largest grid width for columns 3
 * to 6. The display width given to record() is kept as four fifths of itself, cut to a whole
 * number, and both order and ties go by that kept value. Each test function builds its own object,
 * so no state passes between them. The two _data functions supply the rows that ranking() and
 * mayChange() fetch by column name, so the names must agree on both sides.
 */
#include "WidestLines.h"

#include <QtTest>

class tst_widestlines : public QObject {
    Q_OBJECT
private slots:
    void ranking_data();
    void ranking();
    void rankingKeepsParallelEntries();
    void mayChange_data();
    void mayChange();
    void tooWideIsRanked();
    void columnMaxima();
    void resetClearsAll();
};

namespace {

// Unused ranks are copied too, as zeros, so an expected list has to fill all nine places.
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

    // 500 is kept as 400 and 400 as 320; the third line ties with the first and is dropped rather
    // than listed twice.
    QTest::newRow("equal width keeps the first")
        << QList<int>{500, 400, 500} << QList<int>{400, 320, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("width zero never enters")
        << QList<int>{0, 0, 125} << QList<int>{100, 0, 0, 0, 0, 0, 0, 0, 0};
    // 501 gives 400.8, cut to 400, which ties with 500; 502 gives 401.6, cut to 401, and goes on
    // top.
    QTest::newRow("division truncates, so 501 ties with 500")
        << QList<int>{500, 501, 502} << QList<int>{401, 400, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("ascending order is reversed")
        << QList<int>{125, 250, 375, 500} << QList<int>{400, 300, 200, 100, 0, 0, 0, 0, 0};
    // The last line, kept as 1000, enters at the top, and the 100 that came from 125 falls off the
    // end.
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
        w.record(10, width, 5, row, row, 3);
    }
    QCOMPARE(ranked(w), expected);
}

// All six values of an entry travel together when the ranking shifts.
void tst_widestlines::rankingKeepsParallelEntries() {
    WidestLines w;
    w.record(11, 250, 21, 1, 101, 3);
    w.record(12, 500, 22, 2, 102, 4);
    w.record(13, 375, 23, 3, 103, 5);
    // The kept widths are 400, 300 and 200, so the second line leads, then the third, then the
    // first, which was moved down twice. The numbers differ between lines, so an array left out of
    // a shift shows up. The fourth place is still zero.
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

// Whether a line of at most the given widths could change the statistics: the quick path of the
// measuring skips the lines for which this is false, so it must never be false where recording
// would change anything.
void tst_widestlines::mayChange_data() {
    QTest::addColumn<QList<int>>("widths"); // display-font widths recorded before, in column 3
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("leng");
    QTest::addColumn<int>("colu");
    QTest::addColumn<bool>("may");
    const QList<int> lNine{1250, 1125, 1000, 875, 750, 625, 500, 375, 250}; // keys 1000 .. 200
    QTest::newRow("empty ranking: any width") << QList<int>{} << 0 << 125 << 3 << true;
    QTest::newRow("empty ranking: width 0 enters nowhere") << QList<int>{} << 0 << 0 << 3 << false;
    // The ninth key is 200: 249 gives 199 and 250 gives 200, neither enough, while 252 gives 201
    // and would enter.
    QTest::newRow("full: narrower than the ninth") << lNine << 5 << 249 << 3 << false;
    QTest::newRow("full: as wide as the ninth") << lNine << 5 << 250 << 3 << false;
    QTest::newRow("full: wider than the ninth") << lNine << 5 << 252 << 3 << true;
    // From here on the width 100 gives 80, below the ninth, so the grid text alone decides: 11
    // beats the 10 recorded in column 3, and 1 beats the 0 of the unused column 4.
    QTest::newRow("full: a wider grid text") << lNine << 11 << 100 << 3 << true;
    QTest::newRow("full: as wide a grid text") << lNine << 10 << 100 << 3 << false;
    QTest::newRow("full: a wide grid text in an empty column") << lNine << 1 << 100 << 4 << true;
    QTest::newRow("full: grid text outside the line columns") << lNine << 99 << 100 << 2 << false;
}

void tst_widestlines::mayChange() {
    QFETCH(QList<int>, widths);
    QFETCH(int, grid);
    QFETCH(int, leng);
    QFETCH(int, colu);
    QFETCH(bool, may);
    WidestLines w;
    int row = 0;
    for (int width : widths) {
        ++row;
        w.record(10, width, 5, row, row, 3);
    }
    QCOMPARE(w.mayChange(grid, leng, colu), may);
    // and when it says no, recording changes nothing indeed
    if (!may) {
        // Copied before recording. Row 99 is in no earlier entry, so replacing an entry of equal
        // width would show in rows even with leng unchanged.
        const WidestLines before = w;
        w.record(grid, leng, 1, 99, 99, colu);
        QCOMPARE(QList<int>(std::begin(w.leng), std::end(w.leng)),
                 QList<int>(std::begin(before.leng), std::end(before.leng)));
        QCOMPARE(QList<int>(std::begin(w.rows), std::end(w.rows)),
                 QList<int>(std::begin(before.rows), std::end(before.rows)));
        QCOMPARE(QList<int>(std::begin(w.colu), std::end(w.colu)),
                 QList<int>(std::begin(before.colu), std::end(before.colu)));
    }
}

// A line too wide for any screen is ranked like any other.
void tst_widestlines::tooWideIsRanked() {
    WidestLines w;
    w.record(10, 5000, 3, 1, 123, 3);
    QCOMPARE(w.leng[0], 4000);
    QCOMPARE(w.line[0], 123);
}

void tst_widestlines::columnMaxima() {
    WidestLines w;
    w.record(90, 10, 1, 1, 1, 5);
    // Column 5 is kept at index 2, since the array starts with column 3. The extra parentheses
    // stop the macro from splitting its arguments at the commas inside the braces.
    QCOMPARE(QList<int>(std::begin(w.colu), std::end(w.colu)), (QList<int>{0, 0, 90, 0}));
    w.record(80, 10, 1, 2, 2, 5); // narrower: the maximum stays
    // The width 10 ties in the ranking with the lines before, yet the column maximum is still
    // taken: the two are kept independently.
    w.record(70, 10, 1, 3, 3, 3);
    w.record(300, 10, 1, 4, 4, 1); // time code columns keep no maximum
    w.record(300, 10, 1, 4, 4, 7);
    QCOMPARE(QList<int>(std::begin(w.colu), std::end(w.colu)), (QList<int>{70, 0, 90, 0}));
    w.record(40, 10, 1, 5, 5, 6);
    QCOMPARE(w.colu[3], 40);
}

void tst_widestlines::resetClearsAll() {
    WidestLines w;
    // Twelve rising widths overfill the nine ranks, and 3 + i % 4 runs through columns 3 to 6, so
    // no rank or maximum is zero before the reset.
    for (int i = 1; i <= 12; ++i)
        w.record(i * 10, i * 100, i, i, i, 3 + i % 4);
    w.reset();
    for (int i = 0; i < WidestLines::kRanks; ++i) {
        QCOMPARE(w.grid[i] + w.leng[i] + w.chars[i] + w.rows[i] + w.colo[i] + w.line[i], 0);
    }
    for (int v : w.colu)
        QCOMPARE(v, 0);
}

QTEST_GUILESS_MAIN(tst_widestlines)
#include "tst_widestlines.moc"
