// The command table walked from both of its ends: every key of the key map and every remote
// address gives the command its row names, and every command has an operation in the window; the
// remote control, given a stand-in for the window, hands every address's command to it.

#include "CommandTable.h"
#include "KeyMap.h"
#include "OscPacket.h"
#include "RemoteCommand.h"
#include "RemoteControl.h"
#include "Velto_winMain.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSet>
#include <QUdpSocket>
#include <QtTest>

namespace {

// The window as the remote sees it, keeping the commands it is given.
class FaceStandIn : public QObject, public CommandFace {
public:
    // Records the command with its value and reports it as run. Nothing is carried out, so a test
    // reads the outcome from lRun, in order of arrival.
    bool runCommand(Command pId, int pValue) override {
        lRun.append({pId, pValue});
        return true;
    }
    ShownView shownView() override { return {}; }
    int shownRate() const override { return 10000; }
    int shownSuggest() const override { return 0; }
    QObject* faceOwner() override { return this; }
    // The callbacks are dropped, so no change of state is ever reported back through them.
    void watchShown(QObject*, std::function<void()>, std::function<void()>, std::function<void()>) override {}
    int shownTitles() const override { return 0; }
    void showFollow(FollowNote, const QString&, int) override {}
    CommandRefusal commandRefusal(Command, int) const override { return CommandRefusal::None; }
    void watchJump(QObject*, std::function<void()>) override {}
    void watchMarks(QObject*, std::function<void()>) override {}
    QVector<QPair<Command, int>> lRun;
};

// One message as the remote gets it: the address and the arguments its row takes.
OscMessage orderFor(const CommandName& pRow, int* pValue) {
    // pValue receives what the decoded order should carry; it stays 0 for a row that takes no
    // argument.
    OscMessage m;
    m.address = pRow.address;
    *pValue = 0;
    switch (pRow.args) {
    // A row number passes through unchanged: 7 sent as an integer is expected as 7.
    case CommandArgs::Row:
        m.tags = "i";
        m.args = {oscInt(7)};
        *pValue = 7;
        break;
    // The rate travels as a float but is expected as a whole number of ten-thousandths: 1.0
    // becomes 10000.
    case CommandArgs::Rate:
        m.tags = "f";
        m.args = {oscFloat(1.0f)};
        *pValue = 10000;
        break;
    case CommandArgs::Button:
    case CommandArgs::Clear:
        break;
    }
    return m;
}

} // namespace

class tst_commands : public QObject {
    Q_OBJECT
private slots:
    void everyCommandHasItsRow();
    void everyKeyReachesItsRow();
    void everyAddressReachesItsRow();
    void theRemoteHandsEveryAddressOn();
};

void tst_commands::everyCommandHasItsRow() {
    for (int i = 1; i < int(Command::Count); ++i) {
        const auto c = Command(i);
        // Looking up number i must give the row whose id is i, so a missing or misplaced row fails
        // here.
        QCOMPARE(int(commandName(c).id), i);
        // The name is checked before the next check uses it as its message; the number identifies
        // the row here, as the name may be null.
        QVERIFY2(commandName(c).name && *commandName(c).name, qPrintable(QString::number(i)));
        QVERIFY2(winMain::commandBound(c), commandName(c).name);
    }
    QVERIFY(!winMain::commandBound(Command::None));
    QVERIFY(!winMain::commandBound(Command::Count));
    // Count is one past the last command, and looking it up must fall back to the row of None.
    QCOMPARE(int(commandName(Command::Count).id), int(Command::None));
}

void tst_commands::everyKeyReachesItsRow() {
    // Indexed by the number of the KeyState, so the order here must follow that enum; the keyState
    // comparison in the loop confirms it for each state used.
    const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                          Qt::KeypadModifier};
    int n = 0;
    const KeyBinding* keys = keyBindings(&n);
    QVERIFY(n > 40);
    QSet<QPair<int, int>> seen;
    for (int i = 0; i < n; ++i) {
        const KeyBinding& k = keys[i];
        const QString what = QString("key %1 in state %2").arg(k.key, 0, 16).arg(int(k.state));
        // The same key may appear under different states, but a pair of state and key only once.
        QVERIFY2(!seen.contains({int(k.state), k.key}), qPrintable(what + " twice"));
        seen.insert({int(k.state), k.key});
        // Other has no entry in mods, so it must be ruled out before the state is used as an
        // index.
        QVERIFY2(k.state != KeyState::Other, qPrintable(what));
        const Qt::KeyboardModifiers m = mods[int(k.state)];
        QCOMPARE(keyState(m), k.state);
        // The first flag decides here: true gives AutoStar, false gives ButtNext with either value
        // of the second.
        if (k.startOrNext) {
            QCOMPARE(keyCommand(k.key, m, true, true), Command::AutoStar);
            QCOMPARE(keyCommand(k.key, m, false, true), Command::ButtNext);
            QCOMPARE(keyCommand(k.key, m, false, false), Command::ButtNext);
        } else if (k.markLoaded) {
            // The second flag decides here: the key marks rows when it is true and gives no
            // command when both are false.
            QCOMPARE(keyCommand(k.key, m, false, true), Command::GridMarkRows);
            QCOMPARE(keyCommand(k.key, m, true, true), Command::GridMarkRows);
            QCOMPARE(keyCommand(k.key, m, false, false), Command::None);
        } else {
            QVERIFY2(k.command != Command::None, qPrintable(what));
            // An ordinary key gives its one command in all four combinations of the flags.
            for (const bool bAuto : {false, true})
                for (const bool bGrid : {false, true})
                    QCOMPARE(keyCommand(k.key, m, bAuto, bGrid), k.command);
            QVERIFY2(winMain::commandBound(k.command), qPrintable(what));
        }
    }
}

void tst_commands::everyAddressReachesItsRow() {
    QSet<QByteArray> seen;
    for (int i = 1; i < int(Command::Count); ++i) {
        const CommandName& c = commandName(Command(i));
        if (!c.address) continue;
        const QByteArray address(c.address);
        QVERIFY2(!seen.contains(address), c.address);
        seen.insert(address);
        // The round trip from id to address must lead back to the same id.
        QCOMPARE(commandAt(address), c.id);
        int want = 0;
        const OscMessage m = orderFor(c, &want);
        QVector<RemoteOrder> o;
        QCOMPARE(remoteOrders(m, &o), RemoteFault::None);
        QCOMPARE(o.size(), 1);
        QCOMPARE(o[0].command, c.id);
        QCOMPARE(o[0].value, want);
        QVERIFY2(winMain::commandBound(o[0].command), c.address);
    }
    // The remote's whole vocabulary, none lost on the way into the table, each in the help.
    QCOMPARE(seen.size(), 16);
    QFile oHelp(QStringLiteral(VELTO_SOURCE_DIR "/Help/Velto_Help_En.htm"));
    QVERIFY(oHelp.open(QIODevice::ReadOnly));
    const QByteArray sHelp = oHelp.readAll();
    // Joined after the count, so the 16 covers only addresses taken from command rows; these two
    // are just looked up in the help.
    seen << "/velto/query"
         << "/velto/hello";
    for (const QByteArray& a : qAsConst(seen))
        QVERIFY2(sHelp.contains("<b>" + a) || sHelp.contains(">" + a + "<") || sHelp.contains(">" + a + " "),
                 a.constData());
    // A near miss or an empty address must give None, not the closest row.
    QCOMPARE(commandAt("/velto/nexts"), Command::None);
    QCOMPARE(commandAt(""), Command::None);
}

void tst_commands::theRemoteHandsEveryAddressOn() {
    // Declared before the remote, which is given its address, so it is destroyed after it.
    FaceStandIn face;
    RemoteControl remote(&face);
    QString sErro;
    // Port 0 lets the system choose a free port; fRemoPort tells the sender which one.
    QVERIFY2(remote.fRemoBind({QHostAddress(QHostAddress::LocalHost), 0}, &sErro), qPrintable(sErro));
    QUdpSocket sock;
    QVector<QPair<Command, int>> want;
    for (int i = 1; i < int(Command::Count); ++i) {
        const CommandName& c = commandName(Command(i));
        if (!c.address) continue;
        int iValue = 0;
        const OscMessage m = orderFor(c, &iValue);
        const QByteArray b = oscMessageBytes(m.address, m.args);
        want.append({c.id, iValue});
        // Taken before sending, so a rise in the counter shows that this datagram was read.
        const int iBefore = remote.gRemoPack;
        QCOMPARE(sock.writeDatagram(b, QHostAddress::LocalHost, remote.fRemoPort()), qint64(b.size()));
        QDeadlineTimer oLimit(10000);
        while (remote.gRemoPack == iBefore && !oLimit.hasExpired()) {
            // The socket is read directly, without an event loop; the loop sleeps 1 ms only when
            // nothing has arrived, for up to 10 seconds per address.
            remote.fRemoRead();
            if (remote.gRemoPack == iBefore) QTest::qSleep(1);
        }
        QVERIFY2(remote.gRemoPack > iBefore, c.address);
        // Compared after each message, so an order dropped or handed over twice fails at its own
        // address.
        QCOMPARE(face.lRun.size(), want.size());
        QCOMPARE(int(face.lRun.last().first), int(c.id));
        QCOMPARE(face.lRun.last().second, iValue);
    }
    QCOMPARE(face.lRun, want);
}

QTEST_MAIN(tst_commands)
#include "tst_commands.moc"
