#include "Velto_diaButt.h"
#include "Velto_winMain.h"
#include "titles.h"
#include "uitest.h"

#include <QLabel>
#include <QLinearGradient>
#include <QScrollBar>

// Manual stepping through a loaded title file and the current row behind it: the display
// text, the current row, the next-row mark and the two phase flags after every press.
class tst_stepping : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void walk_data();
    void walk();
    void noFileNoStep();
    void titleLines_data();
    void titleLines();
    void optionSwitchShowsCurrentRow();
    void markPixels_data();
    void markPixels();
    void stepButtons();
    void tableFlagKey();
    void markColumnClick();
    void steppedRowCentred_data();
    void steppedRowCentred();
    void nextTitleDrawnAhead_data();
    void nextTitleDrawnAhead();
    void longLineNotDrawnAhead();

private:
    // The row carrying a next-row mark, as "+r" (forward) or "-r" (backward), "" for none.
    QString mark() const;
    void press(const QString& pWhat);
};

void tst_stepping::init() {
    QVERIFY(start());
}

void tst_stepping::cleanup() {
    stop();
}

QString tst_stepping::mark() const {
    QString found;
    for (int r = 0; r < w->griText->rowCount(); ++r) {
        const QTableWidgetItem* item = w->griText->item(r, 0);
        if (!item) continue; // an empty cell without an item has the table's colour
        const QBrush b = item->background();
        if (b.style() != Qt::LinearGradientPattern) continue;
        const QGradientStops stops = b.gradient()->stops();
        const bool forward = stops.first().second == QColor(w->gGridSele);
        found += (forward ? "+" : "-") + QString::number(r);
    }
    return found;
}

void tst_stepping::press(const QString& pWhat) {
    diaGridC* table = w->griText;
    if (pWhat == "next")
        w->fButtNext();
    else if (pWhat == "prev")
        w->fButtPrev();
    else if (pWhat == "butDown")
        w->butProjDown->click();
    else if (pWhat == "butUp")
        w->butProjUpup->click();
    else if (pWhat == "Down")
        QTest::keyClick(table, Qt::Key_Down);
    else if (pWhat == "Up")
        QTest::keyClick(table, Qt::Key_Up);
    else if (pWhat == "Space")
        QTest::keyClick(table, Qt::Key_Space);
    else if (pWhat == "KP2")
        QTest::keyClick(table, Qt::Key_2, Qt::KeypadModifier);
    else if (pWhat == "KP8")
        QTest::keyClick(table, Qt::Key_8, Qt::KeypadModifier);
    else if (pWhat == "KPIns")
        QTest::keyClick(table, Qt::Key_Insert, Qt::KeypadModifier);
    else if (pWhat.startsWith("click")) {
        // "click3": the first text cell of row 3; "clickT3": its time in.
        const bool time = pWhat.at(5) == 'T';
        const int r = pWhat.mid(time ? 6 : 5).toInt();
        const QRect cell = table->visualRect(table->model()->index(r, time ? 1 : 3));
        QVERIFY(cell.isValid());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    } else
        QFAIL(qPrintable("unknown press " + pWhat));
}

// One walk per kind of file: press, then display lines 1 and 2, current row, mark, gShow,
// gShowButt.
void tst_stepping::walk_data() {
    QTest::addColumn<bool>("srt");
    QTest::addColumn<QStringList>("steps");
    // A step: "press|line 1|line 2|row|mark|gShow|gShowButt"
    QTest::newRow("txt") << false
                         << QStringList{
                                "start|||0||0|1",
                                // the first press shows title 1 at once
                                "KP2|One|one b|1||0|1",
                                "Down|||1|+2|1|1",
                                "butDown|Two||2||0|1",
                                "KP8|||2|-1|1|0",
                                "Up|One|one b|1||0|0",
                                "butUp|||1|-0|1|0",
                                // the empty start row, and prev on it does nothing
                                "prev|||0||0|0",
                                "prev|||0||0|0",
                                "next|One|one b|1||0|1",
                                // forward to the empty line and back: the same title, unmarked
                                "Space|||1|+2|1|1",
                                "prev|One|one b|1||0|0",
                                "next|||1|+2|1|1",
                                "next|Two||2||0|1",
                                "next|||2|+3|1|1",
                                "next|Three|three b|3||0|1",
                                "next|||3|+4|1|1",
                                // the end row: shown empty, never marked, then only the phase flips
                                "next|||4||0|1",
                                "next|||4||1|1",
                                "next|||4||0|1",
                                "prev|||4|-3|1|0",
                                "prev|Three|three b|3||0|0",
                                // a row chosen with the mouse is shown, the flags stay
                                "click1|One|one b|1||0|0",
                                "next|||1|+2|1|1",
                                "next|Two||2||0|1",
                                "prev|||2|-1|1|0",
                                "click3|Three|three b|3||1|0",
                                // the step continues from the chosen row, not from title 2
                                "next|Three|three b|3||0|1",
                                "KPIns|||3|+4|1|1",
                                // a click on the cell that is already current shows its title too
                                "click3|Three|three b|3||1|1",
                                "next|||4||0|1",
                            };
    QTest::newRow("srt") << true
                         << QStringList{
                                "start|||0||0|1",
                                // the first press shows an empty line and marks row 1
                                "Down|||0|+1|1|1",
                                "KP2|One|one b|1||0|1",
                                "Up|||1|-0|1|0",
                                "KP8|||0||0|0",
                                "prev|||0||0|0",
                                "next|||0|+1|1|1",
                                "butDown|One|one b|1||0|1",
                                "next|||1|+2|1|1",
                                "butUp|One|one b|1||0|0",
                                "next|||1|+2|1|1",
                                "clickT1|One|one b|1||1|1",
                                "next|Two||2||0|1",
                            };
}

void tst_stepping::walk() {
    QFETCH(bool, srt);
    QFETCH(QStringList, steps);
    titles::load(*w, titles::three(), srt);
    for (int i = 0; i < steps.size(); ++i) {
        const QStringList f = steps.at(i).split('|');
        QCOMPARE(f.size(), 7);
        if (f.at(0) != "start") press(f.at(0));
        const QString at = QString("step %1 (%2)").arg(i).arg(f.at(0));
        auto check = [&](const QString& pWhat, const QString& pGot, const QString& pWant) {
            QVERIFY2(pGot == pWant,
                     qPrintable(at + ": " + pWhat + " is '" + pGot + "', expected '" + pWant + "'"));
        };
        check("line 1", w->objRow1.text, f.at(1));
        check("line 2", w->objRow2.text, f.at(2));
        check("current row", QString::number(w->griText->currentRow()), f.at(3));
        check("mark", mark(), f.at(4));
        check("gShow", QString::number(int(w->gShow)), f.at(5));
        check("gShowButt", QString::number(int(w->gShowButt)), f.at(6));
    }
}

// No file loaded: neither step does anything, from the slots or the keys.
void tst_stepping::noFileNoStep() {
    QVERIFY(!w->gGridShow);
    w->fButtNext();
    w->fButtPrev();
    QTest::keyClick(w->winWind, Qt::Key_Down);
    QTest::keyClick(w->winWind, Qt::Key_Up);
    QTest::keyClick(w->winWind, Qt::Key_Slash, Qt::KeypadModifier);
    QVERIFY(!w->gShow);
    QCOMPARE(w->gRows, 0);
    QCOMPARE(w->objRow1.text, QString());
}

void tst_stepping::titleLines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("seco");
    QTest::addColumn<bool>("ital");
    QTest::addColumn<QString>("want1");
    QTest::addColumn<QString>("want2");
    QTest::newRow("two lines") << QStringList{"a", "b"} << false << false << "a"
                               << "b";
    QTest::newRow("empty second line") << QStringList{"a", ""} << false << false << "a"
                                       << "";
    QTest::newRow("moved down") << QStringList{"a", ""} << true << false << ""
                                << "a";
    QTest::newRow("not moved when line 2 is used") << QStringList{"a", "b"} << true << false << "a"
                                                   << "b";
    QTest::newRow("italic second line") << QStringList{"a", "b"} << false << true << "a"
                                        << "<i>b</i>";
    QTest::newRow("italic line made upright") << QStringList{"a", "<i>b</i>"} << false << true << "a"
                                              << "b";
    QTest::newRow("moved down, then italic") << QStringList{"a", ""} << true << true << ""
                                             << "<i>a</i>";
    // One line per title: line 2 keeps whatever it held, and stays hidden.
    QTest::newRow("one-line file") << QStringList{"a"} << true << true << "a"
                                   << "kept";
}

// The lines a title puts on the display, with the second-line options.
void tst_stepping::titleLines() {
    QFETCH(QStringList, lines);
    QFETCH(bool, seco);
    QFETCH(bool, ital);
    QFETCH(QString, want1);
    QFETCH(QString, want2);
    w->gSecoText = seco;
    w->gSecoItal = ital;
    w->objRow2.text = "kept";
    // Lines 1 and 2 of the second title hold what the row asks; the first pins gGridCols.
    titles::load(*w, {{"", "", QStringList(lines.size(), "x")}, {"", "", lines}}, false);
    w->objRow2.text = "kept";
    w->fGridRows(2);
    QCOMPARE(w->objRow1.text, want1);
    QCOMPARE(w->objRow2.text, want2);
    QVERIFY(w->fraRows->isVisible());
}

// Switching a second-line option while the empty line is on screen shows the current row.
void tst_stepping::optionSwitchShowsCurrentRow() {
    titles::load(*w, titles::three(), false);
    w->fButtNext();
    w->fButtNext();
    QCOMPARE(w->objRow1.text, QString());
    w->fRowsItal(Qt::Checked);
    QCOMPARE(w->objRow1.text, QString("One"));
    QCOMPARE(w->objRow2.text, QString("<i>one b</i>"));
}

void tst_stepping::markPixels_data() {
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("forward");
    QTest::newRow("forward mark after title 1") << QStringList{"next", "next"} << 2 << true;
    QTest::newRow("backward mark before title 2")
        << QStringList{"next", "next", "next", "prev"} << 1 << false;
}

// The marks as drawn: a band of the mark colour along the edge next to the current row,
// fading into the cell colour by half the row height.
void tst_stepping::markPixels() {
    QFETCH(QStringList, presses);
    QFETCH(int, row);
    QFETCH(bool, forward);
    titles::load(*w, titles::three(), false);
    for (const QString& p : presses)
        press(p);
    QVERIFY(w->griText->currentRow() != row);
    const QImage shot = w->griText->viewport()->grab().toImage();
    const QRect cell = w->griText->visualRect(w->griText->model()->index(row, 3));
    const int x = cell.right() - 4;
    auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 &&
               qAbs(a.blue() - b.blue()) < 40;
    };
    const QColor sele(w->gGridSele);
    const QColor back(w->gGridBack);
    const QColor top = shot.pixelColor(x, cell.top() + 1);
    const QColor bottom = shot.pixelColor(x, cell.bottom() - 1);
    const QColor middle = shot.pixelColor(x, cell.center().y());
    QVERIFY2(near(top, forward ? sele : back), qPrintable(top.name()));
    QVERIFY2(near(bottom, forward ? back : sele), qPrintable(bottom.name()));
    QVERIFY2(near(middle, back), qPrintable(middle.name()));
    // Showing the next title takes the mark away again.
    press(forward ? "next" : "prev");
    QCOMPARE(mark(), QString());
}

// The control bar's stepping buttons step, and repeat while held; its hide / show button toggles.
void tst_stepping::stepButtons() {
    for (butToolC* b : {w->butProjDown, w->butProjUpup}) {
        QVERIFY(b->autoRepeat());
        QCOMPARE(b->autoRepeatDelay(), 200);
        QCOMPARE(b->autoRepeatInterval(), 50);
    }
    titles::load(*w, titles::three(), false);
    QVERIFY(w->butProjDown->isVisible());
    QTest::mouseClick(w->butProjDown, Qt::LeftButton);
    QCOMPARE(w->objRow1.text, QString("One"));
    QTest::mouseClick(w->butProjUpup, Qt::LeftButton);
    QCOMPARE(w->objRow1.text, QString());
    QCOMPARE(w->griText->currentRow(), 1);

    // The hide / show button takes the display off the screen and back, its icon following.
    const QImage open = w->butRoll->icon().pixmap(32, 32).toImage();
    QTest::mouseClick(w->butRoll, Qt::LeftButton);
    QVERIFY(!w->fraRows->isVisible());
    QVERIFY(w->butRoll->icon().pixmap(32, 32).toImage() != open);
    QTest::mouseClick(w->butRoll, Qt::LeftButton);
    QVERIFY(w->fraRows->isVisible());
    QCOMPARE(w->butRoll->icon().pixmap(32, 32).toImage(), open);
}

// "!" in the title table flags and unflags the current title row; the start row never.
void tst_stepping::tableFlagKey() {
    titles::load(*w, titles::three(), false);
    diaGridC* t = w->griText;
    QTest::keyClick(t, Qt::Key_Exclam);
    QCOMPARE(t->item(0, 0)->text(), QString());
    QVERIFY(t->item(0, 0)->icon().isNull());
    w->fButtNext();
    QTest::keyClick(t, Qt::Key_Exclam, Qt::ShiftModifier);
    QCOMPARE(t->item(1, 0)->text(), QString("I"));
    QVERIFY(!t->item(1, 0)->icon().isNull());
    QTest::keyClick(t, Qt::Key_Exclam);
    QCOMPARE(t->item(1, 0)->text(), QString());
    QVERIFY(t->item(1, 0)->icon().isNull());
    QCOMPARE(t->item(1, 0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // An edited row keeps its edit mark.
    t->item(1, 0)->setText("E");
    QTest::keyClick(t, Qt::Key_Exclam);
    QCOMPARE(t->item(1, 0)->text(), QString("E"));
    // The flag key is the table's own: it does not step.
    QCOMPARE(w->objRow1.text, QString("One"));
}

// A click in the mark column flags and unflags the row and counts the flags; a click on a
// title cell only makes it current (its title is shown) and flags nothing.
void tst_stepping::markColumnClick() {
    titles::load(*w, titles::three(), false);
    diaGridC* t = w->griText;
    auto click = [t](int pR, int pC) {
        const QRect r = t->visualRect(t->model()->index(pR, pC));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    };
    click(2, 0);
    QCOMPARE(t->item(2, 0)->text(), QString("I"));
    QCOMPARE(w->gGridMark, 1);
    QCOMPARE(w->objRow1.text, QString("Two"));
    click(2, 0);
    QCOMPARE(t->item(2, 0)->text(), QString());
    QCOMPARE(w->gGridMark, 0);
    click(0, 0); // the start row carries no flag
    QCOMPARE(t->item(0, 0)->text(), QString());
    QCOMPARE(w->gGridMark, 0);
    click(3, 4);
    QVERIFY(!t->item(3, 0) || t->item(3, 0)->text().isEmpty());
    QCOMPARE(w->gGridMark, 0);
    QCOMPARE(w->griText->currentRow(), 3);
}

namespace {

// A test run once on a .txt file and once on a .srt file of the same titles.
void inBothFormats() {
    QTest::addColumn<bool>("srt");
    QTest::newRow("txt") << false;
    QTest::newRow("srt") << true;
}

} // namespace

void tst_stepping::steppedRowCentred_data() {
    inBothFormats();
}

// A title reached by a step is scrolled to the middle of the table, forward and backward.
void tst_stepping::steppedRowCentred() {
    QFETCH(bool, srt);
    titles::load(*w, titles::numbered(60), srt);
    diaGridC* t = w->griText;
    // Rows scroll whole, so the middle is met to within one row.
    auto centred = [t](int pRow) {
        const QRect cell = t->visualRect(t->model()->index(pRow, 3));
        return qAbs(cell.center().y() - t->viewport()->height() / 2) <= t->rowHeight(pRow);
    };
    while (t->currentRow() < 30 || w->gShow)
        w->fButtNext();
    QCOMPARE(w->objRow1.text, QString("T30"));
    QVERIFY(t->verticalScrollBar()->value() > 0);
    QVERIFY2(centred(30), qPrintable(QString::number(t->verticalScrollBar()->value())));
    // Backward: the table is first scrolled away, then the step brings the row to the middle.
    t->scrollToTop();
    w->fButtPrev();
    w->fButtPrev();
    QCOMPARE(w->objRow1.text, QString("T29"));
    QVERIFY2(centred(29), qPrintable(QString::number(t->verticalScrollBar()->value())));
}

void tst_stepping::nextTitleDrawnAhead_data() {
    inBothFormats();
}

// After each step the title the next step forward puts up is drawn ahead (what the step's timer
// runs), changing nothing on the screen; that step then shows exactly those pictures.
void tst_stepping::nextTitleDrawnAhead() {
    QFETCH(bool, srt);
    titles::load(*w, titles::three(), srt);
    QLabel* const lab[4] = {w->texRow1, w->texRow2, w->texRow3, w->texRow4};
    objRows* const rec[4] = {&w->objRow1, &w->objRow2, &w->objRow3, &w->objRow4};
    const QStringList presses{"next", "next", "next", "next", "prev", "prev", "next", "next", "next",
                              "next", "next", "next", "next", "prev", "next", "next", "next"};
    int drawnAhead = 0;
    for (int i = 0; i < presses.size(); ++i) {
        const QString at = QString("press %1 (%2)").arg(i).arg(presses.at(i));
        qint64 keys[4];
        QString texts[4];
        for (int n = 0; n < 4; ++n) {
            keys[n] = lab[n]->pixmap().cacheKey();
            texts[n] = rec[n]->text;
        }
        w->fPrepNext();
        for (int n = 0; n < 4; ++n) {
            QVERIFY2(lab[n]->pixmap().cacheKey() == keys[n], qPrintable(at));
            QVERIFY2(rec[n]->text == texts[n], qPrintable(at));
        }
        const int iNext = w->nextStepRow();
        QList<qint64> ahead;
        if (iNext >= 0) {
            const QStringList lines = w->rowLines(iNext);
            for (int n = 0; n < lines.size(); ++n) {
                objRows r = *rec[n];
                r.text = lines.at(n);
                const QPixmap held = w->gRowsPict[n].held(r, r.widt, r.heig);
                QVERIFY2(!held.isNull(), qPrintable(at));
                ahead << held.cacheKey();
            }
        }
        press(presses.at(i));
        if (presses.at(i) != "next" || iNext < 0) continue;
        const QStringList lines = w->rowLines(iNext);
        for (int n = 0; n < lines.size(); ++n) {
            QVERIFY2(rec[n]->text == lines.at(n), qPrintable(at));
            QVERIFY2(lab[n]->pixmap().cacheKey() == ahead.at(n), qPrintable(at));
        }
        ++drawnAhead;
    }
    QVERIFY(drawnAhead >= 5);
}

// A line longer than any film's is drawn when it is stepped onto, not ahead; the short lines of
// the same title are drawn ahead as ever.
void tst_stepping::longLineNotDrawnAhead() {
    const QString sLong = QString("word ").repeated(100).trimmed() + "!"; // 500 characters
    w->startTitles(false);
    TitleReadOptions oOpts;
    TitleFileResult oRead =
        readTitleBytes(("First\n" + sLong + "\\short\nLast\n").toUtf8(), false, w->gReadState, oOpts);
    w->takeTitles(oRead);
    press("next");
    QCOMPARE(w->objRow1.text, "First");
    press("next"); // the empty line; the next step puts up the long title
    QCOMPARE(w->nextStepRow(), 2);
    w->fPrepNext();
    objRows r1 = w->objRow1, r2 = w->objRow2;
    r1.text = sLong;
    r2.text = "short";
    QVERIFY(w->gRowsPict[0].held(r1, r1.widt, r1.heig).isNull());
    QVERIFY(!w->gRowsPict[1].held(r2, r2.widt, r2.heig).isNull());
    press("next");
    QCOMPARE(w->objRow1.text, sLong);
    QVERIFY(!w->texRow1->pixmap().isNull());
    QCOMPARE(w->texRow1->pixmap().cacheKey(), w->gRowsPict[0].held(r1, r1.widt, r1.heig).cacheKey());
}

QTEST_MAIN(tst_stepping)
#include "tst_stepping.moc"
