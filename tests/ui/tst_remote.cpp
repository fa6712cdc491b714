// The remote control on a running main window: every message reaches the state its key (or a
// click) reaches on a second, fresh window; the feedback reports each change of the display,
// from a message, a key, a click or the clock, once, to those that asked for it; a query answers
// with the whole state; a message that may not run is answered with the reason, under every
// question; bad packets change nothing and are told on standard error; a flood is read a bounded
// number at a time, and a burst past the receive buffer is counted to the last message; a bundle
// for later waits for its time on the test's own clock.

#include "RemoteControl.h"
#include "Velto_diaButt.h"
#include "Velto_winMain.h"
#include "titles.h"
#include "uitest.h"

#include <QDeadlineTimer>
#include <QIcon>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QUdpSocket>

class tst_remote : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sameAsKeys_data();
    void sameAsKeys();
    void refusedUnderMessageBox();
    void gotoBringsRowIntoView_data();
    void gotoBringsRowIntoView();
    void feedback();
    void feedbackAddresses();
    void oneShotSendersLeaveNothing();
    void queryAnswers();
    void refusals_data();
    void refusals();
    void burstCounted();
    void answersBounded();
    void timedBundles();
    void speedAndLearning();
    void recordRehearsal();
    void hostileFixed_data();
    void hostileFixed();
    void hostileRandom();
    void floodReadInTurns();
    void endpoints_data();
    void endpoints();

private:
    // A window with a file of the kind asked ("txt", "srt", "" for none), with a remote
    // control listening on a free port of 127.0.0.1 when pRemote.
    void open(const QString& pKind, bool pRemote);
    void press(const QString& pKey);
    // Sends one datagram to the remote control and has it read, without running the event
    // loop (no playback tick can come between); fails after a bounded wait.
    void send(const QByteArray& pBytes);
    // Everything a command can change, as one text.
    QString state() const;
    // The feedback messages that came to pSock, as "address args..." lines.
    static QStringList received(QUdpSocket& pSock);
    // What came to pSock up to the first line that starts with pLast, within a bound.
    static QStringList receivedUntil(QUdpSocket& pSock, const QString& pLast);

    std::unique_ptr<RemoteControl> remote;
    // Plays the controller: it sends the commands, and the feedback meant for their sender comes
    // back to it.
    std::unique_ptr<QUdpSocket> sock;
    // The complaints fRemoWarn gave since init(). open() does not empty the list, so a second
    // open() in one test would add to the first one's complaints.
    QStringList lWarn;
};

namespace {

QByteArray msg(const QByteArray& pAddress, const QVector<OscArgument>& pArgs = {}) {
    return oscMessageBytes(pAddress, pArgs);
}

} // namespace

// Binding to port 0 lets the system choose a free port. The socket has a fixed port before its
// first datagram, so feedback can reach it and hostileFixed() can look for that port in the
// warning.
void tst_remote::init() {
    box = std::make_unique<uitest::Sandbox>();
    sock = std::make_unique<QUdpSocket>();
    QVERIFY(sock->bind(QHostAddress::LocalHost, 0));
    lWarn.clear();
}

void tst_remote::cleanup() {
    remote.reset();
    sock.reset();
    stop();
}

void tst_remote::open(const QString& pKind, bool pRemote) {
    remote.reset();
    QVERIFY(restart(WithOperator));
    w->fWindLogoHide();
    if (!pKind.isEmpty()) titles::load(*w, titles::three(), pKind == "srt");
    if (!pRemote) return;
    remote = std::make_unique<RemoteControl>(w.get());
    remote->fRemoWarn = [this](const QString& s) { lWarn << s; };
    QString sErro;
    QVERIFY2(remote->fRemoBind({QHostAddress(QHostAddress::LocalHost), 0}, &sErro), qPrintable(sErro));
}

// Does by hand what a message does from outside. The names are those used in the columns "before"
// and "key" of sameAsKeys_data(): an entry of the key map, or "click" followed by a table row.
void tst_remote::press(const QString& pKey) {
    // While the grid is shown the key goes to the table, otherwise to the main window, so both
    // ways into the key handling are used.
    QWidget* target = w->gGridShow ? static_cast<QWidget*>(w->griText) : w.get();
    const QMap<QString, QPair<int, Qt::KeyboardModifiers>> keys = {
        {"Down", {Qt::Key_Down, Qt::NoModifier}},   {"Up", {Qt::Key_Up, Qt::NoModifier}},
        {"Space", {Qt::Key_Space, Qt::NoModifier}}, {"X", {Qt::Key_X, Qt::NoModifier}},
        {"P", {Qt::Key_P, Qt::NoModifier}},         {"M", {Qt::Key_M, Qt::NoModifier}},
        {"Right", {Qt::Key_Right, Qt::NoModifier}}, {"Left", {Qt::Key_Left, Qt::NoModifier}},
        {"KP0", {Qt::Key_0, Qt::KeypadModifier}},   {"CtrlC", {Qt::Key_C, Qt::ControlModifier}}};
    if (pKey.startsWith("click")) {
        // "click3" leaves "3" after its five letters, so the click lands in the middle of row 3,
        // column 3. visualRect() answers in viewport coordinates, which is why the viewport is
        // clicked and not the table. A row outside the table gives an invalid rectangle and fails
        // the check.
        const int r = pKey.mid(5).toInt();
        const QRect cell = w->griText->visualRect(w->griText->model()->index(r, 3));
        QVERIFY(cell.isValid());
        QTest::mouseClick(w->griText->viewport(), Qt::LeftButton, {}, cell.center());
        return;
    }
    // Looking up an unknown name in the map would give key 0 and press something meaningless, so a
    // misspelt name in a data row is a failure.
    QVERIFY2(keys.contains(pKey), qPrintable(pKey));
    QTest::keyClick(target, Qt::Key(keys[pKey].first), keys[pKey].second);
}

void tst_remote::send(const QByteArray& pBytes) {
    // gRemoPack counts the datagrams read, bad ones included, so its growth is the sign that this
    // one was handled even when nothing else changed.
    const int iBefore = remote->gRemoPack;
    QCOMPARE(sock->writeDatagram(pBytes, QHostAddress::LocalHost, remote->fRemoPort()),
             qint64(pBytes.size()));
    // Delivery over the loopback may lag behind the write, so the read is repeated for up to ten
    // seconds. qSleep() blocks without handling events, unlike qWait(), which would let the
    // playback timer fire between the command and the comparison.
    QDeadlineTimer oLimit(10000);
    while (remote->gRemoPack == iBefore && !oLimit.hasExpired()) {
        remote->fRemoRead();
        if (remote->gRemoPack == iBefore) QTest::qSleep(1);
    }
    // More when a message box the datagram opened took further ones in its own loop.
    QVERIFY(remote->gRemoPack > iBefore);
}

// Two windows count as equal when these texts are equal, so a new effect of a command goes
// untested until its field is added here. The play time is written with its milliseconds, which
// makes a single stray tick visible as a difference.
QString tst_remote::state() const {
    QStringList l;
    l << QString::number(w->griText->currentRow()) << QString::number(w->gShow)
      << QString::number(w->gShowButt) << QString::number(w->gRows) << QString::number(w->gPlay)
      << QString::number(w->gInit) << QString::number(w->gAcce) << QString::number(w->gJump)
      << QString::number(w->sShow) << QString::number(w->fraRows->isVisible()) << w->objRow1.text
      << w->objRow2.text << w->objRow3.text << w->objRow4.text << w->timAuto.toString("hh:mm:ss.zzz")
      << w->labTime->text() << w->labPuls->text() << QString::number(w->gGridNext)
      << QString::number(w->gGridMark) << QString::number(w->tmrAuto && w->tmrAuto->isActive())
      << QString::number(w->gWork) << QString::number(w->gGridShow);
    return l.join('|');
}

QStringList tst_remote::received(QUdpSocket& pSock) {
    QStringList l;
    while (pSock.hasPendingDatagrams()) {
        QByteArray b(int(qMax<qint64>(0, pSock.pendingDatagramSize())), '\0');
        pSock.readDatagram(b.data(), b.size());
        const OscPacket p = parseOscPacket(b);
        if (p.error != OscError::None) {
            l << "malformed";
            continue;
        }
        for (const OscMessage& m : p.messages) {
            QString s = QString::fromLatin1(m.address);
            for (const OscArgument& a : m.args)
                s += " " + (a.tag == 'i'   ? QString::number(a.integer)
                            : a.tag == 'f' ? QString::number(a.real, 'f', 4)
                                           : "'" + QString::fromUtf8(a.bytes) + "'");
            l << s;
        }
    }
    return l;
}

QStringList tst_remote::receivedUntil(QUdpSocket& pSock, const QString& pLast) {
    QStringList l;
    auto done = [&]() {
        for (const QString& s : qAsConst(l))
            if (s.startsWith(pLast)) return true;
        return false;
    };
    QDeadlineTimer oLimit(10000);
    while (!done() && !oLimit.hasExpired()) {
        l += received(pSock);
        if (!done()) QTest::qWait(1);
    }
    return l;
}

// file | keys before | message | its key ("" none: the state must not change) | must change
void tst_remote::sameAsKeys_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("answer"); // the message box's answer, when one opens
    const QByteArray next = msg("/velto/next"), prev = msg("/velto/prev"), blank = msg("/velto/blank");
    const QByteArray show = msg("/velto/show"), hide = msg("/velto/hide"), play = msg("/velto/play");
    const QByteArray pause = msg("/velto/pause"), faster = msg("/velto/faster"),
                     slower = msg("/velto/slower");
    const QByteArray jump = msg("/velto/jump"), back = msg("/velto/back"), clear = msg("/velto/clear");
    auto go = [](int i) { return msg("/velto/goto", {oscInt(i)}); };
    const QByteArray clear1 = msg("/velto/clear", {oscInt(1)}), clear0 = msg("/velto/clear", {oscInt(0)});

    QTest::newRow("txt next from the start") << "txt"
                                             << "" << next << "Down"
                                             << "";
    QTest::newRow("txt next from a title") << "txt"
                                           << "Down" << next << "Down"
                                           << "";
    QTest::newRow("txt next from a tablet's button") << "txt"
                                                     << "Down" << msg("/velto/next", {oscFloat(1)}) << "Down"
                                                     << "";
    QTest::newRow("txt the button let go") << "txt"
                                           << "Down" << msg("/velto/next", {oscFloat(0)}) << ""
                                           << "";
    QTest::newRow("txt next on the end row") << "txt"
                                             << "Down Down Down Down Down Down Down" << next << "Down"
                                             << "";
    QTest::newRow("txt prev") << "txt"
                              << "Down Down Down" << prev << "Up"
                              << "";
    QTest::newRow("txt prev on the start row") << "txt"
                                               << "" << prev << ""
                                               << "";
    QTest::newRow("txt goto") << "txt"
                              << "Down" << go(3) << "click3"
                              << "";
    QTest::newRow("txt goto over the empty line") << "txt"
                                                  << "Down Down" << go(1) << "click1"
                                                  << "";
    QTest::newRow("txt goto the start row") << "txt"
                                            << "Down" << go(0) << ""
                                            << "";
    QTest::newRow("txt goto the end row") << "txt"
                                          << "Down" << go(4) << ""
                                          << "";
    QTest::newRow("txt goto far") << "txt"
                                  << "Down" << go(-5) << ""
                                  << "";
    QTest::newRow("txt blank a title") << "txt"
                                       << "Down Down Down" << blank << "Down"
                                       << "";
    QTest::newRow("txt blank the empty line") << "txt"
                                              << "Down Down" << blank << ""
                                              << "";
    QTest::newRow("txt blank at the start") << "txt"
                                            << "" << blank << ""
                                            << "";
    QTest::newRow("txt hide") << "txt"
                              << "Down" << hide << "X"
                              << "";
    QTest::newRow("txt hide hidden") << "txt"
                                     << "Down X" << hide << ""
                                     << "";
    QTest::newRow("txt show hidden") << "txt"
                                     << "Down X Down" << show << "X"
                                     << "";
    QTest::newRow("txt show shown") << "txt"
                                    << "Down" << show << ""
                                    << "";
    QTest::newRow("txt play refused") << "txt"
                                      << "Down" << play << ""
                                      << "";
    QTest::newRow("txt pause refused") << "txt"
                                       << "Down" << pause << ""
                                       << "";
    QTest::newRow("txt faster") << "txt"
                                << "" << faster << "P"
                                << "";
    QTest::newRow("txt slower") << "txt"
                                << "P" << slower << "M"
                                << "";
    QTest::newRow("txt jump refused") << "txt"
                                      << "Down" << jump << "Right"
                                      << "";
    QTest::newRow("txt clear 1") << "txt"
                                 << "Down Down Down" << clear1 << "CtrlC"
                                 << "Yes";
    QTest::newRow("txt clear asks, no") << "txt"
                                        << "Down Down Down" << clear << "CtrlC"
                                        << "No";
    QTest::newRow("txt clear asks, yes") << "txt"
                                         << "Down Down Down" << clear << "CtrlC"
                                         << "Yes";
    QTest::newRow("txt clear 0 is a release") << "txt"
                                              << "Down" << clear0 << ""
                                              << "";
    QTest::newRow("txt clear 1.0 from a tablet")
        << "txt"
        << "Down Down Down" << msg("/velto/clear", {oscFloat(1)}) << "CtrlC"
        << "Yes";
    QTest::newRow("txt goto float") << "txt"
                                    << "Down" << msg("/velto/goto", {oscFloat(3)}) << "click3"
                                    << "";
    QTest::newRow("txt goto string") << "txt"
                                     << "Down" << msg("/velto/goto", {oscString("3")}) << "click3"
                                     << "";
    QTest::newRow("txt pattern") << "txt"
                                 << "Down" << msg("/velto/{next,hide}") << "Down X"
                                 << "";
    QTest::newRow("srt play") << "srt"
                              << "" << play << "Space"
                              << "";
    QTest::newRow("srt play from a title") << "srt"
                                           << "Down Down Down" << play << "KP0"
                                           << "";
    QTest::newRow("srt play while playing") << "srt"
                                            << "Space" << play << ""
                                            << "";
    QTest::newRow("srt pause") << "srt"
                               << "Space" << pause << "Space"
                               << "";
    QTest::newRow("srt pause while paused") << "srt"
                                            << "Space Space" << pause << ""
                                            << "";
    QTest::newRow("srt resume") << "srt"
                                << "Space Space" << play << "Space"
                                << "";
    QTest::newRow("srt jump") << "srt"
                              << "Space" << jump << "Right"
                              << "";
    QTest::newRow("srt back") << "srt"
                              << "Space" << back << "Left"
                              << "";
    QTest::newRow("srt jump paused") << "srt"
                                     << "" << jump << ""
                                     << "";
    QTest::newRow("srt faster playing") << "srt"
                                        << "Space P" << faster << "P"
                                        << "";
    QTest::newRow("srt slower") << "srt"
                                << "" << slower << "M"
                                << "";
    QTest::newRow("srt next") << "srt"
                              << "" << next << "Down"
                              << "";
    QTest::newRow("srt prev") << "srt"
                              << "Down Down" << prev << "Up"
                              << "";
    QTest::newRow("srt goto paused") << "srt"
                                     << "" << go(2) << "click2"
                                     << "";
    QTest::newRow("srt goto playing") << "srt"
                                      << "Space" << go(3) << "click3"
                                      << "";
    QTest::newRow("srt blank") << "srt"
                               << "Down Down" << blank << "Down"
                               << "";
    QTest::newRow("srt clear 1 playing") << "srt"
                                         << "Space" << clear1 << "CtrlC"
                                         << "Yes";
    QTest::newRow("no file next") << ""
                                  << "" << next << ""
                                  << "";
    QTest::newRow("no file goto") << ""
                                  << "" << go(1) << ""
                                  << "";
    QTest::newRow("no file play") << ""
                                  << "" << play << ""
                                  << "";
    QTest::newRow("no file blank") << ""
                                   << "" << blank << ""
                                   << "";
    QTest::newRow("no file hide") << ""
                                  << "" << hide << "X"
                                  << "";
    QTest::newRow("no file faster") << ""
                                    << "" << faster << "P"
                                    << "";
}

void tst_remote::sameAsKeys() {
    QFETCH(QString, file);
    QFETCH(QString, before);
    QFETCH(QByteArray, message);
    QFETCH(QString, key);
    QFETCH(QString, answer);
    const QStringList lBefore = before.split(' ', Qt::SkipEmptyParts);

    open(file, true);
    if (!answer.isEmpty()) op->qMess << answer;
    for (const QString& k : lBefore)
        press(k);
    const QString sStart = state();
    send(message);
    const QString sRemote = state();
    const QStringList lAsked = op->lSeen;
    if (key.isEmpty()) {
        QCOMPARE(sRemote, sStart);
        QVERIFY(lAsked.isEmpty());
        return;
    }

    open(file, false);
    if (!answer.isEmpty()) op->qMess << answer;
    for (const QString& k : lBefore)
        press(k);
    QCOMPARE(state(), sStart);
    for (const QString& k : key.split(' '))
        press(k);
    QCOMPARE(sRemote, state());
    // The reset asks as Ctrl+C does, unless the message said 1.
    const bool bSilent =
        message == msg("/velto/clear", {oscInt(1)}) || message == msg("/velto/clear", {oscFloat(1)});
    QCOMPARE(lAsked, bSilent ? QStringList() : op->lSeen);
}

void tst_remote::gotoBringsRowIntoView_data() {
    QTest::addColumn<bool>("srt");
    QTest::newRow("txt") << false; // its time columns are empty
    QTest::newRow("srt") << true;
}

// A goto to a row far down the table centres that row in the table, as a step to it does.
void tst_remote::gotoBringsRowIntoView() {
    // Sixty titles are more than the table shows at once, and the scroll bar at 0 makes sure that
    // row 45 is not in place beforehand.
    QFETCH(bool, srt);
    open("", true);
    titles::load(*w, titles::numbered(60), srt);
    diaGridC* t = w->griText;
    QCOMPARE(t->verticalScrollBar()->value(), 0);
    send(msg("/velto/goto", {oscInt(45)}));
    QCOMPARE(t->currentRow(), 45);
    const QRect cell = t->visualRect(t->model()->index(45, 3));
    // The table scrolls in steps, so exact centring cannot be asked for. The row's middle may be
    // off by one row height: in a viewport 400 high with rows of 20 it must lie between 180 and
    // 220.
    QVERIFY2(qAbs(cell.center().y() - t->viewport()->height() / 2) <= t->rowHeight(45),
             qPrintable(QString::number(cell.center().y())));
}

// While the reset's question is up the keys go to the question, not to the key map; so do the
// messages that come meanwhile: read there by the event loop and refused, not run afterwards.
void tst_remote::refusedUnderMessageBox() {
    open("txt", true);
    press("Down");
    auto post = [this](const QByteArray& pBytes) {
        const int iBefore = remote->gRemoPack;
        sock->writeDatagram(pBytes, QHostAddress::LocalHost, remote->fRemoPort());
        QTRY_VERIFY_WITH_TIMEOUT(remote->gRemoPack > iBefore, 10000);
    };
    QString sUnder;
    QString sAfter;
    op->onNext = [&](QWidget* pModal) {
        sUnder = state();
        post(msg("/velto/next"));
        post(msg("/velto/clear", {oscInt(1)}));
        sAfter = state();
        for (QPushButton* b : pModal->findChildren<QPushButton*>())
            if (b->text().trimmed() == "No") b->click();
    };
    post(msg("/velto/clear"));
    QTRY_VERIFY(!sUnder.isEmpty());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(sAfter, sUnder);
    QCoreApplication::processEvents();
    QCOMPARE(state(), sUnder);
    QCOMPARE(w->objRow1.text, QString("One"));
    QCOMPARE(remote->gRemoPack, 3);
    // Each refusal is heard by its sender.
    QCOMPARE(receivedUntil(*sock, "/velto/refused '/velto/clear'"),
             QStringList({"/velto/refused '/velto/next' 'a question is open'",
                          "/velto/refused '/velto/clear' 'a question is open'"}));
    // The question is gone: commands run again.
    post(msg("/velto/next"));
    QCOMPARE(w->objRow1.text, QString());
}

void tst_remote::feedback() {
    open("txt", true);
    w->gFile = QDir::current().filePath("show.txt");
    QStringList l;
    auto expect = [&](const QStringList& pWant) {
        l.clear();
        QTRY_VERIFY_WITH_TIMEOUT((l += received(*sock), l.size() >= pWant.size()), 10000);
        QCOMPARE(l, pWant);
    };
    // A hello makes its sender a peer; the first report says all that it has not heard yet.
    send(msg("/velto/hello"));
    press("Down");
    expect({"/velto/file 'show.txt'", "/velto/speed 1.0000", "/velto/jump 0.2000", "/velto/shown 1",
            "/velto/title 1 'One' 'one b'", "/velto/row 1", "/velto/state 'manual'"});
    // Then keys, clicks and hiding are reported as well, each change once: the key's row
    // change and its redraw are one report. The empty line keeps its row.
    press("Down");
    expect({"/velto/shown 1", "/velto/title 0 ''", "/velto/row 1", "/velto/state 'manual'"});
    press("Down");
    expect({"/velto/shown 1", "/velto/title 2 'Two'", "/velto/row 2", "/velto/state 'manual'"});
    press("click3");
    expect({"/velto/shown 1", "/velto/title 3 'Three' 'three b'", "/velto/row 3", "/velto/state 'manual'"});
    press("X");
    expect({"/velto/shown 0", "/velto/title 0 ''", "/velto/row 3", "/velto/state 'manual'"});
    // A change that leaves the display as it was is not reported; the next one is, alone.
    // The speed and the jump step are told at once, whatever the display does.
    press("P");
    expect({"/velto/speed 1.0100"});
    press("X");
    expect({"/velto/shown 1", "/velto/title 3 'Three' 'three b'", "/velto/row 3", "/velto/state 'manual'"});
    const int iSent = remote->gRemoSent;
    w->fRowsTextForm();
    press("Down");
    expect({"/velto/shown 1", "/velto/title 0 ''", "/velto/row 3", "/velto/state 'manual'"});
    QCOMPARE(remote->gRemoSent, iSent + 4);
    w->fJumpBase(0.5);
    expect({"/velto/jump 0.5000"});

    // Timed playback: start, the clock's ticks (called here, not waited for), pause.
    // Loading a file puts the speed back to normal: told with the new file and state.
    w->gFile = QDir::current().filePath("show.srt");
    titles::load(*w, titles::three(), true);
    expect({"/velto/file 'show.srt'", "/velto/speed 1.0000", "/velto/shown 1", "/velto/title 0 ''",
            "/velto/row 0", "/velto/state 'paused'"});
    press("Space");
    expect({"/velto/shown 1", "/velto/title 0 ''", "/velto/row 0", "/velto/state 'playing'"});
    w->tmrAuto->stop();
    w->fAutoClok();
    expect({"/velto/shown 1", "/velto/title 1 'One' 'one b'", "/velto/row 1", "/velto/state 'playing'"});
    for (int i = 0; i < 11; ++i)
        w->fAutoClok();
    expect({"/velto/shown 1", "/velto/title 0 ''", "/velto/row 1", "/velto/state 'playing'"});
    send(msg("/velto/pause"));
    expect({"/velto/shown 1", "/velto/title 0 ''", "/velto/row 1", "/velto/state 'paused'"});
    send(msg("/velto/goto", {oscInt(2)}));
    expect({"/velto/shown 1", "/velto/title 2 'Two'", "/velto/row 2", "/velto/state 'paused'"});
    // The reset: no file loaded any more is "none" after a new window state.
    w->dropTitles();
    w->fRowsClear();
    expect({"/velto/file ''", "/velto/shown 1", "/velto/title 0 ''", "/velto/row 0", "/velto/state 'none'"});
}

// Addresses given at start get the feedback without sending anything; a sender that is one of
// them gets it once.
void tst_remote::feedbackAddresses() {
    open("txt", true);
    QUdpSocket oFeed;
    QVERIFY(oFeed.bind(QHostAddress::LocalHost, 0));
    remote->fRemoFeed({{QHostAddress(QHostAddress::LocalHost), oFeed.localPort()},
                       {QHostAddress(QHostAddress::LocalHost), sock->localPort()}});
    press("Down");
    for (QUdpSocket* o : {&oFeed, sock.get()})
        QCOMPARE(receivedUntil(*o, "/velto/state").filter("/velto/title"),
                 QStringList({"/velto/title 1 'One' 'one b'"}));
    send(msg("/velto/hello"));
    send(msg("/velto/next"));
    for (QUdpSocket* o : {&oFeed, sock.get()})
        QCOMPARE(receivedUntil(*o, "/velto/state"), QStringList({"/velto/shown 1", "/velto/title 0 ''",
                                                                 "/velto/row 1", "/velto/state 'manual'"}));
    QCoreApplication::processEvents();
    QVERIFY(received(*sock).isEmpty());
    QVERIFY(received(oFeed).isEmpty());
}

// A sender that did not say hello nor asked for the state gets no feedback: one oscsend run
// leaves nothing behind. A hello, or a query, makes it a peer.
void tst_remote::oneShotSendersLeaveNothing() {
    open("txt", true);
    send(msg("/velto/next"));
    send(msg("/velto/next"));
    QCoreApplication::processEvents();
    QCOMPARE(w->objRow1.text, QString());
    QCOMPARE(remote->gRemoSent, 0);
    QVERIFY(received(*sock).isEmpty());
    QUdpSocket oAsker;
    QVERIFY(oAsker.bind(QHostAddress::LocalHost, 0));
    QCOMPARE(oAsker.writeDatagram(msg("/velto/query"), QHostAddress::LocalHost, remote->fRemoPort()),
             qint64(20));
    QVERIFY(!receivedUntil(oAsker, "/velto/dropped").isEmpty());
    send(msg("/velto/hello"));
    QCOMPARE(remote->gRemoSent, 9); // the query's answer
    press("Down");
    const QStringList lWant{"/velto/title 2 'Two'", "/velto/row 2", "/velto/state 'manual'"};
    QCOMPARE(receivedUntil(*sock, "/velto/state").filter(QRegularExpression("title|row|state")), lWant);
    QCOMPARE(receivedUntil(oAsker, "/velto/state").filter(QRegularExpression("title|row|state")), lWant);
}

// /velto/query answers its sender at once with the whole state: every line of the title on the
// display, the current row (an empty line's too), state, speed, jump step, file and the counts.
void tst_remote::queryAnswers() {
    open("txt", true);
    w->gFile = QDir::current().filePath("Act 1.txt");
    auto query = [this]() {
        send(msg("/velto/query"));
        // read at once: nothing of the event loop runs between the question and the answer
        return received(*sock);
    };
    const QString sCount = "/velto/received %1|/velto/dropped 0";
    QCOMPARE(query().join('|'),
             "/velto/shown 1|/velto/title 0 ''|/velto/row 0|/velto/state 'manual'|/velto/speed 1.0000|"
             "/velto/jump 0.2000|/velto/file 'Act 1.txt'|" +
                 sCount.arg(1));
    press("Down");
    QCOMPARE(query().mid(1, 3),
             QStringList({"/velto/title 1 'One' 'one b'", "/velto/row 1", "/velto/state 'manual'"}));
    press("Down");
    QCOMPARE(query().mid(1, 2), QStringList({"/velto/title 0 ''", "/velto/row 1"}));
    press("Down");
    QCOMPARE(query().mid(1, 2), QStringList({"/velto/title 2 'Two'", "/velto/row 2"}));
    // Markup is left out; a line switched off shows nothing.
    w->objRow2.show = false;
    press("click3");
    QCOMPARE(query().mid(1, 2), QStringList({"/velto/title 3 'Three'", "/velto/row 3"}));
    w->objRow2.show = true;
    // A hidden display reports no title, and says it is hidden: an empty line does not.
    press("X");
    QCOMPARE(query().mid(0, 4),
             QStringList({"/velto/shown 0", "/velto/title 0 ''", "/velto/row 3", "/velto/state 'manual'"}));
    // A timed file at another speed and jump step, playing; asked for within a bundle, after a go to.
    w->gFile = QDir::current().filePath("film.srt");
    titles::load(*w, titles::three(), true);
    press("P");
    w->fJumpBase(0.7);
    send(msg("/velto/play"));
    w->tmrAuto->stop();
    w->fAutoClok();
    received(*sock);
    send(oscBundleBytes({msg("/velto/goto", {oscInt(3)}), msg("/velto/query")}));
    QCOMPARE(received(*sock),
             QStringList({"/velto/shown 1", "/velto/title 3 'Three' 'three b'", "/velto/row 3",
                          "/velto/state 'playing'", "/velto/speed 1.0100", "/velto/jump 0.7000",
                          "/velto/file 'film.srt'", "/velto/received 8", "/velto/dropped 0"}));
    // Under a question too: asking changes nothing.
    op->onNext = [&](QWidget* pModal) {
        received(*sock);
        QCOMPARE(query().mid(1, 2), QStringList({"/velto/title 3 'Three' 'three b'", "/velto/row 3"}));
        qobject_cast<QDialog*>(pModal)->reject();
    };
    send(msg("/velto/clear"));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(!op->onNext);
}

// A message that may not run now answers its sender and the feedback addresses with
// /velto/refused, its address and the reason; nothing changes. Under each question the program
// opens, while a file loads, and outside the state its command needs.
void tst_remote::refusals_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("question"); // the command whose question is up, Command::None for none
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("answer"); // "" when it runs
    const QByteArray next = msg("/velto/next");
    const int none = int(Command::None);
    auto refused = [](const char* pAddress, const char* pWhy) {
        return QString("/velto/refused '%1' '%2'").arg(pAddress, pWhy);
    };
    const QString question = "a question is open";
    QTest::newRow("reset question") << "txt"
                                    << "Down" << int(Command::ClearGrid) << next
                                    << refused("/velto/next", "a question is open");
    QTest::newRow("reset question, reset")
        << "txt"
        << "Down" << int(Command::ClearGrid) << msg("/velto/clear", {oscInt(1)})
        << refused("/velto/clear", "a question is open");
    QTest::newRow("go to question") << "txt"
                                    << "Down" << int(Command::GridGoto) << msg("/velto/goto", {oscInt(2)})
                                    << refused("/velto/goto", "a question is open");
    QTest::newRow("find question") << "srt"
                                   << "" << int(Command::GridFind) << msg("/velto/play")
                                   << refused("/velto/play", "a question is open");
    QTest::newRow("stop recording question") << "txt"
                                             << "Down" << int(Command::RecoTogg) << msg("/velto/prev")
                                             << refused("/velto/prev", "a question is open");
    // The quit dialog hands its keys on to the key map: messages run under it as well.
    QTest::newRow("quit dialog") << "txt"
                                 << "Down" << int(Command::WindExitDial) << next << "";
    QTest::newRow("loading") << "txt"
                             << "Down" << -1 << next << refused("/velto/next", "a title file is loading");
    QTest::newRow("play a text file")
        << "txt"
        << "Down" << none << msg("/velto/play") << refused("/velto/play", "not a timed (.srt) file");
    QTest::newRow("play playing") << "srt"
                                  << "Space" << none << msg("/velto/play")
                                  << refused("/velto/play", "the clock is running");
    QTest::newRow("pause paused") << "srt"
                                  << "" << none << msg("/velto/pause")
                                  << refused("/velto/pause", "the clock is not running");
    QTest::newRow("jump paused") << "srt"
                                 << "" << none << msg("/velto/jump")
                                 << refused("/velto/jump", "the clock is not running");
    QTest::newRow("show shown") << "txt"
                                << "Down" << none << msg("/velto/show")
                                << refused("/velto/show", "the display is shown");
    QTest::newRow("hide hidden") << "txt"
                                 << "Down X" << none << msg("/velto/hide")
                                 << refused("/velto/hide", "the display is hidden");
    QTest::newRow("goto past the end")
        << "txt"
        << "Down" << none << msg("/velto/goto", {oscString("99")}) << refused("/velto/goto", "no such title");
    QTest::newRow("goto the start row")
        << "txt"
        << "Down" << none << msg("/velto/goto", {oscFloat(0)}) << refused("/velto/goto", "no such title");
    QTest::newRow("goto without a file")
        << ""
        << "" << none << msg("/velto/goto", {oscInt(1)}) << refused("/velto/goto", "no title file is loaded");
    QTest::newRow("pattern, one refused")
        << "txt"
        << "Down" << none << msg("/velto/{show,next}") << refused("/velto/show", "the display is shown");
}

void tst_remote::refusals() {
    QFETCH(QString, file);
    QFETCH(QString, before);
    QFETCH(int, question);
    QFETCH(QByteArray, message);
    QFETCH(QString, answer);
    open(file, true);
    QUdpSocket oFeed;
    QVERIFY(oFeed.bind(QHostAddress::LocalHost, 0));
    remote->fRemoFeed({{QHostAddress(QHostAddress::LocalHost), oFeed.localPort()}});
    w->gFile = QDir::current().filePath("show.txt");
    for (const QString& k : before.split(' ', Qt::SkipEmptyParts))
        press(k);
    if (question == int(Command::RecoTogg)) QVERIFY(w->runCommand(Command::RecoTogg));
    QCoreApplication::processEvents();
    received(oFeed);
    const int iRan = remote->gRemoRan;
    QString sBefore;
    QString sAfter;
    auto under = [&]() {
        sBefore = state();
        const int iBefore = remote->gRemoPack;
        sock->writeDatagram(message, QHostAddress::LocalHost, remote->fRemoPort());
        QTRY_VERIFY_WITH_TIMEOUT(remote->gRemoPack > iBefore, 10000);
        sAfter = state();
    };
    if (question == -1) {
        w->gLoad = true;
        under();
        w->gLoad = false;
    } else if (question != int(Command::None)) {
        op->onNext = [&](QWidget* pModal) {
            under();
            if (auto* d = qobject_cast<QDialog*>(pModal)) d->reject();
            for (QPushButton* b : pModal->findChildren<QPushButton*>())
                if (b->text().trimmed() == "No") b->click();
        };
        w->runCommand(Command(question));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!sBefore.isEmpty());
    } else {
        under();
    }
    if (answer.isEmpty()) {
        QCOMPARE(remote->gRemoRan, iRan + 1);
        QCOMPARE(remote->gRemoRefused, 0);
        QVERIFY(sAfter != sBefore);
        return;
    }
    if (!message.contains('{')) {
        QCOMPARE(sAfter, sBefore);
        QCOMPARE(remote->gRemoRan, iRan);
    }
    QCOMPARE(receivedUntil(*sock, "/velto/refused"), QStringList({answer}));
    QCOMPARE(receivedUntil(oFeed, "/velto/refused").filter("/velto/refused"), QStringList({answer}));
    QCOMPARE(remote->gRemoRefused, 1);
}

// 20,000 messages at once, more than any receive buffer holds: each one is read and run, or
// counted as dropped by the system, and the count is told on standard error and in the answer
// to /velto/query.
void tst_remote::burstCounted() {
    open("txt", true);
    QVERIFY2(remote->gRemoBuffer >= RemoteControl::kRemoBuffer || !lWarn.isEmpty(),
             "a smaller buffer is told");
    const QByteArray faster = msg("/velto/faster"), slower = msg("/velto/slower");
    const int iBurst = 20000;
    int iSent = 0;
    for (int i = 0; i < iBurst; ++i)
        if (sock->writeDatagram(i % 2 ? slower : faster, QHostAddress::LocalHost, remote->fRemoPort()) > 0)
            ++iSent;
    QVERIFY(iSent > iBurst * 9 / 10);
    QDeadlineTimer oLimit(60000);
    while (remote->gRemoPack + remote->gRemoDrop < iSent && !oLimit.hasExpired())
        remote->fRemoRead();
    QCOMPARE(remote->gRemoPack + remote->gRemoDrop, qint64(iSent));
    QCOMPARE(remote->gRemoRan, remote->gRemoPack);
    QCOMPARE(remote->gRemoRefused, 0);
    qInfo("%d sent, %d read and run, %lld dropped by the system (receive buffer %d KiB)", iSent,
          remote->gRemoPack, remote->gRemoDrop, remote->gRemoBuffer / 1024);
    if (remote->gRemoDrop > 0) {
        QVERIFY2(!lWarn.filter(QRegularExpression("messages dropped by the system")).isEmpty(),
                 qPrintable(lWarn.join('\n')));
    }
    send(msg("/velto/query"));
    const QStringList l = received(*sock);
    QVERIFY(l.contains(QString("/velto/received %1").arg(iSent - remote->gRemoDrop + 1)));
    QVERIFY(l.contains(QString("/velto/dropped %1").arg(remote->gRemoDrop)));
}

// Questions from an address UDP does not check get so many answers a second, no more: 30 at once
// get 20, the rest are told on standard error.
void tst_remote::answersBounded() {
    open("txt", true);
    send(oscBundleBytes(QVector<QByteArray>(30, msg("/velto/query"))));
    const int iAnswers = received(*sock).filter("/velto/dropped").size();
    QVERIFY2(iAnswers >= AnswerBudget::kPerSecond && iAnswers <= AnswerBudget::kPerSecond + 1,
             qPrintable(QString::number(iAnswers)));
    QCOMPARE(lWarn.size(), 1);
    QVERIFY2(lWarn[0].endsWith("more questions than answered in a second"), qPrintable(lWarn[0]));
}

// A bundle with a time tag ahead runs at that time, at the first tick from then (the tick is
// called here with a clock of the test's own); one for now or for the past runs at once; each
// waits for its own time, in the order of the times.
void tst_remote::timedBundles() {
    open("txt", true);
    const quint64 iSecs = 1ULL << 32;
    quint64 iNow = 0xe8000000ULL << 32;
    remote->fRemoClock = [&iNow]() { return iNow; };
    auto row = [this]() { return w->griText->currentRow(); };
    send(oscBundleBytes({msg("/velto/goto", {oscInt(3)})}, iNow + 3 * iSecs));
    send(oscBundleBytes({msg("/velto/goto", {oscInt(2)})}, iNow + 2 * iSecs));
    send(oscBundleBytes({msg("/velto/next")}, iNow - 10 * iSecs));
    QCOMPARE(w->objRow1.text, QString("One"));
    QCOMPARE(remote->fRemoWaiting(), 2);
    iNow += 2 * iSecs - 1;
    remote->fRemoTick();
    QCOMPARE(row(), 1);
    iNow += 1;
    remote->fRemoTick();
    QCOMPARE(row(), 2);
    QCOMPARE(w->objRow1.text, QString("Two"));
    iNow += iSecs / 2;
    remote->fRemoTick();
    QCOMPARE(row(), 2);
    iNow += iSecs;
    remote->fRemoTick();
    QCOMPARE(row(), 3);
    QCOMPARE(remote->fRemoWaiting(), 0);
    // A message of a bundle ahead is refused at its time, when its state does not let it run.
    send(oscBundleBytes({msg("/velto/show")}, iNow + iSecs));
    iNow += iSecs;
    remote->fRemoTick();
    QCOMPARE(receivedUntil(*sock, "/velto/refused"),
             QStringList({"/velto/refused '/velto/show' 'the display is shown'"}));
    // More than a day ahead is a mistake, not a plan.
    lWarn.clear();
    send(oscBundleBytes({msg("/velto/next")}, iNow + 25 * 3600 * iSecs));
    QCOMPARE(remote->fRemoWaiting(), 0);
    QCOMPARE(lWarn.size(), 1);
    QVERIFY2(lWarn[0].endsWith("a bundle for more than a day ahead"), qPrintable(lWarn[0]));
}

// /velto/rate sets the speed, told back as /velto/speed; re-syncs by /velto/goto at the times a
// film running at 1.0427 reaches the titles bring /velto/suggest, and /velto/learn takes it.
void tst_remote::speedAndLearning() {
    open("srt", true);
    QStringList l;
    // The feedback of the speed (pPrefix) once pCount of its messages came, within a bound.
    auto feed = [&](const QString& pPrefix, int pCount) -> QStringList {
        QDeadlineTimer oLimit(10000);
        while (l.filter(QRegularExpression("^" + pPrefix)).size() < pCount && !oLimit.hasExpired()) {
            l += received(*sock);
            QTest::qWait(2);
        }
        const QStringList lGot = l.filter(QRegularExpression("^" + pPrefix));
        l.clear();
        return lGot;
    };
    send(msg("/velto/hello"));
    send(msg("/velto/rate", {oscFloat(1.0427f)}));
    QCOMPARE(w->fAutoRateNow(), 10427);
    QCOMPARE(w->labPuls->text(), QString("1.0427"));
    QCOMPARE(feed("/velto/speed", 1), QStringList({"/velto/speed 1.0427"}));
    send(msg("/velto/rate", {oscInt(1)}));
    QCOMPARE(w->fAutoRateNow(), kRateOne);
    QCOMPARE(feed("/velto/speed", 1), QStringList({"/velto/speed 1.0000"}));
    // outside 0.5 to 9, or not a number: refused (told once a second at most), nothing changes
    lWarn.clear();
    for (const QByteArray& b :
         {msg("/velto/rate", {oscFloat(12.0f)}), msg("/velto/rate", {oscString("fast")}), msg("/velto/rate"),
          msg("/velto/rate", {oscFloat(std::nanf(""))})}) {
        send(b);
        QCOMPARE(w->fAutoRateNow(), kRateOne);
    }
    QVERIFY(!lWarn.isEmpty());
    QVERIFY2(lWarn.first().endsWith("wrong arguments ,f for /velto/rate"), qPrintable(lWarn.first()));
    // nothing to learn yet
    send(msg("/velto/learn"));
    QCOMPARE(w->fAutoRateNow(), kRateOne);

    titles::load(*w, titles::numbered(20), true);
    send(msg("/velto/play"));
    w->tmrAuto->stop();
    l.clear();
    received(*sock);
    for (int iRow : {3, 6, 9}) {
        while (w->gRunMsec < qint64(std::ceil((iRow - 1) * 60000.0 / 1.0427)))
            w->fAutoClok();
        send(msg("/velto/goto", {oscInt(iRow)}));
        QCOMPARE(w->timAuto, QTime(0, iRow));
    }
    QVERIFY(w->gSugg != 0);
    QStringList lSugg = feed("/velto/suggest", 2);
    QCOMPARE(lSugg.size(), 2); // a suggestion at the second re-sync, refined at the third
    QVERIFY2(qAbs(lSugg.last().section(' ', 1).toDouble() - 1.0427) <= 0.0003, qPrintable(lSugg.last()));
    const QString sSugg = lSugg.last().section(' ', 1);
    send(msg("/velto/learn"));
    QCOMPARE(w->fAutoRateNow(), w->oLearn.rate());
    QCOMPARE(feed("/velto/speed", 1), QStringList({"/velto/speed " + sSugg}));
    QCOMPARE(w->gSugg, 0);
}

// /velto/record starts a rehearsal recording and stops it, as its key does.
void tst_remote::recordRehearsal() {
    open("txt", true);
    qint64 iNow = 1000;
    w->gRecoNow = [&iNow]() { return iNow; };
    w->gFile = QDir::current().filePath("remote.txt");
    send(msg("/velto/record", {oscInt(1)}));
    QVERIFY(w->oReco.recording());
    send(msg("/velto/record", {oscInt(0)})); // the button let go
    QVERIFY(w->oReco.recording());
    send(msg("/velto/next"));
    iNow += 1500;
    send(msg("/velto/next"));
    op->qMess << "No";
    send(msg("/velto/record"));
    QVERIFY(!w->oReco.recording());
    TitleReadState oState;
    const TitleFileResult oRead = readTitleFile(QDir::current().filePath("remote.rehearsal-1.srt"), oState);
    QCOMPARE(oRead.problems, QString());
    QCOMPARE(oRead.titles.size(), 1);
    QCOMPARE(oRead.titles[0].timeOut, QString("00:00:01,500"));
}

void tst_remote::hostileFixed_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("note");
    const QByteArray next = msg("/velto/next");
    const QByteArray go = msg("/velto/goto", {oscInt(3)});
    QByteArray deep = next;
    for (int i = 0; i <= kOscMaxDepth; ++i)
        deep = oscBundleBytes({deep});
    QTest::newRow("empty datagram") << QByteArray() << "truncated";
    QTest::newRow("truncated") << go.left(go.size() - 4) << "truncated";
    QTest::newRow("not aligned") << next.left(10) << "multiple of four";
    QTest::newRow("wrong type tag") << msg("/velto/next", {oscString("go")})
                                    << "wrong arguments ,s for /velto/next";
    QTest::newRow("goto with a fraction") << msg("/velto/goto", {oscFloat(3.5f)}) << "wrong arguments ,f";
    QTest::newRow("unknown type tag") << QByteArray("/velto/next\0,x\0\0", 16) << "bad type tags";
    QTest::newRow("string without terminator") << QByteArray("/velto/nexxxxxxx", 16) << "terminator";
    QTest::newRow("bundles too deep") << deep << "too deep";
    QTest::newRow("unknown address") << msg("/velto/fire") << "unknown address /velto/fire";
    QTest::newRow("escape in address") << msg("/\x1b[2J") << "not an OSC address";
    QTest::newRow("backslash in address") << msg("/a\\b") << "unknown address /a\\x5cb";
    QTest::newRow("bundle with an unknown address")
        << oscBundleBytes({next, msg("/velto/fire")}) << "unknown address";
    QTest::newRow("largest datagram") << QByteArray(65504, '/') << "terminator";
}

void tst_remote::hostileFixed() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, note);
    open("txt", true);
    press("Down");
    const QString sStart = state();
    send(bytes);
    QCOMPARE(state(), sStart);
    QCOMPARE(lWarn.size(), 1);
    QVERIFY2(lWarn[0].startsWith(QString("velto: OSC from 127.0.0.1:%1 ignored: ").arg(sock->localPort())),
             qPrintable(lWarn[0]));
    QVERIFY2(lWarn[0].contains(note), qPrintable(lWarn[0]));
    // Nothing is sent back to a sender of bad input; the next good message is answered.
    QCoreApplication::processEvents();
    QVERIFY(received(*sock).isEmpty());
    send(msg("/velto/next"));
    QCOMPARE(w->objRow1.text, QString());
    send(msg("/velto/query"));
    QCOMPARE(received(*sock).value(1), QString("/velto/title 0 ''"));
}

// Random bytes and damaged good messages (a seeded, bounded run): none changes anything, the
// complaints stay at one a second, and a good message is still answered afterwards.
void tst_remote::hostileRandom() {
    open("srt", true);
    press("Down");
    press("Down");
    const QString sStart = state();
    QRandomGenerator oRand(19);
    const QVector<QByteArray> lGood = {msg("/velto/next"), msg("/velto/goto", {oscInt(2)}),
                                       msg("/velto/clear", {oscInt(1)}),
                                       oscBundleBytes({msg("/velto/play")})};
    int iSent = 0;
    for (int i = 0; i < 600; ++i) {
        QByteArray b;
        if (i % 2) {
            b.resize(int(oRand.bounded(0, 96)));
            for (char& c : b)
                c = char(oRand.bounded(256));
            if (i % 4 == 1 && !b.isEmpty()) b[0] = (i % 8 == 1) ? '/' : '#';
        } else {
            b = lGood[int(oRand.bounded(lGood.size()))];
            const int iHow = int(oRand.bounded(3));
            if (iHow == 0)
                b.truncate(int(oRand.bounded(b.size())));
            else if (iHow == 1)
                b[int(oRand.bounded(b.size()))] = char(oRand.bounded(256));
            else
                b.insert(int(oRand.bounded(b.size())), char(oRand.bounded(256)));
        }
        // A damage that left a good command is not hostile input: not sent.
        const OscPacket p = parseOscPacket(b);
        bool bGood = p.error == OscError::None && !p.messages.isEmpty();
        for (const OscMessage& m : p.messages)
            if (remoteOrders(m, nullptr) != RemoteFault::None) bGood = false;
        if (bGood) continue;
        send(b);
        ++iSent;
    }
    QVERIFY(iSent > 500);
    QCOMPARE(state(), sStart);
    QVERIFY(lWarn.size() >= 1);
    QVERIFY(lWarn.size() <= 1 + 60); // one a second at most; the run takes far less than a minute
    QCOMPARE(w->objRow1.text, QString("One"));
    send(msg("/velto/next"));
    QCOMPARE(w->objRow1.text, QString());
}

void tst_remote::floodReadInTurns() {
    open("txt", true);
    const int iFlood = 100;
    for (int i = 0; i < iFlood; ++i)
        sock->writeDatagram(msg("/velto/faster"), QHostAddress::LocalHost, remote->fRemoPort());
    int iCalls = 0;
    QDeadlineTimer oLimit(10000);
    while (remote->gRemoPack < iFlood && !oLimit.hasExpired()) {
        const int iBefore = remote->gRemoPack;
        remote->fRemoRead();
        QVERIFY(remote->gRemoPack - iBefore <= RemoteControl::kRemoTurn);
        if (remote->gRemoPack > iBefore) ++iCalls;
    }
    QCOMPARE(remote->gRemoPack, iFlood);
    QVERIFY(iCalls >= (iFlood + RemoteControl::kRemoTurn - 1) / RemoteControl::kRemoTurn);
    QCOMPARE(w->gAcce, iFlood * kRateStep);
    // Left to the event loop, a flood is read to its end as well.
    for (int i = 0; i < iFlood; ++i)
        sock->writeDatagram(msg("/velto/slower"), QHostAddress::LocalHost, remote->fRemoPort());
    QTRY_COMPARE_WITH_TIMEOUT(w->gAcce, 0, 10000);
}

void tst_remote::endpoints_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("portAlone");
    QTest::addColumn<bool>("names");     // host names allowed (the feedback addresses)
    QTest::addColumn<QString>("result"); // "address:port", or the start of the error
    QTest::newRow("port") << "9000" << true << false << "127.0.0.1:9000";
    QTest::newRow("address and port") << "192.168.1.20:7000" << true << false << "192.168.1.20:7000";
    QTest::newRow("every address") << "0.0.0.0:9000" << true << false << "0.0.0.0:9000";
    QTest::newRow("ipv6") << "[::1]:9000" << true << false << "[::1]:9000";
    QTest::newRow("port where an address is needed")
        << "9000" << false << false << "'9000' is not ADDRESS:PORT";
    QTest::newRow("port where a host is needed") << "9000" << false << true << "'9000' is not HOST:PORT";
    QTest::newRow("port 0") << "0" << true << false << "bad port '0'";
    QTest::newRow("port too big") << "65536" << true << false << "bad port '65536'";
    QTest::newRow("port with sign") << "+90" << true << false << "bad port '+90'";
    QTest::newRow("port empty") << "127.0.0.1:" << true << false << "bad port ''";
    QTest::newRow("port letters") << "nine" << true << false << "bad port 'nine'";
    QTest::newRow("address short form") << "10.1:9000" << true << false << "bad address '10.1'";
    QTest::newRow("address short form, names") << "10.1:9000" << false << true << "bad address '10.1'";
    QTest::newRow("address name") << "localhost:9000" << true << false << "bad address 'localhost'";
    QTest::newRow("host name") << "localhost:9001" << false << true << "localhost:9001";
    QTest::newRow("host name with domain")
        << "console-2.stage.example:9001" << false << true << "console-2.stage.example:9001";
    QTest::newRow("host name with a blank") << "my host:9001" << false << true << "bad address 'my host'";
    QTest::newRow("host name with an underscore")
        << "my_host:9001" << false << true << "bad address 'my_host'";
    QTest::newRow("host name with a hyphen first") << "-x:9001" << false << true << "bad address '-x'";
    QTest::newRow("host name with an empty label") << "a..b:9001" << false << true << "bad address 'a..b'";
    QTest::newRow("address out of range") << "300.1.1.1:9000" << true << false << "bad address '300.1.1.1'";
    QTest::newRow("address empty") << ":9000" << true << false << "bad address ''";
    QTest::newRow("ipv6 without brackets")
        << "::1:9000" << true << false << "write an IPv6 address in brackets";
    QTest::newRow("ipv6 unclosed") << "[::1:9000" << true << false << "'[::1:9000' is not ADDRESS:PORT";
}

void tst_remote::endpoints() {
    QFETCH(QString, text);
    QFETCH(bool, portAlone);
    QFETCH(bool, names);
    QFETCH(QString, result);
    RemoteEndpoint e;
    QString sErro;
    const bool bOk = parseRemoteEndpoint(text, portAlone, &e, &sErro, names);
    if (!bOk) {
        QVERIFY2(sErro.startsWith(result), qPrintable(sErro));
        return;
    }
    QCOMPARE(e.host.isEmpty() ? remoteEndpointText(e.address, e.port)
                              : e.host + ":" + QString::number(e.port),
             result);
    // A name is looked up for the family the remote listens on; a number stays as it is.
    if (e.host == "localhost") {
        QVERIFY2(resolveRemoteEndpoint(&e, QAbstractSocket::IPv4Protocol, &sErro), qPrintable(sErro));
        QCOMPARE(remoteEndpointText(e.address, e.port), QString("127.0.0.1:9001"));
    }
}

// The tests show real widgets, so they need the application object that this macro's main()
// creates before running them.
QTEST_MAIN(tst_remote)
#include "tst_remote.moc"
