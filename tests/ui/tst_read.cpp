// Reading title files into the program: the table, the state the readers leave, the display and
// grid set-up, the messages, and every file of the shared corpus.

#include "corpus.h"
#include "Velto_diaButt.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "openhelp.h"
#include "uitest.h"

#include "TitlePaths.h"

#include <sys/stat.h>
#include "LineWidth.h"
#include "TitleReader.h"
#include "WidestLines.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStringDecoder>
#include <QStringEncoder>

class tst_read : public QObject {
    Q_OBJECT
private slots:
    void readsTextFile();
    void readsSubRipFile();
    void subRipStopKeepsTitlesBefore();
    void subRipStopReadOnWithRepairs();
    void codePageNamedAndChosen();
    void subRipAfterTextStartsFromItsBeginning();
    void fileNamesShownAsTyped();
    void unreadableFileLeavesNothingLoaded_data();
    void unreadableFileLeavesNothingLoaded();
    void wideLineMessages_data();
    void wideLineMessages();
    void openStylesEndWithTheirFile();
    void tagsTakeNoWidth();
    void statisticsAsMeasuredExactly_data();
    void statisticsAsMeasuredExactly();
    void corpusLoads_data();
    void corpusLoads();
    void encodingsReadAlike_data();
    void encodingsReadAlike();
};

void tst_read::readsTextFile() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator mess;
    w.fFileDialRepo(fixture("open_three.txt"));

    QVERIFY(mess.lSeen.isEmpty());
    QVERIFY(w.gWork);
    QVERIFY(w.gManu);
    QVERIFY(!w.gAuto);
    QVERIFY(!w.gSrtx);
    QVERIFY(w.gFileEnco); // 0xE9 alone is not UTF-8
    QCOMPARE(w.gFileEncoName, QStringLiteral("ANSI"));
    QCOMPARE(w.griText->rowCount(), 5);
    QCOMPARE(w.gRowsMaxi, 4);
    QCOMPARE(w.gGridCols, 4);
    QCOMPARE(w.objRowsNumb.valu, 4);
    QVERIFY(w.gFileErro.isEmpty());

    // start row and end row are blank for a text file
    for (int c = 0; c < 7; ++c) {
        QCOMPARE(cell(w, 0, c), QString());
        QCOMPARE(cell(w, 4, c), QString());
    }
    QCOMPARE(cell(w, 1, 3), QStringLiteral("Title 1 Line 1"));
    QCOMPARE(cell(w, 1, 4), QStringLiteral("Title 1 Line 2"));
    QCOMPARE(cell(w, 1, 5), QString());
    QCOMPARE(cell(w, 2, 3), QString::fromUtf8("<i>Café crème</i>"));
    QCOMPARE(cell(w, 2, 1), QString());
    QCOMPARE(cell(w, 3, 6), QStringLiteral("four")); // the fifth part is dropped
    for (int r = 0; r <= 4; ++r) {
        if (const QTableWidgetItem* item = w.griText->item(r, 3))
            QVERIFY(!(item->flags() & Qt::ItemIsEditable));
    }

    // the grid is shown and the display has all four lines, as wide as the widest one
    QVERIFY(w.gGridShow);
    QVERIFY(w.diaGrid->isVisible());
    for (int n = 1; n <= 4; ++n)
        QVERIFY(w.lineRecord(n).show);
    QVERIFY(w.gFileMaxiLeng[0] > 0);
    // "Title 1 Line 1" is the widest bare line; "Title 1 Line 2", as wide, comes after it
    QCOMPARE(w.gFileMaxiRows[0], 1);
    QCOMPARE(w.gFileMaxiColo[0], 3);
    QCOMPARE(w.fraRows->iW, qMax(100, w.gFileMaxiLeng[0] + (w.gFileMaxiLeng[0] % 2)));
    // the grid's title names the file and the number of titles
    QVERIFY(w.diaGrid->labTitl->text().startsWith(QStringLiteral("open_three.txt")));
    QVERIFY(w.diaGrid->labTitl->text().contains(QStringLiteral("3 ")));
    // the progress bar is gone
    QVERIFY(w.winWind->findChildren<QProgressBar*>().isEmpty());
}

void tst_read::readsSubRipFile() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator mess;
    w.fFileDialRepo(fixture("open_three.srt"));

    QVERIFY(mess.lSeen.isEmpty());
    QVERIFY(w.gWork);
    QVERIFY(w.gSrtx);
    QVERIFY(w.gAuto);
    QVERIFY(!w.gManu);
    QVERIFY(!w.gPlay); // loaded and paused
    QCOMPARE(w.griText->rowCount(), 5);
    QCOMPARE(w.gRowsMaxi, 4);
    QCOMPARE(w.gGridCols, 2);
    QCOMPARE(w.objRowsNumb.valu, 2);
    QCOMPARE(cell(w, 0, 1), QStringLiteral("00:00:00,000"));
    QCOMPARE(cell(w, 0, 2), QStringLiteral("00:00:00,000"));
    QCOMPARE(cell(w, 4, 1), QStringLiteral("99:99:99,999"));
    QCOMPARE(cell(w, 4, 2), QStringLiteral("99:99:99,999"));
    QCOMPARE(cell(w, 1, 1), QStringLiteral("00:01:10,680"));
    QCOMPARE(cell(w, 1, 2), QStringLiteral("00:01:12,477"));
    QCOMPARE(cell(w, 1, 3), QStringLiteral("Soon it's summer holidays!"));
    QCOMPARE(cell(w, 1, 4), QString());
    QCOMPARE(cell(w, 2, 4), QStringLiteral("<i>Second line</i>"));
    QCOMPARE(cell(w, 3, 3), QStringLiteral("Last title"));
    QCOMPARE(w.gSrtxStop, QStringLiteral("00:01:18,250"));
    QCOMPARE(w.gFileEncoName, QStringLiteral("ANSI"));

    // two display lines, the grid shown, the control bar in its timed layout
    QVERIFY(w.lineRecord(1).show);
    QVERIFY(w.lineRecord(2).show);
    QVERIFY(!w.lineRecord(3).show);
    QVERIFY(!w.lineRecord(4).show);
    QVERIFY(w.diaGrid->isVisible());
    QVERIFY(w.butProjPlay->isVisibleTo(w.fraMenu));
    QCOMPARE(w.gFileMaxiRows[0], 1);
}

// A text file left on the empty line after a title, then a SubRip file opened: it is paused at
// its start row, and its first step shows the empty line before title 1, as for a fresh start.
void tst_read::subRipAfterTextStartsFromItsBeginning() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator mess;
    w.fFileDialRepo(fixture("open_three.txt"));
    w.fButtNext();
    w.fButtNext();
    QVERIFY(w.gShow);
    QVERIFY(w.griText->currentRow() > 0);
    mess.qMess << w.fL("butYeYe");
    w.fFileDialRepo(fixture("open_three.srt"));
    QVERIFY(w.gAuto);
    QVERIFY(!w.gShow);
    QVERIFY(w.gShowButt);
    QCOMPARE(w.gRows, 0);
    QCOMPARE(w.griText->currentRow(), 0);
    QVERIFY(w.butProjPlay->isVisibleTo(w.fraMenu));
    w.fButtNext();
    QCOMPARE(w.griText->currentRow(), 0);
    QCOMPARE(w.objRow1.text, QString());
    QCOMPARE(w.gGridNext, 1);
    w.fButtNext();
    QCOMPARE(w.griText->currentRow(), 1);
    QCOMPARE(w.objRow1.text, QStringLiteral("Soon it's summer holidays!"));
}

void tst_read::subRipStopKeepsTitlesBefore() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator mess(w.fL("butNoNo"));
    w.fFileDialRepo(fixture("open_stop.srt"));

    // the stop offers the repaired read, declined here
    QCOMPARE(mess.lSeen, QStringList{QStringLiteral("Reading stopped before the end, see 'File info'.|"
                                                    "Read on, repairing what can be repaired?")});
    QVERIFY(!w.gFileRepa);
    QVERIFY(w.gWork);
    QVERIFY(!w.gWarn); // the message has been given
    // titles 1 and 2, and title 3 with its number only; title 4 is never reached
    QCOMPARE(w.griText->rowCount(), 5);
    QCOMPARE(cell(w, 2, 3), QStringLiteral("Second"));
    QCOMPARE(cell(w, 3, 1), QString());
    QCOMPARE(cell(w, 3, 3), QString());
    QCOMPARE(cell(w, 4, 1), QStringLiteral("99:99:99,999"));
    QVERIFY(w.gFileErro.startsWith(QStringLiteral("|3 (file line 10) - ")));
    QVERIFY(w.gFileErro.endsWith(QStringLiteral("|3 (file line 10) - STOPPED BEFORE END OF FILE")));
    QCOMPARE(w.gSrtxStop, QString());
    QVERIFY(w.diaGrid->isVisible());
}

// Read on with repairs, the grid holds every title; the repairs are the file's problems, the log
// says the file was read with them, and the next file is read without them again.
void tst_read::subRipStopReadOnWithRepairs() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator mess(w.fL("butYeYe"));
    const QString sPath = box.workPath() + "/stop.srt";
    QVERIFY(QFile::copy(fixture("open_stop.srt"), sPath));
    w.fFileDialRepo(sPath);
    QCOMPARE(mess.lSeen, (QStringList{QStringLiteral("Reading stopped before the end, see 'File info'.|"
                                                     "Read on, repairing what can be repaired?"),
                                      QStringLiteral("Problem encountered, see 'File info'.")}));
    QVERIFY(w.gFileRepa);
    QCOMPARE(w.griText->rowCount(), 6);
    QCOMPARE(cell(w, 3, 1), QStringLiteral("00:00:05,000"));
    QCOMPARE(cell(w, 3, 2), QStringLiteral("00:00:06,000"));
    QCOMPARE(cell(w, 3, 3), QStringLiteral("Never read"));
    QCOMPARE(cell(w, 4, 3), QStringLiteral("After the stop"));
    QCOMPARE(w.gFileErro, QStringLiteral("|3 (file line 10) - Repaired · timecode: arrow written '->'"));
    QCOMPARE(w.gSrtxStop, QStringLiteral("00:00:08,000"));
    w.fFileLogx();
    QFile oLog(box.workPath() + "/stop.log");
    QVERIFY(oLog.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(oLog.readAll()),
             QStringLiteral("[Repair] File read with repairs: 1, titles skipped: 0\r\n"
                            "[Error] Row 3 (file line 10) - Repaired · timecode: arrow written '->'\r\n"));
    // another file: read as it is
    mess.qMess << w.fL("butYeYe"); // close the current file
    w.fFileDialRepo(fixture("srt_example.srt"));
    QVERIFY(!w.gFileRepa);
    QCOMPARE(w.gFileErro, QString());
}

// A file in a code page reads in its own letters; the file info names the code page and lets the
// operator read it again in another encoding.
void tst_read::codePageNamedAndChosen() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator mess;
    const QString sText =
        QString::fromUtf8("1\r\n00:00:01,000 --> 00:00:02,000\r\nДобрый вечер, друзья!\r\n\r\n"
                          "2\r\n00:00:03,000 --> 00:00:04,000\r\nЖизнь прекрасна, не правда ли?\r\n");
    const QString sPath = box.workPath() + "/ru.srt";
    QVERIFY(writeFile(sPath, QStringEncoder("windows-1251").encode(sText)));
    w.fFileDialRepo(sPath);
    QCOMPARE(mess.lSeen, QStringList());
    QCOMPARE(w.gFileEncoName, QStringLiteral("windows-1251"));
    QCOMPARE(cell(w, 2, 3), QString::fromUtf8("Жизнь прекрасна, не правда ли?"));
    // saved, the titles are written in UTF-8
    const QString sSaved = box.workPath() + "/saved.srt";
    QVERIFY(w.fFileWritSrtx(sSaved));
    QFile oSaved(sSaved);
    QVERIFY(oSaved.open(QIODevice::ReadOnly));
    QVERIFY(oSaved.readAll().contains(QString::fromUtf8("\r\nЖизнь прекрасна, не правда ли?\r\n").toUtf8()));
    w.fFileInfoDial();
    auto* cmb = w.griInfo->findChild<QComboBox*>("cmbInfoEnco");
    QVERIFY(cmb);
    QCOMPARE(cmb->currentText(), QStringLiteral("windows-1251"));
    const int iKoi = cmb->findText("KOI8-R");
    QVERIFY(iKoi > 0);
    cmb->setCurrentIndex(iKoi);
    emit cmb->activated(iKoi);
    QTRY_COMPARE(w.gFileEncoName, QStringLiteral("KOI8-R"));
    QCOMPARE(
        cell(w, 2, 3),
        QString(QStringDecoder("KOI8-R").decode(
            QStringEncoder("windows-1251").encode(QString::fromUtf8("Жизнь прекрасна, не правда ли?")))));
    QCOMPARE(w.gRowsMaxi, 3);
}

// A file name is outside input: the grid's title line and a message show it as it is typed,
// markup and all, and nothing it names is loaded.
void tst_read::fileNamesShownAsTyped() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    const QString sName = "<font color=red size=7>X <img src=y.png>.txt";
    const QString sPath = box.workPath() + "/" + sName;
    QVERIFY(writeFile(sPath, "Hello\n"));
    {
        uitest::Operator mess;
        w.fFileDialRepo(sPath);
        QVERIFY(w.gWork);
    }
    QCOMPARE(w.diaGrid->labTitl->textFormat(), Qt::PlainText);
    QVERIFY(w.diaGrid->labTitl->text().startsWith(sName));
    QList<Qt::TextFormat> lFormat;
    QString sSeen;
    uitest::Operator op;
    auto message = [&](QWidget* modal) {
        for (QLabel* lab : modal->findChildren<QLabel*>())
            if (!lab->text().isEmpty()) {
                lFormat << lab->textFormat();
                sSeen = lab->text();
            }
        modal->findChild<QPushButton*>()->click();
    };
    // The settings choice comes first and is confirmed as it stands; then the message.
    op.onNext = [&](QWidget* conf) {
        conf->findChild<QPushButton*>()->click();
        op.onNext = message;
    };
    w.fFileDialRepo(box.workPath() + "/<b>missing</b>.srt");
    QVERIFY(sSeen.contains("<b>missing</b>.srt"));
    QVERIFY(!lFormat.isEmpty());
    for (Qt::TextFormat f : lFormat)
        QCOMPARE(f, Qt::PlainText);
}

// Whatever cannot be shown (a missing file, one without titles, a pipe or a device under a title
// file's name) is reported with its path and reason, and leaves nothing loaded.
void tst_read::unreadableFileLeavesNothingLoaded_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.txt"
                             << "No such file or directory";
    QTest::newRow("empty .txt") << "empty.txt"
                                << "No titles";
    QTest::newRow("empty .srt") << "empty.srt"
                                << "No titles";
    QTest::newRow("FIFO without a writer") << "fifo.srt"
                                           << "Not a regular file";
    QTest::newRow("link to /dev/zero") << "zero.srt"
                                       << "Not a regular file";
    QTest::newRow("folder") << "folder.txt"
                            << "Is a directory";
}

void tst_read::unreadableFileLeavesNothingLoaded() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    uitest::Sandbox box;
    winMain w;
    w.show();
    {
        uitest::Operator mess;
        w.fFileDialRepo(fixture("open_three.txt"));
        QVERIFY(w.gWork);
    }
    const QString sPath = box.workPath() + "/" + name;
    if (name.startsWith("empty")) QVERIFY(writeFile(sPath, QByteArray()));
    if (name.startsWith("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(sPath).constData(), 0600), 0);
    if (name.startsWith("zero")) QVERIFY(QFile::link("/dev/zero", sPath));
    if (name.startsWith("folder")) QVERIFY(QDir().mkdir(sPath));
    uitest::Operator op;
    w.fFileDialRepo(sPath);

    QCOMPARE(op.lSeen.size(), 1);
    const QStringList lLine = op.lSeen.first().split('|');
    QCOMPARE(lLine.size(), 3);
    QCOMPARE(lLine[0], QStringLiteral("Can't read file:"));
    QCOMPARE(lLine[1], sPath);
    QCOMPARE(lLine[2], reason);
    QVERIFY(!w.gWork);
    QVERIFY(!w.gManu);
    QVERIFY(!w.gGridShow);
    QVERIFY(!w.diaGrid->isVisible());
    QCOMPARE(w.griText->rowCount(), 2);
    QVERIFY(w.gFileErro.isEmpty());
    QVERIFY(!w.butProjUpup->isVisibleTo(w.fraMenu));
    QVERIFY(w.winWind->findChildren<QProgressBar*>().isEmpty());
}

// A line too wide for the screen is the reader's warning, and the display says nothing more; a
// line that fits the reader's measure but not the display's is the display's one message.
void tst_read::wideLineMessages_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QStringList>("seen");
    QTest::newRow("too wide for the screen")
        << 1.5 << QStringList{QStringLiteral("Problem encountered, see 'File info'.")};
    QTest::newRow("too wide for the display only")
        << 1.18 << QStringList{QStringLiteral("Display may be too large for the screen.")};
}

void tst_read::wideLineMessages() {
    QFETCH(double, ratio);
    QFETCH(QStringList, seen);
    uitest::Sandbox box;
    winMain w;
    w.show();
    // A line whose width in the display font is about ratio x the usable width.
    const QFontMetrics fm(w.gRowsFont);
    QString sLong;
    while (fm.horizontalAdvance(sLong) < ratio * w.objWind.basW)
        sLong += QStringLiteral("Mm ");
    const QString sPath = box.workPath() + "/wide.txt";
    QVERIFY(writeFile(sPath, "short\n" + sLong.trimmed().toUtf8() + "\nshort again\n"));

    uitest::Operator mess;
    w.fFileDialRepo(sPath);
    QCOMPARE(mess.lSeen, seen);
    QCOMPARE(w.gFileErro.isEmpty(), ratio < 1.25);
    if (ratio >= 1.25) QCOMPARE(w.gFileErro, QStringLiteral("|2 - Line is too wide"));
    QVERIFY(!w.gWarn);
    QCOMPARE(w.gFileMaxiRows[0], 2);
    QVERIFY(w.fraRows->iW <= w.objWind.basW);
}

// A style left open goes on to the end of its file, and no further: the next file, and the same
// file read again, start with none open.
void tst_read::openStylesEndWithTheirFile() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    const QString sOne = box.workPath() + "/one.txt";
    const QString sTwo = box.workPath() + "/two.txt";
    QVERIFY(writeFile(sOne, "plain\n<i>opened\n"));
    QVERIFY(writeFile(sTwo, "still\n"));
    uitest::Operator mess;
    w.fFileDialRepo(sOne);
    QCOMPARE(cell(w, 2, 3), QStringLiteral("<i>opened</i>"));
    w.fFileDialRepo(sTwo);
    QCOMPARE(cell(w, 1, 3), QStringLiteral("still"));
    w.fFileDialRepo(sOne);
    QCOMPARE(cell(w, 1, 3), QStringLiteral("plain"));
}

// The widest line is measured as drawn: a colour tag or a cue around it takes no room, so the
// display frame is as wide as for the bare words.
void tst_read::tagsTakeNoWidth() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    const QString sBare = box.workPath() + "/bare.txt";
    const QString sTagged = box.workPath() + "/tagged.txt";
    const QString sWords = "These words make the widest line of the file";
    QVERIFY(writeFile(sBare, sWords.toUtf8() + "\nshort\n"));
    QVERIFY(writeFile(sTagged, "<font color=\"#ffff00\">" + sWords.toUtf8() +
                                   "</font><a cue that is never drawn>\nshort\n"));
    uitest::Operator mess;
    w.fFileDialRepo(sBare);
    const int iWidth = w.fraRows->iW;
    const int iLeng = w.gFileMaxiLeng[0];
    QVERIFY(iWidth > 200);
    w.fFileDialRepo(sTagged);
    QCOMPARE(w.gFileMaxiRows[0], 1);
    QCOMPARE(w.gFileMaxiLeng[0], iLeng);
    QCOMPARE(w.fraRows->iW, iWidth);
}

// The statistics a read leaves are those of every line measured exactly in the grid and display
// fonts, whatever shortcuts the measuring takes.
void tst_read::statisticsAsMeasuredExactly_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    if (corpusdir::present()) {
        QTest::newRow("film") << corpusdir::folder() + "/pysrt/utf-8.srt" << QByteArray();
        QTest::newRow("styled") << corpusdir::folder() + "/go-astisub/example-in-styled.srt" << QByteArray();
    }
    // Widths growing and shrinking, kerned pairs, marks, non-Latin scripts and equally wide lines.
    QByteArray oText;
    const char* kPart[] = {"AVAVAV To Ty",
                           "Wa Yo LT",
                           "fi fl ffi",
                           "e\xcc\x81"
                           "e\xcc\x81",
                           "\xd0\x96\xd0\xb8\xd0\xb7\xd0\xbd\xd1\x8c",
                           "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85",
                           "<i>iiii</i>",
                           "WWWW",
                           "mmmm mmmm"};
    for (int i = 0; i < 400; ++i) {
        QByteArray l;
        for (int k = 0; k <= (i * 7) % 13; ++k)
            l += QByteArray(kPart[(i + k) % 9]) + ' ';
        oText += l.trimmed() + "\\" + QByteArray(kPart[i % 9]) + '\n';
    }
    QTest::newRow("mixed text") << QString() << oText;
}

void tst_read::statisticsAsMeasuredExactly() {
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    uitest::Sandbox box;
    if (path.isEmpty()) {
        path = box.workPath() + "/mixed.txt";
        QVERIFY(writeFile(path, bytes));
    }
    winMain w;
    uitest::Operator mess;
    w.fFileDialRepo(path);
    QVERIFY(w.gWork);

    // the same file with every line shaped, none settled by its bounds
    TitleReadOptions oOpts;
    oOpts.measurer = measureLines([&w] {
        return TitleMetrics{w.gRowsFont, w.gGridFont, w.objWind.basW, true};
    });
    TitleReadState oState;
    const TitleFileResult oExact = readTitleBytes(readFile(path), isSubRipPath(path), oState, oOpts);
    const WidestLines& oWant = oExact.widest;
    QCOMPARE(w.gFileErro, oExact.problems);
    for (int c = 0; c < WidestLines::kColumns; ++c)
        QCOMPARE(w.objFileMaxi.colu[c], oWant.colu[c]);
    for (int i = 0; i < WidestLines::kRanks; ++i) {
        QCOMPARE(w.objFileMaxi.rows[i], oWant.rows[i]);
        QCOMPARE(w.objFileMaxi.colo[i], oWant.colo[i]);
        QCOMPARE(w.objFileMaxi.grid[i], oWant.grid[i]);
        QCOMPARE(w.objFileMaxi.chars[i], oWant.chars[i]);
        QCOMPARE(w.objFileMaxi.line[i], oWant.line[i]);
    }
    QVERIFY(oWant.leng[8] > 0);
}

void tst_read::corpusLoads_data() {
    VELTO_NEED_CORPUS();
    QTest::addColumn<QString>("path");
    QDirIterator it(QStringLiteral(VELTO_CORPUS), QDir::Files, QDirIterator::Subdirectories);
    QStringList lFile;
    while (it.hasNext())
        lFile << it.next();
    lFile.sort();
    for (const QString& s : lFile)
        if (!s.endsWith(QStringLiteral(".md")))
            QTest::newRow(qPrintable(s.mid(int(strlen(VELTO_CORPUS)) + 1))) << s;
}

// Files written by others: each loads, and a file with problems lists them and says so once.
void tst_read::corpusLoads() {
    QFETCH(QString, path);
    uitest::Sandbox box;
    winMain w;
    w.show();
    uitest::Operator mess(w.fL("butNoNo")); // a stopped file is not read on with repairs here
    w.fFileDialRepo(path);

    if (QFileInfo(path).size() == 0) { // nothing to show: reported, nothing loaded
        QVERIFY(!w.gWork);
        QCOMPARE(mess.lSeen.size(), 1);
        QVERIFY(mess.lSeen.first().endsWith("No titles"));
        return;
    }
    QVERIFY(w.gWork);
    QVERIFY(w.gGridShow);
    QCOMPARE(w.gSrtx, path.endsWith(QStringLiteral(".srt")));
    QCOMPARE(w.gRowsMaxi, w.griText->rowCount() - 1);
    QVERIFY(w.gGridCols >= 0 && w.gGridCols <= 4);
    // The table holds what the reader read, cell by cell, between its start and end rows.
    bool bStopped = false;
    {
        TitleReadState oState;
        const TitleFileResult oRead = readTitleBytes(readFile(path), isSubRipPath(path), oState);
        bStopped = oRead.stopped;
        QCOMPARE(w.griText->rowCount(), int(oRead.titles.size()) + 2);
        for (int r = 1; r <= int(oRead.titles.size()); ++r) {
            const TitleRecord& t = oRead.titles[r - 1];
            const QStringList lWant = QStringList{QString(), t.timeIn, t.timeOut} + t.lines;
            for (int c = 0; c < 7; ++c)
                QVERIFY2(cell(w, r, c) == lWant.value(c),
                         qPrintable(QStringLiteral("row %1 col %2: %3").arg(r).arg(c).arg(cell(w, r, c))));
        }
        for (int c = 1; c <= 2; ++c)
            QCOMPARE(cell(w, w.griText->rowCount() - 1, c), oRead.boundaryTime(true));
    }
    if (w.gFileErro.isEmpty()) {
        QVERIFY(mess.lSeen.isEmpty());
    } else {
        QVERIFY(w.gFileErro.startsWith('|'));
        QCOMPARE(mess.lSeen,
                 QStringList{bStopped ? QStringLiteral("Reading stopped before the end, see 'File "
                                                       "info'.|Read on, repairing what can be repaired?")
                                      : QStringLiteral("Problem encountered, see 'File info'.")});
    }

    // What the sources say about the files: faulty as SubRip files, or sound. Files without the
    // suffix "srt" are read as plain text, which has no structure to get wrong.
    static const QHash<QString, bool> lFaulty = {
        {"ExoPlayer/empty", false},
        {"ExoPlayer/typical", false},
        {"ExoPlayer/typical_missing_timecode", false},
        {"ExoPlayer/typical_utf16le", false},
        {"go-astisub/example-in-carriage-return.srt", true}, // full stops before the milliseconds
        {"go-astisub/example-in-html-entities.srt", false},
        {"go-astisub/example-in-non-utf8.srt", true}, // no milliseconds
        {"go-astisub/example-in-styled.srt", false},
        {"go-astisub/example-in.srt", true},
        {"go-astisub/missing-sequence-in.srt", true},
        {"pysrt/bom-utf-8.srt", true}, // title 3 has five lines
        {"pysrt/capability_tester.srt", true},
        {"pysrt/empty.srt", true}, // two blank lines
        {"pysrt/invalid.srt", true},
        {"pysrt/no-indexes.srt", true},
        {"pysrt/utf-8.srt", false},
        {"pysrt/windows-1252.srt", false},
        {"srt-parser-2/1.normal.srt", false},
        {"srt-parser-2/2.dot.srt", true},
        {"srt-parser-2/3.dot and millisecond two digit.srt", true},
        {"srt-parser-2/correct.srt", false},
        {"srt-parser-2/dot-as-separator.srt", true},
        {"srt-parser-2/single-digit-hour.srt", true},
        {"srt-parser-2/single-digit-timecodes.srt", true},
        {"webvtt-py/invalid_format1.srt", true},
        {"webvtt-py/invalid_format2.srt", true},
        {"webvtt-py/invalid_format3.srt", true},
        {"webvtt-py/invalid_format4.srt", true},
        {"webvtt-py/invalid_timeframe.srt", true},
        {"webvtt-py/missing_caption_text.srt", true},
        {"webvtt-py/missing_timeframe.srt", true},
        {"webvtt-py/one_caption.srt", false},
        {"webvtt-py/sample.srt", false}};
    const QString sName = QString::fromUtf8(QTest::currentDataTag());
    if (lFaulty.contains(sName)) QCOMPARE(!w.gFileErro.isEmpty(), lFaulty.value(sName));
}

// The same titles in different encodings fill the same table and list the same problems.
void tst_read::encodingsReadAlike_data() {
    VELTO_NEED_CORPUS();
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("other");
    for (const char* s : {"bom-utf-16-le", "bom-utf-16-be", "bom-utf-32-le", "bom-utf-32-be"})
        QTest::newRow(s) << "pysrt/bom-utf-8.srt" << QString("pysrt/%1.srt").arg(s);
    QTest::newRow("windows-1252") << "pysrt/utf-8.srt"
                                  << "pysrt/windows-1252.srt";
    QTest::newRow("utf-16 as text") << "ExoPlayer/typical"
                                    << "ExoPlayer/typical_utf16be";
}

void tst_read::encodingsReadAlike() {
    QFETCH(QString, reference);
    QFETCH(QString, other);
    uitest::Sandbox box;
    uitest::Operator mess;
    auto read = [](const QString& pName, QString& pErro) {
        winMain w;
        w.fFileDialRepo(QStringLiteral(VELTO_CORPUS "/") + pName);
        pErro = w.gFileErro;
        QStringList lCell;
        for (int r = 0; r < w.griText->rowCount(); ++r)
            for (int c = 0; c < 7; ++c)
                lCell << cell(w, r, c);
        return lCell;
    };
    QString sErroA, sErroB;
    const QStringList lA = read(reference, sErroA);
    const QStringList lB = read(other, sErroB);
    QVERIFY(lA.size() > 14);
    QCOMPARE(lB, lA);
    QCOMPARE(sErroB, sErroA);
}

QTEST_MAIN(tst_read)
#include "tst_read.moc"
