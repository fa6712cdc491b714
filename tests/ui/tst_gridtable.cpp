#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "displayfake.h"
#include "openhelp.h"
#include "uitest.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// The title table's rows and cells, its columns, title line, colours and font.
class tst_gridtable : public QObject {
    Q_OBJECT
private slots:
    void boundaryRows_data();
    void boundaryRows();
    void readerFillsRows();
    void cellsCannotBeEdited();
    void columnsText();
    void columnsSubRip();
    void titleLine_data();
    void titleLine();
    void fontSizes_data();
    void fontSizes();
    void fontChangeMeasuresAgain();
    void sameFontChangesNothing();
    void colourToggle();
    void emptyCellsDrawAsTable_data();
    void emptyCellsDrawAsTable();
    void rowNumbersDrawnFromRows();
    void switchedOffLineIsGrey();
    void lineSwitchSetsGridUpAgain_data();
    void lineSwitchSetsGridUpAgain();
    void fontPicker();
    void widestLineProblems();
};

namespace {

QStringList rowTexts(QTableWidget* t, int r) {
    QStringList out;
    for (int c = 0; c < 7; ++c)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString("<null>"));
    return out;
}

// Fills the table as a reader does: start and end rows, then one row per title before the end row.
void fill(winMain& w, bool pSrtx, const QList<QStringList>& pTitles) {
    w.gSrtx = pSrtx;
    w.fGridZero();
    w.fFileTextMaxi(-1, 0, 0, 0, 0, 0);
    const QFontMetrics fm(w.gGridFont);
    int iRow = 0;
    for (const QStringList& cells : pTitles) {
        ++iRow;
        w.griText->insertRow(iRow);
        for (int c = 0; c < 7; ++c)
            w.fGridItemSetx(cells.value(c), iRow, c);
        for (int c = 3; c < 7; ++c)
            w.fFileTextMaxi(fm.horizontalAdvance(cells.value(c)), 0, 0, iRow, iRow, c);
    }
    w.gRowsMaxi = w.griText->rowCount() - 1;
    w.gWork = true;
}

} // namespace

void tst_gridtable::boundaryRows_data() {
    QTest::addColumn<bool>("srtx");
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QStringList>("end");
    QTest::newRow("SubRip") << true << QStringList{"", "00:00:00,000", "00:00:00,000", "", "", "", ""}
                            << QStringList{"", "99:99:99,999", "99:99:99,999", "", "", "", ""};
    QTest::newRow("text") << false << QStringList{"", "", "", "", "", "", ""}
                          << QStringList{"", "", "", "", "", "", ""};
}

void tst_gridtable::boundaryRows() {
    QFETCH(bool, srtx);
    QFETCH(QStringList, start);
    QFETCH(QStringList, end);
    uitest::Sandbox box;
    winMain w;
    // Whatever the table held before, it is reset to the two boundary rows.
    w.griText->setRowCount(12);
    w.fGridItemSetx("old", 5, 3);
    w.gSrtx = srtx;
    w.fGridZero();
    QCOMPARE(w.griText->rowCount(), 2);
    QCOMPARE(w.griText->columnCount(), 7);
    QCOMPARE(rowTexts(w.griText, 0), start);
    QCOMPARE(rowTexts(w.griText, 1), end);
}

void tst_gridtable::readerFillsRows() {
    uitest::Sandbox box;
    winMain w;
    fill(w, false, {{"", "", "", "one"}, {"", "", "", ""}, {"", "", "", "<i>three</i>", "three b"}});
    w.fGridInit();
    QCOMPARE(w.griText->rowCount(), 5);
    QCOMPARE(w.gRowsMaxi, 4);
    QCOMPARE(rowTexts(w.griText, 1), (QStringList{"", "", "", "one", "", "", ""}));
    QCOMPARE(rowTexts(w.griText, 2),
             (QStringList{"", "", "", "", "", "", ""})); // an empty title keeps its row
    QCOMPARE(rowTexts(w.griText, 3), (QStringList{"", "", "", "<i>three</i>", "three b", "", ""}));
    QCOMPARE(rowTexts(w.griText, 4), (QStringList{"", "", "", "", "", "", ""}));
    for (int r = 0; r < 5; ++r) {
        QCOMPARE(GridRowHeader::sectionText(r), QString::number(r));
        QCOMPARE(w.griText->rowHeight(r), 18);
        QCOMPARE(w.griText->item(r, 3)->background().color(), QColor("#222222"));
        QCOMPARE(w.griText->item(r, 3)->foreground().color(), QColor("#ffffff"));
        QCOMPARE(w.griText->item(r, 3)->font(), w.gGridFont);
    }
    QCOMPARE(w.griText->horizontalHeader()->height(), 2);
    QCOMPARE(w.griText->verticalHeader()->width(), 34);
}

// Editing goes through the edit dialog only: neither an editor nor typed keys change a cell.
void tst_gridtable::cellsCannotBeEdited() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    fill(w, true, {{"", "00:00:01,000", "00:00:02,000", "line"}});
    w.fGridInit();
    w.fGridShow(true);
    for (int c = 0; c < 7; ++c)
        QCOMPARE(w.griText->item(1, c)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    w.griText->setCurrentCell(1, 3);
    QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
    w.griText->editItem(w.griText->item(1, 3));
    QVERIFY(w.griText->findChildren<QLineEdit*>().isEmpty()); // no in-place editor opened

    struct KeySpy : QObject {
        QList<int> keys;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(e)->key();
            return false;
        }
    } spy;
    w.winWind->installEventFilter(&spy);
    QTest::keyClick(w.griText, Qt::Key_X);
    QTest::keyClick(w.griText, Qt::Key_Down);
    QCOMPARE(w.griText->item(1, 3)->text(), QString("line"));
    QCOMPARE(w.griText->currentRow(), 1); // the table's own arrow handling is never used
    QCOMPARE(spy.keys, (QList<int>{Qt::Key_X, Qt::Key_Down}));
}

// Two lines per title: unused columns stay 0, a line column is capped at its share of the screen.
void tst_gridtable::columnsText() {
    uitest::Sandbox box;
    winMain w;
    fill(w, false, {{"", "", "", "a", "b"}});
    w.objRowsNumb.valu = 2;
    w.gFileMaxiColu[0] = 300;
    w.gFileMaxiColu[1] = 2000;
    w.fGridInitCols();
    const int cap = (1920 - 2 - 145) / 2;
    QCOMPARE(cap, 886);
    const QList<int> widths{20, 0, 0, 309, cap, 0, 0};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(w.griText->columnWidth(c), widths.at(c));
    QCOMPARE(w.diaGrid->width(), 145 + 309 + cap);
    QCOMPARE(w.diaGrid->x(), (1919 - w.diaGrid->width()) / 2);
    QCOMPARE(w.diaGrid->nColo, 2);
    QCOMPARE(w.griText->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

    w.gFileMaxiColu[0] = 100;
    w.gFileMaxiColu[1] = 50;
    w.fGridInitCols();
    QCOMPARE(w.griText->columnWidth(4), 59);
    QCOMPARE(w.diaGrid->width(), 500); // 145 + 109 + 59 is below the minimum
    QCOMPARE(w.griText->width(), 500 - 81);
}

void tst_gridtable::columnsSubRip() {
    uitest::Sandbox box;
    winMain w;
    fill(w, true, {{"", "00:00:01,000", "00:00:02,000", "a"}});
    w.objRowsNumb.valu = 1;
    w.gFileMaxiColu[0] = 5000;
    w.fGridInitCols();
    const int T = QFontMetrics(w.gGridFont).horizontalAdvance("99:99:99,999") + 9;
    QCOMPARE(w.griText->columnWidth(1), T);
    QCOMPARE(w.griText->columnWidth(2), T);
    QCOMPARE(w.griText->columnWidth(3), 1920 - 145 - 2 * T - 2);
    QCOMPARE(w.diaGrid->width(), 1918);
}

void tst_gridtable::titleLine_data() {
    QTest::addColumn<bool>("srtx");
    QTest::addColumn<QString>("title");
    QTest::newRow("SubRip") << true
                            << QString::fromUtf8("film.srt  \u00B7  100 diaGridTitlLine (diaGridTitlWidt: 42 "
                                                 "\u00B7 diaGridTitlEnd: 01:32:10)");
    QTest::newRow("text") << false
                          << QString::fromUtf8("film.srt  \u00B7  100 diaGridTitlLine (diaGridTitlWidt: 42)");
}

void tst_gridtable::titleLine() {
    QFETCH(bool, srtx);
    QFETCH(QString, title);
    uitest::Sandbox box;
    winMain w;
    // The table in force here has no entries for these keys, so the keys show.
    w.gLangCode = QStringList{"Other"};
    w.gLangText = QStringList{"x"};
    w.gFile = "/some/folder/film.srt";
    w.gSrtx = srtx;
    w.gRowsMaxi = 101;
    w.gFileMaxiRows[0] = 42;
    w.gSrtxStop = "01:32:10,500";
    w.fGridTitle();
    QCOMPARE(w.diaGrid->labTitl->text(), title);
}

void tst_gridtable::fontSizes_data() {
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rowHeight");
    QTest::newRow("6 -> 8") << 6 << 8 << 18;
    QTest::newRow("9") << 9 << 9 << 18;
    QTest::newRow("10") << 10 << 10 << 19;
    QTest::newRow("11") << 11 << 11 << 20;
    QTest::newRow("20 -> 16") << 20 << 16 << 20;
}

void tst_gridtable::fontSizes() {
    QFETCH(int, chosen);
    QFETCH(int, size);
    QFETCH(int, rowHeight);
    uitest::Sandbox box;
    winMain w;
    fill(w, false, {{"", "", "", "a"}, {"", "", "", "b"}});
    w.fGridInit();
    QFont f("Liberation Sans", chosen);
    w.gGridDial = true;
    w.fGridFontGet(f);
    QVERIFY(!w.gGridDial);
    QCOMPARE(w.gGridFont.pointSize(), size);
    QCOMPARE(w.gGridRowsHeig, rowHeight);
    for (int r = 0; r < w.griText->rowCount(); ++r)
        QCOMPARE(w.griText->rowHeight(r), rowHeight);
    QCOMPARE(w.griText->item(1, 3)->font().pointSize(), size);
}

// A new grid font ranks and sizes the columns again from the cells, without adding problems.
void tst_gridtable::fontChangeMeasuresAgain() {
    uitest::Sandbox box;
    winMain w;
    const QString wide = "A rather long title line to measure";
    fill(w, false, {{"", "", "", "short", "x"}, {"", "", "", wide, ""}});
    w.objRowsNumb.valu = 2;
    w.fGridInit();
    const int before = w.griText->columnWidth(3);
    w.gFileErro = "|1 - problem";

    QFont f = w.gGridFont;
    f.setPointSize(16);
    w.fGridFontGet(f);
    const int expected = QFontMetrics(w.gGridFont).horizontalAdvance(wide);
    QCOMPARE(w.gFileMaxiColu[0], expected);
    QCOMPARE(w.griText->columnWidth(3), expected + 9);
    QVERIFY(w.griText->columnWidth(3) > before);
    QCOMPARE(w.gFileMaxiRows[0], 2);
    QCOMPARE(w.gFileMaxiColo[0], 3);
    QCOMPARE(w.gFileMaxiColo[1], 3); // "short", ahead of "x"
    QCOMPARE(w.gFileErro, QString("|1 - problem"));
}

void tst_gridtable::sameFontChangesNothing() {
    uitest::Sandbox box;
    winMain w;
    fill(w, false, {{"", "", "", "a"}});
    w.fGridInit();
    w.gFileMaxiColu[0] = 777; // would be measured again by any font change
    w.gGridDial = true;
    w.fGridFontGet(w.gGridFont);
    QVERIFY(!w.gGridDial);
    QCOMPARE(w.gFileMaxiColu[0], 777);
}

void tst_gridtable::colourToggle() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    fill(w, false, {{"", "", "", "a"}});
    w.fGridInit();
    w.fGridShow(true);
    QWidget radios; // the settings window's pair
    QRadioButton dark(&radios);
    QRadioButton white(&radios);
    dark.setChecked(true);
    w.radGridDark = &dark;
    const QString appSheet = qApp->styleSheet();

    white.setChecked(true);
    w.fGridColoTogg();
    QVERIFY(!w.gGridColoDark);
    QCOMPARE(w.gGridBack, QString("#ffffff"));
    QCOMPARE(w.gGridColo, QString("#000000"));
    QCOMPARE(w.griText->styleSheet(), QString("background:#ffffff;color:#000000;selection-background-color:"
                                              "#0055aa;selection-color:#000000;border:none;"));
    QVERIFY(qApp->styleSheet().contains(
        "QHeaderView::section:horizontal {background-color:#ffffff;color:#ffffff;"));
    QCOMPARE(w.griText->item(1, 3)->background().color(), QColor("#ffffff"));
    QCOMPARE(w.griText->item(1, 3)->foreground().color(), QColor("#000000"));
    QVERIFY(!dark.isChecked());
    // The shown table takes the keyboard again, so the keys go on stepping through it.
    QCOMPARE(w.griText->window()->focusWidget(), w.griText);
    w.winWind->setFocus();

    dark.setChecked(true);
    w.fGridColoTogg();
    QVERIFY(w.gGridColoDark);
    QCOMPARE(w.gGridBack, QString("#222222"));
    QCOMPARE(w.gGridColo, QString("#ffffff"));
    QCOMPARE(w.gGridSele, QString("#0055aa"));
    QCOMPARE(qApp->styleSheet(), appSheet);
    QCOMPARE(w.griText->item(1, 3)->background().color(), QColor("#222222"));
    QCOMPARE(w.griText->window()->focusWidget(), w.griText);
    w.radGridDark = nullptr;
}

void tst_gridtable::emptyCellsDrawAsTable_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark grid") << true;
    QTest::newRow("white grid") << false;
}

// A cell that stays empty has no item; the grid looks the same as with an empty item in it, the
// current row's highlight and the next-row band included.
void tst_gridtable::emptyCellsDrawAsTable() {
    QFETCH(bool, dark);
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator mess;
    w.fFileDialRepo(fixture("open_three.txt")); // titles of two, one and four lines
    QVERIFY(w.gGridShow);
    if (w.gGridColoDark != dark) w.fGridColo();
    QCOMPARE(w.gGridColoDark, dark);
    w.griText->setCurrentCell(2, 3);
    w.fGridNext();
    int iMissing = 0;
    for (int r = 0; r < w.griText->rowCount(); ++r)
        for (int c = 0; c < 7; ++c)
            iMissing += w.griText->item(r, c) ? 0 : 1;
    QVERIFY(iMissing >= 6); // the mark column and the lines the titles do not have
    const QImage without = w.griText->viewport()->grab().toImage();
    for (int r = 0; r < w.griText->rowCount(); ++r)
        for (int c = 0; c < 7; ++c)
            if (!w.griText->item(r, c)) w.griText->setItem(r, c, new GridCell(QString(), c));
    const QImage with = w.griText->viewport()->grab().toImage();
    QCOMPARE(without.size(), with.size());
    QVERIFY(without == with);
}

// The row header draws each row's number, 0 for the start row, as the stock header does with a
// numbered item in each row; the current row's number is highlighted as there.
void tst_gridtable::rowNumbersDrawnFromRows() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator mess;
    w.fFileDialRepo(fixture("open_three.txt"));
    QVERIFY(w.gGridShow);
    w.griText->setCurrentCell(2, 3);
    QHeaderView* ours = w.griText->verticalHeader();
    QVERIFY(qobject_cast<GridRowHeader*>(ours));
    QVERIFY(w.griText->verticalHeaderItem(1) == nullptr);
    const QImage drawn = ours->grab().toImage();

    auto* stock = new QHeaderView(Qt::Vertical); // as the table makes its own
    stock->setSectionsClickable(true);
    stock->setHighlightSections(true);
    const int iWidth = ours->width();
    const int iMin = ours->minimumSectionSize();
    const int iSize = ours->defaultSectionSize();
    w.griText->setVerticalHeader(stock);
    stock->setFixedWidth(iWidth);
    stock->setMinimumSectionSize(iMin);
    stock->setDefaultSectionSize(iSize);
    for (int r = 0; r < w.griText->rowCount(); ++r)
        w.griText->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r)));
    w.griText->setCurrentCell(1, 3);
    w.griText->setCurrentCell(2, 3);
    const QImage want = stock->grab().toImage();
    QCOMPARE(drawn.size(), want.size());
    QVERIFY(drawn == want);
}

void tst_gridtable::switchedOffLineIsGrey() {
    uitest::Sandbox box;
    winMain w;
    fill(w, false, {{"", "", "", "a", "b", "c"}, {"", "", "", "d", "e", "f"}});
    w.objRow2.show = false;
    w.fGridInitRows();
    for (int r = 0; r < w.griText->rowCount(); ++r) {
        QCOMPARE(w.griText->item(r, 3)->foreground().color(), QColor("#ffffff"));
        QCOMPARE(w.griText->item(r, 4)->foreground().color(), QColor("#444444"));
        QCOMPARE(w.griText->item(r, 5)->foreground().color(), QColor("#ffffff"));
        QCOMPARE(w.griText->item(r, 4)->background().color(), QColor("#222222"));
    }
}

void tst_gridtable::lineSwitchSetsGridUpAgain_data() {
    QTest::addColumn<bool>("bySwitch");
    QTest::newRow("line 2 switched off in the settings") << true;
    QTest::newRow("lines the file needs set again") << false;
}

// A change of the display's lines while the grid shows a file lays the table out again and greys
// the line columns of switched-off lines at once; the undo store of the edits is kept.
void tst_gridtable::lineSwitchSetsGridUpAgain() {
    QFETCH(bool, bySwitch);
    uitest::Sandbox box;
    winMain w;
    w.show();
    DisplayControls c(w);
    uitest::Operator mess;
    w.fFileDialRepo(fixture("open_three.txt")); // four lines per title
    QVERIFY(w.gGridShow);
    const int iWid3 = w.griText->columnWidth(3);
    QVERIFY(iWid3 > 0);
    w.griText->setColumnWidth(3, 7);
    w.gGridModi = 1;
    w.gEditTextRows[1] = 2;
    w.gEditTextColu[1] = 3;
    w.gEditTextLine[1] = 2;
    w.gEditTextOldx[1] = "old";
    w.gEditTextNewx[1] = "new";

    if (bySwitch) {
        c.sho[1]->setChecked(false);
        w.fShedNumb();
    } else {
        w.gGridCols = 1;
        w.fRowsNumb();
    }
    QVERIFY(!w.objRow2.show);
    QCOMPARE(w.griText->columnWidth(3), iWid3);
    // every line of the first two columns (an empty cell has no text to grey)
    int iSeen = 0;
    for (int r = 0; r < w.griText->rowCount(); ++r) {
        for (int c : {3, 4}) {
            const QTableWidgetItem* item = w.griText->item(r, c);
            if (!item || item->text().isEmpty()) continue;
            QCOMPARE(item->foreground().color(), QColor(c == 3 ? w.gGridColo : w.gColoGray));
            ++iSeen;
        }
    }
    QCOMPARE(iSeen, 5); // lines 1 of the three titles, lines 2 of two
    QCOMPARE(w.gEditTextRows[1], 2);
    QCOMPARE(w.gEditTextColu[1], 3);
    QCOMPARE(w.gEditTextLine[1], 2);
    QCOMPARE(w.gEditTextOldx[1], QString("old"));
    QCOMPARE(w.gEditTextNewx[1], QString("new"));
}

// The picker is a toggle; its choice becomes the grid font and closes it.
void tst_gridtable::fontPicker() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    w.fGridFontDial();
    QVERIFY(w.gGridDial);
    QPointer<diaFontSkin> first = w.diaGridFont;
    QVERIFY(first && first->isVisible());
    w.fGridFontDial();
    QVERIFY(!w.gGridDial);
    QVERIFY(!first->isVisible());

    w.fGridFontDial();
    QVERIFY(w.diaGridFont != first);
    QTRY_VERIFY(!first); // the picker closed before is deleted, not piled up
    QFont f("Liberation Serif", 12);
    emit w.diaGridFont->sFontGet(f);
    QVERIFY(!w.gGridDial);
    QCOMPARE(w.gGridFont.family(), QString("Liberation Serif"));
    QCOMPARE(w.gGridRowsHeig, 20);
}

void tst_gridtable::widestLineProblems() {
    uitest::Sandbox box;
    winMain w;
    QVERIFY(!w.fFileTextMaxi(100, 1918 * 5 / 4, 10, 3, 17, 4)); // exactly the usable width
    QVERIFY(w.gFileErro.isEmpty());
    QVERIFY(!w.fFileTextMaxi(100, 1918 * 5 / 4 + 2, 10, 4, 21, 4));
    QCOMPARE(w.gFileErro, QString("|21 - Line is too wide"));
    QVERIFY(w.gWarn);
    QCOMPARE(w.gFileMaxiRows[0], 4);
    QCOMPARE(w.gFileMaxiColu[1], 100);
    QVERIFY(!w.fFileTextMaxi(-1, 0, 0, 0, 0, 0));
    QCOMPARE(w.gFileMaxiRows[0], 0);
    QCOMPARE(w.gFileMaxiColu[1], 0);
}

QTEST_MAIN(tst_gridtable)
#include "tst_gridtable.moc"
