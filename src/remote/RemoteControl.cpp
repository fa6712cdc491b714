#include "RemoteControl.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <QUdpSocket>

#include <linux/sock_diag.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace {

// A host name as DNS has them: labels of letters, digits and hyphens, not all of the last digits
// (so that "10.1" stays a short form of an address, refused).
bool hostName(const QString& s) {
    if (s.isEmpty() || s.size() > 253) return false;
    const QStringList lPart = s.split('.');
    for (const QString& l : lPart) {
        if (l.isEmpty() || l.size() > 63 || l.startsWith('-') || l.endsWith('-')) return false;
        for (const QChar c : l)
            if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == '-')) return false;
    }
    bool bLetter = false;
    for (const QChar c : lPart.last())
        if (!c.isDigit()) bLetter = true;
    return bLetter;
}

} // namespace

bool parseRemoteEndpoint(const QString& pText, bool pPortAlone, RemoteEndpoint* pOut, QString* pError,
                         bool pNames) {
    auto fail = [pError](const QString& pWhy) {
        if (pError) *pError = pWhy;
        return false;
    };
    QString sHost;
    QString sPort = pText;
    if (pText.startsWith('[')) {
        const int iEnd = pText.indexOf("]:");
        if (iEnd < 0) return fail(QString("'%1' is not ADDRESS:PORT").arg(pText));
        sHost = pText.mid(1, iEnd - 1);
        sPort = pText.mid(iEnd + 2);
    } else if (pText.contains(':')) {
        const int iColo = pText.lastIndexOf(':');
        sHost = pText.left(iColo);
        sPort = pText.mid(iColo + 1);
        if (sHost.contains(':'))
            return fail(QString("write an IPv6 address in brackets: [%1]:PORT").arg(sHost));
    } else if (!pPortAlone) {
        return fail(QString("'%1' is not %2:PORT").arg(pText, pNames ? "HOST" : "ADDRESS"));
    }
    bool bOk = false;
    const uint iPort = sPort.toUInt(&bOk, 10);
    // toUInt takes a sign and blanks; a port is digits only.
    for (const QChar c : sPort)
        if (!c.isDigit()) bOk = false;
    if (!bOk || iPort < 1 || iPort > 65535 || sPort.isEmpty())
        return fail(QString("bad port '%1' (1 to 65535)").arg(sPort));
    RemoteEndpoint e;
    e.port = quint16(iPort);
    if (sHost.isEmpty() && !pText.contains(':')) {
        e.address = QHostAddress(QHostAddress::LocalHost);
    } else if (pNames && !pText.startsWith('[') && hostName(sHost)) {
        e.host = sHost;
    } else if (sHost.isEmpty() || !e.address.setAddress(sHost) ||
               (!sHost.contains(':') &&
                !QRegularExpression("^\\d{1,3}(\\.\\d{1,3}){3}$").match(sHost).hasMatch())) {
        // Four numbers for IPv4: the short forms ("10.1" for 10.0.0.1) are surprises.
        return fail(
            pNames ? QString("bad address '%1' (a host name, or a numeric IPv4 or IPv6 address)").arg(sHost)
                   : QString("bad address '%1' (a numeric IPv4 or IPv6 address)").arg(sHost));
    }
    if (pOut) *pOut = e;
    return true;
}

bool resolveRemoteEndpoint(RemoteEndpoint* pEnd, QAbstractSocket::NetworkLayerProtocol pProtocol,
                           QString* pError) {
    if (pEnd->host.isEmpty()) return true;
    const QHostInfo oInfo = QHostInfo::fromName(pEnd->host);
    if (oInfo.error() != QHostInfo::NoError) {
        if (pError) *pError = QString("cannot find the host '%1': %2").arg(pEnd->host, oInfo.errorString());
        return false;
    }
    // The socket sends from one family only: the first address of that family.
    for (const QHostAddress& a : oInfo.addresses()) {
        if (a.protocol() == pProtocol) {
            pEnd->address = a;
            return true;
        }
    }
    if (pError)
        *pError = QString("the host '%1' has no %2 address, as the remote control listens on")
                      .arg(pEnd->host, pProtocol == QAbstractSocket::IPv6Protocol ? "IPv6" : "IPv4");
    return false;
}

QString remoteEndpointText(const QHostAddress& pAddress, quint16 pPort) {
    const QString s = pAddress.toString();
    return (pAddress.protocol() == QAbstractSocket::IPv6Protocol ? "[" + s + "]" : s) + ":" +
           QString::number(pPort);
}

RemoteControl::RemoteControl(CommandFace* pFace, QObject* pParent)
    : QObject(pParent), oFace(pFace), oOwner(pFace ? pFace->faceOwner() : nullptr) {
    fRemoWarn = [](const QString& pLine) {
        std::fprintf(stderr, "%s\n", qPrintable(pLine));
        std::fflush(stderr);
    };
    fRemoClock = []() {
        return oscTimeFromUnixNsecs(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
    timRemo.start();
    oSock = new QUdpSocket(this);
    // Read from a timer of our own, not in the signal: the socket does not signal again while
    // its signal is running, and a message box a message opens runs its own loop inside it;
    // the messages that come meanwhile have to be read there, and refused, not run after it.
    connect(oSock, &QUdpSocket::readyRead, this, [this]() {
        if (!tmrRead.isActive()) tmrRead.start();
    });
    tmrRead.setSingleShot(true);
    tmrRead.setInterval(0);
    connect(&tmrRead, &QTimer::timeout, this, &RemoteControl::fRemoRead);
    tmrBlam.setSingleShot(true);
    tmrBlam.setTimerType(Qt::PreciseTimer); // never early: the gate would still hold them
    connect(&tmrBlam, &QTimer::timeout, this, [this]() {
        const int iHeld = oGate.held(fRemoNow());
        if (iHeld > 0 && fRemoWarn)
            fRemoWarn(QString("velto: OSC: %1 more bad packets ignored, the latest from %2")
                          .arg(iHeld)
                          .arg(gBlamFrom));
    });
    tmrDrop.setSingleShot(true);
    tmrDrop.setInterval(1000);
    connect(&tmrDrop, &QTimer::timeout, this, &RemoteControl::fRemoDrop);
    tmrTick.setSingleShot(true);
    tmrTick.setTimerType(Qt::PreciseTimer);
    connect(&tmrTick, &QTimer::timeout, this, &RemoteControl::fRemoTick);
    if (pFace) {
        gRemoRate = pFace->shownRate();
        // A burst of speed changes is told once, with the speed it ended at.
        pFace->watchShown(
            this, [this]() { fRemoChan(); }, [this]() { fRemoChan(); }, [this]() { fRemoSugg(); });
        pFace->watchJump(this, [this]() { fRemoChan(); });
    }
}

RemoteControl::~RemoteControl() = default;

bool RemoteControl::fRemoBind(const RemoteEndpoint& pAt, QString* pError) {
    // Not shared: a second program on the same port would take the messages away unseen.
    if (!oSock->bind(pAt.address, pAt.port, QAbstractSocket::DontShareAddress)) {
        if (pError) *pError = oSock->errorString();
        return false;
    }
    // The default buffer holds a few hundred messages: a cue list fired at once would be
    // dropped. Forced where the system lets us (past net.core.rmem_max), else asked for.
    const int iFd = int(oSock->socketDescriptor());
    int iWant = kRemoBuffer;
    if (::setsockopt(iFd, SOL_SOCKET, SO_RCVBUFFORCE, &iWant, sizeof iWant) != 0)
        ::setsockopt(iFd, SOL_SOCKET, SO_RCVBUF, &iWant, sizeof iWant);
    int iGot = 0;
    socklen_t iLen = sizeof iGot;
    // The system counts its own bookkeeping in: it reports twice what it holds for data.
    if (::getsockopt(iFd, SOL_SOCKET, SO_RCVBUF, &iGot, &iLen) == 0) gRemoBuffer = iGot / 2;
    if (gRemoBuffer < kRemoBuffer && fRemoWarn)
        fRemoWarn(
            QString("velto: OSC: the system gives a receive buffer of %1 KiB, not the %2 KiB asked "
                    "for (raise net.core.rmem_max); messages beyond it in a burst are dropped and counted")
                .arg(gRemoBuffer / 1024)
                .arg(kRemoBuffer / 1024));
    return true;
}

void RemoteControl::fRemoFeed(const QList<RemoteEndpoint>& pTo) {
    lFeed = pTo;
}

quint16 RemoteControl::fRemoPort() const {
    return oSock->localPort();
}

QAbstractSocket::NetworkLayerProtocol RemoteControl::fRemoProtocol() const {
    return oSock->localAddress().protocol();
}

qint64 RemoteControl::fRemoNow() const {
    return timRemo.elapsed();
}

void RemoteControl::fRemoRead() {
    char cScra[1];
    int n = 0;
    for (; n < kRemoTurn && oSock->hasPendingDatagrams(); ++n) {
        const qint64 iSize = oSock->pendingDatagramSize();
        const bool bLarge = iSize > kOscMaxPacket;
        QByteArray oBytes;
        if (iSize > 0 && !bLarge) oBytes.resize(iSize);
        Sender oFrom;
        // A datagram too large is read into one byte: the rest of it is dropped by the system.
        const qint64 iGot =
            oBytes.isEmpty() ? oSock->readDatagram(cScra, bLarge ? 1 : 0, &oFrom.address, &oFrom.port)
                             : oSock->readDatagram(oBytes.data(), oBytes.size(), &oFrom.address, &oFrom.port);
        if (iGot < 0) break; // nothing to read after all; the next notification comes
        ++gRemoPack;
        if (!oBytes.isEmpty()) oBytes.truncate(iGot);
        fRemoPack(oBytes, bLarge, oFrom);
        if (!oOwner) return;
    }
    if (n > 0) fRemoDrop();
    if (oSock->hasPendingDatagrams() && !tmrRead.isActive()) tmrRead.start();
}

void RemoteControl::fRemoDrop() {
    // The socket's own count (as in /proc/net/udp); it counts from the socket's opening.
    std::array<quint32, SK_MEMINFO_VARS> lMem{};
    socklen_t iLen = sizeof(quint32) * lMem.size();
    if (::getsockopt(int(oSock->socketDescriptor()), SOL_SOCKET, SO_MEMINFO, lMem.data(), &iLen) == 0 &&
        iLen > SK_MEMINFO_DROPS * sizeof(quint32))
        gRemoDrop = lMem[SK_MEMINFO_DROPS];
    if (gRemoDrop <= gDropTold || tmrDrop.isActive()) return;
    if (fRemoWarn)
        fRemoWarn(QString("velto: OSC: %1 messages dropped by the system, its receive buffer full (%2 since "
                          "the start)")
                      .arg(gRemoDrop - gDropTold)
                      .arg(gRemoDrop));
    gDropTold = gRemoDrop;
    // Drops that follow are said a second later, at the soonest.
    tmrDrop.start();
}

void RemoteControl::fRemoBlam(const Sender& pFrom, const QString& pWhat) {
    int iHeld = 0;
    gBlamFrom = remoteEndpointText(pFrom.address, pFrom.port);
    if (!oGate.pass(fRemoNow(), &iHeld)) {
        // Told when the second is over, should nothing else come by then.
        if (!tmrBlam.isActive()) tmrBlam.start(int(oGate.wait(fRemoNow())));
        return;
    }
    QString s = "velto: OSC from " + gBlamFrom + " ignored: " + pWhat;
    if (iHeld > 0) s += QString(" (and %1 more ignored since the last note)").arg(iHeld);
    if (fRemoWarn) fRemoWarn(s);
}

void RemoteControl::fRemoPack(const QByteArray& pBytes, bool pLarge, const Sender& pFrom) {
    if (pLarge) {
        fRemoBlam(pFrom, oscErrorText(OscError::TooLarge));
        return;
    }
    const OscPacket oPack = parseOscPacket(pBytes);
    if (oPack.error != OscError::None) {
        fRemoBlam(pFrom, oscErrorText(oPack.error));
        return;
    }
    // A bundle is taken whole or not at all; its messages run in their order, each at its time.
    const quint64 iNow = fRemoClock();
    QList<Waiting> lTime;
    for (const OscMessage& m : oPack.messages) {
        QVector<RemoteOrder> lOrder;
        const RemoteFault f = remoteOrders(m, &lOrder);
        if (f == RemoteFault::UnknownAddress) {
            fRemoBlam(pFrom, "unknown address " + remoteSafeText(m.address));
            return;
        }
        if (f == RemoteFault::WrongArguments) {
            fRemoBlam(pFrom,
                      "wrong arguments ," + remoteSafeText(m.tags) + " for " + remoteSafeText(m.address));
            return;
        }
        const quint64 iTime = m.time > iNow ? m.time : kOscNow;
        if (oscMsecsUntil(iTime, iNow) > kRemoAhead) {
            fRemoBlam(pFrom, "a bundle for more than a day ahead");
            return;
        }
        if (lTime.isEmpty() || lTime.last().time != iTime) lTime.append({iTime, pFrom, {}});
        lTime.last().orders += lOrder;
    }
    const auto iLate =
        std::count_if(lTime.cbegin(), lTime.cend(), [](const Waiting& w) { return w.time != kOscNow; });
    if (iLate > 0 && lWait.size() + iLate > kRemoWait) {
        fRemoBlam(pFrom, QString("more than %1 bundles waiting for their time").arg(kRemoWait));
        return;
    }
    bool bWait = false;
    for (const Waiting& w : qAsConst(lTime)) {
        if (w.time == kOscNow) {
            if (!fRemoRuns(w.orders, pFrom)) return;
            continue;
        }
        auto it = std::upper_bound(lWait.begin(), lWait.end(), w.time,
                                   [](quint64 t, const Waiting& o) { return t < o.time; });
        lWait.insert(it, w);
        bWait = true;
    }
    if (bWait) fRemoArm();
}

void RemoteControl::fRemoArm() {
    if (lWait.isEmpty()) {
        tmrTick.stop();
        return;
    }
    tmrTick.start(int(qMin<qint64>(oscMsecsUntil(lWait.first().time, fRemoClock()), 60 * 60 * 1000)));
}

void RemoteControl::fRemoTick() {
    const quint64 iNow = fRemoClock();
    while (!lWait.isEmpty() && lWait.first().time <= iNow) {
        const Waiting w = lWait.takeFirst();
        if (!fRemoRuns(w.orders, w.from)) return;
    }
    fRemoArm();
}

bool RemoteControl::fRemoRuns(const QVector<RemoteOrder>& pOrders, const Sender& pFrom) {
    for (const RemoteOrder& o : pOrders) {
        if (!oOwner) return false;
        fRemoRun(o, pFrom);
    }
    return bool(oOwner);
}

void RemoteControl::fRemoRun(const RemoteOrder& pOrder, const Sender& pFrom) {
    if (!oOwner) return;
    switch (pOrder.ask) {
    case RemoteAsk::Query:
        oPeer.touch(pFrom.address.toString(), pFrom.port, fRemoNow());
        if (oAnsw.take(fRemoNow()))
            fRemoTell(fRemoAnswer(pFrom));
        else
            fRemoBlam(pFrom, "more questions than answered in a second");
        return;
    case RemoteAsk::Hello:
        oPeer.touch(pFrom.address.toString(), pFrom.port, fRemoNow());
        return;
    case RemoteAsk::Command:
        break;
    }
    if (pOrder.command == Command::None) return;
    // Refused where its key is: while a file loads, under a question, outside its row's state.
    // The reason is taken before: the command may open a question.
    const CommandRefusal r = oFace->commandRefusal(pOrder.command, pOrder.value);
    if (r == CommandRefusal::None && oFace->runCommand(pOrder.command, pOrder.value)) {
        ++gRemoRan;
        return;
    }
    if (!oOwner) return;
    ++gRemoRefused;
    if (!oAnsw.take(fRemoNow())) {
        fRemoBlam(pFrom, "more refused than answered in a second");
        return;
    }
    const QByteArray sWhy =
        r == CommandRefusal::None ? QByteArray("not now") : QByteArray(commandRefusalText(r));
    fRemoSend(remoteRefusedBytes(commandName(pOrder.command).address, sWhy), fRemoAnswer(pFrom));
}

void RemoteControl::fRemoTell(const QList<RemoteEndpoint>& pTo) {
    const ShownView v = oFace->shownView();
    if (!v.ready) return;
    // Ahead of the title, which a hidden display reports as none: a follower hides, not blanks.
    fRemoSend(remoteShownBytes(!v.hidden), pTo);
    fRemoSend(remoteTitleBytes(v.row, v.lines), pTo);
    fRemoSend(remoteRowBytes(v.current), pTo);
    fRemoSend(remoteStateBytes(v.state), pTo);
    fRemoSend(remoteSpeedBytes(oFace->shownRate()), pTo);
    fRemoSend(remoteJumpBytes(v.jump), pTo);
    fRemoSend(remoteFileBytes(v.file), pTo);
    if (oFace->shownSuggest() != 0) fRemoSend(remoteSuggestBytes(oFace->shownSuggest()), pTo);
    fRemoDrop();
    fRemoSend(remoteCountBytes("/velto/received", gRemoPack), pTo);
    fRemoSend(remoteCountBytes("/velto/dropped", gRemoDrop), pTo);
}

void RemoteControl::fRemoChan() {
    if (gRemoLook) return;
    gRemoLook = true;
    QMetaObject::invokeMethod(this, &RemoteControl::fRemoLook, Qt::QueuedConnection);
}

void RemoteControl::fRemoLook() {
    gRemoLook = false;
    if (!oOwner) return;
    const ShownView v = oFace->shownView();
    if (!v.ready) return;
    QList<RemoteEndpoint> lTo = fRemoDest();
    if (!gRemoSaid || v.file != gRemoFile) {
        gRemoFile = v.file;
        fRemoSend(remoteFileBytes(v.file), lTo);
    }
    // A reset puts the speed back without a word of its own.
    if (!gRemoSaid) {
        gRemoRate = oFace->shownRate();
        fRemoSend(remoteSpeedBytes(gRemoRate), lTo);
    }
    fRemoRate();
    if (!gRemoSaid || v.jump != gRemoJump) {
        gRemoJump = v.jump;
        fRemoSend(remoteJumpBytes(v.jump), lTo);
    }
    if (gRemoSaid && v.row == gRemoRows && v.lines == lRemoLine && v.current == gRemoCurr &&
        v.state == gRemoStat && v.hidden == gRemoHide)
        return;
    gRemoSaid = true;
    gRemoRows = v.row;
    lRemoLine = v.lines;
    gRemoCurr = v.current;
    gRemoStat = v.state;
    gRemoHide = v.hidden;
    fRemoSend(remoteShownBytes(!v.hidden), lTo);
    fRemoSend(remoteTitleBytes(v.row, v.lines), lTo);
    fRemoSend(remoteRowBytes(v.current), lTo);
    fRemoSend(remoteStateBytes(v.state), lTo);
}

QList<RemoteEndpoint> RemoteControl::fRemoDest() {
    QList<RemoteEndpoint> lTo = lFeed;
    for (const RemotePeers::Peer& p : oPeer.alive(fRemoNow())) {
        RemoteEndpoint e{QHostAddress(p.address), p.port};
        bool bSeen = false;
        for (const RemoteEndpoint& f : qAsConst(lTo))
            if (f.port == e.port && f.address.isEqual(e.address)) bSeen = true;
        if (!bSeen) lTo << e;
    }
    return lTo;
}

QList<RemoteEndpoint> RemoteControl::fRemoAnswer(const Sender& pTo) const {
    QList<RemoteEndpoint> lTo{{pTo.address, pTo.port}};
    for (const RemoteEndpoint& f : lFeed)
        if (f.port != pTo.port || !f.address.isEqual(pTo.address)) lTo << f;
    return lTo;
}

void RemoteControl::fRemoSend(const QByteArray& pBytes, const QList<RemoteEndpoint>& pTo) {
    // Never waits: a full send buffer drops the feedback, never the show.
    for (const RemoteEndpoint& e : pTo)
        if (oSock->writeDatagram(pBytes, e.address, e.port) >= 0) ++gRemoSent;
}

void RemoteControl::fRemoRate() {
    if (!oOwner || oFace->shownRate() == gRemoRate) return;
    gRemoRate = oFace->shownRate();
    fRemoSend(remoteSpeedBytes(gRemoRate), fRemoDest());
}

void RemoteControl::fRemoSugg() {
    if (!oOwner || oFace->shownSuggest() == 0) return;
    fRemoSend(remoteSuggestBytes(oFace->shownSuggest()), fRemoDest());
}
