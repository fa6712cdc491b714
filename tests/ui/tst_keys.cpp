#include "Velto_diaButt.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "uitest.h"

#include <QMainWindow>

// The keyboard map at work in the main window: a key reaches the operation the table
// names, whichever widget has the focus, and keys outside the table do nothing.
class tst_keys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hideShow_data();
    void hideShow();
    void sameCommandFromEveryFocus_data();
    void sameCommandFromEveryFocus();

private:
    std::unique_ptr<uitest::Sandbox> box;
    std::unique_ptr<winMain> w;
};

void tst_keys::init() {
    box = std::make_unique<uitest::Sandbox>();
    w = std::make_unique<winMain>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void tst_keys::cleanup() {
    w.reset();
    box.reset();
}

void tst_keys::hideShow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("X") << int(Qt::Key_X) << Qt::KeyboardModifiers() << true;
    QTest::newRow("keypad point") << int(Qt::Key_Period) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("keypad Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                   << true;
    QTest::newRow("Shift X") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("Alt X") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    QTest::newRow("Delete off the keypad") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << false;
    QTest::newRow("point off the keypad") << int(Qt::Key_Period) << Qt::KeyboardModifiers() << false;
}

// Hide / show: one press hides the display, a second brings it back.
void tst_keys::hideShow() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(bool, toggles);
    QVERIFY(w->fraRows->isVisible());
    QTest::keyClick(w->winWind, Qt::Key(key), mods);
    QCOMPARE(w->fraRows->isVisible(), !toggles);
    QTest::keyClick(w->winWind, Qt::Key(key), mods);
    QVERIFY(w->fraRows->isVisible());
}

void tst_keys::sameCommandFromEveryFocus_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("background") << "background";
    QTest::newRow("display frame") << "display";
    QTest::newRow("tool button") << "button";
    QTest::newRow("spin box") << "spin";
}

// The same key pressed wherever the focus is reaches the same command.
void tst_keys::sameCommandFromEveryFocus() {
    QFETCH(QString, where);
    QWidget* target = w->winWind;
    if (where == "display") target = w->fraRows;
    if (where == "button") target = new butToolC(w->winWind, QPixmap(), "Ltip", true);
    if (where == "spin") target = new butSpin(w->winWind, 10, 10, 0, 100, 1, 50);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_X);
    QVERIFY(!w->fraRows->isVisible());
    QTest::keyClick(target, Qt::Key_Period, Qt::KeypadModifier);
    QVERIFY(w->fraRows->isVisible());
    if (auto* spin = qobject_cast<butSpin*>(target)) {
        // The spin box keeps its editing keys: a digit edits the value and reaches no command.
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_7);
        QCOMPARE(spin->value(), 7);
        QVERIFY(w->fraRows->isVisible());
    }
}

QTEST_MAIN(tst_keys)
#include "tst_keys.moc"
