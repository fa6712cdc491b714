#pragma once

// The remote control over OSC: a UDP socket on the GUI thread whose messages run the main
// window's own operations, the ones its keys run, and feedback of every change of the display
// to the peers heard from lately and to the addresses named at start.

#include "CommandFace.h"
#include "RemoteCommand.h"

#include <QElapsedTimer>
#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QUdpSocket;

struct RemoteEndpoint {
    RemoteEndpoint() = default;
    RemoteEndpoint(const QHostAddress& pAddress, quint16 pPort, const QString& pHost = {})
        : address(pAddress), port(pPort), host(pHost) {}
    QHostAddress address;
    quint16 port = 0;
    QString host; // a host name still to be resolved (resolveRemoteEndpoint); empty when numeric
};

// "PORT" (on 127.0.0.1, when pPortAlone), "ADDRESS:PORT" or "[IPv6 ADDRESS]:PORT"; addresses
// are numeric, or host names too when pNames ("localhost:9001", resolved later). False with a
// message in pError otherwise.
bool parseRemoteEndpoint(const QString& pText, bool pPortAlone, RemoteEndpoint* pOut, QString* pError,
                         bool pNames = false);
// Looks up the host name of pEnd, if any, for an address of pProtocol (the one the remote
// control listens on); false with the reason in pError.
bool resolveRemoteEndpoint(RemoteEndpoint* pEnd, QAbstractSocket::NetworkLayerProtocol pProtocol,
                           QString* pError);
QString remoteEndpointText(const QHostAddress& pAddress, quint16 pPort);

class RemoteControl : public QObject {
    Q_OBJECT
public:
    // Datagrams read in one turn of the event loop, at most: a flood cannot hold the GUI.
    static constexpr int kRemoTurn = 32;
    // The receive buffer asked of the system, for bursts of thousands of messages.
    static constexpr int kRemoBuffer = 4 * 1024 * 1024;
    // Bundles waiting for their time tag, at most, and how far ahead they may be.
    static constexpr int kRemoWait = 256;
    static constexpr qint64 kRemoAhead = 24LL * 3600 * 1000;

    explicit RemoteControl(CommandFace* pFace, QObject* pParent = nullptr);
    ~RemoteControl() override;

    // Listens on pAt with a receive buffer of kRemoBuffer (or what the system gives: said through
    // fRemoWarn); false with the reason in pError.
    bool fRemoBind(const RemoteEndpoint& pAt, QString* pError);
    // Addresses that get the feedback whether they send anything or not.
    void fRemoFeed(const QList<RemoteEndpoint>& pTo);
    quint16 fRemoPort() const;
    QAbstractSocket::NetworkLayerProtocol fRemoProtocol() const;

    // Reads what has arrived, kRemoTurn datagrams at most; what is left waits for the next turn.
    void fRemoRead();
    // Runs the bundles whose time has come; a timer calls it at the next one's time.
    void fRemoTick();

    // Where complaints about bad input go (standard error); one line each.
    std::function<void(const QString&)> fRemoWarn;
    // The time now as an OSC time tag (the system's clock).
    std::function<quint64()> fRemoClock;

    int gRemoPack = 0;    // datagrams read
    int gRemoSent = 0;    // feedback datagrams sent
    int gRemoRan = 0;     // commands run
    int gRemoRefused = 0; // commands refused (answered with /velto/refused)
    qint64 gRemoDrop = 0; // datagrams the system dropped, its receive buffer full
    int gRemoBuffer = 0;  // the receive buffer the system gave, bytes
    int fRemoWaiting() const { return int(lWait.size()); }

private:
    // An order with the sender that gets the answers.
    struct Sender {
        QHostAddress address;
        quint16 port = 0;
    };
    struct Waiting {
        quint64 time = 0;
        Sender from;
        QVector<RemoteOrder> orders;
    };
    void fRemoPack(const QByteArray& pBytes, bool pLarge, const Sender& pFrom);
    // Runs the orders of one time tag; false when the owner went away meanwhile.
    bool fRemoRuns(const QVector<RemoteOrder>& pOrders, const Sender& pFrom);
    // Runs one order as its key or click does; a state the key is refused in refuses it too.
    void fRemoRun(const RemoteOrder& pOrder, const Sender& pFrom);
    void fRemoBlam(const Sender& pFrom, const QString& pWhat);
    // The display may have changed: looked at once the current operation is over.
    void fRemoChan();
    void fRemoLook();
    // The clock's speed, when it is not the one reported last; a new suggestion.
    void fRemoRate();
    void fRemoSugg();
    // The whole state to pTo.
    void fRemoTell(const QList<RemoteEndpoint>& pTo);
    // The system's count of dropped datagrams: a new drop is said at most once a second.
    void fRemoDrop();
    void fRemoArm();
    // Where the feedback goes: the addresses named at start and the peers heard from lately.
    QList<RemoteEndpoint> fRemoDest();
    // Where an answer goes: its asker and the addresses named at start.
    QList<RemoteEndpoint> fRemoAnswer(const Sender& pTo) const;
    void fRemoSend(const QByteArray& pBytes, const QList<RemoteEndpoint>& pTo);
    qint64 fRemoNow() const;

    CommandFace* oFace = nullptr;
    QPointer<QObject> oOwner; // the face is gone with it
    QUdpSocket* oSock = nullptr;
    QTimer tmrRead;    // the rest of a flood, next turn
    QTimer tmrBlam;    // the count of the complaints held back, a second after the last note
    QTimer tmrDrop;    // drops that came after the last note, a second after it
    QTimer tmrTick;    // the next bundle's time
    QString gBlamFrom; // the sender of the latest bad input
    bool gRemoLook = false;
    RemotePeers oPeer;
    RateGate oGate;
    AnswerBudget oAnsw; // the answers to queries and the refusals
    QList<RemoteEndpoint> lFeed;
    QList<Waiting> lWait; // in the order of their time, then of their coming
    QElapsedTimer timRemo;
    qint64 gDropTold = 0; // drops said on standard error so far
    // What was reported last.
    bool gRemoSaid = false;
    int gRemoRows = 0;
    QStringList lRemoLine;
    int gRemoCurr = 0;
    QByteArray gRemoStat;
    bool gRemoHide = false;
    int gRemoRate = 0; // the speed reported last, ten-thousandths
    double gRemoJump = 0;
    QString gRemoFile;
};
