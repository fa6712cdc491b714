#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "displayfake.h"
#include "uitest.h"

#include <QLabel>
#include <QToolButton>

// Layout of the display lines and placement of the display frame on a 1920 x 1080 screen.
class tst_display_layout : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void switchesFollowTheFile();
    void switchClickHidesLine();
    void clickedLineComesBackWithAllLinesHeight();
    void sampleText();
};

namespace {

enum Step {
    Defaults,
    Spacing20,
    HideLine2,
    HideLine2ThenLine1Taller,
    HideLine4,
    ReshowShorterLine,
    WideFramePushedLeft,
    WideFramePushedRight,
    FramePushedUp,
    HorizontalClampKeepsTop,
    AllLinesHeightLine2Hidden,
};

QList<int> tops(const winMain& w) {
    return {w.objRow1.y, w.objRow2.y, w.objRow3.y, w.objRow4.y};
}
QList<int> heights(const winMain& w) {
    return {w.objRow1.heig, w.objRow2.heig, w.objRow3.heig, w.objRow4.heig};
}

} // namespace

void tst_display_layout::layout_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("centre");

    const QList<int> h30{30, 30, 30, 30};
    QTest::newRow("defaults") << int(Defaults) << QList<int>{0, 30, 60, 90} << h30 << QRect(1, 1, 1918, 120)
                              << QPoint(960, 61);
    // Each later box overlaps the lower 20 pixels of the one above.
    QTest::newRow("spacing -20") << int(Spacing20) << QList<int>{0, 10, 20, 30} << h30
                                 << QRect(1, 31, 1918, 60) << QPoint(960, 61);
    QTest::newRow("line 2 hidden: line 3 takes its place")
        << int(HideLine2) << QList<int>{0, 30, 30, 60} << QList<int>{30, 0, 30, 30} << QRect(1, 16, 1918, 90)
        << QPoint(960, 61);
    QTest::newRow("line 2 hidden, line 1 made taller")
        << int(HideLine2ThenLine1Taller) << QList<int>{0, 50, 50, 80} << QList<int>{50, 0, 30, 30}
        << QRect(1, 6, 1918, 110) << QPoint(960, 61);
    QTest::newRow("line 4 hidden: frame ends at line 3")
        << int(HideLine4) << QList<int>{0, 30, 60, 90} << QList<int>{30, 30, 30, 0} << QRect(1, 16, 1918, 90)
        << QPoint(960, 61);
    QTest::newRow("line of 20 shown again with all-lines height 30")
        << int(ReshowShorterLine) << QList<int>{0, 30, 65, 95} << h30 << QRect(1, 1, 1918, 125)
        << QPoint(960, 63);
    QTest::newRow("too wide at the centre: pushed in to the left edge")
        << int(WideFramePushedLeft) << QList<int>{0, 30, 60, 90} << h30 << QRect(1, 1, 1000, 120)
        << QPoint(501, 61);
    QTest::newRow("too wide at the centre: pushed in from the right")
        << int(WideFramePushedRight) << QList<int>{0, 30, 60, 90} << h30 << QRect(919, 1, 1000, 120)
        << QPoint(1419, 61);
    QTest::newRow("below the screen: pushed up") << int(FramePushedUp) << QList<int>{0, 30, 60, 90} << h30
                                                 << QRect(1, 959, 1918, 120) << QPoint(960, 1019);
    // The horizontal clamp re-derives the vertical centre from the old top before the new
    // height is applied, so the frame keeps its top.
    QTest::newRow("horizontal clamp while the height changes keeps the top")
        << int(HorizontalClampKeepsTop) << QList<int>{0, 15, 30, 45} << QList<int>{15, 15, 15, 15}
        << QRect(1, 500, 1918, 60) << QPoint(960, 530);
    QTest::newRow("all-lines height with line 2 hidden keeps room for line 2")
        << int(AllLinesHeightLine2Hidden) << QList<int>{0, 40, 80, 120} << QList<int>{40, 40, 40, 40}
        << QRect(1, 1, 1918, 160) << QPoint(960, 81);
}

void tst_display_layout::layout() {
    QFETCH(int, step);
    QFETCH(QList<int>, tops);
    QFETCH(QList<int>, heights);
    QFETCH(QRect, frame);
    QFETCH(QPoint, centre);

    uitest::Sandbox box;
    winMain w;
    DisplayControls c(w);
    switch (Step(step)) {
    case Defaults:
        w.fRowsAdapt();
        break;
    case Spacing20:
        w.fRowsSpac(-20);
        break;
    case HideLine2:
        c.sho[1]->setChecked(false);
        c.sho[0]->setChecked(true);
        c.sho[2]->setChecked(true);
        c.sho[3]->setChecked(true);
        w.fShedNumb();
        break;
    case HideLine2ThenLine1Taller:
        c.hei[0]->setValue(w.objRow0.heig);
        for (int i : {0, 2, 3})
            c.sho[i]->setChecked(true);
        w.fShedNumb();
        c.hei[1]->setValue(50);
        w.fShedHeig(50);
        break;
    case HideLine4:
        w.gGridCols = 3;
        w.fRowsNumb();
        QCOMPARE(w.objRow4.savH, 30);
        break;
    case ReshowShorterLine:
        w.objRow3.heig = 20;
        w.objRow2.spac = 5;
        w.objRow2.savS = 5;
        w.objRow2.show = false;
        w.objRow3.show = false;
        w.fRowsNumbAdap();
        QCOMPARE(w.objRow3.savH, 20);
        w.objRow2.show = true;
        w.objRow3.show = true;
        w.fRowsNumbAdap();
        break;
    case WideFramePushedLeft:
        w.gRowsHcen = 100;
        w.fRowsDimH(1000);
        break;
    case WideFramePushedRight:
        w.gRowsHcen = 1800;
        w.fRowsDimH(1000);
        break;
    case FramePushedUp:
        w.gRowsVcen = 1070;
        w.fRowsAdapt();
        break;
    case HorizontalClampKeepsTop:
        w.gRowsHcen = 1000;
        w.gRowsVcen = 560;
        w.fraRows->iY = 500;
        w.fRowsDimV(15);
        break;
    case AllLinesHeightLine2Hidden:
        w.objRow2.show = false;
        w.fRowsNumbAdap();
        w.fRowsDimV(40);
        QVERIFY(!w.texRow2->isVisibleTo(w.fraRows));
        break;
    }

    QCOMPARE(::tops(w), tops);
    QCOMPARE(::heights(w), heights);
    QCOMPARE(QRect(w.fraRows->iX, w.fraRows->iY, w.fraRows->iW, w.fraRows->iH), frame);
    QCOMPARE(w.fraRows->geometry(), frame);
    QCOMPARE(QPoint(w.gRowsHcen, w.gRowsVcen), centre);
    QCOMPARE(w.butRowsCent->geometry(), QRect(centre - QPoint(8, 8), QSize(16, 16)));
    // Shown lines' boxes stand where their records say, as wide as the frame.
    const QLabel* labs[4] = {w.texRow1, w.texRow2, w.texRow3, w.texRow4};
    for (int n = 0; n < 4; ++n) {
        const objRows& r = n == 0 ? w.objRow1 : n == 1 ? w.objRow2 : n == 2 ? w.objRow3 : w.objRow4;
        QCOMPARE(labs[n]->isVisibleTo(w.fraRows), r.show);
        if (r.show) QCOMPARE(labs[n]->geometry(), QRect(0, r.y, frame.width(), r.heig));
    }
    // The frame never touches a screen edge.
    QVERIFY(frame.left() >= 1 && frame.left() + frame.width() <= 1919);
    QVERIFY(frame.top() >= 1 && frame.top() + frame.height() <= 1079);
}

// After a file of two lines per title is read, lines 3 and 4 are hidden and their settings
// columns covered, switches included; lines 1 and 2 keep usable switches.
void tst_display_layout::switchesFollowTheFile() {
    uitest::Sandbox box;
    winMain w;
    DisplayControls c(w);
    w.objRowsNumb.valu = 2;
    w.gGridCols = 2;
    w.fRowsChck();
    QCOMPARE(c.sho[0]->isChecked(), true);
    QCOMPARE(c.sho[1]->isChecked(), true);
    QCOMPARE(c.sho[2]->isChecked(), false);
    QCOMPARE(c.sho[3]->isChecked(), false);
    w.fRowsNumb();
    QCOMPARE(w.objRowsNumb.valu, 2);
    QCOMPARE(::heights(w), (QList<int>{30, 30, 0, 0}));
    QCOMPARE(w.fraRows->iH, 60);
    QCOMPARE(c.hei[3]->value(), 0);
    QCOMPARE(c.spa[3]->value(), 0);
    QCOMPARE(c.hei[1]->value(), 30);
    for (int n = 0; n < 2; ++n)
        QVERIFY(!c.hid[n]->isVisibleTo(w.winWind));
    for (int n = 2; n < 4; ++n) {
        QVERIFY(c.hid[n]->isVisibleTo(w.winWind));
        QCOMPARE(c.hid[n]->geometry(), QRect(249 + 90 * n, 28, 73, 205));
    }

    // A four-line file: everything comes back; the switch of a line the file uses stays free.
    w.objRowsNumb.valu = 4;
    w.gGridCols = 4;
    w.fRowsChck();
    w.fRowsNumb();
    QCOMPARE(::heights(w), (QList<int>{30, 30, 30, 30}));
    c.sho[2]->setChecked(false);
    w.fShedNumb();
    QCOMPARE(c.hid[2]->geometry(), QRect(429, 48, 73, 185));
    QVERIFY(c.hid[2]->isVisibleTo(w.winWind));
    QCOMPARE(w.objRowsNumb.valu, 4);
}

// Switching a line off through its switch, with the switch emitting no second change.
void tst_display_layout::switchClickHidesLine() {
    uitest::Sandbox box;
    winMain w;
    DisplayControls c(w);
    w.fRowsChck();
    QObject::connect(c.sho[3], &QRadioButton::toggled, &w, [&w](bool) { w.fShedNumb(); });
    c.sho[3]->setChecked(false);
    QCOMPARE(w.objRow4.show, false);
    QCOMPARE(w.objRowsNumb.valu, 3);
    QCOMPARE(w.fraRows->iH, 90);
    QVERIFY(!w.texRow4->isVisibleTo(w.fraRows));
    QCOMPARE(c.sho[3]->isChecked(), false);
}

// Hiding keeps a line's spacing; showing it again restores it and at least the all-lines height.
void tst_display_layout::clickedLineComesBackWithAllLinesHeight() {
    uitest::Sandbox box;
    winMain w;
    DisplayControls c(w);
    w.fRowsChck();
    w.fRowsSpac(8);
    QCOMPARE(c.spa[0]->value(), 8);
    QCOMPARE(c.spa[3]->value(), 8);
    c.sho[1]->setChecked(false);
    w.fShedNumb();
    QCOMPARE(w.objRow2.spac, 0);
    QCOMPARE(w.objRow2.savS, 8);
    // Spacing set while line 2 is hidden leaves its kept spacing alone.
    w.fRowsSpac(4);
    QCOMPARE(w.objRow2.savS, 8);
    QCOMPARE(w.objRow3.spac, 4);
    c.sho[1]->setChecked(true);
    w.fShedNumb();
    QCOMPARE(w.objRow2.spac, 8);
    QCOMPARE(::tops(w), (QList<int>{0, 34, 72, 106}));
    QCOMPARE(w.fraRows->iH, 136);
}

// With the settings window open and no file shown the lines carry sample text; the second-line
// options show on line 2; closing the window empties the lines and the display is always shown.
void tst_display_layout::sampleText() {
    uitest::Sandbox box;
    winMain w;
    const QString L = w.fL("fRowsInit");
    w.fRowsShow(0);
    w.butRowsCent->show();
    w.gSettShow = true;
    w.fRowsInit();
    QVERIFY(!w.butRowsCent->isVisibleTo(w.winWind));
    QVERIFY(w.fraRows->isVisibleTo(w.winWind));
    QCOMPARE(w.objRow1.text, L + " 1 - " + L + " 1");
    QCOMPARE(w.objRow2.text, L + " 2 - " + L + " 2");
    QCOMPARE(w.objRow4.text, L + " 4 - " + L + " 4");

    w.fRowsSeco(Qt::Checked);
    QCOMPARE(w.objRow2.text, L + " 2 / " + L + " 1");
    w.fRowsItal(Qt::Checked);
    QCOMPARE(w.objRow2.text, "<i>" + L + " 2 / " + L + " 1</i>");
    w.fRowsSeco(Qt::Unchecked);
    QCOMPARE(w.objRow2.text, "<i>" + L + " 2 - " + L + " 2</i>");
    QCOMPARE(w.objRow1.text, L + " 1 - " + L + " 1");

    w.gSettShow = false;
    w.fRowsInit();
    for (const objRows* r : {&w.objRow1, &w.objRow2, &w.objRow3, &w.objRow4})
        QVERIFY(r->text.isEmpty());

    // While the grid shows a title file the display is left alone.
    w.objRow1.text = "title";
    w.gGridShow = true;
    w.gSettShow = true;
    w.fRowsInit();
    QCOMPARE(w.objRow1.text, QString("title"));
}

QTEST_MAIN(tst_display_layout)
#include "tst_display_layout.moc"
