// velto's web remote module: the command line's address and the web remote itself.

#include "WebModule.h"

#include "RemoteControl.h"
#include "WebRemote.h"

#include <QLoggingCategory>

extern "C" {

Q_DECL_EXPORT int veltoWebVersion() {
    return kWebModuleVersion;
}

Q_DECL_EXPORT bool veltoWebCheck(const QString& pAt, QString* pError) {
    QString sWhy;
    if (parseRemoteEndpoint(pAt, true, nullptr, &sWhy)) return true;
    *pError = "--web: " + sWhy;
    return false;
}

Q_DECL_EXPORT QObject* veltoWebOpen(CommandFace* pMain, const QString& pAt, QString* pError,
                                    QString* pWarning, QString* pAddress) {
    RemoteEndpoint oAt;
    QString sWhy;
    if (!parseRemoteEndpoint(pAt, true, &oAt, &sWhy)) {
        *pError = "--web: " + sWhy;
        return nullptr;
    }
    // Qt's server says a line of its own for every socket refused: the web remote's notes, one a
    // second at most, are what the operator reads; a flood of refused sockets fills no terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.httpserver.warning=false"));
    auto* oWeb = new WebRemote(pMain);
    if (!oWeb->fWebListen(oAt.address, oAt.port, &sWhy)) {
        *pError = QString("cannot serve the web remote on %1: %2")
                      .arg(remoteEndpointText(oAt.address, oAt.port), sWhy);
        delete oWeb;
        return nullptr;
    }
    pWarning->clear();
    if (!oAt.address.isLoopback())
        *pWarning = QString("web remote open on %1: any host that reaches it and has the address with its "
                            "code can step the titles")
                        .arg(remoteEndpointText(oAt.address, oAt.port));
    *pAddress = oWeb->fWebAddress();
    return oWeb;
}

} // extern "C"
