#pragma once

// What the remote control understands, decided without a window: the command of a message,
// the peers that get the feedback, and the gate that keeps complaints to one a second.

#include "CommandTable.h"
#include "OscPacket.h"

#include <QString>
#include <QVector>

enum class RemoteFault : int { None, UnknownAddress, WrongArguments };

struct RemoteOrder {
    Command command = Command::None;
    int value = 0; // the title of GridGotoRow; 1 for a ClearGrid without question; the speed of
                   // AutoRate in ten-thousandths
};

// The command of one message, by the address of its row in the command table (as it stands, no
// OSC patterns). "/velto/goto" takes exactly one int32; "/velto/rate" one number (float32, float64
// or int32) from 0.5 to 9; the other commands take no argument, or one number or truth value as a
// tablet's button sends it: a press (not zero, T) gives the command, a release (zero, F) gives
// Command::None, a valid message that does nothing. "/velto/clear" with an int32 keeps its value.
RemoteFault remoteOrder(const OscMessage& pMessage, RemoteOrder* pOrder);

// The feedback messages: "/velto/title" with the row and its first line, "/velto/state" with
// "manual", "playing", "paused" or "none".
QByteArray remoteTitleBytes(int pRow, const QString& pText);
QByteArray remoteStateBytes(const QByteArray& pState);
// "/velto/speed" with the clock's speed, "/velto/suggest" with the speed the re-syncs suggest
// (both float32; pRate in ten-thousandths).
QByteArray remoteSpeedBytes(int pRate);
QByteArray remoteSuggestBytes(int pRate);

// Addresses that sent a valid message, each for pLife milliseconds after its latest one; at most
// kMaxPeers at a time (the oldest goes), so that forged senders cannot make the feedback grow.
class RemotePeers {
public:
    struct Peer {
        QString address;
        quint16 port = 0;
        qint64 last = 0;
    };
    static constexpr int kMaxPeers = 16;
    static constexpr qint64 kLife = 10 * 60 * 1000;

    void touch(const QString& pAddress, quint16 pPort, qint64 pNow);
    // The peers heard from within their life; the others are dropped.
    QVector<Peer> alive(qint64 pNow);

private:
    QVector<Peer> lPeer;
};

// Lets one event through per second; counts the ones held back meanwhile.
class RateGate {
public:
    // True when pNow is a second or more after the last event let through (or there was none).
    // pHeld then receives how many were held back since.
    bool pass(qint64 pNow, int* pHeld);
    // The events held back, once a second has gone by since the last one let through (then
    // they count as told); 0 otherwise.
    int held(qint64 pNow);
    // Milliseconds until held() can give them, 0 when none are held.
    qint64 wait(qint64 pNow) const;

private:
    qint64 iLast = 0;
    bool bAny = false;
    int iHeld = 0;
};

// A text from outside made safe for a terminal: printable ASCII kept, every other byte as \xNN,
// at most pMax bytes of the input.
QString remoteSafeText(const QByteArray& pBytes, int pMax = 64);
