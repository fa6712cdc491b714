#include "RemoteCommand.h"

#include <algorithm>

namespace {

struct CommandEntry {
    const char* address;
    RemoteCommand command;
};

constexpr CommandEntry kCommands[] = {
    {"/velto/next", RemoteCommand::Next},     {"/velto/prev", RemoteCommand::Prev},
    {"/velto/goto", RemoteCommand::Goto},     {"/velto/blank", RemoteCommand::Blank},
    {"/velto/show", RemoteCommand::Show},     {"/velto/hide", RemoteCommand::Hide},
    {"/velto/play", RemoteCommand::Play},     {"/velto/pause", RemoteCommand::Pause},
    {"/velto/faster", RemoteCommand::Faster}, {"/velto/slower", RemoteCommand::Slower},
    {"/velto/jump", RemoteCommand::Jump},     {"/velto/back", RemoteCommand::Back},
    {"/velto/clear", RemoteCommand::Clear},
};

} // namespace

RemoteFault remoteOrder(const OscMessage& pMessage, RemoteOrder* pOrder) {
    RemoteCommand c = RemoteCommand::None;
    for (const CommandEntry& e : kCommands)
        if (pMessage.address == e.address) c = e.command;
    if (c == RemoteCommand::None) return RemoteFault::UnknownAddress;
    RemoteOrder o;
    o.command = c;
    if (c == RemoteCommand::Goto) {
        if (pMessage.tags != "i") return RemoteFault::WrongArguments;
        o.value = int(pMessage.args[0].integer);
    } else if (c == RemoteCommand::Clear) {
        if (pMessage.tags == "i")
            o.value = int(pMessage.args[0].integer);
        else if (!pMessage.tags.isEmpty())
            return RemoteFault::WrongArguments;
    } else if (!pMessage.tags.isEmpty()) {
        return RemoteFault::WrongArguments;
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
