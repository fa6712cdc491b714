// Every question answered from the keyboard: key presses into the settings choice, the quit
// dialog, the message box, go to, find and the edit dialog, with the choice and the result
// checked; and the focus ring that shows which button Return presses.

#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "keyspy.h"
#include "openhelp.h"
#include "uitest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// A key as the keyboard gives it: "Return", "Enter", "KP_Enter", "Up", "Down", "KP_8", "KP_2",
// "KP_Up", "KP_Down", "Left", "Right", "Tab", "Escape", or a digit.
void press(QWidget* pTarget, const QString& pName) {
    static const QHash<QString, QPair<int, Qt::KeyboardModifiers>> kKeys = {
        {"Return", {Qt::Key_Return, Qt::NoModifier}},      {"Enter", {Qt::Key_Enter, Qt::NoModifier}},
        {"KP_Enter", {Qt::Key_Enter, Qt::KeypadModifier}}, {"Up", {Qt::Key_Up, Qt::NoModifier}},
        {"Down", {Qt::Key_Down, Qt::NoModifier}},          {"KP_8", {Qt::Key_8, Qt::KeypadModifier}},
        {"KP_2", {Qt::Key_2, Qt::KeypadModifier}},         {"KP_Up", {Qt::Key_Up, Qt::KeypadModifier}},
        {"KP_Down", {Qt::Key_Down, Qt::KeypadModifier}},   {"Left", {Qt::Key_Left, Qt::NoModifier}},
        {"Right", {Qt::Key_Right, Qt::NoModifier}},        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"Escape", {Qt::Key_Escape, Qt::NoModifier}}};
    QVERIFY2(kKeys.contains(pName), qPrintable(pName));
    const auto k = kKeys.value(pName);
    QTest::keyClick(pTarget, Qt::Key(k.first), k.second);
}

// Presses the keys, each into the widget that has the keyboard in pModal then, while it is open.
void pressAll(QWidget* pModal, const QStringList& pKeys) {
    for (const QString& k : pKeys) {
        if (!pModal->isVisible()) return;
        press(pModal->focusWidget() ? pModal->focusWidget() : pModal, k);
    }
}

QString checkedText(QWidget* pModal) {
    for (QRadioButton* r : pModal->findChildren<QRadioButton*>())
        if (r->isChecked()) return r->objectName().isEmpty() ? r->text() : r->objectName();
    return QString();
}

} // namespace

class tst_dialog_keys : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingsChoice_data();
    void settingsChoice();
    void quitDialog_data();
    void quitDialog();
    void noQuestionOverTheOpenOnes_data();
    void noQuestionOverTheOpenOnes();
    void messageBox_data();
    void messageBox();
    void gotoFindEdit_data();
    void gotoFindEdit();
    void focusRingOnButtons();
    void focusRingOnChoices();

private:
    void load(const QString& pName = "show.txt");

    QString sFile;
};

void tst_dialog_keys::init() {
    QVERIFY(start(WithOperator));
}

void tst_dialog_keys::cleanup() {
    stop();
}

void tst_dialog_keys::load(const QString& pName) {
    sFile = box->workPath() + "/" + pName;
    QVERIFY(writeFile(sFile, readFile(fixture("open_three.txt"))));
    w->fFileDialRepo(sFile);
    QVERIFY(w->gWork);
}

// The settings choice: the confirm button has the keyboard; Up and Down (keypad 8 and 2, with Num
// Lock on or off) move the choice over the disabled sets without wrapping, Return, Enter and keypad
// Enter confirm it, Escape does nothing; the keys never reach the key map (keypad 2 steps there).
void tst_dialog_keys::settingsChoice_data() {
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("onChoice"); // the keys go to the checked choice, not the button
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("outline"); // the file settings say 2, the general ones 1
    auto row = [](const char* n, bool g, bool f, bool c, QStringList k, const char* ch, int o) {
        QTest::newRow(n) << g << f << c << k << QString(ch) << o;
    };
    row("Return takes the file settings", true, true, false, {"Return"}, "radConfFile", 2);
    row("Down, Enter", true, true, false, {"Down", "Enter"}, "radConfGene", 1);
    // the current settings are the general ones, read when the start logo went
    row("keypad 2 twice, keypad Enter", true, true, false, {"KP_2", "KP_2", "KP_Enter"}, "radConfCurr", 1);
    row("Down past the end stays", true, true, false, {"Down", "Down", "Down", "Down", "Return"},
        "radConfDefa", 0);
    row("keypad Down, keypad Up, keypad 8", true, true, false,
        {"KP_Down", "KP_Down", "KP_Up", "KP_8", "Return"}, "radConfFile", 2);
    row("Up over the missing file settings", true, false, false, {"Up", "Return"}, "radConfGene", 1);
    row("Up from current: nothing above", false, false, false, {"Up", "Up", "KP_Enter"}, "radConfCurr", 0);
    row("Escape does nothing", true, true, false, {"Escape", "Down", "Return"}, "radConfGene", 1);
    row("on a choice: Down, Return", true, true, true, {"Down", "Return"}, "radConfGene", 1);
    row("on a choice: keypad 2, keypad Enter", false, false, true, {"KP_2", "KP_Enter"}, "radConfDefa", 0);
}

void tst_dialog_keys::settingsChoice() {
    QFETCH(bool, general);
    QFETCH(bool, file);
    QFETCH(bool, onChoice);
    QFETCH(QStringList, keys);
    QFETCH(QString, chosen);
    QFETCH(int, outline);
    sFile = box->workPath() + "/film.txt";
    QVERIFY(writeFile(sFile, readFile(fixture("open_three.txt"))));
    if (general) QVERIFY(writeFile(w->gHome + "velto.cfg", "Row1Outl=1\n"));
    if (file) QVERIFY(writeFile(box->workPath() + "/film.cfg", "Row1Outl=2\n"));
    KeySpy spy(w.get());
    QString sFocus, sChosen;
    bool bClosed = false;
    op->onNext = [&](QWidget* modal) {
        QVERIFY(modal->inherits("diaConfSkin"));
        sFocus = modal->focusWidget() ? modal->focusWidget()->metaObject()->className() : QString();
        if (onChoice)
            for (QRadioButton* r : modal->findChildren<QRadioButton*>())
                if (r->isChecked()) r->setFocus();
        QStringList lKeys = keys;
        const QString sLast = lKeys.takeLast();
        pressAll(modal, lKeys);
        sChosen = checkedText(modal);
        pressAll(modal, {sLast});
        bClosed = !modal->isVisible();
    };
    w->fFileDialRepo(sFile);
    QCOMPARE(sFocus, QString("QPushButton"));
    QVERIFY2(bClosed, "the choice is still open after the last key");
    QCOMPARE(sChosen, chosen);
    QCOMPARE(w->objRow1.outl, outline);
    QVERIFY(w->gWork);
    QCOMPARE(w->griText->currentRow(), 0); // no key stepped
    QVERIFY(spy.keys.isEmpty());
}

// Under the settings choice and the quit dialog the show goes on (a step runs), but no command that
// opens a question or a window of its own runs over them, whatever path gives it: Ctrl+O there
// would read a second file inside the first one's reading.
void tst_dialog_keys::noQuestionOverTheOpenOnes_data() {
    QTest::addColumn<bool>("quit"); // the quit dialog, else the settings choice
    QTest::newRow("settings choice") << false;
    QTest::newRow("quit dialog") << true;
}

void tst_dialog_keys::noQuestionOverTheOpenOnes() {
    QFETCH(bool, quit);
    load();
    QStringList lRan, lRefusedWrongly;
    bool bSeen = false;
    op->onNext = [&](QWidget* modal) {
        if (bSeen) {
            lRan << modal->metaObject()->className(); // a second question: close it again
            QTimer::singleShot(0, modal, [modal]() { modal->close(); });
            return;
        }
        bSeen = true;
        QTimer::singleShot(0, modal, [&, modal]() {
            for (int i = 1; i < int(Command::Count); ++i) {
                const Command c = Command(i);
                if (!commandName(c).asks) continue;
                if (w->commandRefusal(c, 0) != CommandRefusal::Question)
                    lRefusedWrongly << commandName(c).name;
                if (w->runCommand(c, 0)) lRan << commandName(c).name;
            }
            QVERIFY(w->runCommand(Command::ButtNext, 0));
            if (quit)
                w->butExitCanc->click();
            else
                pressAll(modal, {"Return"});
        });
    };
    const int iRow = w->griText->currentRow();
    if (quit)
        w->fWindExitDial();
    else
        w->fFileDialRepo(sFile);
    QVERIFY(bSeen);
    QVERIFY2(lRefusedWrongly.isEmpty(), qPrintable(lRefusedWrongly.join(", ")));
    QVERIFY2(lRan.isEmpty(), qPrintable(lRan.join(", ")));
    if (quit) QCOMPARE(w->griText->currentRow(), iRow + 1);
    QVERIFY(!QApplication::activeModalWidget());
}

// The quit dialog opens with the keyboard on Confirm; Up and Down choose what to save (never the
// file settings without a title file), Return and keypad Enter press the focused button, Tab moves
// to Cancel, Escape closes it.
void tst_dialog_keys::quitDialog_data() {
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<QString>("saved"); // "", "general" or "file"
    QTest::newRow("Return") << true << QStringList{"Return"} << true << "";
    QTest::newRow("keypad Enter") << true << QStringList{"KP_Enter"} << true << "";
    QTest::newRow("Down: general settings") << true << QStringList{"Down", "Return"} << true << "general";
    QTest::newRow("keypad 2 twice: file settings")
        << true << QStringList{"KP_2", "KP_2", "KP_Enter"} << true << "file";
    QTest::newRow("Down twice, Up") << true << QStringList{"Down", "Down", "Up", "Return"} << true
                                    << "general";
    QTest::newRow("no file: Down twice stays general")
        << false << QStringList{"Down", "Down", "Return"} << true << "general";
    QTest::newRow("Tab to Cancel, Return") << true << QStringList{"Tab", "Return"} << false << "";
    QTest::newRow("Escape") << true << QStringList{"Escape"} << false << "";
}

void tst_dialog_keys::quitDialog() {
    QFETCH(bool, withFile);
    QFETCH(QStringList, keys);
    QFETCH(bool, quits);
    QFETCH(QString, saved);
    if (withFile) load();
    QString sFocus;
    bool bSeen = false;
    op->onNext = [&](QWidget* modal) {
        bSeen = modal == w->diaExit.data();
        sFocus = modal->focusWidget() == w->butExitExit ? "Confirm" : "other";
        // pressed from the dialog's own loop, so the operator answers "Settings saved." meanwhile
        QTimer::singleShot(0, modal, [&, modal]() {
            pressAll(modal, keys);
            if (modal->isVisible()) w->butExitCanc->click(); // a key left it open: ends the test
        });
    };
    w->fWindExitDial();
    QVERIFY(bSeen);
    QCOMPARE(sFocus, QString("Confirm"));
    QCOMPARE(w->gExitQuit, quits);
    QVERIFY(!w->gExitDial);
    QCOMPARE(QFile::exists(w->gHome + "velto.cfg"), saved == "general");
    QCOMPARE(QFile::exists(box->workPath() + "/show.cfg"), saved == "file");
}

// A question starts on its declining button; Up and Down (keypad 8 and 2) and Left and Right move
// between the two, Return, Enter and keypad Enter press the one with the keyboard. A notice's one
// button takes them all.
void tst_dialog_keys::messageBox_data() {
    QTest::addColumn<bool>("question");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Return: No") << true << QStringList{"Return"} << false;
    QTest::newRow("Up, Return: Yes") << true << QStringList{"Up", "Return"} << true;
    QTest::newRow("Left, Enter: Yes") << true << QStringList{"Left", "Enter"} << true;
    QTest::newRow("keypad 8, keypad Enter: Yes") << true << QStringList{"KP_8", "KP_Enter"} << true;
    QTest::newRow("Up, keypad 2, Return: No") << true << QStringList{"Up", "KP_2", "Return"} << false;
    QTest::newRow("Down stays on No") << true << QStringList{"Down", "Return"} << false;
    QTest::newRow("notice: keypad Enter") << false << QStringList{"KP_Enter"} << true;
    QTest::newRow("notice: keypad 2, Return") << false << QStringList{"KP_2", "Return"} << true;
}

void tst_dialog_keys::messageBox() {
    QFETCH(bool, question);
    QFETCH(QStringList, keys);
    QFETCH(bool, yes);
    KeySpy spy(w.get());
    bool bSeen = false;
    op->onNext = [&](QWidget* modal) {
        bSeen = modal->inherits("messSkin");
        pressAll(modal, keys);
        if (modal->isVisible()) QTest::keyClick(modal, Qt::Key_Escape); // ends the test
    };
    messSkin m;
    const bool bYes = m.fMess(w.get(), w->fraMenu, "Clear display?", "Yes", question ? "No" : "");
    QVERIFY(bSeen);
    QCOMPARE(bYes, yes);
    QVERIFY(spy.keys.isEmpty());
}

// The dialogs with a text field: Return and keypad Enter in the field confirm; a button the focus
// was moved to with Tab is pressed by Return; keypad digits type into the field.
void tst_dialog_keys::gotoFindEdit_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("done"); // the dialog's work was done (went to, found, saved)
    QTest::newRow("go to: keypad 2, keypad Enter") << "goto"
                                                   << "" << QStringList{"KP_2", "KP_Enter"} << true;
    QTest::newRow("go to: Tab, Return") << "goto"
                                        << "2" << QStringList{"Tab", "Return"} << true;
    QTest::newRow("go to: Tab twice, Return cancels") << "goto"
                                                      << "2" << QStringList{"Tab", "Tab", "Return"} << false;
    QTest::newRow("find: keypad Enter") << "find"
                                        << "caf" << QStringList{"KP_Enter"} << true;
    QTest::newRow("find: Tab twice, Return cancels") << "find"
                                                     << "caf" << QStringList{"Tab", "Tab", "Return"} << false;
    QTest::newRow("edit: keypad Enter") << "edit"
                                        << "new text" << QStringList{"KP_Enter"} << true;
    QTest::newRow("edit: Tab, Return") << "edit"
                                       << "new text" << QStringList{"Tab", "Return"} << true;
    QTest::newRow("edit: Tab twice, Return cancels")
        << "edit"
        << "new text" << QStringList{"Tab", "Tab", "Return"} << false;
}

void tst_dialog_keys::gotoFindEdit() {
    QFETCH(QString, dialog);
    QFETCH(QString, typed);
    QFETCH(QStringList, keys);
    QFETCH(bool, done);
    load();
    w->griText->setCurrentCell(1, 3);
    const QString sBefore = cell(*w, 1, 3);
    bool bSeen = false;
    op->onNext = [&](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>();
        bSeen = edit && modal->focusWidget() == edit;
        if (!bSeen) return;
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        for (const QString& k : keys) {
            if (!modal->isVisible()) break;
            if (k == "KP_2")
                QTest::keyClick(modal->focusWidget(), Qt::Key_2, Qt::KeypadModifier, -1);
            else
                press(modal->focusWidget(), k);
        }
        if (modal->isVisible()) QTest::keyClick(modal, Qt::Key_Escape);
    };
    if (dialog == "goto")
        QTest::keyClick(w->griText, Qt::Key_G, Qt::ControlModifier);
    else if (dialog == "find")
        QTest::keyClick(w->griText, Qt::Key_F, Qt::ControlModifier);
    else
        w->fGridEditButt();
    QVERIFY(bSeen);
    if (dialog == "edit")
        QCOMPARE(cell(*w, 1, 3), done ? QString("new text") : sBefore);
    else
        QCOMPARE(w->griText->currentRow(), done ? 2 : 1);
}

namespace {

// How many of the pixels along the left edge of pRect, two columns in, have the ring's colour.
int ringPixels(const QImage& pImag, const QRect& pRect, int pOutside) {
    int n = 0;
    const QRgb c = focusRing::colour().rgb();
    for (int y = pRect.top() + 4; y <= pRect.bottom() - 4; ++y)
        for (int dx = 0; dx < 2; ++dx)
            if (pImag.pixel(pRect.left() - pOutside + dx, y) == c) ++n;
    return n;
}

int ringHeight(const QRect& pRect) {
    return 2 * (pRect.height() - 8);
}

} // namespace

// The focused push button shows a 2-pixel ring in the frames' brighter blue on its border, on the
// dark quit dialog and on the green message box; the other button shows none. The button that has
// the keyboard when the dialog opens shows it before any key.
void tst_dialog_keys::focusRingOnButtons() {
    QImage oFirst, oAfterTab;
    QRect rConf, rCanc;
    op->onNext = [&](QWidget* modal) {
        rConf = w->butExitExit->geometry();
        rCanc = w->butExitCanc->geometry();
        // the dialog has the keyboard: no key has been pressed yet
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->butExitExit));
        oFirst = modal->grab().toImage();
        QTest::keyClick(modal->focusWidget(), Qt::Key_Tab);
        oAfterTab = modal->grab().toImage();
        w->butExitCanc->click();
    };
    w->fWindExitDial();
    QVERIFY(!oFirst.isNull());
    QCOMPARE(ringPixels(oFirst, rConf, 0), ringHeight(rConf));
    QCOMPARE(ringPixels(oFirst, rCanc, 0), 0);
    QCOMPARE(ringPixels(oAfterTab, rConf, 0), 0);
    QCOMPARE(ringPixels(oAfterTab, rCanc, 0), ringHeight(rCanc));

    QImage oMess;
    QRect rYes, rNo;
    op->onNext = [&](QWidget* modal) {
        const QList<QPushButton*> l = modal->findChildren<QPushButton*>();
        QCOMPARE(l.size(), 2);
        rYes = l.at(0)->geometry();
        rNo = l.at(1)->geometry();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(l.at(1)));
        oMess = modal->grab().toImage();
        l.at(1)->click();
    };
    messSkin m;
    m.fMess(w.get(), w->fraMenu, "Clear display?", "Yes", "No");
    QVERIFY(!oMess.isNull());
    QCOMPARE(ringPixels(oMess, rNo, 0), ringHeight(rNo));
    QCOMPARE(ringPixels(oMess, rYes, 0), 0);
    // the green around the button stays green: the ring is on the button, not the panel
    QCOMPARE(oMess.pixelColor(rNo.left() - 2, rNo.center().y()), QColor("#33ff33"));
}

// Radio buttons and check boxes show the ring around them, in the dialogs and in the settings
// window, and only while they have the keyboard; the settings window's icon buttons show it too.
void tst_dialog_keys::focusRingOnChoices() {
    QImage oOn, oOff;
    QRect rRad;
    op->onNext = [&](QWidget* modal) {
        rRad = w->radExitSavG->geometry();
        QTRY_VERIFY(modal->isActiveWindow());
        oOff = modal->grab().toImage();
        w->radExitSavG->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->radExitSavG));
        oOn = modal->grab().toImage();
        w->butExitCanc->click();
    };
    w->fWindExitDial();
    QVERIFY(!oOn.isNull());
    QCOMPARE(ringPixels(oOn, rRad, 3), ringHeight(rRad));
    QCOMPARE(ringPixels(oOff, rRad, 3), 0);

    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->gSett = true;
    w->fSettShow();
    QVERIFY(w->diaSett->isVisible());
    QCoreApplication::processEvents();
    w->tabSett->setCurrentWidget(w->tabGene);
    QCheckBox* chk = w->tabGene->findChild<QCheckBox*>();
    QVERIFY(chk);
    chk->setFocus();
    QTRY_VERIFY(chk->hasFocus());
    const QImage oSett = chk->parentWidget()->grab().toImage();
    const QRect rChk = chk->geometry();
    QCOMPARE(ringPixels(oSett, rChk, 3), ringHeight(rChk));

    // the small icon buttons have it over their edge, as push buttons do
    w->tabSett->setCurrentWidget(w->tabRows);
    QToolButton* up = w->butLocaUpup;
    w->butLocaLeft->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->butLocaLeft));
    const QImage oBefore = up->parentWidget()->grab().toImage();
    up->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(up));
    const QImage oAfter = up->parentWidget()->grab().toImage();
    QCOMPARE(ringPixels(oBefore, up->geometry(), 0), 0);
    QCOMPARE(ringPixels(oAfter, up->geometry(), 0), ringHeight(up->geometry()));
}

QTEST_MAIN(tst_dialog_keys)
#include "tst_dialog_keys.moc"
