#include "RemoteCommand.h"

#include "PlayClock.h"

#include <algorithm>

// A tablet's button sends one number or truth value with the address: not zero (or T) when it is
// pressed, zero (or F) when it is let go. The press is the command; the release does nothing.
enum class ButtonArgument { Press, Release, Bad };

ButtonArgument buttonArgument(const OscMessage& pMessage) {
    if (pMessage.tags.isEmpty()) return ButtonArgument::Press;
    if (pMessage.tags.size() != 1) return ButtonArgument::Bad;
    const OscArgument& a = pMessage.args[0];
    switch (a.tag) {
    case 'i':
        return a.integer != 0 ? ButtonArgument::Press : ButtonArgument::Release;
    case 'f':
        return a.real != 0.0 ? ButtonArgument::Press : ButtonArgument::Release;
    case 'T':
        return ButtonArgument::Press;
    case 'F':
        return ButtonArgument::Release;
    default:
        return ButtonArgument::Bad;
    }
}

RemoteFault remoteOrder(const OscMessage& pMessage, RemoteOrder* pOrder) {
    const Command c = commandAt(pMessage.address);
    if (c == Command::None) return RemoteFault::UnknownAddress;
    const CommandArgs k = commandName(c).args;
    RemoteOrder o;
    o.command = c;
    if (k == CommandArgs::Row) {
        if (pMessage.tags != "i") return RemoteFault::WrongArguments;
        o.value = int(pMessage.args[0].integer);
    } else if (k == CommandArgs::Rate) {
        if (pMessage.tags.size() != 1) return RemoteFault::WrongArguments;
        const OscArgument& a = pMessage.args[0];
        if (a.tag != 'f' && a.tag != 'd' && a.tag != 'i') return RemoteFault::WrongArguments;
        o.value = playRateUnits(a.tag == 'i' ? double(a.integer) : a.real);
        if (o.value == 0) return RemoteFault::WrongArguments;
    } else if (k == CommandArgs::Clear && pMessage.tags == "i") {
        // 1 is the reset without its question; any other number asks first
        o.value = int(pMessage.args[0].integer);
    } else {
        const ButtonArgument b = buttonArgument(pMessage);
        if (b == ButtonArgument::Bad) return RemoteFault::WrongArguments;
        if (b == ButtonArgument::Release) o.command = Command::None;
    }
    if (pOrder) *pOrder = o;
    return RemoteFault::None;
}

QByteArray remoteTitleBytes(int pRow, const QString& pText) {
    return oscMessageBytes("/velto/title", {oscInt(pRow), oscString(pText.toUtf8())});
}

QByteArray remoteStateBytes(const QByteArray& pState) {
    return oscMessageBytes("/velto/state", {oscString(pState)});
}

QByteArray remoteSpeedBytes(int pRate) {
    return oscMessageBytes("/velto/speed", {oscFloat(float(playRateValue(pRate)))});
}

QByteArray remoteSuggestBytes(int pRate) {
    return oscMessageBytes("/velto/suggest", {oscFloat(float(playRateValue(pRate)))});
}

void RemotePeers::touch(const QString& pAddress, quint16 pPort, qint64 pNow) {
    for (Peer& p : lPeer) {
        if (p.address == pAddress && p.port == pPort) {
            p.last = pNow;
            return;
        }
    }
    if (lPeer.size() >= kMaxPeers) {
        int iOld = 0;
        for (int i = 1; i < lPeer.size(); ++i)
            if (lPeer[i].last < lPeer[iOld].last) iOld = i;
        lPeer.remove(iOld);
    }
    lPeer.append({pAddress, pPort, pNow});
}

QVector<RemotePeers::Peer> RemotePeers::alive(qint64 pNow) {
    lPeer.erase(
        std::remove_if(lPeer.begin(), lPeer.end(), [pNow](const Peer& p) { return pNow - p.last > kLife; }),
        lPeer.end());
    return lPeer;
}

bool RateGate::pass(qint64 pNow, int* pHeld) {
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
    iLast = pNow;
    return n;
}

qint64 RateGate::wait(qint64 pNow) const {
    return iHeld == 0 ? 0 : qMax<qint64>(1, iLast + 1000 - pNow);
}

QString remoteSafeText(const QByteArray& pBytes, int pMax) {
    QString s;
    const int n = int(qMin<qsizetype>(pBytes.size(), pMax));
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(pBytes[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\')
            s += QChar(c);
        else
            s += QString("\\x%1").arg(c, 2, 16, QChar('0'));
    }
    if (pBytes.size() > pMax) s += "...";
    return s;
}
