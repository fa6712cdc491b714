#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "hostile.h"
#include "uitest.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QToolTip>

// The hostile corpus (hostile.h), generated at run time: each input goes through velto-check and
// through the program's own reading, stepping and drawing, and gives a message or is shown, each
// within a time bound. The bounds are generous (a busy two-core machine, the sanitizers): they
// catch a hang or a quadratic reading, not a slow frame, which the benchmark measures.
class tst_hostile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void titles_data();
    void titles();
    void settingsBeyondRanges();
    void helpDocuments_data();
    void helpDocuments();
    void languageFile();

private:
    std::unique_ptr<uitest::Sandbox> box;
    QList<hostile::Title> lTitles;
};

namespace {

constexpr qint64 kCheckMs = 120000; // velto-check on one file
constexpr qint64 kLoadMs = 120000;  // the program reading one file
constexpr qint64 kStepMs = 10000;   // one step with its paints and drawing ahead
constexpr qint64 kOpenMs = 30000;   // a help window, a language file

bool shown(winMain& w) {
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// Steps forward through the whole file and back, each step timed; the slowest in pWorst.
void stepThrough(winMain& w, qint64& pWorst) {
    pWorst = 0;
    auto step = [&](void (winMain::*pStep)()) {
        QElapsedTimer t;
        t.start();
        (w.*pStep)();
        QCoreApplication::processEvents();
        w.fPrepNext();
        w.fraRows->grab();
        pWorst = qMax(pWorst, t.elapsed());
    };
    for (int i = 0; i < 2 * w.gRowsMaxi + 2; ++i)
        step(&winMain::fButtNext);
    for (int i = 0; i < 2 * w.gRowsMaxi + 2; ++i)
        step(&winMain::fButtPrev);
}

} // namespace

void tst_hostile::initTestCase() {
    box = std::make_unique<uitest::Sandbox>();
    lTitles = hostile::writeTitles(box->workPath());
    QVERIFY(lTitles.size() > 20);
}

void tst_hostile::titles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("refused");
    for (const hostile::Title& t : lTitles)
        QTest::newRow(qPrintable(t.name)) << t.name << t.problem << t.refused;
}

void tst_hostile::titles() {
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QFETCH(bool, refused);
    const QString sPath = QDir(box->workPath()).filePath(name);

    // velto-check: a clear verdict for the file, in time
    QProcess oCheck;
    QElapsedTimer t;
    t.start();
    oCheck.start(VELTO_CHECK_BIN, {sPath});
    QVERIFY(oCheck.waitForStarted());
    QVERIFY2(oCheck.waitForFinished(int(kCheckMs)), "velto-check did not end in time");
    const QString sOut = QString::fromUtf8(oCheck.readAllStandardOutput() + oCheck.readAllStandardError());
    QVERIFY2(oCheck.exitStatus() == QProcess::NormalExit, qPrintable(sOut));
    QVERIFY2(oCheck.exitCode() == (refused ? 2 : problem.isEmpty() ? 0 : 1), qPrintable(sOut));
    if (!problem.isEmpty()) QVERIFY2(sOut.contains(problem), qPrintable(sOut));

    // the program: the file opened, read, shown and stepped through
    uitest::Operator op;
    winMain w;
    QVERIFY(shown(w));
    t.start();
    w.fFileDialRepo(sPath);
    QVERIFY2(t.elapsed() < kLoadMs, qPrintable(QString("read in %1 ms").arg(t.elapsed())));
    if (refused || problem == "no titles") {
        QVERIFY(!w.gGridShow);
        QCOMPARE(op.lSeen.size(), 1);
        QVERIFY2(op.lSeen.first().startsWith("Can't read file:|" + sPath + "|"),
                 qPrintable(op.lSeen.first()));
        if (!problem.isEmpty())
            QVERIFY2(op.lSeen.first().contains(problem, Qt::CaseInsensitive), qPrintable(op.lSeen.first()));
        return;
    }
    QVERIFY(w.gGridShow);
    if (!problem.isEmpty()) {
        QVERIFY2(w.gFileErro.contains(problem), qPrintable(w.gFileErro));
        QVERIFY(op.lSeen.contains("Problem encountered, see 'File info'."));
    }
    for (int r = 1; r < w.gRowsMaxi; ++r)
        for (int c = 3; c < 7; ++c)
            if (QTableWidgetItem* item = w.griText->item(r, c)) // and the style tags completed after the cut
                QVERIFY(item->text().size() <= kTitleLineChars + 16);
    qint64 iWorst = 0;
    stepThrough(w, iWorst);
    QVERIFY2(iWorst < kStepMs, qPrintable(QString("a step took %1 ms").arg(iWorst)));
}

// Settings beyond every range, as the file's own settings: the file is shown in the largest look
// the settings window allows, and stepped through.
void tst_hostile::settingsBeyondRanges() {
    const QString sTitle = QDir(box->workPath()).filePath("film.txt");
    QVERIFY(hostile::write(sTitle, hostile::aroundTxt("<b>A title</b>\\<i>in the largest look</i>")));
    QVERIFY(hostile::write(QDir(box->workPath()).filePath("film.cfg"), hostile::settingsBeyondRanges()));
    uitest::Operator op;
    winMain w;
    QVERIFY(shown(w));
    QElapsedTimer t;
    t.start();
    w.fFileDialRepo(sTitle);
    QVERIFY(t.elapsed() < kLoadMs);
    QCOMPARE(w.gConf, 2); // the file's own settings, as the choice offered them
    for (const objRows* r : {&w.objRow0, &w.objRow1, &w.objRow2, &w.objRow3, &w.objRow4}) {
        QCOMPARE(r->outl, 30);
        QCOMPARE(r->rota, 5.0);
        QCOMPARE(r->hori, 1);
        QCOMPARE(r->vert, 1);
        QVERIFY(r->heig <= 100);
        QVERIFY(r->widt <= 1918);
    }
    QVERIFY(w.diaGrid->width() <= 1920 && w.fraMenu->height() <= 1080);
    qint64 iWorst = 0;
    stepThrough(w, iWorst);
    QVERIFY2(iWorst < kStepMs, qPrintable(QString("a step took %1 ms").arg(iWorst)));
    QVERIFY(!w.texRow1->pixmap().isNull() || w.objRow1.heig == 0);
}

void tst_hostile::helpDocuments_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("reason");
    for (const hostile::Help& h : hostile::helpDocuments())
        QTest::newRow(qPrintable(h.name)) << h.html << h.reason;
}

// The user's help document in the current folder, with the user language: shown without loading
// what it reaches for, or refused with a message and the built-in manual in its place.
void tst_hostile::helpDocuments() {
    QFETCH(QByteArray, html);
    QFETCH(QString, reason);
    QVERIFY(hostile::write("Velto_Help.htm", html));
    uitest::Operator op;
    winMain w;
    QVERIFY(shown(w));
    w.gLang = 1;
    QElapsedTimer t;
    t.start();
    QTest::keyClick(&w, Qt::Key_F1);
    QVERIFY(w.gHelpDial && w.texHelp);
    w.texHelp->viewport()->grab();
    QVERIFY2(t.elapsed() < kOpenMs, qPrintable(QString("help shown in %1 ms").arg(t.elapsed())));
    const QString sText = w.texHelp->toPlainText();
    if (reason.isEmpty()) {
        QVERIFY(op.lSeen.isEmpty());
        QVERIFY(sText.contains("Own help"));
    } else {
        QCOMPARE(op.lSeen, QStringList{"Can't read file:|./Velto_Help.htm|" + reason});
        QVERIFY(sText.contains("Time IN --> Time OUT"));
    }
}

// A language file whose texts reach for devices and FIFOs: every widget shows what is left of
// them, tool tips included, and nothing is loaded.
void tst_hostile::languageFile() {
    QVERIFY(hostile::write("Velto_Lang.txt", hostile::languageFile()));
    uitest::Operator op;
    winMain w;
    QVERIFY(shown(w));
    QElapsedTimer t;
    t.start();
    w.fConfConf("Lang", "1");
    w.fConfSprd();
    QCOMPARE(w.gLang, 1);
    QCOMPARE(w.butExit->text(), "Quit");
    QCOMPARE(w.butHelp->text(), "Help");
    QVERIFY(!w.labClok->toolTip().contains("img"));
    w.fSettShow();
    w.grab();
    QToolTip::showText(QPoint(10, 10), w.labClok->toolTip(), &w);
    QToolTip::showText(QPoint(10, 10), w.butExit->toolTip(), &w);
    QCoreApplication::processEvents();
    QToolTip::hideText();
    QVERIFY2(t.elapsed() < kOpenMs, qPrintable(QString("relabelled in %1 ms").arg(t.elapsed())));
}

QTEST_MAIN(tst_hostile)
#include "tst_hostile.moc"
