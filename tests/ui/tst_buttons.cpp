/*
 * Builds the program's tool buttons and number fields on a live main window, sends them key
 * presses and tool tip requests, and compares size, focus, value and tip colour with what the rows
 * expect. One window is started before the first test and serves them all, so the tests that
 * create widgets delete them at their end. Which keys get past a widget is read from a KeySpy on
 * the main window: a key press that a widget does not accept travels up its parents and is
 * recorded there.
 */
#include "Velto_diaButt.h"
#include "Velto_winMain.h"
#include "keyspy.h"
#include "uitest.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>

#include <memory>

// The control buttons and number fields keep only their own keys and pass the others on
// to the main window.
class tst_buttons : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void initTestCase();
    void toolSizes_data();
    void toolSizes();
    void buttonKeys_data();
    void buttonKeys();
    void spinKeys_data();
    void spinKeys();
    void decimalPointNotTaken();
    void tipsTakeTheApplicationLook_data();
    void tipsTakeTheApplicationLook();
};

void tst_buttons::initTestCase() {
    QVERIFY(start());
}

// The first letter of the text picks the size and is cut off the shown text: "MHelp [F1]" gives a
// 28 x 28 button reading "Help [F1]". In each row the icon is 3 pixels smaller than the button
// both ways.
void tst_buttons::toolSizes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("icon");
    QTest::newRow("L") << "LQuit [Ctrl+Q]" << QSize(35, 35) << QSize(32, 32);
    QTest::newRow("M") << "MHelp [F1]" << QSize(28, 28) << QSize(25, 25);
    QTest::newRow("S") << "SFind... [Ctrl+F]" << QSize(17, 17) << QSize(14, 14);
    QTest::newRow("R") << "RStart / Pause timer [Space bar]" << QSize(65, 35) << QSize(62, 32);
}

void tst_buttons::toolSizes() {
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(QSize, icon);
    auto* but = new butToolC(w->winWind, QPixmap(), text, false);
    QCOMPARE(but->size(), size);
    QCOMPARE(but->iconSize(), icon);
    QCOMPARE(but->text(), text.mid(1));
    // Sending the help event directly asks for the tip at once, without a mouse resting on the
    // button.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), but->mapToGlobal(QPoint(5, 5)));
    QVERIFY(QApplication::sendEvent(but, &help));
    QTRY_COMPARE(QToolTip::text(), text.mid(1));
    QToolTip::hideText();
    delete but;
}

// The bars paint themselves dark; their buttons' tips still show as every tip of the program:
// black on green.
void tst_buttons::tipsTakeTheApplicationLook_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("control bar") << "butFile";
    QTest::newRow("grid bar") << "butGridInfo";
}

void tst_buttons::tipsTakeTheApplicationLook() {
    QFETCH(QString, button);
    // The cast gives both branches of the choice the same pointer type.
    QToolButton* but = button == "butFile" ? static_cast<QToolButton*>(w->butFile) : w->butGridInfo;
    but->window()->show();
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), but->mapToGlobal(QPoint(5, 5)));
    QVERIFY(QApplication::sendEvent(but, &help));
    QTRY_COMPARE(QToolTip::text(), but->text());
    // Qt shows tips in a private top-level widget, so it can only be found by its class name.
    QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) tip = top;
    QVERIFY(tip);
    const QImage shot = tip->grab().toImage();
    // Two pixels from the left edge at half height lies in the margin before the text, so the
    // background is read and not a letter.
    QCOMPARE(QColor(shot.pixel(2, shot.height() / 2)), QColor("#33ff33"));
    QToolTip::hideText();
}

void tst_buttons::buttonKeys_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("focus"); // button that has the focus afterwards (starting at 1)
    QTest::addColumn<bool>("reachesMain");
    // Focus starts on button 1 of 0 to 2, so 2 means one step forward, 0 one step back and 1 no
    // move.
    for (const QString kind : {"butToolC", "butToolX"}) {
        QTest::newRow(qPrintable(kind + " Space")) << kind << int(Qt::Key_Space) << 0 << 2 << false;
        QTest::newRow(qPrintable(kind + " Shift+Space"))
            << kind << int(Qt::Key_Space) << int(Qt::ShiftModifier) << 0 << false;
        QTest::newRow(qPrintable(kind + " Escape")) << kind << int(Qt::Key_Escape) << 0 << 1 << false;
        QTest::newRow(qPrintable(kind + " Return")) << kind << int(Qt::Key_Return) << 0 << 1 << false;
        QTest::newRow(qPrintable(kind + " keypad Enter"))
            << kind << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << false;
        // an unmapped key: F1 would open the help window, which takes the focus
        QTest::newRow(qPrintable(kind + " F2")) << kind << int(Qt::Key_F2) << 0 << 1 << true;
        QTest::newRow(qPrintable(kind + " X")) << kind << int(Qt::Key_X) << 0 << 1 << true;
    }
}

void tst_buttons::buttonKeys() {
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, focus);
    QFETCH(bool, reachesMain);
    auto* bar = new QWidget(w->winWind);
    QList<QToolButton*> buts;
    // Three buttons with the focus on the middle one let it move either way without wrapping
    // round.
    for (int i = 0; i < 3; ++i) {
        QToolButton* but = kind == "butToolC"
                               ? static_cast<QToolButton*>(new butToolC(bar, QPixmap(), "M", false))
                               : new butToolX(bar);
        but->move(40 * i, 0);
        buts << but;
    }
    // A child made after its parent was shown stays hidden until it is shown itself, and a hidden
    // widget cannot take the focus.
    bar->show();
    buts.at(1)->setFocus();
    QCOMPARE(w->focusWidget(), buts.at(1));
    QSignalSpy clicked(buts.at(1), &QToolButton::clicked);
    KeySpy keys(w.get());
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(mods), key == Qt::Key_X ? "x" : QString());
    QApplication::sendEvent(buts.at(1), &press);
    // The release goes to the middle button even if the focus has moved on, because a plain Qt
    // button clicks when Space is released; the click count of 0 covers that.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(mods));
    QApplication::sendEvent(buts.at(1), &release);
    QCOMPARE(w->focusWidget(), buts.at(focus));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(keys.keys.contains(key), reachesMain);
    delete bar;
}

void tst_buttons::spinKeys_data() {
    QTest::addColumn<QString>("typed"); // keys typed after selecting the text
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("reachesMain");
    QTest::newRow("digits edit") << "42" << 42 << QList<int>();
    QTest::newRow("minus edits") << "-7" << -7 << QList<int>();
    // Codes 1 to 5 stand for keys without a character and are indexes into the list in spinKeys:
    // "\x03" is Page Up. The value stays 30, so the arrows must not step the field.
    QTest::newRow("Down") << "\x01" << 30 << QList<int>({Qt::Key_Down});
    QTest::newRow("Up") << "\x02" << 30 << QList<int>({Qt::Key_Up});
    QTest::newRow("Page Up") << "\x03" << 30 << QList<int>({Qt::Key_PageUp});
    QTest::newRow("Return") << "\x04" << 30 << QList<int>({Qt::Key_Return});
    QTest::newRow("Escape") << "\x05" << 30 << QList<int>({Qt::Key_Escape});
}

void tst_buttons::spinKeys() {
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QList<int>, reachesMain);
    auto* spin = new butSpin(w->winWind, 10, 10, -20, 200, 1, 30);
    QCOMPARE(spin->focusPolicy(), Qt::StrongFocus);
    spin->setFocus();
    // With the old text selected, the first typed character replaces the 30 instead of adding to
    // it.
    spin->selectAll();
    KeySpy keys(w.get());
    const QList<Qt::Key> special = {Qt::Key_unknown, Qt::Key_Down,   Qt::Key_Up,
                                    Qt::Key_PageUp,  Qt::Key_Return, Qt::Key_Escape};
    for (const QChar c : typed) {
        // Real characters lie far above the list's six entries ("4" is 52), so they are typed as
        // they are; the unknown key only fills index 0.
        if (c.unicode() < special.size())
            QTest::keyClick(spin, special.at(c.unicode()));
        else
            QTest::keyClick(spin, c.toLatin1());
    }
    QCOMPARE(spin->value(), value);
    // The whole list is compared, so a digit that leaked to the main window would fail the test as
    // well.
    QCOMPARE(keys.keys, reachesMain);
    delete spin;
}

void tst_buttons::decimalPointNotTaken() {
    auto* dspi = new butDspi(w->winWind, 10, 10, 0.1, 1.0, 0.1, 0.2, 1);
    dspi->setFocus();
    KeySpy keys(w.get());
    dspi->selectAll();
    QTest::keyClick(dspi, '1');
    QCOMPARE(dspi->value(), 1.0);
    QTest::keyClick(dspi, '.');
    // A field that took this key would step down from 1.0; the unchanged value and the recorded
    // key show that it was passed on.
    QTest::keyClick(dspi, Qt::Key_Down);
    QCOMPARE(dspi->value(), 1.0);
    QCOMPARE(keys.keys, QList<int>({Qt::Key_Period, Qt::Key_Down}));
    delete dspi;
}

QTEST_MAIN(tst_buttons)
#include "tst_buttons.moc"
