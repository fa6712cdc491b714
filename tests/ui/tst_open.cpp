// Opening a title file: the Open command and its picker, the question that protects a loaded
// file, and the reader chosen by the file's suffix.

#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "openhelp.h"
#include "uitest.h"

#include "LastTitle.h"
#include "TitlePaths.h"

#include <QFileDialog>
#include <QLineEdit>

class tst_open : public QObject {
    Q_OBJECT
private slots:
    void ctrlOTogglesPicker();
    void pickerChoiceReadsFile();
    void pickerCancelKeepsFile();
    void loadedFileQuestion_data();
    void loadedFileQuestion();
    void suffixChoosesReader_data();
    void suffixChoosesReader();
    void openButtonOpensPicker();
    void pickerStartsAtLastFile();
    void lastFileKeepsEveryName_data();
    void lastFileKeepsEveryName();
    void openNamedFile_data();
    void openNamedFile();
};

void tst_open::ctrlOTogglesPicker() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator mess;
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(w.gFileDial);
    QVERIFY(w.diaFile);
    QVERIFY(w.diaFile->isVisible());
    QCOMPARE(w.diaFile->parentWidget(), w.winWind);

    // The same key closes the open picker. gFileDial drops at once, but the picker object goes
    // later, when events are processed, hence the waiting check on diaFile.
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(!w.gFileDial);
    QTRY_VERIFY(w.diaFile.isNull()); // the picker deletes itself when closed
    // No file is loaded, so neither key press may bring up the question about closing one.
    QVERIFY(mess.lSeen.isEmpty());
    QVERIFY(!w.gWork);
}

void tst_open::pickerChoiceReadsFile() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    w.fFileDial();
    QVERIFY(w.diaFile);
    uitest::Operator op;
    w.diaFile->fFileGet(fixture("open_three.srt"));
    QCOMPARE(op.iConf, 1); // the settings choice came between the picker and the reading
    QVERIFY(!w.gFileDial);
    QVERIFY(!w.g1rst);
    QCOMPARE(w.gFile, fixture("open_three.srt"));
    QVERIFY(w.gWork);
    QCOMPARE(w.gRowsMaxi, 4);
    QTRY_VERIFY(w.diaFile.isNull());
}

void tst_open::pickerCancelKeepsFile() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator op(QStringLiteral("Yes"));
    w.fFileDialRepo(fixture("open_three.txt"));
    w.fFileDial();
    QVERIFY(w.diaFile);
    w.diaFile->fGridClos();
    QVERIFY(!w.gFileDial);
    QVERIFY(w.gWork);
    QCOMPARE(w.gFile, fixture("open_three.txt"));
    QCOMPARE(w.griText->rowCount(), 5);
    QVERIFY(w.diaGrid->isVisible());
    QTRY_VERIFY(w.diaFile.isNull());
}

// With a file loaded, Open asks first: No leaves everything as it was, Yes opens the picker.
void tst_open::loadedFileQuestion_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("picker");
    QTest::newRow("no") << QStringLiteral("No") << false;
    QTest::newRow("yes") << QStringLiteral("Yes") << true;
}

void tst_open::loadedFileQuestion() {
    QFETCH(QString, answer);
    QFETCH(bool, picker);
    uitest::Sandbox box;
    winMain w;
    w.show();
    {
        uitest::Operator conf;
        w.fFileDialRepo(fixture("open_three.srt"));
    }
    w.griText->setCurrentCell(2, 3);
    const QString sErro = w.gFileErro;

    uitest::Operator mess(answer);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(mess.lSeen, QStringList{QStringLiteral("Are you sure you want|to close the current file?")});
    QCOMPARE(w.gFileDial, picker);
    QCOMPARE(!w.diaFile.isNull(), picker);
    // Nothing of the loaded file changes before a new one is chosen.
    QVERIFY(w.gWork);
    QVERIFY(w.gAuto);
    QCOMPARE(w.gFile, fixture("open_three.srt"));
    QCOMPARE(w.griText->rowCount(), 5);
    QCOMPARE(w.griText->currentRow(), 2);
    QCOMPARE(cell(w, 1, 3), QStringLiteral("Soon it's summer holidays!"));
    QCOMPARE(w.gFileErro, sErro);
    QVERIFY(w.diaGrid->isVisible());
}

// "srt" in any case is SubRip; any other suffix, or none, is plain text.
void tst_open::suffixChoosesReader_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("srt");
    QTest::newRow("srt") << "film.srt" << true;
    QTest::newRow("SRT") << "FILM.SRT" << true;
    QTest::newRow("Srt") << "film.Srt" << true;
    QTest::newRow("txt") << "film.txt" << false;
    QTest::newRow("none") << "film" << false;
    QTest::newRow("other") << "film.sub" << false;
    // The last suffix decides: this name ends in "bak", so the "srt" before it does not count.
    QTest::newRow("srt inside") << "film.srt.bak" << false;
}

void tst_open::suffixChoosesReader() {
    QFETCH(QString, name);
    QFETCH(bool, srt);
    uitest::Sandbox box;
    winMain w;
    w.show();
    const QString sPath = box.workPath() + "/" + name;
    // The same SubRip content goes under each name, so a different result can come from the name
    // alone.
    QVERIFY(writeFile(sPath, readFile(fixture("open_three.srt"))));
    uitest::Operator mess;
    w.fFileDialRepo(sPath);
    QVERIFY(w.gWork);
    QCOMPARE(w.gSrtx, srt);
    QCOMPARE(w.gAuto, srt);
    QCOMPARE(w.gManu, !srt);
    if (srt) {
        QCOMPARE(w.gRowsMaxi, 4);
        QCOMPARE(cell(w, 1, 1), QStringLiteral("00:01:10,680"));
    } else {
        // as plain text every file line is a title
        QCOMPARE(w.gRowsMaxi, 13);
        // Read as text, the first line of the file, the SubRip number "1", becomes the title in
        // column 3, and column 1 has no start time. The closing row is 13, so the file's 12 lines
        // fill rows 1 to 12.
        QCOMPARE(cell(w, 1, 3), QStringLiteral("1"));
        QCOMPARE(cell(w, 1, 1), QString());
    }
}

void tst_open::openButtonOpensPicker() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    w.butFile->click();
    QVERIFY(w.gFileDial);
    QVERIFY(w.diaFile);
    // The button toggles as Ctrl+O does: a second click closes the picker without a choice.
    w.butFile->click();
    QVERIFY(!w.gFileDial);
    QTRY_VERIFY(w.diaFile.isNull());
}

// A file that was read is kept for the next opening: the picker starts in its folder with it in
// the file name field, and Return (here keypad Enter) there opens it again; a file that is gone
// leaves the folder.
void tst_open::pickerStartsAtLastFile() {
    uitest::Sandbox box;
    QDir(box.workPath()).mkpath("act 1");
    const QString sFile = box.workPath() + "/act 1/l'ouverture.srt";
    QVERIFY(QFile::copy(fixture("open_three.srt"), sFile));
    {
        winMain w;
        w.show();
        uitest::Operator op;
        w.fFileDialRepo(sFile);
        QVERIFY(w.gWork);
        QVERIFY(QFile::exists(w.gHome + "last-title"));
    }
    winMain w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    uitest::Operator op;
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(w.diaFile);
    QCOMPARE(QDir(w.diaFile->diaFile->directory()).canonicalPath(),
             QDir(box.workPath() + "/act 1").canonicalPath());
    auto* field = w.diaFile->diaFile->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(field);
    QCOMPARE(field->text(), QString("l'ouverture.srt"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    // Pressed from a running event loop, as the operator's key is: the picker deletes itself later.
    QEventLoop oLoop;
    QTimer::singleShot(0, &oLoop, [&]() {
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier); // keypad Enter is Return
        oLoop.quit();
    });
    oLoop.exec();
    QTRY_VERIFY(w.gWork);
    QCOMPARE(QFileInfo(w.gFile).canonicalFilePath(), QFileInfo(sFile).canonicalFilePath());
    QCOMPARE(op.iConf, 1);

    // The file gone: the picker starts in its folder, no file chosen.
    QVERIFY(QFile::remove(sFile));
    op.qMess.enqueue("Yes"); // close the loaded file
    w.fFileDial();
    QVERIFY(w.diaFile);
    QCOMPARE(QDir(w.diaFile->diaFile->directory()).canonicalPath(),
             QDir(box.workPath() + "/act 1").canonicalPath());
    QCOMPARE(w.diaFile->diaFile->findChild<QLineEdit*>("fileNameEdit")->text(), QString());
    w.diaFile->fGridClos();
}

// The kept name comes back exactly, whatever it holds; an empty or missing file is no name.
void tst_open::lastFileKeepsEveryName_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("quote, equals sign, blanks") << QByteArray("/show/l'act=1  .srt");
    QTest::newRow("not UTF-8") << QByteArray("/show/caf\xe9.srt");
    QTest::newRow("line end inside") << QByteArray("/show/a\nb.txt");
}

void tst_open::lastFileKeepsEveryName() {
    QFETCH(QByteArray, name);
    const QString sPath = fileNameFromSystem(name);
    QCOMPARE(fileSystemName(LastTitle::read(LastTitle::bytes(sPath))), name);
    QVERIFY(LastTitle::read(QByteArray()).isEmpty());
}

// The command line's file opens as the picker's choice would, after the same question when a
// file is loaded.
void tst_open::openNamedFile_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("nothing loaded") << false << "" << true;
    QTest::newRow("loaded, Yes") << true << "Yes" << true;
    QTest::newRow("loaded, No") << true << "No" << false;
}

void tst_open::openNamedFile() {
    QFETCH(bool, loaded);
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator op(answer);
    if (loaded) w.fFileDialRepo(fixture("open_three.txt"));
    const int iConf = op.iConf;
    QVERIFY(w.gLogo || loaded);
    w.fFileOpen(fixture("open_three.srt"));
    QVERIFY(!w.gLogo);
    QCOMPARE(op.iConf - iConf, opens ? 1 : 0); // the settings question came
    QCOMPARE(w.gFile, fixture(opens ? "open_three.srt" : "open_three.txt"));
    QCOMPARE(w.gAuto, opens);
    QVERIFY(w.gWork);
}

QTEST_MAIN(tst_open)
#include "tst_open.moc"
