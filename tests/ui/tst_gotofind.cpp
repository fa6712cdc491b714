// Go to a title by its number and find text in the titles: the two dialogs of the title table,
// the search order and its resume row, the keys the table keeps, and the refusal of the grid
// bar's commands while timed playback runs.

#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_winMain.h"
#include "openhelp.h"
#include "titles.h"
#include "uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// What one run of a dialog saw: its geometry and label, and after each text confirmed with
// Return whether the dialog was still open. A dialog left open at the end is cancelled.
struct DialRun {
    bool opened = false;
    QRect geom;
    QString label;
    QList<bool> open;
};

void answer(uitest::Operator& pOp, std::shared_ptr<DialRun> pRun, QStringList pTexts) {
    pOp.onNext = [pRun, pTexts](QWidget* modal) {
        pRun->opened = true;
        pRun->geom = modal->geometry();
        for (QLabel* lab : modal->findChildren<QLabel*>())
            pRun->label = lab->text();
        auto* edit = modal->findChild<QLineEdit*>();
        for (const QString& s : pTexts) {
            edit->setText(s);
            QTest::keyClick(edit, Qt::Key_Return);
            pRun->open << modal->isVisible();
            if (!modal->isVisible()) return;
        }
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text() == "Cancel") b->click();
    };
}

QList<titles::Title> numbered(int pCount) {
    QList<titles::Title> l;
    for (int k = 1; k <= pCount; ++k)
        l << titles::Title{"", "", {QString("Title %1").arg(k)}};
    return l;
}

// Twelve titles with "summer" in rows 3, 10 (twice) and 12, in several cases.
QList<titles::Title> summer() {
    QList<titles::Title> l = numbered(12);
    l[2].lines = QStringList{"The Summertime blues"};
    l[9].lines = QStringList{"summer", "SUMMER again"};
    l[11].lines = QStringList{"end of sUmMeR"};
    for (int k = 0; k < l.size(); ++k) {
        l[k].tin = QString("00:00:%1,000").arg(2 * k + 1, 2, 10, QChar('0'));
        l[k].tout = QString("00:00:%1,500").arg(2 * k + 1, 2, 10, QChar('0'));
    }
    return l;
}

} // namespace

class tst_gotofind : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gotoNumbers_data();
    void gotoNumbers();
    void gotoShowsCurrentRowAgain();
    void findOrder_data();
    void findOrder();
    void findNextAndEnd();
    void findCancelAndEmpty();
    void flagKey_data();
    void flagKey();
    void commandsRefusedWhilePlaying_data();
    void commandsRefusedWhilePlaying();

private:
    // Ctrl+pKey in the table with the dialog answered by pTexts.
    std::shared_ptr<DialRun> run(int pKey, QStringList pTexts);
};

void tst_gotofind::init() {
    QVERIFY(start(WithOperator));
}

void tst_gotofind::cleanup() {
    stop();
}

std::shared_ptr<DialRun> tst_gotofind::run(int pKey, QStringList pTexts) {
    auto r = std::make_shared<DialRun>();
    answer(*op, r, pTexts);
    QTest::keyClick(w->griText, Qt::Key(pKey), Qt::ControlModifier);
    return r;
}

// 120 titles: the label names the range; numbers outside it and text keep the dialog open, a
// number in it makes its title current, centred, and shown.
void tst_gotofind::gotoNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("121") << "121" << -1;
    QTest::newRow("-3") << "-3" << -1;
    QTest::newRow("abc") << "abc" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("60") << "60" << 60;
    QTest::newRow("120, the last") << "120" << 120;
}

void tst_gotofind::gotoNumbers() {
    QFETCH(QString, typed);
    QFETCH(int, row);
    titles::load(*w, numbered(120), false);
    auto r = run(Qt::Key_G, {typed});
    QVERIFY(r->opened);
    QCOMPARE(r->label, QString::fromUtf8("1 → 120"));
    QCOMPARE(r->open, QList<bool>{row < 0});
    const QPoint grid = w->diaGrid->mapToGlobal(QPoint(0, 0));
    QCOMPARE(r->geom, QRect(grid.x() + w->diaGrid->width() - 145 - 79, grid.y() + 2, 145, 65));
    QVERIFY(!QApplication::activeModalWidget());
    if (row < 0) {
        QCOMPARE(w->griText->currentRow(), 0);
        return;
    }
    QCOMPARE(w->griText->currentRow(), row);
    QCOMPARE(w->griText->currentColumn(), 3);
    QCOMPARE(w->griText->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(w->objRow1.text, QString("Title %1").arg(row));
    const QRect rect = w->griText->visualRect(w->griText->model()->index(row, 3));
    QVERIFY(w->griText->viewport()->rect().contains(rect));
    if (w->griText->verticalScrollBar()->value() < w->griText->verticalScrollBar()->maximum() && row > 3)
        QVERIFY(qAbs(rect.center().y() - w->griText->viewport()->height() / 2) <= w->griText->rowHeight(row));
}

// Going to the row that is current puts its title back, over the empty line after it.
void tst_gotofind::gotoShowsCurrentRowAgain() {
    titles::load(*w, numbered(10), false);
    for (int i = 0; i < 5; ++i)
        w->fButtNext(); // title 3, empty line, ...
    QCOMPARE(w->griText->currentRow(), 3);
    QCOMPARE(w->objRow1.text, QString("Title 3"));
    w->griText->setCurrentCell(3, 3);
    w->fButtNext();
    QCOMPARE(w->objRow1.text, QString());
    run(Qt::Key_G, {"3"});
    QCOMPARE(w->objRow1.text, QString("Title 3"));
}

// Case does not matter, inside words too; row order, then column order; the timecodes of a
// SubRip file are searched, its start and end rows hold no title and are not.
void tst_gotofind::findOrder_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("capitals inside a word") << "SUMMER" << 3 << 3;
    QTest::newRow("second line") << "AGAIN" << 10 << 4;
    QTest::newRow("time in") << "00:00:05" << 3 << 1;
    QTest::newRow("time out") << "05,5" << 3 << 2;
    QTest::newRow("start and end rows") << "99:99" << -1 << -1;
    QTest::newRow("no match") << "winter" << -1 << -1;
}

void tst_gotofind::findOrder() {
    QFETCH(QString, typed);
    QFETCH(int, row);
    QFETCH(int, col);
    titles::load(*w, summer(), true);
    auto r = run(Qt::Key_F, {typed});
    QCOMPARE(r->label, QString::fromUtf8("F3 → next"));
    QCOMPARE(r->open, QList<bool>{false});
    const QPoint grid = w->diaGrid->mapToGlobal(QPoint(0, 0));
    QCOMPARE(r->geom, QRect(grid.x() + w->diaGrid->width() - 195 - 79, grid.y() + 2, 195, 65));
    QCOMPARE(w->griText->gFindText, typed);
    if (row < 0) {
        QCOMPARE(op->lSeen, QStringList{"End of file reached."});
        QCOMPARE(w->griText->currentRow(), 0);
        QCOMPARE(w->griText->gFindFrom, 0);
        return;
    }
    QVERIFY(op->lSeen.isEmpty());
    QCOMPARE(w->griText->currentRow(), row);
    QCOMPARE(w->griText->currentColumn(), col);
    QCOMPARE(w->griText->gFindFrom, row + 1);
    QCOMPARE(w->objRow1.text, summer().at(row - 1).lines.first());
}

// F3 resumes on the row after a match, so the second match of row 10 is passed over; at the
// end it reports the end as often as it is pressed; a new search starts from the top.
void tst_gotofind::findNextAndEnd() {
    titles::load(*w, summer(), false);
    diaGridC* t = w->griText;
    QTest::keyClick(t, Qt::Key_F3);
    QCOMPARE(t->currentRow(), 0); // no search yet: nothing
    QVERIFY(op->lSeen.isEmpty());

    run(Qt::Key_F, {"summer"});
    QCOMPARE(t->currentRow(), 3);
    QTest::keyClick(t, Qt::Key_F3);
    QCOMPARE(t->currentRow(), 10);
    QCOMPARE(t->currentColumn(), 3);
    QTest::keyClick(t, Qt::Key_F3);
    QCOMPARE(t->currentRow(), 12);
    QCOMPARE(w->objRow1.text, QString("end of sUmMeR"));
    QVERIFY(op->lSeen.isEmpty());
    QTest::keyClick(t, Qt::Key_F3);
    QTest::keyClick(t, Qt::Key_F3);
    QCOMPARE(op->lSeen, QStringList({"End of file reached.", "End of file reached."}));
    QCOMPARE(t->currentRow(), 12);
    QCOMPARE(t->gFindFrom, 13);
    QTRY_VERIFY(t->hasFocus());

    run(Qt::Key_F, {"SUMMER"});
    QCOMPARE(t->currentRow(), 3);
    QCOMPARE(op->lSeen.size(), 2);
}

// Cancel, Escape and an empty text change nothing, not even the search F3 repeats.
void tst_gotofind::findCancelAndEmpty() {
    titles::load(*w, summer(), false);
    run(Qt::Key_F, {"summer"});
    QCOMPARE(w->griText->currentRow(), 3);

    auto r = std::make_shared<DialRun>();
    op->onNext = [r](QWidget* modal) {
        r->opened = true;
        modal->findChild<QLineEdit*>()->setText("again");
        QTest::keyClick(modal, Qt::Key_Escape);
    };
    QTest::keyClick(w->griText, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(r->opened);
    run(Qt::Key_F, {""});
    auto c = std::make_shared<DialRun>();
    answer(*op, c, {}); // typed nothing, cancelled
    QTest::keyClick(w->griText, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(c->opened);
    QCOMPARE(w->griText->gFindText, QString("summer"));
    QCOMPARE(w->griText->currentRow(), 3);
    QVERIFY(op->lSeen.isEmpty());

    QTest::keyClick(w->griText, Qt::Key_F3);
    QCOMPARE(w->griText->currentRow(), 10);
}

// "!", with or without Shift, flags a title row and unflags it; the start row, the end row and
// an edited row keep their mark.
void tst_gotofind::flagKey_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("flags");
    QTest::newRow("title") << 2 << "" << true;
    QTest::newRow("start row") << 0 << "" << false;
    QTest::newRow("end row") << 4 << "" << false;
    QTest::newRow("edited row") << 2 << "E" << false;
}

void tst_gotofind::flagKey() {
    QFETCH(int, row);
    QFETCH(QString, mark);
    QFETCH(bool, flags);
    titles::load(*w, titles::three(), false);
    diaGridC* t = w->griText;
    t->setItem(row, 0, new GridCell(mark, 0));
    t->setCurrentCell(row, 3);
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        QTest::keyClick(t, Qt::Key_Exclam, mods);
        QCOMPARE(t->item(row, 0)->text(), flags ? QString("I") : mark);
        QCOMPARE(t->item(row, 0)->icon().isNull(), !flags);
        QTest::keyClick(t, Qt::Key_Exclam, mods);
        QCOMPARE(t->item(row, 0)->text(), mark);
        QVERIFY(t->item(row, 0)->icon().isNull());
    }
    // Other modifiers pass the key on, which flags nothing.
    QTest::keyClick(t, Qt::Key_Exclam, Qt::ControlModifier);
    QCOMPARE(t->item(row, 0)->text(), mark);
}

// The grid bar's Go to and Find, and Ctrl+G / Ctrl+F outside the table, open the dialogs unless a
// SubRip file is playing by time; inside the table the keys open them even then.
void tst_gotofind::commandsRefusedWhilePlaying_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("opens");
    for (const char* how : {"goto button", "find button", "Ctrl+G", "Ctrl+F"}) {
        QTest::newRow(qPrintable(QString(how) + ", paused")) << how << false << true;
        QTest::newRow(qPrintable(QString(how) + ", playing")) << how << true << false;
    }
    QTest::newRow("Ctrl+G in the table, playing") << "table Ctrl+G" << true << true;
    QTest::newRow("Ctrl+F in the table, playing") << "table Ctrl+F" << true << true;
}

void tst_gotofind::commandsRefusedWhilePlaying() {
    QFETCH(QString, how);
    QFETCH(bool, playing);
    QFETCH(bool, opens);
    titles::load(*w, summer(), true);
    w->gPlay = playing;
    auto r = std::make_shared<DialRun>();
    answer(*op, r, {});
    if (how == "goto button")
        w->butGridGoto->click();
    else if (how == "find button")
        w->butGridFind->click();
    else if (how == "Ctrl+G")
        QTest::keyClick(w->fraMenu, Qt::Key_G, Qt::ControlModifier);
    else if (how == "Ctrl+F")
        QTest::keyClick(w->fraMenu, Qt::Key_F, Qt::ControlModifier);
    else if (how == "table Ctrl+G")
        QTest::keyClick(w->griText, Qt::Key_G, Qt::ControlModifier);
    else
        QTest::keyClick(w->griText, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(r->opened, opens);
    if (!opens) {
        // Nothing is waiting to open later either.
        QTest::qWait(0);
        QVERIFY(!QApplication::activeModalWidget());
    }
}

QTEST_MAIN(tst_gotofind)
#include "tst_gotofind.moc"
