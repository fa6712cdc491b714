// Loading a large title file: the row header fits the row numbers, the program paints while a
// file loads, and nothing the operator or a timer does meanwhile reaches the half-filled table.

#include "Velto_diaGrid.h"
#include "Velto_winMain.h"
#include "uitest.h"

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QProgressBar>

class tst_loading : public QObject {
    Q_OBJECT
private slots:
    void rowNumbersFit_data();
    void rowNumbersFit();
    void paintsWhileLoading();
    void nothingReachesTheTableWhileLoading();
    void quitWaitsForTheLoad();
};

namespace {

// A .srt file of pTitles two-line titles; title t reads "title t" and "second t".
QString writeTitles(const QString& pDir, const QString& pName, int pTitles) {
    QByteArray out;
    for (int t = 1; t <= pTitles; ++t) {
        const int s = t * 2;
        out += QByteArray::number(t) + '\n';
        out += QString::asprintf("%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\n", s / 3600, s / 60 % 60, s % 60,
                                 s / 3600, s / 60 % 60, s % 60)
                   .toLatin1();
        out += "title " + QByteArray::number(t) + "\nsecond " + QByteArray::number(t) + "\n\n";
    }
    const QString sPath = pDir + "/" + pName;
    QFile f(sPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) return QString();
    return sPath;
}

// Paints that reach pWatched (or any widget when null) while pWin is loading, and what the
// progress bar showed at each of its own.
class LoadPaints : public QObject {
public:
    LoadPaints(winMain& pWin, QWidget* pWatched = nullptr) : w(pWin), watched(pWatched) {
        qApp->installEventFilter(this);
    }
    std::function<void()> onFirst; // run at the first paint during the load
    int iPaints = 0;
    QList<int> lBar;

protected:
    bool eventFilter(QObject* pObj, QEvent* pEv) override {
        if (pEv->type() == QEvent::Paint && w.gLoad) {
            if (auto* bar = qobject_cast<QProgressBar*>(pObj)) lBar << bar->value();
            if (!watched || pObj == watched) ++iPaints;
            if (onFirst) {
                const std::function<void()> act = std::move(onFirst);
                onFirst = nullptr;
                act();
            }
        }
        return QObject::eventFilter(pObj, pEv);
    }

private:
    winMain& w;
    QWidget* watched;
};

} // namespace

void tst_loading::rowNumbersFit_data() {
    QTest::addColumn<int>("lastRow");
    QTest::newRow("four digits") << 9999;
    QTest::newRow("five digits") << 99999;
    QTest::newRow("six digits") << 199999;
    QTest::newRow("seven digits") << 1000001;
}

// The largest row number is drawn whole: the number's last pixel drawn in a far wider header lies
// inside the section, and the section looks the same as there.
void tst_loading::rowNumbersFit() {
    QFETCH(int, lastRow);
    uitest::Sandbox box;
    winMain w;
    w.show();
    diaGridC* table = w.griText;
    table->setRowCount(3);
    table->setVerticalHeaderItem(1, new QTableWidgetItem(QString::number(lastRow)));
    QHeaderView* head = table->verticalHeader();
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter); // the same place at every width
    const int iWidth = winMain::rowNumberWidth(w.gSystFontFami, lastRow);
    QVERIFY(iWidth >= 34);
    // Row 1's section drawn in a header pWidth wide, without its bottom border line.
    auto section = [&](int pWidth) {
        head->setFixedWidth(pWidth);
        table->resize(pWidth + 300, 100);
        QCoreApplication::processEvents(); // the table lays out its header
        const QImage img = head->grab().toImage();
        return img.copy(0, head->sectionViewportPosition(1), pWidth, head->sectionSize(1) - 1);
    };
    // The last column holding the number's pixels, short of the right border line.
    auto inkEnd = [](const QImage& pImg) {
        const QRgb back = pImg.pixel(0, 0);
        int iEnd = -1;
        for (int x = 0; x < pImg.width() - 2; ++x)
            for (int y = 0; y < pImg.height(); ++y)
                if (pImg.pixel(x, y) != back) iEnd = x;
        return iEnd;
    };
    const QImage oWide = section(iWidth + 80);
    const int iInk = inkEnd(oWide);
    QVERIFY(iInk > 0);
    QVERIFY2(iInk < iWidth - 1, qPrintable(QString("ink to %1 in a header %2 wide").arg(iInk).arg(iWidth)));
    const QImage oFit = section(iWidth);
    QCOMPARE(oFit.copy(0, 0, iWidth - 2, oFit.height()), oWide.copy(0, 0, iWidth - 2, oWide.height()));
}

// The progress bar moves and the background is repainted where a window closed just before the
// load (the picker's place), all while the file is still loading.
void tst_loading::paintsWhileLoading() {
    uitest::Sandbox box;
    const QString sPath = writeTitles(box.workPath(), "many.srt", 6000);
    QVERIFY(!sPath.isEmpty());
    winMain w;
    w.show();
    w.fWindLogoHide();
    QCoreApplication::processEvents();
    // a window on the background that closes as the load starts, as the picker does
    auto* picker = new QFrame(w.winWind);
    picker->setGeometry(100, 100, 400, 300);
    picker->show();
    QCoreApplication::processEvents();
    w.gLoadPulseMs = 0; // every chance to paint is taken
    uitest::Operator op;
    LoadPaints oBack(w, w.winWind);
    LoadPaints oAll(w);
    picker->hide();
    w.fFileDialRepo(sPath);
    QVERIFY(!w.gLoad);
    QCOMPARE(w.gRowsMaxi, 6001);
    QVERIFY2(oBack.iPaints > 0, "the background was not repainted during the load");
    QVERIFY(oAll.lBar.size() >= 2);
    QVERIFY2(oAll.lBar.first() < oAll.lBar.last(), "the progress bar did not move");
    QVERIFY(std::is_sorted(oAll.lBar.cbegin(), oAll.lBar.cend()));
    QVERIFY(!w.barLoad); // gone with the load
}

// A key, an open command and a second open started by a timer, all arriving during the load, are
// refused: the table holds the first file whole and nothing else happened.
void tst_loading::nothingReachesTheTableWhileLoading() {
    uitest::Sandbox box;
    const QString sPath = writeTitles(box.workPath(), "first.srt", 5000);
    const QString sOther = writeTitles(box.workPath(), "other.srt", 3);
    winMain w;
    w.show();
    w.fWindLogoHide();
    w.gLoadPulseMs = 0;
    uitest::Operator op;
    LoadPaints oWatch(w);
    bool bSent = false;
    oWatch.onFirst = [&] {
        bSent = true;
        QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier));
        QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
        QTimer::singleShot(0, &w, [&w, sOther] { w.fFileDialRepo(sOther); });
        QTimer::singleShot(0, &w, [&w] { w.fFileDial(); });
    };
    w.fFileDialRepo(sPath);
    QVERIFY(bSent);
    QCoreApplication::processEvents(); // anything still queued arrives after the load
    QCOMPARE(w.gFile, sPath);
    QVERIFY(!w.gFileDial);
    QVERIFY(!w.diaFile);
    QCOMPARE(w.gRowsMaxi, 5001);
    QCOMPARE(w.griText->rowCount(), 5002);
    for (int r : {1, 2500, 5000}) {
        QCOMPARE(w.griText->item(r, 3)->text(), QString("title %1").arg(r));
        QCOMPARE(w.griText->item(r, 4)->text(), QString("second %1").arg(r));
    }
    QVERIFY(qobject_cast<GridRowHeader*>(w.griText->verticalHeader())); // the numbers come from the rows
    QCOMPARE(w.griText->item(5001, 1)->text(), QString("99:99:99,999"));
}

// The quit dialog asked for during the load opens once the file is in.
void tst_loading::quitWaitsForTheLoad() {
    uitest::Sandbox box;
    const QString sPath = writeTitles(box.workPath(), "quit.srt", 4000);
    winMain w;
    w.show();
    w.fWindLogoHide();
    w.gLoadPulseMs = 0;
    uitest::Operator op;
    LoadPaints oWatch(w);
    oWatch.onFirst = [&w] { w.fWindExitDial(); };
    w.fFileDialRepo(sPath);
    QVERIFY(!w.gExitDial); // nothing opened inside the load
    QCOMPARE(w.gRowsMaxi, 4001);
    bool bSeen = false;
    op.onNext = [&](QWidget* pModal) {
        bSeen = pModal == w.diaExit;
        w.fWindExitCanc();
    };
    QTRY_VERIFY(bSeen);
    QTRY_VERIFY(!w.gExitDial);
}

QTEST_MAIN(tst_loading)
#include "tst_loading.moc"
