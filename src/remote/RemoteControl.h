#pragma once

// The remote control over OSC: a UDP socket on the GUI thread whose messages run the main
// window's own operations, the ones its keys run, and feedback of every change of the display
// to the peers heard from lately and to the addresses named at start.

#include "RemoteCommand.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QUdpSocket;
class winMain;

struct RemoteEndpoint {
    QHostAddress address;
    quint16 port = 0;
};

// "PORT" (on 127.0.0.1, when pPortAlone), "ADDRESS:PORT" or "[IPv6 ADDRESS]:PORT"; addresses
// are numeric. False with a message in pError otherwise.
bool parseRemoteEndpoint(const QString& pText, bool pPortAlone, RemoteEndpoint* pOut, QString* pError);
QString remoteEndpointText(const QHostAddress& pAddress, quint16 pPort);

class RemoteControl : public QObject {
    Q_OBJECT
public:
    // Datagrams read in one turn of the event loop, at most: a flood cannot hold the GUI.
    static constexpr int kRemoTurn = 32;

    explicit RemoteControl(winMain* pMain, QObject* pParent = nullptr);
    ~RemoteControl() override;

    // Listens on pAt; false with the reason in pError.
    bool fRemoBind(const RemoteEndpoint& pAt, QString* pError);
    // Addresses that get the feedback whether they send anything or not.
    void fRemoFeed(const QList<RemoteEndpoint>& pTo);
    quint16 fRemoPort() const;

    // Reads what has arrived, kRemoTurn datagrams at most; what is left waits for the next turn.
    void fRemoRead();

    // Where complaints about bad input go (standard error); one line each.
    std::function<void(const QString&)> fRemoWarn;

    int gRemoPack = 0; // datagrams read
    int gRemoSent = 0; // feedback datagrams sent

private:
    void fRemoPack(const QByteArray& pBytes, bool pLarge, const QHostAddress& pFrom, quint16 pPort);
    // Runs one order as its key or click does; a state the key is refused in refuses it too.
    void fRemoRun(const RemoteOrder& pOrder);
    void fRemoBlam(const QHostAddress& pFrom, quint16 pPort, const QString& pWhat);
    // The display may have changed: looked at once the current operation is over.
    void fRemoChan();
    void fRemoLook();
    // The clock's speed, when it is not the one reported last; a new suggestion.
    void fRemoRate();
    void fRemoSugg();
    // Where the feedback goes: the addresses named at start and the peers heard from lately.
    QList<RemoteEndpoint> fRemoDest();
    void fRemoSend(const QByteArray& pBytes, const QList<RemoteEndpoint>& pTo);
    qint64 fRemoNow() const;

    QPointer<winMain> winMain_;
    QUdpSocket* oSock = nullptr;
    QTimer tmrRead;    // the rest of a flood, next turn
    QTimer tmrBlam;    // the count of the complaints held back, a second after the last note
    QString gBlamFrom; // the sender of the latest bad input
    bool gRemoLook = false;
    RemotePeers oPeer;
    RateGate oGate;
    QList<RemoteEndpoint> lFeed;
    QElapsedTimer timRemo;
    // What was reported last: row, first line, state.
    bool gRemoSaid = false;
    int gRemoRows = 0;
    QString gRemoText;
    QByteArray gRemoStat;
    int gRemoRate = 0; // the speed reported last, ten-thousandths
};
