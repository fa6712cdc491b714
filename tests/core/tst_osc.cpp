// OSC packets from outside and what the remote control makes of them: every malformation is
// refused whole, what is written reads back the same, each message takes its arguments as senders
// send them and nothing else, patterns reach what they match but the reset, bundles carry their
// time tags, the feedback peers expire and stay few, complaints come once a second.

#include "OscPacket.h"
#include "RemoteCommand.h"

#include <QTest>

#include <cmath>

// Checks the way from raw packet bytes to orders and back. Packets are built with oscMessageBytes
// and oscBundleBytes, or spelled out byte by byte where a writer would not produce the fault, then
// read by parseOscPacket. The order tests go one step further: ordersText hands the single parsed
// message to remoteOrders and turns the result into a line of text that the table rows can state.
// The tests share no state. The classes that depend on time get it as plain numbers, so no test
// here waits for a real clock.
class tst_osc : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each slot as a test, but a slot whose name ends in _data fills the table for
    // the slot named before the suffix. Rename both together, or the test loses its rows.
    void roundTrip();
    void malformed_data();
    void malformed();
    void bundles();
    void orders_data();
    void orders();
    void patterns_data();
    void patterns();
    void timeTags();
    void feedbackBytes();
    void peers();
    void gate();
    void answerBudget();
    void safeText();
};

namespace {

QByteArray msg(const QByteArray& pAddress, const QVector<OscArgument>& pArgs = {}) {
    return oscMessageBytes(pAddress, pArgs);
}

// Takes ints so that values above 127, such as 0xff, can be listed without a narrowing error; the
// cast then keeps the low byte.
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
    // The length is given because the first byte is zero: taken as a C string this blob would be
    // empty. Five bytes also force three bytes of padding.
    blob.bytes = QByteArray("\x00\x01\x02\xff\x05", 5);
    const OscArgument i64 = oscInt64(-1234567890123LL);
    const OscArgument dbl = oscDouble(-2.5e100);
    const OscArgument tru = oscTag('T');
    // The strings cover the padding cases: "" takes 4 bytes and "abc" 4, but "four" takes 8, since
    // the terminating zero needs a group of its own. The T in the middle has a tag but no argument
    // bytes, so the string after it shows that the reader did not move on for it.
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
    // Every part of a message is filled up to a multiple of four, so the sum is one too.
    QCOMPARE(b.size() % 4, 0);
    const OscPacket p = parseOscPacket(b);
    QCOMPARE(p.error, OscError::None);
    QCOMPARE(p.messages.size(), 1);
    const OscMessage& m = p.messages[0];
    QCOMPARE(m.address, QByteArray("/velto/x"));
    QCOMPARE(m.tags, QByteArray("iifsssbhdTs"));
    // The indexes follow the tag string above, one argument for each tag; T holds place 9 although
    // it brings no bytes, so "é" is number 10.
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
    // Each row breaks one rule and names the error that must come out. Sizes are kept to multiples
    // of four where alignment is not the point, as otherwise Unaligned could hide the fault meant.
    QTest::newRow("empty") << QByteArray() << OscError::Truncated;
    QTest::newRow("not a multiple of four") << next + "x" << OscError::Unaligned;
    // The 20 bytes lose their last 4: address and ",i" stay, the int they promise is gone.
    QTest::newRow("truncated int") << go.left(go.size() - 4) << OscError::Truncated;
    // Two ints are announced and four bytes follow, enough for the first only.
    QTest::newRow("truncated inside the tags")
        << go.left(12) + QByteArray(",ii\0", 4) + QByteArray(4, 1) << OscError::Truncated;
    // Twelve characters fill the twelve bytes exactly, which leaves no zero to end the address.
    QTest::newRow("address without terminator") << QByteArray("/velto/nexxt", 12) << OscError::Unterminated;
    QTest::newRow("tags without terminator") << QByteArray("/velto/next\0,iii", 16) << OscError::Unterminated;
    QTest::newRow("string argument without terminator")
        << QByteArray("/a\0\0,s\0\0abcd", 12) << OscError::Unterminated;
    // The tag string ends properly after the comma, but its last filler byte is 'x'.
    QTest::newRow("padding not zero") << QByteArray("/velto/next\0,\0\0x", 16) << OscError::BadPadding;
    QTest::newRow("no slash") << QByteArray("velto/next\0\0,\0\0\0", 16) << OscError::BadAddress;
    QTest::newRow("control byte in address")
        << QByteArray("/vel\x01o/next\0,\0\0\0", 16) << OscError::BadAddress;
    QTest::newRow("tags without comma") << QByteArray("/velto/next\0i\0\0\0", 16) << OscError::BadTypeTag;
    QTest::newRow("unknown tag") << QByteArray("/velto/next\0,q\0\0", 16) << OscError::BadTypeTag;
    QTest::newRow("array tag") << QByteArray("/a\0\0,[i]\0\0\0\0\0\0\0\0\1", 16) << OscError::BadTypeTag;
    QTest::newRow("trailing bytes") << next + QByteArray(4, 0) << OscError::Trailing;
    // Read as a signed number the size is -4. It is a multiple of four, so only the check against
    // the bytes left can refuse it.
    QTest::newRow("negative blob") << QByteArray("/a\0\0,b\0\0", 8) + raw({0xff, 0xff, 0xff, 0xfc})
                                   << OscError::Truncated;
    QTest::newRow("blob longer than packet")
        << QByteArray("/a\0\0,b\0\0", 8) + raw({0, 0, 0, 8}) + "abcd" << OscError::Truncated;
    QTest::newRow("over 64 KiB") << msg("/a", {oscString(QByteArray(70000, 'x'))}) << OscError::TooLarge;
    // The address takes 4 bytes, ",s" takes 4, and 65527 characters with their zero take 65528:
    // together 65536, the largest size that is read. One more group would be refused.
    QTest::newRow("exactly 64 KiB is read")
        << msg("/a", {oscString(QByteArray(65536 - 9, 'x'))}) << OscError::None;
    QByteArray deep = next;
    // One wrapping more than the limit; the test bundles() wraps exactly kOscMaxDepth times and
    // must succeed, so the two together fix the boundary.
    for (int i = 0; i < kOscMaxDepth + 1; ++i)
        deep = oscBundleBytes({deep});
    QTest::newRow("bundles too deep") << deep << OscError::TooDeep;
    // The word "#bundle" with its zero takes 8 bytes, and only 4 of the 8 bytes of the time tag
    // follow.
    QTest::newRow("bundle header only") << QByteArray("#bundle\0\0\0\0\0", 12) << OscError::Truncated;
    // The first 16 bytes are the bundle's header, word and time tag. The element's size is then
    // replaced by 32, more than what follows.
    QTest::newRow("bundle element longer than bundle")
        << oscBundleBytes({next}).left(16) + raw({0, 0, 0, 32}) + next << OscError::Truncated;
    // An empty bundle is just the header, so bytes appended to it stand where the first element's
    // size is read.
    QTest::newRow("bundle element of size 0")
        << oscBundleBytes({}) + raw({0, 0, 0, 0}) << OscError::BadBundle;
    // Eight bytes follow a size of 6, so the element is not short; the size itself is what is
    // refused.
    QTest::newRow("bundle element size not aligned")
        << oscBundleBytes({}) + raw({0, 0, 0, 6}) + next.left(8) << OscError::BadBundle;
    // The first message is good and is read before the bad one, yet malformed() demands an empty
    // list: nothing from a refused packet may be acted on.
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
    // Rows with OscError::None are good packets at a limit and do carry messages, hence the
    // condition.
    if (error != OscError::None) QVERIFY(p.messages.isEmpty());
    // Asked for None as well, so each error used in the table must have a text.
    QVERIFY(qstrlen(oscErrorText(error)) > 0);
}

void tst_osc::bundles() {
    const QByteArray next = msg("/velto/next");
    const QByteArray prev = msg("/velto/prev");
    // Messages come out as one flat list in the order they are written, inner bundles in their
    // place: next, then prev and next from the two inner levels, then the outer prev.
    QByteArray nested = oscBundleBytes({next, oscBundleBytes({prev, oscBundleBytes({next})}), prev});
    const OscPacket p = parseOscPacket(nested);
    QCOMPARE(p.error, OscError::None);
    QStringList lAddr;
    for (const OscMessage& m : p.messages)
        lAddr << QString::fromLatin1(m.address);
    QCOMPARE(lAddr, QStringList({"/velto/next", "/velto/prev", "/velto/next", "/velto/prev"}));
    // An empty bundle is valid. An empty message list therefore does not mean failure; only the
    // error field tells.
    QCOMPARE(parseOscPacket(oscBundleBytes({})).messages.size(), 0);
    QCOMPARE(parseOscPacket(oscBundleBytes({})).error, OscError::None);
    // As deep as allowed still reads.
    QByteArray deep = next;
    for (int i = 0; i < kOscMaxDepth; ++i)
        deep = oscBundleBytes({deep});
    QCOMPARE(parseOscPacket(deep).error, OscError::None);
    // Exactly the limit passes; the table of malformed packets has the row with one more.
    QVector<QByteArray> many(kOscMaxMessages, next);
    QCOMPARE(parseOscPacket(oscBundleBytes(many)).messages.size(), kOscMaxMessages);
}

namespace {

// The orders as one line: "next prev", "goto=5", "-" for a release; the fault's name otherwise.
QString ordersText(const QByteArray& pBytes) {
    // Joins parser and order table in one call, so a row can state the expected outcome as text.
    // The packet must hold exactly one message, which also guards the access to messages[0]; a
    // bundle of two would read "malformed".
    const OscPacket p = parseOscPacket(pBytes);
    if (p.error != OscError::None || p.messages.size() != 1) return "malformed";
    QVector<RemoteOrder> l;
    const RemoteFault f = remoteOrders(p.messages[0], &l);
    if (f == RemoteFault::UnknownAddress) return "unknown";
    if (f == RemoteFault::WrongArguments) return "wrong";
    QStringList out;
    for (const RemoteOrder& o : l) {
        // Query and hello are told by ask alone and are tested first, so that their text does not
        // depend on what the command field holds.
        if (o.ask == RemoteAsk::Query) {
            out << "query";
        } else if (o.ask == RemoteAsk::Hello) {
            out << "hello";
        } else if (o.command == Command::None) {
            out << "-";
        } else {
            // Cuts the seven characters of "/velto/" off the address, leaving the name used in the
            // tables.
            QString s = QString::fromLatin1(commandName(o.command).address).mid(7);
            // A value of 0 is left out of the text. That is how "clear", which asks first, differs
            // from "clear=1", which does not.
            if (o.value != 0) s += "=" + QString::number(o.value);
            out << s;
        }
    }
    return out.join(' ');
}

} // namespace

// Every message with every kind of argument a sender may use: int, float, string, truth, wrong.
void tst_osc::orders_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("orders");
    // Each of these 15 addresses takes the same 15 argument forms, which makes 225 rows. The
    // addresses that need a number, goto and rate, and the reset have rules of their own and stand
    // in the second table.
    const QByteArray buttons[] = {"next",   "prev", "blank", "show",  "hide",   "play",  "pause", "faster",
                                  "slower", "jump", "back",  "learn", "record", "query", "hello"};
    for (const QByteArray& b : buttons) {
        const QByteArray a = "/velto/" + b;
        const QString press = QString::fromLatin1(b);
        const struct {
            const char* name;
            QVector<OscArgument> args;
            QString orders;
        } rows[] = {
            {"alone", {}, press},
            {"int 1", {oscInt(1)}, press},
            {"int 0", {oscInt(0)}, "-"},
            {"float 1.0", {oscFloat(1)}, press},
            {"float 0.0", {oscFloat(0)}, "-"},
            {"double 1.0", {oscDouble(1)}, press},
            {"string 1", {oscString("1")}, press},
            {"string 0", {oscString("0")}, "-"},
            {"T", {oscTag('T')}, press},
            {"F", {oscTag('F')}, "-"},
            {"impulse", {oscTag('I')}, press},
            {"string go", {oscString("go")}, "wrong"},
            {"nil", {oscTag('N')}, "wrong"},
            {"float nan", {oscFloat(std::nanf(""))}, "wrong"},
            {"two numbers", {oscFloat(1), oscFloat(1)}, "wrong"},
        };
        // The address goes into the row's name, since the argument names repeat for every button
        // and a failure could not be placed otherwise.
        for (const auto& r : rows)
            QTest::addRow("%s %s", a.constData(), r.name) << msg(a, r.args) << r.orders;
    }
    const struct {
        const char* name;
        QByteArray bytes;
        QString orders;
    } rows[] = {
        {"goto int", msg("/velto/goto", {oscInt(5)}), "goto=5"},
        {"goto int -2", msg("/velto/goto", {oscInt(-2)}), "goto=-2"},
        {"goto int64", msg("/velto/goto", {oscInt64(5)}), "goto=5"},
        {"goto int64 too big", msg("/velto/goto", {oscInt64(1LL << 40)}), "wrong"},
        {"goto float", msg("/velto/goto", {oscFloat(5.0f)}), "goto=5"},
        {"goto float a hair off", msg("/velto/goto", {oscFloat(0.37f * 100.0f)}), "goto=37"},
        {"goto double", msg("/velto/goto", {oscDouble(12.0)}), "goto=12"},
        {"goto float not integral", msg("/velto/goto", {oscFloat(5.5f)}), "wrong"},
        {"goto float too big", msg("/velto/goto", {oscFloat(3e9f)}), "wrong"},
        {"goto string", msg("/velto/goto", {oscString("5")}), "goto=5"},
        {"goto string blanks", msg("/velto/goto", {oscString(" 5 ")}), "goto=5"},
        {"goto string 5.0", msg("/velto/goto", {oscString("5.0")}), "goto=5"},
        {"goto string 5.5", msg("/velto/goto", {oscString("5.5")}), "wrong"},
        {"goto string letters", msg("/velto/goto", {oscString("5x")}), "wrong"},
        {"goto string hex", msg("/velto/goto", {oscString("0x5")}), "wrong"},
        {"goto string inf", msg("/velto/goto", {oscString("inf")}), "wrong"},
        {"goto string empty", msg("/velto/goto", {oscString("")}), "wrong"},
        {"goto T", msg("/velto/goto", {oscTag('T')}), "wrong"},
        {"goto alone", msg("/velto/goto"), "wrong"},
        {"goto two", msg("/velto/goto", {oscInt(7), oscInt(8)}), "wrong"},
        {"rate float", msg("/velto/rate", {oscFloat(1.25f)}), "rate=12500"},
        {"rate double", msg("/velto/rate", {oscDouble(1.0427)}), "rate=10427"},
        {"rate int", msg("/velto/rate", {oscInt(2)}), "rate=20000"},
        {"rate string", msg("/velto/rate", {oscString("1.0427")}), "rate=10427"},
        {"rate too fast", msg("/velto/rate", {oscFloat(12)}), "wrong"},
        {"rate T", msg("/velto/rate", {oscTag('T')}), "wrong"},
        {"rate string word", msg("/velto/rate", {oscString("fast")}), "wrong"},
        {"rate alone", msg("/velto/rate"), "wrong"},
        // The reset: 1 without the question, 0 a button's release, no argument asks.
        {"clear alone asks", msg("/velto/clear"), "clear"},
        {"clear int 1", msg("/velto/clear", {oscInt(1)}), "clear=1"},
        {"clear float 1.0", msg("/velto/clear", {oscFloat(1)}), "clear=1"},
        {"clear string 1", msg("/velto/clear", {oscString("1")}), "clear=1"},
        {"clear int 0", msg("/velto/clear", {oscInt(0)}), "-"},
        {"clear float 0.0", msg("/velto/clear", {oscFloat(0)}), "-"},
        {"clear T asks", msg("/velto/clear", {oscTag('T')}), "clear"},
        {"clear F", msg("/velto/clear", {oscTag('F')}), "-"},
        {"clear int 2 asks", msg("/velto/clear", {oscInt(2)}), "clear"},
        {"clear float 0.5", msg("/velto/clear", {oscFloat(0.5f)}), "wrong"},
        {"clear string yes", msg("/velto/clear", {oscString("yes")}), "wrong"},
        {"unknown", msg("/velto/nexts"), "unknown"},
        {"case", msg("/Velto/next"), "unknown"},
        // Patterns: every address they match whose arguments fit, in the table's order.
        {"pattern braces", msg("/velto/{prev,next}"), "next prev"},
        {"pattern question mark", msg("/velto/n?xt"), "next"},
        {"pattern set", msg("/velto/[a-p]rev"), "prev"},
        {"pattern set negated", msg("/velto/[!p]rev"), "unknown"},
        {"pattern star with a float", msg("/velto/go*", {oscFloat(2)}), "goto=2"},
        {"pattern star alone", msg("/velto/*"),
         "next prev blank play pause jump back faster slower learn show hide record query hello"},
        {"pattern released", msg("/velto/{next,prev,query}", {oscInt(0)}), "- - -"},
        {"pattern arguments fit none", msg("/velto/{next,prev}", {oscString("go")}), "wrong"},
        {"pattern never reaches clear", msg("/velto/cl*r", {oscInt(1)}), "unknown"},
        {"pattern set never reaches clear", msg("/velto/[c]lear"), "unknown"},
        {"pattern outside /velto/", msg("/*/next"), "unknown"},
        {"pattern past a slash", msg("/velto/*/next"), "unknown"},
        {"pattern unclosed", msg("/velto/[nex"), "unknown"},
    };
    for (const auto& r : rows)
        QTest::newRow(r.name) << r.bytes << r.orders;
}

void tst_osc::orders() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, orders);
    QCOMPARE(ordersText(bytes), orders);
}

void tst_osc::patterns_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("match");
    QTest::newRow("plain") << QByteArray("/a/b") << QByteArray("/a/b") << true;
    // A star also matches nothing at all, whereas the question mark below needs exactly one
    // character.
    QTest::newRow("star empty") << QByteArray("/a/b*") << QByteArray("/a/b") << true;
    QTest::newRow("star within a part") << QByteArray("/*/b") << QByteArray("/abc/b") << true;
    QTest::newRow("star not past a slash") << QByteArray("/*") << QByteArray("/a/b") << false;
    // The stars take "a", "b" and "c" around the fixed letters x and y.
    QTest::newRow("two stars") << QByteArray("/*x*y*") << QByteArray("/axbyc") << true;
    QTest::newRow("question mark") << QByteArray("/a?c") << QByteArray("/abc") << true;
    QTest::newRow("question mark one") << QByteArray("/a?c") << QByteArray("/ac") << false;
    QTest::newRow("question mark no slash") << QByteArray("/a?b") << QByteArray("/a/b") << false;
    QTest::newRow("range") << QByteArray("/[a-c]x") << QByteArray("/bx") << true;
    QTest::newRow("range outside") << QByteArray("/[a-c]x") << QByteArray("/dx") << false;
    QTest::newRow("set negated") << QByteArray("/[!a-c]x") << QByteArray("/dx") << true;
    // A minus with no character after it is no range but stands for itself.
    QTest::newRow("set with minus last") << QByteArray("/[a-]x") << QByteArray("/-x") << true;
    QTest::newRow("braces") << QByteArray("/{ab,cd}e") << QByteArray("/cde") << true;
    // The word "ab" fits, but the "e" after the braces then meets "d", and "cd" does not fit at
    // all.
    QTest::newRow("braces none") << QByteArray("/{ab,cd}e") << QByteArray("/abd") << false;
    // An empty word between brace and comma is allowed, so the whole group may stand for nothing.
    QTest::newRow("braces empty word") << QByteArray("/x{,y}") << QByteArray("/x") << true;
    // An unbalanced pattern matches nothing, in the row with the stray bracket not even the very
    // same text.
    QTest::newRow("braces unclosed") << QByteArray("/{ab") << QByteArray("/ab") << false;
    QTest::newRow("set unclosed") << QByteArray("/[ab") << QByteArray("/a") << false;
    QTest::newRow("stray bracket") << QByteArray("/a]") << QByteArray("/a]") << false;
    // Many stars against a miss: each place is tried once, not every way to split the address.
    QTest::newRow("many stars") << QByteArray("/" + QByteArray(200, '*') + "x")
                                << QByteArray("/" + QByteArray(60, 'a')) << false;
}

void tst_osc::patterns() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, address);
    QFETCH(bool, match);
    QCOMPARE(oscMatches(pattern, address), match);
    // Checks the table's patterns against oscIsPattern too: text not seen as a pattern may stand
    // here only if it equals the address.
    QVERIFY(oscIsPattern(pattern) || pattern == address);
}

void tst_osc::timeTags() {
    // A bundle's messages carry its time tag; an inner bundle runs no earlier than the outer one.
    const quint64 t = 0xe0000000ULL << 32;
    const QByteArray next = msg("/velto/next");
    // Three messages: one directly in the outer bundle at t, one in an inner bundle slightly
    // later, which keeps its own t + 5, and one in an inner bundle tagged 1, far earlier, which is
    // lifted to t.
    const OscPacket p =
        parseOscPacket(oscBundleBytes({next, oscBundleBytes({next}, t + 5), oscBundleBytes({next}, 1)}, t));
    QCOMPARE(p.error, OscError::None);
    QCOMPARE(p.messages.size(), 3);
    QCOMPARE(p.messages[0].time, t);
    QCOMPARE(p.messages[1].time, t + 5);
    QCOMPARE(p.messages[2].time, t);
    // A message outside any bundle has no time tag of its own and gets kOscNow.
    QCOMPARE(parseOscPacket(next).messages[0].time, kOscNow);
    // 1970 is 2,208,988,800 seconds after 1900; half a second is half of the fraction.
    QCOMPARE(oscTimeFromUnixNsecs(500000000LL), (2208988800ULL << 32) | 0x80000000ULL);
    // Three whole seconds in the upper half come out as 3000 milliseconds.
    QCOMPARE(oscMsecsUntil(t + (3ULL << 32), t), 3000);
    QCOMPARE(oscMsecsUntil(t + 1, t), 1); // a moment ahead waits a millisecond, not none
    // A time already past gives 0; a plain unsigned difference would wrap to a huge wait.
    QCOMPARE(oscMsecsUntil(t, t + 1), 0);
    QCOMPARE(oscMsecsUntil(t + (86400ULL << 32), t), 86400000);
}

void tst_osc::feedbackBytes() {
    // The row comes first as an int, then each line as a string of its own in UTF-8. Markup
    // characters in a line pass unchanged.
    const OscPacket t = parseOscPacket(remoteTitleBytes(12, {QString::fromUtf8("Grüß <b>"), "two"}));
    QCOMPARE(t.error, OscError::None);
    QCOMPARE(t.messages[0].address, QByteArray("/velto/title"));
    QCOMPARE(t.messages[0].tags, QByteArray("iss"));
    QCOMPARE(t.messages[0].args[0].integer, 12);
    QCOMPARE(QString::fromUtf8(t.messages[0].args[1].bytes), QString::fromUtf8("Grüß <b>"));
    QCOMPARE(t.messages[0].args[2].bytes, QByteArray("two"));
    // Nothing on the display: row 0 and one empty line.
    QCOMPARE(remoteTitleBytes(0, {}), msg("/velto/title", {oscInt(0), oscString("")}));
    // The address has 12 characters, so its zero needs four more bytes: 16, then 4 for ",s" and 8
    // for "paused" make 28.
    QCOMPARE(remoteStateBytes("paused"), QByteArray("/velto/state\0\0\0\0,s\0\0paused\0\0", 28));
    QCOMPARE(remoteRefusedBytes("/velto/next", "a question is open"),
             msg("/velto/refused", {oscString("/velto/next"), oscString("a question is open")}));
    // The count is sent as a 32-bit int, so 2 to the power of 40 is held at the largest int
    // instead of being cut to its low bits, which would be 0.
    QCOMPARE(remoteCountBytes("/velto/dropped", 1LL << 40), msg("/velto/dropped", {oscInt(2147483647)}));
}

void tst_osc::peers() {
    RemotePeers o;
    // Address and port together make a peer: the same address with two ports gives two entries.
    o.touch("127.0.0.1", 5000, 0);
    o.touch("127.0.0.1", 5001, 1000);
    o.touch("127.0.0.1", 5000, 2000); // heard again: one entry, its time renewed
    QCOMPARE(o.alive(2000).size(), 2);
    // Ten minutes after its last message a peer is still served, a moment later no more.
    QCOMPARE(o.alive(1000 + RemotePeers::kLife).size(), 2);
    // Port 5001 was last heard at 1000 and is now one millisecond over its life; port 5000 was
    // renewed at 2000 and has 999 left.
    const auto l = o.alive(1001 + RemotePeers::kLife);
    QCOMPARE(l.size(), 1);
    QCOMPARE(l[0].port, quint16(5000));
    // Many senders: the latest kMaxPeers stay.
    RemotePeers m;
    // Ports 6000 to 6039 are heard in turn, each a millisecond later, so a higher port means a
    // later sender.
    for (int i = 0; i < 40; ++i)
        m.touch("10.0.0.1", quint16(6000 + i), i);
    const auto lm = m.alive(100);
    QCOMPARE(lm.size(), RemotePeers::kMaxPeers);
    // With the newest kept, the lowest port left is 6040 less the limit. Dropping anyone but the
    // oldest would leave a lower one.
    for (const auto& p : lm)
        QVERIFY(p.port >= 6000 + 40 - RemotePeers::kMaxPeers);
}

void tst_osc::gate() {
    RateGate g;
    // Starts at -1 so that the 0 compared below must have been written by pass().
    int iHeld = -1;
    QVERIFY(g.pass(5000, &iHeld));
    QCOMPARE(iHeld, 0);
    QVERIFY(!g.pass(5001, &iHeld));
    QVERIFY(!g.pass(5999, &iHeld));
    // Exactly 1000 after the last note that passed, the gate opens again and reports the two held
    // back at 5001 and 5999. Reporting clears the count, so the pass at 9000 finds 0.
    QVERIFY(g.pass(6000, &iHeld));
    QCOMPARE(iHeld, 2);
    QVERIFY(g.pass(9000, &iHeld));
    QCOMPARE(iHeld, 0);
    // Held ones are told once the second is over, and only then.
    QCOMPARE(g.wait(9000), 0);
    QVERIFY(!g.pass(9100, &iHeld));
    QVERIFY(!g.pass(9200, &iHeld));
    // The last note passed at 9000, so the second ends at 10000, 800 from now. The refused tries
    // in between do not put it off.
    QCOMPARE(g.wait(9200), 800);
    QCOMPARE(g.held(9999), 0);
    // Handing out the held count empties it and starts a new second at 10000.
    QCOMPARE(g.held(10000), 2);
    // With nothing to tell, the call must not start another second: the pass at 11000 below would
    // otherwise be refused.
    QCOMPARE(g.held(12000), 0);
    // Told: the next note waits a second from then.
    QVERIFY(!g.pass(10500, &iHeld));
    QVERIFY(g.pass(11000, &iHeld));
    QCOMPARE(iHeld, 1);
}

void tst_osc::answerBudget() {
    AnswerBudget b;
    int n = 0;
    // All tries carry the same time, so nothing is refilled between them; each true adds 1 to n.
    for (int i = 0; i < 100; ++i)
        n += b.take(1000);
    QCOMPARE(n, AnswerBudget::kPerSecond); // a burst: the bucket, no more
    // A refused try must not restart the refill, or the one a millisecond later would fail too.
    QVERIFY(!b.take(1049));
    QVERIFY(b.take(1050)); // refilled by one after 1/20 s
    QVERIFY(!b.take(1050));
    // A steady 20 a second all go; after a long quiet the bucket is full, not fuller.
    for (qint64 t = 2000; t < 3000; t += 50)
        QVERIFY(b.take(t));
    n = 0;
    for (int i = 0; i < 100; ++i)
        n += b.take(600000);
    // Nearly ten minutes of quiet would refill thousands, but the bucket holds no more than one
    // second's share.
    QCOMPARE(n, AnswerBudget::kPerSecond);
}

void tst_osc::safeText() {
    QCOMPARE(remoteSafeText("/velto/x"), QString("/velto/x"));
    // The backslash is written as \x5c as well, so that text which merely spells out an escape
    // cannot be mistaken for an escaped byte.
    QCOMPARE(remoteSafeText(QByteArray("/a\x1b[2J\\\xff", 8)), QString("/a\\x1b[2J\\x5c\\xff"));
    // Four characters stay, and the dots that mark the cut come on top of the limit.
    QCOMPARE(remoteSafeText(QByteArray(100, 'a'), 4), QString("aaaa..."));
}

QTEST_GUILESS_MAIN(tst_osc)
#include "tst_osc.moc"
