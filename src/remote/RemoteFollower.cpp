#include "RemoteFollower.h"

#include "OscPacket.h"
#include "RemoteCommand.h"

#include <QUdpSocket>

#include <cstdio>

bool resolveFollowLeader(const QString& pText, bool pLookUp, RemoteEndpoint* pOut, QString* pName,
                         QString* pError) {
    RemoteEndpoint e;
    if (!parseRemoteEndpoint(pText, true, &e, pError, true)) return false;
    if (pName)
        *pName =
            e.host.isEmpty() ? remoteEndpointText(e.address, e.port) : e.host + ":" + QString::number(e.port);
    // The remote listens on IPv4 unless told otherwise; a host with IPv6 alone is reached there.
    if (pLookUp && !resolveRemoteEndpoint(&e, QAbstractSocket::IPv4Protocol, nullptr) &&
        !resolveRemoteEndpoint(&e, QAbstractSocket::IPv6Protocol, pError))
        return false;
    if (pOut) *pOut = e;
    return true;
}

RemoteFollower::RemoteFollower(CommandFace* pFace, const RemoteEndpoint& pLeader, const QString& pName,
                               QObject* pParent)
    : QObject(pParent), oFace(pFace), oOwner(pFace ? pFace->faceOwner() : nullptr), oLead(pLeader) {
    gLeadText = pName.isEmpty() ? remoteEndpointText(oLead.address, oLead.port) : pName;
    fFollWarn = [](const QString& pLine) {
        std::fprintf(stderr, "%s\n", qPrintable(pLine));
        std::fflush(stderr);
    };
    timFoll.start();
    oSock = new QUdpSocket(this);
    // Read from a timer of our own, as the remote control does: a question the step opens runs
    // its own event loop, and the datagrams that come meanwhile are taken there.
    connect(oSock, &QUdpSocket::readyRead, this, [this]() {
        if (!tmrRead.isActive()) tmrRead.start();
    });
    tmrRead.setSingleShot(true);
    tmrRead.setInterval(0);
    connect(&tmrRead, &QTimer::timeout, this, &RemoteFollower::fFollRead);
    tmrAsk.setInterval(int(kFollAsk));
    connect(&tmrAsk, &QTimer::timeout, this, &RemoteFollower::fFollTick);
    // A step that could not be taken (the file still loading) is taken once the display changes;
    // another file opened here shows the leader's title of its own.
    auto fileShown = [this]() {
        return QString::number(oFace->shownTitles()) + "|" + oFace->shownView().file;
    };
    if (!pFace) return;
    gFileSeen = fileShown();
    pFace->watchShown(
        this,
        [this, fileShown]() {
            const QString sFile = fileShown();
            if (sFile != gFileSeen) {
                gFileSeen = sFile;
                gSyncWant = true;
                gShowWant = true;
            }
            if (gSyncWant || gShowWant)
                QMetaObject::invokeMethod(this, &RemoteFollower::fFollSync, Qt::QueuedConnection);
        },
        []() {}, []() {});
}

RemoteFollower::~RemoteFollower() {
    if (oOwner) oFace->showFollow(FollowNote::None, QString(), 0);
}

bool RemoteFollower::fFollOpen(QString* pError) {
    // The answers come back to the address the leader is reached on: loopback stays loopback.
    const bool bSix = oLead.address.protocol() == QAbstractSocket::IPv6Protocol;
    const QHostAddress oAt = oLead.address.isLoopback()
                                 ? QHostAddress(bSix ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost)
                                 : QHostAddress(bSix ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4);
    if (!oSock->bind(oAt, 0, QAbstractSocket::DontShareAddress)) {
        if (pError) *pError = oSock->errorString();
        return false;
    }
    fFollNote();
    fFollAsk();
    tmrAsk.start();
    return true;
}

quint16 RemoteFollower::fFollPort() const {
    return oSock->localPort();
}

qint64 RemoteFollower::fFollTime() const {
    return fFollNow ? fFollNow() : timFoll.elapsed();
}

void RemoteFollower::fFollAsk() {
    // The hello keeps this follower among the leader's peers; the query's answer is the state.
    oSock->writeDatagram(oscMessageBytes("/velto/hello"), oLead.address, oLead.port);
    oSock->writeDatagram(oscMessageBytes("/velto/query"), oLead.address, oLead.port);
}

void RemoteFollower::fFollTick() {
    if (!gLost && fFollTime() - gHeardAt > kFollLost) {
        gLost = true;
        gHeard = false;
        fFollNote();
    }
    fFollAsk();
    if (gSyncWant || gShowWant) fFollSync();
}

void RemoteFollower::fFollRead() {
    char cScra[1];
    for (int n = 0; n < RemoteControl::kRemoTurn && oSock->hasPendingDatagrams(); ++n) {
        const qint64 iSize = oSock->pendingDatagramSize();
        QByteArray oBytes;
        if (iSize > 0 && iSize <= kOscMaxPacket) oBytes.resize(iSize);
        QHostAddress oFrom;
        quint16 iPort = 0;
        const qint64 iGot = oBytes.isEmpty()
                                ? oSock->readDatagram(cScra, iSize > 0 ? 1 : 0, &oFrom, &iPort)
                                : oSock->readDatagram(oBytes.data(), oBytes.size(), &oFrom, &iPort);
        if (iGot < 0) break;
        // Only the leader steps this display.
        if (iPort != oLead.port || !oFrom.isEqual(oLead.address, QHostAddress::ConvertV4MappedToIPv4)) {
            ++gFollOther;
            continue;
        }
        ++gFollPack;
        if (gLost) {
            // Back (perhaps restarted): its state is learned anew and shown whatever it was before.
            gLost = false;
            gLeadTitl = -1;
            gLeadRows = -1;
            gLeadStat.clear();
            gLeadShow = -1;
            gSyncWant = true;
            gShowWant = true;
        }
        gHeard = true;
        gHeardAt = fFollTime();
        const OscPacket oPack = parseOscPacket(oBytes.left(int(iGot)));
        if (oPack.error != OscError::None) {
            int iHeld = 0;
            if (oGate.pass(fFollTime(), &iHeld) && fFollWarn)
                fFollWarn(QString("velto: OSC from the leader %1 ignored: %2")
                              .arg(gLeadText, oscErrorText(oPack.error)));
        }
        for (const OscMessage& m : oPack.messages)
            fFollTake(m);
        if (!oOwner) return;
    }
    fFollSync();
    fFollNote();
    if (oSock->hasPendingDatagrams() && !tmrRead.isActive()) tmrRead.start();
}

void RemoteFollower::fFollTake(const OscMessage& pMessage) {
    const bool bInt = !pMessage.tags.isEmpty() && pMessage.tags.at(0) == 'i';
    if (pMessage.address == "/velto/title" && bInt) {
        // A hidden display reports no title: what it hides is what it showed.
        if (gLeadShow == 0) return;
        gLeadTitl = int(qMax<qint64>(0, pMessage.args.at(0).integer));
    } else if (pMessage.address == "/velto/row" && bInt) {
        gLeadRows = int(qMax<qint64>(0, pMessage.args.at(0).integer));
    } else if (pMessage.address == "/velto/state" && pMessage.tags == "s") {
        gLeadStat = pMessage.args.at(0).bytes;
    } else if (pMessage.address == "/velto/shown" && bInt) {
        gLeadShow = pMessage.args.at(0).integer != 0 ? 1 : 0;
    }
    // The speed, the jump, the file and the refusals are the leader's own affair.
}

void RemoteFollower::fFollSync() {
    if (!oOwner) return;
    // Hidden with the leader, this display keeps its title under it.
    if (gLeadShow != 0 && (gLeadTitl < 0 || !fFollStep())) return;
    if (gLeadShow >= 0) fFollShown();
}

void RemoteFollower::fFollShown() {
    if (!gShowWant && gSyncShow == gLeadShow) return;
    gShowWant = true;
    const ShownView v = oFace->shownView();
    if (!v.ready || oFace->shownTitles() == 0) return;
    if (v.hidden == (gLeadShow == 1) &&
        !oFace->runCommand(gLeadShow == 1 ? Command::RowsShowOn : Command::RowsHide, 0))
        return;
    gShowWant = false;
    gSyncShow = gLeadShow;
}

bool RemoteFollower::fFollStep() {
    const int iTitl = gLeadTitl;
    const int iRows = iTitl > 0 ? iTitl : gLeadRows;
    if (gSyncDone && !gSyncWant && iTitl == gSyncTitl && iRows == gSyncRows) return true;
    gSyncWant = true;
    const int iHave = oFace->shownTitles();
    // Not yet: no file here, or it is still loading; tried again at the next tick or change.
    if (!oFace->shownView().ready || iHave == 0) return false;
    auto done = [&](int pBeyond) {
        gSyncDone = true;
        gSyncWant = false;
        gSyncTitl = iTitl;
        gSyncRows = iRows;
        gBeyond = pBeyond;
        ++gFollStep;
        fFollNote();
        return true;
    };
    // A title this file does not have: the display stays as it is, and the bar says why.
    if (iTitl > iHave) return done(iTitl);
    // The leader's rows, not this clock, drive the titles.
    if (oFace->shownView().state == "playing" && !oFace->runCommand(Command::AutoPaus, 0)) return false;
    if (iTitl > 0) {
        if (!oFace->runCommand(Command::GridGotoRow, iTitl)) return false;
    } else {
        // The empty line after the leader's row; a row this file does not have leaves it where it is.
        if (iRows >= 1 && iRows <= iHave && !oFace->runCommand(Command::GridGotoRow, iRows)) return false;
        if (!oFace->runCommand(Command::ButtBlan, 0)) return false;
    }
    return done(0);
}

void RemoteFollower::fFollNote() {
    if (!oOwner) return;
    FollowNote e = FollowNote::Following;
    if (gLost)
        e = FollowNote::Lost;
    else if (!gHeard)
        e = FollowNote::Asking;
    else if (gLeadStat == "none")
        e = FollowNote::NoFile;
    else if (gBeyond > 0)
        e = FollowNote::Beyond;
    if (e == gNoteSaid && gBeyond == gNoteRows) return;
    gNoteSaid = e;
    gNoteRows = gBeyond;
    oFace->showFollow(e, gLeadText, gBeyond);
}
