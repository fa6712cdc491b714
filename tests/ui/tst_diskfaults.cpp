// Files on a disk that fails the program: titles, settings and the log on a full disk, a title
// file cut while the settings question was up, and a title file whose name is not UTF-8.

#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "openhelp.h"
#include "smalldisk.h"
#include "uitest.h"

#include <QDir>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QRadioButton>

#include <clocale>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A SubRip file of pCount titles as the program writes it; title 1 says pFirst.
QByteArray subRip(int pCount, const QByteArray& pFirst = "Title number 1") {
    QByteArray s;
    for (int i = 1; i <= pCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        s += n + "\r\n00:00:" + QByteArray::number(10 + i % 50) +
             ",000 --> 00:00:" + QByteArray::number(10 + i % 50) + ",500\r\n" +
             (i == 1 ? pFirst : "Title number " + n) + "\r\n\r\n";
    }
    return s;
}

// The bytes of a file named by its bytes; "<missing>" when it cannot be read.
QByteArray bytesAt(const QByteArray& pName) {
    const int iFd = ::open(pName.constData(), O_RDONLY | O_CLOEXEC);
    if (iFd < 0) return "<missing>";
    QFile oFile;
    if (!oFile.open(iFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return "<missing>";
    return oFile.readAll();
}

QStringList entries(const QString& sFold) {
    QStringList l = QDir(sFold).entryList(QDir::Files | QDir::Hidden);
    l.removeAll(".filler");
    return l;
}

} // namespace

class tst_diskfaults : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void titlesOnFullDisk_data();
    void titlesOnFullDisk();
    void settingsOnFullDisk_data();
    void settingsOnFullDisk();
    void settingsAtQuitOnFullDisk();
    void logOnFullDisk_data();
    void logOnFullDisk();
    void fileCutDuringQuestion_data();
    void fileCutDuringQuestion();
    void nameNotUtf8();

private:
    void edit(int pRow, int pCol, const QString& pText);
};

void tst_diskfaults::initTestCase() {
    std::setlocale(LC_MESSAGES, "C"); // the system's reasons in English
}

void tst_diskfaults::init() {
    QVERIFY(start(WithOperator));
}

void tst_diskfaults::cleanup() {
    stop();
}

void tst_diskfaults::edit(int pRow, int pCol, const QString& pText) {
    op->qEdit.enqueue("confirm:" + pText);
    w->fGridEdit(pRow, pCol);
    QVERIFY(op->qEdit.isEmpty());
}

void tst_diskfaults::titlesOnFullDisk_data() {
    QTest::addColumn<int>("titles");
    QTest::newRow("one title, 48 bytes") << 1;
    QTest::newRow("1 KB") << 21;
    QTest::newRow("9 KB") << 180;
    QTest::newRow("200 KB") << 4000;
    QTest::newRow("1 MB") << 20000;
}

// Saved over itself on a full disk: the file stays byte for byte, the operator reads where and
// why, the edit stays and the quit question still comes; with room again the file is whole.
void tst_diskfaults::titlesOnFullDisk() {
    QFETCH(int, titles);
    smalldisk::Disk oDisk(3 << 20);
    if (!oDisk.ok()) QSKIP(qPrintable(oDisk.why()));
    const QString sFile = oDisk.filePath("film.srt");
    const QByteArray oOld = subRip(titles);
    QVERIFY(writeFile(sFile, oOld));
    w->fFileDialRepo(sFile);
    QCOMPARE(w->gRowsMaxi, titles + 1);
    edit(1, 3, "changed");
    QVERIFY(oDisk.fillTo(0));

    op->lSeen.clear();
    op->qFile.enqueue(sFile);
    w->fGridSave();
    QCOMPARE(op->lSeen, QStringList({"Can't write file:|" + sFile + "|No space left on device"}));
    QCOMPARE(readFile(sFile), oOld);
    QCOMPARE(entries(oDisk.path()), QStringList({"film.srt"}));
    QVERIFY(w->gGridSave);
    QCOMPARE(w->griText->item(1, 3)->text(), QString("changed"));
    op->qMess.enqueue("No");
    w->fGridModi();
    QCOMPARE(op->lSeen.last(), QString("The title file has been edited.|Save changes?"));

    oDisk.empty();
    op->lSeen.clear();
    op->qFile.enqueue(sFile);
    w->fGridSave();
    QVERIFY(op->lSeen.isEmpty());
    QVERIFY(!w->gGridSave);
    QCOMPARE(readFile(sFile), subRip(titles, "changed"));
}

void tst_diskfaults::settingsOnFullDisk_data() {
    QTest::addColumn<int>("conf");
    QTest::addColumn<bool>("empty");
    QTest::newRow("file settings over earlier ones") << 2 << false;
    QTest::newRow("file settings over an empty file") << 2 << true;
    QTest::newRow("general settings in a full home") << 1 << false;
}

// "Settings saved." only for a file that was written; on a full disk the earlier file stays.
void tst_diskfaults::settingsOnFullDisk() {
    QFETCH(int, conf);
    QFETCH(bool, empty);
    smalldisk::Disk oDisk(1 << 20);
    if (!oDisk.ok()) QSKIP(qPrintable(oDisk.why()));
    qputenv("HOME", QFile::encodeName(oDisk.path()));
    QVERIFY(restart(WithOperator)); // a fresh window over the small disk
    const QString sFile = oDisk.filePath("film.srt");
    QVERIFY(writeFile(sFile, subRip(3)));
    w->fFileDialRepo(sFile);
    const QString sConf = conf == 1 ? oDisk.filePath(".velto/velto.cfg") : oDisk.filePath("film.cfg");
    w->gConf = conf;
    if (empty) {
        QVERIFY(writeFile(sConf, QByteArray()));
    } else {
        QVERIFY(w->fConfWrit());
    }
    const QByteArray oOld = readFile(sConf);
    QCOMPARE(oOld.isEmpty(), empty);
    w->gWindBack = "#123456";
    QVERIFY(oDisk.fillTo(0));

    op->lSeen.clear();
    QVERIFY(!w->fConfWrit());
    QCOMPARE(op->lSeen,
             QStringList({"The settings could not be saved:|" + sConf + "|No space left on device"}));
    QCOMPARE(readFile(sConf), oOld);

    oDisk.empty();
    op->lSeen.clear();
    QVERIFY(w->fConfWrit());
    QCOMPARE(op->lSeen, QStringList({"Settings saved."}));
    const QByteArray oNew = readFile(sConf);
    QVERIFY(oNew.size() > 6000);
    QVERIFY(oNew.endsWith("WindBack=#123456\r\n") || oNew.contains("\r\nWindBack=#123456 "));
}

// At quit a failed write keeps the quit dialog, so that another choice can be made.
void tst_diskfaults::settingsAtQuitOnFullDisk() {
    smalldisk::Disk oDisk(64 * 1024);
    if (!oDisk.ok()) QSKIP(qPrintable(oDisk.why()));
    const QString sFile = oDisk.filePath("film.srt");
    QVERIFY(writeFile(sFile, subRip(3)));
    w->fFileDialRepo(sFile);
    w->gConf = 2;
    QVERIFY(w->fConfWrit());
    const QByteArray oOld = readFile(oDisk.filePath("film.cfg"));
    QVERIFY(oDisk.fillTo(0));
    op->lSeen.clear();
    bool bStayed = false;
    // Pressed once the operator's helper has left this window, so that it answers the message.
    op->onNext = [&](QWidget*) {
        QTimer::singleShot(0, w.get(), [&] {
            w->radExitSavF->setChecked(true);
            w->butExitExit->click();
            bStayed = w->gExitDial && !w->gExitQuit;
            w->fWindExitCanc();
        });
    };
    w->fWindExitDial();
    QVERIFY(bStayed);
    QCOMPARE(op->lSeen, QStringList({"The settings could not be saved:|" + oDisk.filePath("film.cfg") +
                                     "|No space left on device"}));
    QCOMPARE(readFile(oDisk.filePath("film.cfg")), oOld);
}

void tst_diskfaults::logOnFullDisk_data() {
    QTest::addColumn<int>("old");
    QTest::newRow("over an empty log") << 0;
    QTest::newRow("over a 9 KB log") << 9000;
    QTest::newRow("over a 200 KB log") << 200000;
}

// A log that cannot be written says so once and leaves the earlier one as it was.
void tst_diskfaults::logOnFullDisk() {
    QFETCH(int, old);
    smalldisk::Disk oDisk(1 << 20);
    if (!oDisk.ok()) QSKIP(qPrintable(oDisk.why()));
    const QString sFile = oDisk.filePath("film.srt");
    const QString sLog = oDisk.filePath("film.log");
    QVERIFY(writeFile(sFile, subRip(3)));
    const QByteArray oOld(old, 'l');
    QVERIFY(writeFile(sLog, oOld));
    w->fFileDialRepo(sFile);
    w->fGridMarkRows(2);
    QVERIFY(oDisk.fillTo(0));

    op->lSeen.clear();
    w->fFileLogx();
    QCOMPARE(op->lSeen, QStringList({"Can't write file:|" + sLog + "|No space left on device"}));
    QCOMPARE(readFile(sLog), oOld);

    oDisk.empty();
    op->lSeen.clear();
    w->fFileLogx();
    QVERIFY(op->lSeen.isEmpty());
    QCOMPARE(readFile(sLog), QByteArray("[Flag] Row 2 Col 1 : Text [Title number 2...]\r\n"));
}

void tst_diskfaults::fileCutDuringQuestion_data() {
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    const QString sChanged = "The file changed while it was being opened.";
    QTest::newRow("cut after two titles")
        << int(subRip(2).size()) << 2 << sChanged + "|PATH|What it held when it was read has been loaded.";
    QTest::newRow("cut to nothing") << 0 << 0 << "Can't read file:|PATH|No titles|" + sChanged;
}

// The file is cut while the settings question is up: what is there is loaded, and the operator
// is told that it changed.
void tst_diskfaults::fileCutDuringQuestion() {
    QFETCH(int, cut);
    QFETCH(int, rows);
    QFETCH(QString, message);
    const QString sFile = box->workPath() + "/film.srt";
    QVERIFY(writeFile(sFile, subRip(100)));
    op->onNext = [&](QWidget* pModal) {
        QVERIFY(pModal->inherits("diaConfSkin"));
        QVERIFY(::truncate(QFile::encodeName(sFile).constData(), cut) == 0);
        pModal->findChildren<QPushButton*>().first()->click();
    };
    w->fFileDialRepo(sFile);
    QVERIFY(!op->onNext);
    QCOMPARE(w->gWork, rows > 0);
    if (rows > 0) QCOMPARE(w->gRowsMaxi, rows + 1);
    QCOMPARE(op->lSeen, QStringList({message.replace("PATH", sFile)}));

    // Opened again unchanged: no word of a change.
    QVERIFY(writeFile(sFile, subRip(3)));
    op->lSeen.clear();
    w->fFileDialRepo(sFile);
    QCOMPARE(w->gRowsMaxi, 4);
    QVERIFY(op->lSeen.isEmpty());
}

// "caf\xe9.srt" in a UTF-8 locale, from an old archive: listed and typed as the picker shows it,
// it is read; its settings and log go beside it under its own bytes, and it is saved over itself.
void tst_diskfaults::nameNotUtf8() {
    const QByteArray sFold = QFile::encodeName(box->workPath()) + "/";
    const QByteArray sTitle = sFold + "caf\xe9.srt";
    {
        const int iFd = ::open(sTitle.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QVERIFY(iFd >= 0);
        QFile oFile;
        QVERIFY(oFile.open(iFd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        QVERIFY(oFile.write(subRip(3)) == subRip(3).size());
    }
    const QString sShown = box->workPath() + QString::fromUtf8("/caf\uFFFD.srt");

    // Qt lists no such name: the picker's own row offers it, read as Latin-1, and one chosen
    // there or typed as Qt would show it opens the file.
    QString sPath;
    for (const QString& sTyped : {QString(), QString::fromUtf8("caf\uFFFD.srt")}) {
        QPointer<diaFileSkin> pick =
            new diaFileSkin(w->winWind, nullptr, "Open title file...", "Folder", "File", "Type", "Old names");
        QSignalSpy chosen(pick.data(), &diaFileSkin::sFileGet);
        pick->diaFile->setDirectory(box->workPath());
        auto* field = pick->diaFile->findChild<QLineEdit*>("fileNameEdit");
        if (sTyped.isEmpty()) {
            QVERIFY(pick->cmbOthr->isVisible());
            QCOMPARE(pick->cmbOthr->count(), 1);
            QCOMPARE(pick->cmbOthr->itemText(0), QString::fromUtf8("café.srt"));
            emit pick->cmbOthr->activated(0);
            QCOMPARE(field->text(), QString::fromUtf8("café.srt"));
        } else {
            field->setText(sTyped);
        }
        QPushButton* open = pick->diaFile->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        QTRY_VERIFY(open->isEnabled());
        open->click();
        QCOMPARE(chosen.count(), 1);
        sPath = chosen.at(0).at(0).toString();
        QCOMPARE(fileSystemName(sPath), sTitle);
        QTRY_VERIFY(pick.isNull());
    }

    w->fFileDialRepo(sPath);
    QCOMPARE(w->gRowsMaxi, 4);
    QCOMPARE(op->lSeen, QStringList());
    w->gConf = 2;
    QVERIFY(w->fConfWrit());
    QVERIFY(bytesAt(sFold + "caf\xe9.cfg").startsWith("Cent-H="));

    edit(1, 3, "changed");
    op->qFile.enqueue(sShown);
    w->fGridSave();
    QCOMPARE(op->lFileStart, QStringList({sShown})); // proposed as it can be shown
    QVERIFY(!w->gGridSave);
    QCOMPARE(bytesAt(sTitle), subRip(3, "changed"));
    w->fFileLogx();
    QVERIFY(bytesAt(sFold + "caf\xe9.log").startsWith("[Edit] Row 1 Col 3 : [Title number 1]? [changed]"));
    QVERIFY(w->diaGrid->labTitl->text().startsWith(QString::fromUtf8("caf\uFFFD.srt")));

    // QTemporaryDir cannot remove what Qt cannot name
    for (const char* sExt : {"srt", "cfg", "log"})
        QVERIFY(::unlink((sFold + "caf\xe9." + sExt).constData()) == 0);
}

QTEST_MAIN(tst_diskfaults)
#include "tst_diskfaults.moc"
