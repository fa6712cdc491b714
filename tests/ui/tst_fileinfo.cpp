// The file info window: what it lists for a loaded file, where it opens, and the jumps from a
// widest line or a problem to its row of the grid.

#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "openhelp.h"
#include "uitest.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>

class tst_fileinfo : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cleanTextFile();
    void subRipFile();
    void problemsGetRowsOfTheirOwn();
    void clicksLeadToTheirRow_data();
    void clicksLeadToTheirRow();
    void togglesAndCloses();
    void refusedWhileTimerRuns();
    void tallGridNothingCut();
    void problemOfMisnumberedFile_data();
    void problemOfMisnumberedFile();
    void fileWithoutText();

private:
    QString text(int pR, int pC) const;
    // Clicks a cell of the file info table, scrolled into view first.
    void click(int pR, int pC);
    // A .srt file of pCount titles, title k with a line k + 4 characters long and a full stop
    // before the milliseconds of its time in: one problem per title.
    QString faultySrt(int pCount);
};

void tst_fileinfo::init() {
    QVERIFY(start(WithOperator));
}

void tst_fileinfo::cleanup() {
    stop();
}

QString tst_fileinfo::text(int pR, int pC) const {
    QTableWidgetItem* item = w->griInfo ? w->griInfo->item(pR, pC) : nullptr;
    return item ? item->text() : QStringLiteral("<none>");
}

void tst_fileinfo::click(int pR, int pC) {
    QTableWidget* tab = w->griInfo;
    QVERIFY(tab);
    const QModelIndex idx = tab->model()->index(pR, pC);
    tab->scrollTo(idx);
    QTest::mouseClick(tab->viewport(), Qt::LeftButton, {}, tab->visualRect(idx).center());
}

QString tst_fileinfo::faultySrt(int pCount) {
    QByteArray s;
    for (int k = 1; k <= pCount; ++k) {
        s += QByteArray::number(k) + "\n";
        s += QString("00:00:%1.000 --> 00:00:%1,500\n").arg(k, 2, 10, QChar('0')).toLatin1();
        s += "Line " + QByteArray(k, 'w') + "\n\n";
    }
    const QString path = box->workPath() + "/faulty.srt";
    if (!writeFile(path, s)) return QString();
    return path;
}

// Six information rows, the widest lines with one entry per file line, and no problem rows.
void tst_fileinfo::cleanTextFile() {
    const QString path = fixture("info_clean.txt");
    w->fFileDialRepo(path);
    QVERIFY(w->gWork);
    QVERIFY(w->gFileErro.isEmpty());
    w->butGridInfo->click();
    QVERIFY(w->gInfoDial);
    QVERIFY(w->diaInfo && w->diaInfo->isVisible());
    QCOMPARE(w->diaInfo->labTitl->text(), QString("File info"));

    const QStringList labels = {
        "File name",       "Path", "Last modified", "File encoding", "Max. number of lines per title",
        "Number of titles"};
    for (int r = 0; r < labels.size(); ++r) {
        QCOMPARE(text(r, 0), labels.at(r));
        QCOMPARE(w->griInfo->item(r, 0)->flags(), Qt::NoItemFlags);
        QCOMPARE(w->griInfo->item(r, 1)->flags(), Qt::NoItemFlags);
    }
    QCOMPARE(text(0, 1), QString("info_clean.txt"));
    QCOMPARE(text(1, 1), QFileInfo(path).absolutePath());
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d, \\d\\d:\\d\\d$").match(text(2, 1)).hasMatch());
    QCOMPARE(text(3, 1), QString("ANSI"));
    QCOMPARE(text(4, 1), QString("2"));
    QCOMPARE(text(5, 1), QString("3"));

    // Line 1's two parts rank first and second; the line is listed once.
    QCOMPARE(w->gFileMaxiLine[0], 1);
    QCOMPARE(w->gFileMaxiLine[1], 1);
    QCOMPARE(text(6, 0), QString("Widest lines (in decreasing order)"));
    QCOMPARE(text(6, 1), QString("1 - 1   (%1 pix)   (49 c.)").arg(w->gFileMaxiLeng[0]));
    QVERIFY(text(7, 1).startsWith("2 - 1   ("));
    QVERIFY(text(8, 1).startsWith("3 - 1   ("));
    QCOMPARE(text(9, 1), QString("<none>"));
    for (int r = 6; r <= 8; ++r) {
        QCOMPARE(w->griInfo->item(r, 0)->flags(), Qt::NoItemFlags);
        QCOMPARE(w->griInfo->item(r, 1)->flags(), Qt::ItemIsEnabled);
        QVERIFY(!w->griInfo->item(r, 1)->icon().isNull());
    }
    QCOMPARE(w->griInfo->rowCount(), 15);
    for (int r = 0; r < w->griInfo->rowCount(); ++r)
        QCOMPARE(w->griInfo->rowHeight(r), 18);

    // Placed over the top right of the grid, as high as the grid plus 3 (never below 164).
    const QRect grid = w->diaGrid->frameGeometry();
    const QRect info = w->diaInfo->frameGeometry();
    QCOMPARE(info.width(), 574);
    QCOMPARE(info.x(), grid.x() + grid.width() - 574 - 70);
    QCOMPARE(info.y(), grid.y() - 9);
    QCOMPARE(info.height(), qMax(164, grid.height() < 308 ? grid.height() + 3 : 308));
    QCOMPARE(w->griInfo->geometry(), QRect(2, 32, 570, info.height() - 35));
    QCOMPARE(w->griInfo->columnWidth(0), 210);
    QCOMPARE(w->griInfo->columnWidth(1), 350);
    QCOMPARE(w->griInfo->selectionMode(), QAbstractItemView::NoSelection);
}

// The extra row "Last timecode": the last time out to the second; the other rows move down one.
void tst_fileinfo::subRipFile() {
    w->fFileDialRepo(fixture("open_three.srt"));
    QVERIFY(w->gSrtx);
    QTest::keyClick(w.get(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(w->gInfoDial);
    QCOMPARE(text(5, 1), QString("3"));
    QCOMPARE(text(6, 0), QString("Last timecode"));
    QCOMPARE(text(6, 1), QString("00:01:18"));
    QCOMPARE(w->griInfo->item(6, 1)->flags(), Qt::NoItemFlags);
    QCOMPARE(text(7, 0), QString("Widest lines (in decreasing order)"));
    QVERIFY(!w->griInfo->item(7, 1)->icon().isNull());
    QCOMPARE(w->griInfo->rowCount(), 16);

    // One row more: 18 pixels higher, 16 pixels further up.
    const QRect grid = w->diaGrid->frameGeometry();
    const QRect info = w->diaInfo->frameGeometry();
    QCOMPARE(info.y(), grid.y() - 9 - 16);
    QCOMPARE(info.height(), qMax(164, (grid.height() < 308 ? grid.height() + 3 : 308) + 18));
}

// More problems than free rows: each problem gets a row, the first under the problem label, the
// label cells in the problem colours, and the table scrolls.
void tst_fileinfo::problemsGetRowsOfTheirOwn() {
    const QString path = faultySrt(20);
    QVERIFY(!path.isEmpty());
    w->fFileDialRepo(path);
    QCOMPARE(op->lSeen, QStringList{"Problem encountered, see 'File info'."});
    QCOMPARE(w->gRowsMaxi, 21);
    w->fFileInfoDial();
    QTableWidget* tab = w->griInfo;

    // 7 information rows, 9 widest lines (titles 20 down to 12), 20 problems.
    QCOMPARE(text(7, 1).section(' ', 0, 0), QString("20"));
    QCOMPARE(text(15, 1).section(' ', 0, 0), QString("12"));
    QCOMPARE(tab->rowCount(), 7 + 9 + 20);
    QCOMPARE(text(16, 0), QString("Problems found in title file"));
    QCOMPARE(text(16, 1), QString::fromUtf8("1 (file line 2) - Timecode · wrong separator, expected ','"));
    QCOMPARE(text(35, 1).section(' ', 0, 0), QString("20"));
    for (int r = 16; r < 36; ++r) {
        QCOMPARE(tab->item(r, 0)->background().color(), w->gErroBack);
        QCOMPARE(tab->item(r, 0)->foreground().color(), w->gErroColo);
        QCOMPARE(tab->item(r, 0)->text().isEmpty(), r != 16);
        QCOMPARE(tab->item(r, 1)->flags(), Qt::ItemIsEnabled);
        QVERIFY(!tab->item(r, 1)->icon().isNull());
    }
    QVERIFY(tab->verticalScrollBar()->maximum() > 0);
}

// A problem leads to its title's row (column 0), a widest line to its own cell; the labels and
// the information rows lead nowhere. The found title is put on the display.
void tst_fileinfo::clicksLeadToTheirRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("gridRow");
    QTest::addColumn<int>("gridCol");
    QTest::newRow("problem of title 12") << 16 + 11 << 1 << 12 << 0;
    QTest::newRow("widest line, title 20") << 7 << 1 << 20 << 3;
    QTest::newRow("widest line, title 13") << 14 << 1 << 13 << 3;
    QTest::newRow("file name") << 0 << 1 << -1 << -1;
    QTest::newRow("last timecode") << 6 << 1 << -1 << -1;
    QTest::newRow("problem label") << 16 << 0 << -1 << -1;
    QTest::newRow("widest label") << 7 << 0 << -1 << -1;
}

void tst_fileinfo::clicksLeadToTheirRow() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, gridRow);
    QFETCH(int, gridCol);
    w->fFileDialRepo(faultySrt(20));
    w->fFileInfoDial();
    const int before = w->griText->currentRow();
    click(row, col);
    if (gridRow < 0) {
        QCOMPARE(w->griText->currentRow(), before);
        QVERIFY(w->objRow1.text.isEmpty());
        return;
    }
    QCOMPARE(w->griText->currentRow(), gridRow);
    QCOMPARE(w->griText->currentColumn(), gridCol);
    QCOMPARE(w->griText->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(w->objRow1.text, "Line " + QString(gridRow, 'w'));
    // The row is centred in the grid, as far as the rows below it allow.
    const QRect rect = w->griText->visualRect(w->griText->model()->index(gridRow, 3));
    QVERIFY(w->griText->viewport()->rect().contains(rect.center()));
    if (w->griText->verticalScrollBar()->value() < w->griText->verticalScrollBar()->maximum())
        QVERIFY(qAbs(rect.center().y() - w->griText->viewport()->height() / 2) <=
                w->griText->rowHeight(gridRow));
    // The window stays open for the next jump.
    QVERIFY(w->gInfoDial && w->diaInfo->isVisible());
}

// The command toggles; the close button and Escape close the window too and give the grid the
// keyboard back; other keys in the window reach the keyboard map. A new file closes it.
void tst_fileinfo::togglesAndCloses() {
    w->fFileDialRepo(fixture("info_clean.txt"));
    w->fFileInfoDial();
    QPointer<diaInfoSkin> first = w->diaInfo;
    w->fFileInfoDial();
    QVERIFY(!w->gInfoDial);
    QVERIFY(!first->isVisible());

    w->fFileInfoDial();
    QVERIFY(w->gInfoDial);
    QVERIFY(w->diaInfo != first);
    QTRY_VERIFY(first.isNull()); // the window closed before does not pile up
    QTest::keyClick(w->diaInfo, Qt::Key_Down);
    QCOMPARE(w->objRow1.text, QString("The widest line of the whole file, its first part"));
    QTest::keyClick(w->diaInfo, Qt::Key_Escape);
    QVERIFY(!w->gInfoDial);
    QVERIFY(!w->diaInfo->isVisible());
    QTRY_VERIFY(w->griText->hasFocus());

    w->fFileInfoDial();
    QTest::keyClick(w->diaInfo, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(!w->gInfoDial);

    w->fFileInfoDial();
    op->qMess << "Yes";
    w->fFileDialRepo(fixture("open_three.srt"));
    QVERIFY(!w->gInfoDial);
    QVERIFY(!w->diaInfo || !w->diaInfo->isVisible());
}

// Nothing without a file; while the timer runs the command neither opens nor closes the window,
// and a click in it leaves the projected title to the clock.
void tst_fileinfo::refusedWhileTimerRuns() {
    w->fFileInfoDial();
    QVERIFY(!w->gInfoDial);
    QVERIFY(!w->diaInfo);

    w->fFileDialRepo(faultySrt(20));
    w->gPlay = true;
    w->fFileInfoDial();
    QVERIFY(!w->gInfoDial);
    QVERIFY(!w->diaInfo);

    w->gPlay = false;
    w->fFileInfoDial();
    QVERIFY(w->gInfoDial);
    w->gPlay = true;
    click(16, 1);
    QCOMPARE(w->griText->currentRow(), 0);
    w->fFileInfoDial();
    QVERIFY(w->gInfoDial);
    QVERIFY(w->diaInfo->isVisible());

    // Paused, a text file's stepping has no timer to respect.
    w->gPlay = false;
    click(16, 1);
    QCOMPARE(w->griText->currentRow(), 1);
}

// A SubRip file over a grid window grown to its full height: the window grows beyond its usual
// 308 pixels so that the last row is not cut.
void tst_fileinfo::tallGridNothingCut() {
    w->fFileDialRepo(faultySrt(20));
    w->diaGrid->resize(w->diaGrid->width(), w->diaGrid->maximumHeight());
    QCOMPARE(w->diaGrid->height(), 322);
    w->fFileInfoDial();
    QCOMPARE(w->diaInfo->height(), 308 + 18);
    QCOMPARE(w->griInfo->height(), 308 + 18 - 35);
    const QRect screen(0, 0, w->objWind.widt, w->objWind.heig);
    QVERIFY(screen.contains(w->diaInfo->frameGeometry()));
    // 16 rows of 18 pixels fit the table's 291 pixels under its 3-pixel header.
    QCOMPARE(w->griInfo->rowViewportPosition(15) + 18, 16 * 18);
    QVERIFY(16 * 18 <= w->griInfo->viewport()->height());
}

// A problem leads to the title that was being read when it was found, also where the file numbers
// its titles otherwise than the rows; a stop after the last title leads to the last title.
void tst_fileinfo::problemOfMisnumberedFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("gridRow");
    QTest::addColumn<QString>("shown");
    QTest::newRow("starts at 5, jumps 7 to 9") << "srt_start5_jump.srt" << 0 << 4 << "Nine";
    QTest::newRow("stop where a number is due") << "srt_two_blanks.srt" << 1 << 2 << "Two";
}

void tst_fileinfo::problemOfMisnumberedFile() {
    QFETCH(QString, file);
    QFETCH(int, problem);
    QFETCH(int, gridRow);
    QFETCH(QString, shown);
    op->qMess << w->fL("butNoNo"); // a stopped file is not read on with repairs
    w->fFileDialRepo(fixture(file));
    w->fFileInfoDial();
    int first = -1;
    for (int r = 0; r < w->griInfo->rowCount() && first < 0; ++r)
        if (text(r, 0) == "Problems found in title file") first = r;
    QVERIFY(first > 0);
    click(first + problem, 1);
    QCOMPARE(w->griText->currentRow(), gridRow);
    QCOMPARE(w->objRow1.text, shown);
}

// A file without any text: no widest line to list, nothing to jump to.
void tst_fileinfo::fileWithoutText() {
    const QString path = box->workPath() + "/blank.txt";
    QVERIFY(writeFile(path, "\n\n\n"));
    w->fFileDialRepo(path);
    QVERIFY(w->gWork);
    w->fFileInfoDial();
    QCOMPARE(text(5, 1), QString("3"));
    QCOMPARE(text(6, 0), QString("Widest lines (in decreasing order)"));
    QCOMPARE(text(6, 1), QString("<none>"));
    QCOMPARE(text(7, 1), QString("<none>"));
    click(6, 1);
    QCOMPARE(w->griText->currentRow(), 0);
}

QTEST_MAIN(tst_fileinfo)
#include "tst_fileinfo.moc"
