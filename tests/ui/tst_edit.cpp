#include "Velto_diaButt.h"
#include "Velto_winMain.h"
#include "openhelp.h"
#include "titles.h"
#include "uitest.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Editing, flags and undo in the grid: the cells, marks, modified state and the command icons.
class tst_edit : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editCommandIcons();
    void saveIconsFollowEdits_data();
    void saveIconsFollowEdits();
    void actions_data();
    void actions();
    void editDialog();
    void fullUndoStore();
    void displayFollowsEdits();
    void textFileTimeColumn();
    void gridBarButtons();
    void millionTitles();
};

namespace {

// The name of the built-in image a button shows ("edit_enab"), or "" when it is none of them.
QString iconName(QToolButton* pButt, const QStringList& pNames) {
    const QImage shown = pButt->icon().pixmap(28, 28).toImage();
    for (const QString& n : pNames) {
        if (QIcon(QPixmap(":/Imag/Velto_" + n + ".png")).pixmap(28, 28).toImage() == shown) return n;
    }
    return QString();
}

QString state(QToolButton* pButt, const QString& pBase) {
    return iconName(pButt, {pBase + "_enab", pBase + "_disa"});
}

} // namespace

void tst_edit::init() {
    QVERIFY(start());
}

void tst_edit::cleanup() {
    stop();
}

// Starting the timer disables the commands that are not for a running timer; pausing brings
// them back. Save and Undo are not among them.
void tst_edit::editCommandIcons() {
    titles::load(*w, titles::three(), true);
    const QList<QPair<QToolButton*, QString>> five = {{w->butGridEdit, "edit"},
                                                      {w->butGridFind, "find"},
                                                      {w->butGridGoto, "goto"},
                                                      {w->butGridInfo, "info"},
                                                      {w->butHelp, "help"}};
    QVERIFY(w->gGridEdit);
    for (const auto& b : five)
        QCOMPARE(state(b.first, b.second), b.second + "_enab");

    w->fGridEditDisa();
    QVERIFY(!w->gGridEdit);
    for (const auto& b : five)
        QCOMPARE(state(b.first, b.second), b.second + "_disa");
    QCOMPARE(state(w->butGridSave, "save"), QString("save_disa"));

    w->fGridEditEnab();
    QVERIFY(w->gGridEdit);
    for (const auto& b : five)
        QCOMPARE(state(b.first, b.second), b.second + "_enab");
}

void tst_edit::saveIconsFollowEdits_data() {
    QTest::addColumn<int>("modi");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("undo");
    QTest::newRow("no edit") << 0 << "save_disa"
                             << "undo_disa";
    QTest::newRow("one edit") << 1 << "save_enab"
                              << "undo_enab";
    QTest::newRow("full store") << 98 << "save_enab"
                                << "undo_enab";
    QTest::newRow("below zero counts as none") << -1 << "save_disa"
                                               << "undo_disa";
}

void tst_edit::saveIconsFollowEdits() {
    QFETCH(int, modi);
    titles::load(*w, titles::three(), true);
    w->gGridModi = modi;
    w->fGridSaveIcon();
    QTEST(state(w->butGridSave, "save"), "save");
    QTEST(state(w->butGridUndo, "undo"), "undo");
    // Back to nothing to save: the icons follow again.
    w->gGridModi = 0;
    w->fGridSaveIcon();
    QCOMPARE(state(w->butGridSave, "save"), QString("save_disa"));
    QCOMPARE(state(w->butGridUndo, "undo"), QString("undo_disa"));
}

// An operator's actions, one word each, on the three titles of a SubRip file (rows 1 to 3, end
// row 4): "edit:R:C:TEXT" types TEXT over cell (R, C) through Ctrl+E and confirms; "return",
// "cancel" and "escape" close the dialog those ways instead; "untouched:R:C" confirms without
// typing; "flag:R" clicks the mark column; "undo" is Ctrl+Z; "play" and "pause" forbid and allow
// editing as the timer does.
void tst_edit::actions_data() {
    QTest::addColumn<QStringList>("acts");
    QTest::addColumn<QString>("marks");     // rows 0 to 4: "." none, "I" flag, "E" edit
    QTest::addColumn<QStringList>("cells"); // "R:C:text" that must hold afterwards
    QTest::addColumn<int>("modi");
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("flags");        // gGridMark
    QTest::addColumn<QStringList>("seen"); // message texts

    const QStringList none;
    const QStringList nothing = {"Nothing to edit."};
    QTest::newRow("edit a line") << QStringList({"edit:2:3:Deux"}) << "..E.." << QStringList({"2:3:Deux"})
                                 << 1 << true << 0 << none;
    QTest::newRow("edit a timecode as typed")
        << QStringList({"edit:1:1:1:2"}) << ".E..." << QStringList({"1:1:1:2"}) << 1 << true << 0 << none;
    QTest::newRow("Return confirms") << QStringList({"return:1:3:Un"}) << ".E..." << QStringList({"1:3:Un"})
                                     << 1 << true << 0 << none;
    QTest::newRow("Cancel keeps the cell")
        << QStringList({"cancel:1:3:Un"}) << "....." << QStringList({"1:3:One"}) << 0 << false << 0 << none;
    QTest::newRow("Escape keeps the cell")
        << QStringList({"escape:1:3:Un"}) << "....." << QStringList({"1:3:One"}) << 0 << false << 0 << none;
    QTest::newRow("confirming untouched text records nothing")
        << QStringList({"untouched:1:3"}) << "....." << QStringList({"1:3:One"}) << 0 << false << 0 << none;
    QTest::newRow("retyping the same text counts")
        << QStringList({"edit:1:3:One"}) << ".E..." << QStringList({"1:3:One"}) << 1 << true << 0 << none;
    QTest::newRow("mark column: nothing to edit")
        << QStringList({"edit:1:0:x"}) << "....." << none << 0 << false << 0 << nothing;
    QTest::newRow("start row: nothing to edit")
        << QStringList({"edit:0:3:x"}) << "....." << QStringList({"0:3:"}) << 0 << false << 0 << nothing;
    QTest::newRow("end row: nothing to edit")
        << QStringList({"edit:4:3:x"}) << "....." << QStringList({"4:3:"}) << 0 << false << 0 << nothing;
    QTest::newRow("timer running: nothing to edit, no undo")
        << QStringList({"edit:1:3:Un", "play", "edit:2:3:x", "undo"}) << ".E..."
        << QStringList({"1:3:Un", "2:3:Two"}) << 1 << true << 0 << nothing;
    QTest::newRow("paused again: editing goes on")
        << QStringList({"play", "pause", "edit:2:3:Deux"}) << "..E.." << QStringList({"2:3:Deux"}) << 1
        << true << 0 << none;
    QTest::newRow("two edits of a row, one undo: no mark, first edit stays")
        << QStringList({"edit:1:3:A", "edit:1:4:B", "undo"}) << "....." << QStringList({"1:3:A", "1:4:one b"})
        << 1 << true << 0 << none;
    QTest::newRow("edits undone in reverse order")
        << QStringList({"edit:1:3:A", "edit:3:3:C", "undo"}) << ".E..." << QStringList({"1:3:A", "3:3:Three"})
        << 1 << true << 0 << none;
    QTest::newRow("last undo: not modified")
        << QStringList({"edit:2:3:X", "edit:2:2:00:00:04,500", "undo", "undo"}) << "....."
        << QStringList({"2:3:Two", "2:2:00:00:04,000"}) << 0 << false << 0 << none;
    QTest::newRow("undo with nothing to undo")
        << QStringList({"undo"}) << "....." << none << 0 << false << 0 << none;
    QTest::newRow("flagged row edited: edit mark")
        << QStringList({"flag:2", "edit:2:3:X"}) << "..E.." << none << 1 << true << 1 << none;
    QTest::newRow("flagged row edited, undone: no mark")
        << QStringList({"flag:2", "edit:2:3:X", "undo"}) << "....." << QStringList({"2:3:Two"}) << 0 << false
        << 1 << none;
    QTest::newRow("edited row cannot be flagged")
        << QStringList({"edit:2:3:X", "flag:2"}) << "..E.." << none << 1 << true << 0 << none;
    QTest::newRow("flagging start and end rows does nothing")
        << QStringList({"flag:0", "flag:4"}) << "....." << none << 0 << false << 0 << none;
    QTest::newRow("flag twice removes")
        << QStringList({"flag:1", "flag:3", "flag:1"}) << "...I." << none << 0 << false << 1 << none;
}

void tst_edit::actions() {
    QFETCH(QStringList, acts);
    titles::load(*w, titles::three(), true);
    uitest::Operator op;
    for (const QString& sAct : acts) {
        const QStringList p = sAct.split(':');
        const QString how = p.at(0);
        if (how == "undo") {
            QTest::keyClick(w->griText, Qt::Key_Z, Qt::ControlModifier);
        } else if (how == "play") {
            w->fGridEditDisa();
        } else if (how == "pause") {
            w->fGridEditEnab();
        } else if (how == "flag") {
            const int r = p.at(1).toInt();
            QTest::mouseClick(w->griText->viewport(), Qt::LeftButton, {},
                              w->griText->visualRect(w->griText->model()->index(r, 0)).center());
        } else {
            w->griText->setCurrentCell(p.at(1).toInt(), p.at(2).toInt());
            const QString sHow = how == "edit" ? QString("confirm") : how;
            op.qEdit.enqueue(how == "untouched" ? how : sHow + ":" + p.mid(3).join(':'));
            QTest::keyClick(w->griText, Qt::Key_E, Qt::ControlModifier);
            QVERIFY2(op.qEdit.isEmpty() || !op.lSeen.isEmpty(), "the edit dialog did not open");
            op.qEdit.clear();
        }
    }
    QString marks;
    for (int r = 0; r < w->griText->rowCount(); ++r) {
        const QTableWidgetItem* m = w->griText->item(r, 0);
        const QString t = m ? m->text() : QString();
        marks += t.isEmpty() ? QString(".") : t;
        // The mark and its icon go together.
        QCOMPARE(m && !m->icon().isNull(), !t.isEmpty());
    }
    QTEST(marks, "marks");
    QFETCH(QStringList, cells);
    for (const QString& c : cells) {
        const QStringList p = c.split(':');
        QCOMPARE(cell(*w, p.at(0).toInt(), p.at(1).toInt()), p.mid(2).join(':'));
    }
    QTEST(w->gGridModi, "modi");
    QTEST(w->gGridSave, "save");
    QTEST(w->gGridMark, "flags");
    QTEST(op.lSeen, "seen");
    const QString sIcon = w->gGridModi > 0 ? "_enab" : "_disa";
    QCOMPARE(state(w->butGridSave, "save"), "save" + sIcon);
    QCOMPARE(state(w->butGridUndo, "undo"), "undo" + sIcon);
    // The last edit's slot holds its row for the log, and the text its cell holds now.
    if (const int k = w->gGridModi) {
        QCOMPARE(w->gEditTextLine[k], w->gEditTextRows[k]);
        QCOMPARE(w->griText->item(w->gEditTextRows[k], w->gEditTextColu[k])->text(), w->gEditTextNewx[k]);
    }
}

// The dialog: its size and place against the grid window, the cell's text in a focused field.
void tst_edit::editDialog() {
    titles::load(*w, titles::three(), true);
    uitest::Operator op;
    op.qEdit.enqueue("escape:");
    w->griText->setCurrentCell(3, 4);
    w->fGridEditButt();
    QCOMPARE(op.lEditOpen, QStringList({"three b"}));
    QVERIFY(op.bEditFocus);
    const int iW = w->griText->columnWidth(4) + 10;
    const QRect fram = w->diaGrid->frameGeometry();
    QCOMPARE(op.rEdit.size(), QSize(iW + 95, 65));
    QCOMPARE(op.rEdit.topLeft(), QPoint(fram.x() + fram.width() - (iW + 95) - 79, fram.y() + 2));
    QVERIFY(!w->diaEdit); // a new dialog for every edit
}

// The store holds 98 edits; the 99th is refused with a message until an edit is undone.
void tst_edit::fullUndoStore() {
    titles::load(*w, titles::three(), true);
    uitest::Operator op;
    for (int i = 1; i <= 98; ++i) {
        op.qEdit.enqueue("confirm:e" + QString::number(i));
        w->fGridEdit(1 + i % 3, 3);
    }
    QCOMPARE(w->gGridModi, 98);
    QVERIFY(op.lSeen.isEmpty());
    op.qEdit.enqueue("confirm:lost");
    w->fGridEdit(1, 4);
    QCOMPARE(op.lSeen,
             QStringList({"The undo store is full (98 edits).|Undo an edit before making another one."}));
    QCOMPARE(op.lEditOpen.size(), 98); // refused before any typing
    QCOMPARE(w->gGridModi, 98);
    QCOMPARE(w->griText->item(1, 4)->text(), QString("one b"));
    op.qEdit.clear();

    w->fGridUndo();
    QCOMPARE(w->griText->item(3, 3)->text(), QString("e95")); // edits 95 and 98 went to row 3
    op.qEdit.enqueue("confirm:again");
    w->fGridEdit(1, 4);
    QCOMPARE(w->gGridModi, 98);
    QCOMPARE(w->griText->item(1, 4)->text(), QString("again"));
    // Every undo walks back down to the file as it was read.
    for (int i = 0; i < 98; ++i)
        w->fGridUndo();
    QCOMPARE(w->gGridModi, 0);
    QVERIFY(!w->gGridSave);
    QCOMPARE(w->griText->item(1, 3)->text(), QString("One"));
    QCOMPARE(w->griText->item(2, 3)->text(), QString("Two"));
    QCOMPARE(w->griText->item(3, 3)->text(), QString("Three"));
    QCOMPARE(w->griText->item(1, 4)->text(), QString("one b"));
}

// A title on the display shows its correction at once (and its undo); the empty line between
// two titles stays empty.
void tst_edit::displayFollowsEdits() {
    titles::load(*w, titles::three(), true);
    uitest::Operator op;
    w->griText->setCurrentCell(2, 3);
    QCOMPARE(w->objRow1.text, QString("Two"));
    op.qEdit.enqueue("confirm:Deux");
    w->fGridEditButt();
    QCOMPARE(w->objRow1.text, QString("Deux"));
    w->fGridUndo();
    QCOMPARE(w->objRow1.text, QString("Two"));

    w->fRowsClear();
    op.qEdit.enqueue("confirm:Zwei");
    w->fGridEditButt();
    QCOMPARE(w->griText->item(2, 3)->text(), QString("Zwei"));
    QCOMPARE(w->objRow1.text, QString());
    w->fGridUndo();
    QCOMPARE(w->objRow1.text, QString());
}

// A text file has no timecodes: the current cell in a hidden time column edits the first line.
void tst_edit::textFileTimeColumn() {
    titles::load(*w, titles::three(), false);
    uitest::Operator op;
    w->griText->setCurrentCell(2, 1);
    op.qEdit.enqueue("confirm:Deux");
    w->fGridEditButt();
    QCOMPARE(op.lEditOpen, QStringList({"Two"}));
    QCOMPARE(w->griText->item(2, 3)->text(), QString("Deux"));
    QCOMPARE(cell(*w, 2, 1), QString());
    QCOMPARE(w->gEditTextColu[1], 3);
}

// The grid bar's Edit, Undo and Save buttons run their commands.
void tst_edit::gridBarButtons() {
    titles::load(*w, titles::three(), true);
    uitest::Operator op;
    w->griText->setCurrentCell(1, 3);
    op.qEdit.enqueue("confirm:Un");
    w->butGridEdit->click();
    QCOMPARE(w->griText->item(1, 3)->text(), QString("Un"));
    w->butGridSave->click(); // the save dialog, cancelled
    QCOMPARE(op.lFileStart.size(), 1);
    QVERIFY(w->gGridSave);
    w->butGridUndo->click();
    QCOMPARE(w->griText->item(1, 3)->text(), QString("One"));
    QCOMPARE(w->gGridModi, 0);
}

// A million titles, every fifth not in Latin-1: the table gives every text back exactly, also at
// its far end, and edits, a flag and their undo there leave the titles as they were read.
void tst_edit::millionTitles() {
    const int n = 1000000;
    QList<titles::Title> lTitl;
    lTitl.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const int iMs = i * 300;
        auto stamp = [](int ms) {
            return QString::asprintf("%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                                     ms % 1000);
        };
        QStringList lLine{i % 5 ? QString("t%1").arg(i) : QString::fromUtf8("Ωμέγα %1 😀").arg(i)};
        if (i % 7 == 0) lLine << QString::fromUtf8("zweite Zeile ü");
        lTitl.append({stamp(iMs), stamp(iMs + 200), lLine});
    }
    titles::load(*w, lTitl, true);
    QCOMPARE(w->gRowsMaxi, n + 1);
    for (int r : {1, 5, 7, 35, 500000, n - 1, n}) {
        const titles::Title& t = lTitl[r - 1];
        QCOMPARE(cell(*w, r, 1), t.tin);
        QCOMPARE(cell(*w, r, 2), t.tout);
        QCOMPARE(cell(*w, r, 3), t.lines.value(0));
        QCOMPARE(cell(*w, r, 4), t.lines.value(1));
    }
    const QString sRead = box->workPath() + "/read.srt";
    QVERIFY(w->fFileWritSrtx(sRead));

    uitest::Operator op;
    op.qEdit.enqueue("confirm:last of all");
    w->fGridEdit(n, 3);
    QCOMPARE(cell(*w, n - 2, 4), QString());
    op.qEdit.enqueue("confirm:new second line"); // a cell that had no text
    w->fGridEdit(n - 2, 4);
    w->fGridMarkRows(n - 3);
    QCOMPARE(cell(*w, n, 3), QString("last of all"));
    QCOMPARE(cell(*w, n - 2, 4), QString("new second line"));
    QCOMPARE(cell(*w, n - 3, 0), QString("I"));
    QCOMPARE(cell(*w, n, 0), QString("E"));
    QCOMPARE(cell(*w, n - 1, 4), lTitl[n - 2].lines.value(1)); // the neighbours keep theirs
    w->fGridUndo();
    w->fGridUndo();
    w->fGridMarkRows(n - 3);
    QCOMPARE(w->gGridModi, 0);
    QCOMPARE(w->gGridMark, 0);
    QCOMPARE(cell(*w, n, 3), lTitl[n - 1].lines.value(0));
    QCOMPARE(cell(*w, n - 2, 4), QString());

    const QString sBack = box->workPath() + "/back.srt";
    QVERIFY(w->fFileWritSrtx(sBack));
    const QByteArray oRead = readFile(sRead);
    QVERIFY(oRead.contains(QString::fromUtf8("\r\nΩμέγα 999995 😀\r\n").toUtf8()));
    QVERIFY(oRead == readFile(sBack));
}

QTEST_MAIN(tst_edit)
#include "tst_edit.moc"
