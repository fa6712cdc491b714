// The shell around a show: the start logo and its fade, the screen colour, the two resets, the
// quit dialog and the help window.

#include "HelpDocument.h"
#include "Velto_diaSkin.h"
#include "Velto_fadShow.h"
#include "Velto_winMain.h"
#include "openhelp.h"
#include "uitest.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QRegularExpression>
#include <QTextEdit>

#include <sys/stat.h>

class tst_shell : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void logoOnBlackUntilThirdTick();
    void logoHiddenAtOnceByPicker();
    void fadePaintsFortyThreeTimes();
    void screenColourPicker();
    void settingsWindowControls();

    void resetDuringPlayback_data();
    void resetDuringPlayback();
    void resetClosesWindowsAndTestCard();
    void loadingAnotherFileResets();

    void quitDialogChoices_data();
    void quitDialogChoices();
    void quitDialogToggles_data();
    void quitDialogToggles();
    void quitConfirmEnds();
    void quitAsksForEditsFirst();
    void windowCloseOpensQuitDialog();

    void helpWindow();
    void helpFileByLanguage();
    void badHelpFile_data();
    void badHelpFile();
    void helpRefusedWhilePlaying();
    void helpImagesExist();

private:
    // What the quit dialog showed: the checked radio button and whether the file choice is enabled.
    struct ExitSeen {
        bool open = false;
        QString checked;
        bool fileEnabled = false;
        QString fileStyle;
        QRect geometry;
    };
    ExitSeen openQuitAndCancel();
    QColor pixel(int pX, int pY) const;

    // Presses a push button of a modal window by its text.
    static void press(QWidget* pModal, const QString& pText);
};

void tst_shell::init() {
    QVERIFY(start(WithOperator));
}

void tst_shell::cleanup() {
    stop();
}

void tst_shell::press(QWidget* pModal, const QString& pText) {
    for (QPushButton* b : pModal->findChildren<QPushButton*>())
        if (b->text().trimmed() == pText) {
            b->click();
            return;
        }
}

QColor tst_shell::pixel(int pX, int pY) const {
    return w->grab().toImage().pixelColor(pX, pY);
}

tst_shell::ExitSeen tst_shell::openQuitAndCancel() {
    ExitSeen seen;
    op->onNext = [this, &seen](QWidget* modal) {
        seen.open = modal == w->diaExit.data();
        for (QRadioButton* rad : modal->findChildren<QRadioButton*>())
            if (rad->isChecked()) seen.checked = rad->text();
        seen.fileEnabled = w->radExitSavF->isEnabled();
        seen.fileStyle = w->radExitSavF->styleSheet();
        seen.geometry = modal->geometry();
        w->butExitCanc->click();
    };
    w->fWindExitDial();
    return seen;
}

// ================================================================ logo and screen colour

// Settings that give a grey screen do not reach the logo phase; the third tick ends it.
void tst_shell::logoOnBlackUntilThirdTick() {
    w->gWindBack = "#404040";
    QVERIFY(w->gLogo);
    QVERIFY(w->labLogo->isVisible());
    QCOMPARE(w->labLogo->geometry(), QRect((1920 - 250) / 2, (1080 - 300) / 2, 250, 300));
    QCOMPARE(pixel(5, 500), QColor(Qt::black));
    const QImage logo(":/Imag/Velto_logo.png");
    QVERIFY(!logo.isNull());

    w->fMenuClok();
    QVERIFY(w->faderWidget);
    QVERIFY(w->faderWidget->isVisible());
    QCOMPARE(w->faderWidget->parentWidget(), w->labLogo);
    w->fMenuClok();
    QVERIFY(w->labLogo->isVisible());
    QCOMPARE(pixel(5, 500), QColor(Qt::black));

    w->fMenuClok();
    QVERIFY(!w->gLogo);
    QVERIFY(!w->labLogo->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w->faderWidget.isNull()); // the overlay goes with the logo
    QCOMPARE(pixel(5, 500), QColor("#404040"));
    QCOMPARE(pixel(960, 540), QColor("#404040")); // where the logo was
}

void tst_shell::logoHiddenAtOnceByPicker() {
    w->fMenuClok(); // the fade has begun
    QVERIFY(w->faderWidget);
    w->fFileDial();
    QVERIFY(w->gFileDial);
    QVERIFY(!w->gLogo);
    QVERIFY(!w->labLogo->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w->faderWidget.isNull());
    w->fFileDial();
    // later ticks leave the hidden logo hidden
    w->fMenuClok();
    w->fMenuClok();
    QVERIFY(!w->labLogo->isVisible());
}

// 6 more opacity per paint: the 43rd paint reaches 258, stops the fade and removes the overlay.
void tst_shell::fadePaintsFortyThreeTimes() {
    w->fWindLogoFade();
    QPointer<FaderWidget> fader = w->faderWidget;
    QVERIFY(fader);
    QCOMPARE(fader->size(), QSize(250, 300));
    QCOMPARE(fader->timer->interval(), 50);
    QVERIFY(fader->timer->isActive());
    QCOMPARE(fader->startColor, w->labLogo->palette().window().color());
    QCOMPARE(fader->startColor, QColor(Qt::black));
    for (int i = 1; i <= 42; ++i) {
        fader->repaint();
        QCOMPARE(fader->currentAlpha, 6 * i);
    }
    QVERIFY(fader->isVisible());
    fader->repaint();
    QVERIFY(!fader->isVisible());
    QVERIFY(!fader->timer->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(fader.isNull());
    QVERIFY(w->faderWidget.isNull());

    // an overlay without a parent paints white
    FaderWidget* lone = new FaderWidget(nullptr);
    QCOMPARE(lone->startColor, QColor(Qt::white));
    delete lone;
}

// A toggle: twice closes the picker, the colour unchanged; a choice colours the screen.
void tst_shell::screenColourPicker() {
    w->fWindLogoHide();
    w->fWindBackDial();
    QVERIFY(w->gWindDial);
    QVERIFY(w->diaColoWind && w->diaColoWind->isVisible());
    w->fWindBackDial();
    QVERIFY(!w->gWindDial);
    QVERIFY(!w->diaColoWind->isVisible());
    QCOMPARE(w->gWindBack, QString("#000000"));

    w->fWindBackDial();
    w->diaColoWind->fColorGet(QColor(0x33, 0x66, 0x99));
    QVERIFY(!w->gWindDial);
    QCOMPARE(w->gWindBack, QString("#336699"));
    QCOMPARE(w->winWind->styleSheet(), QString("background-color:#336699;color:#ffffff;border:none;"));
    QCOMPARE(pixel(5, 500), QColor("#336699"));

    w->fWindBackDial();
    w->diaColoWind->fGridClos(); // Escape or the close button
    QVERIFY(!w->gWindDial);
    QCOMPARE(w->gWindBack, QString("#336699"));

    w->fWindClear();
    QCOMPARE(pixel(5, 500), QColor(Qt::black));
}

// Ctrl+S opens the settings window at once, which ends the logo; its screen colour, test card
// and task bar controls reach the shell.
void tst_shell::settingsWindowControls() {
    w->gWindBack = "#203040"; // as the general settings would give it
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(w->diaSett->isVisible());
    QVERIFY(!w->gLogo);
    QVERIFY(!w->labLogo->isVisible());
    QCOMPARE(pixel(5, 500), QColor("#203040"));

    w->butTestCard->click();
    QVERIFY(w->gTest);
    w->butTestCard->click();
    QVERIFY(!w->gTest);
    w->butWindBack->click();
    QVERIFY(w->gWindDial);
    w->butWindBack->click();
    QVERIFY(!w->gWindDial);

    const int iAvail = QGuiApplication::primaryScreen()->availableGeometry().height();
    w->radTaskShow->click();
    QCOMPARE(w->objWind.heig, iAvail);
    QCOMPARE(w->winWind->height(), iAvail);
    QCOMPARE(w->fraMenu->iY, iAvail - w->fraMenu->iH - 1);
    QCOMPARE(w->fraMenu->y(), w->fraMenu->iY);
    w->radTaskHide->click();
    QCOMPARE(w->objWind.heig, 1080);
    QCOMPARE(w->height(), 1080);
    QCOMPARE(w->fraMenu->y(), 1080 - 40 - 1);
}

// ================================================================ resets

void tst_shell::resetDuringPlayback_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("yes resets") << "Yes";
    QTest::newRow("no changes nothing") << "No";
}

// Ctrl+C with the clock running: Yes stops it at 00:00:00 on the start row and keeps the speed;
// No leaves everything as it was.
void tst_shell::resetDuringPlayback() {
    QFETCH(QString, answer);
    w->fFileDialRepo(fixture("open_three.srt"));
    QVERIFY(w->gAuto);
    w->griText->setCurrentCell(2, 1);
    w->fAutoStar(); // from title 2
    QVERIFY(w->gPlay && w->tmrAuto->isActive());
    for (int i = 0; i < 5; ++i)
        w->fAutoAcce();
    for (int i = 0; i < 3; ++i)
        w->fAutoClok();
    w->fAutoJump(); // pending until the next tick
    const QString sTime = w->labTime->text();
    const int iRow = w->griText->currentRow();
    QVERIFY(sTime != "00:00:00");
    QCOMPARE(w->labPuls->text(), QString("1.05"));
    w->labJump->setText("+0.2");

    op->qMess << answer;
    QTest::keyClick(w.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(op->lSeen, QStringList({"Clear display and reset file at beginning?"}));
    const bool yes = answer == "Yes";
    QCOMPARE(w->gPlay, !yes);
    QCOMPARE(w->tmrAuto->isActive(), !yes);
    QCOMPARE(w->gInit, !yes);
    QCOMPARE(w->gJump, yes ? 0 : 200);
    QCOMPARE(w->labTime->text(), yes ? QString("00:00:00") : sTime);
    QCOMPARE(w->labJump->text(), QString(yes ? "" : "+0.2"));
    QCOMPARE(w->griText->currentRow(), yes ? 0 : iRow);
    // the speed correction and its read-out stay either way
    QCOMPARE(w->gAcce, 5 * kRateStep);
    QCOMPARE(w->labPuls->text(), QString("1.05"));
    QVERIFY(w->gWork);
    QCOMPARE(w->gRowsMaxi, 4);
    if (!yes) return;
    QVERIFY(w->fraRows->isVisible());
    QCOMPARE(w->objRow1.text, QString());
    QVERIFY(w->gGridEdit);
    // the next start begins at title 1
    w->fAutoStar();
    QCOMPARE(w->gRows, 1);
    QCOMPARE(w->timAuto, QTime(0, 1, 10, 680));
}

// The operator's reset closes the help window and the pickers, allows editing again, shows a
// hidden display and turns the test card off.
void tst_shell::resetClosesWindowsAndTestCard() {
    w->fFileDialRepo(fixture("open_three.txt"));
    w->fButtNext();
    QCOMPARE(w->griText->currentRow(), 1);
    w->fHelpDial();
    w->fFileInfoDial();
    w->fWindBackDial();
    w->fRowsColoDial();
    w->fRowsFontDial();
    w->fGridEditDisa();
    w->fTestTogg();
    w->fRowsShow(0);
    QVERIFY(w->gHelpDial && w->gInfoDial && w->gWindDial && w->gColoDial && w->gFontDial && w->gTest &&
            !w->gGridEdit);

    op->qMess << "Yes";
    w->fClearGrid();
    QVERIFY(!w->gHelpDial);
    QVERIFY(!w->gInfoDial);
    QVERIFY(!w->diaInfo || !w->diaInfo->isVisible());
    QVERIFY(!w->gWindDial);
    QVERIFY(!w->gColoDial);
    QVERIFY(!w->gFontDial);
    QVERIFY(w->gGridEdit);
    QVERIFY(!w->gTest);
    QVERIFY(!w->butTestMenu->isVisible());
    QVERIFY(!w->labTestHori.first()->isVisible());
    QVERIFY(w->fraRows->isVisible());
    QCOMPARE(w->griText->currentRow(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w->diaHelp.isNull());
    QVERIFY(!w->diaColoWind->isVisible());
    QVERIFY(w->diaColoText.isNull());
    QVERIFY(w->diaFont.isNull());
    // the next step shows title 1 again
    w->fButtNext();
    QCOMPARE(w->griText->currentRow(), 1);
    QCOMPARE(w->objRow1.text.isEmpty(), false);
}

// Another file while the clock runs: playback stops and the speed returns to normal; the test
// card stays on.
void tst_shell::loadingAnotherFileResets() {
    w->fFileDialRepo(fixture("open_three.srt"));
    w->fAutoStar();
    for (int i = 0; i < 7; ++i)
        w->fAutoAcce();
    w->fAutoClok();
    QCOMPARE(w->labPuls->text(), QString("1.07"));
    w->fTestTogg();
    // the problems notice of the second file is answered by the operator
    w->fFileDialRepo(fixture("open_stop.srt"));
    QVERIFY(!w->gPlay);
    QVERIFY(!w->tmrAuto->isActive());
    QVERIFY(!w->gInit);
    QCOMPARE(w->gAcce, 0);
    QCOMPARE(w->labPuls->text(), QString());
    QCOMPARE(w->labTime->text(), QString("00:00:00"));
    QCOMPARE(w->griText->currentRow(), 0);
    QVERIFY(w->gTest);
    QVERIFY(w->fraTestRows->isVisible());
}

// ================================================================ quit

void tst_shell::quitDialogChoices_data() {
    QTest::addColumn<QString>("file"); // empty: no title file loaded
    QTest::addColumn<bool>("fileEnabled");
    QTest::newRow("no file: file choice greyed") << QString() << false;
    QTest::newRow("a file: all three choices") << "open_three.txt" << true;
}

void tst_shell::quitDialogChoices() {
    QFETCH(QString, file);
    QFETCH(bool, fileEnabled);
    if (!file.isEmpty()) w->fFileDialRepo(fixture(file));
    const ExitSeen seen = openQuitAndCancel();
    QVERIFY(seen.open);
    QCOMPARE(seen.checked, QString("Don't save current settings"));
    QCOMPARE(seen.fileEnabled, fileEnabled);
    QCOMPARE(seen.fileStyle.contains("#555555"), !fileEnabled);
    QCOMPARE(seen.geometry.size(), QSize(300, 150));
    // centred, directly above the control bar at the bottom of the screen
    QCOMPARE(seen.geometry.topLeft(), QPoint(810, w->fraMenu->y() - 150));
    QVERIFY(!w->gExitDial);
    QVERIFY(w->diaExit.isNull());
    QVERIFY(w->isVisible());
}

void tst_shell::quitDialogToggles_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::newRow("Ctrl+Q again") << int(Qt::Key_Q) << int(Qt::ControlModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
}

// Keys pressed in the dialog reach the key map: Ctrl+Q closes it again; Escape closes it too.
void tst_shell::quitDialogToggles() {
    QFETCH(int, key);
    QFETCH(int, mods);
    bool opened = false;
    op->onNext = [&](QWidget* modal) {
        opened = w->gExitDial && modal == w->diaExit.data();
        QTest::keyClick(modal, Qt::Key(key), Qt::KeyboardModifiers(mods));
    };
    QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(opened);
    QVERIFY(!w->gExitDial);
    QVERIFY(w->diaExit.isNull());
    QVERIFY(w->isVisible());
}

// Confirm writes the log beside the title file and ends the event loop with code 0.
void tst_shell::quitConfirmEnds() {
    const QString sFile = box->workPath() + "/show.txt";
    QVERIFY(QFile::copy(fixture("open_three.txt"), sFile));
    w->fFileDialRepo(sFile);
    w->fGridMarkRows(2); // a flag goes into the log
    op->onNext = [](QWidget* pModal) { press(pModal, "Confirm"); };
    QTimer::singleShot(0, w.get(), &winMain::fWindExitDial);
    QTimer::singleShot(10000, qApp, []() { QCoreApplication::exit(3); }); // bound
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!w->gExitDial);
    QVERIFY(QFile::exists(box->workPath() + "/show.log"));
    QVERIFY(!QFile::exists(w->gHome + "velto.cfg")); // "Don't save" was chosen
    QVERIFY(!QFile::exists(box->workPath() + "/show.cfg"));
}

// Edited titles not saved yet: the save question comes before the quit dialog.
void tst_shell::quitAsksForEditsFirst() {
    w->fFileDialRepo(fixture("open_three.txt"));
    w->gGridSave = true; // an edit not saved
    QStringList lSeen;
    op->onNext = [&](QWidget* modal) {
        lSeen << modal->metaObject()->className();
        QString sText;
        for (QLabel* lab : modal->findChildren<QLabel*>())
            if (!lab->text().isEmpty()) sText = lab->text();
        lSeen << sText;
        op->onNext = [&](QWidget* next) {
            lSeen << next->metaObject()->className();
            w->butExitCanc->click();
        };
        press(modal, "No");
    };
    w->fWindExitDial();
    QCOMPARE(lSeen.size(), 3);
    QCOMPARE(lSeen.at(0), QString("messSkin"));
    QCOMPARE(lSeen.at(1), QString("The title file has been edited.\nSave changes?"));
    QCOMPARE(lSeen.at(2), QString("diaExitSkin"));
    QVERIFY(!w->gExitDial);
}

// Alt+F4 or the window manager's close: the quit dialog opens and the program goes on.
void tst_shell::windowCloseOpensQuitDialog() {
    bool opened = false;
    op->onNext = [&](QWidget* modal) {
        opened = modal == w->diaExit.data();
        w->butExitCanc->click();
    };
    QVERIFY(!w->close());
    QTRY_VERIFY(opened);
    QTRY_VERIFY(!w->gExitDial);
    QVERIFY(w->isVisible());
}

// ================================================================ help

void tst_shell::helpWindow() {
    QTest::keyClick(w.get(), Qt::Key_F1);
    QVERIFY(w->gHelpDial);
    QVERIFY(w->diaHelp && w->diaHelp->isVisible());
    QCOMPARE(w->diaHelp->parentWidget(), w->winWind);
    QCOMPARE(w->diaHelp->geometry(), QRect(1, 1, 740, 1080 - 40 - 1));
    QCOMPARE(w->diaHelp->labTitl->text(), QString::fromUtf8("Help  \u00b7  Velto 2.9.4"));
    QCOMPARE(w->texHelp->geometry(), QRect(5, 31, 734, 1039 - 35));
    QVERIFY(w->texHelp->isReadOnly());
    const QString text = w->texHelp->toPlainText();
    for (const char* part : {"Ctrl+Q", "Ctrl+T", "F1", "Time IN --> Time OUT", "velto.cfg", "<i>"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);

    QTest::keyClick(w.get(), Qt::Key_F1);
    QVERIFY(!w->gHelpDial);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w->diaHelp.isNull());

    // the close button clears the flag, so the next F1 opens it again
    w->fHelpDial();
    w->diaHelp->fGridClos();
    QVERIFY(!w->gHelpDial);
    w->fHelpDial();
    QVERIFY(w->gHelpDial);
}

// A "Velto_Help.htm" in the current folder is shown only with the user language.
void tst_shell::helpFileByLanguage() {
    const QByteArray own = "<html><body><p>Aide \xc3\xa0 lire</p></body></html>";
    QVERIFY(writeFile(box->workPath() + "/Velto_Help.htm", own));
    QVERIFY(w->fHelpFileRead().contains("Time IN --> Time OUT"));
    w->gLang = 1;
    QCOMPARE(w->fHelpFileRead(), QString::fromUtf8(own));
    w->fHelpDial();
    QCOMPARE(w->texHelp->toPlainText(), QString::fromUtf8("Aide \u00e0 lire"));
    w->fHelpDial();
    QVERIFY(QFile::remove(box->workPath() + "/Velto_Help.htm"));
    QVERIFY(w->fHelpFileRead().contains("Time IN --> Time OUT")); // missing: the built-in one
    // a FIFO in its place would never end a read: the built-in manual, at once
    QCOMPARE(::mkfifo("Velto_Help.htm", 0600), 0);
    QVERIFY(w->fHelpFileRead().contains("Time IN --> Time OUT"));
}

// A help file that cannot be shown gives a message naming it and why, and the built-in manual;
// a missing one gives the built-in manual without a word. The built-in one passes the checks.
void tst_shell::badHelpFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "";
    QTest::newRow("FIFO") << "fifo"
                          << "Not a regular file";
    QTest::newRow("device") << "device"
                            << "Not a regular file";
    QTest::newRow("20,000 nested tables") << "tables"
                                          << "Tables nested more than 4 deep";
    QTest::newRow("pictures of a device and a FIFO are left out") << "pictures"
                                                                  << "";
}

void tst_shell::badHelpFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString sWhy;
    QVERIFY(HelpDocument::checkHtml(w->fHelpFileRead(&sWhy), sWhy));
    QCOMPARE(sWhy, QString());
    if (kind == "fifo") QCOMPARE(::mkfifo("Velto_Help.htm", 0600), 0);
    if (kind == "device") QVERIFY(QFile::link("/dev/zero", "Velto_Help.htm"));
    if (kind == "tables")
        QVERIFY(writeFile("Velto_Help.htm", QByteArray("<table><tr><td>").repeated(20000) + "deep"));
    if (kind == "pictures") {
        QCOMPARE(::mkfifo("pipe.png", 0600), 0);
        QVERIFY(writeFile("Velto_Help.htm", "<p>Own help</p><img src=\"/dev/zero\"><img src=\"pipe.png\">"
                                            "<img src=\"http://127.0.0.1:9/x.png\"><p>after</p>"));
    }
    w->gLang = 1;
    op->lSeen.clear();
    QTest::keyClick(w.get(), Qt::Key_F1);
    QVERIFY(w->gHelpDial);
    QVERIFY(w->diaHelp && w->diaHelp->isVisible());
    // drawn, pictures and all
    w->texHelp->viewport()->grab();
    const QString sText = w->texHelp->toPlainText();
    if (kind == "pictures") {
        QVERIFY(sText.contains("Own help") && sText.contains("after"));
        QVERIFY(op->lSeen.isEmpty());
        return;
    }
    QVERIFY(sText.contains("Time IN --> Time OUT"));
    if (reason.isEmpty())
        QVERIFY(op->lSeen.isEmpty());
    else
        QCOMPARE(op->lSeen, QStringList{"Can't read file:|./Velto_Help.htm|" + reason});
}

void tst_shell::helpRefusedWhilePlaying() {
    w->fFileDialRepo(fixture("open_three.srt"));
    w->gPlay = true; // as if the clock ran
    QTest::keyClick(w.get(), Qt::Key_F1);
    QVERIFY(!w->gHelpDial);
    QVERIFY(w->diaHelp.isNull());
    w->gPlay = false; // paused
    QTest::keyClick(w.get(), Qt::Key_F1);
    QVERIFY(w->gHelpDial);
    // starting the clock closes it
    w->fAutoStar();
    QVERIFY(w->gPlay);
    QVERIFY(!w->gHelpDial);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w->diaHelp.isNull());
}

// Every image the manual shows is one of the program's own.
void tst_shell::helpImagesExist() {
    const QString html = w->fHelpFileRead();
    static const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
    int n = 0;
    for (auto it = src.globalMatch(html); it.hasNext(); ++n) {
        const QString path = it.next().captured(1);
        QVERIFY2(path.startsWith(":/Imag/Velto_"), qPrintable(path));
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    QVERIFY(n >= 20);
}

QTEST_MAIN(tst_shell)
#include "tst_shell.moc"
