#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "uitest.h"

#include <QHeaderView>
#include <QMouseEvent>

// The grid window: limits, dragging, resizing and its binding to the control bar.
class tst_grid : public QObject {
    Q_OBJECT
private slots:
    void heightLimits_data();
    void heightLimits();
    void topBorderGrowsDownward();
    void boundDragKeepsRoomForBar();
    void freeDragStaysOnScreen();
    void boundPairStaysOnScreen();
    void resizeKeepsColumnProportions();
    void leftBorderKeepsRightEdge();
    void bindingSnapsBar();
    void menuIgnoresDragWhileBound();
    void showCentresOnly();
};

namespace {

// Mouse events carry the global position; the widgets work from it.
void mouse(QWidget* pW, QEvent::Type pType, QPoint pGlobal) {
    const QPoint local = pW->mapFromGlobal(pGlobal);
    const Qt::MouseButtons held = pType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = pType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(pType, local, pGlobal, button, held, Qt::NoModifier);
    QApplication::sendEvent(pW, &e);
}

// Presses at pFrom (global), moves in steps of pStep pixels until pTo, releases.
void drag(QWidget* pW, QPoint pFrom, QPoint pTo, int pStep = 0) {
    mouse(pW, QEvent::MouseButtonPress, pFrom);
    if (pStep <= 0) {
        mouse(pW, QEvent::MouseMove, pTo);
    } else {
        QPoint p = pFrom;
        while (p != pTo) {
            const QPoint d = pTo - p;
            p += QPoint(qBound(-pStep, d.x(), pStep), qBound(-pStep, d.y(), pStep));
            mouse(pW, QEvent::MouseMove, p);
        }
    }
    mouse(pW, QEvent::MouseButtonRelease, pTo);
}

// A grid window for a loaded file of pRows table rows, pWidt pixels wide, shown.
void loadGrid(winMain& w, int pRows, int pWidt = 600) {
    w.show();
    w.griText->setRowCount(pRows);
    w.diaGrid->nColo = 2;
    w.diaGrid->iWid3 = 300;
    w.diaGrid->iWid4 = 150;
    w.diaGrid->fGridSizeInit(pWidt, pRows, 0);
    w.fGridShow(true);
}

QPoint bodyPoint(diaGridSkin* g) {
    return g->mapToGlobal(QPoint(200, 15)); // the title line, away from every border
}

} // namespace

void tst_grid::heightLimits_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("maxHeight");
    QTest::newRow("10 rows") << 10 << 214;
    QTest::newRow("16 rows") << 16 << 322;
    QTest::newRow("40 rows") << 40 << 322;
    QTest::newRow("5 rows: never below the minimum") << 5 << 160;
}

// Dragging the bottom border pixel by pixel stops at the limits, whatever the mouse does.
void tst_grid::heightLimits() {
    QFETCH(int, rows);
    QFETCH(int, maxHeight);
    uitest::Sandbox box;
    winMain w;
    loadGrid(w, rows);
    w.fGridLink(); // free
    diaGridSkin* g = w.diaGrid;
    g->move(g->iX, 200);
    QCOMPARE(g->height(), 160);
    QPoint p = g->mapToGlobal(QPoint(250, g->iH - 2));
    drag(g, p, p + QPoint(0, 400), 1);
    QCOMPARE(g->height(), maxHeight);
    QCOMPARE(g->iH, maxHeight);
    QCOMPARE(w.griText->height(), maxHeight - 33);
    p = g->mapToGlobal(QPoint(250, g->iH - 2));
    drag(g, p, p - QPoint(0, 400), 1);
    QCOMPARE(g->height(), 160);
    QCOMPARE(g->iY, 200);
}

void tst_grid::topBorderGrowsDownward() {
    uitest::Sandbox box;
    winMain w;
    loadGrid(w, 40);
    w.fGridLink();
    diaGridSkin* g = w.diaGrid;
    g->move(g->iX, 300);
    const QPoint p = g->mapToGlobal(QPoint(250, 2));
    drag(g, p, p - QPoint(0, 50), 1);
    QCOMPARE(g->geometry().top(), 300);
    QCOMPARE(g->height(), 210);
    // Near the bottom of the screen the window is pushed up to stay on it.
    g->move(g->iX, 1079 - 210);
    const QPoint q = g->mapToGlobal(QPoint(250, 2));
    drag(g, q, q - QPoint(0, 30), 1);
    QCOMPARE(g->height(), 240);
    QCOMPARE(g->iY, 1079 - 240);
}

void tst_grid::boundDragKeepsRoomForBar() {
    uitest::Sandbox box;
    winMain w;
    loadGrid(w, 40);
    diaGridSkin* g = w.diaGrid;
    menuSkin* bar = w.fraMenu;
    QVERIFY(g->bLink);
    drag(g, bodyPoint(g), bodyPoint(g) + QPoint(0, -2000));
    QCOMPARE(g->iY, 41);
    QCOMPARE(g->y(), 41);
    // Above the middle the bar goes over the grid, centred.
    QCOMPARE(bar->geometry(), QRect(g->iX + (g->iW - bar->width()) / 2, 41 - 40, bar->width(), 40));
    QCOMPARE(bar->iY, 1);
    drag(g, bodyPoint(g), bodyPoint(g) + QPoint(0, 2000));
    QCOMPARE(g->iY, 1079 - 160 - 40);
    QCOMPARE(bar->y(), g->iY + 160);
    QCOMPARE(bar->y() + bar->height(), 1079);
}

void tst_grid::freeDragStaysOnScreen() {
    uitest::Sandbox box;
    winMain w;
    loadGrid(w, 40);
    w.fGridLink();
    diaGridSkin* g = w.diaGrid;
    const QRect barBefore = w.fraMenu->geometry();
    drag(g, bodyPoint(g), bodyPoint(g) + QPoint(-3000, -3000));
    QCOMPARE(g->pos(), QPoint(1, 1));
    drag(g, bodyPoint(g), bodyPoint(g) + QPoint(3000, 3000));
    QCOMPARE(g->pos(), QPoint(1919 - 600, 1079 - 160));
    QCOMPARE(w.fraMenu->geometry(), barBefore);
}

// A bound pair stops at the side of the screen where the wider of the two, here the bar, would
// leave it; placed by hand at a side, the bar stays on the screen.
void tst_grid::boundPairStaysOnScreen() {
    uitest::Sandbox box;
    winMain w;
    w.fMenuAdapt(2);
    loadGrid(w, 40, 500);
    diaGridSkin* g = w.diaGrid;
    menuSkin* bar = w.fraMenu;
    g->move(1, 500);
    QCOMPARE(bar->x(), 1);
    QCOMPARE(bar->iX, 1);
    drag(g, bodyPoint(g), bodyPoint(g) + QPoint(-3000, 0));
    QCOMPARE(bar->x(), 1);
    QCOMPARE(g->iX, 1 + (778 - 500) / 2);
    drag(g, bodyPoint(g), bodyPoint(g) + QPoint(3000, 0));
    QCOMPARE(bar->x() + bar->width(), 1919);
    QCOMPARE(g->iX, 1919 - 778 + (778 - 500) / 2);
    QCOMPARE(g->x(), g->iX);
    for (const QWidget* f : {static_cast<const QWidget*>(g), static_cast<const QWidget*>(bar)}) {
        QVERIFY(f->frameGeometry().left() >= 0 && f->frameGeometry().right() < 1920);
        QVERIFY(f->frameGeometry().top() >= 0 && f->frameGeometry().bottom() < 1080);
    }
}

void tst_grid::resizeKeepsColumnProportions() {
    uitest::Sandbox box;
    winMain w;
    loadGrid(w, 40);
    diaGridSkin* g = w.diaGrid;
    QCOMPARE(w.griText->width(), 519);
    QCOMPARE(w.griText->columnWidth(3), 300);
    QCOMPARE(w.griText->columnWidth(4), 150);
    const QPoint p = g->mapToGlobal(QPoint(g->iW - 2, 80));
    drag(g, p, p + QPoint(300, 0), 7);
    QCOMPARE(g->width(), 898);
    QCOMPARE(w.griText->width(), 898 - 81);
    QCOMPARE(w.griText->columnWidth(3), int((898 - 81) * 300.0 / 519));
    QCOMPARE(w.griText->columnWidth(4), int((898 - 81) * 150.0 / 519));
    QCOMPARE(w.griText->columnWidth(5), 0);
    QCOMPARE(w.griText->columnWidth(6), 0);
    // The grid bar follows the right edge in two columns of four.
    QCOMPARE(w.butGridInfo->pos(), QPoint(898 - 69, 36));
    QCOMPARE(w.butGridLink->pos(), QPoint(898 - 39, 126));
    // Bound: the bar stays centred on the grid.
    QCOMPARE(w.fraMenu->x(), g->iX + (898 - w.fraMenu->width()) / 2);
    // Narrower than 500 pixels is refused.
    const QPoint q = g->mapToGlobal(QPoint(g->iW - 2, 80));
    drag(g, q, q - QPoint(800, 0));
    QCOMPARE(g->width(), 898);
}

void tst_grid::leftBorderKeepsRightEdge() {
    uitest::Sandbox box;
    winMain w;
    loadGrid(w, 40);
    diaGridSkin* g = w.diaGrid;
    const int right = g->iX + g->iW;
    const QPoint p = g->mapToGlobal(QPoint(2, 80));
    drag(g, p, p - QPoint(100, 0), 10);
    // The left edge goes to the pointer; the right edge stays.
    QCOMPARE(g->x(), p.x() - 100);
    QCOMPARE(g->iX, g->x());
    QCOMPARE(g->iX + g->iW, right);
    QCOMPARE(g->width(), right - (p.x() - 100));
}

void tst_grid::bindingSnapsBar() {
    uitest::Sandbox box;
    winMain w;
    loadGrid(w, 40);
    w.fMenuAdapt(1);
    diaGridSkin* g = w.diaGrid;
    menuSkin* bar = w.fraMenu;
    QVERIFY(bar->bLink);

    // The link button shows what a click will do: a whole chain while free.
    const auto shows = [&w](const char* pPath) {
        const QSize z(25, 25);
        return w.butGridLink->icon().pixmap(z).toImage() == QIcon(QPixmap(pPath)).pixmap(z).toImage();
    };
    QVERIFY(shows(":/Imag/Velto_link_none.png"));
    w.fGridLink(); // free
    QVERIFY(!g->bLink && !bar->bLink);
    QVERIFY(shows(":/Imag/Velto_link_done.png"));
    const QPoint b = bar->mapToGlobal(QPoint(5, 5));
    drag(bar, b, b + QPoint(-300, -400));
    const QRect barFree = bar->geometry();
    QCOMPARE(barFree.topLeft(), QPoint(bar->iX, bar->iY));
    drag(g, bodyPoint(g), bodyPoint(g) + QPoint(-200, -600));
    QCOMPARE(bar->geometry(), barFree);

    w.fGridLink(); // bind: the bar jumps to the grid at once
    QVERIFY(g->bLink && bar->bLink);
    QVERIFY(shows(":/Imag/Velto_link_none.png"));
    const QRect snapped(g->iX + (g->iW - bar->width()) / 2, g->iY - 40, bar->width(), 40);
    QCOMPARE(bar->geometry(), snapped);
    QCOMPARE(QPoint(bar->iX, bar->iY), snapped.topLeft());

    w.fGridLink(); // free again: nothing moves, and the bar drags alone
    QCOMPARE(bar->geometry(), snapped);
    const QRect grid = g->geometry();
    const QPoint c = bar->mapToGlobal(QPoint(5, 5));
    drag(bar, c, c + QPoint(100, 100));
    QCOMPARE(bar->pos(), snapped.topLeft() + QPoint(100, 100));
    QCOMPARE(g->geometry(), grid);
}

void tst_grid::menuIgnoresDragWhileBound() {
    uitest::Sandbox box;
    winMain w;
    loadGrid(w, 40);
    w.fMenuAdapt(1);
    menuSkin* bar = w.fraMenu;
    QVERIFY(bar->bLink);
    const QRect before = bar->geometry();
    const QPoint b = bar->mapToGlobal(QPoint(5, 5));
    drag(bar, b, b + QPoint(-300, -400), 20);
    QCOMPARE(bar->geometry(), before);
}

// Showing for a loaded file centres the grid horizontally and leaves the bar alone.
void tst_grid::showCentresOnly() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    diaGridSkin* g = w.diaGrid;
    QVERIFY(!g->isVisible());
    g->iW = 700;
    g->iX = 10;
    g->iY = 300;
    g->setGeometry(10, 300, 700, 160);
    const QRect bar = w.fraMenu->geometry();
    w.fGridShow(true);
    QVERIFY(g->isVisible() && w.gGridShow);
    QCOMPARE(g->pos(), QPoint((1920 - 700) / 2, 300));
    QVERIFY(g->bLink);
    QCOMPARE(w.fraMenu->geometry(), bar);
    w.fGridShow(false);
    QVERIFY(!g->isVisible() && !w.gGridShow);
}

QTEST_MAIN(tst_grid)
#include "tst_grid.moc"
