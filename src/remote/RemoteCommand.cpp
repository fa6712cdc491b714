/*
 * Turns a parsed OSC message into orders, builds the messages that go back, and keeps the small
 * states that limit both. remoteOrders first collects the targets an address names, exactly or by
 * pattern, then has orderOf fit the message's arguments to each one; nothing is run here, the
 * caller gets a list. The peer list, the gate and the budget read no clock: each call is given the
 * time in milliseconds, and these times must come from one steady source, since the code compares
 * them with stored ones.
 */
#include "RemoteCommand.h"

#include "PlayClock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cctype>

namespace {

constexpr char kQuery[] = "/velto/query";
constexpr char kHello[] = "/velto/hello";
constexpr char kClear[] = "/velto/clear";
// Longer patterns are not tried: every address they could match is short.
constexpr qsizetype kPatternMax = 256;

// A number as senders send it: int32, int64, float32, float64, or a decimal string (cue
// software sends what was typed). No truth values, nothing that is not finite.
bool numberArgument(const OscArgument& a, double* pOut) {
    switch (a.tag) {
    case 'i':
    case 'h':
        *pOut = double(a.integer);
        return true;
    case 'f':
    // The value is written before the check, so callers may use it only after a true result.
    case 'd':
        *pOut = a.real;
        return std::isfinite(a.real);
    case 's':
    case 'S': {
        const QByteArray t = a.bytes.trimmed();
        if (t.isEmpty() || t.size() > 32) return false;
        for (const char c : t)
            if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+'))
                return false;
        bool bOk = false;
        *pOut = t.toDouble(&bOk);
        return bOk && std::isfinite(*pOut);
    }
    default:
        return false;
    }
}

// An integer: a number that is one, up to what a float32 carries (37.000004 is 37), in int32.
bool integerArgument(const OscArgument& a, int* pOut) {
    double d = 0;
    if (!numberArgument(a, &d)) return false;
    const double r = std::round(d);
    // 5.0005 is off by 0.0005 and gives 5; 5.01 is off by 0.01 and is refused. The range is tested
    // while the value is still a double, as converting one outside int is undefined.
    if (std::abs(d - r) > 1e-3 || r < double(INT_MIN) || r > double(INT_MAX)) return false;
    *pOut = int(r);
    return true;
}

// A tablet's button sends one number or truth value with the address: not zero (or T) when it is
// pressed, zero (or F) when it is let go. The press is the command; the release does nothing.
enum class ButtonArgument { Press, Release, Bad };

ButtonArgument buttonArgument(const OscMessage& pMessage) {
    if (pMessage.args.isEmpty()) return ButtonArgument::Press;
    if (pMessage.args.size() != 1) return ButtonArgument::Bad;
    const OscArgument& a = pMessage.args[0];
    if (a.tag == 'T' || a.tag == 'I') return ButtonArgument::Press;
    if (a.tag == 'F') return ButtonArgument::Release;
    double d = 0;
    if (!numberArgument(a, &d)) return ButtonArgument::Bad;
    // Negative numbers and fractions are presses too: -1 and 0.5 both count.
    return d != 0.0 ? ButtonArgument::Press : ButtonArgument::Release;
}

// The order of pMessage for the command c (Command::None: pAsk), or false when its arguments do
// not fit.
bool orderOf(const OscMessage& pMessage, RemoteAsk pAsk, Command c, RemoteOrder* pOut) {
    // Built in a local, so that pOut stays untouched when the arguments do not fit.
    RemoteOrder o;
    o.ask = pAsk;
    o.command = c;
    const CommandArgs k = c == Command::None ? CommandArgs::Button : commandName(c).args;
    const bool bOne = pMessage.args.size() == 1;
    if (k == CommandArgs::Row) {
        // Any int passes, zero and negatives included; just the form is checked here.
        if (!bOne || !integerArgument(pMessage.args[0], &o.value)) return false;
    } else if (k == CommandArgs::Rate) {
        double d = 0;
        if (!bOne || !numberArgument(pMessage.args[0], &d)) return false;
        // The value is kept in ten-thousandths, so a speed of 1.5 is 15000; a result of 0 refuses
        // the message.
        o.value = playRateUnits(d);
        if (o.value == 0) return false;
    } else if (k == CommandArgs::Clear && bOne && pMessage.args[0].tag != 'T' &&
               pMessage.args[0].tag != 'F' && pMessage.args[0].tag != 'I') {
        // 1 is the reset without its question, 0 a button's release; any other number asks first
        int v = 0;
        if (!integerArgument(pMessage.args[0], &v)) return false;
        if (v == 0) o.command = Command::None;
        o.value = v == 1 ? 1 : 0;
    } else {
        // A clear without arguments, or with T or I, also comes here and keeps value 0, so it asks
        // first.
        const ButtonArgument b = buttonArgument(pMessage);
        if (b == ButtonArgument::Bad) return false;
        if (b == ButtonArgument::Release) {
            // The ask has to be reset along with the command, or letting go of a query button
            // would send a second answer.
            o.ask = RemoteAsk::Command;
            o.command = Command::None;
        }
    }
    *pOut = o;
    return true;
}

} // namespace

RemoteFault remoteOrders(const OscMessage& pMessage, QVector<RemoteOrder>* pOut) {
    struct Target {
        RemoteAsk ask;
        Command command;
    };
    QVector<Target> lTarg;
    const QByteArray& sAddr = pMessage.address;
    if (sAddr == kQuery) {
        lTarg.append({RemoteAsk::Query, Command::None});
    } else if (sAddr == kHello) {
        lTarg.append({RemoteAsk::Hello, Command::None});
    } else if (const Command c = commandAt(sAddr); c != Command::None) {
        lTarg.append({RemoteAsk::Command, c});
    } else if (oscIsPattern(sAddr) && sAddr.startsWith("/velto/") && sAddr.size() <= kPatternMax) {
        for (int i = 1; i < int(Command::Count); ++i) {
            const CommandName& n = commandName(Command(i));
            if (n.address && qstrcmp(n.address, kClear) != 0 && oscMatches(sAddr, n.address))
                lTarg.append({RemoteAsk::Command, n.id});
        }
        // Added after the commands, so orders run in sequence answer a query with the state those
        // commands left.
        if (oscMatches(sAddr, kQuery)) lTarg.append({RemoteAsk::Query, Command::None});
        if (oscMatches(sAddr, kHello)) lTarg.append({RemoteAsk::Hello, Command::None});
    }
    if (lTarg.isEmpty()) return RemoteFault::UnknownAddress;
    QVector<RemoteOrder> lOrder;
    for (const Target& t : qAsConst(lTarg)) {
        RemoteOrder o;
        if (orderOf(pMessage, t.ask, t.command, &o)) lOrder.append(o);
    }
    if (lOrder.isEmpty()) return RemoteFault::WrongArguments;
    if (pOut) *pOut = std::move(lOrder);
    return RemoteFault::None;
}

QByteArray remoteTitleBytes(int pRow, const QStringList& pLines) {
    QVector<OscArgument> lArgs{oscInt(pRow)};
    for (const QString& s : pLines)
        lArgs.append(oscString(s.toUtf8()));
    // At least one string follows the row, so the tags are "is" for no lines as for one, and "iss"
    // for two.
    if (pLines.isEmpty()) lArgs.append(oscString(QByteArray()));
    return oscMessageBytes("/velto/title", lArgs);
}

QByteArray remoteRowBytes(int pRow) {
    return oscMessageBytes("/velto/row", {oscInt(pRow)});
}

QByteArray remoteStateBytes(const QByteArray& pState) {
    return oscMessageBytes("/velto/state", {oscString(pState)});
}

QByteArray remoteFileBytes(const QString& pName) {
    return oscMessageBytes("/velto/file", {oscString(pName.toUtf8())});
}

QByteArray remoteShownBytes(bool pShown) {
    return oscMessageBytes("/velto/shown", {oscInt(pShown ? 1 : 0)});
}

QByteArray remoteSpeedBytes(int pRate) {
    return oscMessageBytes("/velto/speed", {oscFloat(float(playRateValue(pRate)))});
}

QByteArray remoteSuggestBytes(int pRate) {
    return oscMessageBytes("/velto/suggest", {oscFloat(float(playRateValue(pRate)))});
}

QByteArray remoteJumpBytes(double pSeconds) {
    return oscMessageBytes("/velto/jump", {oscFloat(float(pSeconds))});
}

QByteArray remoteRefusedBytes(const QByteArray& pAddress, const QByteArray& pReason) {
    return oscMessageBytes("/velto/refused", {oscString(pAddress), oscString(pReason)});
}

QByteArray remoteCountBytes(const QByteArray& pAddress, qint64 pCount) {
    // The argument is an int32: a count beyond 2147483647 stays there instead of wrapping to a
    // negative number.
    return oscMessageBytes(pAddress, {oscInt(qint32(qBound(qint64(0), pCount, qint64(INT_MAX))))});
}

void RemotePeers::touch(const QString& pAddress, quint16 pPort, qint64 pNow) {
    for (Peer& p : lPeer) {
        if (p.address == pAddress && p.port == pPort) {
            p.last = pNow;
            return;
        }
    }
    // Makes room before the append, so the list never exceeds kMaxPeers. Expired peers still hold
    // places until alive() runs, but having the smallest times they go first.
    if (lPeer.size() >= kMaxPeers) {
        int iOld = 0;
        for (int i = 1; i < lPeer.size(); ++i)
            if (lPeer[i].last < lPeer[iOld].last) iOld = i;
        lPeer.remove(iOld);
    }
    lPeer.append({pAddress, pPort, pNow});
}

QVector<RemotePeers::Peer> RemotePeers::alive(qint64 pNow) {
    // A peer last heard exactly kLife ago is still kept.
    lPeer.erase(
        std::remove_if(lPeer.begin(), lPeer.end(), [pNow](const Peer& p) { return pNow - p.last > kLife; }),
        lPeer.end());
    return lPeer;
}

bool RateGate::pass(qint64 pNow, int* pHeld) {
    // Without bAny the first event would be held when the clock starts near 0. Events at 0, 300
    // and 1000 give pass, held, and pass with 1 in pHeld.
    if (bAny && pNow - iLast < 1000) {
        ++iHeld;
        return false;
    }
    if (pHeld) *pHeld = iHeld;
    iHeld = 0;
    iLast = pNow;
    bAny = true;
    return true;
}

int RateGate::held(qint64 pNow) {
    if (iHeld == 0 || pNow - iLast < 1000) return 0;
    const int n = iHeld;
    iHeld = 0;
    // Telling the held events counts as an event let through, so the next second starts here and
    // pass() holds whatever comes within it.
    iLast = pNow;
    return n;
}

qint64 RateGate::wait(qint64 pNow) const {
    // With the last event at 5000 and pNow 5300 this is 700. Once the second is over it stays at
    // 1, because 0 means that none are held.
    return iHeld == 0 ? 0 : qMax<qint64>(1, iLast + 1000 - pNow);
}

bool AnswerBudget::take(qint64 pNow) {
    // Each millisecond adds kPerSecond thousandths, so 50 ms earn one answer (1000). The cap
    // limits a burst after a pause to 20, and a time that goes backwards adds nothing. A refused
    // call takes nothing from the budget.
    iFill = qMin<qint64>(kPerSecond * 1000LL, iFill + qMax<qint64>(0, pNow - iLast) * kPerSecond);
    iLast = pNow;
    if (iFill < 1000) return false;
    iFill -= 1000;
    return true;
}

QString remoteSafeText(const QByteArray& pBytes, int pMax) {
    QString s;
    const int n = int(qMin<qsizetype>(pBytes.size(), pMax));
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(pBytes[i]);
        // The backslash is escaped as well, so an escape in the result cannot be confused with the
        // same characters in the input; a newline becomes \x0a. One input byte can take four
        // characters, so the result may be longer than pMax.
        if (c >= 0x20 && c < 0x7f && c != '\\')
            s += QChar(c);
        else
            s += QString("\\x%1").arg(c, 2, 16, QChar('0'));
    }
    if (pBytes.size() > pMax) s += "...";
    return s;
}
