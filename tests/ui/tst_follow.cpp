// A follower on a running main window, led by a fake leader (a UDP socket on loopback that
// speaks the leader's feedback): it asks for the state, shows the leader's row of its own file,
// blanks with it, keeps the display for a title it does not have, stops its own clock, listens
// to nobody else, says on the control bar when the leader is lost, and catches up when the
// leader comes back; hides and shows its display with a leader that says so. The ticks are called here, on a
// clock of the test's own.

#include "RemoteFollower.h"
#include "Velto_winMain.h"
#include "titles.h"
#include "uitest.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

class tst_follow : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void asksTheLeader();
    void follows_data();
    void follows();
    void ownClockStops();
    void onlyTheLeader();
    void operatorTakesOver();
    void waitsForTheFile();
    void lostAndBack();
    void controlBar();
    void leaders_data();
    void leaders();

private:
    // A window with pCount titles "T1" ... of the kind asked, followed from the fake leader.
    void open(int pCount, bool pSrt);
    // The fake leader's messages, one datagram, read by the follower (bounded).
    void says(const QByteArray& pBytes, QUdpSocket* pFrom = nullptr);
    // The addresses the follower sent to the fake leader (bounded wait for at least pAtLeast).
    QStringList heard(int pAtLeast);
    QString shown() const { return w->objRow1.text; }

    std::unique_ptr<RemoteFollower> foll;
    std::unique_ptr<QUdpSocket> lead;
    qint64 iNow = 0;
    QStringList lWarn;
};

namespace {

QByteArray title(int pRow, const QByteArray& pText = QByteArray()) {
    return oscMessageBytes("/velto/title", {oscInt(pRow), oscString(pText)});
}
QByteArray row(int pRow) {
    return oscMessageBytes("/velto/row", {oscInt(pRow)});
}
QByteArray state(const QByteArray& pState) {
    return oscMessageBytes("/velto/state", {oscString(pState)});
}
QByteArray shownMsg(int pShown) {
    return oscMessageBytes("/velto/shown", {oscInt(pShown)});
}

} // namespace

void tst_follow::init() {
    box = std::make_unique<uitest::Sandbox>();
    lead = std::make_unique<QUdpSocket>();
    QVERIFY(lead->bind(QHostAddress::LocalHost, 0));
    iNow = 0;
    lWarn.clear();
}

void tst_follow::cleanup() {
    foll.reset();
    lead.reset();
    stop();
}

void tst_follow::open(int pCount, bool pSrt) {
    foll.reset();
    QVERIFY(restart(WithOperator));
    w->fWindLogoHide();
    if (pCount > 0) titles::load(*w, titles::numbered(pCount), pSrt);
    foll = std::make_unique<RemoteFollower>(
        w.get(), RemoteEndpoint{QHostAddress(QHostAddress::LocalHost), lead->localPort()});
    foll->fFollNow = [this]() { return iNow; };
    foll->fFollWarn = [this](const QString& s) { lWarn << s; };
    QString sErro;
    QVERIFY2(foll->fFollOpen(&sErro), qPrintable(sErro));
}

void tst_follow::says(const QByteArray& pBytes, QUdpSocket* pFrom) {
    QUdpSocket* from = pFrom ? pFrom : lead.get();
    const int iBefore = foll->gFollPack + foll->gFollOther;
    QCOMPARE(from->writeDatagram(pBytes, QHostAddress::LocalHost, foll->fFollPort()), qint64(pBytes.size()));
    QDeadlineTimer oLimit(10000);
    while (foll->gFollPack + foll->gFollOther == iBefore && !oLimit.hasExpired()) {
        foll->fFollRead();
        if (foll->gFollPack + foll->gFollOther == iBefore) QTest::qSleep(1);
    }
    QVERIFY(foll->gFollPack + foll->gFollOther > iBefore);
}

QStringList tst_follow::heard(int pAtLeast) {
    QStringList l;
    QDeadlineTimer oLimit(10000);
    while (!oLimit.hasExpired()) {
        while (lead->hasPendingDatagrams()) {
            const QNetworkDatagram d = lead->receiveDatagram();
            const OscPacket p = parseOscPacket(d.data());
            for (const OscMessage& m : p.messages)
                l << QString::fromLatin1(m.address + (m.tags.isEmpty() ? "" : " ," + m.tags));
            // the answers go back where the asking came from
            if (d.senderPort() != foll->fFollPort()) l << "from another port";
        }
        if (l.size() >= pAtLeast) break;
        lead->waitForReadyRead(50);
    }
    return l;
}

void tst_follow::asksTheLeader() {
    open(3, false);
    QCOMPARE(heard(2), QStringList({"/velto/hello", "/velto/query"}));
    QCOMPARE(w->gFollNote, FollowNote::Asking);
    // Every tick asks again, answered or not.
    iNow = RemoteFollower::kFollAsk;
    foll->fFollTick();
    QCOMPARE(heard(2), QStringList({"/velto/hello", "/velto/query"}));
}

void tst_follow::follows_data() {
    QTest::addColumn<QVector<QByteArray>>("said");
    QTest::addColumn<int>("wantRow");
    QTest::addColumn<QString>("wantText");
    QTest::addColumn<int>("wantNote");
    QTest::addColumn<bool>("wantShown");

    const int F = int(FollowNote::Following);
    QTest::newRow("a title") << QVector<QByteArray>{title(3, "Drei"), row(3), state("manual")} << 3 << "T3"
                             << F << true;
    QTest::newRow("then the empty line after it")
        << QVector<QByteArray>{title(3, "Drei"), row(3), title(0), row(3)} << 3 << "" << F << true;
    QTest::newRow("the empty line at another row")
        << QVector<QByteArray>{title(2, "Zwei"), title(0), row(4), state("playing")} << 4 << "" << F << true;
    QTest::newRow("one bundle") << QVector<QByteArray>{oscBundleBytes(
                                       {title(4, "Vier"), row(4), state("paused")})}
                                << 4 << "T4" << F << true;
    QTest::newRow("a title beyond this file keeps the display")
        << QVector<QByteArray>{title(2, "Zwei"), title(9, "Neun"), row(9)} << 2 << "T2"
        << int(FollowNote::Beyond) << true;
    QTest::newRow("back within it") << QVector<QByteArray>{title(9, "Neun"), title(5, "Fünf")} << 5 << "T5"
                                    << F << true;
    QTest::newRow("the empty line beyond it stays on this row")
        << QVector<QByteArray>{title(2, "Zwei"), title(0), row(9)} << 2 << "" << F << true;
    QTest::newRow("the leader's own affairs change nothing")
        << QVector<QByteArray>{title(2, "Zwei"),
                               oscMessageBytes("/velto/speed", {oscFloat(1.04f)}),
                               oscMessageBytes("/velto/file", {oscString("other.srt")}),
                               oscMessageBytes("/velto/refused",
                                               {oscString("/velto/next"), oscString("question")}),
                               oscMessageBytes("/velto/title", {oscString("no row")}),
                               row(3)}
        << 2 << "T2" << F << true;
    // A leader that tells its display is hidden: hidden here too, the title kept under it.
    // (in the leader's order: the display, then the title)
    const QVector<QByteArray> lHide{shownMsg(1), title(3, "Drei"), row(3), state("manual"),
                                    shownMsg(0), title(0),         row(3), state("manual")};
    QTest::newRow("hidden with the leader") << lHide << 3 << "T3" << F << false;
    QTest::newRow("shown again with it")
        << (lHide + QVector<QByteArray>{shownMsg(1), title(3, "Drei"), row(3), state("manual")}) << 3 << "T3"
        << F << true;
    QTest::newRow("its step after hiding shows the display")
        << (lHide +
            QVector<QByteArray>{oscBundleBytes({shownMsg(1), title(4, "Vier"), row(4), state("manual")})})
        << 4 << "T4" << F << true;
    QTest::newRow("hidden in one bundle")
        << QVector<QByteArray>{title(2, "Zwei"),
                               oscBundleBytes({shownMsg(0), title(0), row(2), state("manual")})}
        << 2 << "T2" << F << false;
    QTest::newRow("an empty line that says shown is not hidden")
        << QVector<QByteArray>{shownMsg(1), title(3, "Drei"), shownMsg(1), title(0), row(3)} << 3 << "" << F
        << true;
    QTest::newRow("no file at the leader")
        << QVector<QByteArray>{title(0), row(0), state("none")} << 0 << "" << int(FollowNote::NoFile) << true;
}

void tst_follow::follows() {
    QFETCH(QVector<QByteArray>, said);
    QFETCH(int, wantRow);
    QFETCH(QString, wantText);
    QFETCH(int, wantNote);
    QFETCH(bool, wantShown);
    for (const bool bSrt : {false, true}) {
        open(5, bSrt);
        for (const QByteArray& b : said)
            says(b);
        QCOMPARE(w->griText->currentRow(), wantRow);
        QCOMPARE(shown(), wantText);
        QCOMPARE(int(w->gFollNote), wantNote);
        QCOMPARE(w->fraRows->isVisible(), wantShown);
        QCOMPARE(w->sShow == 1, wantShown);
        // what the operator's next step continues from: the empty line after the row, or the title
        QCOMPARE(w->gShow, wantText.isEmpty() && wantRow > 0);
        if (wantNote == int(FollowNote::Beyond)) QCOMPARE(w->gFollRows, 9);
    }
    QVERIFY2(lWarn.isEmpty(), qPrintable(lWarn.join('\n')));
}

void tst_follow::ownClockStops() {
    open(5, true);
    QVERIFY(w->runCommand(Command::AutoStar));
    QVERIFY(w->gPlay);
    says(title(3, "Drei"));
    QVERIFY(!w->gPlay);
    QCOMPARE(w->griText->currentRow(), 3);
    QCOMPARE(shown(), QString("T3"));
    // the playback clock stands at the row's time in, as a click on it sets it
    QCOMPARE(w->labTime->text(), QString("00:03:00"));
}

void tst_follow::onlyTheLeader() {
    open(5, false);
    says(title(2, "Zwei"));
    QUdpSocket oOther;
    QVERIFY(oOther.bind(QHostAddress::LocalHost, 0));
    says(title(4, "Vier"), &oOther);
    QCOMPARE(foll->gFollOther, 1);
    QCOMPARE(w->griText->currentRow(), 2);
    // A broken datagram of the leader's is told, once a second at most, and changes nothing.
    says("/velto/title\0\0\0\0,i", nullptr);
    says(QByteArray("\xde\xad\xbe\xef", 4));
    QCOMPARE(shown(), QString("T2"));
    QCOMPARE(lWarn.size(), 1);
    QVERIFY2(lWarn.first().startsWith("velto: OSC from the leader 127.0.0.1:"), qPrintable(lWarn.first()));
}

void tst_follow::operatorTakesOver() {
    open(5, false);
    // The leader's empty start changes nothing here; the operator's first steps stay theirs.
    says(oscBundleBytes({title(0), row(0), state("manual")}));
    QVERIFY(w->runCommand(Command::ButtNext));
    QCoreApplication::processEvents();
    foll->fFollTick();
    QCOMPARE(shown(), QString("T1"));
    says(title(2, "Zwei"));
    QVERIFY(w->runCommand(Command::ButtNext));
    QVERIFY(w->runCommand(Command::ButtNext));
    QCOMPARE(shown(), QString("T3"));
    // The leader's state, told again as the answer to a tick's query, does not undo the steps here;
    // its next change does.
    says(oscBundleBytes({title(2, "Zwei"), row(2), state("manual")}));
    QCOMPARE(shown(), QString("T3"));
    says(title(0));
    QCOMPARE(shown(), QString());
    QCOMPARE(w->griText->currentRow(), 2);
}

void tst_follow::waitsForTheFile() {
    open(0, false);
    says(oscBundleBytes({title(4, "Vier"), row(4), state("manual")}));
    QCOMPARE(w->gFollNote, FollowNote::Following);
    titles::load(*w, titles::numbered(5), false);
    // taken at the display's first change or at the latest with the next tick
    foll->fFollTick();
    QCOMPARE(w->griText->currentRow(), 4);
    QCOMPARE(shown(), QString("T4"));

    // Another file opened here shows the leader's title of its own.
    titles::load(*w, titles::numbered(7), true);
    QCOMPARE(w->griText->currentRow(), 0);
    foll->fFollTick();
    QCOMPARE(w->griText->currentRow(), 4);
    QCOMPARE(shown(), QString("T4"));

    // Under a message box the step waits for its answer.
    op->onNext = [this](QWidget*) {
        says(title(5, "Fünf"));
        QCOMPARE(shown(), QString("T4"));
        foll->fFollTick();
        QCOMPARE(shown(), QString("T4"));
        QApplication::activeModalWidget()->close();
    };
    messSkin oMess;
    oMess.fMess(w.get(), w->fraMenu, "a question", w->fL("butOkOk"), "");
    foll->fFollTick();
    QCOMPARE(shown(), QString("T5"));

    // So does hiding with the leader.
    op->onNext = [this](QWidget*) {
        says(oscBundleBytes({shownMsg(0), title(0), row(5), state("manual")}));
        QVERIFY(w->fraRows->isVisible());
        foll->fFollTick();
        QVERIFY(w->fraRows->isVisible());
        QApplication::activeModalWidget()->close();
    };
    oMess.fMess(w.get(), w->fraMenu, "a question", w->fL("butOkOk"), "");
    foll->fFollTick();
    QVERIFY(!w->fraRows->isVisible());
    QCOMPARE(w->sShow, 0);
    // The operator shows this display again; the leader's state told again leaves it shown.
    QVERIFY(w->runCommand(Command::RowsShowOn));
    says(oscBundleBytes({shownMsg(0), title(0), row(5), state("manual")}));
    QVERIFY(w->fraRows->isVisible());
    QCOMPARE(shown(), QString("T5"));
}

void tst_follow::lostAndBack() {
    open(5, false);
    says(oscBundleBytes({title(2, "Zwei"), row(2), state("manual")}));
    QCOMPARE(w->gFollNote, FollowNote::Following);
    // Silent, but not yet for long enough.
    iNow = RemoteFollower::kFollLost;
    foll->fFollTick();
    QCOMPARE(w->gFollNote, FollowNote::Following);
    iNow = RemoteFollower::kFollLost + 1;
    foll->fFollTick();
    QCOMPARE(w->gFollNote, FollowNote::Lost);
    QCOMPARE(
        w->labFoll->text(),
        QString("Leader 127.0.0.1:%1 does not answer: the display stays as it is").arg(lead->localPort()));
    QCOMPARE(shown(), QString("T2"));
    // Meanwhile the operator steps here.
    QVERIFY(w->runCommand(Command::ButtNext));
    QVERIFY(w->runCommand(Command::ButtNext));
    QCOMPARE(shown(), QString("T3"));
    iNow += 5 * RemoteFollower::kFollAsk;
    foll->fFollTick();
    QCOMPARE(w->gFollNote, FollowNote::Lost);

    // The leader restarted on the same port: asked at the next tick, it answers, and its row is
    // shown, the same as before it was lost.
    const quint16 iPort = lead->localPort();
    lead = std::make_unique<QUdpSocket>();
    QVERIFY(lead->bind(QHostAddress::LocalHost, iPort));
    iNow += RemoteFollower::kFollAsk;
    foll->fFollTick();
    QCOMPARE(heard(2), QStringList({"/velto/hello", "/velto/query"}));
    says(title(0));
    says(row(2));
    says(state("manual"));
    QCOMPARE(w->gFollNote, FollowNote::Following);
    QCOMPARE(w->griText->currentRow(), 2);
    QCOMPARE(shown(), QString());
    says(title(2, "Zwei"));
    QCOMPARE(shown(), QString("T2"));
}

void tst_follow::controlBar() {
    open(3, false);
    const QPoint oExit = w->butExit->pos();
    QCOMPARE(w->labFoll->text(),
             QString("Following 127.0.0.1:%1: waiting for its answer").arg(lead->localPort()));
    QVERIFY(w->labFoll->isVisible());
    // After the buttons, which stay where they were; the bar grows by the note.
    QVERIFY(w->labFoll->x() > oExit.x());
    QCOMPARE(w->fraMenu->width(), w->labFoll->x() + w->labFoll->width() + 10);
    says(title(7, "Sieben"));
    QCOMPARE(w->labFoll->text(),
             QString("Following 127.0.0.1:%1: its title 7 is not in this file").arg(lead->localPort()));
    QCOMPARE(w->labFoll->width(), w->labFoll->fontMetrics().horizontalAdvance(w->labFoll->text()) + 12);
    QCOMPARE(w->butExit->pos(), oExit);
    // A new layout of the bar (a .srt file) keeps the note.
    titles::load(*w, titles::numbered(3), true);
    QVERIFY(w->labFoll->isVisible());
    QVERIFY(w->labFoll->x() > w->butExit->x());
    // Once nothing is followed, the bar is the one of a window that never followed.
    foll.reset();
    QVERIFY(!w->labFoll->isVisible());
    titles::load(*w, titles::numbered(3), false);
    QCOMPARE(w->fraMenu->width(), 376);
}

void tst_follow::leaders_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("want"); // the endpoint, or the start of the message
    QTest::newRow("a port") << "9000"
                            << "127.0.0.1:9000";
    QTest::newRow("an address") << "127.0.0.2:9000"
                                << "127.0.0.2:9000";
    QTest::newRow("a name") << "localhost:9001"
                            << "127.0.0.1:9001";
    QTest::newRow("IPv6") << "[::1]:9000"
                          << "[::1]:9000";
    QTest::newRow("no port") << "localhost"
                             << "bad port 'localhost'";
    QTest::newRow("bad port") << "localhost:0"
                              << "bad port '0' (1 to 65535)";
    QTest::newRow("short numeric") << "10.1:9000"
                                   << "bad address '10.1'";
    QTest::newRow("unknown name") << "no-such-host.invalid:9000"
                                  << "cannot find the host 'no-such-host.invalid'";
    QTest::newRow("empty") << ""
                           << "bad port ''";
}

void tst_follow::leaders() {
    QFETCH(QString, given);
    QFETCH(QString, want);
    RemoteEndpoint e;
    QString sErro;
    QString sName;
    if (resolveFollowLeader(given, true, &e, &sName, &sErro)) {
        QCOMPARE(remoteEndpointText(e.address, e.port), want);
        QCOMPARE(sName, given.contains("localhost") ? given : want);
        // without the lookup, a name is taken as it stands
        QVERIFY(resolveFollowLeader(given, false, nullptr, nullptr, nullptr));
    } else {
        QVERIFY2(sErro.startsWith(want), qPrintable(sErro));
        QCOMPARE(resolveFollowLeader(given, false, nullptr, nullptr, nullptr), given.contains(".invalid"));
    }
}

QTEST_MAIN(tst_follow)
#include "tst_follow.moc"
