// The test card on the screen this run is given (1920 x 1080, 1366 x 768, or two screens side
// by side, 3200 x 1080): its lines, tags and red frame, switched on and off.

#include "Velto_winMain.h"
#include "uitest.h"

#include <QLabel>
#include <QPushButton>

class tst_testcard_screens : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lines();
    void linePixels();
    void tagsFollowFrames();
    void switches_data();
    void switches();
};

namespace {

struct Expected {
    int hSpacing, hCount, vSpacing, vCount;
};

// What each desktop of the runs needs.
Expected expectedFor(const QSize& pDesk) {
    if (pDesk == QSize(1920, 1080)) return {20, 55, 20, 97};
    if (pDesk == QSize(1366, 768)) return {16, 49, 16, 86};
    if (pDesk == QSize(3200, 1080)) return {20, 55, 20, 161};
    return {0, 0, 0, 0};
}

} // namespace

void tst_testcard_screens::init() {
    QVERIFY(start());
    w->fWindLogoHide();
}

void tst_testcard_screens::cleanup() {
    stop();
}

void tst_testcard_screens::lines() {
    const int W = w->objWind.widt, H = w->objWind.heig;
    const Expected e = expectedFor(QSize(W, H));
    QVERIFY2(e.hCount > 0, qPrintable(QString("no expectation for %1 x %2").arg(W).arg(H)));
    QCOMPARE(w->labTestHori.size(), e.hCount);
    QCOMPARE(w->labTestVert.size(), e.vCount);
    for (int i = 0; i < e.hCount; ++i) {
        QLabel* lab = w->labTestHori.at(i);
        const int y = i == e.hCount - 1 ? i * e.hSpacing - 1 : i * e.hSpacing;
        QCOMPARE(lab->geometry(), QRect(0, y, W, 1));
        QCOMPARE(lab->parentWidget(), w->winWind);
        QCOMPARE(lab->styleSheet(),
                 QString(i == e.hCount / 2 ? "background-color:#888888;" : "background-color:#444444;"));
        QVERIFY(!lab->isVisible());
    }
    QCOMPARE(w->labTestHori.last()->y(), H - 1);
    for (int i = 0; i < e.vCount; ++i) {
        QLabel* lab = w->labTestVert.at(i);
        const int x = i == e.vCount - 1 ? i * e.vSpacing - 1 : i * e.vSpacing;
        QCOMPARE(lab->geometry(), QRect(x, 0, 1, H));
        QCOMPARE(lab->styleSheet(),
                 QString(i == e.vCount / 2 ? "background-color:#888888;" : "background-color:#444444;"));
    }
    // every line lies on the desktop, the last ones at its far edge where the size allows it
    QVERIFY(w->labTestVert.last()->x() < W);
    if (W % e.vSpacing == 0) QCOMPARE(w->labTestVert.last()->x(), W - 1);
}

// What the projector shows: grey lines on the screen colour, the middle ones lighter.
void tst_testcard_screens::linePixels() {
    const int W = w->objWind.widt, H = w->objWind.heig;
    const Expected e = expectedFor(QSize(W, H));
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(w->gTest);
    const QImage img = w->grab().toImage();
    const int x = e.vSpacing / 2; // between two vertical lines, left of the control bar
    const int midH = (e.hCount / 2) * e.hSpacing;
    QCOMPARE(img.pixelColor(x, H - 1), QColor("#444444"));
    QCOMPARE(img.pixelColor(x, midH), QColor("#888888"));
    QCOMPARE(img.pixelColor(x, midH + 1), QColor(Qt::black));
    QCOMPARE(img.pixelColor(x, midH + e.hSpacing), QColor("#444444"));
    const int midV = (e.vCount / 2) * e.vSpacing;
    QCOMPARE(img.pixelColor(midV, midH + 5), QColor("#888888"));
    QCOMPARE(img.pixelColor(midV + 1, midH + 5), QColor(Qt::black));
    QCOMPARE(img.pixelColor(W - 1, midH + 5), W % e.vSpacing == 0 ? QColor("#444444") : QColor(Qt::black));
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!w->gTest);
    QCOMPARE(w->grab().toImage().pixelColor(x, H - 1), QColor(Qt::black));
}

// The tags show each frame's position and size; the red frame lies a pixel outside the
// display and follows it.
void tst_testcard_screens::tagsFollowFrames() {
    w->fTestTogg();
    QVERIFY(w->butTestMenu->isVisible());
    QVERIFY(w->butTestRows->isVisible());
    QVERIFY(w->fraTestRows->isVisible());
    QCOMPARE(w->butTestMenu->parentWidget(), w->fraMenu);
    QCOMPARE(w->butTestRows->parentWidget(), w->fraRows);
    QCOMPARE(w->butTestGrid->parentWidget(), w->diaGrid);
    // at the frame's top left, 30 high, at least 60 wide and wide enough for every figure
    for (QPushButton* tag : {w->butTestMenu, w->butTestRows}) {
        QCOMPARE(tag->pos(), QPoint(0, 0));
        QCOMPARE(tag->height(), 30);
        QVERIFY(tag->width() >= 60);
        const QFontMetrics fm(tag->font());
        for (const QString& line : tag->text().split('\n'))
            QVERIFY2(fm.horizontalAdvance(line) <= tag->width() - 4, qPrintable(line));
    }
    const menuSkin* m = w->fraMenu;
    QCOMPARE(w->butTestMenu->text(),
             QString("x:%1 y:%2\nw:%3 h:%4").arg(m->iX).arg(m->iY).arg(m->iW).arg(m->iH));
    const rowSkin* r = w->fraRows;
    QCOMPARE(w->fraTestRows->geometry(), QRect(r->iX - 1, r->iY - 1, r->iW + 2, r->iH + 2));

    // the display moved by its keys: five pixels down with Shift+Page Down, one with Page Down
    const QPoint from(r->iX, r->iY);
    QTest::keyClick(w.get(), Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    QCOMPARE(QPoint(r->iX, r->iY), from + QPoint(0, 6));
    QCOMPARE(w->fraTestRows->geometry(), QRect(r->iX - 1, r->iY - 1, r->iW + 2, r->iH + 2));
    QCOMPARE(w->butTestRows->text(),
             QString("x:%1 y:%2\nw:%3 h:%4").arg(r->iX).arg(r->iY).arg(r->iW).arg(r->iH));
    const QImage img = w->grab().toImage();
    QCOMPARE(img.pixelColor(r->iX - 1, r->iY + 50), QColor("#ff0000"));
    QCOMPARE(img.pixelColor(r->iX + 100, r->iY - 1), QColor("#ff0000"));

    {
        uitest::Operator op; // confirms the settings choice as it stands
        w->fFileDialRepo(QStringLiteral(VELTO_TEST_DATA "/open_three.srt"));
    }
    const diaGridSkin* g = w->diaGrid;
    w->fTestShow();
    QVERIFY(w->butTestGrid->isVisible());
    QCOMPARE(w->butTestGrid->text(),
             QString("x:%1 y:%2\nw:%3 h:%4").arg(g->iX).arg(g->iY).arg(g->iW).arg(g->iH));
}

void tst_testcard_screens::switches_data() {
    QTest::addColumn<QString>("tag");
    QTest::newRow("control bar tag") << "menu";
    QTest::newRow("display tag") << "rows";
}

// A click on a red tag turns the card off.
void tst_testcard_screens::switches() {
    QFETCH(QString, tag);
    w->fTestTogg();
    QPushButton* but = tag == "menu" ? w->butTestMenu : w->butTestRows;
    QVERIFY(but->isVisible());
    QVERIFY(w->labTestVert.first()->isVisible());
    QTest::mouseClick(but, Qt::LeftButton);
    QVERIFY(!w->gTest);
    QVERIFY(!but->isVisible());
    QVERIFY(!w->fraTestRows->isVisible());
    QVERIFY(!w->labTestVert.first()->isVisible());
    QVERIFY(!w->labTestHori.last()->isVisible());
}

QTEST_MAIN(tst_testcard_screens)
#include "testcard_screens.moc"
