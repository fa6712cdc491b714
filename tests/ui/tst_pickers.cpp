/*
 * Opens the colour, font and file pickers over one shared main window and drives them with
 * simulated clicks and keys. The tests mostly follow one path: build a picker, attach signal
 * spies, act on the Qt dialog inside it, then compare how often the choice signal and sClosed
 * fired. Spies have to be in place before the action, because clicks and keys are delivered
 * synchronously. Colour and font pickers are only hidden by an answer and the tests delete them,
 * while the file picker deletes itself, so those tests hold it in a QPointer and wait for null.
 */
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "keyspy.h"
#include "uitest.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>

// The colour, font and file pickers: one answer per opening, by a choice signal or by
// sClosed, placed by the control bar, keys passed on to the main window.
class tst_pickers : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase before the other slots, and calls a slot ending in _data first to
    // get the rows for the test of the same name.
    void initTestCase();
    void colourConfirmed();
    void colourCancelled_data();
    void colourCancelled();
    void fontConfirmed_data();
    void fontConfirmed();
    void fileListsTitleFiles();
    void fileChosen();
    void fileMissingNotAccepted();
    void fileEscape();
    void fileTypedPath();
    void placement_data();
    void placement();
    void keysReachMainWindow();
};

namespace {

// Searches all descendants, since the button box sits inside the Qt dialog. The result is null
// both when there is no box and when the box lacks that standard button.
QPushButton* boxButton(QWidget* pDial, QDialogButtonBox::StandardButton pWhich) {
    auto* box = pDial->findChild<QDialogButtonBox*>();
    return box ? box->button(pWhich) : nullptr;
}

// Looks at direct children only, so the tool buttons that Qt's own dialogs hold deeper down, such
// as the file dialog's navigation buttons, are not picked up by mistake.
QToolButton* closeButton(QWidget* pFram) {
    return pFram->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Writes one complete SubRip title; the QFile destructor flushes and closes the file on return. A
// failing QVERIFY leaves only this helper: the test is marked failed, but the caller carries on.
void writeFile(const QString& pPath) {
    QFile f(pPath);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("1\n00:00:01,000 --> 00:00:02,000\nHello\n\n");
}

} // namespace

// Runs once, so all tests share the window w and each has to get rid of its own pickers. If it
// fails, Qt Test skips the remaining tests.
void tst_pickers::initTestCase() {
    QVERIFY(start());
}

void tst_pickers::colourConfirmed() {
    // The nullptr stands where placement() passes a control bar; this test needs none.
    auto* pick = new diaColoSkin(w->winWind, nullptr, "Title colour", "#ff8800");
    QSignalSpy chosen(pick, &diaColoSkin::sColorGet);
    QSignalSpy closed(pick, &diaColoSkin::sClosed);
    QVERIFY(pick->isVisible());
    QCOMPARE(pick->diaColo->currentColor(), QColor("#ff8800"));
    QPushButton* ok = boxButton(pick->diaColo, QDialogButtonBox::Ok);
    QVERIFY(ok);
    QCOMPARE(ok->text(), QString("Confirm"));
    // The whole dialog, its buttons included, lies inside the frame.
    QVERIFY(pick->rect().contains(QRect(ok->mapTo(pick, QPoint(0, 0)), ok->size())));
    ok->click();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).value<QColor>(), QColor("#ff8800"));
    // A confirmed choice must not also be reported as a close, or one opening would give two
    // answers.
    QCOMPARE(closed.count(), 0);
    QVERIFY(!pick->isVisible());
    delete pick;
}

void tst_pickers::colourCancelled_data() {
    // Each text selects a branch in colourCancelled(). The last branch is a plain else, so a new
    // or misspelt text would silently run as "escape dialog".
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("close button") << "close";
    QTest::newRow("Escape on the frame") << "escape frame";
    QTest::newRow("Escape in the dialog") << "escape dialog";
}

void tst_pickers::colourCancelled() {
    QFETCH(QString, how);
    auto* pick = new diaColoSkin(w->winWind, nullptr, "Screen colour", "#000000");
    QSignalSpy chosen(pick, &diaColoSkin::sColorGet);
    QSignalSpy closed(pick, &diaColoSkin::sClosed);
    // Set up before the action so that an Escape leaking through to the main window would be
    // recorded.
    KeySpy keys(w.get());
    if (how == "cancel")
        boxButton(pick->diaColo, QDialogButtonBox::Cancel)->click();
    else if (how == "close")
        closeButton(pick)->click();
    else if (how == "escape frame")
        QTest::keyClick(pick, Qt::Key_Escape);
    else
        QTest::keyClick(pick->diaColo, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(chosen.count(), 0);
    QVERIFY(!pick->isVisible());
    // The picker has to use up Escape itself, unlike the keys in keysReachMainWindow(), which are
    // passed on.
    QVERIFY(!keys.keys.contains(Qt::Key_Escape));
    delete pick;
}

void tst_pickers::fontConfirmed_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::newRow("Liberation Sans") << "Liberation Sans" << 14;
    // DejaVu without a style name must not come back italic or condensed.
    QTest::newRow("DejaVu Sans") << "DejaVu Sans" << 22;
}

void tst_pickers::fontConfirmed() {
    QFETCH(QString, family);
    QFETCH(int, size);
    // This local hides the inherited start() for the rest of the function.
    QFont start(family, size);
    auto* pick = new diaFontSkin(w->winWind, nullptr, "Title font", start);
    QSignalSpy chosen(pick, &diaFontSkin::sFontGet);
    QSignalSpy closed(pick, &diaFontSkin::sClosed);
    boxButton(pick->diaFont, QDialogButtonBox::Ok)->click();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(closed.count(), 0);
    const QFont got = chosen.at(0).at(0).value<QFont>();
    QCOMPARE(got.family(), family);
    QCOMPARE(got.pointSize(), size);
    QCOMPARE(got.style(), QFont::StyleNormal);
    // QFontInfo describes the font actually matched, so this compares the resolved faces. A result
    // with the right family and size but a condensed face would pass the checks above and fail
    // here.
    QCOMPARE(QFontInfo(got).styleName(), QFontInfo(start).styleName());
    QVERIFY(!pick->isVisible());
    delete pick;
}

void tst_pickers::fileListsTitleFiles() {
    QTemporaryDir dir;
    // C.SRT checks that the filter ignores case; d.doc and e.srt.bak must both be left out, the
    // latter because its name merely contains ".srt".
    for (const QString name : {"a.srt", "b.txt", "C.SRT", "d.doc", "e.srt.bak"})
        writeFile(dir.filePath(name));
    QDir(dir.path()).mkdir("sub");
    // QPointer turns null when the picker is deleted, which a raw pointer could not show.
    QPointer<diaFileSkin> pick =
        new diaFileSkin(w->winWind, nullptr, "Open title file...", "Folder", "File", "Type");
    QCOMPARE(pick->diaFile->nameFilters(), QStringList({"Supported (*.srt *.txt)"}));
    QCOMPARE(pick->diaFile->fileMode(), QFileDialog::ExistingFile);
    pick->diaFile->setDirectory(dir.path());
    auto* model = pick->diaFile->findChild<QFileSystemModel*>();
    QVERIFY(model);
    const QModelIndex root = model->index(dir.path());
    // QFileSystemModel reads folders in the background, so the count is polled. Three matching
    // files and the folder "sub" make 4; folders stay listed whatever the name filter.
    QTRY_COMPARE(model->rowCount(root), 4);
    QStringList names;
    for (int i = 0; i < model->rowCount(root); ++i)
        names << model->index(i, 0, root).data().toString();
    // The sort compares character codes, so capitals come first and "C.SRT" precedes "a.srt".
    names.sort();
    QCOMPARE(names, QStringList({"C.SRT", "a.srt", "b.txt", "sub"}));
    pick->fGridClos();
    QTRY_VERIFY(pick.isNull());
}

void tst_pickers::fileChosen() {
    QTemporaryDir dir;
    writeFile(dir.filePath("film.srt"));
    QPointer<diaFileSkin> pick =
        new diaFileSkin(w->winWind, nullptr, "Open title file...", "Folder", "File", "Type");
    QSignalSpy chosen(pick.data(), &diaFileSkin::sFileGet);
    QSignalSpy closed(pick.data(), &diaFileSkin::sClosed);
    pick->diaFile->setDirectory(dir.path());
    QTest::keyClicks(pick->diaFile->findChild<QLineEdit*>("fileNameEdit"), "film.srt");
    QPushButton* open = boxButton(pick->diaFile, QDialogButtonBox::Open);
    QVERIFY(open);
    QCOMPARE(open->text(), QString("Confirm"));
    // The dialog enables the button according to the typed name, possibly only after its model has
    // read the folder; clicking a disabled button would do nothing.
    QTRY_VERIFY(open->isEnabled());
    open->click();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QFileInfo(dir.filePath("film.srt")).absoluteFilePath());
    QCOMPARE(closed.count(), 0);
    QTRY_VERIFY(pick.isNull()); // deleted once closed
}

void tst_pickers::fileMissingNotAccepted() {
    QTemporaryDir dir;
    QPointer<diaFileSkin> pick =
        new diaFileSkin(w->winWind, nullptr, "Open title file...", "Folder", "File", "Type");
    QSignalSpy chosen(pick.data(), &diaFileSkin::sFileGet);
    pick->diaFile->setDirectory(dir.path());
    QTest::keyClicks(pick->diaFile->findChild<QLineEdit*>("fileNameEdit"), "missing.srt");
    // Qt tells the user the file does not exist; the picker stays open.
    bool warned = false;
    uitest::Operator op;
    // The handler must be set before accept, because Qt's warning runs its own event loop and
    // accept does not return until the message is dismissed, here by Escape.
    op.onNext = [&warned](QWidget* m) {
        warned = true;
        QTest::keyClick(m, Qt::Key_Escape);
    };
    // QFileDialog::accept is protected, so it is called by name through the meta-object. On the
    // same thread the call is direct, and warned is already settled on the next line.
    QMetaObject::invokeMethod(pick->diaFile, "accept");
    QVERIFY(warned);
    QCOMPARE(chosen.count(), 0);
    // The QPointer is tested first, so a picker that has wrongly gone fails the check instead of
    // being dereferenced.
    QVERIFY(pick && pick->isVisible());
    pick->fGridClos();
    QTRY_VERIFY(pick.isNull());
}

void tst_pickers::fileEscape() {
    QPointer<diaFileSkin> pick =
        new diaFileSkin(w->winWind, nullptr, "Open title file...", "Folder", "File", "Type");
    QSignalSpy chosen(pick.data(), &diaFileSkin::sFileGet);
    QSignalSpy closed(pick.data(), &diaFileSkin::sClosed);
    QTest::keyClick(pick->diaFile, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(chosen.count(), 0);
    QTRY_VERIFY(pick.isNull());
}

// The picker opens with the keyboard in its file name field: a typed folder and Return move
// into it (the accept button keeps its wording), a typed name and Return choose the file; the
// keys the field does not use still reach the main window, and Escape there closes the picker.
void tst_pickers::fileTypedPath() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("act1");
    writeFile(dir.filePath("act1/film.srt"));
    // Without an active window, QApplication::focusWidget() could stay null and the focus check
    // below would time out.
    w->activateWindow();
    QPointer<diaFileSkin> pick =
        new diaFileSkin(w->winWind, nullptr, "Open title file...", "Folder", "File", "Type");
    QSignalSpy chosen(pick.data(), &diaFileSkin::sFileGet);
    QSignalSpy closed(pick.data(), &diaFileSkin::sClosed);
    auto* field = pick->diaFile->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(field);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QPushButton* open = boxButton(pick->diaFile, QDialogButtonBox::Open);
    QVERIFY(open);

    QTest::keyClicks(field, dir.filePath("act1"));
    QTRY_COMPARE(open->text(), QString("Confirm"));
    QTest::keyClick(field, Qt::Key_Return);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, which would make equal folders differ as text.
    QTRY_COMPARE(QDir(pick->diaFile->directory()).canonicalPath(),
                 QDir(dir.filePath("act1")).canonicalPath());
    QTRY_COMPARE(open->text(), QString("Confirm"));
    QVERIFY(pick->isVisible());
    QCOMPARE(chosen.count(), 0);

    // The spy starts only now, so the path typed above cannot appear in the exact list compared
    // below.
    KeySpy keys(w.get());
    QTest::keyClick(field, Qt::Key_F9);
    QTest::keyClick(field, Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); // the field's own: select all
    QCOMPARE(keys.keys, QList<int>({Qt::Key_F9, Qt::Key_J}));

    if (pick) {
        // Clears whatever the field still holds, so that just "film.srt" is resolved, against the
        // act1 folder entered before.
        field->clear();
        QTest::keyClicks(field, "film.srt");
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(chosen.count(), 1);
        QCOMPARE(QFileInfo(chosen.at(0).at(0).toString()).canonicalFilePath(),
                 QFileInfo(dir.filePath("act1/film.srt")).canonicalFilePath());
        QTRY_VERIFY(pick.isNull());
    }

    // The first picker is gone after its choice, so Escape in the field needs a fresh one.
    QPointer<diaFileSkin> again =
        new diaFileSkin(w->winWind, nullptr, "Open title file...", "Folder", "File", "Type");
    QSignalSpy closedAgain(again.data(), &diaFileSkin::sClosed);
    auto* field2 = again->diaFile->findChild<QLineEdit*>("fileNameEdit");
    QTRY_COMPARE(QApplication::focusWidget(), field2);
    QTest::keyClick(field2, Qt::Key_Escape);
    QCOMPARE(closedAgain.count(), 1);
    QTRY_VERIFY(again.isNull());
}

void tst_pickers::placement_data() {
    // barTop is the bar's top edge; above tells whether the picker should end at that edge or
    // start below the bar.
    QTest::addColumn<int>("barTop");
    QTest::addColumn<bool>("above");
    QTest::newRow("bar in the lower half") << 1039 << true;
    QTest::newRow("bar in the upper half") << 100 << false;
}

void tst_pickers::placement() {
    QFETCH(int, barTop);
    QFETCH(bool, above);
    auto* bar = new menuSkin(w->winWind, 600, 40, 660, barTop);
    QList<QWidget*> picks = {new diaColoSkin(w->winWind, bar, "Colour", "#ffffff"),
                             new diaFontSkin(w->winWind, bar, "Font", QFont("Liberation Sans", 12)),
                             new diaFileSkin(w->winWind, bar, "File", "Folder", "File", "Type")};
    for (QWidget* pick : picks) {
        // Centred on a width of 1920 with integer division: the font picker, 505 wide, gets x =
        // 1415 / 2 = 707.
        QCOMPARE(pick->x(), (1920 - pick->width()) / 2);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the bar at
        // 1039, the file picker, 307 high, starts at 732 and its bottom is 1038. With the bar at
        // 100 and 40 high, pickers start at 140.
        if (above)
            QCOMPARE(pick->geometry().bottom() + 1, barTop);
        else
            QCOMPARE(pick->y(), barTop + 40);
    }
    // The indexes follow the order of the list: 1 is the font picker, 2 the file picker.
    QCOMPARE(picks.at(1)->size(), QSize(505, 395));
    QCOMPARE(picks.at(2)->size(), QSize(642, 307));
    // The pickers were built with the bar, so they go before it.
    qDeleteAll(picks);
    delete bar;
}

void tst_pickers::keysReachMainWindow() {
    QList<QWidget*> picks = {new diaColoSkin(w->winWind, nullptr, "Colour", "#ffffff"),
                             new diaFontSkin(w->winWind, nullptr, "Font", QFont("Liberation Sans", 12)),
                             new diaFileSkin(w->winWind, nullptr, "File", "Folder", "File", "Type")};
    for (QWidget* pick : picks) {
        // A new spy for each picker, so keys passed on by an earlier one cannot satisfy the checks
        // for the next.
        KeySpy keys(w.get());
        QTest::keyClick(pick, Qt::Key_F1);
        QTest::keyClick(pick, Qt::Key_Down, Qt::ControlModifier);
        QVERIFY(keys.keys.contains(Qt::Key_F1));
        QVERIFY(keys.keys.contains(Qt::Key_Down));
        // Passing a key on must not count as an answer that closes the picker.
        QVERIFY(pick->isVisible());
    }
    qDeleteAll(picks);
}

// Supplies main() with a QApplication, which widgets require. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(tst_pickers)
#include "tst_pickers.moc"
