#include "RemoteControl.h"

#include "Velto_winMain.h"

#include "LineForm.h"

#include <QRegularExpression>
#include <QTableWidget>
#include <QUdpSocket>

#include <cstdio>

bool parseRemoteEndpoint(const QString& pText, bool pPortAlone, RemoteEndpoint* pOut, QString* pError) {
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
        return fail(QString("'%1' is not ADDRESS:PORT").arg(pText));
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
    } else if (sHost.isEmpty() || !e.address.setAddress(sHost) ||
               (!sHost.contains(':') &&
                !QRegularExpression("^\\d{1,3}(\\.\\d{1,3}){3}$").match(sHost).hasMatch())) {
        // Four numbers for IPv4: the short forms ("10.1" for 10.0.0.1) are surprises.
        return fail(QString("bad address '%1' (a numeric IPv4 or IPv6 address)").arg(sHost));
    }
    if (pOut) *pOut = e;
    return true;
}

QString remoteEndpointText(const QHostAddress& pAddress, quint16 pPort) {
    const QString s = pAddress.toString();
    return (pAddress.protocol() == QAbstractSocket::IPv6Protocol ? "[" + s + "]" : s) + ":" +
           QString::number(pPort);
}

RemoteControl::RemoteControl(winMain* pMain, QObject* pParent) : QObject(pParent), winMain_(pMain) {
    fRemoWarn = [](const QString& pLine) {
        std::fprintf(stderr, "%s\n", qPrintable(pLine));
        std::fflush(stderr);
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
    if (pMain) {
        gRemoRate = pMain->fAutoRateNow();
        connect(pMain, &winMain::sRowsChan, this, &RemoteControl::fRemoChan);
        connect(pMain, &winMain::sSpeedChan, this, &RemoteControl::fRemoRate);
        connect(pMain, &winMain::sSuggChan, this, &RemoteControl::fRemoSugg);
    }
}

RemoteControl::~RemoteControl() = default;

bool RemoteControl::fRemoBind(const RemoteEndpoint& pAt, QString* pError) {
    // Not shared: a second program on the same port would take the messages away unseen.
    if (oSock->bind(pAt.address, pAt.port, QAbstractSocket::DontShareAddress)) return true;
    if (pError) *pError = oSock->errorString();
    return false;
}

void RemoteControl::fRemoFeed(const QList<RemoteEndpoint>& pTo) {
    lFeed = pTo;
}

quint16 RemoteControl::fRemoPort() const {
    return oSock->localPort();
}

qint64 RemoteControl::fRemoNow() const {
    return timRemo.elapsed();
}

void RemoteControl::fRemoRead() {
    char cScra[1];
    for (int n = 0; n < kRemoTurn && oSock->hasPendingDatagrams(); ++n) {
        const qint64 iSize = oSock->pendingDatagramSize();
        const bool bLarge = iSize > kOscMaxPacket;
        QByteArray oBytes;
        if (iSize > 0 && !bLarge) oBytes.resize(iSize);
        QHostAddress oFrom;
        quint16 iPort = 0;
        // A datagram too large is read into one byte: the rest of it is dropped by the system.
        const qint64 iGot = oBytes.isEmpty()
                                ? oSock->readDatagram(cScra, bLarge ? 1 : 0, &oFrom, &iPort)
                                : oSock->readDatagram(oBytes.data(), oBytes.size(), &oFrom, &iPort);
        if (iGot < 0) break; // nothing to read after all; the next notification comes
        ++gRemoPack;
        if (!oBytes.isEmpty()) oBytes.truncate(iGot);
        fRemoPack(oBytes, bLarge, oFrom, iPort);
        if (!winMain_) return;
    }
    if (oSock->hasPendingDatagrams() && !tmrRead.isActive()) tmrRead.start();
}

void RemoteControl::fRemoBlam(const QHostAddress& pFrom, quint16 pPort, const QString& pWhat) {
    int iHeld = 0;
    gBlamFrom = remoteEndpointText(pFrom, pPort);
    if (!oGate.pass(fRemoNow(), &iHeld)) {
        // Told when the second is over, should nothing else come by then.
        if (!tmrBlam.isActive()) tmrBlam.start(int(oGate.wait(fRemoNow())));
        return;
    }
    QString s = "velto: OSC from " + gBlamFrom + " ignored: " + pWhat;
    if (iHeld > 0) s += QString(" (and %1 more ignored since the last note)").arg(iHeld);
    if (fRemoWarn) fRemoWarn(s);
}

void RemoteControl::fRemoPack(const QByteArray& pBytes, bool pLarge, const QHostAddress& pFrom,
                              quint16 pPort) {
    if (pLarge) {
        fRemoBlam(pFrom, pPort, oscErrorText(OscError::TooLarge));
        return;
    }
    const OscPacket oPack = parseOscPacket(pBytes);
    if (oPack.error != OscError::None) {
        fRemoBlam(pFrom, pPort, oscErrorText(oPack.error));
        return;
    }
    // A bundle is taken whole or not at all.
    QVector<RemoteOrder> lOrder;
    for (const OscMessage& m : oPack.messages) {
        RemoteOrder o;
        const RemoteFault f = remoteOrder(m, &o);
        if (f == RemoteFault::UnknownAddress) {
            fRemoBlam(pFrom, pPort, "unknown address " + remoteSafeText(m.address));
            return;
        }
        if (f == RemoteFault::WrongArguments) {
            fRemoBlam(pFrom, pPort,
                      "wrong arguments ," + remoteSafeText(m.tags) + " for " + remoteSafeText(m.address));
            return;
        }
        lOrder << o;
    }
    if (lOrder.isEmpty()) return;
    oPeer.touch(pFrom.toString(), pPort, fRemoNow());
    for (const RemoteOrder& o : qAsConst(lOrder)) {
        if (!winMain_) return;
        fRemoRun(o);
    }
}

void RemoteControl::fRemoRun(const RemoteOrder& pOrder) {
    // Refused where its key is: while a file loads, under a question, outside its row's state.
    if (winMain* w = winMain_) w->runCommand(pOrder.command, pOrder.value);
}

void RemoteControl::fRemoChan() {
    if (gRemoLook) return;
    gRemoLook = true;
    QMetaObject::invokeMethod(this, &RemoteControl::fRemoLook, Qt::QueuedConnection);
}

void RemoteControl::fRemoLook() {
    gRemoLook = false;
    winMain* w = winMain_;
    if (!w || !w->griText) return;
    // A reset puts the speed back without a word of its own.
    fRemoRate();
    QByteArray sStat = "none";
    if (w->gWork && w->gGridShow) sStat = w->gAuto ? (w->gPlay ? "playing" : "paused") : "manual";
    // What the audience sees: nothing while the display is hidden or between two titles.
    bool bText = false;
    for (int n = 1; n <= 4; ++n) {
        const objRows& r = w->lineRecord(n);
        if (r.show && !r.text.isEmpty()) bText = true;
    }
    int iRows = 0;
    QString sText;
    if (w->gGridShow && w->sShow == 1 && bText) {
        iRows = qMax(0, w->griText->currentRow());
        if (const QTableWidgetItem* item = w->griText->item(iRows, 3))
            sText = fGridTextClean(item->text()).left(2000);
    }
    if (gRemoSaid && iRows == gRemoRows && sText == gRemoText && sStat == gRemoStat) return;
    gRemoSaid = true;
    gRemoRows = iRows;
    gRemoText = sText;
    gRemoStat = sStat;

    const QList<RemoteEndpoint> lTo = fRemoDest();
    fRemoSend(remoteTitleBytes(iRows, sText), lTo);
    fRemoSend(remoteStateBytes(sStat), lTo);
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

void RemoteControl::fRemoSend(const QByteArray& pBytes, const QList<RemoteEndpoint>& pTo) {
    // Never waits: a full send buffer drops the feedback, never the show.
    for (const RemoteEndpoint& e : pTo)
        if (oSock->writeDatagram(pBytes, e.address, e.port) >= 0) ++gRemoSent;
}

void RemoteControl::fRemoRate() {
    winMain* w = winMain_;
    if (!w || w->fAutoRateNow() == gRemoRate) return;
    gRemoRate = w->fAutoRateNow();
    fRemoSend(remoteSpeedBytes(gRemoRate), fRemoDest());
}

void RemoteControl::fRemoSugg() {
    winMain* w = winMain_;
    if (!w || w->gSugg == 0) return;
    fRemoSend(remoteSuggestBytes(w->gSugg), fRemoDest());
}
