#include "Velto_winMain.h"
#include "rights.h"
#include "uitest.h"

#include <QDir>
#include <QFile>

// Saving the title table and the log beside the title file, through the real reading and the
// operator's answers.
class tst_save : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editUndoSaveReopen();
    void txtNameForSubRip();
    void textFileOnTwoLines();
    void saveFails_data();
    void saveFails();
    void nothingToSave();
    void askedBeforeOpening();
    void askedAgainUntilSavedOrDeclined();
    void logNothing();
    void logEntries();
    void logTextFileColumns();
    void logCannotBeWritten();

private:
    // Copies a fixture into the test's folder and reads it as the operator's choice.
    QString open(const QString& pFixture, const QString& pName = QString());
    void edit(int pRow, int pCol, const QString& pText);
    QByteArray bytes(const QString& pPath) const;
};

void tst_save::init() {
    QVERIFY(start(WithOperator));
}

void tst_save::cleanup() {
    stop();
}

QString tst_save::open(const QString& pFixture, const QString& pName) {
    const QString sPath = box->workPath() + "/" + (pName.isEmpty() ? QFileInfo(pFixture).fileName() : pName);
    QFile::remove(sPath);
    if (!QFile::copy(QStringLiteral(VELTO_TEST_DATA "/") + pFixture, sPath))
        qFatal("cannot copy %s", qPrintable(pFixture));
    QFile::setPermissions(sPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    w->fFileDialRepo(sPath);
    return sPath;
}

void tst_save::edit(int pRow, int pCol, const QString& pText) {
    op->qEdit.enqueue("confirm:" + pText);
    w->fGridEdit(pRow, pCol);
    QVERIFY(op->qEdit.isEmpty());
}

QByteArray tst_save::bytes(const QString& pPath) const {
    QFile f(pPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Two corrections, one undone, saved and read again: the one kept is in the file.
void tst_save::editUndoSaveReopen() {
    const QString sFile = open("write/renumber.srt", "film.srt");
    QCOMPARE(w->gRowsMaxi, 4);
    edit(1, 4, "<i>over two lines</i>");
    edit(3, 3, "Ete");
    w->fGridUndo();
    const QString sOut = box->workPath() + "/fixed.srt";
    op->qFile.enqueue(sOut);
    w->fGridSave();
    QCOMPARE(op->lFileStart, QStringList({sFile})); // the dialog proposed the loaded file
    QVERIFY(!w->gGridSave);
    QCOMPARE(w->gGridModi, 1); // the undo store outlives the save
    QCOMPARE(w->gFile, sFile);
    QCOMPARE(bytes(sOut),
             QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\n<i>Across</i>\r\n<i>over two lines</i>\r\n\r\n"
                        "2\r\n00:00:03,000 --> 00:00:04,000\r\n\r\n"
                        "3\r\n00:00:05,500 --> 00:00:06,000\r\n\xC3\x89t\xC3\xA9 \xC3\xA0 Z\xC3\xBCrich\r\n"
                        "<b>bold</b> end\r\n\r\n"));
    // Saved: neither the command nor the question act until the next edit.
    w->fGridSave();
    w->fGridModi();
    QCOMPARE(op->lFileStart.size(), 1);

    w->fFileDialRepo(sOut);
    QCOMPARE(w->griText->item(1, 4)->text(), QString("<i>over two lines</i>"));
    QCOMPARE(w->griText->item(3, 3)->text(), QString::fromUtf8("Été à Zürich"));
    QCOMPARE(w->gGridModi, 0);
}

void tst_save::txtNameForSubRip() {
    open("write/renumber.srt", "film.srt");
    edit(2, 3, "Now with text");
    const QString sOut = box->workPath() + "/plain.txt";
    op->qFile.enqueue(sOut);
    w->fGridSave();
    QVERIFY(bytes(sOut).startsWith("1\r\n00:00:01,000 --> 00:00:02,000\r\n"));
    QVERIFY(bytes(sOut).contains("2\r\n00:00:03,000 --> 00:00:04,000\r\nNow with text\r\n\r\n3\r\n"));
}

// The display's line count and its lone-line option shape a text file.
void tst_save::textFileOnTwoLines() {
    open("write/fourlines.txt");
    w->objRowsNumb.valu = 2;
    const QString sOut = box->workPath() + "/two.txt";
    QVERIFY(w->fFileWrit(sOut));
    QCOMPARE(bytes(sOut), bytes(QStringLiteral(VELTO_TEST_DATA "/write/fourlines2.golden.txt")));
}

void tst_save::saveFails_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only folder") << "readonly";
    QTest::newRow("vanished folder") << "vanished";
}

// The operator is told where and why; the earlier file stays whole and the table stays modified,
// so the question comes again.
void tst_save::saveFails() {
    QFETCH(QString, kind);
    const QString sFold = box->workPath() + "/show";
    QVERIFY(QDir().mkdir(sFold));
    QFile::copy(QStringLiteral(VELTO_TEST_DATA "/write/renumber.srt"), sFold + "/film.srt");
    w->fFileDialRepo(sFold + "/film.srt");
    const QByteArray oOld = bytes(sFold + "/film.srt");
    op->lSeen.clear();
    edit(1, 3, "changed");

    QString sTarget = sFold + "/film.srt";
    if (kind == "readonly")
        QVERIFY(QFile::setPermissions(sFold, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    else
        sTarget = box->workPath() + "/gone/film.srt";
    {
        rights::NoOverride oNoRoot;
        if (kind == "readonly") {
            op->qFile.enqueue(sTarget);
            w->fGridSave();
        } else {
            // The save dialog offers existing folders only: this one goes while the name is chosen.
            QVERIFY(!w->fFileWritSrtx(sTarget));
        }
    }
    QFile::setPermissions(sFold, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(op->lSeen.size(), 1);
    const QStringList lMess = op->lSeen.first().split('|');
    QCOMPARE(lMess.value(0), QString("Can't write file:"));
    QCOMPARE(lMess.value(1), sTarget);
    QVERIFY(!lMess.value(2).isEmpty()); // the system's reason
    QCOMPARE(bytes(sFold + "/film.srt"), oOld);
    QCOMPARE(QDir(sFold).entryList(QDir::Files), QStringList({"film.srt"}));
    QVERIFY(w->gGridSave);
    op->qMess.enqueue("No");
    w->fGridModi();
    QCOMPARE(op->lSeen.last(), QString("The title file has been edited.|Save changes?"));
}

// Nothing is asked or saved without an edit, nor while the timer runs.
void tst_save::nothingToSave() {
    open("write/renumber.srt", "film.srt");
    op->lSeen.clear();
    w->fGridModi();
    w->fGridSave();
    QVERIFY(op->lSeen.isEmpty());
    QVERIFY(op->lFileStart.isEmpty());
    edit(1, 3, "x");
    w->gPlay = true;
    w->fGridSave();
    QVERIFY(op->lFileStart.isEmpty());
    w->gPlay = false;
}

void tst_save::askedBeforeOpening() {
    open("write/renumber.srt", "film.srt");
    edit(1, 3, "x");
    op->lSeen.clear();
    op->qMess.enqueue("No");
    w->fFileDial();
    QCOMPARE(op->lSeen, QStringList({"The title file has been edited.|Save changes?"}));
    QVERIFY(w->gFileDial); // the picker opens after the answer
    w->fFileDial();
}

// Yes with the save dialog cancelled asks again; No ends it with the table still modified.
void tst_save::askedAgainUntilSavedOrDeclined() {
    open("write/renumber.srt", "film.srt");
    edit(1, 3, "x");
    op->lSeen.clear();
    op->qMess << "Yes"
              << "Yes"
              << "No";
    op->qFile << ""
              << "";
    w->fGridModi();
    QCOMPARE(op->lSeen.size(), 3);
    QCOMPARE(op->lFileStart.size(), 2);
    QVERIFY(w->gGridSave);

    op->lSeen.clear();
    const QString sOut = box->workPath() + "/saved.srt";
    op->qMess << "Yes";
    op->qFile << sOut;
    w->fGridModi();
    QCOMPARE(op->lSeen.size(), 1);
    QVERIFY(!w->gGridSave);
    QVERIFY(bytes(sOut).contains("\r\nx\r\n"));
}

// A clean file, no flag, no edit: no log, and an earlier one is left as it is.
void tst_save::logNothing() {
    open("open_three.srt", "film.srt");
    QVERIFY(w->gFileErro.isEmpty());
    const QString sLog = box->workPath() + "/film.log";
    w->fFileLogx();
    QVERIFY(!QFile::exists(sLog));
    QFile f(sLog);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("earlier\n") == 8);
    f.close();
    // An edit undone is no entry either.
    edit(1, 3, "x");
    w->fGridUndo();
    w->fFileLogx();
    QCOMPARE(bytes(sLog), QByteArray("earlier\n"));
}

// Problems first, then flags and edits by row; an edit whose row lost its mark by a later undo
// on that row, and undone edits, are not logged.
void tst_save::logEntries() {
    open("write/renumber.srt", "film.srt");
    QCOMPARE(w->gFileErro, QString::fromUtf8("|7 (file line 9) - Title number \u00b7 read: 8, expected: 7"));
    edit(3, 2, "00:00:06,500"); // slot 1
    w->fGridMarkRows(2);
    edit(1, 3, "first");  // slot 2
    edit(1, 4, "second"); // slot 3
    edit(3, 6, "gone");   // slot 4: undone
    w->fGridUndo();       // row 3 loses its mark: its first edit is not logged either
    edit(1, 3, "third");  // slot 4 again
    w->fFileLogx();
    QCOMPARE(bytes(box->workPath() + "/film.log"),
             QByteArray("[Error] Row 7 (file line 9) - Title number \xC2\xB7 read: 8, expected: 7\r\n"
                        "[Edit] Row 1 Col 3 : [<i>Across</i>]? [first]\r\n"
                        "[Edit] Row 1 Col 4 : [<i>two lines</i>]? [second]\r\n"
                        "[Edit] Row 1 Col 3 : [first]? [third]\r\n"
                        "[Flag] Row 2 Col 1 : Text [...]\r\n"));
}

void tst_save::logTextFileColumns() {
    open("write/fourlines.txt", "film.txt");
    edit(2, 4, "changed");
    w->fFileLogx();
    QCOMPARE(bytes(box->workPath() + "/film.log"),
             QByteArray("[Edit] Row 2 Col 2 : [<i>still tilted</i>]? [changed]\r\n"));
}

// The log that cannot be written is reported with its path and reason; the earlier one stays.
void tst_save::logCannotBeWritten() {
    const QString sFold = box->workPath() + "/show";
    QVERIFY(QDir().mkdir(sFold));
    QFile::copy(QStringLiteral(VELTO_TEST_DATA "/open_three.srt"), sFold + "/film.srt");
    QFile f(sFold + "/film.log");
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("earlier\n") == 8);
    f.close();
    w->fFileDialRepo(sFold + "/film.srt");
    w->fGridMarkRows(1);
    op->lSeen.clear();
    QVERIFY(QFile::setPermissions(sFold, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        rights::NoOverride oNoRoot;
        w->fFileLogx();
    }
    QFile::setPermissions(sFold, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(op->lSeen.size(), 1);
    const QStringList lMess = op->lSeen.first().split('|');
    QCOMPARE(lMess.value(0), QString("Can't write file:"));
    QCOMPARE(lMess.value(1), sFold + "/film.log");
    QVERIFY(!lMess.value(2).isEmpty());
    QCOMPARE(bytes(sFold + "/film.log"), QByteArray("earlier\n"));
    QCOMPARE(QDir(sFold).entryList(QDir::Files), QStringList({"film.log", "film.srt"}));
}

QTEST_MAIN(tst_save)
#include "tst_save.moc"
