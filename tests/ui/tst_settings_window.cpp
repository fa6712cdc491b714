#include "Velto_diaButt.h"
#include "Velto_diaSkin.h"
#include "Velto_settingsKeys.h"
#include "Velto_winMain.h"
#include "openhelp.h"
#include "uitest.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

// The settings window: its tabs and controls, opening and closing, what enables its controls,
// and that every control acts on the display at once.
class tst_settings_window : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void structure();
    void ranges_data();
    void ranges();
    void places_data();
    void places();
    void initialChoices();
    void otherLanguageOffered();
    void openAndClose();
    void escapeAfterStep_data();
    void escapeAfterStep();
    void enabledByReading();
    void loadButtons_data();
    void loadButtons();
    void controlsActAtOnce();
    void masksOfLinesSwitchedOff();
    void relabelled();

private:
    // Reads a title file of the test data the way the opening does once the file is chosen.
    void read(const char* pName) {
        w->gFile = fixture(pName);
        w->gSrtx = w->gFile.endsWith(".srt");
        if (w->gSrtx)
            w->fFileReadSrtx();
        else
            w->fFileRead();
    }
    bool sameIcon(const QIcon& pIcon, const char* pFile) {
        return pIcon.pixmap(25, 25).toImage() == QIcon(pFile).pixmap(25, 25).toImage();
    }
};

void tst_settings_window::init() {
    QVERIFY(start(WithOperator));
}

void tst_settings_window::cleanup() {
    stop();
}

void tst_settings_window::structure() {
    diaSkin* dia = w->diaSett;
    QVERIFY(dia);
    QCOMPARE(dia->parentWidget(), w->winWind);
    QVERIFY(dia->isHidden());
    QCOMPARE(dia->size(), QSize(690, 310));
    QCOMPARE(dia->labTitl->text(), QString("Settings"));
    QCOMPARE(w->tabSett->geometry(), QRect(3, 32, 686, 276));
    QCOMPARE(w->tabSett->tabPosition(), QTabWidget::North);
    const QList<QWidget*> pages{w->tabRows, w->tabShed, w->tabGene, w->tabSave};
    const QStringList titles{"Display", "Advanced", "General", "Save / Load"};
    QCOMPARE(w->tabSett->count(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(w->tabSett->widget(i), pages[i]);
        QCOMPARE(w->tabSett->tabText(i), titles[i]);
        QCOMPARE(pages[i]->styleSheet(), QString("border:none;background-color:#151515;"));
    }
    // Line 4 has no spacing box, "All lines" no visibility button.
    QVERIFY(!w->findChild<QWidget*>("spiShedSpa4"));
    QVERIFY(!w->findChild<QWidget*>("radShedSho0"));
    QCOMPARE(w->tabRows->findChild<QLabel*>("labVers")->text(), QString("Version 2.9.4"));
}

void tst_settings_window::ranges_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("mini");
    QTest::addColumn<double>("maxi");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("key"); // the settings key whose range the box takes
    auto row = [](const char* n, const char* k, double lo, double hi, double st, double v,
                  const char* suf = "") {
        QTest::newRow(n) << QString(n) << lo << hi << st << v << QString(suf) << QString(k);
    };
    row("spiRowsDimH", "", 100, 1918, 2, 1918);
    row("spiRowsDimV", "RowsHone", 0, 100, 1, 30);
    row("spiRowsSpac", "RowsSpac", -20, 200, 1, 0);
    row("spiRowsOutl", "Outl", 0, 30, 1, 0);
    row("spiRowsRota", "Rota", -5.0, 5.0, 0.1, 0, "°");
    row("spiShedHei0", "Heig", 0, 100, 1, 30);
    row("spiShedHei4", "Heig", 0, 100, 1, 30);
    row("spiShedSpa0", "Spac", -20, 200, 1, 0);
    row("spiShedSpa3", "Spac", -20, 200, 1, 0);
    row("spiShedRot0", "Rota", -5.0, 5.0, 0.1, 0, "°");
    row("spiShedRot3", "Rota", -5.0, 5.0, 0.1, 0, "°");
    row("spiShedOut0", "Outl", 0, 30, 1, 0);
    row("spiShedOut2", "Outl", 0, 30, 1, 0);
    row("spiJumpBase", "JumpBase", 0.1, 1.0, 0.1, 0.2, "s");
}

void tst_settings_window::ranges() {
    QFETCH(QString, name);
    QFETCH(double, mini);
    QFETCH(double, maxi);
    QFETCH(double, step);
    QFETCH(double, value);
    QFETCH(QString, suffix);
    QFETCH(QString, key);
    auto* spin = w->diaSett->findChild<QAbstractSpinBox*>(name);
    QVERIFY(spin);
    if (!key.isEmpty()) {
        // the range is the settings key's, the one a value read from a file is held to
        const SettingsRange& r = confKeys::key(key).range;
        QVERIFY(r.kind != SettingsRange::None);
        const bool bDeci = r.kind == SettingsRange::Decimal;
        QCOMPARE(bDeci ? r.low : double(r.mini), mini);
        QCOMPARE(bDeci ? r.high : double(r.maxi), maxi);
    }
    if (auto* i = qobject_cast<QSpinBox*>(spin)) {
        QVERIFY(qobject_cast<butSpin*>(spin));
        QCOMPARE(i->minimum(), int(mini));
        QCOMPARE(i->maximum(), int(maxi));
        QCOMPARE(i->singleStep(), int(step));
        QCOMPARE(i->value(), int(value));
        QCOMPARE(i->suffix(), suffix);
    } else {
        auto* d = qobject_cast<QDoubleSpinBox*>(spin);
        QVERIFY(qobject_cast<butDspi*>(spin));
        QCOMPARE(d->decimals(), 1);
        QCOMPARE(d->minimum(), mini);
        QCOMPARE(d->maximum(), maxi);
        QCOMPARE(d->singleStep(), step);
        QCOMPARE(d->value(), value);
        QCOMPARE(d->suffix(), suffix);
    }
}

// The page number is the tab's index: 0 Display, 1 Advanced, 2 General, 3 Save / Load. Where a
// control sits in a group, its place is the group's corner plus its own offset: butLocaUpup is
// expected at 105 + 29 = 134 across and 30 + 7 = 37 down.
void tst_settings_window::places_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");
    QTest::addColumn<QPoint>("place"); // on its tab page
    auto row = [](const char* n, int page, int x, int y) {
        QTest::newRow(n) << QString(n) << page << QPoint(x, y);
    };
    // Display: groups at (x, 30) and (x, 140), controls placed within them.
    row("texRowsFram", 0, 10, 10);
    row("texRowsText", 0, 10, 120);
    row("butLocaUpup", 0, 105 + 29, 30 + 7);
    row("butLocaLeft", 0, 105 + 9, 30 + 27);
    row("butLocaDown", 0, 105 + 29, 30 + 47);
    row("labRowsDimH", 0, 205 + 54, 30 + 7);
    row("spiRowsDimV", 0, 205 + 6, 30 + 32);
    row("spiRowsSpac", 0, 305 + 6, 30 + 7);
    row("butTextBack", 0, 405 + 3, 30 + 3);
    row("labWindBack", 0, 595, 10);
    row("butTestCard", 0, 595 + 3, 30 + 28);
    row("butFont", 0, 105 + 3, 140 + 4);
    row("butRowsOutl", 0, 205 + 3, 140 + 28);
    row("spiRowsRota", 0, 305 + 6, 140 + 7);
    row("butHoriRigh", 0, 405 + 51, 140 + 7);
    row("butVertTopy", 0, 505 + 7, 140 + 7);
    row("labSettLin1", 0, 10, 110);
    row("labVers", 0, 600, 217);
    // Advanced: columns 249, 339, 429, 519 and 609 ("All lines").
    row("labScreSize", 1, 10, 25);
    row("labGridCol6", 1, 10, 190);
    row("radShedStat", 1, 10, 213);
    row("labShedShow", 1, 140, 28);
    row("labShedHeig", 1, 140, 96);
    row("labShedOutl", 1, 140, 214);
    row("labShedLin0", 1, 600, 10);
    row("labShedLin2", 1, 330, 10);
    row("labShedTit0", 1, 609, 10);
    row("radShedSho4", 1, 519, 28);
    // The font and background buttons begin one pixel before their column, 249 - 1 = 248 here and
    // 609 - 1 = 608 for butShedBac0. The second button of a pair starts 42 into the column, as 249
    // + 42 = 291.
    row("butShedFon1", 1, 248, 48);
    row("butShedFor1", 1, 291, 48);
    row("butShedBac0", 1, 608, 70);
    row("spiShedHei2", 1, 339, 94);
    row("spiShedSpa3", 1, 429, 118);
    row("spiShedRot4", 1, 519, 142);
    row("butShedHoR2", 1, 339 + 44, 167);
    row("butShedVeC4", 1, 519 + 22, 189);
    row("spiShedOut0", 1, 609, 212);
    row("butShedOut3", 1, 429 + 42, 212);
    // General.
    row("butGridFont", 2, 10 + 3, 30 + 3);
    row("radGridWhit", 2, 110 + 3, 30 + 19);
    row("radLangEngl", 2, 310 + 3, 30 + 3);
    row("radTaskHide", 2, 410 + 3, 30 + 19);
    row("chkSecoText", 2, 10, 120);
    row("chkSecoItal", 2, 10, 140);
    row("spiJumpBase", 2, 10, 165);
    row("labJumpBase", 2, 60, 167);
    // Save / Load.
    row("butSettSavG", 3, 10 + 3, 10 + 5);
    row("butSettSavF", 3, 10 + 3, 10 + 30);
    row("labSettLin4", 3, 10, 110);
    row("butSettLoaG", 3, 10 + 3, 120 + 5);
    row("butSettLoaB", 3, 10 + 3, 120 + 55);
}

void tst_settings_window::places() {
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(QPoint, place);
    QWidget* p = w->tabSett->widget(page);
    auto* widg = p->findChild<QWidget*>(name);
    QVERIFY2(widg, qPrintable(name));
    QCOMPARE(widg->mapTo(p, QPoint(0, 0)), place);
}

void tst_settings_window::initialChoices() {
    QVERIFY(w->radGridDark->isChecked());
    QVERIFY(!w->radGridWhit->isChecked());
    QVERIFY(w->radLangEngl->isChecked());
    QCOMPARE(w->radLangEngl->text(), QString("English"));
    // No ./Velto_Lang.txt: "Other" is greyed and cannot be chosen.
    QVERIFY(!w->radLangOthe->isEnabled());
    QCOMPARE(w->radLangOthe->styleSheet(), w->gExplDisa);
    QVERIFY(w->radTaskHide->isChecked());
    QVERIFY(!w->radTaskShow->isChecked());
    for (QRadioButton* b : {w->radShedSho1, w->radShedSho2, w->radShedSho3, w->radShedSho4}) {
        QVERIFY(b->isChecked());
        QVERIFY(!b->autoExclusive());
        QVERIFY(b->text().isEmpty());
    }
    QVERIFY(!w->radShedStat->isChecked());
    QVERIFY(!w->radShedStat->autoExclusive());
    QVERIFY(!w->chkSecoText->isChecked());
    QVERIFY(!w->chkSecoItal->isChecked());
    for (QFrame* f : {w->fraShedHid1, w->fraShedHid2, w->fraShedHid3, w->fraShedHid4}) {
        QVERIFY(f->isHidden());
        QCOMPARE(f->styleSheet(), w->gHideStyl);
        QCOMPARE(f->size(), QSize(73, 205));
    }
    // Nothing to load yet but the defaults; no title file to save settings for; no jump step.
    QVERIFY(!w->butSettLoaG->isEnabled());
    QVERIFY(!w->butSettLoaF->isEnabled());
    QVERIFY(w->butSettLoaB->isEnabled());
    QVERIFY(w->butSettSavG->isEnabled());
    QVERIFY(!w->butSettSavF->isEnabled());
    QVERIFY(w->labJumpBase->isHidden());
    QVERIFY(w->spiJumpBase->isHidden());
    // Push buttons carry their text after a blank; small buttons show theirs as tool tip.
    QCOMPARE(w->butTestCard->text(), QString(" Test card"));
    QCOMPARE(w->butSettLoaB->text(), QString(" Load default settings"));
    QCOMPARE(w->butShedHoL3->text(), QString("Left"));
    QCOMPARE(w->butLocaCent->text(), QString("Show center"));
    QVERIFY(w->butShedFon2->text().isEmpty());
}

void tst_settings_window::otherLanguageOffered() {
    QVERIFY(writeFile("Velto_Lang.txt", "[Deutsch]\nbutExit             Beenden\n"));
    winMain second; // a window of its own, started over the language file
    QVERIFY(second.radLangOthe->isEnabled());
    QVERIFY(second.radLangOthe->styleSheet().isEmpty());
    QVERIFY(second.radLangEngl->isChecked());
}

// The settings button waits for a title file; Ctrl+S opens at once, and from then on the
// (still greyed) button too. Every way of closing ends the sample text.
void tst_settings_window::openAndClose() {
    w->butSett->click();
    QVERIFY(!w->gSett);
    QVERIFY(w->diaSett->isHidden());

    QVERIFY(w->gLogo);
    w->gWindBack = "#203040";
    QTest::keyClick(w->winWind, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(w->gSett);
    QVERIFY(w->gSettShow);
    QVERIFY(!w->gLogo); // the logo goes at once
    QVERIFY(w->labLogo->isHidden());
    QVERIFY(w->winWind->styleSheet().contains("#203040")); // no title file: the screen colour
    QVERIFY(w->diaSett->isVisible());
    QCOMPARE(w->diaSett->pos(), QPoint((1920 - 690) / 2, w->fraMenu->y() - 310)); // above the bar
    QCOMPARE(w->objRow1.text, QString("Line 1 - Line 1"));
    QCOMPARE(w->objRow4.text, QString("Line 4 - Line 4"));
    QVERIFY(w->fraRows->isVisible());

    QTest::keyClick(w->winWind, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w->gSettShow);
    QVERIFY(w->diaSett->isHidden());
    QCOMPARE(w->objRow1.text, QString());

    w->butSett->click();
    QVERIFY(w->diaSett->isVisible());
    QVERIFY(sameIcon(w->butSett->icon(), ":/Imag/Velto_sett_disa.png"));
    w->butSett->click();
    QVERIFY(w->diaSett->isHidden());

    // Escape in a spin box travels to the frame, which closes.
    w->butSett->click();
    w->spiRowsSpac->setFocus();
    QTest::keyClick(w->spiRowsSpac, Qt::Key_Escape);
    QVERIFY(w->diaSett->isHidden());
    QVERIFY(!w->gSettShow);
    QCOMPARE(w->objRow2.text, QString());

    // Any other key from a settings control reaches the main window's keys: Ctrl+S closes.
    w->butSett->click();
    QTest::keyClick(w->radTaskShow, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(w->diaSett->isHidden());

    // The close button.
    w->butSett->click();
    QToolButton* close = nullptr;
    for (QToolButton* b : w->diaSett->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        close = b;
    QVERIFY(close);
    close->click();
    QVERIFY(w->diaSett->isHidden());
    QVERIFY(!w->gSettShow);
    QCOMPARE(w->objRow3.text, QString());
}

// With the keyboard in the settings window (a spin box of the Display or the Advanced tab, or the
// grid style), a step key or a grid setting made there keeps it there, so that Escape still closes
// the window; the step itself is done.
void tst_settings_window::escapeAfterStep_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("steps");
    QTest::newRow("Display spin box, Down") << "spiRowsSpac" << int(Qt::Key_Down) << 0 << true;
    QTest::newRow("Display spin box, keypad 2 without Num Lock")
        << "spiRowsSpac" << int(Qt::Key_Down) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Advanced spin box, Down") << "spiShedHei2" << int(Qt::Key_Down) << 0 << true;
    QTest::newRow("Advanced spin box, Page Down") << "spiShedHei2" << int(Qt::Key_PageDown) << 0 << false;
    QTest::newRow("Advanced spin box, digit") << "spiShedHei2" << int(Qt::Key_5) << 0 << false;
    QTest::newRow("grid style, Space") << "radGridWhit" << int(Qt::Key_Space) << 0 << false;
}

void tst_settings_window::escapeAfterStep() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, steps);
    read("open_three.txt");
    QVERIFY(w->gGridShow);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->butSett->click();
    QVERIFY(w->diaSett->isVisible());
    auto* ctl = w->diaSett->findChild<QWidget*>(control);
    if (!ctl) {
        // the spin boxes have no object name: found by their field
        if (control == "spiRowsSpac") ctl = w->spiRowsSpac;
        if (control == "spiShedHei2") ctl = w->spiShedHei2;
    }
    QVERIFY(ctl);
    for (QWidget* p = ctl->parentWidget(); p; p = p->parentWidget())
        if (w->tabSett->indexOf(p) >= 0) w->tabSett->setCurrentWidget(p);
    ctl->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), ctl);
    const int iRow = w->griText->currentRow();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(mods));
    QCOMPARE(w->griText->currentRow() != iRow, steps);
    QVERIFY(w->diaSett->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(w->diaSett->isHidden());
    QVERIFY(!w->gSettShow);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->griText)); // the grid has it back
}

// A title file read enables the window and its button; the jump step belongs to SubRip files.
void tst_settings_window::enabledByReading() {
    read("open_three.srt");
    QVERIFY(w->gWork);
    QVERIFY(w->gSett);
    QVERIFY(sameIcon(w->butSett->icon(), ":/Imag/Velto_sett_enab.png"));
    QVERIFY(!w->spiJumpBase->isHidden());
    QVERIFY(!w->labJumpBase->isHidden());
    QVERIFY(w->butSettSavF->isEnabled());

    // Opening the window closes the file info window.
    w->fFileInfoDial();
    QVERIFY(w->gInfoDial);
    QVERIFY(w->diaInfo && w->diaInfo->isVisible());
    w->butSett->click();
    QVERIFY(!w->gInfoDial);
    QVERIFY(!w->diaInfo || w->diaInfo->isHidden());
    QVERIFY(w->diaSett->isVisible());
    // The grid is shown: the display keeps the title, no sample text.
    QVERIFY(!w->objRow1.text.startsWith("Line 1"));
    w->butSett->click();
    QVERIFY(w->diaSett->isHidden());

    read("stepping.txt");
    QVERIFY(w->spiJumpBase->isHidden());
    QVERIFY(w->labJumpBase->isHidden());

    // A file that cannot be read leaves no title file to keep settings for.
    w->gFile = "missing.txt";
    w->fFileRead();
    QVERIFY(!w->gWork);
    QVERIFY(!w->butSettSavF->isEnabled());
    QVERIFY(w->gSett); // once available, always
}

// The first three columns are flags given to the window, the last three the expected buttons.
// General settings load when they exist, file settings when they exist and a title file is loaded,
// and saving for the file needs just the title file. The last row shows the difference: both kinds
// are saved but no file is loaded, so only the general ones can be loaded.
void tst_settings_window::loadButtons_data() {
    QTest::addColumn<bool>("gene");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("work");
    QTest::addColumn<bool>("loadGene");
    QTest::addColumn<bool>("loadFile");
    QTest::addColumn<bool>("saveFile");
    QTest::newRow("nothing saved") << false << false << true << false << false << true;
    QTest::newRow("general settings") << true << false << true << true << false << true;
    QTest::newRow("file settings") << false << true << true << false << true << true;
    QTest::newRow("both") << true << true << true << true << true << true;
    QTest::newRow("both, no title file") << true << true << false << true << false << false;
}

void tst_settings_window::loadButtons() {
    QFETCH(bool, gene);
    QFETCH(bool, file);
    QFETCH(bool, work);
    QFETCH(bool, loadGene);
    QFETCH(bool, loadFile);
    QFETCH(bool, saveFile);
    w->gSettGene = gene;
    w->gSettFile = file;
    w->gWork = work;
    w->fSettAdapt();
    const QString on = "background-color:transparent;color:#ffffff;border:none;";
    const QString off = "background-color:transparent;color:#555555;border:none;";
    QCOMPARE(w->butSettLoaG->isEnabled(), loadGene);
    QCOMPARE(w->butSettLoaG->styleSheet(), loadGene ? on : off);
    QCOMPARE(w->butSettLoaF->isEnabled(), loadFile);
    QCOMPARE(w->butSettLoaF->styleSheet(), loadFile ? on : off);
    QCOMPARE(w->butSettSavF->isEnabled(), saveFile);
    QVERIFY(w->butSettLoaB->isEnabled());
    QVERIFY(w->butSettSavG->isEnabled());
}

// Every control changes the display while the window is open, without a confirm button.
void tst_settings_window::controlsActAtOnce() {
    read("stepping.txt"); // two lines
    w->butSett->click();

    w->spiRowsDimV->setValue(50);
    QCOMPARE(w->objRow1.heig, 50);
    QCOMPARE(w->texRow1->height(), 50);
    QCOMPARE(w->texRow2->height(), 50);
    QCOMPARE(w->spiShedHei0->value(), 50); // the Advanced tab follows
    QCOMPARE(w->spiShedHei2->value(), 50);

    const int frameH = w->fraRows->height();
    w->spiShedHei2->setValue(70);
    QCOMPARE(w->objRow2.heig, 70);
    QCOMPARE(w->texRow2->height(), 70);
    QCOMPARE(w->objRow1.heig, 50);
    QCOMPARE(w->fraRows->height(), frameH + 20);

    w->spiRowsDimH->setValue(800);
    QCOMPARE(w->fraRows->width(), 800);
    QCOMPARE(w->texRow1->width(), 800);

    w->spiRowsSpac->setValue(10);
    QCOMPARE(w->objRow1.spac, 10);
    QCOMPARE(w->spiShedSpa1->value(), 10);
    w->spiShedSpa1->setValue(25);
    QCOMPARE(w->objRow1.spac, 25);
    QCOMPARE(w->texRow2->y(), w->texRow1->y() + 50 + 25);

    w->spiRowsRota->setValue(1.5);
    QCOMPARE(w->objRow2.rota, 1.5);
    QCOMPARE(w->spiShedRot1->value(), 1.5);
    w->spiShedRot2->setValue(-2.0);
    QCOMPARE(w->objRow2.rota, -2.0);
    QCOMPARE(w->objRow1.rota, 1.5);

    w->spiShedOut2->setValue(4);
    QCOMPARE(w->objRow2.outl, 4);
    QCOMPARE(w->objRow1.outl, 0);
    w->spiRowsOutl->setValue(3);
    QCOMPARE(w->objRow1.outl, 3);
    QCOMPARE(w->spiShedOut2->value(), 3);

    w->butShedHoR2->click();
    QCOMPARE(w->objRow2.hori, 1);
    QCOMPARE(w->objRow1.hori, 0);
    w->butVertBott->click();
    QCOMPARE(w->objRow1.vert, -1);
    QCOMPARE(w->objRow2.vert, -1);
    w->butShedVeT0->click();
    QCOMPARE(w->objRow1.vert, 1);

    const int x = w->fraRows->x();
    w->butLocaRigh->click();
    QCOMPARE(w->fraRows->x(), x + 1);
    w->butLocaLeft->click();
    QCOMPARE(w->fraRows->x(), x);

    w->radShedStat->click();
    QVERIFY(w->gShedStat);
    QCOMPARE(w->labRowsSize->text(), QString("Lines size = %1,%2").arg(800).arg(w->fraRows->height()));
    w->radShedStat->click();
    QVERIFY(!w->gShedStat);
    QVERIFY(w->labRowsSize->text().isEmpty());

    w->chkSecoText->setChecked(true);
    QVERIFY(w->gSecoText);
    w->chkSecoItal->setChecked(true);
    QVERIFY(w->gSecoItal);

    w->spiJumpBase->setValue(0.5);
    QCOMPARE(w->gJumpBase, 0.5);

    w->butTestCard->click();
    QVERIFY(w->gTest);
    w->butTestCard->click();
    QVERIFY(!w->gTest);

    QVERIFY(!w->gWindDial);
    w->butWindBack->click();
    QVERIFY(w->gWindDial);
    w->butWindBack->click();
    QVERIFY(!w->gWindDial);

    w->radGridWhit->click();
    QVERIFY(!w->gGridColoDark);
    w->radGridDark->click();
    QVERIFY(w->gGridColoDark);
}

// A line switched off is covered below its switch; a line the file never uses is covered whole.
void tst_settings_window::masksOfLinesSwitchedOff() {
    read("stepping.txt"); // lines 1 and 2
    QVERIFY(w->fraShedHid1->isHidden());
    QVERIFY(w->fraShedHid2->isHidden());
    QVERIFY(!w->fraShedHid3->isHidden());
    QCOMPARE(w->fraShedHid3->geometry(), QRect(429, 28, 73, 205));
    QCOMPARE(w->fraShedHid4->geometry(), QRect(519, 28, 73, 205));
    QVERIFY(!w->radShedSho3->isChecked());

    w->butSett->click();
    w->tabSett->setCurrentWidget(w->tabShed);
    w->radShedSho2->click();
    QVERIFY(!w->objRow2.show);
    QVERIFY(w->texRow2->isHidden());
    QVERIFY(!w->fraShedHid2->isHidden());
    QCOMPARE(w->fraShedHid2->geometry(), QRect(339, 48, 73, 185));
    // The mask leaves the switch free and lies over the column's other controls.
    QVERIFY(w->fraShedHid2->geometry().top() > w->radShedSho2->geometry().bottom());
    QCOMPARE(w->tabShed->childAt(QPoint(345, 100)), w->fraShedHid2);
    QCOMPARE(w->tabShed->childAt(w->radShedSho2->geometry().center()), w->radShedSho2);

    w->radShedSho2->click();
    QVERIFY(w->objRow2.show);
    QVERIFY(w->texRow2->isVisible());
    QVERIFY(w->fraShedHid2->isHidden());
}

// A language change relabels the window, the per-line buttons included.
void tst_settings_window::relabelled() {
    auto entry = [](const char* k, const char* t) { return QByteArray(k).leftJustified(20, ' ') + t + "\n"; };
    QVERIFY(writeFile("Velto_Lang.txt",
                      "[Deutsch]\n" + entry("tabSett1", "Erweitert") + entry("diaSett", "Optionen") +
                          entry("butHoriLeft", "Links") + entry("labShedTit3", "Zeile 3") +
                          entry("butSettLoaB", "Standard laden") + entry("labRowsOutl", "Kontur")));
    winMain second; // a window of its own, started over the language file
    second.show();
    second.radLangOthe->click();
    QCOMPARE(second.gLang, 1);
    QCOMPARE(second.radLangOthe->text(), QString("Deutsch"));
    QCOMPARE(second.tabSett->tabText(1), QString("Erweitert"));
    QCOMPARE(second.diaSett->labTitl->text(), QString("Optionen"));
    QCOMPARE(second.butHoriLeft->text(), QString("Links"));
    QCOMPARE(second.butShedHoL0->text(), QString("Links"));
    QCOMPARE(second.butShedHoL4->text(), QString("Links"));
    QCOMPARE(second.labShedTit3->text(), QString("Zeile 3"));
    QCOMPARE(second.butSettLoaB->text(), QString("Standard laden"));
    QCOMPARE(second.labShedOutl->text(), QString("Kontur"));
    QCOMPARE(second.labRowsOutl->text(), QString("Kontur"));

    second.radLangEngl->click();
    QCOMPARE(second.gLang, 0);
    QCOMPARE(second.tabSett->tabText(1), QString("Advanced"));
    QCOMPARE(second.butShedHoL4->text(), QString("Left"));
    QCOMPARE(second.labShedOutl->text(), QString("Outline"));
    QCOMPARE(second.radLangOthe->text(), QString("Deutsch")); // keeps the name of the file read
}

// The class with Q_OBJECT is declared in a source file and not in a header, so the moc output has
// to be included after it for the program to link.
QTEST_MAIN(tst_settings_window)
#include "tst_settings_window.moc"
