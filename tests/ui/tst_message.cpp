/*
 * Opens message boxes through ask(), answers each from a callback while it is still open, and
 * compares what was recorded with expected rows. The callback copies the box's size, place, label,
 * focus and button count into a Seen before it acts, so the tests can check them once fMess has
 * returned. One group of rows checks size against text, one the place beside a bar, and one the
 * result of each click or key.
 */
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "uitest.h"

#include <QLabel>

#include <functional>
#include <memory>

// The message box: its size follows its text, it stands next to the control bar, and each
// way of answering gives the right result.
class tst_message : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void placement_data();
    void placement();
    void answers_data();
    void answers();
};

namespace {

struct Seen {
    QSize size;
    QPoint pos;
    QRect label;
    QString text;
    QString focus;
    int buttons = 0;
};

// Shows a message box and lets pAct answer it from inside its event loop.
bool ask(winMain* pMain, QFrame* pBar, const QString& pMess, const QString& pBut1, const QString& pBut2,
         std::function<void(QWidget*)> pAct, Seen* pSeen) {
    // The operator must exist before fMess is called, because fMess returns only once the box has
    // been answered.
    uitest::Operator op;
    op.onNext = [pAct, pSeen](QWidget* m) {
        pSeen->size = m->size();
        pSeen->pos = m->pos();
        for (QLabel* lab : m->findChildren<QLabel*>())
            if (!lab->text().isEmpty()) {
                pSeen->text = lab->text();
                pSeen->label = lab->geometry();
            }
        // Read before pAct runs, so this is the button focused when the box opens; it stays empty
        // if the focus is not on a button.
        if (auto* but = qobject_cast<QPushButton*>(m->focusWidget())) pSeen->focus = but->text();
        pSeen->buttons = int(m->findChildren<QPushButton*>().size());
        pAct(m);
    };
    messSkin mess;
    return mess.fMess(pMain, pBar, pMess, pBut1, pBut2);
}

void clickText(QWidget* pModal, const QString& pText) {
    for (QPushButton* b : pModal->findChildren<QPushButton*>())
        if (b->text() == pText) b->click();
}

} // namespace

void tst_message::initTestCase() {
    // The tests all use w, and Qt Test runs none of them when initTestCase fails.
    QVERIFY(start());
}

void tst_message::sizes_data() {
    QTest::addColumn<QString>("mess");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wide");
    const QString longLine = QString("Display may be too large for the screen. ").repeated(3).trimmed();
    // Expected heights are 50 pixels plus 18 for each line shown: one line gives 68, two 86, three
    // 104 and five 140.
    QTest::newRow("one line") << "Nothing to edit."
                              << "Nothing to edit." << 68 << false;
    // The sixth and seventh parts are 300 letters wide, yet the row expects the narrow box: parts
    // that are not shown must not widen it.
    QTest::newRow("seven parts, five shown")
        << "a|b|c|d|e|" + QString(300, 'W') + "|" + QString(300, 'W') << "a\nb\nc\nd\ne" << 140 << false;
    QTest::newRow("parts trimmed") << "  The title file has been edited. |  Save changes?  "
                                   << "The title file has been edited.\nSave changes?" << 86 << true;
    QTest::newRow("empty part is a line") << "a||b"
                                          << "a\n\nb" << 104 << false;
    // A long part is not wrapped: the height stays that of one line and the box widens instead.
    QTest::newRow("long line") << longLine << longLine << 68 << true;
}

void tst_message::sizes() {
    QFETCH(QString, mess);
    QFETCH(QString, shown);
    QFETCH(int, height);
    QFETCH(bool, wide);
    Seen seen;
    ask(
        w.get(), nullptr, mess, "OK", "", [](QWidget* m) { clickText(m, "OK"); }, &seen);
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.size.height(), height);
    QCOMPARE(seen.label.height(), height - 50);
    if (wide) {
        // A wide box leaves 10 pixels on each side of its label; a short text gets the minimum
        // width of 180.
        QCOMPARE(seen.size.width(), seen.label.width() + 20);
        QVERIFY(seen.size.width() > 180);
    } else {
        QCOMPARE(seen.size.width(), 180);
    }
    // With an even label width in the 180-pixel box, the halved margin is exact and the label sits
    // truly centred.
    QCOMPARE(seen.label.width() % 2, 0);
    QCOMPARE(seen.label.x(), (seen.size.width() - seen.label.width()) / 2);
    // The widest line fits in its label: 11-pixel text after a 5-pixel padding.
    QFont font(QApplication::font().family());
    font.setPixelSize(11);
    int need = 0;
    for (const QString& line : shown.split('\n'))
        need = qMax(need, QFontMetrics(font).horizontalAdvance(line) + 5);
    QVERIFY2(seen.label.width() >= need, qPrintable(QString("%1 < %2").arg(seen.label.width()).arg(need)));
}

void tst_message::placement_data() {
    QTest::addColumn<int>("barTop");
    QTest::addColumn<bool>("above");
    QTest::newRow("bar at the bottom") << 1039 << true;
    QTest::newRow("bar at half height") << 540 << false;
    QTest::newRow("bar at the top") << 1 << false;
}

void tst_message::placement() {
    QFETCH(int, barTop);
    QFETCH(bool, above);
    // A bar 600 wide at x 660 is centred on the 1920-pixel screen, so a 180-pixel box belongs at x
    // 870.
    auto* bar = new menuSkin(w->winWind, 600, 40, 660, barTop);
    Seen seen;
    ask(
        w.get(), bar, "Settings saved.", "OK", "", [](QWidget* m) { clickText(m, "OK"); }, &seen);
    QCOMPARE(seen.pos.x(), (1920 - 180) / 2);
    // The one-line box is 68 high. Under a bar at 1039 it would start at 1079 and run off the
    // 1080-pixel screen, so it goes above, at 971; a bar at 540 puts it below, at 580.
    QCOMPARE(seen.pos.y(), above ? barTop - 68 : barTop + 40);
    delete bar;
}

void tst_message::answers_data() {
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("focus");
    // In a question the focus starts on the second button, so Enter pressed at once answers No. An
    // empty second text makes a notice with a single button, which holds the focus and returns
    // true, while Escape returns false in both kinds.
    QTest::newRow("question: Yes") << "No"
                                   << "click Yes" << true << "No";
    QTest::newRow("question: No") << "No"
                                  << "click No" << false << "No";
    QTest::newRow("question: Enter at once") << "No"
                                             << "Return" << false << "No";
    QTest::newRow("question: Escape") << "No"
                                      << "Escape" << false << "No";
    QTest::newRow("notice: OK by Enter") << ""
                                         << "Return" << true << "Yes";
    QTest::newRow("notice: OK by Space") << ""
                                         << "Space" << true << "Yes";
    QTest::newRow("notice: Escape") << ""
                                    << "Escape" << false << "Yes";
}

void tst_message::answers() {
    QFETCH(QString, second);
    QFETCH(QString, action);
    QFETCH(bool, result);
    QFETCH(QString, focus);
    Seen seen;
    const bool answer = ask(
        w.get(), nullptr, "The title file has been edited.|Save changes?", "Yes", second,
        [action](QWidget* m) {
            // The six characters of "click " are cut off, leaving the button's text. Escape is
            // sent to the box itself, Return and Space to whichever button has the focus.
            if (action.startsWith("click "))
                clickText(m, action.mid(6));
            else if (action == "Escape")
                QTest::keyClick(m, Qt::Key_Escape);
            else if (action == "Return")
                QTest::keyClick(m->focusWidget(), Qt::Key_Return);
            else
                QTest::keyClick(m->focusWidget(), Qt::Key_Space);
        },
        &seen);
    QCOMPARE(answer, result);
    QCOMPARE(seen.focus, focus);
    QCOMPARE(seen.buttons, second.isEmpty() ? 1 : 2);
}

QTEST_MAIN(tst_message)
#include "tst_message.moc"
