/*
 * Puts the display frame at a known rectangle, changes it by a direct call, a key or a mouse
 * event, and checks that everything derived from its geometry still agrees. The frame's own fields
 * are the starting point: place() writes them and has the window apply them, and frame() reads
 * them back for comparison with the real widget, the stored centre, the marker and the labels. The
 * read-outs are switched by a toggle, so a test that reads them calls fShedStatShow() once,
 * counting on a window that starts with them off. DisplayControls has to be built before that
 * call, because the labels are read through it.
 */
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "displayfake.h"
#include "openhelp.h"
#include "uitest.h"

#include <QMouseEvent>
#include <QToolButton>

// Fitting the display to the projection on a 1920 x 1080 screen: the one- and five-pixel moves
// with their refusals and clamps, the keys that reach them, the centre marker, dragging, and
// the spin boxes and read-outs that follow every change of geometry.
class tst_display_move : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test function and again for each data
    // row, so a toggle or a move made in one row does not carry into the next.
    void init();
    void cleanup();
    // Qt Test pairs a table with its test by the _data suffix; renaming one without the other
    // leaves the test without its rows.
    void moves_data();
    void moves();
    void keysMove_data();
    void keysMove();
    void centreMarker();
    void testCardFollowsMoves();
    void dragHidesMarkerAndIsReported();
    void spinBoxesFollow_data();
    void spinBoxesFollow();
    void readOuts();
    void readOutsFollowGridAndBar();

private:
    // Puts the frame at pRect through the frame's own fields, as the layout does.
    void place(const QRect& pRect);
    QRect frame() const;
};

void tst_display_move::init() {
    QVERIFY(start());
}

void tst_display_move::cleanup() {
    stop();
}

// The fields are written unclamped, so callers pass a rectangle that already lies inside the
// margin. fRowsFram() must also bring the centre along: moves() reads the centre right after this
// call and, for a refused move, expects it to be that of the placed rectangle.
void tst_display_move::place(const QRect& pRect) {
    w->fraRows->iX = pRect.x();
    w->fraRows->iY = pRect.y();
    w->fraRows->iW = pRect.width();
    w->fraRows->iH = pRect.height();
    w->fRowsFram();
}

// Reads the fields and not the widget's geometry, so that a test can compare the two and notice a
// move that changed one without the other.
QRect tst_display_move::frame() const {
    return QRect(w->fraRows->iX, w->fraRows->iY, w->fraRows->iW, w->fraRows->iH);
}

namespace {

using Move = void (winMain::*)();

// Looks a member function up by the text in the "move" column. An unknown name yields a null
// member pointer, which must not be called, so each name in the table has to match a key here
// exactly.
Move moveNamed(const QString& pName) {
    static const QHash<QString, Move> moves{
        {"up", &winMain::fRowsLocU},
        {"left", &winMain::fRowsLocL},
        {"right", &winMain::fRowsLocR},
        {"down", &winMain::fRowsLocD},
        {"up fast", &winMain::fRowsLocUFast},
        {"left fast", &winMain::fRowsLocLFast},
        {"right fast", &winMain::fRowsLocRFast},
        {"down fast", &winMain::fRowsLocDFast},
    };
    return moves.value(pName);
}

} // namespace

void tst_display_move::moves_data() {
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QString>("move");
    QTest::addColumn<QPoint>("after");

    // Right limit for a 1000-wide frame: 1919 - 1000 = 919; bottom limit for 120 high: 959.
    QTest::newRow("left at 1: refused") << QRect(1, 500, 1000, 120) << "left" << QPoint(1, 500);
    QTest::newRow("left fast at 1: refused") << QRect(1, 500, 1000, 120) << "left fast" << QPoint(1, 500);
    QTest::newRow("left at 2") << QRect(2, 500, 1000, 120) << "left" << QPoint(1, 500);
    // 3 - 5 = -2 lies outside the margin, so the step is shortened to end at 1. From 6 the same
    // step lands on 1 without any clamp.
    QTest::newRow("left fast at 3: clamped to 1")
        << QRect(3, 500, 1000, 120) << "left fast" << QPoint(1, 500);
    QTest::newRow("left fast at 6") << QRect(6, 500, 1000, 120) << "left fast" << QPoint(1, 500);
    QTest::newRow("left fast at 100") << QRect(100, 500, 1000, 120) << "left fast" << QPoint(95, 500);
    QTest::newRow("right at the limit: refused") << QRect(919, 500, 1000, 120) << "right" << QPoint(919, 500);
    QTest::newRow("right fast at the limit: refused")
        << QRect(919, 500, 1000, 120) << "right fast" << QPoint(919, 500);
    // 917 + 5 = 922 passes the limit of 919, so the frame moves by two only.
    QTest::newRow("right fast two short: exactly two")
        << QRect(917, 500, 1000, 120) << "right fast" << QPoint(919, 500);
    QTest::newRow("right one short") << QRect(918, 500, 1000, 120) << "right" << QPoint(919, 500);
    QTest::newRow("right fast in the open") << QRect(100, 500, 1000, 120) << "right fast" << QPoint(105, 500);
    // At width 1918 the right limit is 1919 - 1918 = 1, the same as the left one, which leaves no
    // room sideways.
    QTest::newRow("full width: right refused") << QRect(1, 1, 1918, 120) << "right" << QPoint(1, 1);
    QTest::newRow("up at 1: refused") << QRect(400, 1, 1000, 120) << "up" << QPoint(400, 1);
    QTest::newRow("up fast at 1: refused") << QRect(400, 1, 1000, 120) << "up fast" << QPoint(400, 1);
    QTest::newRow("up fast at 3: clamped to 1") << QRect(400, 3, 1000, 120) << "up fast" << QPoint(400, 1);
    QTest::newRow("up") << QRect(400, 300, 1000, 120) << "up" << QPoint(400, 299);
    QTest::newRow("down at the limit: refused") << QRect(400, 959, 1000, 120) << "down" << QPoint(400, 959);
    QTest::newRow("down fast at the limit: refused")
        << QRect(400, 959, 1000, 120) << "down fast" << QPoint(400, 959);
    // 956 + 5 = 961 is cut back to the bottom limit, 1079 - 120 = 959.
    QTest::newRow("down fast three short: clamped")
        << QRect(400, 956, 1000, 120) << "down fast" << QPoint(400, 959);
    QTest::newRow("down") << QRect(400, 300, 1000, 120) << "down" << QPoint(400, 301);
    QTest::newRow("down fast") << QRect(400, 300, 1000, 120) << "down fast" << QPoint(400, 305);
}

// Every move leaves the frame inside the one-pixel margin, applied to the widget, with the
// centre, its marker and the read-outs following; a refused move changes nothing at all.
void tst_display_move::moves() {
    QFETCH(QRect, before);
    QFETCH(QString, move);
    QFETCH(QPoint, after);
    DisplayControls c(*w);
    // Switched on before the frame is placed, so that readBefore holds the text for the starting
    // place and not an empty label.
    w->fShedStatShow();
    place(before);
    const QPoint centreBefore(w->gRowsHcen, w->gRowsVcen);
    const QString readBefore = c.stat[2]->text();

    (w.get()->*moveNamed(move))();

    // A move may change the position only; the size is taken over from the starting rectangle.
    const QRect want(after, before.size());
    QCOMPARE(frame(), want);
    QCOMPARE(w->fraRows->geometry(), want);
    // The halves are whole-number divisions. A 1000 x 120 frame at 95,500 has its centre at
    // 595,560.
    QCOMPARE(QPoint(w->gRowsHcen, w->gRowsVcen),
             want.topLeft() + QPoint(want.width() / 2, want.height() / 2));
    // The marker is 16 pixels square, so its corner lies 8 pixels left of and above the centre.
    QCOMPARE(w->butRowsCent->pos(), QPoint(w->gRowsHcen - 8, w->gRowsVcen - 8));
    QCOMPARE(c.stat[2]->text(), QString("Lines location = %1,%2").arg(after.x()).arg(after.y()));
    // An unchanged corner marks a refused row. The centre and the text are then compared with the
    // values taken before the call, not just with the expected ones.
    if (after == before.topLeft()) {
        QCOMPARE(QPoint(w->gRowsHcen, w->gRowsVcen), centreBefore);
        QCOMPARE(c.stat[2]->text(), readBefore);
    }
    // The sum of left and width is used because QRect::right() is one less. A 1000-wide frame at
    // 919 gives 1919, the largest sum allowed.
    QVERIFY(want.left() >= 1 && want.left() + want.width() <= 1919);
    QVERIFY(want.top() >= 1 && want.top() + want.height() <= 1079);
}

void tst_display_move::keysMove_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<QPoint>("shift");
    const Qt::KeyboardModifiers none, pad(Qt::KeypadModifier), shift(Qt::ShiftModifier),
        ctrl(Qt::ControlModifier);
    // The typed parameter lets the rows write a shift as {0, -1}; a braced list cannot be streamed
    // into a test row directly.
    auto row = [](const char* name, int key, Qt::KeyboardModifiers mods, QPoint by) {
        QTest::newRow(name) << key << mods << by;
    };
    row("Page Up", Qt::Key_PageUp, none, {0, -1});
    row("Page Down", Qt::Key_PageDown, none, {0, 1});
    row("Home", Qt::Key_Home, none, {-1, 0});
    row("End", Qt::Key_End, none, {1, 0});
    row("Shift Page Up", Qt::Key_PageUp, shift, {0, -5});
    row("Shift Page Down", Qt::Key_PageDown, shift, {0, 5});
    row("Shift Home", Qt::Key_Home, shift, {-5, 0});
    row("Shift End", Qt::Key_End, shift, {5, 0});
    row("Ctrl Up", Qt::Key_Up, ctrl, {0, -1});
    row("Ctrl Down", Qt::Key_Down, ctrl, {0, 1});
    row("Ctrl Left", Qt::Key_Left, ctrl, {-1, 0});
    row("Ctrl Right", Qt::Key_Right, ctrl, {1, 0});
    // Each keypad key is tried as its digit and as its navigation key, since Num Lock decides
    // which of the two arrives.
    row("KP 9", Qt::Key_9, pad, {0, -1});
    row("KP Page Up", Qt::Key_PageUp, pad, {0, -1});
    row("KP 3", Qt::Key_3, pad, {0, 1});
    row("KP Page Down", Qt::Key_PageDown, pad, {0, 1});
    row("KP 7", Qt::Key_7, pad, {-1, 0});
    row("KP Home", Qt::Key_Home, pad, {-1, 0});
    row("KP 1", Qt::Key_1, pad, {1, 0});
    row("KP End", Qt::Key_End, pad, {1, 0});
    // A zero shift means the frame must stay put: these combinations are not taken as their
    // simpler forms, Ctrl Up and KP 9.
    row("Ctrl Shift Up is nothing", Qt::Key_Up, ctrl | shift, {0, 0});
    row("Shift KP 9 is nothing", Qt::Key_9, pad | shift, {0, 0});
}

// The keys reach the moves from the background and from the display frame itself.
void tst_display_move::keysMove() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QPoint, shift);
    // Far enough from the edges that two five-pixel steps are never clamped; an 800-wide frame
    // could go as far as 1119.
    place(QRect(500, 500, 800, 120));
    QTest::keyClick(w->winWind, Qt::Key(key), mods);
    QCOMPARE(frame().topLeft(), QPoint(500, 500) + shift);
    QTest::keyClick(w->fraRows, Qt::Key(key), mods);
    // The second key starts from where the first one ended, hence twice the shift: Shift End goes
    // from 500 to 505 and then to 510. This time the widget itself is checked, after the fields
    // above.
    QCOMPARE(w->fraRows->geometry().topLeft(), QPoint(500, 500) + 2 * shift);
}

// "Show center" shows the marker at the frame's centre, a second time hides it; a click on
// the marker hides it too.
void tst_display_move::centreMarker() {
    place(QRect(100, 200, 600, 90));
    w->gRowsHcen = 5; // stale: the marker is put where the frame really is
    w->fRowsLocC();
    QVERIFY(!w->butRowsCent->isHidden());
    // The centre is 100 + 600 / 2 = 400 and 200 + 90 / 2 = 245; the stale 5 must not show up here.
    QCOMPARE(w->butRowsCent->geometry(), QRect(400 - 8, 245 - 8, 16, 16));
    w->fRowsLocC();
    QVERIFY(w->butRowsCent->isHidden());
    w->fRowsLocC();
    QTest::mouseClick(w->butRowsCent, Qt::LeftButton);
    QVERIFY(w->butRowsCent->isHidden());
    // A move with the marker shown carries it along.
    w->fRowsLocC();
    w->fRowsLocRFast();
    QVERIFY(!w->butRowsCent->isHidden());
    QCOMPARE(w->butRowsCent->pos(), QPoint(405 - 8, 245 - 8));
}

// With the test card on, the red frame and the display's tag follow every move.
void tst_display_move::testCardFollowsMoves() {
    w->fTestTogg();
    place(QRect(100, 200, 600, 90));
    w->fRowsLocRFast();
    w->fRowsLocD();
    // The moves end at 105,201. The red frame lies one pixel outside the display on each side, so
    // it starts at 104,200 and is two pixels wider and higher, while the tag gives the display's
    // own numbers.
    QCOMPARE(w->fraTestRows->geometry(), QRect(104, 200, 602, 92));
    QCOMPARE(w->butTestRows->text(), QString("x:105 y:201\nw:600 h:90"));
}

// Dragging the display hides the marker and reports the new place in the spin boxes and the
// read-outs.
void tst_display_move::dragHidesMarkerAndIsReported() {
    DisplayControls c(*w);
    w->fShedStatShow();
    place(QRect(100, 200, 600, 90));
    // The marker has to be showing first, or its being hidden after the drag would prove nothing.
    w->fRowsLocC();
    const QPoint start = w->fraRows->mapToGlobal(QPoint(10, 10));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->fraRows, &press);
    // A move event names no button of its own and carries the held one separately. Both positions
    // are shifted by 30,20 from the press, so local and global coordinates tell the same story.
    QMouseEvent drag(QEvent::MouseMove, QPointF(40, 30), QPointF(start + QPoint(30, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->fraRows, &drag);
    // sendEvent() delivers at once, so the result can be read without waiting: 100,200 plus 30,20
    // is 130,220, and the centre becomes 430,265.
    QCOMPARE(w->fraRows->geometry(), QRect(130, 220, 600, 90));
    QVERIFY(w->butRowsCent->isHidden());
    QCOMPARE(QPoint(w->gRowsHcen, w->gRowsVcen), QPoint(430, 265));
    QCOMPARE(c.stat[1]->text(), QString("Lines center = 430,265"));
    QCOMPARE(c.stat[2]->text(), QString("Lines location = 130,220"));
    QCOMPARE(c.dimH->value(), 600);
}

void tst_display_move::spinBoxesFollow_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("a move") << "move";
    QTest::newRow("a width set") << "width";
    QTest::newRow("a SubRip file read") << "file";
    QTest::newRow("per-line values") << "lines";
}

// After each change every spin box shows its record's value; none of them called back.
void tst_display_move::spinBoxesFollow() {
    QFETCH(QString, change);
    DisplayControls c(*w);
    // The counter is connected after the window is set up, so it sees only what the change below
    // causes. A spin box emits valueChanged when setValue() alters it, so a count of zero means
    // the refresh kept these signals from getting out.
    int calls = 0;
    auto count = [&calls]() { ++calls; };
    for (QSpinBox* s : {c.dimH, c.dimV, c.spac, c.outl})
        connect(s, &QSpinBox::valueChanged, count);
    for (int n = 0; n < 5; ++n) {
        connect(c.hei[n], &QSpinBox::valueChanged, count);
        connect(c.out[n], &QSpinBox::valueChanged, count);
        connect(c.rot[n], &QDoubleSpinBox::valueChanged, count);
    }
    connect(c.rota, &QDoubleSpinBox::valueChanged, count);

    if (change == "move") {
        w->fRowsLocDFast();
    } else if (change == "width") {
        w->fRowsDimH(1200);
    } else if (change == "file") {
        uitest::Operator watch;
        w->fFileDialRepo(fixture("open_three.srt"));
        QVERIFY(w->gWork);
    } else {
        // The records are changed directly and fRowsAdapt() has to carry them to the spin boxes.
        // The values differ from one another, so a box tied to the wrong record is likely to be
        // noticed.
        w->objRow0.rota = -2.5;
        w->objRow3.rota = 1.5;
        w->objRow2.outl = 4;
        w->objRow4.heig = 44;
        w->objRow1.spac = 7;
        // savS is the spacing a line gets back when it is shown again after being hidden, so it is
        // set along with spac.
        w->objRow1.savS = 7;
        w->objRow0.spac = -3;
        w->fRowsAdapt();
    }

    QCOMPARE(calls, 0);
    QCOMPARE(c.dimH->value(), w->fraRows->iW);
    QCOMPARE(c.dimV->value(), w->objRow0.heig);
    QCOMPARE(c.spac->value(), w->objRow0.spac);
    QCOMPARE(c.rota->value(), w->objRow0.rota);
    QCOMPARE(c.outl->value(), w->objRow0.outl);
    for (int n = 0; n <= 4; ++n) {
        const objRows& r = w->lineRecord(n);
        QCOMPARE(c.hei[n]->value(), r.heig);
        if (n <= 3) QCOMPARE(c.spa[n]->value(), r.spac);
        QCOMPARE(c.rot[n]->value(), r.rota);
        QCOMPARE(c.out[n]->value(), r.outl);
    }
    // Fixed numbers as well, because a box and its record could agree on a value that was never
    // applied.
    if (change == "width") QCOMPARE(c.dimH->value(), 1200);
    if (change == "lines") {
        QCOMPARE(c.rot[3]->value(), 1.5);
        QCOMPARE(c.hei[4]->value(), 44);
    }
}

// Off empties all twelve; on fills them at once with plain numbers in fixed English.
void tst_display_move::readOuts() {
    DisplayControls c(*w);
    // A refresh asked for while the read-outs are off must leave the labels empty.
    w->fRowsStat();
    for (QLabel* l : c.stat)
        QCOMPARE(l->text(), QString());

    uitest::Operator watch;
    // The file is opened first because the grid's place and column widths are among the values
    // read below.
    w->fFileDialRepo(fixture("open_three.srt"));
    QVERIFY(w->gGridShow);
    place(QRect(300, 400, 1000, 90));
    w->fShedStatShow();
    QVERIFY(w->gShedStat);
    // The bar and the grid are measured from the live widgets, since this test does not place
    // them; only the screen and the display have fixed numbers, such as the centre 300 + 500 = 800
    // and 400 + 45 = 445.
    const QRect bar = w->fraMenu->geometry();
    const QRect grid = w->diaGrid->geometry();
    const QStringList want{
        "Screen size = 1920,1080",
        "Lines center = 800,445",
        "Lines location = 300,400",
        "Lines size = 1000,90",
        QString("Menu location = %1,%2").arg(bar.x()).arg(bar.y()),
        QString("Menu size = %1,%2").arg(bar.width()).arg(bar.height()),
        QString("Grid location = %1,%2").arg(grid.x()).arg(grid.y()),
        QString("Grid size = %1,%2").arg(grid.width()).arg(grid.height()),
        QString("Grid c-1 width = %1").arg(w->griText->columnWidth(3)),
        QString("Grid c-2 width = %1").arg(w->griText->columnWidth(4)),
        QString("Grid c-3 width = %1").arg(w->griText->columnWidth(5)),
        QString("Grid c-4 width = %1").arg(w->griText->columnWidth(6)),
    };
    for (int i = 0; i < 12; ++i)
        QCOMPARE(c.stat[i]->text(), want.at(i));
    // Without this the width comparison would also pass if both sides were zero.
    QVERIFY(w->griText->columnWidth(3) > 0);

    w->fShedStatShow();
    QVERIFY(!w->gShedStat);
    for (QLabel* l : c.stat)
        QCOMPARE(l->text(), QString());
    // While off, moves leave them empty.
    w->fRowsLocU();
    for (QLabel* l : c.stat)
        QCOMPARE(l->text(), QString());
}

// Moving the grid window or the control bar updates their read-outs through their sMoved.
void tst_display_move::readOutsFollowGridAndBar() {
    DisplayControls c(*w);
    uitest::Operator watch;
    w->fFileDialRepo(fixture("open_three.srt"));
    w->fShedStatShow();

    // The bar follows a bound grid window; free them so each moves on its own.
    if (w->diaGrid->bLink) w->fGridLink();
    // The test emits sMoved itself after the move, so the label is checked against the signal's
    // handler and a position known exactly.
    w->diaGrid->move(40, 500);
    emit w->diaGrid->sMoved();
    QCOMPARE(c.stat[6]->text(), QString("Grid location = 40,500"));

    w->fraMenu->move(70, 900);
    emit w->fraMenu->sMoved();
    QCOMPARE(c.stat[4]->text(), QString("Menu location = 70,900"));
    // The grid's text must still be the earlier one: moving the unbound bar does not take the grid
    // with it.
    QCOMPARE(c.stat[6]->text(), QString("Grid location = 40,500"));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_display_move)
#include "tst_display_move.moc"
