#pragma once

// A follower: a Velto that takes its steps from another Velto's OSC feedback. It asks the leader
// for its state (and to be told of every change), shows the same row of its own file, blanks,
// hides and shows its display with it, and says on the control bar whom it follows and when the leader stops
// answering.

#include "CommandFace.h"
#include "RemoteControl.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QUdpSocket;
struct OscMessage;

// "PORT" (on 127.0.0.1), "HOST:PORT" or "[IPv6 ADDRESS]:PORT"; HOST is a numeric address or a
// name, looked up when pLookUp (an IPv4 address preferred, as the remote listens on IPv4 by
// default; the lookup needs the application object). False with a message in pError otherwise.
// pName, when given, gets the leader as the operator knows it: the name and port, else the address.
bool resolveFollowLeader(const QString& pText, bool pLookUp, RemoteEndpoint* pOut, QString* pName,
                         QString* pError);

class RemoteFollower : public QObject {
    Q_OBJECT
public:
    // How often the leader is asked, and how long it may stay silent before it counts as lost.
    static constexpr qint64 kFollAsk = 1000;
    static constexpr qint64 kFollLost = 3000;

    // pName names the leader on the control bar (its address when empty).
    RemoteFollower(CommandFace* pFace, const RemoteEndpoint& pLeader, const QString& pName = QString(),
                   QObject* pParent = nullptr);
    ~RemoteFollower() override;

    // Opens the socket the leader's answers come to (on loopback for a leader on this computer)
    // and asks it for the first time; false with the reason in pError.
    bool fFollOpen(QString* pError);
    quint16 fFollPort() const;

    // Asks the leader again, and notes it lost once it has been silent too long. The timer
    // calls it every kFollAsk milliseconds; tests call it themselves.
    void fFollTick();
    // Reads what has arrived, a bounded number of datagrams at a time.
    void fFollRead();

    // The time the silence is measured in, milliseconds; a monotonic clock when unset.
    std::function<qint64()> fFollNow;
    // Where complaints about the leader's datagrams go (standard error); one line each.
    std::function<void(const QString&)> fFollWarn;

    int gFollPack = 0;  // datagrams read from the leader
    int gFollOther = 0; // datagrams from anyone else, dropped
    int gFollStep = 0;  // changes of the leader's display applied here

private:
    // One message of the leader; the display is brought into line once the datagram is read.
    void fFollTake(const OscMessage& pMessage);
    // Brings this display into line with the leader's when the leader's changed, or when it could
    // not be done before (a file still loading, a question open).
    void fFollSync();
    // The row and title part of fFollSync; true once they are in line with the leader's.
    bool fFollStep();
    // The hidden or shown display part of it.
    void fFollShown();
    void fFollNote();
    void fFollAsk();
    qint64 fFollTime() const;

    CommandFace* oFace = nullptr;
    QPointer<QObject> oOwner; // the face is gone with it
    RemoteEndpoint oLead;
    QString gLeadText; // the leader as the control bar names it
    QUdpSocket* oSock = nullptr;
    QTimer tmrAsk;
    QTimer tmrRead;
    QElapsedTimer timFoll;

    // The leader as its messages tell it.
    bool gHeard = false;  // a datagram came since the follower started or the leader was lost
    bool gLost = false;   // silent for kFollLost after having answered (or never answered)
    qint64 gHeardAt = 0;  // fFollTime() of its latest datagram
    int gLeadTitl = 0;    // the title shown there, 0 for none (the empty line, a hidden display)
    int gLeadRows = 0;    // the current row there, also on the empty line
    QByteArray gLeadStat; // "manual", "playing", "paused", "none"
    int gLeadShow = -1;   // 1 while its display is shown, 0 while hidden; -1 untold (an older leader)

    // What was brought into line last; a change of the leader's is applied once.
    bool gSyncDone = false;
    bool gSyncWant = false; // to be applied, at the next chance
    int gSyncTitl = -1;
    int gSyncRows = -1;
    int gSyncShow = -1;     // the leader's shown or hidden display brought into line last
    bool gShowWant = false; // to be applied, at the next chance
    int gBeyond = 0;        // the leader's title this file does not have, 0 for none
    QString gFileSeen;      // the file shown here (its titles and name), to know another one
    // What the control bar says now.
    FollowNote gNoteSaid = FollowNote::None;
    int gNoteRows = -1;
    RateGate oGate; // complaints about the leader's datagrams, one a second
};
