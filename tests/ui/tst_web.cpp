// The web remote on a running main window: only a request or a socket with the pairing code gets
// anything (403 and a note otherwise, never the code in it), a socket only from the server's own
// page; each command gets one reply and runs as its key does, refused where the key is; every
// change of the display, from the page or from a key, reaches the page unasked.

#include "Velto_winMain.h"
#include "WebMessage.h"
#include "WebRemote.h"
#include "titles.h"
#include "uitest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QPushButton>
#include <QStandardPaths>
#include <QWebSocket>

namespace {

// A page's socket as a test sees it: every message it got, and how it was closed.
class PageSocket : public QObject {
public:
    // The socket offers pOrigin in its handshake. Both signals are connected before open() is
    // called, so neither the first view nor an early refusal can be missed.
    explicit PageSocket(const QString& pOrigin) : sock(pOrigin) {
        // A text that is no JSON object is kept as an empty object: got() passes it over for want
        // of a type, but it still counts in lGot.
        connect(&sock, &QWebSocket::textMessageReceived, this,
                [this](const QString& t) { lGot << QJsonDocument::fromJson(t.toUtf8()).object(); });
        // Set when an open socket is closed and also when the handshake is refused, so tests can
        // wait on this one flag for both.
        connect(&sock, &QWebSocket::disconnected, this, [this]() { bGone = true; });
    }
    void open(const QString& pUrl) { sock.open(QUrl(pUrl)); }
    // The messages of type pType got so far.
    QList<QJsonObject> got(const QString& pType) const {
        // The copies keep the order of arrival, so first() is the view sent on connecting and
        // last() is the newest.
        QList<QJsonObject> l;
        for (const QJsonObject& o : lGot)
            if (o.value("t").toString() == pType) l << o;
        return l;
    }
    // pId comes back in the reply, which is how run() tells its own answer from the others.
    void send(const QString& pName, int pId) {
        sock.sendTextMessage(QJsonDocument(QJsonObject{{"c", pName}, {"id", pId}}).toJson());
    }

    QWebSocket sock;
    QList<QJsonObject> lGot;
    bool bGone = false;
};

// The lines of a view as "text" per line, styles as [b], [i], [u] around their runs.
QString linesText(const QJsonArray& pLines) {
    // A run is an array of text and style, the style a sum of 1 for bold, 2 for italic and 4 for
    // underline. A run "now" with style 5 gives "[bu:now]", and one with style 0 gives its bare
    // text. No lines, or one line without runs, both give an empty string.
    QStringList l;
    for (const QJsonValue& line : pLines) {
        QString s;
        for (const QJsonValue& run : line.toArray()) {
            const QString t = run.toArray().at(0).toString();
            const int st = run.toArray().at(1).toInt();
            QString sTags = QString(st & 1 ? "b" : "") + (st & 2 ? "i" : "") + (st & 4 ? "u" : "");
            s += sTags.isEmpty() ? t : "[" + sTags + ":" + t + "]";
        }
        l << s;
    }
    return l.join(" / ");
}

} // namespace

// Each test, and each row of a table, gets its own sandbox, window and server: init() makes the
// sandbox, the test calls open() with the file it wants, and cleanup() takes the server down ahead
// of the window. Server and pages share this process, so a test has to let the event loop run, as
// the QTRY waits do, before either side sees a message.
class tst_web : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void requests_data();
    void requests();
    void socketsRefused_data();
    void socketsRefused();
    void commands_data();
    void commands();
    void refusedUnderQuestion();
    void viewFollowsKeysAndStyles();
    void flagsPushed_data();
    void flagsPushed();
    void badMessages();
    void codes();
    void addressShown();

private:
    // pKind is "txt", "srt" or empty; with an empty one no titles are loaded and pTitles is
    // ignored.
    void open(const QString& pKind, const QList<titles::Title>& pTitles = titles::three());
    // Serves both as the start of a request's address and as the origin of the server's own page.
    // The port is picked at listening time, so this is of use only after open().
    QString base() const { return QString("http://127.0.0.1:%1").arg(web->fWebPort()); }
    // A socket that the server has taken, with the first view it got.
    std::unique_ptr<PageSocket> paired();
    // Sends pName and waits for its reply; the reply.
    QJsonObject run(PageSocket& pPage, const QString& pName);

    // Built on the bare pointer of the window, so it has to be reset before the window is stopped
    // or restarted.
    std::unique_ptr<WebRemote> web;
    // The notes the server logged in this test, filled by the hook that open() sets.
    QStringList lWarn;
    // Counts on through all the tests, so an id is not used twice, whichever socket sends it.
    int iId = 0;
};

// Qt Test calls this before each row, not just each function. Notes left from the row before would
// upset the tests that compare the size of lWarn with 0 or 1.
void tst_web::init() {
    box = std::make_unique<uitest::Sandbox>();
    lWarn.clear();
}

void tst_web::cleanup() {
    // The server goes first, as it holds a pointer to the window.
    web.reset();
    stop();
}

void tst_web::open(const QString& pKind, const QList<titles::Title>& pTitles) {
    // A server from an earlier open() in the same test must not outlive the window that restart()
    // replaces.
    web.reset();
    QVERIFY(restart(WithOperator));
    w->fWindLogoHide();
    if (!pKind.isEmpty()) titles::load(*w, pTitles, pKind == "srt");
    web = std::make_unique<WebRemote>(w.get());
    // Hooked up before listening, so no refusal can come ahead of it.
    web->fWebWarn = [this](const QString& s) { lWarn << s; };
    QString sErro;
    QVERIFY2(web->fWebListen(QHostAddress(QHostAddress::LocalHost), 0, &sErro), qPrintable(sErro));
    QVERIFY(web->fWebPort() > 0);
}

std::unique_ptr<PageSocket> tst_web::paired() {
    auto p = std::make_unique<PageSocket>(base());
    p->open(QString("ws://127.0.0.1:%1/ws?code=%2").arg(web->fWebPort()).arg(web->fWebCode()));
    // QTRY_VERIFY leaves its function with a plain return on failure, which a function returning a
    // value cannot compile; the lambda gives it a void one. The wait also ends when the socket is
    // closed, so a caller has to look at bGone to know that it was taken.
    [&]() { QTRY_VERIFY_WITH_TIMEOUT(p->got("view").size() == 1 || p->bGone, 10000); }();
    return p;
}

QJsonObject tst_web::run(PageSocket& pPage, const QString& pName) {
    const int id = ++iId;
    pPage.send(pName, id);
    // Looks the reply up by its id and not as the newest message, since views and clock messages
    // may arrive around it. An empty object means it has not come yet.
    auto reply = [&]() {
        for (const QJsonObject& o : pPage.got("reply"))
            if (o.value("id").toInt() == id) return o;
        return QJsonObject();
    };
    [&]() { QTRY_VERIFY_WITH_TIMEOUT(!reply().isEmpty(), 10000); }();
    return reply();
}

// path and query | method | status | a note is logged
void tst_web::requests_data() {
    // CODE and CUT in a target are filled in by requests(), as the real code exists only once the
    // server does.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("noted");
    QTest::newRow("the page") << "/?code=CODE" << QByteArray("GET") << 200 << false;
    QTest::newRow("no code") << "/" << QByteArray("GET") << 403 << true;
    // Sixteen characters from the alphabet of real codes, so it fails for its value and not for
    // its form.
    QTest::newRow("a wrong code") << "/?code=abcdefghijkmnpqr" << QByteArray("GET") << 403 << true;
    QTest::newRow("the code and more") << "/?code=CODEx" << QByteArray("GET") << 403 << true;
    QTest::newRow("the code cut short") << "/?code=CUT" << QByteArray("GET") << 403 << true;
    // Without the code the answer is 403 whatever the path or method; only a request with the code
    // learns that a path is missing (404) or a method not taken (405).
    QTest::newRow("another path, no code") << "/favicon.ico" << QByteArray("GET") << 403 << true;
    QTest::newRow("another path with the code")
        << "/etc/passwd?code=CODE" << QByteArray("GET") << 404 << false;
    QTest::newRow("a post with the code") << "/?code=CODE" << QByteArray("POST") << 405 << false;
    QTest::newRow("a post without") << "/" << QByteArray("POST") << 403 << true;
}

void tst_web::requests() {
    QFETCH(QString, target);
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(bool, noted);
    open("txt");
    const QString sCode = web->fWebCode();
    // Codes are lower case and digits, so the code put in for CODE cannot itself contain CUT.
    // CODEx becomes the code with a 17th character, CUT its first 15.
    target.replace("CODE", sCode).replace("CUT", sCode.left(sCode.size() - 1));
    QNetworkAccessManager oNet;
    QNetworkRequest oReq(QUrl(base() + target));
    // The post carries a body that looks like a command; the row checked at the end shows that it
    // moved nothing.
    QNetworkReply* r = oNet.sendCustomRequest(oReq, method, QByteArray(method == "POST" ? "c=next" : ""));
    QTRY_VERIFY_WITH_TIMEOUT(r->isFinished(), 10000);
    QCOMPARE(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QByteArray body = r->readAll();
    if (status == 200) {
        QCOMPARE(r->header(QNetworkRequest::ContentTypeHeader).toString(),
                 QString("text/html; charset=utf-8"));
        QVERIFY(body.contains("<title>Velto remote</title>"));
        QVERIFY(body.size() < 100 * 1024);
        // nothing loaded from elsewhere
        QVERIFY(!body.contains("http://") && !body.contains("https://") && !body.contains("src="));
        // The policy starts from nothing allowed, so the page can use only what the rest of the
        // header names.
        QVERIFY(r->rawHeader("Content-Security-Policy").startsWith("default-src 'none'"));
    } else {
        // A refusal or error answer must not hand out the page's script.
        QVERIFY(!body.contains("<script"));
    }
    r->deleteLater();
    // Only the 403 rows count as refused and leave a note; a 404 or 405 given to someone with the
    // code does neither.
    QCOMPARE(web->gWebRefused, noted ? 1 : 0);
    QCOMPARE(lWarn.size(), noted ? 1 : 0);
    if (noted) QVERIFY2(lWarn.first().contains("wrong pairing code"), qPrintable(lWarn.first()));
    // A request changes nothing, and no note holds the code.
    QCOMPARE(w->griText->currentRow(), 0);
    for (const QString& s : qAsConst(lWarn))
        QVERIFY2(!s.contains(sCode) && !s.contains("abcdefghijkmnpqr"), qPrintable(s));
}

// origin | path and query | the handshake's status | the note ("" for none)
void tst_web::socketsRefused_data() {
    // BASE in an origin and CODE in a target are replaced by socketsRefused() once the server is
    // up.
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("why");
    QTest::newRow("no code") << "BASE"
                             << "/ws" << 403 << "wrong pairing code";
    QTest::newRow("a wrong code") << "BASE"
                                  << "/ws?code=abcdefghijkmnpqr" << 403 << "wrong pairing code";
    QTest::newRow("another site's page") << "http://example.com"
                                         << "/ws?code=CODE" << 403 << "origin http://example.com";
    // Origins differ by port as well as by host, so the right host alone is not enough.
    QTest::newRow("another port of this host") << "http://127.0.0.1:1"
                                               << "/ws?code=CODE" << 403 << "origin http://127.0.0.1:1";
    // With no origin sent, the note ends in "origin " and nothing after it.
    QTest::newRow("no origin") << ""
                               << "/ws?code=CODE" << 403 << "origin ";
    // Code and origin are right here and only the path is wrong, so it is a 404 without a note.
    QTest::newRow("another socket") << "BASE"
                                    << "/other?code=CODE" << 404 << "";
}

void tst_web::socketsRefused() {
    QFETCH(QString, origin);
    QFETCH(QString, target);
    QFETCH(int, status);
    QFETCH(QString, why);
    open("txt");
    origin.replace("BASE", base());
    target.replace("CODE", web->fWebCode());
    PageSocket p(origin);
    p.open(QString("ws://127.0.0.1:%1").arg(web->fWebPort()) + target);
    QTRY_VERIFY_WITH_TIMEOUT(p.bGone, 10000);
    // The client sees the refusal of a handshake only in its error text, so the status is read
    // from there.
    QVERIFY2(p.sock.errorString().contains(status == 403 ? "403 (Forbidden)" : "404 (Not Found)"),
             qPrintable(p.sock.errorString()));
    QVERIFY(p.lGot.isEmpty());
    // The counter stays at zero: no view may go out to a socket before it is taken.
    QCOMPARE(web->gWebSent, 0);
    QCOMPARE(lWarn.size(), why.isEmpty() ? 0 : 1);
    if (!why.isEmpty()) {
        // Only the end of the note is compared, from the colon on; what stands before it is free
        // to change.
        QVERIFY2(lWarn.first().endsWith(": " + why), qPrintable(lWarn.first()));
        QVERIFY(!lWarn.first().contains(web->fWebCode()));
    }
    // The page's own socket is taken.
    const std::unique_ptr<PageSocket> ok = paired();
    QVERIFY(!ok->bGone);
    QCOMPARE(ok->got("view").first().value("state").toString(), QString("manual"));
}

// file | commands before | command | ok | the view after: row, state, hidden, lines > next row
void tst_web::commands_data() {
    // The view column is the text that commands() builds. "1 manual shown One / one b > 2" means
    // row 1, state manual, not hidden, two lines, and row 2 coming next. With no text on display
    // two spaces stand before the ">".
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("view");
    QTest::newRow("txt next from the start") << "txt"
                                             << ""
                                             << "next" << true << "1 manual shown One / one b > 2";
    // A title is followed by an empty step: the second next clears the text but stays on row 1,
    // with row 2 still to come.
    QTest::newRow("txt next to the empty line") << "txt"
                                                << "next"
                                                << "next" << true << "1 manual shown  > 2";
    // Three nexts give title 1, its empty step and title 2. Back from there keeps row 2 but takes
    // its text off, so row 2 is both the current row and the next one.
    QTest::newRow("txt back") << "txt"
                              << "next next next"
                              << "back" << true << "2 manual shown  > 2";
    QTest::newRow("txt blank") << "txt"
                               << "next"
                               << "blank" << true << "1 manual shown  > 2";
    // Hiding changes only the hidden mark; the lines stay in the view, so the page still knows
    // what is up.
    QTest::newRow("txt hide") << "txt"
                              << "next"
                              << "show" << true << "1 manual hidden One / one b > 2";
    QTest::newRow("txt show again") << "txt"
                                    << "next show"
                                    << "show" << true << "1 manual shown One / one b > 2";
    QTest::newRow("txt play is refused") << "txt"
                                         << "next"
                                         << "play" << false << "1 manual shown One / one b > 2";
    // The expected text does not show a flag, so commands() checks it apart through gGridMark and
    // the view's flagged field.
    QTest::newRow("txt flag") << "txt"
                              << "next"
                              << "flag" << true << "1 manual shown One / one b > 2";
    QTest::newRow("no file: flag is refused") << ""
                                              << ""
                                              << "flag" << false << "0 none shown  > 0";
    QTest::newRow("no file: play is refused") << ""
                                              << ""
                                              << "play" << false << "0 none shown  > 0";
    QTest::newRow("srt play") << "srt"
                              << ""
                              << "play" << true << "0 playing shown  > 1";
    QTest::newRow("srt pause") << "srt"
                               << "play"
                               << "play" << true << "0 paused shown  > 1";
    QTest::newRow("an unknown command") << "txt"
                                        << ""
                                        << "quit" << false << "0 manual shown  > 1";
}

void tst_web::commands() {
    QFETCH(QString, file);
    QFETCH(QString, before);
    QFETCH(QString, command);
    QFETCH(bool, ok);
    QFETCH(QString, view);
    // A minute before the first title: the running clock shows none while the test looks.
    open(file, file == "srt" ? titles::numbered(3) : titles::three());
    const std::unique_ptr<PageSocket> p = paired();
    QVERIFY(!p->bGone);
    // Sent one at a time, each waiting for its reply; a refusal here would mean that the row
    // starts from the wrong state.
    for (const QString& c : before.split(' ', Qt::SkipEmptyParts))
        QVERIFY(run(*p, c).value("ok").toBool());
    const int iMark = w->gGridMark;
    const int iReplies = p->got("reply").size();
    const QJsonObject r = run(*p, command);
    QCOMPARE(r.value("ok").toBool(), ok);
    QCOMPARE(r.value("c").toString(), command);
    if (!ok) QCOMPARE(r.value("why").toString(), QString(command == "quit" ? "unknown" : "refused"));
    if (command == "flag") {
        QCOMPARE(w->gGridMark, iMark + (ok ? 1 : 0));
        // The reply and the pushed view are separate messages, so having the one does not mean
        // that the other is in. Without a file the flag is refused and the field must stay false.
        QTRY_COMPARE_WITH_TIMEOUT(p->got("view").last().value("flagged").toBool(), ok, 10000);
    }
    // The changes it made are pushed, once; a playing clock ticks only when the test says so.
    QCoreApplication::processEvents();
    // The page's newest view has to equal one built from the window right now, field by field,
    // which also covers what the text below leaves out.
    QTRY_COMPARE_WITH_TIMEOUT(p->got("view").last(),
                              QJsonDocument::fromJson(webViewJson(w->pageView())).object(), 10000);
    const QJsonObject v = p->got("view").last();
    const QString sView = QString("%1 %2 %3 %4 > %5")
                              .arg(v.value("row").toInt())
                              .arg(v.value("state").toString())
                              .arg(v.value("hidden").toBool() ? "hidden" : "shown")
                              .arg(linesText(v.value("lines").toArray()))
                              .arg(v.value("next").toObject().value("row").toInt());
    QCOMPARE(sView, view);
    QCOMPARE(p->got("reply").size(), iReplies + 1);
    // No view is sent twice.
    const QList<QJsonObject> lView = p->got("view");
    // Only neighbours are compared: the same view may rightly come back later, as after hiding and
    // showing again.
    for (int i = 1; i < lView.size(); ++i)
        QVERIFY(lView[i] != lView[i - 1]);
}

void tst_web::refusedUnderQuestion() {
    open("txt");
    const std::unique_ptr<PageSocket> p = paired();
    QVERIFY(run(*p, "next").value("ok").toBool());
    QJsonObject oUnder;
    // Called with the question's window while it is open, so the command is sent from inside the
    // modal loop. The answer No then closes it and keeps the titles.
    op->onNext = [&](QWidget* pModal) {
        oUnder = run(*p, "next");
        for (QPushButton* b : pModal->findChildren<QPushButton*>())
            if (b->text().trimmed() == "No") b->click();
    };
    w->runCommand(Command::ClearGrid);
    // The question may come up after runCommand() has returned, so the test waits first for the
    // reply and then for the window to be gone.
    QTRY_VERIFY(!oUnder.isEmpty());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(oUnder.value("ok").toBool(), false);
    QCOMPARE(oUnder.value("why").toString(), QString("refused"));
    // Still the first title: the refused next moved nothing. The same command after the question
    // goes on to the empty step, which is why the text is empty two lines below.
    QCOMPARE(w->objRow1.text, QString("One"));
    QVERIFY(run(*p, "next").value("ok").toBool());
    QCOMPARE(w->objRow1.text, QString());
}

void tst_web::viewFollowsKeysAndStyles() {
    // The first title has nested tags, a bare "&" and ">" that must survive as text, and a tag
    // that is no style. "<cue>" is dropped, and the blanks on its two sides become one.
    open("txt", {{"", "", {"<i>So</i> it <b>begins <u>now</u></b>", "x & y > z <cue> d"}},
                 {"", "", {"{\\an8}<font color=\"#ff0000\">Red</font> <cue>line"}},
                 {"", "", {"Last"}}});
    const std::unique_ptr<PageSocket> p = paired();
    QJsonObject v = p->got("view").last();
    QCOMPARE(v.value("count").toInt(), 3);
    QCOMPARE(v.value("next").toObject().value("row").toInt(), 1);
    // The underlined word inside the bold run has both styles, 1 and 4, hence "bu" for "now".
    QCOMPARE(linesText(v.value("next").toObject().value("lines").toArray()),
             QString("[i:So] it [b:begins ][bu:now] / x & y > z d"));
    // A key press reaches the page unasked.
    QTest::keyClick(w->griText, Qt::Key_Down);
    QTRY_COMPARE_WITH_TIMEOUT(p->got("view").last().value("row").toInt(), 1, 10000);
    v = p->got("view").last();
    QCOMPARE(linesText(v.value("lines").toArray()), QString("[i:So] it [b:begins ][bu:now] / x & y > z d"));
    QCOMPARE(v.value("next").toObject().value("row").toInt(), 2);
    // Only the first lines are compared, section() cutting at the first " / ". The expected one
    // comes from the window's own view, so this checks that the two agree, and the next check that
    // no tag is left as text.
    QCOMPARE(linesText(v.value("next").toObject().value("lines").toArray()).section(" / ", 0, 0),
             linesText(QJsonDocument::fromJson(webViewJson(w->pageView()))
                           .object()
                           .value("next")
                           .toObject()
                           .value("lines")
                           .toArray())
                 .section(" / ", 0, 0));
    QVERIFY(!linesText(v.value("next").toObject().value("lines").toArray()).contains("<"));
    // A line's own italic style applies to all of it, as on the display.
    w->objRow2.font.setItalic(true);
    // The view is pushed after this call and not by the change of font alone being waited for;
    // endsWith() leaves the first line out of the check.
    w->fRowsTextForm();
    QTRY_VERIFY_WITH_TIMEOUT(
        linesText(p->got("view").last().value("lines").toArray()).endsWith("[i:x & y > z d]"), 10000);
    // The clock is told when it changes, not before.
    const int iClock = p->got("clock").size();
    // The clock goes out as a message type of its own, so counting these is not disturbed by
    // views.
    w->labClok->setText("12:34:56");
    QTRY_COMPARE_WITH_TIMEOUT(p->got("clock").size(), iClock + 1, 10000);
    QCOMPARE(p->got("clock").last().value("clock").toString(), QString("12:34:56"));
}

// A flag set or taken off here, which changes no display, reaches the page at once, one view each.
void tst_web::flagsPushed_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the grid's key") << "!";
    QTest::newRow("the key's command") << "command";
    QTest::newRow("a click in the flag column") << "click";
}

void tst_web::flagsPushed() {
    QFETCH(QString, how);
    open("txt");
    const std::unique_ptr<PageSocket> p = paired();
    QVERIFY(run(*p, "next").value("ok").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(p->got("view").last().value("row").toInt(), 1, 10000);
    // Lets views still under way arrive, so that oBefore is the settled state and the counts below
    // start from it.
    QCoreApplication::processEvents();
    const QJsonObject oBefore = p->got("view").last();
    QVERIFY(!oBefore.value("flagged").toBool());
    // Made after the title was put up, so it counts only what the flags cause.
    const QSignalSpy oDraw(w.get(), &winMain::sRowsChan);
    // Flagged, then the flag taken off again.
    for (const bool bFlag : {true, false}) {
        const int iViews = p->got("view").size();
        if (how == "!")
            QTest::keyClick(w->griText, Qt::Key_Exclam);
        else if (how == "command")
            QVERIFY(w->runCommand(Command::GridMarkRows));
        else
            w->fGridClic(1, 0);
        // The window's own state is checked at once, before any wait, and the page's view after
        // it.
        QCOMPARE(w->pageView().flagged, bFlag);
        QTRY_COMPARE_WITH_TIMEOUT(p->got("view").size(), iViews + 1, 10000);
        // One more turn of the events gives a second, unwanted view the chance to arrive before
        // the count is checked again.
        QCoreApplication::processEvents();
        QCOMPARE(p->got("view").size(), iViews + 1);
        QJsonObject v = p->got("view").last();
        QCOMPARE(v.value("flagged").toBool(), bFlag);
        // the rest as it was
        v.insert("flagged", false);
        QCOMPARE(v, oBefore);
    }
    // A click redraws the title it was on; the keys draw nothing.
    if (how != "click") QCOMPARE(oDraw.count(), 0);
}

void tst_web::badMessages() {
    open("txt");
    const std::unique_ptr<PageSocket> p = paired();
    // In turn: no JSON, JSON that is no object, a command that is no string, and a good command
    // with an id that is no number. The last would move the display if it ran, which the row check
    // after the loop rules out.
    for (const QByteArray& b : {QByteArray("not json"), QByteArray("[1,2]"), QByteArray("{\"c\":5}"),
                                QByteArray("{\"c\":\"next\",\"id\":\"x\"}")}) {
        // These messages have no usable id, so the reply is recognised by the count going up and
        // not through run().
        const int n = p->got("reply").size();
        p->sock.sendTextMessage(QString::fromUtf8(b));
        QTRY_COMPARE_WITH_TIMEOUT(p->got("reply").size(), n + 1, 10000);
        QCOMPARE(p->got("reply").last().value("ok").toBool(), false);
    }
    QCOMPARE(w->griText->currentRow(), 0);
    // Too large a message closes the socket; the others stay open.
    const std::unique_ptr<PageSocket> q = paired();
    p->sock.sendTextMessage(QString(WebRemote::kMaxMessage + 10, 'x'));
    QTRY_VERIFY_WITH_TIMEOUT(p->bGone, 10000);
    QVERIFY(run(*q, "next").value("ok").toBool());
    QCOMPARE(w->griText->currentRow(), 1);
    // One page more than the server takes is turned away.
    std::vector<std::unique_ptr<PageSocket>> lMore;
    // Starts at 1 because q already holds a place; the oversized message has freed the one that p
    // had. After the loop the server is full.
    for (int i = 1; i < WebRemote::kMaxClients; ++i) {
        lMore.push_back(paired());
        QVERIFY(!lMore.back()->bGone);
    }
    auto extra = std::make_unique<PageSocket>(base());
    extra->open(QString("ws://127.0.0.1:%1/ws?code=%2").arg(web->fWebPort()).arg(web->fWebCode()));
    QTRY_VERIFY_WITH_TIMEOUT(extra->bGone, 10000);
    // The page too many is closed without having been sent a view.
    QVERIFY(extra->got("view").isEmpty());
}

void tst_web::codes() {
    QSet<QString> lSeen;
    for (int i = 0; i < 200; ++i) {
        const QString s = webNewCode();
        QCOMPARE(s.size(), 16);
        // The alphabet leaves out l, o, 0 and 1, which are easily misread when a code is typed
        // from a screen.
        for (const QChar c : s)
            QVERIFY(QString("abcdefghijkmnpqrstuvwxyz23456789").contains(c));
        lSeen.insert(s);
    }
    // With 32 characters in 16 places there are 2 to the power of 80 codes, so a repeat among 200
    // points to a broken generator and not to chance.
    QCOMPARE(lSeen.size(), 200);
    QVERIFY(webCodeMatches(u"abc", u"abc"));
    QVERIFY(!webCodeMatches(u"abd", u"abc"));
    // Two empty strings are equal but do not match, so an empty code lets nobody in.
    QVERIFY(!webCodeMatches(u"", u""));
    // A beginning of the code is not enough; the lengths have to agree.
    QVERIFY(!webCodeMatches(u"ab", u"abc"));
}

void tst_web::addressShown() {
    open("");
    const QString sAddr = web->fWebAddress();
    QCOMPARE(sAddr, QString("http://127.0.0.1:%1/?code=%2").arg(web->fWebPort()).arg(web->fWebCode()));
    w->fWebsShow(sAddr);
    const QString sTip = w->fraMenu->toolTip();
    QVERIFY2(sTip.contains("Web remote: " + sAddr), qPrintable(sTip));
    // Its QR code reads back as the address.
    const QString sData = sTip.section("data:image/png;base64,", 1).section('"', 0, 0);
    const QImage oCode = QImage::fromData(QByteArray::fromBase64(sData.toLatin1()), "PNG");
    QVERIFY(!oCode.isNull());
    const QString sReader = QStandardPaths::findExecutable("zbarimg");
    // The address, the tooltip and the image have been checked by now, so a machine without the
    // reader skips only the reading back.
    if (sReader.isEmpty())
        QSKIP("zbarimg is not installed (Debian package zbar-tools): the QR code is not read back");
    const QString sPng = box->workPath() + "/code.png";
    QVERIFY(oCode.save(sPng));
    QProcess p;
    // With --raw the reader prints the bare content without the kind of code before it; trimmed()
    // then takes off the line end.
    p.start(sReader, {"--quiet", "--raw", sPng});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput().trimmed()), sAddr);
}

// The moc include below is needed because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_MAIN(tst_web)
#include "tst_web.moc"
