#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "titles.h"
#include "uitest.h"

#include "LineWidth.h"
#include "TitleReader.h"

#include <QToolButton>

#include <memory>

// A laptop (1920 x 1080, the primary screen) beside a projector (1280 x 800 at 1920,0): the
// background covers both, the controls open on the laptop, the titles on the projector.
class tst_screens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void backgroundCoversBoth();
    void controlBarOnLaptop();
    void displayStartsOnProjector();
    void loadedFileKeepsEachSide();
    void framesNextToBarOnLaptop();
    void widestLineMeasuredOnProjector();

private:
    std::unique_ptr<uitest::Sandbox> box;
    std::unique_ptr<winMain> w;
};

namespace {

const QRect kLaptop(0, 0, 1920, 1080);
const QRect kProjector(1920, 0, 1280, 800);

// A widget's rectangle in the background's coordinates.
QRect onBackground(const winMain& pW, const QWidget* pWidg) {
    return QRect(pWidg->mapTo(pW.winWind, QPoint(0, 0)), pWidg->size());
}

} // namespace

void tst_screens::initTestCase() {
    QCOMPARE(QGuiApplication::screens().size(), 2);
    box = std::make_unique<uitest::Sandbox>();
    w = std::make_unique<winMain>();
    w->show();
}

void tst_screens::backgroundCoversBoth() {
    QCOMPARE(w->objWind.widt, 3200);
    QCOMPARE(w->objWind.heig, 1080);
    QCOMPARE(w->winWind->size(), QSize(3200, 1080));
    QCOMPARE(screens::operatorScreen(), kLaptop);
    QCOMPARE(screens::projectorScreen(), kProjector);
}

void tst_screens::controlBarOnLaptop() {
    const QRect bar = onBackground(*w, w->fraMenu);
    QVERIFY2(kLaptop.contains(bar), qPrintable(QString("bar at %1,%2").arg(bar.x()).arg(bar.y())));
    // Centred at the bottom of the laptop, as on a single screen of that size.
    QCOMPARE(bar.x(), (1920 - bar.width()) / 2);
    QCOMPARE(bar.bottom(), 1080 - 1); // the built-in settings put it on the bottom edge
}

void tst_screens::displayStartsOnProjector() {
    const QRect rows = onBackground(*w, w->fraRows);
    QVERIFY2(kProjector.contains(rows),
             qPrintable(QString("display at %1,%2 %3 wide").arg(rows.x()).arg(rows.y()).arg(rows.width())));
    QCOMPARE(rows.topLeft(), QPoint(1921, 1));
    QCOMPARE(w->fRowsScreBasW(), 1278);
}

void tst_screens::loadedFileKeepsEachSide() {
    titles::load(*w, titles::three(), true);
    QTRY_VERIFY(w->diaGrid->isVisible());
    const QRect grid = onBackground(*w, w->diaGrid);
    QVERIFY2(
        kLaptop.contains(grid),
        qPrintable(
            QString("grid at %1,%2 %3x%4").arg(grid.x()).arg(grid.y()).arg(grid.width()).arg(grid.height())));
    // Every tool button of the grid is on the laptop too.
    const QList<QToolButton*> tools = w->diaGrid->findChildren<QToolButton*>();
    QVERIFY(tools.size() >= 8);
    for (const QToolButton* b : tools)
        QVERIFY2(kLaptop.contains(onBackground(*w, b)), qPrintable(b->toolTip()));
    QVERIFY(kLaptop.contains(onBackground(*w, w->fraMenu)));
    // The titles are centred on the projector's width.
    const QRect rows = onBackground(*w, w->fraRows);
    QVERIFY(kProjector.contains(rows));
    QVERIFY(qAbs(rows.center().x() - kProjector.center().x()) <= 1);
}

void tst_screens::framesNextToBarOnLaptop() {
    // The settings window and the pickers are placed next to the bar, within the laptop.
    w->fraMenu->move(100, 1039);
    const int iX = fCalcPosX(600);
    const int iY = fCalcPosY(300, w->fraMenu);
    QVERIFY(kLaptop.contains(QRect(iX, iY, 600, 300)));
    QCOMPARE(iX, (1920 - 600) / 2);
    QCOMPARE(iY, 1039 - 300);
    // Without a bar, centred on the laptop.
    QCOMPARE(fCalcPosY(300, nullptr), 540 - 150);
}

void tst_screens::widestLineMeasuredOnProjector() {
    // A line wider than the projector but narrower than both screens together is too wide.
    uitest::Operator op;
    w->gSrtx = false;
    w->startTitles(false);
    TitleReadOptions oOpts;
    oOpts.measurer = measureLines([this] { return w->titleMetrics(); });
    const QString sLong = QString("Wide ").repeated(30).trimmed();
    const int iLeng = QFontMetrics(w->gRowsFont).horizontalAdvance(sLong);
    QVERIFY2(iLeng > 1278 && iLeng < 3198, qPrintable(QString::number(iLeng)));
    TitleFileResult oRead = readTitleBytes((sLong + "\nshort\n").toUtf8(), false, w->gReadState, oOpts);
    QVERIFY2(!oRead.problems.isEmpty(), "the wide line is not listed");
    w->takeTitles(oRead);
    QCOMPARE(op.lSeen.size(), 1); // the operator is told of the file's problems
    QVERIFY(w->fraRows->iW <= 1278);
    QVERIFY(kProjector.contains(onBackground(*w, w->fraRows)));
}

QTEST_MAIN(tst_screens)
#include "tst_screens.moc"
