#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "displayfake.h"
#include "uitest.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <memory>

// Line heights and display width that follow from the fonts and the file's widest lines.
class tst_display_size : public QObject {
    Q_OBJECT
private slots:
    void heights_data();
    void heights();
    void widthFromWidestLines();
    void widthLimits_data();
    void widthLimits();
    void fontChangeLaysOut();
};

namespace {

QFont sans(int pPoints) {
    return QFont("Liberation Sans", pPoints);
}

// The grid's table with 12 empty rows; row r, column c holds pText.
QTableWidget* table(winMain& w) {
    w.griText->setRowCount(12);
    return w.griText;
}

void put(QTableWidget* t, int r, int c, const QString& pText) {
    t->setItem(r, c, new QTableWidgetItem(pText));
}

} // namespace

void tst_display_size::heights_data() {
    QTest::addColumn<bool>("switches"); // the settings window's switches exist
    QTest::addColumn<int>("shed");
    QTest::addColumn<int>("points");
    QTest::addColumn<QList<int>>("expected"); // records 0 to 4

    // A file of two lines per title: lines 3 and 4 are off and keep height 0.
    QTest::newRow("22 pt, all lines, switches") << true << 0 << 22 << QList<int>{33, 33, 33, 0, 0};
    QTest::newRow("22 pt, all lines, no settings window") << false << 0 << 22 << QList<int>{33, 33, 33, 0, 0};
    QTest::newRow("10 pt, all lines") << true << 0 << 10 << QList<int>{15, 15, 15, 0, 0};
    QTest::newRow("80 pt, line 3 only: capped, hidden or not")
        << true << 3 << 80 << QList<int>{30, 30, 30, 100, 0};
    QTest::newRow("40 pt, line 1 only") << true << 1 << 40 << QList<int>{30, 61, 30, 0, 0};
}

void tst_display_size::heights() {
    QFETCH(bool, switches);
    QFETCH(int, shed);
    QFETCH(int, points);
    QFETCH(QList<int>, expected);
    uitest::Sandbox box;
    winMain w;
    std::unique_ptr<DisplayControls> c;
    if (switches) c = std::make_unique<DisplayControls>(w);
    w.objRowsNumb.valu = 2;
    w.gGridCols = 2;
    w.fRowsChck();
    w.fRowsNumb();
    w.gShed = shed;
    w.gRowsFont = sans(points);
    w.fRowsHeigCalc();
    QCOMPARE((QList<int>{w.objRow0.heig, w.objRow1.heig, w.objRow2.heig, w.objRow3.heig, w.objRow4.heig}),
             expected);
    QCOMPARE(w.objRowsHeig.valu, expected[shed]);
}

// Every ranking entry is measured again in the largest line font, bare of its tags; the display
// and all five records take the widest one's width.
void tst_display_size::widthFromWidestLines() {
    uitest::Sandbox box;
    winMain w;
    QTableWidget* t = table(w);
    const QStringList texts{"<i>Where were you</i> last night, my friend?", "Nowhere you would know.",
                            "<b>Never</b> again"};
    for (int i = 0; i < texts.size(); ++i) {
        put(t, i + 1, 3 + i, texts[i]);
        w.gFileMaxiRows[i] = i + 1;
        w.gFileMaxiColo[i] = 3 + i;
    }
    w.gRowsFont = sans(22);
    for (objRows* r : {&w.objRow0, &w.objRow1, &w.objRow2, &w.objRow3})
        r->font = sans(22);
    w.objRow4.font = sans(40); // the largest font in use measures every line
    w.fRowsWidtCalc();

    const QFontMetrics big(sans(40));
    QCOMPARE(w.gFileMaxiLeng[0], int(big.horizontalAdvance("Where were you last night, my friend?") / 1.1));
    QCOMPARE(w.gFileMaxiLeng[1], int(big.horizontalAdvance("Nowhere you would know.") / 1.1));
    QCOMPARE(w.gFileMaxiLeng[2], int(big.horizontalAdvance("Never again") / 1.1));
    for (int i = 3; i < 9; ++i)
        QCOMPARE(w.gFileMaxiLeng[i], 0); // no cell behind these entries
    const int W = w.gFileMaxiLeng[0] + w.gFileMaxiLeng[0] % 2;
    QCOMPARE(w.fraRows->iW, W);
    for (const objRows* r : {&w.objRow0, &w.objRow1, &w.objRow2, &w.objRow3, &w.objRow4})
        QCOMPARE(r->widt, W);
    // The same text at the common size gives about half the width.
    w.objRow4.font = sans(22);
    w.fRowsWidtCalc();
    QVERIFY(w.fraRows->iW < 0.6 * W);
}

void tst_display_size::widthLimits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("messages"); // "Display may be too large" boxes shown

    QTest::newRow("narrow line: smallest display") << "Hi" << false << 100 << 0;
    QTest::newRow("before any file: smallest display") << QString() << false << 100 << 0;
    QTest::newRow("beyond the screen: screen width, told once") << QString(300, 'W') << false << 1918 << 1;
    QTest::newRow("beyond the screen, reader warns: still kept on the screen, not told")
        << QString(300, 'W') << true << 1918 << 0;
}

void tst_display_size::widthLimits() {
    QFETCH(QString, text);
    QFETCH(bool, warn);
    QFETCH(int, width);
    QFETCH(int, messages);
    uitest::Sandbox box;
    winMain w;
    // Every box that opens is recorded and answered at once.
    uitest::Operator op;
    if (!text.isNull()) {
        put(table(w), 1, 3, text);
        w.gFileMaxiRows[0] = 1;
        w.gFileMaxiColo[0] = 3;
    }
    w.gWarn = warn;
    w.fRowsFontChan();
    QCOMPARE(w.fraRows->iW, width);
    QCOMPARE(w.objRow1.widt, width);
    QCOMPARE(w.fraRows->geometry().width(), width);
    QVERIFY(w.fraRows->x() >= 1 && w.fraRows->x() + width <= 1919);
    QCOMPARE(op.lSeen.size(), messages);
    if (messages) QCOMPARE(op.lSeen.first(), QString("Display may be too large for the screen."));
}

// The font change sets heights and widths and lays the display out with them.
void tst_display_size::fontChangeLaysOut() {
    uitest::Sandbox box;
    winMain w;
    DisplayControls c(w);
    put(table(w), 2, 4, "A title line of some length");
    w.gFileMaxiRows[0] = 2;
    w.gFileMaxiColo[0] = 4;
    w.fRowsChck();
    w.gRowsFont = sans(22);
    w.fRowsFontChan();
    QCOMPARE(w.fraRows->iH, 4 * 33);
    QCOMPARE(w.objRow4.y, 99);
    QCOMPARE(w.texRow4->geometry(), QRect(0, 99, w.fraRows->iW, 33));
    QCOMPARE(w.texRow1->pixmap().size(), QSize(w.fraRows->iW, 33));
    QCOMPARE(w.gRowsHcen, 960);
}

QTEST_MAIN(tst_display_size)
#include "tst_display_size.moc"
