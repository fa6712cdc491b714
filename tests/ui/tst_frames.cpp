/*
 * Sends mouse and key events to the frame classes inside one real main window and compares where
 * the frames end up, what they emit and which keys they let through. initTestCase starts the
 * window once; each test then builds its own frames as children of winWind, and cleanup deletes
 * them after it. Mouse input goes through mouse() and drag(), which take desktop coordinates and
 * deliver synchronously, so a position can be compared right after the call. Dragged frames stay
 * one pixel off the screen edges: x runs from 1 to 1920 - width - 1, y from 1 to 1080 - height -
 * 1. The diaSkin move count is state that the tests share.
 */
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "keyspy.h"
#include "uitest.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>

#include <memory>

// Frames on a 1920 x 1080 desktop: placement, dragging inside the screen, border resizing
// and the way each frame class treats keys.
class tst_frames : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void placementByBar_data();
    void placementByBar();
    void plainDragClamps_data();
    void plainDragClamps();
    void linkedBarDoesNotMove();
    void throttledDragClamps_data();
    void throttledDragClamps();
    void throttledDragEverySecondMove();
    void infoBorderResize();
    void helpBorderLimits();
    void keysPerClass_data();
    void keysPerClass();
};

namespace {

void mouse(QWidget* pWidg, QEvent::Type pType, QPoint pGlob) {
    // The local point is worked out anew for each event, because the frame may have moved since
    // the last one; only the global point is fixed by the caller.
    const QPointF local = pWidg->mapFromGlobal(pGlob);
    // The release names the left button as the one that changed but reports none still held, while
    // press and move report it as down.
    QMouseEvent e(pType, local, pGlob, Qt::LeftButton,
                  pType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidg, &e);
}

// Presses at pFrom and moves to each point in turn.
void drag(QWidget* pWidg, QPoint pFrom, const QList<QPoint>& pMoves) {
    mouse(pWidg, QEvent::MouseButtonPress, pFrom);
    for (const QPoint& p : pMoves)
        mouse(pWidg, QEvent::MouseMove, p);
    // The release goes to the last point reached, so it adds no movement of its own; without moves
    // it ends where the press was.
    mouse(pWidg, QEvent::MouseButtonRelease, pMoves.isEmpty() ? pFrom : pMoves.last());
}

} // namespace

void tst_frames::initTestCase() {
    QVERIFY(start());
}

void tst_frames::cleanup() {
    // Runs after each data row, not just after each test function. findChildren returns a list of
    // its own, so deleting the widgets does not disturb the loop.
    for (QWidget* c : w->winWind->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete c;
}

void tst_frames::placementByBar_data() {
    QTest::addColumn<int>("barTop");
    QTest::addColumn<int>("expectTop");
    // The bar is 40 high, the frame 200.
    QTest::newRow("bar at the bottom") << 1039 << 839;
    // The screen's half is 540. Below it the frame goes above the bar and ends where the bar
    // begins: 541 - 200 = 341.
    QTest::newRow("one pixel below half") << 541 << 341;
    // Half itself counts as the upper part, so the frame starts at the bar's bottom edge: 540 + 40
    // = 580.
    QTest::newRow("exactly at half") << 540 << 580;
    QTest::newRow("at the top") << 1 << 41;
}

void tst_frames::placementByBar() {
    QFETCH(int, barTop);
    QFETCH(int, expectTop);
    auto* bar = new menuSkin(w->winWind, 600, 40, 660, barTop);
    QCOMPARE(fCalcPosY(200, bar), expectTop);
    // With -1, -1 the frame finds its own place: centred across the desktop, and vertically the
    // same value as fCalcPosY gives. The odd width leaves 709.5, which is cut to 709.
    auto* dia = new diaSkin(w->winWind, bar, "Settings", 501, 200, -1, -1);
    QCOMPARE(dia->pos(), QPoint(709, expectTop)); // (1920 - 501) / 2 = 709
    dia->move(5, 5);
    // The frame has been moved away by hand, so only a fresh calculation can bring it back.
    dia->fRePosi();
    QCOMPARE(dia->pos(), QPoint(709, expectTop));
}

void tst_frames::plainDragClamps_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("expect");
    // Both frames start at (500, 400) and are 300 x 100.
    for (const QString kind : {"rowSkin", "menuSkin"}) {
        QTest::newRow(qPrintable(kind + " inside")) << kind << QPoint(-30, 20) << QPoint(470, 420);
        QTest::newRow(qPrintable(kind + " past left")) << kind << QPoint(-900, 0) << QPoint(1, 400);
        // 500 - 500 is exactly 0, which is already outside: the smallest position allowed is 1.
        QTest::newRow(qPrintable(kind + " onto left edge")) << kind << QPoint(-500, 0) << QPoint(1, 400);
        QTest::newRow(qPrintable(kind + " past top")) << kind << QPoint(0, -700) << QPoint(500, 1);
        // The right limit is 1920 - 300 - 1 = 1619, and the bottom one in the next row 1080 - 100
        // - 1 = 979.
        QTest::newRow(qPrintable(kind + " past right")) << kind << QPoint(2000, 0) << QPoint(1619, 400);
        QTest::newRow(qPrintable(kind + " past bottom")) << kind << QPoint(0, 2000) << QPoint(500, 979);
    }
}

void tst_frames::plainDragClamps() {
    QFETCH(QString, kind);
    QFETCH(QPoint, by);
    QFETCH(QPoint, expect);
    QWidget* frame = nullptr;
    if (kind == "rowSkin") {
        // The rowSkin constructor takes no position, so iX and iY are set along with the widget's
        // real position; the two must agree before the drag starts.
        auto* row = new rowSkin(w->winWind, 300, 100);
        row->iX = 500;
        row->iY = 400;
        row->move(500, 400);
        frame = row;
    } else {
        frame = new menuSkin(w->winWind, 300, 100, 500, 400);
    }
    // The signal is named as text because frame is a plain QWidget pointer here, while both
    // classes have an sMoved().
    QSignalSpy moved(frame, SIGNAL(sMoved()));
    const QPoint start = frame->mapToGlobal(QPoint(10, 10));
    // Two steps: the second one starts from where the first left the reference point.
    drag(frame, start, {start + by / 2, start + by});
    QCOMPARE(frame->pos(), expect);
    // A move counts even when the clamp leaves the frame where it is: past the bottom, the first
    // step (400 + 1000) already stops at 979 and the second changes nothing, yet both emit.
    QCOMPARE(moved.count(), 2);
    if (auto* row = qobject_cast<rowSkin*>(frame)) QCOMPARE(QPoint(row->iX, row->iY), expect);
    if (auto* bar = qobject_cast<menuSkin*>(frame)) QCOMPARE(QPoint(bar->iX, bar->iY), expect);
}

void tst_frames::linkedBarDoesNotMove() {
    auto* other = new QLineEdit(w->winWind);
    auto* bar = new menuSkin(w->winWind, 300, 40, 500, 900);
    // Another widget is put on top and focused first, so that the checks at the end can only pass
    // if the press changed both.
    other->raise();
    other->setFocus();
    bar->bLink = true;
    QSignalSpy moved(bar, &menuSkin::sMoved);
    const QPoint start = bar->mapToGlobal(QPoint(10, 10));
    drag(bar, start, {start + QPoint(100, -300), start + QPoint(200, -400)});
    QCOMPARE(bar->pos(), QPoint(500, 900));
    QCOMPARE(moved.count(), 0);
    // ... but the press still raised it and gave it the focus.
    QCOMPARE(w->winWind->children().last(), bar);
    QCOMPARE(w->focusWidget(), bar);
}

void tst_frames::throttledDragClamps_data() {
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("expect");
    // A 400 x 300 settings frame at (600, 300).
    QTest::newRow("past left") << QPoint(-1000, 0) << QPoint(1, 300);
    QTest::newRow("past top") << QPoint(0, -1000) << QPoint(600, 1);
    // The limits follow the frame's size: 1920 - 400 - 1 = 1519 across and 1080 - 300 - 1 = 779
    // down.
    QTest::newRow("past right") << QPoint(3000, 0) << QPoint(1519, 300);
    QTest::newRow("past bottom") << QPoint(0, 3000) << QPoint(600, 779);
    QTest::newRow("corner") << QPoint(3000, 3000) << QPoint(1519, 779);
}

void tst_frames::throttledDragClamps() {
    QFETCH(QPoint, by);
    QFETCH(QPoint, expect);
    auto* dia = new diaSkin(w->winWind, nullptr, "Settings", 400, 300, 600, 300);
    dia->show();
    const QPoint start = dia->mapToGlobal(QPoint(50, 10));
    // Two moves are needed: diaSkin skips the first, and the second carries the whole distance.
    drag(dia, start, {start + by / 2, start + by});
    QCOMPARE(dia->pos(), expect);
}

void tst_frames::throttledDragEverySecondMove() {
    auto* a = new diaSkin(w->winWind, nullptr, "A", 400, 300, 600, 300);
    auto* b = new diaSkin(w->winWind, nullptr, "B", 400, 300, 100, 100);
    a->show();
    b->show();
    const QPoint s = a->mapToGlobal(QPoint(50, 10));
    mouse(a, QEvent::MouseButtonPress, s);
    mouse(a, QEvent::MouseMove, s + QPoint(10, 0));
    QCOMPARE(a->pos(), QPoint(600, 300)); // 1st move skipped
    mouse(a, QEvent::MouseMove, s + QPoint(25, 5));
    QCOMPARE(a->pos(), QPoint(625, 305)); // 2nd covers both
    mouse(a, QEvent::MouseMove, s + QPoint(30, 5));
    QCOMPARE(a->pos(), QPoint(625, 305));
    mouse(a, QEvent::MouseMove, s + QPoint(40, 5));
    // Only the 15 pixels since the last applied move are added: 625 + 15 = 640.
    QCOMPARE(a->pos(), QPoint(640, 300 + 5));

    // One counter for the class: a skipped move on one frame lets the next frame's move through.
    mouse(a, QEvent::MouseMove, s + QPoint(50, 5));
    const QPoint t = b->mapToGlobal(QPoint(50, 10));
    mouse(b, QEvent::MouseButtonPress, t);
    // The press on b did not restart the count, so its first move is the sixth in this test and is
    // applied. An even total also leaves the count as the test found it.
    mouse(b, QEvent::MouseMove, t + QPoint(7, 7));
    QCOMPARE(b->pos(), QPoint(107, 107));
}

void tst_frames::infoBorderResize() {
    auto* info = new diaInfoSkin(w->winWind, nullptr, "File info", 574, 200, 300, 400);
    auto* table = new QTableWidget(info);
    table->setGeometry(5, 31, 564, 167);
    info->show();
    QCOMPARE(info->geometry(), QRect(300, 400, 574, 200));

    // Top border up by 10: 10 higher, top 10 up, bottom edge in place.
    QPoint g = info->mapToGlobal(QPoint(100, 2));
    // The second point is 10 from the start, not 10 from the first, so the steps of 4 and 6 add up
    // to 10.
    drag(info, g, {g + QPoint(0, -4), g + QPoint(0, -10)});
    QCOMPARE(info->geometry(), QRect(300, 390, 574, 210));
    QCOMPARE(info->iH, 210);
    QCOMPARE(table->height(), 177);
    QCOMPARE(info->fraSizB->geometry(), QRect(0, 205, 574, 5));

    // Bottom border down by 150 would pass 308: ignored as a whole.
    g = info->mapToGlobal(QPoint(100, 207));
    drag(info, g, {g + QPoint(0, 150)});
    // The frame would have become 360 high. It is not cut to 308 but left alone, so g still lies
    // on the bottom border for the next drag.
    QCOMPARE(info->geometry(), QRect(300, 390, 574, 210));
    // Bottom border up by 46 shrinks to the 164 limit.
    drag(info, g, {g + QPoint(0, -46)});
    QCOMPARE(info->geometry(), QRect(300, 390, 574, 164));

    // Anywhere else drags the frame on every move.
    g = info->mapToGlobal(QPoint(100, 60));
    drag(info, g, {g + QPoint(-5, 3)});
    QCOMPARE(info->geometry(), QRect(295, 393, 574, 164));
    QCOMPARE(QPoint(info->iX, info->iY), QPoint(295, 393));
}

void tst_frames::helpBorderLimits() {
    auto* help = new diaHelpSkin(w->winWind, nullptr, "Help", 740, 1000, 1, 1);
    auto* text = new QTextEdit(help);
    text->setGeometry(5, 31, 734, 965);
    help->show();
    // The number is how far the border moves up: at the bottom (true) a positive one shrinks the
    // frame, at the top (false) it grows it.
    help->fGridSizeVert(true, 764); // bottom up by 764: 236
    QCOMPARE(help->height(), 236);
    // The text gets the frame's height less 33, as the table above does (210 - 33 = 177), not its
    // old 965 less 764, which would be 201.
    QCOMPARE(text->height(), 203);
    help->fGridSizeVert(true, 1); // below 236: ignored
    QCOMPARE(help->height(), 236);
    // 236 + 765 = 1001 is one more than the 1000 it was made with; 764 in the next call just fits.
    help->fGridSizeVert(true, -765); // past the height it was made with: ignored
    QCOMPARE(help->height(), 236);
    help->fGridSizeVert(true, -764);
    QCOMPARE(help->height(), 1000);
    // Growing at the top keeps the frame on the desktop: y never goes below 1.
    help->fGridSizeVert(true, 100);
    // The frame is 900 high at y 1 by now. It grows back to 1000, but since y cannot go up by 100
    // the added height shows at the bottom.
    help->fGridSizeVert(false, 100);
    QCOMPARE(help->geometry(), QRect(1, 1, 740, 1000));
}

void tst_frames::keysPerClass_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("forwarded");
    const QStringList closing = {"diaSkin", "diaExitSkin", "diaInfoSkin", "diaHelpSkin"};
    for (const QString& kind : closing) {
        QTest::newRow(qPrintable(kind + " Escape")) << kind << int(Qt::Key_Escape) << true << false;
        QTest::newRow(qPrintable(kind + " F1")) << kind << int(Qt::Key_F1) << false << true;
    }
    // Escape is swallowed by this frame: it neither closes nor passes the key on, unlike the other
    // dialog frames.
    QTest::newRow("diaConfSkin Escape") << "diaConfSkin" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("diaConfSkin Down") << "diaConfSkin" << int(Qt::Key_Down) << false << true;
    for (const QString kind : {"rowSkin", "menuSkin"}) {
        QTest::newRow(qPrintable(kind + " Escape")) << kind << int(Qt::Key_Escape) << false << true;
        QTest::newRow(qPrintable(kind + " X")) << kind << int(Qt::Key_X) << false << true;
    }
}

void tst_frames::keysPerClass() {
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QFETCH(bool, forwarded);
    QWidget* frame = nullptr;
    QWidget* p = w->winWind;
    if (kind == "diaSkin")
        frame = new diaSkin(p, nullptr, "T", 300, 200, -1, -1);
    else if (kind == "diaExitSkin")
        frame = new diaExitSkin(p, nullptr, "T", 300, 150, -1, -1);
    else if (kind == "diaConfSkin")
        frame = new diaConfSkin(p, nullptr, "T", 300, 170, -1, -1);
    else if (kind == "diaInfoSkin")
        frame = new diaInfoSkin(p, nullptr, "T", 574, 200, -1, -1);
    else if (kind == "diaHelpSkin")
        frame = new diaHelpSkin(p, nullptr, "T", 740, 900, 1, 1);
    else if (kind == "rowSkin")
        frame = new rowSkin(p, 300, 100);
    else
        frame = new menuSkin(p, 300, 40, -1, -1);
    frame->show();
    // Not every frame class has sClosed(), so the class is asked at run time and the signal count
    // is checked only where the signal exists.
    const bool hasClosed = frame->metaObject()->indexOfSignal("sClosed()") >= 0;
    std::unique_ptr<QSignalSpy> closed(hasClosed ? new QSignalSpy(frame, SIGNAL(sClosed())) : nullptr);
    KeySpy spy(w.get());

    QTest::keyClick(frame, Qt::Key(key), Qt::ShiftModifier);

    // The spy sits on the main window while the key is sent to the frame, so a recorded key is one
    // that the frame passed on.
    QCOMPARE(spy.keys.contains(key), forwarded);
    QCOMPARE(frame->isVisible(), !closes);
    if (closed) QCOMPARE(closed->count(), closes ? 1 : 0);
    frame->hide();
}

QTEST_MAIN(tst_frames)
#include "tst_frames.moc"
