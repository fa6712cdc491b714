// The operator's and the projection screen, run once for each screen configuration the suite
// gives (the environment's VELTO_OPER and VELTO_PROJ name the two rectangles it expects, as
// "x,y,width,height"; they are one rectangle on a single screen): where every frame opens, another rig's
// settings, screens plugged in and out while a title plays, the pointer over the projection, and the choice
// of the projection screen.

#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "titles.h"
#include "uitest.h"

#include "LineWidth.h"
#include "ScreenChoice.h"
#include "SettingsFile.h"
#include "TitleReader.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

class tst_screens : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void roles();
    void startLayout();
    void loadedFileKeepsEachSide();
    void everyFrameOnOperator();
    void dragsStayOnTheirScreen();
    void anotherRigsSettings();
    void followsScreens();
    void screenToTheLeft();
    void pointer();
    void choiceInSettings();
    void widestLineMeasuredOnProjector();
};

namespace {

// A rectangle "x,y,width,height" from the environment; an empty one when it names none.
QRect rectFromEnv(const char* pName) {
    const QList<QByteArray> lPart = qgetenv(pName).split(',');
    if (lPart.size() != 4) return {};
    int iPart[4];
    for (int i = 0; i < 4; ++i) {
        bool bOk = false;
        iPart[i] = lPart[i].trimmed().toInt(&bOk);
        if (!bOk) return {};
    }
    return QRect(iPart[0], iPart[1], iPart[2], iPart[3]);
}

const QRect kOper = rectFromEnv("VELTO_OPER");
const QRect kProj = rectFromEnv("VELTO_PROJ");
const bool kSplit = kOper != kProj;

// A widget's rectangle in the background's coordinates.
QRect onBackground(const winMain& pW, const QWidget* pWidg) {
    return QRect(pWidg->mapTo(pW.winWind, QPoint(0, 0)), pWidg->size());
}

QString text(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

#define VERIFY_WITHIN(area, widg)                                                                            \
    do {                                                                                                     \
        const QRect r_ = onBackground(*w, widg);                                                             \
        QVERIFY2((area).contains(r_), qPrintable(QString(#widg " at ") + text(r_) + " off " + text(area)));  \
    } while (false)

// A .srt file of the three titles up, and the clock running until the first is on the display.
void playFirstTitle(winMain& pW) {
    titles::load(pW, titles::three(), true);
    pW.fAutoStar();
    for (int i = 0; i < 15 && !pW.objRow1.text.contains("One"); ++i)
        pW.fAutoClok();
}

QList<ScreenInfo> withoutProjector() {
    QList<ScreenInfo> l;
    for (const ScreenInfo& s : screens::list())
        if (s.geometry == kOper) l.append(s);
    return l;
}

} // namespace

void tst_screens::initTestCase() {
    QVERIFY2(kOper.isValid() && kProj.isValid(), "VELTO_OPER and VELTO_PROJ name no screens");
}

void tst_screens::init() {
    screens::setStandIn({});
    screens::chooseNone();
    QVERIFY(start());
}

void tst_screens::cleanup() {
    stop();
    screens::setStandIn({});
    screens::chooseNone();
}

void tst_screens::roles() {
    QCOMPARE(screens::operatorScreen(), kOper);
    QCOMPARE(screens::projectorScreen(), kProj);
    // The background covers every screen.
    QVERIFY(QRect(QPoint(0, 0), w->winWind->size()).contains(kOper.united(kProj)));
}

void tst_screens::startLayout() {
    const QRect bar = onBackground(*w, w->fraMenu);
    VERIFY_WITHIN(kOper, w->fraMenu);
    // Centred at the bottom of the operator's screen, ending on its last pixel row.
    QCOMPARE(bar.x(), kOper.x() + (kOper.width() - bar.width()) / 2);
    QCOMPARE(bar.bottom(), kOper.bottom());
    // The display one pixel in from the projection screen's corner, as wide as that screen allows.
    QCOMPARE(onBackground(*w, w->fraRows).topLeft(), kProj.topLeft() + QPoint(1, 1));
    QCOMPARE(w->fRowsScreBasW(), kProj.width() - 2);
}

void tst_screens::loadedFileKeepsEachSide() {
    titles::load(*w, titles::three(), true);
    QTRY_VERIFY(w->diaGrid->isVisible());
    VERIFY_WITHIN(kOper, w->diaGrid);
    const QList<QToolButton*> tools = w->diaGrid->findChildren<QToolButton*>();
    QVERIFY(tools.size() >= 8);
    for (const QToolButton* b : tools)
        VERIFY_WITHIN(kOper, b);
    // Opening the file leaves the bar on the last pixel row: a frame ending there is on the screen.
    VERIFY_WITHIN(kOper, w->fraMenu);
    QCOMPARE(onBackground(*w, w->fraMenu).bottom(), kOper.bottom());
    const QRect rows = onBackground(*w, w->fraRows);
    VERIFY_WITHIN(kProj, w->fraRows);
    QVERIFY(qAbs(rows.center().x() - kProj.center().x()) <= 1);
}

void tst_screens::everyFrameOnOperator() {
    titles::load(*w, titles::three(), true);
    // With the bar dragged to the top of the operator's screen, frames open below it.
    for (const QPoint oBar :
         {QPoint(kOper.x() + 50, kOper.bottom() - 39), QPoint(kOper.x() + 50, kOper.y() + 1)}) {
        w->diaGrid->fGridLink(); // free the bar
        w->fraMenu->iX = oBar.x();
        w->fraMenu->iY = oBar.y();
        w->fraMenu->move(oBar);
        w->diaGrid->fGridLink();
        w->gSett = true;
        w->fSettShow();
        QVERIFY(w->diaSett->isVisible());
        VERIFY_WITHIN(kOper, w->diaSett);
        w->fSettShow();
        w->fHelpDial();
        QVERIFY(w->diaHelp);
        VERIFY_WITHIN(kOper, w->diaHelp);
        w->fHelpDial();
        // The file info opens over the grid's right part; the grid at the screen's left edge.
        w->diaGrid->fGridLink();
        w->diaGrid->move(kOper.x() + 1, w->diaGrid->y());
        w->diaGrid->fGridLink();
        w->fFileInfoDial();
        QVERIFY(w->diaInfo);
        VERIFY_WITHIN(kOper, w->diaInfo);
        w->fFileInfoDial();
        w->fWindBackDial();
        QVERIFY(w->diaColoWind);
        VERIFY_WITHIN(kOper, w->diaColoWind);
        w->fWindBackDial();
        // A message box, a window of its own: placed on the operator's screen of the desktop.
        uitest::Operator op;
        QRect oMess;
        op.onNext = [&oMess](QWidget* m) {
            oMess = m->frameGeometry();
            m->close();
        };
        w->gConf = 1;
        w->fConfWrit();
        QVERIFY2(kOper.contains(oMess), qPrintable(text(oMess)));
    }
}

namespace {

void mouse(QWidget* pW, QEvent::Type pType, QPoint pGlobal) {
    const Qt::MouseButtons held = pType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = pType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(pType, pW->mapFromGlobal(pGlobal), pGlobal, button, held, Qt::NoModifier);
    QApplication::sendEvent(pW, &e);
}

// Presses on pW, moves twice by pBy (dialogs apply every second move), releases.
void drag(QWidget* pW, QPoint pBy) {
    const QPoint from = pW->mapToGlobal(QPoint(10, 10));
    mouse(pW, QEvent::MouseButtonPress, from);
    mouse(pW, QEvent::MouseMove, from + pBy);
    mouse(pW, QEvent::MouseMove, from + pBy + pBy);
    mouse(pW, QEvent::MouseButtonRelease, from + pBy + pBy);
}

} // namespace

// Dragged as far as the mouse goes, toward the other screen and past every edge, a control stays
// on the operator's screen, a pixel clear of its edges, and the display on the projection screen.
void tst_screens::dragsStayOnTheirScreen() {
    titles::load(*w, titles::three(), true);
    w->diaGrid->fGridLink(); // the bar free
    w->gSett = true;
    w->fSettShow();
    for (const QPoint by : {QPoint(-5000, 0), QPoint(5000, 0), QPoint(0, -5000), QPoint(0, 5000)}) {
        for (QWidget* f : {static_cast<QWidget*>(w->fraMenu), static_cast<QWidget*>(w->diaGrid),
                           static_cast<QWidget*>(w->diaSett)}) {
            drag(f, by);
            VERIFY_WITHIN(kOper.adjusted(1, 1, -1, -1), f);
        }
        drag(w->fraRows, by);
        VERIFY_WITHIN(kProj.adjusted(1, 1, -1, -1), w->fraRows);
    }
    QCOMPARE(w->fraMenu->pos(), QPoint(w->fraMenu->iX, w->fraMenu->iY));
}

void tst_screens::anotherRigsSettings() {
    // Saved on a rig of one 1920 x 1080 screen: a wide grid at its left edge, the bar far right.
    titles::load(*w, titles::three(), true);
    w->gFile = box->workPath() + "/rig.srt";
    QString s;
    for (const auto& [k, v] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Grid-H", "160"},
                                                                    {"Grid-W", "1918"},
                                                                    {"Grid-X", "1"},
                                                                    {"Grid-Y", "840"},
                                                                    {"MenuLink", "false"},
                                                                    {"Menu-H", "40"},
                                                                    {"Menu-W", "778"},
                                                                    {"Menu-X", "1700"},
                                                                    {"Menu-Y", "1040"},
                                                                    {"Rows-X", "1"},
                                                                    {"Rows-Y", "1"}})
        s += SettingsFile::line(QString(k) + "=" + v, "");
    QFile f(w->fConfPath(2));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(SettingsFile::fileBytes(s));
    f.close();
    w->gConf = 2;
    w->fConfRead();
    VERIFY_WITHIN(kOper, w->fraMenu);
    VERIFY_WITHIN(kOper, w->diaGrid);
    QCOMPARE(w->fraMenu->pos(), QPoint(w->fraMenu->iX, w->fraMenu->iY));
    QCOMPARE(w->diaGrid->pos(), QPoint(w->diaGrid->iX, w->diaGrid->iY));
    // The display's offsets count from the projection screen's corner.
    VERIFY_WITHIN(kProj, w->fraRows);
    QCOMPARE(onBackground(*w, w->fraRows).y(), kProj.y() + 1);
    // Written back, the places count from the corners again.
    w->gConf = 2;
    uitest::Operator op;
    QVERIFY(w->fConfWrit());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QHash<QString, QString> lRead;
    for (const SettingsEntry& e : SettingsFile::parse(f.readAll()))
        lRead.insert(e.key, e.value);
    QCOMPARE(lRead.value("Rows-Y"), QString("1"));
    QCOMPARE(lRead.value("Menu-X").toInt(), w->fraMenu->iX - kOper.x());
}

void tst_screens::followsScreens() {
    playFirstTitle(*w);
    QVERIFY(w->objRow1.text.contains("One"));
    QVERIFY(w->gAuto && w->tmrAuto->isActive());
    const int iRow = w->griText->currentRow();
    const QString sText = w->objRow1.text;
    const QRect oRows = onBackground(*w, w->fraRows);
    const QRect oBar = onBackground(*w, w->fraMenu);
    const QRect oGrid = onBackground(*w, w->diaGrid);
    const QList<ScreenInfo> lAll = screens::list();

    auto untouched = [&] {
        QCOMPARE(w->objRow1.text, sText);
        QCOMPARE(w->griText->currentRow(), iRow);
        QVERIFY(w->gAuto && w->tmrAuto->isActive());
        QVERIFY(w->fraRows->isVisible());
        QCOMPARE(onBackground(*w, w->fraMenu), oBar);
        QCOMPARE(onBackground(*w, w->diaGrid), oGrid);
    };
    if (kSplit) {
        // The projector unplugged: the display comes to the operator's screen.
        screens::setStandIn(withoutProjector());
        w->fScreFoll();
        VERIFY_WITHIN(kOper, w->fraRows);
        untouched();
        // Plugged in again: back where it stood.
        screens::setStandIn(lAll);
        w->fScreFoll();
        QCOMPARE(onBackground(*w, w->fraRows), oRows);
        untouched();
    } else {
        // A projector plugged in beside the only screen: the background grows over it.
        const QRect oBeam(kOper.right() + 1, 0, 1280, 720);
        QList<ScreenInfo> lTwo = lAll;
        lTwo.append({"Beamer", oBeam, false});
        screens::setStandIn(lTwo);
        w->fScreFoll();
        QCOMPARE(w->winWind->width(), kOper.width() + 1280);
        QCOMPARE(onBackground(*w, w->fraRows).topLeft(),
                 oBeam.topLeft() + (oRows.topLeft() - kOper.topLeft()));
        untouched();
        screens::setStandIn(lAll);
        w->fScreFoll();
        QCOMPARE(onBackground(*w, w->fraRows), oRows);
        untouched();
    }
    // Playback goes on from where it was.
    for (int i = 0; i < 15 && w->objRow1.text == sText; ++i)
        w->fAutoClok();
    QVERIFY(w->objRow1.text != sText);
}

// A screen plugged in left of the desktop: the background grows to the left and everything on it
// keeps its place on the desktop; where it is the first screen beside the operator's, the display
// goes to it.
void tst_screens::screenToTheLeft() {
    titles::load(*w, titles::three(), true);
    // Places in the background's coordinates, counted from the operator's screen's corner.
    auto fromOper = [this](const QWidget* f) {
        return onBackground(*w, f).topLeft() - screens::operatorScreen().topLeft();
    };
    const QPoint oBar = fromOper(w->fraMenu);
    const QPoint oGrid = fromOper(w->diaGrid);
    const QPoint oRows = fromOper(w->fraRows);
    const QRect oDesk(QPoint(0, 0), w->winWind->size());
    QList<ScreenInfo> l = screens::list();
    const QRect oLeft(-1280, 0, 1280, 720);
    l.append({"Left", oLeft, false});
    screens::setStandIn(l);
    w->fScreFoll();
    QCOMPARE(w->winWind->width(), oDesk.width() + 1280);
    QCOMPARE(screens::operatorScreen(), kOper.translated(1280, 0));
    QCOMPARE(fromOper(w->fraMenu), oBar);
    QCOMPARE(fromOper(w->diaGrid), oGrid);
    QCOMPARE(QPoint(w->fraMenu->iX, w->fraMenu->iY), w->fraMenu->pos());
    QCOMPARE(QPoint(w->diaGrid->iX, w->diaGrid->iY), w->diaGrid->pos());
    if (kSplit) {
        QCOMPARE(fromOper(w->fraRows), oRows);
    } else {
        QCOMPARE(onBackground(*w, w->fraRows).topLeft(), QPoint(0, 0) + oRows);
    }
    QCOMPARE(QPoint(w->fraRows->iX, w->fraRows->iY), w->fraRows->pos());
}

void tst_screens::pointer() {
    auto blank = [](const QWidget* pW) { return pW->cursor().shape() == Qt::BlankCursor; };
    auto pointAt = [this](const QPoint& pPos) {
        QCursor::setPos(w->winWind->mapToGlobal(pPos));
        w->fCursShap();
    };
    if (kSplit) {
        pointAt(kProj.center());
        QVERIFY(blank(w->winWind));
        QVERIFY(blank(w->fraRows));
        pointAt(kOper.center());
        QVERIFY(!blank(w->winWind));
        QVERIFY(blank(w->fraRows)); // the display stands on the projection screen
        w->fCursIdle();             // never hidden on the operator's screen
        QVERIFY(!blank(w->winWind));
    } else {
        pointAt(kOper.center());
        QVERIFY(!blank(w->winWind));
        QVERIFY(!blank(w->fraRows));
        // Two seconds without movement hide it over the background and the display.
        w->fCursIdle();
        QVERIFY(blank(w->winWind));
        QVERIFY(blank(w->fraRows));
        QMouseEvent oMove(QEvent::MouseMove, QPointF(100, 100), w->winWind->mapToGlobal(QPointF(100, 100)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->winWind, &oMove);
        QVERIFY(!blank(w->winWind));
        QVERIFY(!blank(w->fraRows));
        QVERIFY(w->tmrCurs->isActive());
    }
}

void tst_screens::choiceInSettings() {
    QComboBox* c = w->cmbScreProj;
    QVERIFY(c);
    QCOMPARE(c->itemText(0), QString("automatic"));
    QCOMPARE(c->currentIndex(), 0);
    const QList<ScreenInfo> lList = screens::list();
    for (const ScreenInfo& s : lList)
        QCOMPARE(c->findData(s.name) >= 0, ScreenChoice::canProject(lList, s.name));
    QString sOper;
    for (const ScreenInfo& s : lList)
        if (s.geometry == kOper) sOper = s.name;

    // The keys step the titles and a stray wheel does nothing: only the mouse chooses.
    QCOMPARE(c->focusPolicy(), Qt::NoFocus);
    QWheelEvent oWhee(QPointF(5, 5), c->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c, &oWhee);
    QCOMPARE(c->currentIndex(), 0);

    // The operator's own screen chosen: everything on one screen.
    c->setCurrentIndex(c->findData(sOper));
    QCOMPARE(screens::projectorScreen(), kOper);
    VERIFY_WITHIN(kOper, w->fraRows);
    QFile f(box->homePath() + "/.velto/screen.cfg");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(ScreenChoice::readChoice(f.readAll()), sOper);
    f.close();

    // Kept by name for the next start, whatever order the screens come in.
    w.reset();
    screens::chooseNone();
    QList<ScreenInfo> lBack(lList.crbegin(), lList.crend());
    screens::setStandIn(lBack);
    w = std::make_unique<winMain>();
    QCOMPARE(screens::chosen(), sOper);
    QCOMPARE(w->cmbScreProj->currentText(), sOper);
    VERIFY_WITHIN(kOper, w->fraRows);

    // Automatic again; the general settings keep their 110 lines and know nothing of it.
    w->cmbScreProj->setCurrentIndex(0);
    QCOMPARE(screens::projectorScreen(), kProj);
    VERIFY_WITHIN(kProj, w->fraRows);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(ScreenChoice::readChoice(f.readAll()), QString());
    f.close();
    uitest::Operator op;
    w->gConf = 1;
    QVERIFY(w->fConfWrit());
    QFile g(box->homePath() + "/.velto/velto.cfg");
    QVERIFY(g.open(QIODevice::ReadOnly));
    const QByteArray b = g.readAll();
    QCOMPARE(b.count('\n'), 110);
    QVERIFY(!b.contains("ScreProj"));
}

void tst_screens::widestLineMeasuredOnProjector() {
    if (!kSplit) QSKIP("one screen: the display's screen is the whole desktop");
    // A line wider than the projection screen but narrower than the desktop is too wide.
    uitest::Operator op;
    w->gSrtx = false;
    w->startTitles(false);
    TitleReadOptions oOpts;
    oOpts.measurer = measureLines([this] { return w->titleMetrics(); });
    const QString sLong = QString("Wide ").repeated(int(kProj.width() / 55)).trimmed();
    const int iLeng = QFontMetrics(w->gRowsFont).horizontalAdvance(sLong);
    QVERIFY2(iLeng > kProj.width() - 2 && iLeng < w->winWind->width() - 2,
             qPrintable(QString::number(iLeng)));
    TitleFileResult oRead = readTitleBytes((sLong + "\nshort\n").toUtf8(), false, w->gReadState, oOpts);
    QVERIFY2(!oRead.problems.isEmpty(), "the wide line is not listed");
    w->takeTitles(oRead);
    QCOMPARE(op.lSeen.size(), 1); // the operator is told of the file's problems
    QVERIFY(w->fraRows->iW <= kProj.width() - 2);
    VERIFY_WITHIN(kProj, w->fraRows);
}

QTEST_MAIN(tst_screens)
#include "tst_screens.moc"
