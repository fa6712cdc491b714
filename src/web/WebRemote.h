#pragma once

// The web remote: one page and a WebSocket on one TCP port, over Qt's HTTP server. The page shows
// what the display shows and what comes next and sends the operator's commands, which run through
// the command table as their keys do. Every request and every socket must carry the pairing code
// made at start; a socket must also come from a page of this server (its Origin).

#include "CommandFace.h"
#include "RemoteCommand.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>

class QWebSocket;

class WebRemote : public QAbstractHttpServer {
    Q_OBJECT
public:
    // Pages open at once, at most; one more is turned away.
    static constexpr int kMaxClients = 16;
    // The largest message a page sends (a command is a few dozen bytes).
    static constexpr int kMaxMessage = 4096;

    explicit WebRemote(CommandFace* pFace, QObject* pParent = nullptr);
    ~WebRemote() override;

    // Listens on pAddress:pPort (0: a free port); false with the reason in pError.
    bool fWebListen(const QHostAddress& pAddress, quint16 pPort, QString* pError);
    quint16 fWebPort() const;
    const QString& fWebCode() const { return gWebCode; }
    // The page's full address with the code, for the operator: the bound address, or for an
    // address of every network the first one of this computer's that others can reach.
    QString fWebAddress() const;

    // Where refusals go (standard error); one line each, at most one a second.
    std::function<void(const QString&)> fWebWarn;

    int gWebSent = 0;    // messages sent to the pages
    int gWebRefused = 0; // requests and sockets refused for their code or origin

protected:
    bool handleRequest(const QHttpServerRequest& pRequest, QTcpSocket* pSocket) override;
    void missingHandler(const QHttpServerRequest& pRequest, QTcpSocket* pSocket) override;

private:
    void fWebSock();
    void fWebText(QWebSocket* pSock, const QString& pText);
    void fWebSend(QWebSocket* pSock, const QByteArray& pText);
    // The display may have changed: looked at once the current operation is over.
    void fWebChan();
    void fWebLook();
    void fWebClok();
    void fWebBlam(const QString& pWhat);
    // The origins a page of this server has: http://HOST:PORT for each address it answers on.
    bool fWebOrigin(const QByteArray& pOrigin) const;

    CommandFace* oFace = nullptr;
    QPointer<QObject> oOwner; // the face is gone with it
    QString gWebCode;
    QHostAddress oAddr;
    quint16 gPort = 0;
    QList<QWebSocket*> lSock;
    QTimer tmrClok;
    QTimer tmrBlam;
    RateGate oGate;
    QElapsedTimer timWeb;
    bool gWebLook = false;
    QByteArray gWebView; // the view sent last
    QString gWebClok;    // the clock sent last
};
