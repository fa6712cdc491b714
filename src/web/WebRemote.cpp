/*
 * Serves one HTML page over HTTP and keeps the open pages in step with the window through
 * WebSockets. Once fWebListen has bound the port, handleRequest decides on each request, and
 * fWebSock takes over the sockets it let through, listing them in lSock. Commands arrive in
 * fWebText and run through oFace; changes go out through fWebChan and fWebLook, the clock through
 * a timer of its own. oFace is a plain pointer, so the handlers ask oOwner, which turns null with
 * the window, before they use it.
 */
#include "WebRemote.h"

#include "RemoteControl.h"
#include "WebMessage.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QUrlQuery>
#include <QWebSocket>

#include <cstdio>

namespace {

// A query without a code yields an empty string, which webCodeMatches refuses for its length.
QString codeOf(const QUrl& pUrl) {
    return QUrlQuery(pUrl).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
}

QByteArray pageBytes() {
    QFile f(QStringLiteral(":/Web/velto-remote.htm"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// pFace may be null: oOwner is then null too, nothing is watched and the handlers leave the face
// alone. The code is made once here, so it holds for the life of this object.
WebRemote::WebRemote(CommandFace* pFace, QObject* pParent)
    : QAbstractHttpServer(pParent), oFace(pFace), oOwner(pFace ? pFace->faceOwner() : nullptr),
      gWebCode(webNewCode()) {
    fWebWarn = [](const QString& pLine) {
        std::fprintf(stderr, "%s\n", qPrintable(pLine));
        std::fflush(stderr);
    };
    timWeb.start();
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &WebRemote::fWebSock);
    // The clock's read-out changes every second; a page is told when it has.
    tmrClok.setInterval(200);
    connect(&tmrClok, &QTimer::timeout, this, &WebRemote::fWebClok);
    tmrBlam.setSingleShot(true);
    // A coarse timer may fire slightly early, while the gate is still shut; a precise one does
    // not.
    tmrBlam.setTimerType(Qt::PreciseTimer);
    // Reports the end of a burst: refusals held back with no later one to mention them would
    // otherwise go unsaid. With two held it writes "velto: web: 2 more refused".
    connect(&tmrBlam, &QTimer::timeout, this, [this]() {
        const int iHeld = oGate.held(timWeb.elapsed());
        if (iHeld > 0 && fWebWarn) fWebWarn(QString("velto: web: %1 more refused").arg(iHeld));
    });
    if (pFace) {
        pFace->watchShown(
            this, [this]() { fWebChan(); }, [this]() { fWebChan(); }, []() {});
        pFace->watchMarks(this, [this]() { fWebChan(); });
    }
}

WebRemote::~WebRemote() = default;

// The TCP server has to listen before bind hands it to the HTTP server. On failure the error text
// is copied before the server that holds it is deleted, and oAddr and gPort keep their old values.
bool WebRemote::fWebListen(const QHostAddress& pAddress, quint16 pPort, QString* pError) {
    auto* oTcp = new QTcpServer(this);
    if (!oTcp->listen(pAddress, pPort)) {
        if (pError) *pError = oTcp->errorString();
        delete oTcp;
        return false;
    }
    oAddr = pAddress;
    // Asked from the server rather than taken from pPort, which may be 0; the page's address and
    // the origin check both need the real port.
    gPort = oTcp->serverPort();
    bind(oTcp);
    return true;
}

quint16 WebRemote::fWebPort() const {
    return gPort;
}

QString WebRemote::fWebAddress() const {
    QHostAddress oShow = oAddr;
    if (oAddr == QHostAddress::Any || oAddr == QHostAddress::AnyIPv4 || oAddr == QHostAddress::AnyIPv6) {
        // Stays the answer when no interface has a fitting address. Otherwise the first address
        // that is neither loopback nor link-local wins, and an IPv6 one counts only when the
        // server is bound to AnyIPv6.
        oShow = QHostAddress(QHostAddress::LocalHost);
        for (const QHostAddress& a : QNetworkInterface::allAddresses())
            if (!a.isLoopback() && !a.isLinkLocal() &&
                (a.protocol() == QAbstractSocket::IPv4Protocol || oAddr == QHostAddress::AnyIPv6)) {
                oShow = a;
                break;
            }
    }
    return QStringLiteral("http://%1/?code=%2").arg(remoteEndpointText(oShow, gPort), gWebCode);
}

// Compares the whole text, scheme and port included, so a missing Origin matches nothing. The
// interfaces are read anew at each call when every address is served, so one that came up after
// the start counts as well.
bool WebRemote::fWebOrigin(const QByteArray& pOrigin) const {
    const QString sOrig = QString::fromLatin1(pOrigin);
    const bool bWild =
        oAddr == QHostAddress::Any || oAddr == QHostAddress::AnyIPv4 || oAddr == QHostAddress::AnyIPv6;
    const QList<QHostAddress> lAddr = bWild ? QNetworkInterface::allAddresses() : QList<QHostAddress>{oAddr};
    for (const QHostAddress& a : lAddr)
        if (sOrig == "http://" + remoteEndpointText(a, gPort)) return true;
    return (bWild || oAddr.isLoopback()) && sOrig == QStringLiteral("http://localhost:%1").arg(gPort);
}

// Each refusal is counted, but the gate decides which get a line. A held one starts tmrBlam for
// the rest of the wait, unless it is running already; a later refusal that passes reports the held
// number itself.
void WebRemote::fWebBlam(const QString& pWhat) {
    ++gWebRefused;
    int iHeld = 0;
    if (!oGate.pass(timWeb.elapsed(), &iHeld)) {
        if (!tmrBlam.isActive()) tmrBlam.start(int(oGate.wait(timWeb.elapsed())));
        return;
    }
    QString s = "velto: web: refused " + pWhat;
    if (iHeld > 0) s += QString(" (and %1 more refused since the last note)").arg(iHeld);
    if (fWebWarn) fWebWarn(s);
}

bool WebRemote::handleRequest(const QHttpServerRequest& pRequest, QTcpSocket* pSocket) {
    const QUrl oUrl = pRequest.url();
    // A request Qt's server hands on as a WebSocket when it is taken (true); it answers nothing
    // then. A refused one is answered here and not taken, and the server closes it.
    const bool bSock = pRequest.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
    auto answer = [&](QHttpServerResponder::StatusCode pStatus, const QByteArray& pText) {
        makeResponder(pRequest, pSocket)
            .write(pText, {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", "no-store"}},
                   pStatus);
        // True for a plain request, which is now dealt with; false for a socket, where true would
        // let the upgrade go on after the refusal.
        return !bSock;
    };
    // The path only, never the query: it holds the code, right or wrong.
    const QString sWhat = QString(bSock ? "the socket " : "a request for ") +
                          remoteSafeText(oUrl.path(QUrl::FullyEncoded).toLatin1()) + " from " +
                          pRequest.remoteAddress().toString();
    // Comes before the path and the method are looked at, so a request without the code gets the
    // same answer whatever it asks for.
    if (!webCodeMatches(codeOf(oUrl), gWebCode)) {
        fWebBlam(sWhat + ": wrong pairing code");
        return answer(QHttpServerResponder::StatusCode::Forbidden,
                      "Forbidden: open the address Velto shows, with its code.\n");
    }
    if (bSock) {
        if (oUrl.path() != QLatin1String("/ws"))
            return answer(QHttpServerResponder::StatusCode::NotFound, "Not found.\n");
        const QByteArray sOrig = pRequest.value("origin");
        if (!fWebOrigin(sOrig)) {
            fWebBlam(sWhat + ": origin " + remoteSafeText(sOrig));
            return answer(QHttpServerResponder::StatusCode::Forbidden, "Forbidden: not from this page.\n");
        }
        // Turned away without fWebBlam: a full house is not counted among the refusals for code or
        // origin.
        if (lSock.size() >= kMaxClients)
            return answer(QHttpServerResponder::StatusCode::ServiceUnavailable, "Too many pages open.\n");
        return true;
    }
    // Written out instead of through answer because the reply needs an Allow header. Sockets have
    // returned by now, so true is right here.
    if (pRequest.method() != QHttpServerRequest::Method::Get) {
        makeResponder(pRequest, pSocket)
            .write(QByteArray("Only GET.\n"),
                   {{"Content-Type", "text/plain; charset=utf-8"}, {"Allow", "GET"}},
                   QHttpServerResponder::StatusCode::MethodNotAllowed);
        return true;
    }
    if (oUrl.path() != QLatin1String("/"))
        return answer(QHttpServerResponder::StatusCode::NotFound, "Not found.\n");
    // Nothing from elsewhere: the page's script and styles are its own, its socket goes home.
    makeResponder(pRequest, pSocket)
        .write(pageBytes(),
               {{"Content-Type", "text/html; charset=utf-8"},
                {"Cache-Control", "no-store"},
                {"Referrer-Policy", "no-referrer"},
                {"X-Content-Type-Options", "nosniff"},
                {"X-Frame-Options", "DENY"},
                {"Content-Security-Policy", "default-src 'none'; script-src 'unsafe-inline'; style-src "
                                            "'unsafe-inline'; img-src data:; connect-src 'self'; "
                                            "frame-ancestors 'none'; base-uri 'none'; form-action 'none'"}},
               QHttpServerResponder::StatusCode::Ok);
    return true;
}

// Empty on purpose: wherever handleRequest returns false it has already written its answer, and a
// response from here would be a second one.
void WebRemote::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

void WebRemote::fWebSock() {
    while (hasPendingWebSocketConnections()) {
        // release gives up the smart pointer's hold; from here the parent owns the socket, and
        // deleteLater frees it once it disconnects.
        QWebSocket* s = nextPendingWebSocketConnection().release();
        if (!s) continue;
        s->setParent(this);
        connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
        // Checked at its request already (handleRequest); a page more than allowed may have
        // come meanwhile.
        if (lSock.size() >= kMaxClients) {
            s->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("too many pages open"));
            // Gives the closing handshake five seconds, then cuts the connection. The socket is
            // the timer's context, so nothing runs if it is gone by then. It never enters lSock
            // and gets no views.
            QTimer::singleShot(5000, s, [s]() { s->abort(); });
            continue;
        }
        s->setMaxAllowedIncomingMessageSize(kMaxMessage);
        s->setMaxAllowedIncomingFrameSize(kMaxMessage);
        lSock << s;
        // deleteLater only queues the deletion, so s is still valid here though that slot was
        // connected first. The clock timer runs only while a page is listed.
        connect(s, &QWebSocket::disconnected, this, [this, s]() {
            lSock.removeAll(s);
            if (lSock.isEmpty()) tmrClok.stop();
        });
        connect(s, &QWebSocket::textMessageReceived, this, [this, s](const QString& t) { fWebText(s, t); });
        connect(s, &QWebSocket::binaryMessageReceived, s,
                [s]() { s->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported); });
        if (!tmrClok.isActive()) tmrClok.start();
        if (oOwner) {
            const PageView v = oFace->pageView();
            // Just for the new page; the others have no need of it. If the window is not ready
            // yet, the page waits for a later change.
            if (v.ready) fWebSend(s, webViewJson(v));
        }
    }
}

void WebRemote::fWebSend(QWebSocket* pSock, const QByteArray& pText) {
    pSock->sendTextMessage(QString::fromUtf8(pText));
    pSock->flush();
    ++gWebSent;
}

void WebRemote::fWebText(QWebSocket* pSock, const QString& pText) {
    QString sName;
    qint64 iId = 0;
    if (!webParseCommand(pText.toUtf8(), &sName, &iId)) {
        fWebSend(pSock, webReplyJson(0, QString(), false, "unknown"));
        return;
    }
    if (!oOwner) return;
    // Uses the window's state now, not the one the page last drew: "play" from a page still
    // showing a pause becomes AutoPaus if the titles are already running.
    const Command c = webCommand(sName, oFace->pageView());
    if (c == Command::None) {
        fWebSend(pSock, webReplyJson(iId, sName, false, "unknown"));
        return;
    }
    // Refused where its key is: while a file loads, under a question, outside its row's state.
    const bool bOk = oFace->runCommand(c, 0);
    // The command may have let the window or this socket go. The list is searched by pointer value
    // alone, so pSock is not dereferenced before it is known to be there.
    if (!oOwner || !lSock.contains(pSock)) return;
    fWebSend(pSock, webReplyJson(iId, sName, bOk, "refused"));
    // A flag changes no display; the page shows it all the same.
    if (bOk) fWebChan();
}

// Several signals from one operation end in a single look: the first sets gWebLook and queues the
// call, the rest return. The queued call runs back in the event loop, when the window has finished
// changing.
void WebRemote::fWebChan() {
    if (gWebLook || lSock.isEmpty()) return;
    gWebLook = true;
    QMetaObject::invokeMethod(this, &WebRemote::fWebLook, Qt::QueuedConnection);
}

void WebRemote::fWebLook() {
    // Cleared before the early returns; left set, it would block every later look.
    gWebLook = false;
    if (!oOwner || lSock.isEmpty()) return;
    const PageView v = oFace->pageView();
    if (!v.ready) return;
    const QByteArray b = webViewJson(v);
    if (b == gWebView) return;
    gWebView = b;
    // The view carries the clock as well, so noting it here keeps the next tick from sending the
    // same text again.
    gWebClok = v.clock;
    for (QWebSocket* s : qAsConst(lSock))
        fWebSend(s, b);
}

// Runs five times a second but sends only when the text differs, so a new second reaches the pages
// within about 200 ms and a standing clock costs no messages.
void WebRemote::fWebClok() {
    if (!oOwner || lSock.isEmpty()) return;
    const QString sClok = oFace->pageClock();
    if (sClok == gWebClok) return;
    gWebClok = sClok;
    const QByteArray b = webClockJson(sClok);
    for (QWebSocket* s : qAsConst(lSock))
        fWebSend(s, b);
}
