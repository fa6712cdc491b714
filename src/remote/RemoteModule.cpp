// velto's remote control module: the command line's OSC addresses and the remote control itself.

#include "RemoteModule.h"

#include "RemoteControl.h"
#include "RemoteFollower.h"

#include <QObject>

extern "C" {

// The number is compiled into the module, so a velto built with another header holds a different
// constant and can tell the two apart before it calls anything else.
Q_DECL_EXPORT int veltoRemoteVersion() {
    return kRemoteModuleVersion;
}

// Parses only: the null endpoint means no result is wanted. The first bad value ends the check, so
// *pError names one fault even when several values are wrong. Empty lists pass, and *pError is
// left as it was on success.
Q_DECL_EXPORT bool veltoRemoteCheck(const QStringList& pAt, const QStringList& pFeed, QString* pError) {
    QString sWhy;
    for (const QString& s : pAt)
        if (!parseRemoteEndpoint(s, true, nullptr, &sWhy)) {
            *pError = "--osc: " + sWhy;
            return false;
        }
    for (const QString& s : pFeed)
        if (!parseRemoteEndpoint(s, false, nullptr, &sWhy, true)) {
            *pError = "--osc-feedback: " + sWhy;
            return false;
        }
    return true;
}

// Parses the values again because it needs the endpoints themselves, not just a verdict. Both
// parsing steps come before the control is made, so their failures have nothing to delete.
// *pWarning is written on success only; after a nullptr the caller should read *pError alone.
Q_DECL_EXPORT QObject* veltoRemoteOpen(CommandFace* pMain, const QString& pAt, const QStringList& pFeed,
                                       QString* pError, QString* pWarning) {
    RemoteEndpoint oAt;
    QList<RemoteEndpoint> lFeed;
    QString sWhy;
    if (!parseRemoteEndpoint(pAt, true, &oAt, &sWhy)) {
        *pError = "--osc: " + sWhy;
        return nullptr;
    }
    for (const QString& s : pFeed) {
        RemoteEndpoint e;
        if (!parseRemoteEndpoint(s, false, &e, &sWhy, true)) {
            *pError = "--osc-feedback: " + sWhy;
            return nullptr;
        }
        lFeed << e;
    }
    auto* oRemo = new RemoteControl(pMain);
    // The bind comes before the lookups below, which are given the control's protocol. From here
    // on each failure has to delete the control before it returns.
    if (!oRemo->fRemoBind(oAt, &sWhy)) {
        *pError = QString("cannot take OSC messages on %1: %2")
                      .arg(remoteEndpointText(oAt.address, oAt.port), sWhy);
        delete oRemo;
        return nullptr;
    }
    // Names are looked up once, at the start: during the show nothing waits for a name server.
    for (RemoteEndpoint& e : lFeed) {
        // Fills in the list's own entry, hence the loop by non-const reference. One name that
        // fails gives up the whole control, so fRemoFeed gets either the full list or nothing.
        if (!resolveRemoteEndpoint(&e, oRemo->fRemoProtocol(), &sWhy)) {
            *pError = "--osc-feedback: " + sWhy;
            delete oRemo;
            return nullptr;
        }
    }
    oRemo->fRemoFeed(lFeed);
    pWarning->clear();
    if (!oAt.address.isLoopback())
        *pWarning = QString("OSC remote control open on %1: any host that reaches it can step the titles")
                        .arg(remoteEndpointText(oAt.address, oAt.port));
    return oRemo;
}

Q_DECL_EXPORT bool veltoRemoteFollowCheck(const QString& pLeader, QString* pError) {
    QString sWhy;
    // With false and two null results the leader is only checked; veltoRemoteFollow passes true
    // and takes the endpoint and the name.
    if (resolveFollowLeader(pLeader, false, nullptr, nullptr, &sWhy)) return true;
    *pError = "--follow: " + sWhy;
    return false;
}

Q_DECL_EXPORT QObject* veltoRemoteFollow(CommandFace* pMain, const QString& pLeader, QString* pError,
                                         QString* pWarning) {
    RemoteEndpoint oLead;
    QString sName;
    QString sWhy;
    if (!resolveFollowLeader(pLeader, true, &oLead, &sName, &sWhy)) {
        *pError = "--follow: " + sWhy;
        return nullptr;
    }
    // The follower is made only once the leader is resolved, and has no parent here: it is deleted
    // below if it cannot open, otherwise the caller owns it.
    auto* oFoll = new RemoteFollower(pMain, oLead, sName);
    if (!oFoll->fFollOpen(&sWhy)) {
        *pError = QString("cannot follow %1: %2").arg(remoteEndpointText(oLead.address, oLead.port), sWhy);
        delete oFoll;
        return nullptr;
    }
    pWarning->clear();
    if (!oLead.address.isLoopback())
        *pWarning = QString("following %1 over the network: any host that can send as it can step the titles")
                        .arg(remoteEndpointText(oLead.address, oLead.port));
    return oFoll;
}

} // extern "C"
