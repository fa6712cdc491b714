// OSC packets from outside and what the remote control makes of them: every malformation is
// refused whole, what is written reads back the same, commands need their exact type tags, the
// feedback peers expire and stay few, complaints come once a second.

#include "OscPacket.h"
#include "RemoteCommand.h"

#include <QTest>

class tst_osc : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void malformed_data();
    void malformed();
    void bundles();
    void orders_data();
    void orders();
    void feedbackBytes();
    void peers();
    void gate();
    void safeText();
};

namespace {

QByteArray msg(const QByteArray& pAddress, const QVector<OscArgument>& pArgs = {}) {
    return oscMessageBytes(pAddress, pArgs);
}

QByteArray raw(std::initializer_list<int> pBytes) {
    QByteArray b;
    for (int c : pBytes)
        b += char(c);
    return b;
}

} // namespace

void tst_osc::roundTrip() {
    OscArgument blob;
    blob.tag = 'b';
    blob.bytes = QByteArray("\x00\x01\x02\xff\x05", 5);
    OscArgument i64;
    i64.tag = 'h';
    i64.integer = -1234567890123LL;
    OscArgument dbl;
    dbl.tag = 'd';
    dbl.real = -2.5e100;
    OscArgument tru;
    tru.tag = 'T';
    const QVector<OscArgument> lArgs = {oscInt(-7),
                                        oscInt(2147483647),
                                        oscFloat(1.5f),
                                        oscString(""),
                                        oscString("abc"),
                                        oscString("four"),
                                        blob,
                                        i64,
                                        dbl,
                                        tru,
                                        oscString("é")};
    const QByteArray b = msg("/velto/x", lArgs);
    QCOMPARE(b.size() % 4, 0);
    const OscPacket p = parseOscPacket(b);
    QCOMPARE(p.error, OscError::None);
    QCOMPARE(p.messages.size(), 1);
    const OscMessage& m = p.messages[0];
    QCOMPARE(m.address, QByteArray("/velto/x"));
    QCOMPARE(m.tags, QByteArray("iifsssbhdTs"));
    QCOMPARE(m.args[0].integer, -7);
    QCOMPARE(m.args[1].integer, 2147483647);
    QCOMPARE(m.args[2].real, 1.5);
    QCOMPARE(m.args[3].bytes, QByteArray());
    QCOMPARE(m.args[4].bytes, QByteArray("abc"));
    QCOMPARE(m.args[5].bytes, QByteArray("four"));
    QCOMPARE(m.args[6].bytes, blob.bytes);
    QCOMPARE(m.args[7].integer, i64.integer);
    QCOMPARE(m.args[8].real, dbl.real);
    QCOMPARE(m.args[10].bytes, QByteArray("é"));
    // Written again, the same bytes.
    QCOMPARE(oscMessageBytes(m), b);
    // The known layout of one message: "/velto/goto" fills 12 bytes, ",i" 4, the int 4.
    QCOMPARE(msg("/velto/goto", {oscInt(3)}), QByteArray("/velto/goto\0,i\0\0\0\0\0\3", 20));
    // Without a type tag string (early senders): no arguments.
    const OscPacket old = parseOscPacket(QByteArray("/velto/next\0", 12));
    QCOMPARE(old.error, OscError::None);
    QCOMPARE(old.messages[0].tags, QByteArray());
}

void tst_osc::malformed_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<OscError>("error");
    const QByteArray next = msg("/velto/next");
    const QByteArray go = msg("/velto/goto", {oscInt(3)});
    QTest::newRow("empty") << QByteArray() << OscError::Truncated;
    QTest::newRow("not a multiple of four") << next + "x" << OscError::Unaligned;
    QTest::newRow("truncated int") << go.left(go.size() - 4) << OscError::Truncated;
    QTest::newRow("truncated inside the tags")
        << go.left(12) + QByteArray(",ii\0", 4) + QByteArray(4, 1) << OscError::Truncated;
    QTest::newRow("address without terminator") << QByteArray("/velto/nexxt", 12) << OscError::Unterminated;
    QTest::newRow("tags without terminator") << QByteArray("/velto/next\0,iii", 16) << OscError::Unterminated;
    QTest::newRow("string argument without terminator")
        << QByteArray("/a\0\0,s\0\0abcd", 12) << OscError::Unterminated;
    QTest::newRow("padding not zero") << QByteArray("/velto/next\0,\0\0x", 16) << OscError::BadPadding;
    QTest::newRow("no slash") << QByteArray("velto/next\0\0,\0\0\0", 16) << OscError::BadAddress;
    QTest::newRow("control byte in address")
        << QByteArray("/vel\x01o/next\0,\0\0\0", 16) << OscError::BadAddress;
    QTest::newRow("tags without comma") << QByteArray("/velto/next\0i\0\0\0", 16) << OscError::BadTypeTag;
    QTest::newRow("unknown tag") << QByteArray("/velto/next\0,q\0\0", 16) << OscError::BadTypeTag;
    QTest::newRow("array tag") << QByteArray("/a\0\0,[i]\0\0\0\0\0\0\0\0\1", 16) << OscError::BadTypeTag;
    QTest::newRow("trailing bytes") << next + QByteArray(4, 0) << OscError::Trailing;
    QTest::newRow("negative blob") << QByteArray("/a\0\0,b\0\0", 8) + raw({0xff, 0xff, 0xff, 0xfc})
                                   << OscError::Truncated;
    QTest::newRow("blob longer than packet")
        << QByteArray("/a\0\0,b\0\0", 8) + raw({0, 0, 0, 8}) + "abcd" << OscError::Truncated;
    QTest::newRow("over 64 KiB") << msg("/a", {oscString(QByteArray(70000, 'x'))}) << OscError::TooLarge;
    QTest::newRow("exactly 64 KiB is read")
        << msg("/a", {oscString(QByteArray(65536 - 9, 'x'))}) << OscError::None;
    QByteArray deep = next;
    for (int i = 0; i < kOscMaxDepth + 1; ++i)
        deep = oscBundleBytes({deep});
    QTest::newRow("bundles too deep") << deep << OscError::TooDeep;
    QTest::newRow("bundle header only") << QByteArray("#bundle\0\0\0\0\0", 12) << OscError::Truncated;
    QTest::newRow("bundle element longer than bundle")
        << oscBundleBytes({next}).left(16) + raw({0, 0, 0, 32}) + next << OscError::Truncated;
    QTest::newRow("bundle element of size 0")
        << oscBundleBytes({}) + raw({0, 0, 0, 0}) << OscError::BadBundle;
    QTest::newRow("bundle element size not aligned")
        << oscBundleBytes({}) + raw({0, 0, 0, 6}) + next.left(8) << OscError::BadBundle;
    QTest::newRow("one bad message refuses the bundle")
        << oscBundleBytes({next, QByteArray("/velto/next\0,q\0\0", 16)}) << OscError::BadTypeTag;
    QVector<QByteArray> many(kOscMaxMessages + 1, next);
    QTest::newRow("too many messages") << oscBundleBytes(many) << OscError::TooMany;
}

void tst_osc::malformed() {
    QFETCH(QByteArray, bytes);
    QFETCH(OscError, error);
    const OscPacket p = parseOscPacket(bytes);
    QCOMPARE(p.error, error);
    if (error != OscError::None) QVERIFY(p.messages.isEmpty());
    QVERIFY(qstrlen(oscErrorText(error)) > 0);
}

void tst_osc::bundles() {
    const QByteArray next = msg("/velto/next");
    const QByteArray prev = msg("/velto/prev");
    QByteArray nested = oscBundleBytes({next, oscBundleBytes({prev, oscBundleBytes({next})}), prev});
    const OscPacket p = parseOscPacket(nested);
    QCOMPARE(p.error, OscError::None);
    QStringList lAddr;
    for (const OscMessage& m : p.messages)
        lAddr << QString::fromLatin1(m.address);
    QCOMPARE(lAddr, QStringList({"/velto/next", "/velto/prev", "/velto/next", "/velto/prev"}));
    QCOMPARE(parseOscPacket(oscBundleBytes({})).messages.size(), 0);
    QCOMPARE(parseOscPacket(oscBundleBytes({})).error, OscError::None);
    // As deep as allowed still reads.
    QByteArray deep = next;
    for (int i = 0; i < kOscMaxDepth; ++i)
        deep = oscBundleBytes({deep});
    QCOMPARE(parseOscPacket(deep).error, OscError::None);
    QVector<QByteArray> many(kOscMaxMessages, next);
    QCOMPARE(parseOscPacket(oscBundleBytes(many)).messages.size(), kOscMaxMessages);
}

void tst_osc::orders_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<RemoteFault>("fault");
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("value");
    const struct {
        const char* address;
        Command command;
    } plain[] = {{"/velto/next", Command::ButtNext},   {"/velto/prev", Command::ButtPrev},
                 {"/velto/blank", Command::ButtBlan},  {"/velto/show", Command::RowsShowOn},
                 {"/velto/hide", Command::RowsHide},   {"/velto/play", Command::AutoPlay},
                 {"/velto/pause", Command::AutoPaus},  {"/velto/faster", Command::AutoAcce},
                 {"/velto/slower", Command::AutoDece}, {"/velto/jump", Command::AutoJump},
                 {"/velto/back", Command::AutoBack},   {"/velto/clear", Command::ClearGrid}};
    for (const auto& c : plain) {
        QTest::newRow(c.address) << msg(c.address) << RemoteFault::None << c.command << 0;
        // A tablet's button: the press is the command, the release a message that does nothing.
        OscArgument t, f;
        t.tag = 'T';
        f.tag = 'F';
        QTest::addRow("%s pressed 1.0", c.address)
            << msg(c.address, {oscFloat(1)}) << RemoteFault::None << c.command << 0;
        QTest::addRow("%s released 0.0", c.address)
            << msg(c.address, {oscFloat(0)}) << RemoteFault::None << Command::None << 0;
        QTest::addRow("%s T", c.address) << msg(c.address, {t}) << RemoteFault::None << c.command << 0;
        QTest::addRow("%s F", c.address) << msg(c.address, {f}) << RemoteFault::None << Command::None << 0;
        QTest::addRow("%s two numbers", c.address) << msg(c.address, {oscFloat(1), oscFloat(1)})
                                                   << RemoteFault::WrongArguments << Command::None << 0;
        QTest::addRow("%s string", c.address)
            << msg(c.address, {oscString("1")}) << RemoteFault::WrongArguments << Command::None << 0;
        if (c.command != Command::ClearGrid) {
            QTest::addRow("%s 1", c.address)
                << msg(c.address, {oscInt(1)}) << RemoteFault::None << c.command << 0;
            QTest::addRow("%s 0", c.address)
                << msg(c.address, {oscInt(0)}) << RemoteFault::None << Command::None << 0;
        }
    }
    QTest::newRow("goto 7") << msg("/velto/goto", {oscInt(7)}) << RemoteFault::None << Command::GridGotoRow
                            << 7;
    QTest::newRow("goto -2") << msg("/velto/goto", {oscInt(-2)}) << RemoteFault::None << Command::GridGotoRow
                             << -2;
    QTest::newRow("goto alone") << msg("/velto/goto") << RemoteFault::WrongArguments << Command::None << 0;
    QTest::newRow("goto float") << msg("/velto/goto", {oscFloat(7)}) << RemoteFault::WrongArguments
                                << Command::None << 0;
    QTest::newRow("goto two") << msg("/velto/goto", {oscInt(7), oscInt(8)}) << RemoteFault::WrongArguments
                              << Command::None << 0;
    QTest::newRow("clear 1") << msg("/velto/clear", {oscInt(1)}) << RemoteFault::None << Command::ClearGrid
                             << 1;
    QTest::newRow("clear 0") << msg("/velto/clear", {oscInt(0)}) << RemoteFault::None << Command::ClearGrid
                             << 0;
    QTest::newRow("clear string") << msg("/velto/clear", {oscString("1")}) << RemoteFault::WrongArguments
                                  << Command::None << 0;
    QTest::newRow("unknown") << msg("/velto/nexts") << RemoteFault::UnknownAddress << Command::None << 0;
    QTest::newRow("case") << msg("/Velto/next") << RemoteFault::UnknownAddress << Command::None << 0;
    // Patterns would reach every command at once, /velto/clear among them.
    QTest::newRow("pattern") << msg("/velto/*") << RemoteFault::UnknownAddress << Command::None << 0;
}

void tst_osc::orders() {
    QFETCH(QByteArray, bytes);
    QFETCH(RemoteFault, fault);
    QFETCH(Command, command);
    QFETCH(int, value);
    const OscPacket p = parseOscPacket(bytes);
    QCOMPARE(p.messages.size(), 1);
    RemoteOrder o;
    QCOMPARE(remoteOrder(p.messages[0], &o), fault);
    if (fault != RemoteFault::None) return;
    QCOMPARE(o.command, command);
    QCOMPARE(o.value, value);
}

void tst_osc::feedbackBytes() {
    const OscPacket t = parseOscPacket(remoteTitleBytes(12, QString::fromUtf8("Grüß <b>")));
    QCOMPARE(t.error, OscError::None);
    QCOMPARE(t.messages[0].address, QByteArray("/velto/title"));
    QCOMPARE(t.messages[0].tags, QByteArray("is"));
    QCOMPARE(t.messages[0].args[0].integer, 12);
    QCOMPARE(QString::fromUtf8(t.messages[0].args[1].bytes), QString::fromUtf8("Grüß <b>"));
    QCOMPARE(remoteStateBytes("paused"), QByteArray("/velto/state\0\0\0\0,s\0\0paused\0\0", 28));
}

void tst_osc::peers() {
    RemotePeers o;
    o.touch("127.0.0.1", 5000, 0);
    o.touch("127.0.0.1", 5001, 1000);
    o.touch("127.0.0.1", 5000, 2000); // heard again: one entry, its time renewed
    QCOMPARE(o.alive(2000).size(), 2);
    // Ten minutes after its last message a peer is still served, a moment later no more.
    QCOMPARE(o.alive(1000 + RemotePeers::kLife).size(), 2);
    const auto l = o.alive(1001 + RemotePeers::kLife);
    QCOMPARE(l.size(), 1);
    QCOMPARE(l[0].port, quint16(5000));
    // Many senders: the latest kMaxPeers stay.
    RemotePeers m;
    for (int i = 0; i < 40; ++i)
        m.touch("10.0.0.1", quint16(6000 + i), i);
    const auto lm = m.alive(100);
    QCOMPARE(lm.size(), RemotePeers::kMaxPeers);
    for (const auto& p : lm)
        QVERIFY(p.port >= 6000 + 40 - RemotePeers::kMaxPeers);
}

void tst_osc::gate() {
    RateGate g;
    int iHeld = -1;
    QVERIFY(g.pass(5000, &iHeld));
    QCOMPARE(iHeld, 0);
    QVERIFY(!g.pass(5001, &iHeld));
    QVERIFY(!g.pass(5999, &iHeld));
    QVERIFY(g.pass(6000, &iHeld));
    QCOMPARE(iHeld, 2);
    QVERIFY(g.pass(9000, &iHeld));
    QCOMPARE(iHeld, 0);
    // Held ones are told once the second is over, and only then.
    QCOMPARE(g.wait(9000), 0);
    QVERIFY(!g.pass(9100, &iHeld));
    QVERIFY(!g.pass(9200, &iHeld));
    QCOMPARE(g.wait(9200), 800);
    QCOMPARE(g.held(9999), 0);
    QCOMPARE(g.held(10000), 2);
    QCOMPARE(g.held(12000), 0);
    // Told: the next note waits a second from then.
    QVERIFY(!g.pass(10500, &iHeld));
    QVERIFY(g.pass(11000, &iHeld));
    QCOMPARE(iHeld, 1);
}

void tst_osc::safeText() {
    QCOMPARE(remoteSafeText("/velto/x"), QString("/velto/x"));
    QCOMPARE(remoteSafeText(QByteArray("/a\x1b[2J\\\xff", 8)), QString("/a\\x1b[2J\\x5c\\xff"));
    QCOMPARE(remoteSafeText(QByteArray(100, 'a'), 4), QString("aaaa..."));
}

QTEST_GUILESS_MAIN(tst_osc)
#include "tst_osc.moc"
