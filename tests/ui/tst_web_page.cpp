// The web remote's page in a real browser (headless Chromium, driven over its DevTools protocol):
// opened with the code it shows the display's title with its styles and the next one; a tap on
// Next steps the display and the page follows; a refused button says so; a page without the
// code gets nothing; a dropped socket makes it say it is offline and come back by itself.

#include "Velto_winMain.h"
#include "WebRemote.h"
#include "devtools.h"
#include "titles.h"
#include "uitest.h"

#include <QWebSocket>

class tst_web_page : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void showsAndSteps();
    void refusals();
    void wrongCode();
    void reconnects();

private:
    QString address() const { return web->fWebAddress(); }
    // Waits until the page shows pWant for the expression; fails with what it showed.
    void expect(const QString& pExpression, const QJsonValue& pWant);
    void tap(const QString& pId);

    std::unique_ptr<WebRemote> web;
    std::unique_ptr<DevTools> tools;
    QStringList lWarn;
};

namespace {

const QString kNow = "document.querySelector('#now .lines').innerText";
const QString kNext = "document.querySelector('#coming .lines').innerText";
const QString kState = "document.getElementById('state').textContent";

} // namespace

void tst_web_page::initTestCase() {
    if (DevTools::browser().isEmpty())
        QSKIP("chromium is not installed (Debian package chromium): the page is not tried in a browser");
    // One browser for all: each test opens its own server's address in it.
    tools = std::make_unique<DevTools>();
    QVERIFY2(tools->start(360, 740), qPrintable(tools->sError + "\n" + tools->log()));
}

void tst_web_page::cleanupTestCase() {
    tools.reset();
}

void tst_web_page::init() {
    QVERIFY(start(WithOperator));
    w->fWindLogoHide();
    titles::load(
        *w,
        {{"00:00:01,000", "00:00:02,000", {"<i>Where</i> is <b>she</b>?", "<u>Gone</u> <cue>north"}},
         {"00:00:03,000", "00:00:04,000", {"Two &amp; <b>more</b> &lt;img src=x onerror=alert(1)&gt;"}},
         {"00:00:05,000", "00:00:06,000", {"Three"}}},
        false);
    web = std::make_unique<WebRemote>(w.get());
    web->fWebWarn = [this](const QString& s) { lWarn << s; };
    QString sErro;
    QVERIFY2(web->fWebListen(QHostAddress(QHostAddress::LocalHost), 0, &sErro), qPrintable(sErro));
}

void tst_web_page::cleanup() {
    tools->open("about:blank");
    web.reset();
    stop();
    lWarn.clear();
}

void tst_web_page::expect(const QString& pExpression, const QJsonValue& pWant) {
    QVERIFY2(tools->waitEval(pExpression, pWant), qPrintable(tools->sError));
}

void tst_web_page::tap(const QString& pId) {
    const QList<int> l = tools->clickAt(tools->centre(pId));
    QVERIFY(DevTools::waitFor([&]() { return tools->answered(l); }, 20000));
}

void tst_web_page::showsAndSteps() {
    tools->open(address());
    expect(kState, "Manual");
    expect(kNow, "Empty line");
    expect("document.getElementById('comingHead').textContent", "Next: title 1");
    expect(kNext, "Where is she?\nGone north");
    expect("document.getElementById('offline').hidden", true);
    // Thumb-sized buttons, and nothing wider than the phone.
    for (const char* id : {"btnNext", "btnBack", "btnBlank", "btnShow", "btnPlay", "btnFlag"})
        QVERIFY2(tools->eval(QString("document.getElementById('%1').getBoundingClientRect().height").arg(id))
                         .toDouble() >= 48,
                 id);
    expect("document.documentElement.scrollWidth <= 360", true);

    tap("btnNext");
    QTRY_COMPARE_WITH_TIMEOUT(w->objRow1.text, QString("<i>Where</i> is <b>she</b>?"), 20000);
    expect(kNow, "Where is she?\nGone north");
    expect(kNext, "Two &amp; more &lt;img src=x onerror=alert(1)&gt;");
    expect("document.getElementById('place').textContent", "Title 1 of 3");
    // The styles as the display draws them, from text nodes only.
    expect("Array.from(document.querySelectorAll('#now span')).map(s => s.className.trim() + ':' + "
           "s.textContent).join('|')",
           "i:Where|: is |b:she|:?|u:Gone|: north");
    expect("document.querySelectorAll('script').length + document.querySelectorAll('img').length", 1);
    expect("document.querySelector('#coming .lines').children[0].children.length", 3);

    if (qEnvironmentVariableIsSet("VELTO_WEB_SHOT")) {
        QFile f(qEnvironmentVariable("VELTO_WEB_SHOT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tools->screenshot());
    }

    tap("btnNext");
    QTRY_COMPARE_WITH_TIMEOUT(w->objRow1.text, QString(), 20000);
    expect(kNow, "Empty line");
    tap("btnNext");
    QTRY_COMPARE_WITH_TIMEOUT(w->griText->currentRow(), 2, 20000);
    expect(kNow, "Two &amp; more &lt;img src=x onerror=alert(1)&gt;");
    tap("btnShow");
    QTRY_VERIFY_WITH_TIMEOUT(w->sShow != 1, 20000);
    expect(kState, "Hidden (manual)");
    expect("document.getElementById('btnShow').textContent", "Show");
    tap("btnShow");
    QTRY_COMPARE_WITH_TIMEOUT(w->sShow, 1, 20000);
    expect(kState, "Manual");
    // A key on the window reaches the page too.
    QTest::keyClick(w->griText, Qt::Key_Up);
    expect(kNow, "Empty line");
    const int iMark = w->gGridMark;
    tap("btnFlag");
    QTRY_COMPARE_WITH_TIMEOUT(w->gGridMark, iMark + 1, 20000);
    expect("document.getElementById('flag').hidden", false);
    expect("document.getElementById('btnFlag').textContent", "Unflag");
    tap("btnFlag");
    QTRY_COMPARE_WITH_TIMEOUT(w->gGridMark, iMark, 20000);
    expect("document.getElementById('flag').hidden", true);
}

void tst_web_page::refusals() {
    tools->open(address());
    expect(kState, "Manual");
    // A text file has no clock: play is refused as its key is.
    tap("btnPlay");
    expect("document.getElementById('note').textContent.startsWith('Play / Pause: not now')", true);
    QCOMPARE(w->gPlay, false);
    QCOMPARE(w->griText->currentRow(), 0);
}

void tst_web_page::wrongCode() {
    QString sAddr = address();
    sAddr.chop(3);
    tools->open(sAddr + "zzz");
    expect("document.body.innerText.startsWith('Forbidden')", true);
    QTRY_VERIFY(!lWarn.isEmpty());
    QVERIFY(!lWarn.first().contains(web->fWebCode()));
    QCOMPARE(w->griText->currentRow(), 0);
}

void tst_web_page::reconnects() {
    tools->open(address());
    expect(kState, "Manual");
    // The connection drops: the page says so and comes back by itself.
    for (QWebSocket* s : web->findChildren<QWebSocket*>())
        s->abort();
    expect("document.getElementById('offline').hidden", false);
    expect("document.getElementById('btnNext').disabled", true);
    expect("document.getElementById('offline').hidden", true);
    tap("btnNext");
    QTRY_COMPARE_WITH_TIMEOUT(w->griText->currentRow(), 1, 20000);
    expect(kNow, "Where is she?\nGone north");
    // Velto started again on the same port has a new code: the page says so.
    const quint16 iPort = web->fWebPort();
    web = std::make_unique<WebRemote>(w.get());
    web->fWebWarn = [this](const QString& s) { lWarn << s; };
    QString sErro;
    QVERIFY2(web->fWebListen(QHostAddress(QHostAddress::LocalHost), iPort, &sErro), qPrintable(sErro));
    expect("document.getElementById('offline').textContent.startsWith('Refused: Velto has a new code')",
           true);
    QCOMPARE(w->griText->currentRow(), 1);
}

QTEST_MAIN(tst_web_page)
#include "tst_web_page.moc"
